#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OptionParser.h"

namespace br {

// A program made of commands ("brickrise-levels check FILE..."), each with its own options.
// "-h", "--help" or "help", alone or after a command, prints the usage and exits 0; a usage
// error prints what is wrong and the usage, and exits 2. A command is one Add() and the
// options it registers on the table Add() returns.
class CommandParser {
public:
    using Run = std::function<int()>;

    CommandParser(std::string program, std::string summary);

    // The command's option table, to be filled by the caller; `run` is called once its
    // options were read and gives the exit code.
    OptionParser& Add(std::string name, std::string summary, Run run);

    // Arguments after the program name. Prints the usage and the problems on `out`/`err`.
    int Execute(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err) const;
    int Execute(int argc, const char* const* argv, std::FILE* out = stdout, std::FILE* err = stderr) const;

    // Every command with its options.
    std::string Usage() const;
    // One command's usage; empty for an unknown command.
    std::string Usage(std::string_view command) const;

private:
    struct Command {
        std::string name;
        std::string summary;
        OptionParser options;
        Run run;
    };
    const Command* Find(std::string_view name) const;
    // The command's table with the help flag every command takes, setting `help`.
    static OptionParser WithHelp(const Command& command, bool& help);

    std::string _program;
    std::string _summary;
    std::vector<std::unique_ptr<Command>> _commands;   // Add() hands out references that must stay put
};

}   // namespace br
