#pragma once
// The sound device behind the audio system: SDL2 when it was built in, otherwise nothing.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Null with `error` set when no device could be opened.
    static std::unique_ptr<AudioOutput> Open(int frequency, std::string& error);

    virtual int frequency() const = 0;
    // Seconds of sound queued but not yet played.
    virtual float queuedSeconds() const = 0;
    // Queues interleaved stereo samples.
    virtual void Queue(const std::vector<float>& stereo) = 0;
};

}  // namespace engine
