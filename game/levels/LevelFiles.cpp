/*
 * Converts levels between their block-file form and playable objects. Loading passes through three
 * readers in a fixed order: the Data block gives the dimensions and creates the tiles, Tiles puts
 * the solution colours into them, and TilesData lays saved play over that; only then are the clue
 * lines built and the level centred. Damage that would leave a level unplayable ends in a report
 * and a null result, while smaller faults are repaired or only reported. Saving mirrors this with
 * one writer for each block, so a change of an entry's name or index must be made on both sides.
 */
#include "game/levels/LevelFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/basics/Basics.h"
#include "engine/data/BlockFile.h"
#include "engine/system/Error.h"
#include "game/levels/BoardLayout.h"
#include "game/levels/FAPLevel.h"
#include "game/levels/Level.h"
#include "game/levels/Numbers.h"
#include "game/levels/PlayFieldTables.h"
#include "game/levels/Tile.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

// A number read from the file, truncated toward zero; NaN reads 0 and values past the int
// range stop at its ends.
int TruncToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // As a float this constant rounds up to 2147483648, so the test catches the first value that
    // doesn't fit an int.
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// (Held within the int range, never wrapped: StringToInt.)
int ReadInt(const TBlockFilePtr& block, const char* name, int index = 0) { return GetBFInt(block, name, index); }

// The ids of a "Colors" text; blanks only separate (a doubled or trailing blank adds no id).
std::vector<int> ParseColorIds(const std::string& text) {
    // The order of the text becomes the layer order: "2  5 " gives {2, 5}, so colour 5 is layer 1.
    std::vector<int> ids;
    for (const std::string& piece : SplitString(text, " ")) {
        const std::string id = Trim(piece);
        if (!id.empty()) ids.push_back(StringToInt(id));
    }
    return ids;
}

// Reports about a level file, made at the place of the reading that found them.
struct Reader {
    // Held by reference, so a Reader must not outlive the path it was made with.
    const std::string& path;
    const TReportPlace place;

    void Report(const std::string& message) const { Error("Level file '" + path + "': " + message, place); }
    void Warn(const std::string& message) const { Warning("Level file '" + path + "': " + message, place); }
};

}  // namespace

// Must pass before the tiles are created, since their number is Colors x Cols x Rows. A level with
// 0 colours passes here and is refused once its tiles have been read.
bool CheckLevelGrid(const TLevel& level, const LevelReport& report) {
    if (level.Cols <= 0 || level.Rows <= 0 || level.Cols > MaxLevelSide || level.Rows > MaxLevelSide) {
        report("grid of " + IntToString(level.Cols) + " x " + IntToString(level.Rows) + " cells; a level needs 1 to " +
               IntToString(MaxLevelSide) + " columns and rows");
        return false;
    }
    if (level.Colors > MaxLevelColors) {
        report(IntToString(level.Colors) + " colours; a level has at most " + IntToString(MaxLevelColors));
        return false;
    }
    return true;
}

// Brings the size index into the table but leaves colour ids as they are, only reporting the odd
// ones. With a table of 8 sizes, index 11 becomes 7 and -2 becomes 0. An empty table offers no
// index to choose, so the size is then left alone.
void RepairLevelSizeAndColours(TLevel& level, const LevelReport& report) {
    const int sizes = static_cast<int>(GridSize.size());
    if (sizes > 0 && (level.Size < 0 || level.Size >= sizes)) {
        const int fixed = level.Size < 0 ? 0 : sizes - 1;
        report("size index " + IntToString(level.Size) + " is outside the size table (0 to " + IntToString(sizes - 1) +
               "); using " + IntToString(fixed));
        level.Size = fixed;
    }
    const int palette = static_cast<int>(TileRGB.size());
    for (int id : level.ColorArr)
        if (id < 1 || (palette > 0 && id > palette))
            report("colour id " + IntToString(id) + " is not in the palette (1 to " + IntToString(palette) + ")");
}

void ForEachTileId(const TBlockFilePtr& tiles, int cols, int rows, const std::function<void(int, int, int)>& cell) {
    for (int row = 0; row < rows; ++row) {
        const auto entry = GetBlockEntryNO_NEW(tiles, "Row" + IntToString(row));
        // A missing row is skipped without a report: the callback isn't called for its cells.
        if (!entry) continue;
        for (int col = 0; col < cols; ++col) cell(col, row, TruncToInt(entry->GetFloat(col)));
    }
}

namespace {

bool _LoadPacLevel_Data(TPACLevel& level, const TBlockFilePtr& levelBlock, const Reader& reader) {
    const auto data = GetBlockFile(levelBlock, "Data");
    level.Cols = ReadInt(data, "Dims", 0);
    level.Rows = ReadInt(data, "Dims", 1);
    level.Size = ReadInt(data, "Size");
    level.ColorArr = ParseColorIds(GetBFString(data, "Colors", 0));
    // The layer count comes from the parsed list, so Colors, ColorArr and ColorDone agree in
    // length and one layer index fits them all.
    level.Colors = static_cast<int>(level.ColorArr.size());
    level.ColorDone.assign(level.ColorArr.size(), 0);
    const float px = GetBFNumber(data, "Position", 0);
    const float py = GetBFNumber(data, "Position", 1);
    // The board is centred once loaded; the file's place only seeds the layout, whose measures
    // (the clue margins among them) hold while the board starts on the screen.
    level.x = std::clamp(px, 0.0f, static_cast<float>(NumbersExtentStartX));
    level.y = std::clamp(py, 0.0f, static_cast<float>(NumbersExtentStartY));
    // Taken from the unclamped values, so saving writes the file's own place back, less any
    // fraction, and not the centred one.
    level.LoadedX = TruncToInt(px);
    level.LoadedY = TruncToInt(py);
    level.LevelSeconds = ReadInt(data, "Seconds");
    level.Score = ReadInt(data, "Score");
    level.Mistakes = ReadInt(data, "Mistakes");
    level.TIlesUncovered = ReadInt(data, "TilesUncovered");
    level.TilesCrossed = ReadInt(data, "TilesCrossed");
    // Without the entry CurrStars keeps its starting value of 3.
    if (isBFEntry(data, "Stars")) level.CurrStars = ReadInt(data, "Stars");

    const LevelReport report = [&](const std::string& m) { reader.Report(m); };
    if (!CheckLevelGrid(level, report)) return false;
    RepairLevelSizeAndColours(level, report);
    // A count of 5 becomes 3 and -1 becomes 0; the level still loads.
    if (level.CurrStars < 0 || level.CurrStars > 3) {
        reader.Warn("star count " + IntToString(level.CurrStars) + " brought into 0 to 3");
        level.CurrStars = level.CurrStars < 0 ? 0 : 3;
    }
    // Comes last because it needs the checked dimensions and colour count; the tile reader then
    // writes straight into these tiles.
    level.InitArray();
    return true;
}

bool _LoadPacLevel_Tiles(TPACLevel& level, const TBlockFilePtr& levelBlock, const Reader& reader) {
    const auto tiles = GetBlockFile(levelBlock, "Tiles");
    bool filledWithoutColours = false;
    int unlisted = 0;
    ForEachTileId(tiles, level.Cols, level.Rows, [&](int col, int row, int id) {
        if (id == 0) return;
        // The lookup answers 0 when nothing matches, and with no colours ColorArr[0] and layer 0
        // don't exist. The callback can't end the walk, so it sets a flag that is tested
        // afterwards.
        if (level.Colors == 0) {
            filledWithoutColours = true;
            return;
        }
        // An id that "Colors" does not list goes to the first layer.
        const int layer = level.GetColorIndexByColorId(id);
        // With colours {2, 5} and id 7 the lookup gives layer 0, whose 2 differs from 7, so 7 is
        // remembered. Only the first such id is kept, which makes one warning per file. The tile
        // itself still gets 7.
        if (level.ColorArr[layer] != id && unlisted == 0) unlisted = id;
        level.Tile(layer, col, row)->isTile = id;
    });
    if (filledWithoutColours) {
        reader.Report("filled cells but no colours");
        return false;
    }
    // A level without a colour layer has nothing to play (and nothing to show on the board).
    if (level.Colors == 0) {
        reader.Report("no colours");
        return false;
    }
    if (unlisted != 0) reader.Warn("colour id " + IntToString(unlisted) + " in \"Tiles\" is not listed in \"Colors\"");
    // Waits until every solution colour is in place and runs before saved play is applied. InitAll
    // sets the tiles up once more after that.
    for (int c = 0; c < level.Colors; ++c)
        for (int row = 0; row < level.Rows; ++row)
            for (int col = 0; col < level.Cols; ++col) level.Tile(c, col, row)->SetupAfterLoading();
    return true;
}

void _LoadPacLevel_PlayData(TPACLevel& level, const TBlockFilePtr& levelBlock) {
    const auto playData = GetBlockFile(levelBlock, "TilesData");
    // Without saved play the tiles keep the state they were given when set up.
    if (ReadInt(playData, "isSaved") == 0) return;
    for (int c = 0; c < level.Colors; ++c) {
        const auto layer = GetBlockFile(playData, "Color" + IntToString(c));
        for (int row = 0; row < level.Rows; ++row) {
            // The writer names these "row"; names ignore case.
            const auto entry = GetBlockEntryNO_NEW(layer, "Row" + IntToString(row));
            for (int col = 0; col < level.Cols; ++col)
                level.Tile(c, col, row)->GetFromString(entry ? entry->GetString(col) : std::string());
        }
    }
}

// The counterpart of _LoadPacLevel_Data: Dims holds columns at index 0 and rows at index 1, and
// Position is the place read from the file, since x and y have changed with centring.
void _SavePacLevel_Data(const TPACLevel& level, const TBlockFilePtr& levelBlock) {
    const auto data = CreateBlockFile("Data", levelBlock);
    AddIntToBlock(data, "Dims", level.Cols, 0, 0);
    AddIntToBlock(data, "Dims", level.Rows, 1, 0);
    AddIntToBlock(data, "Size", level.Size, 0, 0);
    AddStringToBlock(data, "Colors", level.GetColorsString(), 0, 0);
    AddIntToBlock(data, "Position", level.LoadedX, 0, 0);
    AddIntToBlock(data, "Position", level.LoadedY, 1, 0);
    AddIntToBlock(data, "Seconds", level.LevelSeconds, 0, 0);
    AddIntToBlock(data, "Score", level.Score, 0, 0);
    AddIntToBlock(data, "Mistakes", level.Mistakes, 0, 0);
    AddIntToBlock(data, "Stars", level.CurrStars, 0, 0);
    AddIntToBlock(data, "TilesUncovered", level.TIlesUncovered, 0, 0);
    AddIntToBlock(data, "TilesCrossed", level.TilesCrossed, 0, 0);
}

void _SavePacLevel_Tiles(const TPACLevel& level, const TBlockFilePtr& levelBlock) {
    const auto tiles = CreateBlockFile("Tiles", levelBlock);
    for (int row = 0; row < level.Rows; ++row) {
        const auto entry = CreateNewStringEntry(tiles, "Row" + IntToString(row));
        for (int col = 0; col < level.Cols; ++col) {
            // The id of the highest layer that has one at this cell.
            int id = 0;
            // The file has room for one id per cell. If layer 0 holds 1 and layer 2 holds 3 at the
            // same cell, the loop meets 3 first and stops, and the 1 isn't written.
            for (int c = level.Colors - 1; c >= 0 && id == 0; --c)
                if (auto t = level.Tile.At(c, col, row)) id = t->isTile;
            entry->AddEntry(IntToString(id), col, BF_INT);
        }
    }
}

// Unlike the solution, play state is written for each layer separately, because a cell has its own
// tile in every layer.
void _SavePacLevel_PlayData(const TPACLevel& level, const TBlockFilePtr& levelBlock) {
    const auto playData = CreateBlockFile("TilesData", levelBlock);
    AddIntToBlock(playData, "isSaved", 1, 0, 0);
    for (int c = 0; c < level.Colors; ++c) {
        const auto layer = CreateBlockFile("Color" + IntToString(c), playData);
        for (int row = 0; row < level.Rows; ++row) {
            const auto entry = CreateNewStringEntry(layer, "row" + IntToString(row));
            for (int col = 0; col < level.Cols; ++col) {
                auto t = level.Tile.At(c, col, row);
                // A missing tile still gets an entry, so every column of the row is filled.
                entry->AddEntry(t ? t->GetSaveString() : std::string("1|0"), col, BF_TEXT);
            }
        }
    }
}

}  // namespace

// Chooses the reader by extension, ignoring case. Any other extension gives null without a report,
// so a level file named differently has to go to LoadPacLevel directly.
std::shared_ptr<TLevel> LoadLevel(const std::string& path) {
    const std::string ext = Upper(ExtractExt(path));
    if (ext == "PACLEVEL") return LoadPacLevel(path);
    if (ext == "FAPLEVEL") return LoadFAPLevel(path);
    return nullptr;
}

// Chooses the writer by the object's type; the extension of the path plays no part. A null level
// fails both casts and so ends at the error as well.
bool SaveLevel(const std::shared_ptr<TLevel>& level, const std::string& path) {
    if (auto pac = std::dynamic_pointer_cast<TPACLevel>(level)) return SavePacLevel(pac, path, 0);
    if (auto fap = std::dynamic_pointer_cast<TFAPLevel>(level)) return SaveFAPLevel(fap, path);
    Error("Level file '" + path + "': " + (level ? "this kind of level cannot be written" : "no level to write"),
          Here());
    return false;
}

std::shared_ptr<TPACLevel> LoadPacLevel(const std::string& path) {
    const TBlockFilePtr root = LoadBlockFileOrNull(path, Here());
    return root ? PacLevelFromBlockFile(root, path) : nullptr;
}

// Each step relies on the one before: Data creates the tiles, Tiles fills in the solution, and the
// play data changes tiles already set up. Null is returned after a report if the grid, the colours
// or the clue lengths can't be used.
std::shared_ptr<TPACLevel> PacLevelFromBlockFile(const TBlockFilePtr& root, const std::string& path) {
    const Reader reader{path, Here()};
    const auto levelBlock = GetBlockFile(root, "Level");
    auto level = std::make_shared<TPACLevel>();
    if (!_LoadPacLevel_Data(*level, levelBlock, reader)) return nullptr;
    if (!_LoadPacLevel_Tiles(*level, levelBlock, reader)) return nullptr;
    _LoadPacLevel_PlayData(*level, levelBlock);
    level->LoadHints(levelBlock);
    level->InitAll();
    // Can only be measured after InitAll, which builds the clue lines that LongestRun looks
    // through.
    const int longest = level->LongestRun();
    if (longest > MaxClueValue) {
        reader.Report("a run of " + IntToString(longest) + " cells; clues go up to " + IntToString(MaxClueValue));
        return nullptr;
    }
    // Applies the clamped file position first; Center then replaces it with the final place.
    level->SetPosition(level->x, level->y);
    level->Center();
    return level;
}

bool SavePacLevel(const std::shared_ptr<TPACLevel>& level, const std::string& path, int omitPlayState) {
    if (!level) {
        Error("Level file '" + path + "': no level to write", Here());
        return false;
    }
    // No path is passed here: the root block was created with it.
    return SaveBlockFile(PacLevelToBlockFile(level, path, omitPlayState));
}

// Builds the blocks in memory without writing a file; a null level gives a root with nothing in
// it. A non-zero omitPlayState leaves out only TilesData: score, seconds, mistakes, stars and
// hints are written either way.
TBlockFilePtr PacLevelToBlockFile(const std::shared_ptr<TPACLevel>& level, const std::string& path, int omitPlayState) {
    const auto root = CreateBlockFile(path, nullptr);
    if (!level) return root;
    const auto levelBlock = CreateBlockFile("Level", root);
    _SavePacLevel_Data(*level, levelBlock);
    _SavePacLevel_Tiles(*level, levelBlock);
    if (omitPlayState == 0) _SavePacLevel_PlayData(*level, levelBlock);
    level->SaveHints(levelBlock);
    return root;
}

// Builds a small three-colour level by hand, setting the fields a file would otherwise supply, and
// also saves it as "test.PacLevel" in the working folder. The level is returned whether or not
// that save succeeds.
std::shared_ptr<TPACLevel> CreateTestPACLevel() {
    auto level = std::make_shared<TPACLevel>();
    level->Colors = 3;
    level->Rows = 10;
    level->Cols = 10;
    level->Size = 7;
    level->ColorArr = {1, 2, 3};
    level->ColorDone = {0, 0, 0};
    // The counts above must be set first, as they fix how many tiles are made.
    level->InitArray();
    // Pairs are column, row. Row 5 of this layer has columns 0, 3 to 6, 8 and 9 filled, which
    // makes runs of 1, 4 and 2. No cell appears in two lists, so saving keeps every colour.
    static const std::pair<int, int> layer0[] = {{0, 1}, {0, 2}, {0, 4}, {0, 5}, {0, 6}, {4, 1}, {4, 2}, {6, 4},
                                                 {6, 5}, {6, 6}, {5, 5}, {4, 5}, {3, 5}, {8, 5}, {9, 5}, {7, 0},
                                                 {1, 0}, {2, 0}, {1, 3}, {1, 7}, {1, 8}, {1, 9}};
    static const std::pair<int, int> layer1[] = {{0, 0}, {1, 1}, {2, 2}};
    static const std::pair<int, int> layer2[] = {{0, 8}, {0, 9}};
    for (auto [col, row] : layer0) level->Tile(0, col, row)->isTile = 1;
    for (auto [col, row] : layer1) level->Tile(1, col, row)->isTile = 2;
    for (auto [col, row] : layer2) level->Tile(2, col, row)->isTile = 3;
    // Follows the filling, because the clue lines are counted from the solution cells.
    level->InitAll();
    level->Center();
    SavePacLevel(level, "test.PacLevel", 0);
    return level;
}
