/*
 * Open writes a fixed 44-byte header with a data size of zero, Write converts each batch to 16-bit
 * samples and appends it, and PatchHeader goes back to fill in the two sizes from the running
 * frame count. Once a failed write has closed the stream, further Write calls return at once until
 * Open succeeds again.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Shifts instead of copying memory, so the lowest byte goes first on any machine: 0x0102 in two
// bytes is written as 02, 01.
void PutLE(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The largest data size a RIFF file can declare; longer captures keep that size.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - 36;

}  // namespace

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
    Close();
    if (rate <= 0 || channels <= 0) {
        error = path + ": bad sample format";
        return false;
    }
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = path;
    rate_ = rate;
    channels_ = channels;
    frames_ = framesAtPatch_ = 0;
    out_.write("RIFF", 4);
    // 36 is what follows this field while there is no sound: 4 bytes of "WAVE", 24 of format chunk
    // and 8 of data chunk header.
    PutLE(out_, 36, 4);
    out_.write("WAVEfmt ", 8);
    PutLE(out_, 16, 4);
    PutLE(out_, 1, 2);  // integer PCM
    PutLE(out_, static_cast<uint32_t>(channels), 2);
    PutLE(out_, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    PutLE(out_, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLE(out_, static_cast<uint32_t>(channels * 2), 2);
    PutLE(out_, 16, 2);
    out_.write("data", 4);
    PutLE(out_, 0, 4);
    out_.flush();
    if (!out_) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        out_.close();
        return false;
    }
    return true;
}

void WavWriter::Write(const std::vector<float>& interleaved) {
    if (!out_.is_open() || interleaved.empty()) return;
    buffer_.resize(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // Clamping would let NaN through and its rounding has no defined result, so non-finite
        // samples become silence.
        float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        buffer_[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    // Little-endian samples, whatever the machine.
    for (int16_t v : buffer_) PutLE(out_, static_cast<uint16_t>(v), 2);
    // Pass whole frames: the division drops a remainder from the count.
    frames_ += interleaved.size() / static_cast<size_t>(channels_);
    if (frames_ - framesAtPatch_ >= static_cast<uint64_t>(rate_)) PatchHeader();
    if (!out_) {
        // A full disk or a vanished folder: say so once and keep what was written.
        Log::Error(path_ + ": writing the sound failed (" + std::strerror(errno) +
                   "); the recording stops here");
        out_.close();
    }
}

void WavWriter::PatchHeader() {
    uint64_t data = std::min<uint64_t>(frames_ * static_cast<uint64_t>(channels_) * 2, kMaxData);
    auto end = out_.tellp();
    // Offsets 4 and 40 are the size fields as Open lays them out. The position is restored
    // afterwards so that the next samples are appended.
    out_.seekp(4);
    PutLE(out_, static_cast<uint32_t>(36 + data), 4);
    out_.seekp(40);
    PutLE(out_, static_cast<uint32_t>(data), 4);
    out_.seekp(end);
    out_.flush();
    framesAtPatch_ = frames_;
}

void WavWriter::Close() {
    if (!out_.is_open()) return;
    PatchHeader();
    out_.close();
}

}  // namespace engine
