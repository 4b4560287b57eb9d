/*
 * Tests the command-line action parser and the optimise-request extraction. parseActions turns a
 * list of words into typed actions, and throws ActionSyntaxError with a message that quotes the
 * word it rejects. takeOptimiseRequest removes an optimise request, its target and any --json
 * flags from the words, and leaves the actions before it.
 */
#include "actionscript.h"

#include <gtest/gtest.h>

#include <cmath>

using tessora::Action;
using tessora::ActionSyntaxError;
using tessora::parseActions;
using tessora::takeOptimiseRequest;

namespace {

TEST(ParseActions, ReadsEveryAction)
{
    // Fourteen words make six actions. level, tick, untick and clear each take one index, and set
    // takes an index and a value.
    const std::vector<Action> actions =
        parseActions({"level", "4", "tick", "0", "untick", "10", "set", "3", "33.33", "clear", "7",
                      "set", "1", "100"});
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0].type, Action::Type::Level);
    EXPECT_EQ(actions[0].index, 4);
    EXPECT_EQ(actions[1].type, Action::Type::Tick);
    EXPECT_EQ(actions[2].type, Action::Type::Untick);
    EXPECT_EQ(actions[2].index, 10);
    EXPECT_EQ(actions[3].type, Action::Type::Set);
    EXPECT_EQ(actions[3].index, 3);
    EXPECT_EQ(actions[3].value, 33.33);
    EXPECT_EQ(actions[4].type, Action::Type::Clear);
    EXPECT_EQ(actions[5].value, 100.0);
}

TEST(ParseActions, RejectsBadInputNamingTheWord)
{
    // The message must quote the word at fault. For a missing argument that is the command itself:
    // "set 3" names 'set', and "level" alone names 'level'. A command missing its index names that
    // command, as 'clear' shows. Values over 100, minus zero, nan and exponent notation are
    // rejected by quoting the value itself.
    const struct
    {
        std::vector<std::string> words;
        std::string named;
    } cases[] = {
        {{"jump"}, "'jump'"},           {{"level"}, "'level'"},
        {{"level", "6"}, "'6'"},        {{"level", "-1"}, "'-1'"},
        {{"level", "4x"}, "'4x'"},      {{"tick", "11"}, "'11'"},
        {{"untick", ""}, "''"},         {{"set", "3"}, "'set'"},
        {{"set", "3", "abc"}, "'abc'"}, {{"set", "3", "100.5"}, "'100.5'"},
        {{"set", "3", "-0"}, "'-0'"},   {{"set", "3", "nan"}, "'nan'"},
        {{"set", "3", "1e2"}, "'1e2'"}, {{"level", "1", "clear"}, "'clear'"},
    };
    // Parsing must throw for each case. If it returns, the case is recorded as a failure rather
    // than ending the loop.
    for (const auto &c : cases) {
        try {
            parseActions(c.words);
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const ActionSyntaxError &e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(ParseActions, ReadsRatiosAsTheWindowsEditorDoes)
{
    // Values must match what the compiler reads from the same literal, so long and tiny decimals
    // are rounded correctly. Full-width digits, the ideographic point and a trailing "%" are
    // accepted. A fraction with 4000 zeros comes out as 0.
    const struct
    {
        std::string typed;
        double value;
    } cases[] = {
        {"0.000000000000000004", 0.000000000000000004},
        {"0." + std::string(4000, '0') + "1", 0},
        {"５０", 50},
        {"12。5", 12.5},
        {"30%", 30},
        {"99.99999999999999999999", 99.99999999999999999999},
    };
    for (const auto &c : cases) {
        const std::vector<Action> actions = parseActions({"set", "3", c.typed});
        ASSERT_EQ(actions.size(), 1u) << c.typed;
        EXPECT_EQ(actions[0].value, c.value) << c.typed;
        // The signbit check demands positive zero, so the underflowing case must not produce -0.
        EXPECT_EQ(std::signbit(actions[0].value), std::signbit(c.value));
    }
    // Each of these is rejected: over 100, an exponent, a negative, just over 100, and a comma
    // used as the decimal point.
    for (const std::string bad : {"150", "1e3", "-5", "100.000001", "0,05"}) {
        EXPECT_THROW(parseActions({"set", "3", bad}), ActionSyntaxError) << bad;
    }
}

TEST(TakeOptimiseRequest, LeavesTheActionsBeforeIt)
{
    // Without optimise, the result is nullopt and the words are left untouched. A repeated --json
    // is accepted, and the words before optimise are all that remain.
    const struct
    {
        std::vector<std::string> words;
        std::vector<std::string> actions;
        std::optional<double> target;
        bool json;
    } cases[] = {
        {{"level", "4"}, {"level", "4"}, std::nullopt, false},
        {{"optimise", "50"}, {}, 50.0, false},
        {{"optimise", "47.5", "--json"}, {}, 47.5, true},
        {{"level", "4", "optimise", "0"}, {"level", "4"}, 0.0, false},
        {{"optimise", "100", "--json", "--json"}, {}, 100.0, true},
    };
    for (const auto &c : cases) {
        std::vector<std::string> words = c.words;
        bool json = false;
        EXPECT_EQ(takeOptimiseRequest(words, json), c.target);
        EXPECT_EQ(words, c.actions);
        EXPECT_EQ(json, c.json);
    }
}

TEST(TakeOptimiseRequest, RejectsBadTargetsNamingTheWord)
{
    // A missing target names 'optimise'. Targets outside 0 to 100, as -1 and 100.01 show, name the
    // target. Any word after the target is named too.
    const struct
    {
        std::vector<std::string> words;
        std::string named;
    } cases[] = {
        {{"optimise"}, "'optimise'"},
        {{"optimise", "abc"}, "'abc'"},
        {{"optimise", "-1"}, "'-1'"},
        {{"optimise", "100.01"}, "'100.01'"},
        {{"optimise", "nan"}, "'nan'"},
        {{"optimise", ""}, "''"},
        {{"optimise", "50", "level"}, "'level'"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> words = c.words;
        bool json = false;
        try {
            takeOptimiseRequest(words, json);
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const ActionSyntaxError &e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

} // namespace
