// libFuzzer target: any file as the parents' text, read by the text-file
// reader and taken apart line by line as the Parent's Page does.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "media/strlist.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartFuzzPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteFuzzInput("NbkPak/PARENTS.TXT", data, size);
    const size_t blocks = FuzzLiveBlocks();
    HGLOBAL text = LoadTextString("PARENTS.TXT");
    int lines = CountTextLines(text);
    if (text && lines < 1) abort();
    char line[STRING_BUFFER_SIZE + 8];
    memset(line, 0x5A, sizeof line);
    for (int i = 0; i <= lines; ++i) {
        GetIndTextString(line, text, i);
        if (strlen(line) >= STRING_BUFFER_SIZE) abort();
    }
    UnloadTextString(text);
    if (FuzzLiveBlocks() != blocks) abort();
    return 0;
}
