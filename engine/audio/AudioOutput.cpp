#include "engine/audio/AudioOutput.h"

#ifdef CD_HAVE_SDL2
#include <SDL.h>
#endif

namespace engine {

#ifdef CD_HAVE_SDL2
namespace {

class SdlOutput final : public AudioOutput {
public:
    SdlOutput(SDL_AudioDeviceID device, int frequency) : device_(device), frequency_(frequency) {}
    ~SdlOutput() override {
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
