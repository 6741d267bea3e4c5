/*
 * Takes each log message, removes address credentials, hands the result to the live captures and
 * then to the installed sink or to stderr. One process-wide state, guarded by its mutex, holds the
 * sink, the echo switch and the list of captures. Write copies what it needs under that mutex and
 * does the output after releasing it. Only the stderr path goes through FormatLine, which turns
 * rich-text tags into terminal escapes or drops them and escapes the text between them, so sinks
 * and captures receive the tags untouched.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zel::engine {
namespace {

// The mutex guards the other three fields. The capture pointers are not owned: each LogCapture
// enters itself on construction and leaves on destruction.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so logging from another file's static initialiser already finds a
    // constructed state.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

bool StderrIsTerminal() {
    // Decided once per process: later changes to TERM, NO_COLOR or a redirected stderr have no
    // effect. NO_COLOR counts as soon as it exists, even with an empty value.
    static const bool terminal = [] {
        const char* term = std::getenv("TERM");
        return ::isatty(STDERR_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr &&
               !(term && std::strcmp(term, "dumb") == 0);
    }();
    return terminal;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    // Goes from the highest digit down: 0x1b with two digits takes shift 4 for '1', then shift 0
    // for 'b'.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// Copies text, escaping what a terminal would act on and what is not UTF-8.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
                AppendHex(out, "\\x", c, 2);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, each continuation checked, no overlong
        // forms, no surrogates, nothing past U+10FFFF.
        int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six more. With
        // length 0 the value goes unused, since valid is already false.
        char32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        // The length test keeps a sequence cut off at the end of the text from being read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte range already excludes two-byte overlong forms (C0, C1), so only longer
        // ones need the decoded value: E0 80 80 decodes to 0, below 0x800, and is refused.
        if (valid)
            valid = !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                    !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        // Only the one bad byte is consumed, so a readable character right after a broken lead
        // byte is still examined by itself and kept.
        if (!valid) {
            AppendHex(out, "\\x", c, 2);
            ++i;
            continue;
        }
        // C1 controls are valid UTF-8 (C2 9B is U+009B), yet some terminals obey them, so they are
        // spelled out although the sequence passed the checks.
        if (code >= 0x80 && code <= 0x9F)
            AppendHex(out, "\\u", static_cast<unsigned>(code), 4);
        else
            out.append(text.substr(i, length));
        i += length;
    }
}

// The terminal colour of a rich-text colour value: "#RGB", "#RRGGBB", "#RRGGBBAA" or a name.
std::string ColourEscape(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
    };
    auto rgb = [](int r, int g, int b) {
        return "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
    };
    if (!value.empty() && value.front() == '#') {
        std::string_view digits = value.substr(1);
        // Checked before any arithmetic, so the -1 that hex gives for a bad digit never enters a
        // colour component.
        for (char h : digits)
            if (hex(h) < 0) return {};
        // Times 17 doubles a digit: "#f80" gives 255, 136, 0. A fourth digit, the alpha, is
        // ignored, as are the last two of eight below.
        if (digits.size() == 3 || digits.size() == 4)
            return rgb(hex(digits[0]) * 17, hex(digits[1]) * 17, hex(digits[2]) * 17);
        if (digits.size() == 6 || digits.size() == 8)
            return rgb(hex(digits[0]) * 16 + hex(digits[1]), hex(digits[2]) * 16 + hex(digits[3]),
                       hex(digits[4]) * 16 + hex(digits[5]));
        return {};
    }
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"black", "\x1b[30m"},  {"red", "\x1b[31m"},     {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},   {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},
        {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},    {"orange", "\x1b[38;2;255;165;0m"},
    };
    for (const auto& [name, escape] : kNamed)
        if (value == name) return std::string(escape);
    // An unknown name gives an empty escape: the tag is still dropped from the line but changes no
    // colour.
    return {};
}

}  // namespace

std::string Log::FormatLine(LogLevel level, std::string_view message, bool terminal) {
    std::string out;
    out.reserve(message.size() + 16);
    if (terminal && level == LogLevel::Error) out += "\x1b[31m";
    if (terminal && level == LogLevel::Warning) out += "\x1b[33m";
    out += "[";
    out += LevelName(level);
    out += "]";
    if (terminal && level != LogLevel::Log) out += "\x1b[39m";
    out += " ";
    // The colours open at each point, so that a closing tag brings back the one outside it.
    std::vector<std::string> colours;
    // Set only by escapes from the message's tags; the level label closes its own colour before
    // the text starts.
    bool styled = false;
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t open = message.find('<', i);
        if (open == std::string_view::npos) {
            AppendEscaped(out, message.substr(i));
            break;
        }
        AppendEscaped(out, message.substr(i, open - i));
        std::size_t close = message.find('>', open);
        std::string_view tag =
            close == std::string_view::npos ? std::string_view() : message.substr(open + 1, close - open - 1);
        std::string escape;
        bool known = true;
        if (tag.substr(0, 6) == "color=") {
            escape = ColourEscape(tag.substr(6));
            // Pushed even when empty, so that the closing tag of an unrecognised colour pops its
            // own entry and not the one outside it.
            colours.push_back(escape);
        } else if (tag == "/color") {
            if (!colours.empty()) colours.pop_back();
            // Returns to the default, then replays the colours still open: after red and blue are
            // opened, one close emits default, then red. A surplus closing tag just gives the
            // default.
            escape = "\x1b[39m";
            for (const auto& outer : colours)
                if (!outer.empty()) escape += outer;
        } else if (tag == "b") {
            escape = "\x1b[1m";
        } else if (tag == "/b") {
            escape = "\x1b[22m";
        } else if (tag == "i") {
            escape = "\x1b[3m";
        } else if (tag == "/i") {
            escape = "\x1b[23m";
        } else if (tag.substr(0, 5) == "size=" || tag == "/size") {
            escape.clear();  // no terminal equivalent
        } else {
            // An unclosed '<' also lands here through its empty tag, so the code below never
            // computes a position from a missing '>'.
            known = false;
        }
        if (!known) {
            // Not a rich-text tag ("a < b", "<none>"): the text as it is.
            AppendEscaped(out, message.substr(open, 1));
            // Steps past the '<' alone, so a real tag inside the rejected span is still found:
            // "<<b>" prints one '<' and then applies bold.
            i = open + 1;
            continue;
        }
        if (terminal && !escape.empty()) {
            out += escape;
            styled = true;
        }
        i = close + 1;
    }
    // Ends styles the message left open, which would otherwise colour whatever the terminal prints
    // next.
    if (styled) out += "\x1b[0m";
    return out;
}

void Log::Info(std::string_view message) { Write(LogLevel::Log, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

std::string Log::WithoutCredentials(std::string_view text) {
    std::string out(text);
    for (std::size_t scheme = out.find("://"); scheme != std::string::npos; scheme = out.find("://", scheme + 3)) {
        const std::size_t start = scheme + 3;
        std::size_t end = start;
        while (end < out.size() && std::string_view("/?#'\"<>() \t\n").find(out[end]) == std::string_view::npos) ++end;
        const std::size_t at = out.rfind('@', end == 0 ? 0 : end - 1);
        if (at != std::string::npos && at >= start && at < end) out.erase(start, at + 1 - start);
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    // An address's user and password never reach a log line, whoever wrote it.
    const std::string cleaned = raw.find("://") == std::string_view::npos ? std::string() : WithoutCredentials(raw);
    // Empty means there was no "://" to clean; a cleaned text keeps its "://" and so is never
    // empty.
    const std::string_view message = cleaned.empty() ? raw : std::string_view(cleaned);
    LogState& state = State();
    Sink sink;
    bool echo;
    {
        std::lock_guard lock(state.mutex);
        // Runs before the echo test, so captures record even with echo off. Holding the state
        // mutex keeps a capture from being destroyed during Add; the lock order is state first,
        // then capture.
        for (LogCapture* capture : state.captures) capture->Add(level, message);
        sink = state.sink;
        echo = state.echo;
    }
    if (!echo) return;
    if (sink) {
        // Called on a copy without the lock, so a sink may itself log or replace the sink without
        // deadlock. It can therefore still run once after another thread has swapped it out.
        sink(level, message);
    } else {
        std::string line = FormatLine(level, message, StderrIsTerminal());
        // The line end joins the text first so that the whole line goes out in a single write
        // call.
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // After the swap the parameter holds the previous sink, which the caller can pass back later
    // to restore it.
    std::swap(State().sink, sink);
    return sink;
}

void Log::SetEchoEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().echo = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write that is handing out a message, so no thread still uses this capture once
    // it is off the list.
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller can walk it while other threads keep logging.
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& entry : entries_)
        if (entry.level == level) out.push_back(entry.message);
    return out;
}

// The level always filters; an empty fragment is found in each message, so it then counts all
// entries of that level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& entry : entries_)
        if (entry.level == level && entry.message.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_)
        if (entry.message.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace zel::engine
