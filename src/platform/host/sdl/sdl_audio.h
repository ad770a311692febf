// The sound device of the SDL host, fed on demand: SDL's audio thread asks
// for each buffer as the device needs it, and takes it from the sound now
// playing. While nothing plays the thread waits inside the asking, so it
// costs nothing, and a sound started then reaches the device at once. Short
// sounds (speech, effects) play through small buffers, so one follows
// another without delay; a long one (the theme) through large ones, so the
// thread wakes seldom while it plays.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace w16::host {

class SdlAudio {
public:
    // endedEvent: the SDL event type posted, with the sound's token as its
    // code, once the last sample of a sound has gone to the device.
    SdlAudio(int rate, Uint32 endedEvent) : rate_(rate), endedEvent_(endedEvent) {}
    ~SdlAudio();
    SdlAudio(const SdlAudio &) = delete;
    SdlAudio &operator=(const SdlAudio &) = delete;

    bool open() { return openDevice(kShortBuffer); }
    // Plays mono samples at the device's rate in place of what plays; false
    // when the device is lost.
    bool start(uint32_t token, std::vector<int16_t> samples);
    void stop(uint32_t token);

private:
    static constexpr Uint16 kShortBuffer = 512; // 23 ms at 22050 Hz
    static constexpr Uint16 kLongBuffer = 4096; // 186 ms
    static constexpr int kLongSoundSeconds = 5; // longer: a background sound
    bool openDevice(Uint16 samples);
    void closeDevice();
    static void SDLCALL feed(void *self, Uint8 *stream, int len);
    void fill(int16_t *out, size_t count);

    const int rate_;
    const Uint32 endedEvent_;
    SDL_AudioDeviceID device_ = 0;
    Uint16 bufferSamples_ = 0; // the device's buffer
    std::mutex lock_;          // guards what follows, shared with the audio thread
    std::condition_variable wake_;
    std::vector<int16_t> samples_;
    size_t played_ = 0;
    uint32_t token_ = 0; // 0: nothing plays
    bool closing_ = false;
};

} // namespace w16::host
