#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

// A table of options: "--name", "--name VALUE" or "--name=VALUE", a one-letter alias
// ("-h") where one is given, and operands (file names and the like) where the program takes
// them. Each option applies itself to whatever it was registered for; a value's apply
// returns an error text, empty when the value was taken. "--" ends the options.
class OptionParser {
public:
    using Apply = std::function<void()>;
    using ApplyValue = std::function<std::string(std::string_view value)>;

    void AddFlag(std::string name, std::string help, Apply apply, char letter = 0);
    void AddValue(std::string name, std::string valueName, std::string help, ApplyValue apply, char letter = 0);
    // Words that are not options go to `apply` one by one; without this they are refused.
    void AddOperands(std::string name, std::string help, ApplyValue apply);

    struct Result {
        bool ok = true;
        std::string error;   // what was wrong, when not ok
    };
    // Arguments after the program name (or the subcommand). Stops at the first problem.
    Result Parse(const std::vector<std::string_view>& args) const;

    // "usage: PROGRAM [options] [OPERANDS...]" and one line per option.
    std::string Usage(std::string_view program) const;
    // The "PROGRAM [options] [OPERANDS...]" part alone.
    std::string Synopsis(std::string_view program) const;
    // One line per option, each indented by `indent` spaces; help longer than the line width
    // goes on under itself.
    std::string OptionLines(int indent) const;
    static constexpr std::size_t kLineWidth = 100;

private:
    struct Option {
        std::string name;
        std::string valueName;   // empty for a flag
        std::string help;
        char letter = 0;
        Apply apply;
        ApplyValue applyValue;
    };
    const Option* Find(std::string_view name) const;
    const Option* FindLetter(char letter) const;
    std::vector<Option> _options;
    std::string _operandName;
    std::string _operandHelp;
    ApplyValue _operands;
};

}   // namespace br
