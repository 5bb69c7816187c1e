/*
 * Keeps a table of long options and runs the function registered for each one found on a command
 * line. AddFlag and AddValue fill the table, Parse looks names up through Find and stops at the
 * first error, and Usage prints the table in the order of registration.
 */
#include "app/brickrise/OptionParser.h"

#include <algorithm>

namespace br {

void OptionParser::AddFlag(std::string name, std::string help, Apply apply) {
    // The empty value name is what marks an entry as a flag; Parse and Usage both test it.
    _options.push_back({std::move(name), {}, std::move(help), std::move(apply), {}});
}

void OptionParser::AddValue(std::string name, std::string valueName, std::string help, ApplyValue apply) {
    _options.push_back({std::move(name), std::move(valueName), std::move(help), {}, std::move(apply)});
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
    for (const Option& o : _options)
        if (o.name == name) return &o;
    return nullptr;
}

OptionParser::Result OptionParser::Parse(const std::vector<std::string_view>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg.size() < 3 || arg.substr(0, 2) != "--")
            return {false, "unexpected argument '" + std::string(arg) + "'"};
        std::string_view name = arg.substr(2);
        std::string_view inlineValue;
        bool hasInline = false;
        // Splits at the first "=", so "--report=a=b" gives the value "a=b".
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInline = true;
        }
        const Option* o = Find(name);
        if (!o) return {false, "unknown option '--" + std::string(name) + "'"};
        if (o->valueName.empty()) {
            if (hasInline) return {false, "--" + o->name + " takes no value"};
            o->apply();
            continue;
        }
        std::string_view value;
        if (hasInline) {
            value = inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it begins with "--", and the loop
            // then skips it.
            value = args[++i];
        } else {
            return {false, "--" + o->name + " needs a value (" + o->valueName + ")"};
        }
        if (std::string problem = o->applyValue(value); !problem.empty())
            return {false, "--" + o->name + ": " + problem};
    }
    return {};
}

std::string OptionParser::Usage(std::string_view program) const {
    std::string out = "usage: " + std::string(program) + " [options]\n\noptions:\n";
    std::size_t width = 0;
    auto head = [](const Option& o) { return "--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName); };
    for (const Option& o : _options) width = std::max(width, head(o).size());
    for (const Option& o : _options) {
        const std::string h = head(o);
        // Pads to the widest head plus two spaces: if that is "--seconds T" (11 characters),
        // "--live" (6) gets 7 spaces. The subtraction cannot go below zero, as width is the
        // maximum.
        out += "  " + h + std::string(width - h.size() + 2, ' ') + o.help + "\n";
    }
    return out;
}

} // namespace br
