/*
 * Writes analytics events as JSON lines and answers lookups of remote switches, both through one
 * process-wide object. An event goes from SendCustomEvent through FormatLine, which stamps it with
 * the game clock, to Write, which counts it and appends it to the file if a directory is set.
 * Remote values take a separate path: ReloadRemoteSettings merges two files into the map that
 * GetRemoteBool reads, then notifies listeners. Until the first reload that map is empty and
 * callers get their own defaults.
 */
#include "game/analytics/AnalyticsService.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "game/core/GameTimer.h"

namespace game {
namespace {

// Ticks of 100 ns from year 1 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

std::string IsoTime(int64_t ticks) {
    const int64_t sinceEpoch = ticks - kUnixEpochTicks;
    time_t seconds = static_cast<time_t>(sinceEpoch / 10'000'000);
    int millis = static_cast<int>((sinceEpoch % 10'000'000) / 10'000);
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder that must
    // borrow a second. For sinceEpoch = -2,500,000 the seconds are 0 and millis -250, which become
    // -1 and 750: 1969-12-31T23:59:59.750Z.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return buffer;
}

bool ReadRemoteFile(const std::filesystem::path& file, std::map<std::string, bool>& out) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return false;
    std::ifstream in(file);
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested next.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Warning("remote settings: " + file.string() +
                             " is not a JSON object; its values are ignored");
        return false;
    }
    // Values of other types are skipped, so a key already in out keeps its earlier boolean.
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it->is_boolean()) out[it.key()] = it->get<bool>();
    return true;
}

}  // namespace

const char* AnalyticsUtility::LanguageName(Language language) {
    switch (language) {
        case Language::RUS:
            return "RUS";
        case Language::ENG:
            return "ENG";
        case Language::ARABIC:
            return "ARABIC";
        case Language::MIX:
            return "MIX";
        case Language::UNDEFINED:
            break;
    }
    return "UNDEFINED";
}

AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService service;
    return service;
}

void AnalyticsService::SetDirectory(const std::filesystem::path& directory) {
    // Closing the stream makes the next Write open the file of the new directory.
    if (out_.is_open()) out_.close();
    directory_ = directory;
    reportedWriteFailure_ = false;
}

std::filesystem::path AnalyticsService::EventsFile() const {
    return directory_.empty() ? std::filesystem::path() : directory_ / "analytics.jsonl";
}

std::string AnalyticsService::FormatLine(const std::string& name,
                                         const AnalyticsParameters* parameters) {
    nlohmann::ordered_json line;
    line["time"] = IsoTime(GameTimer::Now());
    line["event"] = name;
    // A null table leaves "params" out, while an empty one writes "params":{}.
    if (parameters) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& entry : *parameters) {
            const std::string& key = entry.first;
            std::visit([&params, &key](const auto& v) { params[key] = v; }, entry.second);
        }
        line["params"] = std::move(params);
    }
    // Replacement keeps a line writable whatever bytes a parameter holds.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::SendCustomEvent(const std::string& name) {
    Write(FormatLine(name, nullptr));
}

void AnalyticsService::SendCustomEvent(const std::string& name,
                                       const AnalyticsParameters& parameters) {
    Write(FormatLine(name, &parameters));
}

void AnalyticsService::Write(const std::string& line) {
    // Counts calls, not lines written: events without a directory or with a failed write are
    // included.
    ++sent_;
    if (directory_.empty()) return;
    // A failed open leaves the stream closed, so the next event tries again, but the warning is
    // given only once until SetDirectory is called.
    if (!out_.is_open()) out_.open(EventsFile(), std::ios::app);
    out_ << line << '\n';
    out_.flush();
    if (!out_ && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        engine::Log::Warning("analytics: cannot write " + EventsFile().string() +
                             "; events are dropped");
    }
}

bool AnalyticsService::GetRemoteBool(const std::string& key, bool defaultValue) const {
    auto it = remote_.find(key);
    return it == remote_.end() ? defaultValue : it->second;
}

void AnalyticsService::ReloadRemoteSettings() {
    std::map<std::string, bool> values;
    ReadRemoteFile(defaultsFile_, values);
    // The player's own file overrides the shipped defaults key by key.
    if (!directory_.empty()) ReadRemoteFile(directory_ / "remote-settings.json", values);
    // The new map is in place before listeners run, because they read it back through
    // GetRemoteBool. Keys gone from both files disappear with the old map.
    remote_ = std::move(values);
    onRemoteSettingsUpdated.Invoke();
}

void AnalyticsService::Reset() {
    SetDirectory({});
    defaultsFile_.clear();
    remote_.clear();
    sent_ = 0;
    onRemoteSettingsUpdated.Clear();
}

}  // namespace game
