#pragma once
// The engine's log: three levels, one process-wide sink that tests can capture.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zel::engine {

enum class LogLevel { Log, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Process-wide log. Messages go to stderr (or the installed sink) with their level. Messages may
// carry rich-text tags (<color=#87CEFA>, <color=red>, <b>, <i>, <size=20> and their closing tags):
// on stderr they become terminal colours and styles when stderr is a terminal (and NO_COLOR is not
// set), and are stripped otherwise; captures and installed sinks get the message as written.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // When false, nothing reaches the sink (captures still see everything).
    static void SetEchoEnabled(bool enabled);

    // The line stderr gets for a message, without its line end: "[level] message", rich-text tags
    // mapped to terminal escapes (`terminal`) or stripped, and bytes that could upset a terminal
    // escaped: control characters other than tab and line feed as \xNN, C1 controls as \u0080..
    // \u009F, bytes that are not UTF-8 as \xNN.
    static std::string FormatLine(LogLevel level, std::string_view message, bool terminal);
    // The text with the user and password of every address in it left out ("http://u:p@host/x"
    // becomes "http://host/x"); every message is written so.
    static std::string WithoutCredentials(std::string_view text);
};

// Collects every message written while it lives (nesting allowed); used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    // Number of entries of the level whose text contains the fragment (any level when empty fragment).
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view message);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace zel::engine
