// The media control interface: the "waveaudio" device and the WAV files
// opened on it, played through the host. A sound started with MCI_NOTIFY
// posts one MM_MCINOTIFY to its window when it ends, is stopped or is closed.
#include <strings.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/host.h"
#include "core/trace.h"
#include "kernel/paths.h"
#include "mmsystem/sound_cache.h"
#include "mmsystem/wave_file.h"
#include "user/queue_internal.h"
#include "win16.h"

namespace w16::mmsystem {
namespace {

// The id of the device itself; files opened on it are numbered from 2.
constexpr MCIDEVICEID kWaveDevice = 1;

// One opened file. A token other than 0 means it is playing, and notify is set only while a notice
// is still owed.
struct Element {
    std::string name;
    Samples samples;    // shared with the cache of decoded sounds
    uint32_t token = 0; // the host's, while playing
    HWND notify = nullptr;
};

struct Devices {
    bool waveOpen = false;
    std::map<MCIDEVICEID, Element> elements;
    MCIDEVICEID next = kWaveDevice + 1;
} gDevices;

bool hasSound() { return host::installed() && host::get().hasAudio(); }

void postNotice(MCIDEVICEID id, Element &e, WPARAM code) {
    if (!e.notify) return;
    PostMessage(e.notify, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
    // Forgetting the window keeps a second notice from being posted for the same play.
    e.notify = nullptr;
}

// Ends the playing of an element, saying how in its notice.
void endPlaying(MCIDEVICEID id, Element &e, WPARAM code) {
    // An idle element has nothing to stop and owes no notice, so stopping or closing it passes
    // through here without effect.
    if (!e.token) return;
    // A sound that ran to its end is already over at the host; only one cut short has to be
    // stopped there.
    if (code != MCI_NOTIFY_SUCCESSFUL) host::get().stopSound(e.token);
    e.token = 0;
    trace::line("sound-end " + e.name);
    postNotice(id, e, code);
}

// Finds the element by the host's token. A sound that was stopped or replaced has lost its token,
// so a late report of its end matches no playing element.
void soundEnded(uint32_t token) {
    for (auto &[id, e] : gDevices.elements)
        if (e.token == token) {
            endPlaying(id, e, MCI_NOTIFY_SUCCESSFUL);
            return;
        }
}

MCIERROR openElement(DWORD flags, MCI_OPEN_PARMS &p) {
    if (!p.lpstrElementName) return MCIERR_FILE_NOT_FOUND;
    // The type is checked only when the flag is set and a name is there; a file opened without one
    // is taken as wave audio.
    if ((flags & MCI_OPEN_TYPE) && p.lpstrDeviceType && ::strcasecmp(p.lpstrDeviceType, "waveaudio") != 0)
        return MCIERR_INVALID_DEVICE_NAME;
    if (!hasSound()) return MCIERR_CANNOT_LOAD_DRIVER;
    std::string path = kernel::hostPath(p.lpstrElementName);
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    trace::line(std::string(exists ? "open " : "open-failed ") + p.lpstrElementName);
    if (!exists) return MCIERR_FILE_NOT_FOUND;
    Element e;
    e.name = p.lpstrElementName;
    e.samples = decodedSound(path);
    if (!e.samples) return MCIERR_INVALID_FILE;
    // The id is taken only after the file has been decoded, so a failed open uses up none. When
    // the counter wraps to 0 it goes back to 2, since 1 is the device's.
    MCIDEVICEID id = gDevices.next++;
    if (gDevices.next == 0) gDevices.next = kWaveDevice + 1;
    gDevices.elements[id] = std::move(e);
    p.wDeviceID = id;
    return 0;
}

MCIERROR play(MCIDEVICEID id, DWORD flags, const MCI_PLAY_PARMS *p) {
    auto it = gDevices.elements.find(id);
    if (it == gDevices.elements.end()) return MCIERR_INVALID_DEVICE_ID;
    Element &e = it->second;
    // Must come before the new start: it stops the old sound and sends its notice to the old
    // window, while token and notify still belong to that play.
    endPlaying(id, e, MCI_NOTIFY_SUPERSEDED);
    e.token = host::get().startSound(*e.samples, kHostRate, 1);
    if (!e.token) return MCIERR_HARDWARE;
    // Set only once the host has started the sound, so a failed start leaves no notice owed.
    if ((flags & MCI_NOTIFY) && p) e.notify = handleOf<HWND>(static_cast<uintptr_t>(p->dwCallback));
    trace::line("sound-start " + e.name);
    // Looks the element up by id on each round instead of using e, which would dangle if the
    // element were closed during the wait. Testing count first keeps operator[] from creating an
    // element for a closed id.
    if (flags & MCI_WAIT)
        while (gDevices.elements.count(id) && gDevices.elements[id].token) user::waitInHost();
    return 0;
}

// The length of an open wave file, in milliseconds.
MCIERROR status(MCIDEVICEID id, DWORD flags, MCI_STATUS_PARMS *p) {
    auto it = gDevices.elements.find(id);
    if (it == gDevices.elements.end()) return MCIERR_INVALID_DEVICE_ID;
    if (!p || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    if (p->dwItem != MCI_STATUS_LENGTH) return MCIERR_UNSUPPORTED_FUNCTION;
    // 44100 samples at 22050 a second give 2000 ms. The product needs 64 bits, as samples * 1000
    // passes 2^32 after about 195 s of sound.
    p->dwReturn = static_cast<DWORD>(uint64_t{it->second.samples->size()} * 1000 / kHostRate);
    return 0;
}

} // namespace
} // namespace w16::mmsystem

using namespace w16;
using namespace w16::mmsystem;

extern "C" MCIERROR mciSendCommand(MCIDEVICEID id, UINT message, DWORD flags, void *params) {
    // The static's initializer runs once, at the first command, so the handler is in place before
    // play can start a sound.
    static bool listening = (user::setSoundEndedHandler(soundEnded), true);
    (void)listening;
    switch (message) {
    case MCI_OPEN: {
        auto *p = static_cast<MCI_OPEN_PARMS *>(params);
        if (!p) return MCIERR_UNRECOGNIZED_COMMAND;
        if (flags & MCI_OPEN_ELEMENT) return openElement(flags, *p);
        if (!(flags & MCI_OPEN_TYPE) || !p->lpstrDeviceType || ::strcasecmp(p->lpstrDeviceType, "waveaudio") != 0)
            return MCIERR_INVALID_DEVICE_NAME;
        if (!hasSound()) return MCIERR_CANNOT_LOAD_DRIVER;
        gDevices.waveOpen = true;
        p->wDeviceID = kWaveDevice;
        return 0;
    }
    case MCI_PLAY: return play(id, flags, static_cast<const MCI_PLAY_PARMS *>(params));
    case MCI_STATUS: return status(id, flags, static_cast<MCI_STATUS_PARMS *>(params));
    case MCI_STOP: {
        // Stopping the device succeeds but leaves the files opened on it playing; each is stopped
        // by its own id.
        if (id == kWaveDevice && gDevices.waveOpen) return 0;
        auto it = gDevices.elements.find(id);
        if (it == gDevices.elements.end()) return MCIERR_INVALID_DEVICE_ID;
        endPlaying(id, it->second, MCI_NOTIFY_ABORTED);
        return 0;
    }
    case MCI_CLOSE: {
        if (id == kWaveDevice) {
            if (!gDevices.waveOpen) return MCIERR_INVALID_DEVICE_ID;
            gDevices.waveOpen = false;
            return 0;
        }
        auto it = gDevices.elements.find(id);
        if (it == gDevices.elements.end()) return MCIERR_INVALID_DEVICE_ID;
        // Has to precede the erase, which destroys the token needed to stop the sound and the
        // window that is owed the notice.
        endPlaying(id, it->second, MCI_NOTIFY_ABORTED);
        gDevices.elements.erase(it);
        return 0;
    }
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
