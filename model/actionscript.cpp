/*
 * Turns command words into Action values and applies them to an Assessment. All checking happens
 * while parsing: each bad word throws ActionSyntaxError with that word quoted, so applyAction only
 * receives indices and ratios within range. takeOptimiseRequest has to run before parseActions,
 * because parseActions rejects "optimise" as an action.
 */
#include "actionscript.h"

#include "assessment.h"
#include "ratiotext.h"
#include "rowdefinitions.h"
#include "scheme.h"

#include <algorithm>
#include <charconv>

namespace tessora {
namespace {

// The word as the error message shows it: control characters escaped, so
// the message stays on one line.
std::string quoted(const std::string &word)
{
    std::string out = "'";
    for (const char c : word) {
        // Bytes below 0x20 and DEL become \x with two lowercase hex digits, so a tab shows as
        // \x09. Other bytes, including UTF-8 text, pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            const char *hex = "0123456789abcdef";
            out += "\\x";
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out + "'";
}

int wholeNumber(const std::string &word, int last, const char *what)
{
    int n = -1;
    const char *end = word.data() + word.size();
    // from_chars accepts a leading '-' for int, hence the explicit check. ptr != end rejects "3x",
    // an overflowing number sets ec, and "11" fails for rows, where last is 10.
    const auto [ptr, ec] = std::from_chars(word.data(), end, n);
    // Digits only: no sign, not even on a zero.
    if (word.empty() || word[0] == '-' || ec != std::errc() || ptr != end || n < 0 || n > last)
        throw ActionSyntaxError(quoted(word) + " is not " + what + " (0 to " +
                                std::to_string(last) + ")");
    return n;
}

double decimal(const std::string &word, const char *what)
{
    // The window's editor reads the same text as the same value.
    const RatioReading reading = parseRatio(std::string_view(word));
    // An out-of-range reading gets its own message, and every other problem gets the general one.
    if (!reading)
        throw ActionSyntaxError(quoted(word) + " is not " + what +
                                (reading.problem == RatioTextProblem::OutOfRange
                                     ? ": it is outside 0 to 100"
                                     : " (a decimal number from 0 to 100)"));
    return *reading.value;
}

} // namespace

double parseTarget(const std::string &word)
{
    return decimal(word, "a target rate");
}

std::optional<double> takeOptimiseRequest(std::vector<std::string> &words, bool &json)
{
    // Only the first "optimise" counts. With "tick 3 optimise 60 --json", words keeps {tick, 3},
    // the target is 60 and json becomes true.
    const auto optimise = std::find(words.begin(), words.end(), "optimise");
    if (optimise == words.end())
        return std::nullopt;
    const std::vector<std::string> tail(optimise + 1, words.end());
    words.erase(optimise, words.end());
    if (tail.empty())
        throw ActionSyntaxError("'optimise' needs a target rate");
    const double target = parseTarget(tail[0]);
    // Only --json may follow the target, and repeating it is harmless.
    for (std::size_t k = 1; k < tail.size(); ++k) {
        if (tail[k] != "--json")
            throw ActionSyntaxError(quoted(tail[k]) + " is not expected after the target");
        json = true;
    }
    return target;
}

std::vector<Action> parseActions(const std::vector<std::string> &words)
{
    std::vector<Action> actions;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &name = words[i];
        // Consumes the following word by advancing i, so the loop carries on after the argument.
        const auto argument = [&](const char *what) -> const std::string & {
            if (i + 1 >= words.size())
                throw ActionSyntaxError(quoted(name) + " needs " + what);
            return words[++i];
        };
        Action action;
        if (name == "level") {
            action.type = Action::Type::Level;
            action.index = wholeNumber(argument("a level"), kLevelCount - 1, "a level");
        } else if (name == "tick" || name == "untick" || name == "clear" || name == "set") {
            action.type = name == "tick"     ? Action::Type::Tick
                          : name == "untick" ? Action::Type::Untick
                          : name == "clear"  ? Action::Type::Clear
                                             : Action::Type::Set;
            action.index = wholeNumber(argument("a row"), kRowCount - 1, "a row");
            if (action.type == Action::Type::Set)
                action.value = decimal(argument("a ratio"), "a ratio");
        } else {
            throw ActionSyntaxError(quoted(name) +
                                    " is not an action (level, tick, untick, set, clear)");
        }
        actions.push_back(action);
    }
    return actions;
}

void applyAction(Assessment &assessment, const Action &action)
{
    switch (action.type) {
    case Action::Type::Level:
        ApplyRecommendedLevel(assessment, action.index);
        break;
    case Action::Type::Tick:
    case Action::Type::Untick:
        // Tick and untick share one call and differ only in the flag.
        setItemEnabled(assessment, action.index, action.type == Action::Type::Tick);
        break;
    case Action::Type::Set:
        setSelectedRatio(assessment, action.index, CellValue::real(action.value));
        break;
    case Action::Type::Clear:
        // A default-constructed CellValue is the empty cell that "clear" asks for.
        setSelectedRatio(assessment, action.index, CellValue());
        break;
    }
}

} // namespace tessora
