/*
 * Covers saving levels to text files and loading them back through SaveLevel, SavePacLevel,
 * LoadLevel and LoadPacLevel. A test either builds a level in memory and sends it through a file,
 * or writes the block text by hand, loads it and checks the fields that come out. Faulty input
 * falls into two groups: some faults give a null level and an error line, others are reported but
 * replaced by a usable value so that the level still loads. Where messages matter, CaptureOutput
 * has to run before the load and CapturedOutput after it.
 */
#include <gtest/gtest.h>

#include "game/puzzle/PuzzleTestSupport.h"
#include "engine/data/BlockFile.h"
#include "game/levels/LevelFiles.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using namespace puzzletest;

namespace {

// Gives each test its own temporary folder. GoogleTest builds a new fixture object for every
// TEST_F, so the same file name can be used in several tests without one seeing the other's file.
class LevelFilesTest : public PuzzleTest {
protected:
    testsupport::TempDir dir;

    // Writes a level file from the lines of its "Data" block and the rest of the "Level" block.
    std::string Write(const std::string& name, const std::string& data, const std::string& rest) {
        const std::string path = dir.file(name);
        // Both arguments must bring their own tabs and line ends, as nothing is added between
        // them. The rest goes in after Data is closed, so Tiles, TilesData and Hints become
        // siblings of Data inside Level.
        testsupport::WriteFileBytes(path, "Level{\n\tData{\n" + data + "\t}\n" + rest + "}\n");
        return path;
    }
};

// This is a plain char pointer, so a caller that appends entries has to wrap it in std::string
// first; adding a literal to it directly does not compile.
const char* const kData2x2 = "\t\tDims = 2, 2\n\t\tSize = 1\n\t\tColors = \"1 2\"\n";
const char* const kTiles2x2 = "\tTiles{\n\t\tRow0 = 1, 2\n\t\tRow1 = 0, 1\n\t}\n";

TEST_F(LevelFilesTest, RoundTripKeepsGridColoursPlayStateCountersAndHints) {
    // The order of the colour list sets the layers: id 3 is layer 0, id 1 is layer 1 and id 2 is
    // layer 2. GetTile(1, 0, 0) is therefore the "1" in the first column of the top row, while
    // GetTile(1, 1, 0) is the blank beside it, which makes showing it a mistake.
    auto level = MakeLevel({"1.2.", "3311", ".2.."}, {3, 1, 2}, 1);
    level->GetTile(1, 0, 0)->Show(0, 1);  // right
    level->GetTile(1, 1, 0)->Show(0, 1);  // wrong
    level->GetTile(0, 0, 1)->Mark(0);     // wrong cross of a colour-3 cell
    level->GetTile(2, 3, 2)->Mark(0);     // right cross
    const IntFields<TPACLevel> counters{{{"CurrStars", &TPACLevel::CurrStars, 1},
                                         {"Mistakes", &TPACLevel::Mistakes, 2},
                                         {"LevelSeconds", &TPACLevel::LevelSeconds, 75},
                                         {"TIlesUncovered", &TPACLevel::TIlesUncovered, 1},
                                         {"TilesCrossed", &TPACLevel::TilesCrossed, 1},
                                         {"HintWasUsed", &TPACLevel::HintWasUsed, 1},
                                         {"LoadedX", &TPACLevel::LoadedX, 100},
                                         {"LoadedY", &TPACLevel::LoadedY, 50}}};
    // Runs after the Show and Mark calls, so these values replace whatever the moves counted.
    // Before them, the later comparison would depend on the scoring rules as well as on the file.
    counters.SetOn(*level);
    level->SetHints(0);
    level->HintAvailableAtThisLevel[0] = level->HintAvailableAtThisLevel[1] = 1;
    level->HintIsLoaded[1] = 1;
    level->HintAddParts[0] = 5;

    const std::string path = dir.file("progress.PACLEVEL");
    ASSERT_TRUE(SaveLevel(level, path));
    auto back = std::dynamic_pointer_cast<TPACLevel>(LoadLevel(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Cols, 4);
    EXPECT_EQ(back->Rows, 3);
    EXPECT_EQ(back->Size, 1);
    EXPECT_EQ(back->ColorArr, level->ColorArr);
    EXPECT_EQ(back->ColorDone, (std::vector<int>{0, 0, 0}));
    for (int c = 0; c < 3; ++c)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) {
                SCOPED_TRACE(testing::Message() << c << "," << x << "," << y);
                auto a = level->GetTile(c, x, y);
                auto b = back->GetTile(c, x, y);
                EXPECT_EQ(b->isTile, a->isTile);
                EXPECT_EQ(b->isCovered, a->isCovered);
                EXPECT_EQ(b->isError, a->isError);
            }
    EXPECT_EQ(back->Score, level->Score);
    counters.ExpectOn(*back);
    EXPECT_EQ(back->HintAvailableAtThisLevel, level->HintAvailableAtThisLevel);
    EXPECT_EQ(back->HintIsLoaded, level->HintIsLoaded);
    // Charge parts do not travel through the file: the 5 set above comes back as 0, although the
    // available and loaded flags of the slots survive.
    EXPECT_EQ(back->HintAddParts[0], 0.0f);

    // Without the play state every tile reads back covered.
    ASSERT_TRUE(SavePacLevel(level, path, 1));
    // With 1 as its third argument SavePacLevel leaves out the whole TilesData block, and
    // isBFEntry answers 0 for an entry that is absent.
    EXPECT_EQ(isBFEntry(GetBlockFile(LoadBlockFile(path), "Level"), "TilesData"), 0);
    back = LoadPacLevel(path);
    ASSERT_NE(back, nullptr);
    // The saved text of a tile is its covered flag, a bar and its error flag, so "1|0" is a
    // covered tile without an error.
    for (auto& t : back->Tile.Cells()) EXPECT_EQ(t->GetSaveString(), "1|0");
}

TEST_F(LevelFilesTest, HandMadeFileReadsAsTheFormatSays) {
    // Row1 has four values for three columns. The surplus 7 belongs to no cell and does not stop
    // the level from loading.
    const std::string path = Write("hand.PACLevel",
                                   "\t\tDims = 3, 2\n\t\tSize = 1\n\t\tColors = \"3 1\"\n"
                                   "\t\tPosition = 100.7, 50.2\n\t\tScore = 4\n",
                                   "\tTiles{\n\t\tRow0 = 3, 1, 0\n\t\tRow1 = 0, 0, 1, 7\n\t}\n"
                                   "\tTilesData{\n\t\tisSaved = 1\n"
                                   "\t\tColor1{\n\t\t\tRow0 = \"1|0\", \"0|0\", \"0|1\"\n\t\t}\n\t}\n");
    auto level = LoadPacLevel(path);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ColorArr, (std::vector<int>{3, 1}));
    // isTile holds the colour id itself, not the layer index: layer 0 stores 3 because 3 is the
    // first id in Colors.
    EXPECT_EQ(level->GetTile(0, 0, 0)->isTile, 3);
    EXPECT_EQ(level->GetTile(1, 1, 0)->isTile, 1);  // id 1 is layer 1's
    EXPECT_EQ(level->GetTile(1, 2, 1)->isTile, 1);
    // The cell at column 1 of row 0 is filled with id 1, so layer 0, which holds id 3, sees it as
    // empty.
    EXPECT_EQ(level->GetTile(0, 1, 0)->isTile, 0);
    // "Row" finds the entries the writer names "row".
    EXPECT_EQ(level->GetTile(1, 1, 0)->isCovered, 0);
    EXPECT_EQ(level->GetTile(1, 2, 0)->isError, 1);
    EXPECT_EQ(level->GetTile(0, 1, 0)->isCovered, 1);  // layer 0 has no saved rows
    EXPECT_EQ(level->CurrStars, 3);                    // no "Stars": three
    EXPECT_EQ(level->Score, 4);
    EXPECT_EQ(level->LoadedX, 100);
    EXPECT_EQ(level->LoadedY, 50);
    // Centred, whatever the file's position.
    const float x = level->x;
    level->Center();
    EXPECT_EQ(level->x, x);
    // A board of 6 cells gets three hint slots.
    EXPECT_EQ(level->HintIsLoaded[2], 1);
    EXPECT_EQ(level->HintIsLoaded[3], 0);

    ASSERT_TRUE(SaveLevel(level, path));
    const auto data = GetBlockFile(GetBlockFile(LoadBlockFile(path), "Level"), "Data");
    // The position written is the one kept from loading, not the place the board was centred at.
    // The fraction was cut on the way in, so 100.7 is saved as 100.
    EXPECT_EQ(GetBFString(data, "Position", 0), "100");
    EXPECT_EQ(GetBFString(data, "Position", 1), "50");
    EXPECT_EQ(GetBFString(data, "Colors", 0), "3 1");
}

TEST_F(LevelFilesTest, StarsAndDefaultHintsFromTheFile) {
    // A stated star count of 0 has to stay 0; the default of three applies just when the entry is
    // missing.
    auto zero = LoadPacLevel(Write("a.PACLevel", std::string(kData2x2) + "\t\tStars = 0\n", kTiles2x2));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->CurrStars, 0);

    std::string tiles = "\tTiles{\n";
    // Each row gives one value for ten columns, and the short rows still load. The filled first
    // column is a run of 11, which is accepted, and 10 x 11 makes 110 cells.
    for (int y = 0; y < 11; ++y) tiles += "\t\tRow" + std::to_string(y) + " = 1\n";
    tiles += "\t}\n";
    auto tall = LoadPacLevel(Write("b.PACLevel", "\t\tDims = 10, 11\n\t\tColors = \"1\"\n", tiles));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->HintAvailableAtThisLevel[5], 1);  // more than 100 cells: six slots
    EXPECT_EQ(tall->HintAvailableAtThisLevel[6], 0);
}

TEST_F(LevelFilesTest, LoadLevelChoosesByExtension) {
    // The same valid body goes into each file, so the extension alone decides the result. Its case
    // does not matter, and a name without an extension is refused.
    const std::string body = std::string("Level{\n\tData{\n") + kData2x2 + "\t}\n" + kTiles2x2 + "}\n";
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {{"l.PACLevel", true}, {"l.paclevel", true}, {"l.PACLEVEL", true}, {"l.txt", false}, {"l", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFileBytes(dir.file(c.name), body);
        EXPECT_EQ(LoadLevel(dir.file(c.name)) != nullptr, c.loads);
    }
}

TEST_F(LevelFilesTest, BadFilesGiveAnErrorLineAndNoLevelWithoutTouchingTheFile) {
    // One "1" followed by twenty ", 1" makes 21 filled cells in a row, matching the 21 x 1 grid of
    // the last case.
    const std::string run21 = "\tTiles{\n\t\tRow0 = 1" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += ", 1";
        return s;
    }() + "\n\t}\n";
    // Each message is a fragment that must occur in the output, so the wording around it may
    // change freely. The huge grid asks for 10,000,000,000 cells, a product that does not fit in a
    // 32-bit int.
    struct Case {
        const char* name;
        std::string data, rest;
        const char* message;
    } cases[] = {
        {"no cells", "\t\tDims = 0, 5\n\t\tColors = \"1\"\n", "", "grid of 0 x 5"},
        {"negative", "\t\tDims = -3, 4\n\t\tColors = \"1\"\n", "", "grid of -3 x 4"},
        {"huge", "\t\tDims = 100000, 100000\n\t\tColors = \"1\"\n", "", "grid of 100000 x 100000"},
        {"no colours", "\t\tDims = 2, 2\n", kTiles2x2, "filled cells but no colours"},
        {"blank without colours", "\t\tDims = 2, 2\n\t\tColors = \"\"\n", "", "no colours"},
        {"too many colours", "\t\tDims = 2, 2\n\t\tColors = \"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\"\n", kTiles2x2,
         "17 colours"},
        {"run of 21", "\t\tDims = 21, 1\n\t\tColors = \"1\"\n", run21, "a run of 21 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("bad.PACLEVEL", c.data, c.rest);
        // Read before the load, so the comparison at the end of the loop shows that a refused
        // level file is left byte for byte as it was.
        const std::string before = testsupport::ReadFileBytes(path);
        testsupport::CaptureOutput();
        auto level = LoadLevel(path);
        const std::string out = testsupport::CapturedOutput();
        EXPECT_EQ(level, nullptr);
        EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(testsupport::ReadFileBytes(path), before);
    }

    // A missing file: one line, at the level's own place.
    testsupport::CaptureOutput();
    EXPECT_EQ(LoadLevel(dir.file("missing.PACLevel")), nullptr);
    EXPECT_EQ(testsupport::CapturedOutput(),
              "NO FILE ERROR ( File: LevelFiles  Code: LoadPacLevel ) No such file or directory! Url = " +
                  dir.file("missing.PACLevel") + "\n");
}

TEST_F(LevelFilesTest, RepairableFaultsKeepTheLevelInProgress) {
    // The size and stars columns give the values expected after the repair. Values out of range
    // move to the nearest limit: size 99 becomes 2, size -4 becomes 0 and 7 stars become 3. Where
    // Size is missing, 0 is expected.
    struct Case {
        const char* name;
        std::string data, rest;
        const char* message;  // empty: no line expected
        int size, stars;
    } cases[] = {
        {"size past the table", "\t\tDims = 2, 2\n\t\tSize = 99\n\t\tColors = \"1 2\"\n", kTiles2x2, "size index 99", 2,
         3},
        {"negative size", "\t\tDims = 2, 2\n\t\tSize = -4\n\t\tColors = \"1 2\"\n", kTiles2x2, "size index -4", 0, 3},
        {"colour past the palette", "\t\tDims = 2, 2\n\t\tColors = \"1 9\"\n", kTiles2x2, "colour id 9", 0, 3},
        {"stars past three", std::string(kData2x2) + "\t\tStars = 7\n", kTiles2x2, "star count 7", 1, 3},
        {"eleven hint slots", kData2x2,
         std::string(kTiles2x2) + "\tHints = \"1|1 1|1 1|1 1|1 1|1 1|1 1|1 1|1 1|1 1|1 1|1\"\n",
         "more than 9 hint slots", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            Write("fixable.PACLEVEL", c.data,
                  c.rest + "\tTilesData{\n\t\tisSaved = 1\n\t\tColor0{\n\t\t\trow0 = \"0|1\"\n\t\t}\n\t}\n");
        testsupport::CaptureOutput();
        auto level = LoadPacLevel(path);
        const std::string out = testsupport::CapturedOutput();
        ASSERT_NE(level, nullptr) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(level->Size, c.size);
        EXPECT_EQ(level->CurrStars, c.stars);
        // The saved "0|1" of the first cell has to come through although another entry was
        // repaired, so a repair must not reset the tiles.
        EXPECT_EQ(level->GetTile(0, 0, 0)->GetSaveString(), "0|1");  // the progress is kept
    }
}

TEST_F(LevelFilesTest, ABoardPlacedFarOffLoadsCentredWithSaneHitBoxes) {
    // Found by fuzzing: tiles were placed at the file's position before centring, and the
    // hit box of a tile 9e9 pixels away overflowed an int.
    auto level = LoadPacLevel(Write("far.PACLevel", std::string(kData2x2) + "\t\tPosition = 9e9, -9e9\n", kTiles2x2));
    ASSERT_NE(level, nullptr);
    const auto tile = level->GetTile(0, 1, 1);
    EXPECT_GT(tile->ox, 0);
    EXPECT_LT(tile->ox, 1366);
    EXPECT_GT(tile->oy, 0);
    EXPECT_LT(tile->oy, 768);
    // Unlike loading, SetPosition does not centre the board. Since 9e9 is beyond 2147483647, the
    // hit box edges have to saturate at the int limits; converting such a float to int directly is
    // undefined behaviour.
    level->SetPosition(9e9f, -9e9f);
    EXPECT_EQ(tile->ox, INT32_MAX);
    EXPECT_EQ(tile->oy, INT32_MIN);
}

TEST_F(LevelFilesTest, ColourIdsBelowOneHaveNoPaletteColour) {
    testsupport::CaptureOutput();
    // The second id is the lowest 32-bit int, for which even subtracting 1 would overflow.
    auto level = LoadPacLevel(Write("ids.PACLevel", "\t\tDims = 2, 2\n\t\tColors = \"2 -2147483648\"\n", kTiles2x2));
    const std::string out = testsupport::CapturedOutput();
    ASSERT_NE(level, nullptr) << out;
    EXPECT_NE(out.find("colour id -2147483648"), std::string::npos) << out;
    for (int layer : {0, 1}) {
        // Column 0 has no cell of either listed id, so the number examined is the lone 0 of a line
        // without runs, which carries a colour as well.
        const auto& line = level->NumberV(layer, 0);
        ASSERT_TRUE(line && !line->Number.empty());
        // TileColor is the id minus one, so id 2 gives 1; an id below 1 gives -1 instead.
        EXPECT_EQ(line->Number[0]->TileColor, layer == 0 ? 1 : -1) << layer;
    }
}

TEST_F(LevelFilesTest, SaveLevelReportsFailureAndLeavesNoPartialFile) {
    auto level = MakeLevel({"1."}, {1});
    testsupport::CaptureOutput();
    // The parent folder does not exist, and saving must fail without creating it, as the last
    // check confirms.
    EXPECT_FALSE(SaveLevel(level, dir.file("no-such-folder/level.PACLEVEL")));
    EXPECT_FALSE(SaveLevel(nullptr, dir.file("level.PACLEVEL")));
    // A plain TLevel is refused just like a null pointer: the file format needs a TPACLevel.
    EXPECT_FALSE(SaveLevel(std::make_shared<TLevel>(), dir.file("level.PACLEVEL")));
    const std::string out = testsupport::CapturedOutput();
    EXPECT_NE(out.find("ERROR"), std::string::npos);
    // FileType answers 0 when nothing exists at the path, so neither refused save may leave even
    // an empty file.
    EXPECT_EQ(FileType(dir.file("level.PACLEVEL")), 0);
    EXPECT_EQ(FileType(dir.file("no-such-folder")), 0);
}

}  // namespace
