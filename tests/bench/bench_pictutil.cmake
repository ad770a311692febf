# The picture loader against SDL2_image and ImageMagick on the same file.
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(MAGICKXX REQUIRED IMPORTED_TARGET Magick++)
target_link_libraries(${name} PRIVATE numbrook_program PkgConfig::SDL2_IMAGE PkgConfig::MAGICKXX)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(${name} PRIVATE NUMBROOK_DATA_DIR="${NUMBROOK_DATA_DIR}")
