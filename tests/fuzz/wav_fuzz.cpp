// libFuzzer target: any file as a WAV sound, read by the sound layer and
// played through MCI to its end. Each input must be refused or give samples
// without reading outside its buffer or leaving a device open.
#include <stdint.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "fuzz_support.h"
#include "mmsystem/wave_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartFuzzPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteFuzzInput("FUZZ.WAV", data, size);
    std::vector<int16_t> samples;
    if (w16::mmsystem::readWaveFile("FUZZ.WAV", samples) && samples.size() > 100u * 22050u) abort();
    // the same file through the calls the program makes
    MCI_OPEN_PARMS open = {};
    open.lpstrElementName = "FUZZ.WAV";
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &open) == 0) {
        MCI_PLAY_PARMS play = {};
        MCI_GENERIC_PARMS close = {};
        mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_WAIT, &play);
        if (mciSendCommand(open.wDeviceID, MCI_CLOSE, MCI_WAIT, &close) != 0) abort();
    }
    return 0;
}
