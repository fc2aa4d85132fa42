// The on-disk cache of built navigation meshes (declared in NavMeshBuilder.h).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'C', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise it when the header or payload layout changes; the reader turns away files with any other
// number.
constexpr uint32_t kVersion = 2;

// Written to disk as raw memory, in the machine's byte order. The reserved field brings the first
// part to 16 bytes, so the 64-bit fields are aligned without hidden padding.
struct CacheHeader {
    char magic[8];
    uint32_t version;
    uint32_t reserved;
    uint64_t inputHash;
    uint64_t dataSize;
    uint64_t dataHash;
};

// Masks to the low four bits, so callers may pass a shifted key as it is.
char HexDigit(unsigned v) {
    return "0123456789abcdef"[v & 15];
}

std::string CachePath(const std::string& dir, const char* prefix, uint64_t key) {
    std::string hex(16, '0');
    // Fills from the right, lowest digit last, and keeps leading zeros: key 0x1f becomes fourteen
    // zeros and then 1f.
    for (int i = 0; i < 16; ++i) hex[15 - i] = HexDigit(static_cast<unsigned>(key >> (i * 4)));
    return (std::filesystem::path(dir) / (prefix + hex + ".bin")).string();
}

}  // namespace

std::string NavMeshCachePath(const std::string& dir, uint64_t inputHash) {
    return CachePath(dir, "navmesh-", inputHash);
}

std::string NavTileCachePath(const std::string& dir, uint64_t tileHash) {
    return CachePath(dir, "navtile-", tileHash);
}

// Leaves data untouched unless every check passes. After a false return, an empty problem means
// the file could not be opened, and text means it was rejected.
bool ReadNavMeshCache(const std::string& path, uint64_t inputHash, std::vector<unsigned char>& data,
                      std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem.clear();  // no cache yet is not a problem
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    CacheHeader h{};
    if (bytes.size() < sizeof h) {
        problem = "truncated header";
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        problem = "not a navigation cache file";
        return false;
    }
    if (h.version != kVersion) {
        problem = "unsupported version " + std::to_string(h.version);
        return false;
    }
    // The key is also part of the file name, but this catches a file that was renamed or copied.
    if (h.inputHash != inputHash) {
        problem = "built from different geometry";
        return false;
    }
    // The header check above keeps this subtraction from wrapping, and this check keeps the hash
    // below from reading past the buffer.
    if (h.dataSize != bytes.size() - sizeof h) {
        problem = "wrong size";
        return false;
    }
    if (Fnv1a64(bytes.data() + sizeof h, h.dataSize) != h.dataHash) {
        problem = "checksum mismatch";
        return false;
    }
    data.assign(bytes.begin() + sizeof h, bytes.end());
    return true;
}

bool WriteNavMeshCache(const std::string& path, uint64_t inputHash,
                       const std::vector<unsigned char>& data, std::string& problem) {
    std::error_code ec;
    std::filesystem::path target(path);
    // A bare file name has no parent to create and leaves ec clear.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        problem = "cannot create " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Zeroing the header keeps the reserved field fixed, so equal input gives equal bytes.
    CacheHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.inputHash = inputHash;
    h.dataSize = data.size();
    h.dataHash = Fnv1a64(data.data(), data.size());
    // Beside the target, so the rename stays within one directory. The block below ends the
    // stream's life, closing the file before it is renamed.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        if (!out) {
            problem = "cannot write " + temp;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Replaces a file already at the target.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // The message is built before the cleanup, which overwrites ec.
        problem = "cannot rename " + temp + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
