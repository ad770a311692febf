# The application icon. The program compiles it in, so it is made in every
# build, also when the pictures are not (NUMBROOK_BUILD_ASSETS OFF). The
# top-level CMakeLists.txt includes this file; paths are taken from here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NUMBROOK_SVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)

cmake_path(SET NUMBROOK_PICTURE_TOOLS NORMALIZE "${CMAKE_CURRENT_LIST_DIR}")
cmake_path(SET NUMBROOK_PICTURE_SOURCES NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../../assets/pictures")

# The builders run at build time and are no part of the program: they are
# built without the sanitizers even in the sanitizer build, and in the
# optimised build with less optimisation and no debugging information, which
# halves their share of the first build and slows their run by little.
function(numbrook_plain_tool target)
    target_compile_options(${target} PRIVATE -fno-sanitize=all $<$<CONFIG:RelWithDebInfo>:-O1 -g0>)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()

add_library(numbrook_svg_raster STATIC ${NUMBROOK_PICTURE_TOOLS}/raster.cpp)
target_include_directories(numbrook_svg_raster PUBLIC ${NUMBROOK_PICTURE_TOOLS})
target_link_libraries(numbrook_svg_raster PUBLIC PkgConfig::NUMBROOK_SVG)
numbrook_plain_tool(numbrook_svg_raster)

add_executable(numbrook_icon_maker ${NUMBROOK_PICTURE_TOOLS}/icon_main.cpp)
target_link_libraries(numbrook_icon_maker PRIVATE numbrook_svg_raster)
numbrook_plain_tool(numbrook_icon_maker)

set(numbrook_icon_cpp ${CMAKE_BINARY_DIR}/generated/numbrook_app_icon.cpp)
set(numbrook_icon_outputs ${numbrook_icon_cpp})
set(numbrook_icon_png -)
set(numbrook_theme_icons)
if(NUMBROOK_BUILD_ASSETS)
    set(numbrook_icon_png ${NUMBROOK_DATA_DIR}/icons/numbrook.png)
    list(APPEND numbrook_icon_outputs ${numbrook_icon_png})
    # The desktop's icon theme, installed with the program.
    set(NUMBROOK_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/desktop/icons/hicolor)
    foreach(size 48 64 128 256)
        set(png ${NUMBROOK_ICON_THEME_DIR}/${size}x${size}/apps/${NUMBROOK_APP_ID}.png)
        list(APPEND numbrook_theme_icons ${size} ${png})
        list(APPEND numbrook_icon_outputs ${png})
    endforeach()
    # The web edition's, named in its manifest.
    foreach(size 192 512)
        set(png ${NUMBROOK_DATA_DIR}/icons/numbrook-${size}.png)
        list(APPEND numbrook_theme_icons ${size} ${png})
        list(APPEND numbrook_icon_outputs ${png})
    endforeach()
endif()
add_custom_command(
    OUTPUT ${numbrook_icon_outputs}
    COMMAND numbrook_icon_maker ${NUMBROOK_PICTURE_SOURCES}/app_icon.svg ${numbrook_icon_cpp} ${numbrook_icon_png}
            ${numbrook_theme_icons}
    DEPENDS numbrook_icon_maker ${NUMBROOK_PICTURE_SOURCES}/app_icon.svg
    COMMENT "Making the application icon"
    VERBATIM)

add_library(numbrook_icon_data STATIC ${numbrook_icon_cpp})
