/*
 * Checks levels in which a number cell counts the cells of its colour in the 3 by 3 block around
 * it. Small levels are built from text or read from files, and their cells are then painted with
 * Show, crossed with Mark or restored from play strings. A number keeps two counts, RealCounter
 * from the solution colours and CurrCounter from the paint, and the tests follow how an action on
 * one cell reaches the numbers near it. Crosses are held per colour layer, and the current layer
 * is static state shared between tests, so the fixture resets it. The file tests write the same
 * state out, read it back and feed in broken input.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/puzzle/PuzzleTestSupport.h"
#include "engine/system/Paths.h"
#include "game/levels/FAPLevel.h"
#include "game/levels/LevelFiles.h"
#include "game/levels/PlayFieldTables.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using namespace puzzletest;

namespace {

// A neighbour-count level drawn as text: one string per row, '.' an empty cell and a digit the
// cell's solution colour id; numbers maps (x, y) to the colour id the cell counts.
std::shared_ptr<TFAPLevel> MakeFap(const std::vector<std::string>& rows, const std::vector<int>& colours,
                                   const std::map<std::pair<int, int>, int>& numbers, int size = 1) {
    auto level = std::make_shared<TFAPLevel>();
    level->Rows = static_cast<int>(rows.size());
    // The first row sets the width, so rows must not be empty and every row must be as long as the
    // first: the loop below indexes each of them up to Cols.
    level->Cols = static_cast<int>(rows[0].size());
    level->Size = size;
    level->Colors = static_cast<int>(colours.size());
    // The dimensions and the colour count are set before the arrays are made, and Tile is used
    // only after this call.
    level->InitArray();
    level->InitColors(level->Colors);
    level->ColorArr = colours;
    for (int y = 0; y < level->Rows; ++y)
        for (int x = 0; x < level->Cols; ++x)
            if (rows[y][x] != '.') level->Tile(x, y)->isTile = rows[y][x] - '0';
    for (const auto& [at, colour] : numbers) level->Tile(at.first, at.second)->isNumber = colour;
    // Solution colours and numbers must be in place by now, because the counts the tests read
    // right after MakeFap are taken from them.
    level->InitAll();
    level->Center();
    return level;
}

class FAPLevelTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // The index is static and outlives a test. One test sets it to 2, and without the reset a
        // later one would lose the wrong layer's cross when it paints.
        TFTile::CurrentColorIndex = 0;
    }
    void TearDown() override {
        TFTile::CurrentColorIndex = 0;
        PuzzleTest::TearDown();
    }
};

// True only for an overlay that exists, is fully opaque and has its full size. A null one, or one
// still faded or scaled, counts as not shown, so EXPECT_FALSE(Shown(...)) accepts either.
bool Shown(const std::shared_ptr<TTileAdd>& overlay) {
    return overlay && overlay->Alpha == 1.0f && overlay->Scale == 1.0f;
}

TEST_F(FAPLevelTest, NumbersOfAThreeByThreeLevelCountFourInCornersSixOnBordersNineInTheMiddle) {
    // Every cell counts colour 1 and is of colour 1; the block of a cell past the border is cut.
    std::map<std::pair<int, int>, int> all;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) all[{x, y}] = 1;
    auto level = MakeFap({"111", "111", "111"}, {1}, all);
    // A corner keeps 2 x 2 cells of its block, a border cell 2 x 3 and the middle all 3 x 3,
    // itself included.
    const int expected[3][3] = {{4, 6, 4}, {6, 9, 6}, {4, 6, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(level->GetTile(x, y)->RealCounter, expected[y][x]);
            // Nothing is painted yet, so the played count stays 0 whatever the solution holds.
            EXPECT_EQ(level->GetTile(x, y)->CurrCounter, 0);
        }

    // Other colours and empty cells do not count; a cell without a number counts nothing.
    auto mixed = MakeFap({"12.", ".1.", "2.1"}, {1, 2}, {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 2}, 1}, {{0, 2}, 2}});
    EXPECT_EQ(mixed->GetTile(0, 0)->RealCounter, 2);  // (0,0) and (1,1)
    EXPECT_EQ(mixed->GetTile(1, 0)->RealCounter, 1);  // itself
    EXPECT_EQ(mixed->GetTile(2, 2)->RealCounter, 2);  // (1,1) and itself
    EXPECT_EQ(mixed->GetTile(0, 2)->RealCounter, 1);  // itself
    // The cell is of colour 1 and has neighbours of colour 1, but it carries no number.
    EXPECT_EQ(mixed->GetTile(1, 1)->RealCounter, 0);
}

TEST_F(FAPLevelTest, PaintingCountsIntoEveryNumberOfTheBlockAndTheDotFollowsTheCount) {
    testsupport::TempDir dir;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // CreateTestFAPLevel leaves Test.FAPLevel in the working directory, so the test moves into a
    // temporary one first. The file is looked up by its relative name and therefore before
    // changing back.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    auto level = CreateTestFAPLevel();
    const bool saved = FileType("Test.FAPLevel") == 1;
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(saved);

    // The blocks overlap: (5,5) covers columns and rows 4 to 6, (3,6) covers columns 2 to 4 and
    // rows 5 to 7. Cells (4,5) and (4,6) lie in both, (4,4) and (5,6) only in the first.
    auto n55 = level->GetTile(5, 5), n36 = level->GetTile(3, 6), n98 = level->GetTile(9, 8);
    EXPECT_EQ(n55->RealCounter, 4);
    EXPECT_EQ(n36->RealCounter, 2);
    EXPECT_EQ(n98->RealCounter, 1);
    ASSERT_TRUE(n55->Number);
    // The number's ColorId starts from 0 while cells use colour ids from 1: this cell counts
    // colour 1 and has 0, the one at (9,8) counts colour 2 and has 1.
    EXPECT_EQ(n55->Number->ColorId, 0);
    EXPECT_EQ(n98->Number->ColorId, 1);
    EXPECT_EQ(n98->Number->LevelColorIndex, 1);

    level->GetTile(4, 4)->Show(1);
    EXPECT_EQ(n55->CurrCounter, 1);
    EXPECT_EQ(n36->CurrCounter, 0);
    for (auto [x, y] : {std::pair{4, 5}, {4, 6}, {5, 6}}) level->GetTile(x, y)->Show(1);
    EXPECT_EQ(n55->CurrCounter, n55->RealCounter);
    // Of the four painted cells only (4,5) and (4,6) are in this block, so it reaches its own
    // total of 2 at the same time.
    EXPECT_EQ(n36->CurrCounter, 2);
    // Paint of another colour is not counted; clearing takes the count back.
    level->GetTile(8, 8)->Show(2);
    EXPECT_EQ(n98->CurrCounter, 1);
    // Show(0) clears the cell: the count goes from 4 to 3 and the overlay is let go.
    level->GetTile(4, 4)->Show(0);
    EXPECT_EQ(n55->CurrCounter, 3);
    EXPECT_FALSE(level->GetTile(4, 4)->CurrTile);
}

TEST_F(FAPLevelTest, ANumberCountsItselfAndAZeroLosesItsDotWhenItsColourIsPainted) {
    auto level = MakeFap({"1..", "...", "..."}, {1, 2}, {{{0, 0}, 1}, {{1, 1}, 2}});
    // The middle cell counts colour 2, which no cell of the solution has, so its target is 0 and
    // it is met before any play.
    auto self = level->GetTile(0, 0), zero = level->GetTile(1, 1);
    EXPECT_EQ(self->RealCounter, 1);
    EXPECT_EQ(zero->RealCounter, 0);
    EXPECT_EQ(zero->CurrCounter, zero->RealCounter);  // the dot from the start
    level->GetTile(2, 2)->Show(2);
    EXPECT_EQ(zero->CurrCounter, 1);
    // A number cell may be painted in its own colour (and counts itself then), not in another.
    self->Show(2);
    // The refused paint leaves the cell empty; it is not turned into the number's own colour.
    EXPECT_EQ(self->CurrColor, 0);
    self->Show(1);
    EXPECT_EQ(self->CurrColor, 1);
    EXPECT_EQ(self->CurrCounter, 1);
    self->Show(0);
    EXPECT_EQ(self->CurrColor, 0);
}

TEST_F(FAPLevelTest, PaintRemovesOnlyTheCurrentCrossAndCrossingClearsThePaint) {
    auto level = MakeFap({"1..", "...", "..."}, {1, 2, 3}, {{{0, 0}, 1}});
    auto cell = level->GetTile(1, 0), number = level->GetTile(0, 0);
    // Marks add up, one per layer: crossing layers 0 and 2 of three gives "1:0:1".
    cell->Mark(0);
    cell->Mark(2);
    EXPECT_TRUE(Shown(cell->CurrMark[0]));
    EXPECT_EQ(cell->GetCrossedString(), "1:0:1");
    // The cross to remove is chosen by this index, not by the paint's colour. Show(1) below paints
    // the first colour, yet layer 0 keeps its cross and layer 2 loses it.
    TFTile::CurrentColorIndex = 2;
    cell->Show(1);
    EXPECT_EQ(cell->GetCrossedString(), "1:0:0");
    EXPECT_FALSE(Shown(cell->CurrMark[2]));
    EXPECT_TRUE(cell->isTiled());
    EXPECT_EQ(number->CurrCounter, 1);

    // Crossing takes the paint off, which also takes the cell out of the neighbouring number's
    // count. The cross of layer 0 stays, so the text becomes "1:1:0".
    cell->Mark(1);
    EXPECT_EQ(cell->CurrColor, 0);
    EXPECT_FALSE(cell->isTiled());
    EXPECT_EQ(number->CurrCounter, 0);
    EXPECT_EQ(cell->GetCrossedString(), "1:1:0");
    cell->UnMark(0);
    EXPECT_EQ(cell->GetCrossedString(), "0:1:0");
    // Layers that do not exist are left alone.
    cell->Mark(3);
    cell->Mark(-1);
    EXPECT_EQ(cell->GetCrossedString(), "0:1:0");
}

TEST_F(FAPLevelTest, PlayStringsWriteAndReadBackWithTheirOverlays) {
    auto level = MakeFap({"..2", "...", "..."}, {1, 2, 3}, {{{1, 1}, 2}});
    auto cell = level->GetTile(2, 0);
    // The pieces are the number's colour, the paint and one cross flag per layer. The cell's
    // solution colour 2 is not among them.
    EXPECT_EQ(cell->GetSavePlayString(), "0|0|0:0:0");
    cell->Show(2);
    cell->Mark(1);  // clears the paint
    // The current layer is 0 here, so this paint leaves the cross on layer 1 and the cell holds
    // both.
    cell->Show(2);  // paints again; the second layer's cross goes only while it is current
    EXPECT_EQ(cell->GetSavePlayString(), "0|2|0:1:0");

    // A restored cell shows its paint and its crosses, and the numbers count the paint.
    auto other = MakeFap({"..2", "...", "..."}, {1, 2, 3}, {{{1, 1}, 2}});
    auto back = other->GetTile(2, 0);
    back->GetFromPlayString("0|2|0:1:0");
    EXPECT_EQ(back->isNumber, 0);
    EXPECT_EQ(back->CurrColor, 2);
    EXPECT_EQ(back->isCrossed, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(back->isTiled());
    EXPECT_TRUE(Shown(back->CurrTile));
    EXPECT_TRUE(Shown(back->CurrMark[1]));
    EXPECT_FALSE(Shown(back->CurrMark[0]));
    // The count is taken again from the cells as they stand, so the restored paint at (2,0) must
    // give exactly 1 for the number at (1,1).
    other->InitAll();
    EXPECT_EQ(other->GetTile(1, 1)->CurrCounter, 1);
    EXPECT_EQ(back->GetSavePlayString(), "0|2|0:1:0");
    // Clearing a restored paint takes its overlay away.
    back->GetFromPlayString("0|0");
    EXPECT_FALSE(back->isTiled());
    EXPECT_EQ(back->isCrossed, (std::vector<int>{0, 1, 0}));
}

TEST_F(FAPLevelTest, ACrossesTextOfAnotherLengthKeepsOneEntryPerLayer) {
    auto level = MakeFap({"...", "...", "..."}, {1, 2, 3}, {});
    auto cell = level->GetTile(0, 0);
    // The cases run in order on one cell, so the second relies on the crosses the first left.
    // Missing entries become 0, entries past the third layer and a fourth piece are ignored, and a
    // value other than 0, such as 5 or -2, is stored as 1.
    struct Case {
        const char* text;
        std::vector<int> crosses;
    } cases[] = {
        // clang-format off
        {"0|0|1", {1, 0, 0}},
        {"0|0|", {1, 0, 0}},  // no third piece: the crosses stay
        {"0|0|0:1", {0, 1, 0}},
        {"0|0|1:1:1:1:1|7", {1, 1, 1}},
        {"0|0|5:0:-2", {1, 0, 1}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cell->GetFromPlayString(c.text);
        EXPECT_EQ(cell->isCrossed, c.crosses);
    }
    // Every layer can be crossed and uncrossed after a short text.
    cell->GetFromPlayString("0|0|1");
    for (int k = 0; k < 3; ++k) {
        // Layer 0 is already crossed by the text, so this also shows that marking twice does not
        // uncross.
        cell->Mark(k);
        EXPECT_TRUE(Shown(cell->CurrMark[k]));
    }
    EXPECT_EQ(cell->GetCrossedString(), "1:1:1");
}

class FAPFilesTest : public FAPLevelTest {
protected:
    testsupport::TempDir dir;
    std::string Write(const std::string& name, const std::string& text) {
        testsupport::WriteFileBytes(dir.file(name), text);
        return dir.file(name);
    }
};

TEST_F(FAPFilesTest, WritingThenReadingKeepsTheLevelAndItsPlayByTheExtension) {
    auto level = MakeFap({"1.2.", ".11.", "2..1"}, {1, 2}, {{{1, 0}, 1}, {{3, 0}, 2}, {{2, 2}, 1}}, 2);
    level->GetTile(1, 1)->Show(1);
    level->GetTile(0, 0)->Mark(1);
    // The fractions are there to be lost: the position reads back as 120 and 33, cut and not
    // rounded, since 120.75 would round to 121.
    level->SetPosition(120.75f, 33.5f);
    // The mixed case of the extension must still select this kind of level for both saving and
    // loading.
    const std::string path = dir.file("level.fapLEVEL");
    ASSERT_TRUE(SaveLevel(level, path));
    const std::string text = testsupport::ReadFileBytes(path);
    EXPECT_LT(text.find("Data"), text.find("Tiles"));
    // "Tiles" is also the start of "TilesData". Were TilesData written first, both searches would
    // stop at the same place and the strict comparison would fail.
    EXPECT_LT(text.find("Tiles"), text.find("TilesData"));
    EXPECT_EQ(text.find("Level{"), std::string::npos);  // no wrapper block

    auto back = std::dynamic_pointer_cast<TFAPLevel>(LoadLevel(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Cols, 4);
    EXPECT_EQ(back->Rows, 3);
    EXPECT_EQ(back->Size, 2);
    EXPECT_EQ(back->ColorArr, (std::vector<int>{1, 2}));
    EXPECT_EQ(back->ColorDone, (std::vector<int>{0, 0}));
    EXPECT_EQ(back->x, 120.0f);
    EXPECT_EQ(back->y, 33.0f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(back->GetTile(x, y)->isTile, level->GetTile(x, y)->isTile);
            EXPECT_EQ(back->GetTile(x, y)->GetSavePlayString(), level->GetTile(x, y)->GetSavePlayString());
            EXPECT_EQ(back->GetTile(x, y)->CurrCounter, level->GetTile(x, y)->CurrCounter);
        }
    EXPECT_TRUE(back->GetTile(1, 1)->isTiled());
    EXPECT_TRUE(Shown(back->GetTile(0, 0)->CurrMark[1]));
    // The cells sit at the pitch of the size index, from the level's top-left corner.
    EXPECT_EQ(back->GetTile(1, 0)->DrawX, 120.0f + 40.0f + 20.0f);
    // Size index 2 has a pitch of 40: 4 columns make 160 and 3 rows 120.
    EXPECT_EQ(back->GridWidth, 160);
    EXPECT_EQ(back->GridHeight, 120);
}

TEST_F(FAPFilesTest, UnplayableFilesAreRefusedAndImpossiblePlayIsRepaired) {
    // In a level with colours 1 and 2, the first cell counts the unknown colour 3 and the second
    // counts colour 2 but is painted 1.
    const std::string tilesData = "TilesData{\n\tRow0 = \"3|1|0\", \"2|1|1:1\"\n}\n";
    struct Case {
        const char* name;
        std::string text;
    } refused[] = {
        {"no cells", "Data{\n\tDims = 0, 2\n\tColors = \"1\"\n}\n"},
        {"too wide", "Data{\n\tDims = 101, 1\n\tColors = \"1\"\n}\n"},
        {"no colours", "Data{\n\tDims = 2, 1\n\tColors = \"\"\n}\n"},
        {"no data", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        testsupport::CaptureOutput();
        EXPECT_FALSE(LoadFAPLevel(Write("bad.FAPLevel", c.text)));
        EXPECT_NE(testsupport::CapturedOutput().find("ERROR"), std::string::npos);
    }
    testsupport::CaptureOutput();
    EXPECT_FALSE(LoadFAPLevel(dir.file("missing.FAPLevel")));
    EXPECT_EQ(testsupport::CapturedOutput(),
              "NO FILE ERROR ( File: FAPLevel  Code: LoadFAPLevel ) No such file or directory! Url = " +
                  dir.file("missing.FAPLevel") + "\n");

    // A number of a colour the level lacks and a number cell painted in another colour.
    testsupport::CaptureOutput();
    auto level = LoadFAPLevel(Write("odd.FAPLevel",
                                    "Data{\n\tDims = 2, 1\n\tSize = 9\n\tColors = \"1 2\"\n}\n"
                                    "Tiles{\n\tRow0 = 1, 2\n}\n" +
                                        tilesData));
    const std::string out = testsupport::CapturedOutput();
    ASSERT_TRUE(level);
    EXPECT_NE(out.find("size index 9"), std::string::npos);
    // The size index 9 is reported and replaced by 2, and the level still loads.
    EXPECT_EQ(level->Size, 2);
    EXPECT_NE(out.find("colour id 3"), std::string::npos);
    EXPECT_EQ(level->GetTile(0, 0)->isNumber, 0);
    EXPECT_FALSE(level->GetTile(0, 0)->Number);
    EXPECT_EQ(level->GetTile(0, 0)->CurrColor, 1);  // a cell without a number may hold any colour
    EXPECT_EQ(level->GetTile(1, 0)->isNumber, 2);
    // Only the paint that contradicts the number is dropped; the number and the crosses of the
    // cell stay.
    EXPECT_EQ(level->GetTile(1, 0)->CurrColor, 0);
    EXPECT_FALSE(level->GetTile(1, 0)->isTiled());
    EXPECT_EQ(level->GetTile(1, 0)->isCrossed, (std::vector<int>{1, 1}));
}

TEST_F(FAPFilesTest, TheShippedLevelsReadWithoutAReportAndHaveNumbersOfEveryColour) {
    const std::string saved = bDir;
    bDir = testsupport::SourceDir() + "/data/";
    // The tables are reset and set up after bDir has changed, so that this happens with the
    // shipped data folder in place.
    ResetPlayFieldTables();
    TSpecialLoads().Setup();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        testsupport::CaptureOutput();
        auto level = LoadLevel(bDir + "Game/Levels/FAP/Level-" + std::to_string(n) + ".FAPLevel");
        EXPECT_EQ(testsupport::CapturedOutput(), "");
        ASSERT_TRUE(std::dynamic_pointer_cast<TFAPLevel>(level));
        // Maps a colour id to how many cells count it, so its size is the number of different
        // colours that have a number.
        std::map<int, int> numbers;
        for (int x = 0; x < level->Cols; ++x)
            for (int y = 0; y < level->Rows; ++y) {
                auto t = std::dynamic_pointer_cast<TFAPLevel>(level)->GetTile(x, y);
                EXPECT_EQ(t->CurrColor, 0);  // fresh: nothing painted
                if (t->isNumber) ++numbers[t->isNumber];
            }
        EXPECT_EQ(numbers.size(), level->ColorArr.size());
    }
    bDir = saved;
}

TEST_F(FAPFilesTest, ExtremeNumbersStillRead) {
    // Positions no int holds (and no number at all): the cells' hit boxes saturate.
    testsupport::CaptureOutput();
    auto level =
        LoadFAPLevel(Write("far.FAPLevel", "Data{\n\tDims = 2, 1\n\tColors = \"1\"\n\tPosition = 9e9, -9e9\n}\n"));
    testsupport::CapturedOutput();
    ASSERT_TRUE(level);
    // Converting a float outside the range of int is undefined in C++, so the value has to be
    // limited first: 9e9 ends at the highest int, -9e9 at the lowest and nan, below, at 0.
    EXPECT_EQ(level->GetTile(1, 0)->ox, 2147483647);
    EXPECT_EQ(level->GetTile(1, 0)->oy, -2147483647 - 1);
    level = LoadFAPLevel(Write("nan.FAPLevel", "Data{\n\tDims = 1, 1\n\tColors = \"1\"\n\tPosition = nan, 0\n}\n"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetTile(0, 0)->ox, 0);
    // A number cell counting the lowest int: no colour of the level, so no number.
    testsupport::CaptureOutput();
    level = LoadFAPLevel(Write("low.FAPLevel",
                               "Data{\n\tDims = 2, 1\n\tColors = \"1\"\n}\n"
                               "TilesData{\n\tRow0 = \"-2147483648|0|0\", \"1|-2147483648|0\"\n}\n"));
    EXPECT_NE(testsupport::CapturedOutput().find("-2147483648"), std::string::npos);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->GetTile(0, 0)->Number);
    // The lowest int as paint does not match the number's colour 1, so the cell ends up empty.
    EXPECT_EQ(level->GetTile(1, 0)->CurrColor, 0);
}

}  // namespace
