// What the data folder may cost while the game runs, in bytes of memory: every kind of thing its
// files become, each with its own budget, in one table. A file that would take a kind past its
// budget is refused with one line naming it and the limit, and the game goes on without it.
//
// The budgets are chosen so that all of them full at once stay within half again what a start on
// the shipped data takes at its peak (kCleanStartBytes, measured at the main menu): the memory
// they may add beyond what the shipped data takes of each (kDataBudgets' `shipped`) is at most
// half of it (static_assert below). bench/hostile_data.py measures the case of every budget
// nearly full at once (docs/FUZZING.md). The player's own files (players, progress, options) are
// not the data folder's and count in none of them.
#pragma once
#include <cstdint>

namespace databudget {
constexpr int64_t KiB = int64_t(1) << 10;
constexpr int64_t MiB = int64_t(1) << 20;
}  // namespace databudget

// ---- Texts: every text and block file of the data folder read, each counted once by its real
// path at the most it held (platform/Files.h) ----
// One file's bytes (its largest shipped, Screens/Kingdom/Kingdom.AppScreen, 174 KB) and lines.
constexpr int64_t kMaxDataTextBytes = 2 * databudget::MiB;
constexpr int64_t kMaxDataTextLines = 65536;
// All of them together: bytes (the shipped files hold 0.81 MB) and lines (35,500), room for one
// file at its own limits beside the shipped files.
constexpr int64_t kShippedTextBytes = 830000, kShippedTextLines = 35500;
constexpr int64_t kMaxFolderTextBytes = 3 * databudget::MiB;
constexpr int64_t kMaxFolderTextLines = 102400;

// ---- Block files: what their texts become (engine/data/BlockFile.h) ----
// Blocks and entries, and values, of all of them together (the shipped files about 26,000 and
// 66,000; a file of its own may hold at most kMaxBlockFileNodes and kMaxBlockFileValues).
constexpr int64_t kShippedBlockNodes = 26000, kShippedBlockValues = 66000;
constexpr int64_t kMaxFolderBlockFileNodes = 65536;
constexpr int64_t kMaxFolderBlockFileValues = 163840;

// ---- Shares: no file may take more of a budget shared by many files than the shipped files
// leave of it, so that the refusal falls on the file that passes it whatever order the files are
// read in (platform/Files.h's TFolderBudget). A text file's own limits are within its shares ----
constexpr int64_t FileShare(int64_t budget, int64_t shipped) { return budget - shipped; }
static_assert(kMaxDataTextLines <= FileShare(kMaxFolderTextLines, kShippedTextLines), "a text's lines pass its share");
static_assert(kMaxDataTextBytes <= FileShare(kMaxFolderTextBytes, kShippedTextBytes), "a text's bytes pass its share");

// ---- Sounds: decoded samples, copies in the sound device's format, streamed tracks' files
// (platform/Audio.h); the shipped sounds hold 1.8 MB at once ----
constexpr int64_t kMaxSoundBytes = 6 * databudget::MiB;

// ---- Pictures (platform/Image.h) ----
// The pictures loaded with one screen (the map with its sixteen strips of land 5.7 million pixels,
// the main menu 1 million).
constexpr int64_t kScreenPicturePixels = int64_t(6) << 20;
// The pictures loaded outside any screen's loading (the particles', the cursors', the tutorial's
// arrow...), each file counted once by its real path: the shipped ones hold 0.2 million pixels
// (0.12 million at the main menu). A cursor is drawn over every frame, a fade's too: one of noise
// filling a budget twice this size cost the start to the menu about 5% more on its own.
constexpr int64_t kLoosePicturePixels = int64_t(1) << 19;

// ---- The glyph atlas (platform/Font.h): every font's glyphs drawn, in pages of one side, a
// page's pixels held twice (in memory, to add glyphs, and as its texture). The shipped data's
// glyphs take half a page at most (in the kingdom, on the map and on a board; 3% of a page at the
// main menu). Every glyph drawn costs the frames it is in, a fade's too: on the main menu, 32
// letters of size 128 (three quarters of twice these pages) cost the start to the menu some 3% of
// its time more than 16 ----
constexpr int kGlyphPageSide = 512;
constexpr int kGlyphAtlasPages = 2;
// The glyphs drawn together beyond what the atlas holds, each from a texture of its own made once
// (rather than taking cells back from each other in every frame), and large text's lines drawn as
// one picture of their layers (platform/Font.h's DrawTextLayers): as many pixels as the atlas.
constexpr int64_t kGlyphSpillPixels = int64_t(kGlyphAtlasPages) * kGlyphPageSide * kGlyphPageSide;

// ---- What the data makes that none of the above counts, metered where it is made
// (platform/DataMeter.h): the particles of every emitter, made as they are first needed (the
// shipped emitters may make at most 1,392), and the game objects of every screen and pop-up, made
// as its file is read (the shipped files make 899: the kingdom 212, the stages map 144, the
// players' pop-up 104...). Beside what the shipped data makes, room for some 900 more objects (or
// 6,700 particles), as much in one file as in all ----
// What a particle made counts: the particle with its count, its place in the queue and its slot
// in each in-use array.
constexpr int64_t kDataParticleBytes = int64_t(sizeof(void*)) * 8 + 208;
// What a game object read from the data counts, as measured: 12,000 of them in the main menu's
// file held 1.2 KB each empty, 2.0 KB each a button (its state, its drawing, their strings); each
// costs the frames of its screen too (12,000 empty ones made a menu frame 2.4 times as costly).
constexpr int64_t kDataGameObjectBytes = 2048;
constexpr int64_t kShippedDataMadeBytes = 1392 * kDataParticleBytes + 899 * kDataGameObjectBytes;
constexpr int64_t kMaxDataMadeBytes = kShippedDataMadeBytes + 1792 * databudget::KiB;

// ---- The account ----
// A start on the shipped data at its peak, at the main menu (headless: 117 to 125 MiB measured).
constexpr int64_t kCleanStartBytes = 117 * databudget::MiB;

// One kind: its budget in its unit, what the shipped data takes of it at most, and what a unit
// held costs in memory at most, as measured: a text's byte held decoded and in its lines, a line
// a string of its own and its place in the list (growing), a block or an entry a node of the
// tree, a value a string, a sound's byte itself, a picture's pixel its texture (decoded from its
// file when first drawn: while one picture is decoded, its file and its pixels are held beside
// the textures, which bench/hostile_data.py's "every budget nearly full" measures with the rest),
// a glyph atlas page's pixel in memory and as its texture.
struct TDataBudget {
    const char* kind;
    const char* unit;
    int64_t budget;
    int64_t shipped;
    int64_t bytesEach;
};
constexpr TDataBudget kDataBudgets[] = {
    {"text and block files' bytes", "bytes", kMaxFolderTextBytes, kShippedTextBytes, 2},
    {"text and block files' lines", "lines", kMaxFolderTextLines, kShippedTextLines, 144},
    {"block files' blocks and entries", "blocks and entries", kMaxFolderBlockFileNodes, kShippedBlockNodes, 200},
    {"block files' values", "values", kMaxFolderBlockFileValues, kShippedBlockValues, 40},
    {"sounds", "bytes", kMaxSoundBytes, 1800000, 1},
    {"a screen's pictures", "pixels", kScreenPicturePixels, 1049088, 4},
    {"pictures outside a screen", "pixels", kLoosePicturePixels, 200000, 4},
    {"what the data makes besides", "bytes", kMaxDataMadeBytes, kShippedDataMadeBytes, 1},
    {"the glyph atlas", "pixels", int64_t(kGlyphAtlasPages) * kGlyphPageSide* kGlyphPageSide, 262144, 8},
    {"glyphs beyond the atlas", "pixels", kGlyphSpillPixels, 0, 8},
};

// What the budgets may add, full at once, beyond what the shipped data takes.
constexpr int64_t DataBudgetsRoom() {
    int64_t room = 0;
    for (const TDataBudget& b : kDataBudgets) room += (b.budget - b.shipped) * b.bytesEach;
    return room;
}
static_assert(DataBudgetsRoom() <= kCleanStartBytes / 2, "the data budgets full at once pass half again a clean start");
