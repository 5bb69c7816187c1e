#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

// A table of long options ("--name" and "--name VALUE" or "--name=VALUE"). Each option
// applies itself to whatever it was registered for; a value option's apply returns an
// error text, empty when the value was taken.
class OptionParser {
public:
    using Apply = std::function<void()>;
    using ApplyValue = std::function<std::string(std::string_view value)>;

    void AddFlag(std::string name, std::string help, Apply apply);
    void AddValue(std::string name, std::string valueName, std::string help, ApplyValue apply);

    struct Result {
        bool ok = true;
        std::string error;   // what was wrong, when not ok
    };
    // Arguments after the program name. Stops at the first problem.
    Result Parse(const std::vector<std::string_view>& args) const;
    std::string Usage(std::string_view program) const;

private:
    struct Option {
        std::string name;
        std::string valueName;   // empty for a flag
        std::string help;
        Apply apply;
        ApplyValue applyValue;
    };
    const Option* Find(std::string_view name) const;
    std::vector<Option> _options;
};

} // namespace br
