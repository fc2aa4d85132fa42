#include "engine/audio/AudioOutput.h"

#ifdef CD_HAVE_SDL2
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#endif

namespace engine {

#ifdef CD_HAVE_SDL2
namespace {

// The sound libraries under SDL (ALSA above all) print their own complaints to the terminal when
// there is no device; the game says so itself, in one line. Standard error is muted while the
// device is looked for, and restored after.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class SdlOutput final : public AudioOutput {
public:
    SdlOutput(SDL_AudioDeviceID device, int frequency) : device_(device), frequency_(frequency) {}
    ~SdlOutput() override {
        QuietStderr quiet;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int frequency() const override { return frequency_; }
    float queuedSeconds() const override {
        return static_cast<float>(SDL_GetQueuedAudioSize(device_)) /
               (static_cast<float>(frequency_) * 2.0f * sizeof(float));
    }
    void Queue(const std::vector<float>& stereo) override {
        if (stereo.empty()) return;
        SDL_QueueAudio(device_, stereo.data(), static_cast<Uint32>(stereo.size() * sizeof(float)));
    }

private:
    SDL_AudioDeviceID device_;
    int frequency_;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(int frequency, std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // SDL converts to whatever the device takes, so the mixer always writes float stereo.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlOutput>(device, frequency);
}
#else
std::unique_ptr<AudioOutput> AudioOutput::Open(int /*frequency*/, std::string& error) {
    error = "this build has no sound output (SDL2 was not found)";
    return nullptr;
}
#endif

}  // namespace engine
