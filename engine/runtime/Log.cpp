/*
 * Filters each message by level, prints it to standard error if the console is on, then hands it
 * to the registered sinks. One process-wide state holds the sinks under a mutex, while the level
 * and console switches are atomics read without the lock. LogCapture is a client of this: it
 * registers a sink for its lifetime and collects what arrives under its own mutex.
 */
#include "engine/runtime/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::atomic<int> minimum{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> console{true};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only for a value cast from outside the four enumerators.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (static_cast<int>(level) < s.minimum.load()) return;
    if (s.console.load()) {
        // The precision argument bounds the read, because a string_view need not end in a null
        // character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    std::vector<Sink> sinks;
    {
        // Sinks are copied under the lock and called after it is released, so a sink may itself
        // log or add and remove sinks without deadlocking on this non-recursive mutex.
        std::lock_guard lock(s.mutex);
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = static_cast<int>(level);
}
LogLevel Log::MinimumLevel() {
    return static_cast<LogLevel>(State().minimum.load());
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture(bool silenceConsole) {
    // Remembers only a console this capture switched off itself; an inner capture finds it already
    // off and leaves restoring to the outer one.
    if (silenceConsole && State().console.load()) {
        restoreConsole_ = true;
        Log::SetConsoleEnabled(false);
    }
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    if (restoreConsole_) Log::SetConsoleEnabled(true);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Matches this level and higher ones, whereas Count matches one level exactly.
bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level >= level && e.text.find(needle) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
