# The browser build: the platform and the program compiled to WebAssembly,
# linked twice: the page's program (site/numbrook.js, on the browser host)
# and a node build of the same code (node/numbrook.js, headless, on the
# machine's own folders). FreeType and cairo come from scripts/web-libs; the
# data and the compiled-in icon from the desktop build in NUMBROOK_DESKTOP_BUILD.
set(NUMBROOK_WEB_LIBS "" CACHE STRING "The install folders of the libraries built for WebAssembly")
set(NUMBROOK_DESKTOP_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The desktop build with the data")
set(NUMBROOK_DATA_DIR "${NUMBROOK_DESKTOP_BUILD}/data" CACHE PATH "The program's data folder" FORCE)
set(browser_dir ${CMAKE_SOURCE_DIR}/src/platform/host/browser)

set(icon_cpp ${NUMBROOK_DESKTOP_BUILD}/generated/numbrook_app_icon.cpp)
if(EXISTS ${icon_cpp})
    add_library(numbrook_icon_data STATIC ${icon_cpp})
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/src/platform ${CMAKE_BINARY_DIR}/platform)
add_subdirectory(${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/program)

# Waits nest inside window procedures, reached through pointers: the whole
# program is made able to sleep (ASYNCIFY, with no indirect calls left out).
# Static data starts above 64 KiB: a resource name's address is then never
# taken for a number (MAKEINTRESOURCE).
set(common_link -sGLOBAL_BASE=65536 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432
    -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)

set_target_properties(numbrook PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# The page's code is optimised for size at the link: on a slow line its
# first start waits for it.
target_link_options(numbrook PRIVATE ${common_link} -Oz -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
    "SHELL:--pre-js ${browser_dir}/page/store.js" "SHELL:--pre-js ${browser_dir}/page/host.js"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
set_property(TARGET numbrook APPEND PROPERTY LINK_DEPENDS ${browser_dir}/page/store.js ${browser_dir}/page/host.js)

add_executable(numbrook_node ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(numbrook_node PRIVATE numbrook_program win16_entry)
get_target_property(entry_definitions numbrook COMPILE_DEFINITIONS)
target_compile_definitions(numbrook_node PRIVATE ${entry_definitions})
set_target_properties(numbrook_node PROPERTIES OUTPUT_NAME numbrook RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
# compiled at once: node 20's own fetch cannot load a file
target_link_options(numbrook_node PRIVATE ${common_link} -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0)
