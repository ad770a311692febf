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
# SQLite is left out by the names of all its functions: its pointers lead
# only to its own code, and nothing it calls waits (fsync is ours and does
# nothing, sleep spins). binaryen warns of the names it has inlined away.
# Static data starts above 64 KiB: a resource name's address is then never
# taken for a number (MAKEINTRESOURCE).
set(sqlite_archive "")
foreach(prefix ${NUMBROOK_WEB_LIBS})
    if(EXISTS ${prefix}/lib/libsqlite3.a)
        set(sqlite_archive ${prefix}/lib/libsqlite3.a)
    endif()
endforeach()
if(NOT sqlite_archive)
    message(FATAL_ERROR "no libsqlite3.a in NUMBROOK_WEB_LIBS")
endif()
set(sqlite_functions ${CMAKE_BINARY_DIR}/page/sqlite_functions.txt)
add_custom_command(OUTPUT ${sqlite_functions}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=${sqlite_archive} -DOUT=${sqlite_functions}
            -P ${browser_dir}/defined_functions.cmake
    DEPENDS ${sqlite_archive} ${browser_dir}/defined_functions.cmake
    VERBATIM)
add_custom_target(sqlite_functions DEPENDS ${sqlite_functions})
add_dependencies(win16 sqlite_functions) # before anything links the platform
set(common_link -sGLOBAL_BASE=65536 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=@${sqlite_functions}"
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)

# The event numbers the page's script sends, from the C++ enum.
set(event_numbers ${CMAKE_BINARY_DIR}/page/event_numbers.js)
add_custom_command(OUTPUT ${event_numbers}
    COMMAND ${CMAKE_COMMAND} -DHOST_H=${CMAKE_SOURCE_DIR}/src/platform/core/host.h -DHOST_JS=${browser_dir}/page/host.js
            -DOUT=${event_numbers} -P ${browser_dir}/event_numbers.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/core/host.h ${browser_dir}/page/host.js ${browser_dir}/event_numbers.cmake
    VERBATIM)
add_custom_target(event_numbers DEPENDS ${event_numbers})
add_dependencies(numbrook event_numbers)

set_target_properties(numbrook PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# The page's code is optimised for size at the link: on a slow line its
# first start waits for it.
target_link_options(numbrook PRIVATE ${common_link} -Oz -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
    "SHELL:--pre-js ${browser_dir}/page/store.js" "SHELL:--pre-js ${event_numbers}"
    "SHELL:--pre-js ${browser_dir}/page/host.js" "SHELL:--pre-js ${browser_dir}/page/view.js"
    "SHELL:--pre-js ${browser_dir}/page/pick.js" "SHELL:--pre-js ${browser_dir}/page/keep.js"
    "SHELL:--pre-js ${browser_dir}/page/keyboard.js"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
set_property(TARGET numbrook APPEND PROPERTY LINK_DEPENDS ${sqlite_functions} ${browser_dir}/page/store.js ${event_numbers}
                                                         ${browser_dir}/page/host.js ${browser_dir}/page/view.js
                                                         ${browser_dir}/page/pick.js ${browser_dir}/page/keep.js
                                                         ${browser_dir}/page/keyboard.js)

add_executable(numbrook_node ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(numbrook_node PRIVATE numbrook_program win16_entry)
get_target_property(entry_definitions numbrook COMPILE_DEFINITIONS)
target_compile_definitions(numbrook_node PRIVATE ${entry_definitions})
set_target_properties(numbrook_node PROPERTIES OUTPUT_NAME numbrook RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
# compiled at once: node 20's own fetch cannot load a file
set(node_link ${common_link} -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0)
target_link_options(numbrook_node PRIVATE ${node_link})
set_property(TARGET numbrook_node APPEND PROPERTY LINK_DEPENDS ${sqlite_functions})

# The platform's and the program's tests built for node too, on demand
# (scripts/web-test): what 32-bit sizes break fails there.
if(EXISTS /usr/src/googletest/CMakeLists.txt)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(NUMBROOK_NODE_LINK ${node_link} -sEXIT_RUNTIME=1)
    foreach(tests platform program)
        add_subdirectory(${CMAKE_SOURCE_DIR}/tests/${tests} ${CMAKE_BINARY_DIR}/tests/${tests} EXCLUDE_FROM_ALL)
    endforeach()
endif()
