#pragma once
// A sound as sample data: interleaved float samples in [-1, 1] at `frequency` Hz.
// Clips are immutable once made and shared by every source that plays them.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    int samples() const { return samples_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0; }
    const std::vector<float>& data() const { return data_; }
    // One channel of a frame; frames outside the clip read as silence.
    float Sample(int frame, int channel) const;

    // A clip of silence (a placeholder for content that has no sound yet).
    static AudioClipPtr Silence(const std::string& name, float seconds, int frequency = 22050);
    // Reads a RIFF/WAVE file of 8/16/24/32-bit PCM or 32-bit float samples. On failure returns
    // null with `error` naming the problem; never reads past the data the file declares.
    static AudioClipPtr LoadWav(const std::string& path, std::string& error);
    static AudioClipPtr DecodeWav(const std::string& name, const std::vector<unsigned char>& bytes,
                                  std::string& error);

    // Clips by name, for scene data and content: registered ones, then the built-in
    // synthesised sounds (ClipSynth::Named lists them). Null when unknown.
    static void Register(AudioClipPtr clip);
    static AudioClipPtr Find(const std::string& name);

private:
    std::string name_;
    int frequency_;
    int channels_;
    int samples_;
    std::vector<float> data_;
};

}  // namespace engine
