/*
 * Dispatches a command line to one of several registered commands. Execute looks up the first
 * argument by name, parses the rest with that command's option table plus a help flag, then calls
 * the command's function, whose return value becomes the exit code. The usage texts are built from
 * the same tables, so what help shows and what parsing accepts come from one place. A command has
 * to be added, with its options, before Execute can find it.
 */
#include "platform/core/CommandParser.h"

namespace br {

CommandParser::CommandParser(std::string program, std::string summary)
    : _program(std::move(program)), _summary(std::move(summary)) {}

OptionParser& CommandParser::Add(std::string name, std::string summary, Run run) {
    _commands.push_back(std::make_unique<Command>(Command{std::move(name), std::move(summary), {}, std::move(run)}));
    return _commands.back()->options;
}

const CommandParser::Command* CommandParser::Find(std::string_view name) const {
    // The first match wins, so a second command added under the same name shows in the full usage
    // but is never run.
    for (const auto& c : _commands)
        if (c->name == name) return c.get();
    return nullptr;
}

OptionParser CommandParser::WithHelp(const Command& command, bool& help) {
    // Works on a copy, because the added callback refers to the caller's local `help`; put into
    // the stored table, it would outlive that variable.
    OptionParser p = command.options;
    p.AddFlag(
        "help", "show this text and exit", [&help] { help = true; }, 'h');
    return p;
}

std::string CommandParser::Usage() const {
    std::string out = "usage: " + _program + " COMMAND [options]\n";
    if (!_summary.empty()) out += _summary + "\n";
    bool help = false;
    for (const auto& c : _commands) {
        const OptionParser p = WithHelp(*c, help);
        // Appended piece by piece: GCC 12 at -O3 sees an overlapping copy in "\n" + text.
        out.append("\n").append(p.Synopsis(c->name)).append("\n  ").append(c->summary).append("\n");
        out.append(p.OptionLines(4));
    }
    out += "\n" + _program + " COMMAND --help shows one command.\n";
    return out;
}

std::string CommandParser::Usage(std::string_view command) const {
    const Command* c = Find(command);
    if (!c) return {};
    bool help = false;
    const OptionParser p = WithHelp(*c, help);
    return "usage: " + p.Synopsis(_program + " " + c->name) + "\n" + c->summary + "\n\noptions:\n" + p.OptionLines(2);
}

int CommandParser::Execute(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err) const {
    auto usageError = [&](const std::string& problem, const std::string& usage) {
        std::fprintf(err, "%s\n\n%s", problem.c_str(), usage.c_str());
        return 2;
    };
    if (args.empty()) return usageError(_program + ": which command?", Usage());
    const std::string_view name = args.front();
    if (name == "-h" || name == "--help" || name == "help") {
        // An unknown name after "help" falls back to the full usage and still returns 0.
        if (args.size() > 1 && Find(args[1]))
            std::fputs(Usage(args[1]).c_str(), out);
        else
            std::fputs(Usage().c_str(), out);
        return 0;
    }
    const Command* c = Find(name);
    if (!c) return usageError(_program + ": unknown command '" + std::string(name) + "'", Usage());
    bool help = false;
    const OptionParser p = WithHelp(*c, help);
    const OptionParser::Result r = p.Parse(std::vector<std::string_view>(args.begin() + 1, args.end()));
    // Tested before `help`, so when parsing fails the error and exit code 2 win over a --help on
    // the same line.
    if (!r.ok) return usageError(_program + " " + c->name + ": " + r.error, Usage(c->name));
    if (help) {
        std::fputs(Usage(c->name).c_str(), out);
        return 0;
    }
    return c->run();
}

int CommandParser::Execute(int argc, const char* const* argv, std::FILE* out, std::FILE* err) const {
    std::vector<std::string_view> args;
    // With no arguments after the program name the list stays empty, which ends in the "which
    // command?" error.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Execute(args, out, err);
}

}   // namespace br
