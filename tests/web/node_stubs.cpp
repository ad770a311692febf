// What the platform's tests call that the WebAssembly machine has not: the
// tests that need it are left out of the node run (test_node_units.py).
#include <sys/mount.h>

#include <cerrno>

extern "C" int mount(const char *, const char *, const char *, unsigned long, const void *) {
    errno = ENOSYS;
    return -1;
}

extern "C" int umount(const char *) {
    errno = ENOSYS;
    return -1;
}
