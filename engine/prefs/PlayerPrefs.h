#pragma once
// The process-wide preference store the game's code uses. Until Open() it is an empty
// memory-only store (tests and tools run that way); the app opens it on the data directory at
// start-up and closes it at exit. A second, independent store on a directory is a PrefsStore.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class PlayerPrefs {
public:
    static PrefsStore& Store();

    static bool Open(const std::filesystem::path& directory,
                     PrefsStore::Options options = PrefsStore::Options{}) {
        return Store().Open(directory, options);
    }
    static void Close() { Store().Close(); }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Flush() { return Store().Flush(); }
    static void Save() { Store().Save(); }
};

}  // namespace engine
