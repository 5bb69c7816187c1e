/*
 * Sends each message to the current capture and to stderr, the two being decided separately in
 * Write, where the level shorthands end. The current capture is a pointer shared by the whole
 * file. Each capture remembers the one it replaced, so captures nest like a stack and must be
 * destroyed in reverse order of creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace br {
namespace {
bool gVerbose = false;
LogCapture* gCapture = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
}   // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // An info line is captured even when not verbose. A capture can only hold back the echo, not
    // force it.
    bool echo = level != LogLevel::Info || gVerbose;
    if (gCapture) {
        gCapture->_lines.push_back({level, std::string(message)});
        echo = echo && gCapture->_echo;
    }
    if (echo) {
        // A string_view need not end in a zero byte, so the precision bounds what is read.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
}

std::string Log::Quote(std::string_view value, std::size_t limit) {
    // Appended rather than added up from literals: GCC 12 at -O3 warns of an overlap there.
    std::string out(1, '"');
    if (value.size() <= limit) {
        out.append(value);
        out.push_back('"');
        return out;
    }
    // With limit 4, abcdef becomes "abcd..." (6 bytes), the count being that of the uncut value.
    out.append(Shorten(value, limit));
    out.append("\" (");
    out.append(std::to_string(value.size()));
    out.append(" bytes)");
    return out;
}

std::string Log::Shorten(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Cut on a character boundary so the message stays valid UTF-8.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // For the bytes 61 C3 A9 and limit 2, cut steps back from A9 to C3, leaving one byte before
    // the dots.
    std::string out(text.substr(0, cut));
    out.append("...");
    return out;
}

void Log::SetVerbose(bool verbose) { gVerbose = verbose; }
bool Log::Verbose() { return gVerbose; }

LogCapture::LogCapture(bool echo) : _echo(echo), _previous(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = _previous; }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const Line& l : _lines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}   // namespace br
