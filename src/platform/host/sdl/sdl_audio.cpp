#include "host/sdl/sdl_audio.h"

#include <algorithm>

namespace w16::host {

SdlAudio::~SdlAudio() { closeDevice(); }

bool SdlAudio::openDevice(Uint16 samples) {
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = samples;
    want.callback = feed;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    bufferSamples_ = samples;
    SDL_PauseAudioDevice(device_, 0); // never paused again: the thread waits in feed
    return true;
}

void SdlAudio::closeDevice() {
    if (!device_) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
        token_ = 0;
    }
    wake_.notify_all(); // the thread leaves its wait, and then ends
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    bufferSamples_ = 0; // the next sound opens the device again
    closing_ = false;
}

bool SdlAudio::start(uint32_t token, std::vector<int16_t> samples) {
    const Uint16 buffer = samples.size() > static_cast<size_t>(kLongSoundSeconds * rate_) ? kLongBuffer : kShortBuffer;
    if (buffer != bufferSamples_) {
        closeDevice();
        if (!openDevice(buffer)) return false;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        samples_ = std::move(samples);
        played_ = 0;
        token_ = token;
    }
    wake_.notify_all();
    return true;
}

void SdlAudio::stop(uint32_t token) {
    std::lock_guard<std::mutex> hold(lock_);
    if (token_ != token) return;
    token_ = 0;
    samples_.clear();
}

void SDLCALL SdlAudio::feed(void *self, Uint8 *stream, int len) {
    static_cast<SdlAudio *>(self)->fill(reinterpret_cast<int16_t *>(stream),
                                        static_cast<size_t>(len) / sizeof(int16_t));
}

// On the audio thread: the next buffer, the sound's next samples and silence
// after its end; with nothing to play, waits for a sound (or the closing).
void SdlAudio::fill(int16_t *out, size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    wake_.wait(hold, [this] { return token_ != 0 || closing_; });
    size_t n = 0;
    if (token_) {
        n = std::min(count, samples_.size() - played_);
        std::copy_n(samples_.data() + played_, n, out);
        played_ += n;
        if (played_ == samples_.size()) {
            SDL_Event ended{};
            ended.type = endedEvent_;
            ended.user.code = static_cast<Sint32>(token_);
            SDL_PushEvent(&ended);
            token_ = 0;
            samples_.clear();
        }
    }
    std::fill(out + n, out + count, int16_t{0});
}

} // namespace w16::host
