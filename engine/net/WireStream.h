/*
 * Moves engine values to and from bytes through one set of templates run by three interchangeable
 * streams: one appends to a buffer, one only adds up sizes, one walks received data. The helpers
 * branch on S::kReading at compile time. Writers take each length from the data and check it
 * before sending it; readers take it from the stream, check it, then resize. The first failed step
 * returns false and ends the chain, so by then the output or the target may be partly filled and
 * should be dropped.
 */
#pragma once
// One schema for reading, writing and measuring: every message has a single
// `template <class Stream> bool Serialize(Stream&, Message&)` that the three streams below run.
// Numbers are little-endian; every length and count is bounded; the reader never reads past
// its end and reports failure instead of throwing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/net/NetValue.h"

namespace engine::net {

namespace limits {
// SerializeName sends the length as one byte, so this limit has to stay at 255 or below.
inline constexpr size_t kMaxNameBytes = 64;    // rooms, lobbies, templates, methods, keys
// SerializeBuffer sends a 16-bit length, so this limit and the byte array one must not pass 65535.
inline constexpr size_t kMaxTextBytes = 4096;  // string values
inline constexpr size_t kMaxByteArrayBytes = 4096;
// Property and value counts travel in one byte, so neither limit can go above 255.
inline constexpr size_t kMaxPropertyEntries = 64;
inline constexpr size_t kMaxValues = 32;  // stream values, call arguments, spawn data
inline constexpr size_t kMaxViewsPerObject = 16;
inline constexpr size_t kMaxLobbyProperties = 16;
inline constexpr size_t kMaxRoomsListed = 256;
inline constexpr size_t kMaxPlayersListed = 255;
inline constexpr size_t kMaxClientMessageBytes = 32 * 1024;
inline constexpr size_t kMaxServerMessageBytes = 4 * 1024 * 1024;
}  // namespace limits

// Appends after whatever the buffer already holds. The buffer is borrowed and must outlive the
// stream.
class WriteStream {
public:
    static constexpr bool kReading = false;
    explicit WriteStream(Bytes& out) : out_(out) {}
    bool U8(uint8_t& v) {
        out_.push_back(v);
        return true;
    }
    bool U16(uint16_t& v) { return Raw(v); }
    bool U32(uint32_t& v) { return Raw(v); }
    bool I32(int32_t& v) { return Raw(v); }
    bool F32(float& v) { return Raw(v); }
    bool Bool(bool& v) {
        // Sends exactly 0 or 1, the two bytes that ReadStream::Bool accepts.
        uint8_t b = v ? 1 : 0;
        return U8(b);
    }
    // Takes a non-const pointer only to share its signature with ReadStream::Blob; the data is
    // just read.
    bool Blob(void* data, size_t size) {
        auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
        return true;
    }
    // Writers resize nothing; the length was checked by the caller.
    void Resize(std::string&, size_t) {}
    void Resize(Bytes&, size_t) {}

private:
    template <typename T>
    bool Raw(T v) {
        uint8_t b[sizeof(T)];
        // Copies the bits unchanged, so a float survives exactly: 1.0f goes out as 00 00 80 3F.
        std::memcpy(b, &v, sizeof(T));  // hosts are little-endian (x86-64, arm64)
        out_.insert(out_.end(), b, b + sizeof(T));
        return true;
    }
    Bytes& out_;
};

// Counts the bytes WriteStream would append, so each size here must match its counterpart there.
// With kReading false it runs the writer branches, limit checks included, and a message that is
// too large fails here as it would when written. A string value "abc" measures 1 + 2 + 3 = 6.
class MeasureStream {
public:
    static constexpr bool kReading = false;
    bool U8(uint8_t&) {
        size_ += 1;
        return true;
    }
    bool U16(uint16_t&) {
        size_ += 2;
        return true;
    }
    bool U32(uint32_t&) {
        size_ += 4;
        return true;
    }
    bool I32(int32_t&) {
        size_ += 4;
        return true;
    }
    bool F32(float&) {
        size_ += 4;
        return true;
    }
    bool Bool(bool&) {
        size_ += 1;
        return true;
    }
    bool Blob(void*, size_t size) {
        size_ += size;
        return true;
    }
    void Resize(std::string&, size_t) {}
    void Resize(Bytes&, size_t) {}
    size_t size() const { return size_; }

private:
    size_t size_ = 0;
};

// Reads from borrowed memory, which must stay alive and unchanged meanwhile. pos_ never passes
// size_, so remaining() cannot wrap below zero.
class ReadStream {
public:
    static constexpr bool kReading = true;
    ReadStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool U8(uint8_t& v) { return Raw(v); }
    bool U16(uint16_t& v) { return Raw(v); }
    bool U32(uint32_t& v) { return Raw(v); }
    bool I32(int32_t& v) { return Raw(v); }
    bool F32(float& v) { return Raw(v); }
    bool Bool(bool& v) {
        uint8_t b = 0;
        if (!U8(b) || b > 1) return false;  // only 0 and 1: one encoding per message
        v = b == 1;
        return true;
    }
    bool Blob(void* out, size_t size) {
        // Compares with what is left instead of adding size to pos_, a sum that could overflow.
        if (size > remaining()) return false;
        if (size) std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    // Callers test n against the limit and the remaining bytes first, so a corrupt length cannot
    // cause a large allocation.
    void Resize(std::string& s, size_t n) { s.resize(n); }
    void Resize(Bytes& b, size_t n) { b.resize(n); }
    size_t remaining() const { return size_ - pos_; }

private:
    template <typename T>
    bool Raw(T& v) {
        // A failed read consumes nothing and leaves v as it was.
        if (sizeof(T) > remaining()) return false;
        std::memcpy(&v, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Names: 0..64 bytes (at least 1 unless allowEmpty), no control characters.
bool IsValidName(const std::string& name, bool allowEmpty);

// One length byte, then the characters: "ab" becomes 02 61 62. The name is checked before it is
// written and again after it is read, so both ends apply the same rule.
template <class S>
bool SerializeName(S& s, std::string& name, bool allowEmpty = false) {
    uint8_t len = 0;
    if constexpr (!S::kReading) {
        if (!IsValidName(name, allowEmpty)) return false;
        len = static_cast<uint8_t>(name.size());
    }
    if (!s.U8(len)) return false;
    if constexpr (S::kReading) {
        if (len > limits::kMaxNameBytes || (len > s.remaining())) return false;
        s.Resize(name, len);
    }
    if (len && !s.Blob(name.data(), len)) return false;
    // The characters are already in name at this point, so a false result leaves the rejected text
    // there.
    if constexpr (S::kReading) return IsValidName(name, allowEmpty);
    return true;
}

// Strings and byte arrays: a 16-bit length, then the bytes.
template <class S, class Buffer>
bool SerializeBuffer(S& s, Buffer& buf, size_t maxBytes) {
    // A buffer of 300 bytes starts with 2C 01, which is 0x012C with the low byte first.
    uint16_t len = 0;
    if constexpr (!S::kReading) {
        if (buf.size() > maxBytes) return false;
        len = static_cast<uint16_t>(buf.size());
    }
    if (!s.U16(len)) return false;
    if constexpr (S::kReading) {
        if (len > maxBytes || len > s.remaining()) return false;
        s.Resize(buf, len);
    }
    return len == 0 || s.Blob(buf.data(), len);
}

// Twelve bytes in the order x, y, z. No range check is made, so NaN and infinity pass through.
template <class S>
bool SerializeVector3(S& s, engine::Vector3& v) {
    return s.F32(v.x) && s.F32(v.y) && s.F32(v.z);
}
// Sixteen bytes with w last. The quaternion is not normalised on either side.
template <class S>
bool SerializeQuaternion(S& s, engine::Quaternion& q) {
    return s.F32(q.x) && s.F32(q.y) && s.F32(q.z) && s.F32(q.w);
}

// A value: one type byte, then its payload. Null is allowed only in property changes.
template <class S>
bool SerializeValue(S& s, NetValue& value, bool allowNull) {
    // When writing, this is the real type; when reading, it is a placeholder that U8 overwrites.
    // The number is the variant index of NetValue, so reordering the variant or ValueType changes
    // the wire format.
    uint8_t tag = static_cast<uint8_t>(value.type());
    if (!s.U8(tag)) return false;
    // Tags of 8 and above stop here, before the cast to the enum.
    if (tag > static_cast<uint8_t>(ValueType::Quaternion)) return false;
    auto type = static_cast<ValueType>(tag);
    // Null has no payload. A reader leaves value untouched, so the caller must pass in one that is
    // already null, as SerializeProperties does.
    if (type == ValueType::Null) return allowNull;
    if constexpr (S::kReading) {
        switch (type) {
            // Each case decodes into a local and assigns last, so a failed payload leaves value
            // unchanged.
            case ValueType::Bool: {
                bool b = false;
                if (!s.Bool(b)) return false;
                value = b;
                return true;
            }
            case ValueType::Int32: {
                int32_t i = 0;
                if (!s.I32(i)) return false;
                value = i;
                return true;
            }
            case ValueType::Float: {
                float f = 0;
                if (!s.F32(f)) return false;
                value = f;
                return true;
            }
            case ValueType::String: {
                std::string t;
                if (!SerializeBuffer(s, t, limits::kMaxTextBytes)) return false;
                value = std::move(t);
                return true;
            }
            case ValueType::ByteArray: {
                Bytes b;
                if (!SerializeBuffer(s, b, limits::kMaxByteArrayBytes)) return false;
                value = std::move(b);
                return true;
            }
            case ValueType::Vector3: {
                engine::Vector3 v;
                if (!SerializeVector3(s, v)) return false;
                value = v;
                return true;
            }
            case ValueType::Quaternion: {
                engine::Quaternion q;
                if (!SerializeQuaternion(s, q)) return false;
                value = q;
                return true;
            }
            case ValueType::Null:
                break;
        }
        return false;
    } else {
        switch (type) {
            case ValueType::Bool: {
                // The streams take mutable references, so small payloads are copied to a local
                // first.
                bool b = value.ref<bool>();
                return s.Bool(b);
            }
            case ValueType::Int32: {
                int32_t i = value.ref<int32_t>();
                return s.I32(i);
            }
            case ValueType::Float: {
                float f = value.ref<float>();
                return s.F32(f);
            }
            case ValueType::String: {
                // The cast avoids copying up to 4096 bytes. It is harmless because this branch
                // runs only for streams that do not modify the buffer.
                auto& t = const_cast<std::string&>(value.ref<std::string>());
                return SerializeBuffer(s, t, limits::kMaxTextBytes);
            }
            case ValueType::ByteArray: {
                auto& b = const_cast<Bytes&>(value.ref<Bytes>());
                return SerializeBuffer(s, b, limits::kMaxByteArrayBytes);
            }
            case ValueType::Vector3: {
                auto v = value.ref<engine::Vector3>();
                return SerializeVector3(s, v);
            }
            case ValueType::Quaternion: {
                auto q = value.ref<engine::Quaternion>();
                return SerializeQuaternion(s, q);
            }
            case ValueType::Null:
                break;
        }
        return false;
    }
}

// A count byte, then the values in order. Null is refused on both sides, so after a successful
// read each element has been overwritten, even in a reused vector.
template <class S>
bool SerializeValues(S& s, Values& values) {
    uint8_t count = 0;
    if constexpr (!S::kReading) {
        if (values.size() > limits::kMaxValues) return false;
        count = static_cast<uint8_t>(values.size());
    }
    if (!s.U8(count)) return false;
    if constexpr (S::kReading) {
        if (count > limits::kMaxValues) return false;
        values.resize(count);
    }
    for (auto& v : values)
        if (!SerializeValue(s, v, false)) return false;
    return true;
}

// A property table: a count, then (key, value) pairs in strictly increasing key order, which
// makes the encoding unique and rules out duplicate keys.
template <class S>
bool SerializeProperties(S& s, Properties& props, bool allowNull) {
    uint8_t count = 0;
    if constexpr (!S::kReading) {
        if (props.size() > limits::kMaxPropertyEntries) return false;
        count = static_cast<uint8_t>(props.size());
    }
    if (!s.U8(count)) return false;
    if constexpr (S::kReading) {
        if (count > limits::kMaxPropertyEntries) return false;
        // The old table is dropped first, so a failure further on leaves only the entries read so
        // far.
        props.clear();
        std::string previous;
        for (uint8_t i = 0; i < count; ++i) {
            std::string key;
            NetValue value;
            if (!SerializeName(s, key) || !SerializeValue(s, value, allowNull)) return false;
            // Keys "a", "b" pass; "a", "a" and "b", "a" fail. The first key has no predecessor to
            // compare with.
            if (i > 0 && !(previous < key)) return false;
            // Ascending keys always belong at the end, so the hint saves a search. The key is
            // copied here because the next line moves it into previous.
            props.emplace_hint(props.end(), key, std::move(value));
            previous = std::move(key);
        }
        return true;
    } else {
        // The map iterates in ascending key order, which is the order the reader demands.
        for (auto& [key, value] : props) {
            // Map keys are const and SerializeName wants a mutable string, hence the copy.
            auto k = key;
            if (!SerializeName(s, k) || !SerializeValue(s, value, allowNull)) return false;
        }
        return true;
    }
}

// The count is one byte, so maxCount must not exceed 255. Order is kept and duplicates are
// allowed, but an empty name fails the whole list.
template <class S>
bool SerializeNameList(S& s, std::vector<std::string>& names, size_t maxCount) {
    uint8_t count = 0;
    if constexpr (!S::kReading) {
        if (names.size() > maxCount) return false;
        count = static_cast<uint8_t>(names.size());
    }
    if (!s.U8(count)) return false;
    if constexpr (S::kReading) {
        if (count > maxCount) return false;
        names.resize(count);
    }
    for (auto& n : names)
        if (!SerializeName(s, n)) return false;
    return true;
}

}  // namespace engine::net
