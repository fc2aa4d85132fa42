/*
 * Builds clips from raw floats, silence or WAV bytes, and keeps a process-wide table of clips by
 * name. LoadWav reads a file and hands its bytes to DecodeWav, which walks the chunks and turns
 * the first data chunk into floats through DecodeSample. Find looks in the table first and
 * otherwise asks ClipSynth, storing the result so that later lookups get the same clip. The table
 * is the only shared mutable state here, and a mutex guards it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/audio/ClipSynth.h"

namespace engine {

// samples_ is declared before data_, so the size is read before the vector is moved away. The
// division drops a partial frame: 7 floats in 2 channels give 3 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)),
      frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)),
      samples_(static_cast<int>(data.size() / static_cast<size_t>(std::max(channels, 1)))),
      data_(std::move(data)) {}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= samples_ || channel < 0) return 0.0f;
    // A channel past the last reads the last one, so a mono clip answers for the right channel
    // too.
    channel = std::min(channel, channels_ - 1);
    return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) +
                 static_cast<size_t>(channel)];
}

AudioClipPtr AudioClip::Silence(const std::string& name, float seconds, int frequency) {
    auto frames = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(frequency));
    return std::make_shared<AudioClip>(name, frequency, 1, std::vector<float>(frames, 0.0f));
}

// --- WAV

namespace {

// Starts at the highest byte, so 0x22 0x56 gives 0x5622, which is 22050. At most 4 bytes fit the
// result.
uint32_t ReadLE(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

float DecodeSample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -1 and 255 becomes about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(ReadLE(p, 2))) / 32768.0f;
        case 24: {
            // Moves the 24 bits to the top so that the shift back down copies the sign: 0xFFFFFF
            // becomes -1, not 16777215.
            int32_t v = static_cast<int32_t>(ReadLE(p, 3) << 8) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(ReadLE(p, 4))) / 2147483648.0f;
    }
}

}  // namespace

AudioClipPtr AudioClip::DecodeWav(const std::string& name, const std::vector<unsigned char>& b,
                                  std::string& error) {
    auto fail = [&](const std::string& why) {
        error = name + ": " + why;
        return AudioClipPtr{};
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + pos;
        size_t size = ReadLE(chunk + 4, 4);
        size_t body = pos + 8;
        // Cannot wrap below zero, because the loop condition has already fitted the 8-byte chunk
        // header into the buffer.
        size_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return fail("truncated format chunk");
            format = static_cast<int>(ReadLE(chunk + 8, 2));
            channels = static_cast<int>(ReadLE(chunk + 10, 2));
            rate = static_cast<int>(ReadLE(chunk + 12, 4));
            bits = static_cast<int>(ReadLE(chunk + 22, 2));
            if (format == 0xFFFE && size >= 40 && available >= 40)
                format = static_cast<int>(ReadLE(chunk + 32, 2));  // extensible: sub-format
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Sample size and channel count come from the format chunk, so the data cannot be
            // split into samples without it.
            if (!haveFormat) return fail("data before format chunk");
            bool isFloat = format == 3;
            if (!(format == 1 || (isFloat && bits == 32)))
                return fail("unsupported sample format " + std::to_string(format));
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return fail("unsupported sample size " + std::to_string(bits));
            if (channels < 1 || channels > 8) return fail("unsupported channel count");
            // A stored rate too large for int has turned negative by now and fails the lower
            // bound.
            if (rate < 1000 || rate > 384000) return fail("unsupported sample rate");
            size = std::min(size, available);  // a truncated file keeps what it holds
            size_t stride = static_cast<size_t>(bits / 8);
            // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4
            // are kept.
            size_t count =
                size / stride / static_cast<size_t>(channels) * static_cast<size_t>(channels);
            std::vector<float> data(count);
            for (size_t i = 0; i < count; ++i)
                data[i] = DecodeSample(b.data() + body + i * stride, bits, isFloat);
            return std::make_shared<AudioClip>(name, rate, channels, std::move(data));
        }
        // A chunk that runs past the end has nothing after it to find. Stopping here also keeps
        // pos from jumping far beyond the buffer.
        if (size > available) break;
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail("no data chunk");
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // Runs after the directories are cut off, so a dot in a folder name is not taken for the
    // extension: "a.b/horn.wav" gives "horn".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    auto clip = DecodeWav(name, bytes, error);
    // DecodeWav starts its message with the short clip name; that prefix is swapped for the full
    // path.
    if (!clip) error = path + ": " + error.substr(error.find(": ") + 2);
    return clip;
}

// --- named clips

namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr> clips;
};
Library& TheLibrary() {
    static Library* library = new Library();  // clips may be released after ordinary statics
    return *library;
}
}  // namespace

// A clip registered under a name already in use replaces the table entry; holders of the old clip
// keep it alive through their own pointers.
void AudioClip::Register(AudioClipPtr clip) {
    if (!clip) return;
    auto& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    lib.clips[clip->name()] = std::move(clip);
}

AudioClipPtr AudioClip::Find(const std::string& name) {
    auto& lib = TheLibrary();
    {
        // The lock ends with this block because Register below takes the same mutex, which a
        // thread cannot lock twice.
        std::lock_guard lock(lib.mutex);
        if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    }
    AudioClipPtr made = ClipSynth::Named(name);
    if (!made) return nullptr;
    // Copied under the requested name, so the table key and the clip's own name agree and scene
    // data writes back the name it read.
    made = std::make_shared<AudioClip>(name, made->frequency(), made->channels(), made->data());
    Register(made);
    return made;
}

}  // namespace engine
