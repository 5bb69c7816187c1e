/*
 * Turns command-line arguments into calls of registered callbacks, and builds the help text from
 * the same registrations. Parse works from left to right and stops at the first problem, so
 * callbacks already run keep their effect. A value or operand callback refuses its input by
 * returning a non-empty message. An option with an empty valueName is a flag, which both parsing
 * and help rely on.
 */
#include "platform/core/OptionParser.h"

#include <algorithm>

namespace br {

void OptionParser::AddFlag(std::string name, std::string help, Apply apply, char letter) {
    _options.push_back({std::move(name), {}, std::move(help), letter, std::move(apply), {}});
}

void OptionParser::AddValue(std::string name, std::string valueName, std::string help, ApplyValue apply, char letter) {
    // The valueName must not be empty, or Parse would take the option for a flag and call apply,
    // which is left unset here.
    _options.push_back({std::move(name), std::move(valueName), std::move(help), letter, {}, std::move(apply)});
}

void OptionParser::AddOperands(std::string name, std::string help, ApplyValue apply) {
    _operandName = std::move(name);
    _operandHelp = std::move(help);
    _operands = std::move(apply);
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
    // The first registration wins when a name was added twice.
    for (const Option& o : _options)
        if (o.name == name) return &o;
    return nullptr;
}

const OptionParser::Option* OptionParser::FindLetter(char letter) const {
    for (const Option& o : _options)
        if (letter != 0 && o.letter == letter) return &o;
    return nullptr;
}

OptionParser::Result OptionParser::Parse(const std::vector<std::string_view>& args) const {
    bool optionsEnded = false;
    auto operand = [this](std::string_view arg) -> Result {
        if (!_operands) return {false, "unexpected argument '" + std::string(arg) + "'"};
        if (std::string problem = _operands(arg); !problem.empty()) return {false, std::string(arg) + ": " + problem};
        return {};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" and an empty argument count as operands. An operand such as -5 has to come
        // after "--", since it would otherwise be looked up as an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (Result r = operand(arg); !r.ok) return r;
            continue;
        }
        // Only the first "--" is swallowed; a later one is passed on as an operand.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* o = nullptr;
        std::string_view inlineValue;
        bool hasInline = false;
        if (arg[1] != '-') {
            // Letters stand alone: neither joined letters (-ab) nor an attached value (-n5) is
            // accepted.
            if (arg.size() == 2) o = FindLetter(arg[1]);
            if (!o) return {false, "unknown option '" + std::string(arg) + "'"};
        } else {
            std::string_view name = arg.substr(2);
            // The split is at the first '=', so --size=a=b gives the value a=b. hasInline keeps
            // --size= (an empty value) apart from --size, which takes the next argument.
            if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasInline = true;
            }
            o = Find(name);
            if (!o) return {false, "unknown option '--" + std::string(name) + "'"};
        }
        if (o->valueName.empty()) {
            if (hasInline) return {false, "--" + o->name + " takes no value"};
            o->apply();
            continue;
        }
        std::string_view value;
        if (hasInline) {
            value = inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even -5 or "--", and the
            // increment keeps the loop from reading it again.
            value = args[++i];
        } else {
            return {false, "--" + o->name + " needs a value (" + o->valueName + ")"};
        }
        // Messages give the long name even when the option was written as a letter.
        if (std::string problem = o->applyValue(value); !problem.empty())
            return {false, "--" + o->name + ": " + problem};
    }
    return {};
}

std::string OptionParser::Synopsis(std::string_view program) const {
    std::string out = std::string(program);
    if (!_options.empty()) out += " [options]";
    if (_operands) out += " [" + _operandName + "...]";
    return out;
}

std::string OptionParser::OptionLines(int indent) const {
    // Long names line up when some options have a letter.
    const bool letters = std::any_of(_options.begin(), _options.end(), [](const Option& o) { return o.letter != 0; });
    auto head = [letters](const Option& o) {
        // Four blanks match the width of "-x, ", so long names start in the same column.
        std::string h = o.letter ? std::string("-") + o.letter + ", " : std::string(letters ? "    " : "");
        h += "--" + o.name;
        if (!o.valueName.empty()) h += " " + o.valueName;
        return h;
    };
    std::size_t width = _operands ? _operandName.size() : 0;
    for (const Option& o : _options) width = std::max(width, head(o).size());
    const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    // With indent 2 and a widest head of 10, help starts after 14 characters. The room for it does
    // not drop below 40, even if lines then exceed kLineWidth.
    const std::size_t column = pad.size() + width + 2;
    // Long help wraps at word breaks, each further line under the first.
    const std::size_t room = column + 40 > kLineWidth ? 40 : kLineWidth - column;
    auto line = [&](const std::string& h, const std::string& help) {
        // The width covers the operand name and each option head, so the subtraction cannot wrap
        // below zero and at least two blanks follow.
        std::string text = pad + h + std::string(width - h.size() + 2, ' ');
        std::size_t used = 0;
        std::size_t at = 0;
        while (at < help.size()) {
            std::size_t end = help.find(' ', at);
            if (end == std::string::npos) end = help.size();
            const std::size_t word = end - at;
            // The 1 is the blank before the word: with room 40 and 35 used, a word of 4 still fits
            // and one of 5 wraps. A word longer than the room is kept whole, and testing used
            // avoids an empty line before it.
            if (used > 0 && used + 1 + word > room) {
                text.push_back('\n');
                text.append(column, ' ');
                used = 0;
            } else if (used > 0) {
                text += ' ';
                ++used;
            }
            text.append(help, at, word);
            used += word;
            // After the last word this passes the end of the text, which ends the loop.
            at = end + 1;
        }
        return text + "\n";
    };
    std::string out;
    if (_operands) out += line(_operandName, _operandHelp);
    for (const Option& o : _options) out += line(head(o), o.help);
    return out;
}

std::string OptionParser::Usage(std::string_view program) const {
    return "usage: " + Synopsis(program) + "\n\noptions:\n" + OptionLines(2);
}

}   // namespace br
