#pragma once
// The desktop analytics service: each custom event becomes one JSON line in analytics.jsonl in
// the data directory ({"time": ISO-8601 UTC of the game clock, "event": name, "params": {...}}),
// written and flushed at once so a crash loses nothing already sent. Remote settings are read
// from remote-settings.json in the data directory when it is there, otherwise from the shipped
// data/assets/RemoteSettings.json; a file that cannot be read is reported once and ignored.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/runtime/Events.h"
#include "game/analytics/AnalyticsTypes.h"

namespace game {

class AnalyticsService {
public:
    static AnalyticsService& Get();

    // Where events go (the file is opened for appending on the first event). Empty: events are
    // only counted (tests and tools).
    void SetDirectory(const std::filesystem::path& directory);
    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path EventsFile() const;

    void SendCustomEvent(const std::string& name);
    void SendCustomEvent(const std::string& name, const AnalyticsParameters& parameters);
    // The line a call writes (without its newline).
    static std::string FormatLine(const std::string& name, const AnalyticsParameters* parameters);
    int sentCount() const { return sent_; }

    // Remote configuration: a boolean by key, with a default for keys not delivered or not
    // boolean. Reload reads the files again and raises onRemoteSettingsUpdated.
    bool GetRemoteBool(const std::string& key, bool defaultValue) const;
    void ReloadRemoteSettings();
    engine::Event<> onRemoteSettingsUpdated;
    // The shipped defaults (data/assets/RemoteSettings.json under the content root).
    void SetDefaultsFile(const std::filesystem::path& file) { defaultsFile_ = file; }

    // Back to no directory, no remote values, nothing sent (tests).
    void Reset();

private:
    void Write(const std::string& line);

    std::filesystem::path directory_;
    std::filesystem::path defaultsFile_;
    std::ofstream out_;
    bool reportedWriteFailure_ = false;
    int sent_ = 0;
    std::map<std::string, bool> remote_;
};

}  // namespace game
