#pragma once
// The engine log: levelled messages to standard error, with sinks that tests and tools can add
// to capture what was said.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Messages below this level are dropped (standard error and sinks alike).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // When false, nothing goes to standard error; sinks still receive every message.
    static void SetConsoleEnabled(bool enabled);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every message written while it lives; used by tests to check what was logged.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // True when some message at `level` or above contains `needle`.
    bool Contains(std::string_view needle, LogLevel level = LogLevel::Debug) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int sinkId_ = 0;
    bool restoreConsole_ = false;
};

}  // namespace engine
