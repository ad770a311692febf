// Preloaded into the program by sound_latency.py: SDL's disk audio driver
// writes its file through stdio, which would hold the samples back in blocks
// of 4 KB; the file named in SDL_DISKAUDIOFILE is made unbuffered, so each
// device buffer reaches the reader when the device takes it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE *opened(FILE *f, const char *path) {
    const char *device = getenv("SDL_DISKAUDIOFILE");
    if (f && device && strcmp(path, device) == 0) setvbuf(f, NULL, _IONBF, 0);
    return f;
}

FILE *fopen(const char *path, const char *mode) {
    FILE *(*real)(const char *, const char *) = (FILE * (*)(const char *, const char *)) dlsym(RTLD_NEXT, "fopen");
    return opened(real(path, mode), path);
}

FILE *fopen64(const char *path, const char *mode) {
    FILE *(*real)(const char *, const char *) = (FILE * (*)(const char *, const char *)) dlsym(RTLD_NEXT, "fopen64");
    return opened(real(path, mode), path);
}
