// The media control interface: the "waveaudio" device over the host's sound.
// Sound files cannot be opened yet; the device itself opens when the host has
// sound, so the program's switches behave as with sound hardware.
#include <strings.h>

#include "host/host.h"
#include "win16.h"

namespace {
constexpr MCIDEVICEID kWaveDevice = 1;
bool gDeviceOpen = false;
} // namespace

extern "C" MCIERROR mciSendCommand(MCIDEVICEID id, UINT message, DWORD flags, void *params) {
    switch (message) {
    case MCI_OPEN: {
        auto *p = static_cast<MCI_OPEN_PARMS *>(params);
        if (!p) return MCIERR_UNRECOGNIZED_COMMAND;
        if (flags & MCI_OPEN_ELEMENT) return MCIERR_FILE_NOT_FOUND;
        if (!(flags & MCI_OPEN_TYPE) || !p->lpstrDeviceType || ::strcasecmp(p->lpstrDeviceType, "waveaudio") != 0)
            return MCIERR_INVALID_DEVICE_NAME;
        if (!w16::host::installed() || !w16::host::get().hasAudio()) return MCIERR_CANNOT_LOAD_DRIVER;
        gDeviceOpen = true;
        p->wDeviceID = kWaveDevice;
        return 0;
    }
    case MCI_CLOSE:
        if (id == kWaveDevice && gDeviceOpen) {
            gDeviceOpen = false;
            return 0;
        }
        return MCIERR_INVALID_DEVICE_ID;
    case MCI_PLAY:
    case MCI_STOP:
        return id == kWaveDevice && gDeviceOpen ? 0 : MCIERR_INVALID_DEVICE_ID;
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
