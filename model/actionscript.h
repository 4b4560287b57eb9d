#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessora {

struct Assessment;

// One user action on the selection, as the headless calculator takes it.
struct Action
{
    enum class Type
    {
        Level,
        Tick,
        Untick,
        Set,
        Clear
    };
    Type type = Type::Level;
    int index = 0;      // the level (0 to 5) or the row (0 to 10)
    double value = 0.0; // Set: the ratio, 0 to 100
};

// Bad input to the calculator; the message names the offending word.
class ActionSyntaxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads "level N", "tick ROW", "untick ROW", "set ROW VALUE" and "clear ROW".
std::vector<Action> parseActions(const std::vector<std::string> &words);

// Reads a target rate: a decimal number of percent points from 0 to 100.
double parseTarget(const std::string &word);

// Takes "optimise TARGET [--json]" off the end of the calculator's words, so
// that the actions before it remain. Returns the target, if asked for, and
// sets `json` when --json follows it.
std::optional<double> takeOptimiseRequest(std::vector<std::string> &words, bool &json);

// Carries out an action exactly as the window does for the same user action.
void applyAction(Assessment &assessment, const Action &action);

} // namespace tessora
