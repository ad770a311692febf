// What the platform's and the program's tests call that the WebAssembly
// machine has not: each fails as a system without it would.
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

extern "C" int umount2(const char *, int) {
    errno = ENOSYS;
    return -1;
}
