#pragma once
// The file-system side of the save: whether the game may write it, the plain words for why
// not, moving an unusable file aside, and the URI for reading it read-only.
#include <filesystem>
#include <string>

namespace engine {

// "permission denied: PATH", "read-only file system: PATH", "disk full: PATH", "locked by
// another program: PATH", else "cannot use PATH (<detail>)". `sqliteCode` is 0 when only
// `errnoValue` is known.
std::string PlainFileProblem(const std::filesystem::path& path, int sqliteCode, int errnoValue,
                             const std::string& detail);

// What stops this process from writing `file` (its folder, the file, its -wal/-shm), in plain
// words; empty when nothing does.
std::string PrefsWriteProblem(const std::filesystem::path& file);

// A "file:" URI for `file` with `query` ("mode=ro", "immutable=1").
std::string PrefsFileUri(const std::filesystem::path& file, const char* query);

// Renames the file (and its -wal/-shm) to "<name>.corrupt-<UTC stamp>[-n]", never replacing
// anything. The new path, or empty with `error` set.
std::filesystem::path MovePrefsFileAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine
