# pixman, for comparison only: the platform itself does not use it.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(bench_gdi PRIVATE PkgConfig::PIXMAN)
