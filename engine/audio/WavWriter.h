#pragma once
// Writes interleaved float samples to a 16-bit PCM RIFF/WAVE file as they come. The header's
// sizes are brought up to date every second of sound and on Close, so a run that is killed
// still leaves a file that plays up to its last second.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with `error` naming the file and the reason when it cannot be created.
    bool Open(const std::string& path, int rate, int channels, std::string& error);
    // Samples beyond [-1, 1] are clipped.
    void Write(const std::vector<float>& interleaved);
    void Close();

    bool isOpen() const { return out_.is_open(); }
    const std::string& path() const { return path_; }
    int rate() const { return rate_; }
    uint64_t framesWritten() const { return frames_; }

private:
    void PatchHeader();
    std::ofstream out_;
    std::string path_;
    int rate_ = 0, channels_ = 0;
    uint64_t frames_ = 0, framesAtPatch_ = 0;
    std::vector<int16_t> buffer_;
};

}  // namespace engine
