/*
 * Checks the worded formula tips for statistics and results cells against fixed texts, and checks
 * that the lines after the formula show the values the score was computed from. Both tests first
 * apply recommended level 4, so the tips have computed figures to show.
 */
#include "assessmentfixture.h"
#include "formulatips.h"
#include "scheme.h"

using namespace tessora;
using S = StatisticsTable;
using R = ResultsTable;

namespace {

// With no newline, find returns npos and substr keeps the whole text, so a one-line tip compares
// whole.
std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

// The formulas in words are built from the row definitions; these are the
// texts a reviewer reads, so they are pinned whole.
struct Formula
{
    bool results;
    int row;
    int item;
    const char *text;
};

// The results flag picks resultsTip over statisticsTip; row and item then index the results table
// or the statistics table. The row 4 entry pins the tip for a row that has no Q.
const Formula kFormulas[] = {
    {false, 0, S::Score, "Q = 100 × 使用量 ÷ 对应部分总量"},
    {false, 2, S::Score, "Q = 25 × 使用量 ÷ 对应部分总量"},
    {false, 3, S::Score, "Q = 75 × 使用量 ÷ 对应部分总量"},
    {false, 5, S::Score, "Q = 100 × 使用量 ÷ (外围护构件总量 + 内隔墙构件总量)"},
    {false, 4, S::Score, "支撑类构件不计算 Q，保持 0。"},
    {true, R::MainStructure, R::Score,
     "Z1 = 0.6 × (已实施的剪力墙、柱、水平梁类构件的 Q 之和) + 0.4 × 水平板类构件的 Q，"
     "按万分之一取整"},
    {true, R::Envelope, R::Score, "Z2 = 已实施的外围护构件、内隔墙构件的 Q 之和"},
    {true, R::FitOut, R::Score,
     "Z3 = 0.35 × Q全装修 + 0.25 × Q卫生间、厨房 + 0.3 × Q干式工法楼地面 + 0.1 × "
     "Q管线分离，各项按万分之一取整"},
    {true, R::Totals, R::Weighted, "预制装配率 = Z1α1 + Z2α2 + Z3α3"},
    {true, R::Envelope, R::Cost, "间接成本增量 = ¥35（直接成本增量 > 0 时），否则 ¥0"},
};

class FormulaTips : public AssessmentTest
{
};

TEST_F(FormulaTips, FormulasInWords)
{
    ApplyRecommendedLevel(a, 4);
    for (const Formula &f : kFormulas) {
        SCOPED_TRACE(f.text);
        // Only the first line is compared here; the value lines below it are checked in the next
        // test.
        const std::string tip = f.results ? resultsTip(a.results, a.statistics, f.row, f.item)
                                          : statisticsTip(a.statistics, f.row, f.item);
        EXPECT_EQ(firstLine(tip), f.text);
    }
}

TEST_F(FormulaTips, ValuesTheScoreWasComputedFrom)
{
    ApplyRecommendedLevel(a, 4);
    const std::string z1 = resultsTip(a.results, a.statistics, R::MainStructure, R::Score);
    // Only the implemented rows of the flagged sum are listed.
    EXPECT_NE(z1.find("\n= 0.6 × (Q(剪力墙(m³或㎡)) "), std::string::npos) << z1;
    EXPECT_EQ(z1.find("Q(柱"), std::string::npos) << z1;
    EXPECT_NE(z1.find(") + 0.4 × Q(水平板类构件(㎡)) 63.75\n= 29.1"), std::string::npos) << z1;
    const std::string envelope = statisticsTip(a.statistics, 6, S::Score);
    // Worked example: 100 × 0.7125 = 71.25 and 0.5 + 0.75 = 1.25, so 71.25 ÷ 1.25 = 57.
    EXPECT_NE(envelope.find("= 100 × 0.7125 ÷ (0.5 + 0.75) = 57"), std::string::npos) << envelope;
}

} // namespace
