/*
 * Tests saving and opening project files. projectJson writes an assessment with its details and
 * scheme controls, parseProject reads the text into a ProjectState, and applyProject loads that
 * state into an assessment. A round trip must reproduce the tables bit for bit and save again to
 * identical text. Refused inputs, whether hand-made or randomly mutated, must throw
 * ProjectFileError and leave the open assessment as it was. File writes must leave nothing beside
 * the target and keep the old file when they fail. The file ends with checks of own-data edits and
 * bounds, locale-independent decimal reading and project-detail checks.
 */
#include "actionscript.h"
#include "assessmentfixture.h"
#include "decimaltext.h"
#include "project.h"
#include "projectfile.h"
#include "recalculate.h"
#include "scheme.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;
namespace fs = std::filesystem;

namespace {

// The quotes and emoji exercise escaping and non-ASCII text, and the date is one the date check
// accepts, so these details serve as the valid baseline for the bad-file edits.
ProjectDetails someDetails()
{
    ProjectDetails d;
    d.name = "滨江花园 \"二期\"";
    d.building = "3# 楼";
    d.client = "某某置业";
    d.designer = "某某设计院";
    d.structureType = "装配整体式剪力墙结构";
    d.floorArea = 12345.67;
    d.targetRate = 45;
    d.calculator = "张三";
    d.checker = "李四";
    d.reviewer = "王五 🏗";
    d.date = "2026-12-13";
    return d;
}

// A random user session: actions as the window takes them, and data edits.
void randomSession(Assessment &a, std::mt19937_64 &rng, int steps)
{
    std::uniform_int_distribution<int> row(0, kRowCount - 1);
    std::uniform_real_distribution<double> ratio(0.0, 100.0);
    std::uniform_real_distribution<double> data(0.0, 5000.0);
    for (int s = 0; s < steps; ++s) {
        // Cases 0 to 3 each take one sixth of the steps and the default takes the other two
        // sixths, so a third of the steps are data edits.
        switch (rng() % 6) {
        case 0:
            ApplyRecommendedLevel(a, int(rng() % kLevelCount));
            break;
        case 1:
            setItemEnabled(a, row(rng), rng() % 2 == 0);
            break;
        case 2:
            setSelectedRatio(a, row(rng), CellValue::real(ratio(rng)));
            break;
        case 3:
            setSelectedRatio(a, row(rng), CellValue());
            break;
        default: {
            const int item =
                std::array{S::PartTotal, S::Coefficient, S::PriceDifference}[rng() % 3];
            // Now and then a zero total, which empties the row's score.
            setDataValue(a, row(rng), item, rng() % 8 == 0 ? 0.0 : data(rng) / 1000.0);
            break;
        }
        }
    }
}

class ProjectFile : public AssessmentTest
{
protected:
    // Opens the text into a fresh assessment, as the window does.
    static std::unique_ptr<Assessment> opened(const std::string &text)
    {
        // Lenient null conversion is set before applyProject, so the opened assessment is
        // calculated under the same conversion as the sessions that wrote it.
        auto b = std::make_unique<Assessment>();
        b->nullConversion = NullConversion::Lenient;
        applyProject(*b, parseProject(text));
        return b;
    }

    fs::path folder() const
    {
        // The process id and test name keep concurrent runs and different tests apart;
        // create_directories does not fail when the folder already exists.
        const fs::path dir = fs::temp_directory_path() /
                             ("tessora-test-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        return dir;
    }
};

TEST_F(ProjectFile, SaveThenOpenGivesTheSameTablesBitForBit)
{
    std::mt19937_64 rng(7);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        Assessment start;
        start.nullConversion = NullConversion::Lenient;
        // run % 12 gives sessions of 0 to 11 steps, so run 0 saves the untouched start state.
        randomSession(start, rng, run % 12);
        ProjectDetails details = someDetails();
        // Every third run has no floor area, so an absent optional is checked alongside present
        // values.
        details.floorArea = run % 3 == 0 ? std::nullopt : std::optional<double>(run * 0.1 + 1);
        // The second control runs from -1 to 5, the whole range the level check accepts.
        const SchemeControls controls{int(run % 2), int(run % 7) - 1};

        const std::string text = projectJson(start, details, controls);
        const ProjectState state = parseProject(text);
        EXPECT_EQ(state.details, details);
        EXPECT_EQ(state.controls, controls);
        const auto back = opened(text);
        ASSERT_TRUE(sameTables(start, *back));
        // An empty string means the figures stored in the file match a fresh calculation.
        EXPECT_EQ(figuresMismatch(*back, state), "");
        // Saving again writes the same text.
        EXPECT_EQ(projectJson(*back, details, controls), text);
    }
}

TEST_F(ProjectFile, StartStateStaysUncomputed)
{
    const auto back = opened(projectJson(a, {}, {}));
    EXPECT_FALSE(isComputed(*back));
    EXPECT_TRUE(sameTables(a, *back));
}

TEST_F(ProjectFile, ChangedFiguresAreReported)
{
    // Level 5 stores a rate of 50.15. Changing the text to 50.2 must leave the file openable, with
    // only a mismatch message that quotes both numbers.
    ApplyRecommendedLevel(a, 5);
    std::string text = projectJson(a, {}, {});
    const std::string stored = "\"rate\": 50.15";
    const auto at = text.find(stored);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, stored.size(), "\"rate\": 50.2");
    const ProjectState state = parseProject(text);
    const auto back = opened(text);
    EXPECT_EQ(figuresMismatch(*back, state), "文件中保存的预制装配率为 50.2，重新计算为 50.15");
}

// A valid file with one field's text replaced.
std::string edited(const std::string &text, const std::string &from, const std::string &to)
{
    // On a miss this returns a marker instead of the text, and the loop below asserts on it, so a
    // case whose anchor text no longer appears fails instead of silently testing the valid file.
    std::string out = text;
    const auto at = out.find(from);
    if (at == std::string::npos)
        return "<" + from + " not found>";
    out.replace(at, from.size(), to);
    return out;
}

struct BadFile
{
    const char *name;
    std::function<std::string(const std::string &)> make;
    const char *message; // part of the refusal
};

TEST_F(ProjectFile, BadFilesAreRefusedWithAReason)
{
    ApplyRecommendedLevel(a, 4);
    // Each bad case is made from this one valid text. Level 4 and controls {1, 4} make the anchors
    // used below, such as a ratio of 85.0 and a level of 4, appear in it.
    const std::string good = projectJson(a, someDetails(), {1, 4});
    const BadFile cases[] = {
        {"empty", [](auto &) { return std::string(); }, "文件是空的"},
        {"truncated", [](auto &t) { return t.substr(0, t.size() / 2); }, "不是有效的 JSON"},
        {"not json", [](auto &) { return std::string("PK\x03\x04 zip"); }, "不是有效的 JSON"},
        {"not an object", [](auto &) { return std::string("[1, 2]"); }, "不是 Tessora 项目文件"},
        {"other format", [](auto &t) { return edited(t, "tessora-project", "spreadsheet"); },
         "格式名不符"},
        {"newer version", [](auto &t) { return edited(t, "\"version\": 1", "\"version\": 2"); },
         "文件版本 2 比本程序支持的版本 1 新"},
        {"version as text",
         [](auto &t) { return edited(t, "\"version\": 1", "\"version\": \"1\""); }, "版本号无效"},
        {"negative total",
         [](auto &t) { return edited(t, "\"partTotal\": 0.165", "\"partTotal\": -0.165"); },
         "第 1 行：对应部分总量须为不小于 0"},
        {"huge price",
         [](auto &t) {
             return edited(t, "\"priceDifference\": 2697.39", "\"priceDifference\": 1e300");
         },
         "第 1 行：价差须为不小于 0"},
        {"ratio over 100", [](auto &t) { return edited(t, "\"ratio\": 85.0", "\"ratio\": 185"); },
         "选用比例须在 0 到 100 之间"},
        {"ratio as text", [](auto &t) { return edited(t, "\"ratio\": 85.0", "\"ratio\": \"85\""); },
         "“ratio”应为数字"},
        {"name as number",
         [](auto &t) { return edited(t, "\"name\": \"剪力墙(m³或㎡)\"", "\"name\": 3"); },
         "第 1 行的“name”应为文字"},
        {"missing field", [](auto &t) { return edited(t, "\"coefficient\": 1.0,", ""); },
         "第 1 行缺少“coefficient”"},
        {"ten rows",
         [](auto &t) {
             // Cuts from the comma before the last row up to the closing bracket of the rows
             // array, which drops exactly one row.
             const auto last = t.rfind(",\n    {");
             const auto end = t.find("\n  ],", last);
             return t.substr(0, last) + t.substr(end);
         },
         "应有 11 行技术配置项，实有 10 行"},
        {"twelve rows",
         [](auto &t) {
             // The first row is the text from its opening brace up to the next one. Writing it
             // once and then continuing from it again gives two copies of that row.
             const auto first = t.find("    {", t.find("\"rows\""));
             const auto second = t.find("    {", first + 1);
             return t.substr(0, first) + t.substr(first, second - first) + t.substr(first);
         },
         "实有 12 行"},
        {"bad target",
         [](auto &t) { return edited(t, "\"targetRate\": 45.0", "\"targetRate\": 145"); },
         "目标预制装配率须在 0 到 100 之间"},
        {"bad level", [](auto &t) { return edited(t, "\"level\": 4", "\"level\": 9"); },
         "“level”应为 -1 到 5 的整数"},
        {"bad date", [](auto &t) { return edited(t, "2026-12-13", "2026-02-30"); },
         "日期 2026-02-30 不存在"},
        {"invalid utf-8", [](auto &t) { return edited(t, "张三", std::string("\xe5\xbc", 2)); },
         "不是有效的 JSON"},
        {"very large", [](auto &t) { return t + std::string(kMaxProjectFileBytes, ' '); },
         "文件过大"},
        {"ratios before any calculation",
         [](auto &t) { return edited(t, "\"computed\": true", "\"computed\": false"); },
         "方案标为尚未计算"},
    };
    for (const BadFile &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.make(good);
        ASSERT_EQ(text.find("not found>"), std::string::npos) << text;
        Assessment open;
        // Both assessments get the same level, so the comparison after each refusal proves the
        // refused file changed nothing.
        ApplyRecommendedLevel(open, 2);
        Assessment before;
        ApplyRecommendedLevel(before, 2);
        try {
            applyProject(open, parseProject(text));
            // Reached only if parsing and applying both succeeded, which every case here must
            // prevent.
            ADD_FAILURE() << "opened";
        } catch (const ProjectFileError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(sameTables(open, before)); // what was open stays as it was
    }
}

// Byte flips, cuts and splices of valid files: every input either opens to
// tables a calculation accepts, or is refused with a message; never a crash
// or a partial load. TESSORA_FUZZ_INPUTS sets the count (100000 by hand).
TEST_F(ProjectFile, MutatedFilesOpenCleanlyOrAreRefused)
{
    std::mt19937_64 rng(12345);
    std::vector<std::string> seeds;
    for (int k = 0; k < 4; ++k) {
        Assessment s;
        s.nullConversion = NullConversion::Lenient;
        randomSession(s, rng, 6 + k);
        seeds.push_back(projectJson(s, someDetails(), {k % 2, k}));
    }
    const char *env = std::getenv("TESSORA_FUZZ_INPUTS");
    // Without the variable, 3000 inputs are tried.
    const long inputs = env ? std::atol(env) : 3000;
    long opened = 0;
    for (long n = 0; n < inputs; ++n) {
        std::string text = seeds[rng() % seeds.size()];
        const int mutations = 1 + int(rng() % 4);
        // The empty check comes first because an empty text would make the modulo below divide by
        // zero.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0:
                // Any byte at all, which can produce invalid UTF-8 or control characters.
                text[at] = static_cast<char>(rng());
                break;
            case 1:
                // Replaces one byte with one of the 22 characters that make up JSON syntax and
                // numbers, which is more likely to produce text that still parses.
                text[at] = "0123456789.-e\"{}[],: n"[rng() % 22];
                break;
            case 2:
                // Removes up to 15 bytes; erase stops at the end of the string.
                text.erase(at, rng() % 16);
                break;
            default: {
                const std::string &other = seeds[rng() % seeds.size()];
                const std::size_t from = rng() % other.size();
                // Inserts up to 63 bytes of another seed; substr shortens the piece at that seed's
                // end.
                text.insert(at, other.substr(from, rng() % 64));
                break;
            }
            }
        }
        Assessment target;
        target.nullConversion = NullConversion::Lenient;
        ApplyRecommendedLevel(target, 3);
        Assessment before;
        ApplyRecommendedLevel(before, 3);
        ProjectState state;
        try {
            // Parsing is kept apart from applying. A refusal must come from parseProject with the
            // target untouched, and once parsing succeeds, applyProject must not throw.
            state = parseProject(text);
        } catch (const ProjectFileError &e) {
            ASSERT_FALSE(std::string(e.what()).empty());
            ASSERT_TRUE(sameTables(target, before));
            continue;
        }
        applyProject(target, state);
        ++opened;
        // An opened file is valid tables: saved again, it opens to the same.
        ASSERT_TRUE(sameTables(
            target, *ProjectFile::opened(projectJson(target, state.details, state.controls))));
    }
    // Records how many inputs opened, so the run shows how much of the input got past parsing.
    RecordProperty("opened", std::to_string(opened));
}

TEST_F(ProjectFile, WritesAtomicallyAndReadsBack)
{
    const fs::path file = folder() / "3号楼.tessora";
    ApplyRecommendedLevel(a, 5);
    const std::string text = projectJson(a, someDetails(), {0, 5});
    writeProjectFile(file, text);
    EXPECT_EQ(readProjectFile(file), text);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
    fs::remove_all(file.parent_path());
}

TEST_F(ProjectFile, FailedSaveLeavesTheOldFile)
{
    // Root ignores the folder permissions set below, so the write would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const fs::path dir = folder();
    const fs::path file = dir / "p.tessora";
    writeProjectFile(file, "old");
    // Without write permission, no new entry, including a temporary file, can be created in the
    // folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeProjectFile(file, "new"), ProjectFileError);
    // Write permission is given back before the read and the removal, so that clean-up can delete
    // the folder.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(readProjectFile(file), "old");
    fs::remove_all(dir);
}

TEST_F(ProjectFile, FailedRenameLeavesTheOldOneAndNoTemporary)
{
    // A folder where the file should go: the rename fails, whoever runs this.
    const fs::path dir = folder();
    const fs::path target = dir / "p.tessora";
    // With a directory at the target path, the rename onto it fails whatever the permissions.
    fs::create_directory(target);
    std::ofstream(target / "inside") << "old";
    EXPECT_THROW(writeProjectFile(target, "new"), ProjectFileError);
    EXPECT_EQ(readProjectFile(target / "inside"), "old");
    // Only the target directory remains, so the temporary file was removed after the rename
    // failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST_F(ProjectFile, FailedSaveIntoAMissingFolderSaysWhy)
{
    try {
        // folder() exists, but the subfolder named here does not.
        writeProjectFile(folder() / "no such folder" / "p.tessora", "x");
        FAIL() << "written";
    } catch (const ProjectFileError &e) {
        EXPECT_NE(std::string(e.what()).find("无法在所选文件夹中写入"), std::string::npos);
    }
}

class OwnData : public AssessmentTest
{
};

TEST_F(OwnData, ZeroTotalLeavesTheScoreEmptyAndTheRestComputed)
{
    ApplyRecommendedLevel(a, 5);
    setDataValue(a, 0, S::PartTotal, 0.0);
    // A zero part total empties the score, while the row stays implemented and its usage becomes 0
    // instead of an error.
    EXPECT_TRUE(stat(0, S::Score).isNull());
    EXPECT_TRUE(stat(0, S::Implemented).booleanValue());
    EXPECT_EQ(stat(0, S::Usage).floatValue(), 0.0);
    // Z1 is the slab's 0.4 × 63.75 alone; Z2, Z3 as at level "50%".
    EXPECT_EQ(resFloat(R::MainStructure, R::Score), 25.5);
    EXPECT_EQ(resFloat(R::Envelope, R::Score), 57.0);
    // Weighted: 0.5 × 25.5 = 12.75 and 0.25 × 57 = 14.25, with 16.25 from the fit-out part.
    EXPECT_EQ(resFloat(R::Totals, R::Weighted), 12.75 + 14.25 + 16.25);
    // The row's increment is 0 (its usage is 0); the others are unchanged.
    EXPECT_NEAR(resFloat(R::MainStructure, R::Cost), 132.5558 + 445.3875, 0.0001);

    // Both shared totals at 0: the envelope scores are empty, Z2 is 0.
    setDataValue(a, 5, S::PartTotal, 0.0);
    // Rows 5 and 6 share one divisor; with both totals at 0, the score becomes empty instead of
    // dividing by zero.
    setDataValue(a, 6, S::PartTotal, 0.0);
    EXPECT_TRUE(stat(6, S::Score).isNull());
    EXPECT_EQ(resFloat(R::Envelope, R::Score), 0.0);
}

TEST_F(OwnData, EditsAreMarkedAndRestoredInOneStep)
{
    ApplyRecommendedLevel(a, 4);
    Assessment builtIn;
    ApplyRecommendedLevel(builtIn, 4);
    EXPECT_FALSE(hasOwnData(a.statistics));
    setDataValue(a, 3, S::PartTotal, 1.2);
    setDataValue(a, 6, S::PriceDifference, 3000);
    // Only the edited item is marked as own data; the same row's coefficient still matches the
    // built-in value.
    EXPECT_TRUE(differsFromBuiltIn(a.statistics, 3, S::PartTotal));
    EXPECT_FALSE(differsFromBuiltIn(a.statistics, 3, S::Coefficient));
    EXPECT_TRUE(hasOwnData(a.statistics));
    // The slab's Q is three quarters of its ratio whatever its total.
    EXPECT_EQ(stat(3, S::Score).floatValue(), 63.75);
    // 85 % of 1.2 × 0.067 × 2529.98 + 95 % of 0.75 × 0.175 × 3000, plus row 0.
    EXPECT_NEAR(resFloat(R::MainStructure, R::Cost), 172.8988 + 374.0625 + 26.7042, 0.0001);
    // One call puts back all built-in data and recalculates, so the tables then equal those of an
    // assessment never edited.
    restoreBuiltInData(a);
    EXPECT_FALSE(hasOwnData(a.statistics));
    EXPECT_TRUE(sameTables(a, builtIn));
}

TEST_F(OwnData, ValuesOutsideTheBoundsAreRefused)
{
    // Zero is accepted as a part total; an empty string means no problem.
    EXPECT_EQ(dataValueProblem(S::PartTotal, 0.0), "");
    EXPECT_EQ(dataValueProblem(S::Coefficient, 999999999.0), "");
    // Negative, very large, infinite and NaN prices are all refused with a message.
    for (const double bad : {-0.001, 1e9, 1e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()})
        EXPECT_NE(dataValueProblem(S::PriceDifference, bad), "") << bad;
}

struct DecimalCase
{
    const char *text;
    // nullopt means parseDecimal refuses the text.
    std::optional<double> value;
};

TEST(DecimalText, ReadsNumbersTheSameInEveryLocale)
{
    // 3000 zeros after the point underflow to 0 instead of being refused, as 1e-400 does below;
    // only overflow, as in 1e400, is refused.
    const std::string zeros(3000, '0');
    const std::string tiny = "0." + zeros + "1";
    // Full-width digits and the ideographic full stop are read like ASCII, while signs, commas,
    // inner spaces, percent signs and the nan and inf words are refused.
    const DecimalCase cases[] = {
        {"45", 45.0},
        {" 12.5 ", 12.5},
        {"0.050", 0.05},
        {"１２．５", 12.5},
        {"５０", 50.0},
        {"3。5", 3.5},
        {"1e3", 1000.0},
        {"0.000000000000000004", 4e-18},
        {tiny.c_str(), 0.0},
        {"1e-400", 0.0},
        {"0.1", 0.1},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1,5", std::nullopt},
        {"1 000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e400", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"12%", std::nullopt},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimal(c.text), c.value);
    }
}

TEST(ProjectDetailsCheck, NumbersAndDates)
{
    EXPECT_EQ(floorAreaProblem(12000), "");
    EXPECT_NE(floorAreaProblem(0), "");
    EXPECT_NE(floorAreaProblem(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(targetRateProblem(50), "");
    EXPECT_EQ(targetRateProblem(0), "");
    EXPECT_NE(targetRateProblem(100.01), "");
    // 2024 is a leap year and 2023 is not, so February 29 is valid only in the first.
    EXPECT_EQ(dateProblem("2024-02-29"), "");
    EXPECT_NE(dateProblem("2023-02-29"), "");
    EXPECT_NE(dateProblem("2026-13-01"), "");
    // Only the year-month-day form is accepted, whatever order of fields the locale uses.
    EXPECT_NE(dateProblem("13.12.2026"), "");
}

} // namespace
