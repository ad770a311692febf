# A whole game played inside the process, with the program tests' start-up
# and game driver.
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/program/platform_test_support.cpp)
target_link_libraries(${name} PRIVATE numbrook_program GTest::gtest)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/program)
target_compile_definitions(${name} PRIVATE NUMBROOK_DATA_DIR="${NUMBROOK_DATA_DIR}")
