# The history of games, with the program's resources; SQLite itself to fill it.
target_link_libraries(${name} PRIVATE numbrook_program)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(${name} PRIVATE NUMBROOK_DATA_DIR="${NUMBROOK_DATA_DIR}")
