#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Errors go to stderr; info lines only when verbose. Tests install a
// capture sink to read what was logged.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // `value` in double quotes for a log line, cut to its first `limit` bytes (with the whole
    // length said) so a huge bad value cannot flood the log.
    static std::string Quote(std::string_view value, std::size_t limit = kQuoteLimit);
    // The first `limit` bytes of `text`, or fewer so as not to end inside a UTF-8 character,
    // with "..." after them when the text was longer: a bad value shown in a message.
    static std::string Shorten(std::string_view text, std::size_t limit);
    static constexpr std::size_t kQuoteLimit = 200;

    static void SetVerbose(bool verbose);
    static bool Verbose();
};

// Captures every line logged while it lives (and still echoes errors unless silenced).
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<Line> _lines;
    bool _echo;
    LogCapture* _previous;
};

}   // namespace br
