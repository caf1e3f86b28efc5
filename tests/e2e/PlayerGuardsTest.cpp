// The guards around a player's files, tried from the player's side through the real executable:
// a data folder that fills a budget of all its files never reaches the player's saves; names in
// scripts the fonts lack, or written with their accents apart, are names of their own; a score at
// its largest stays there through a win; a notice naming a thousand players fits its pop-up; and
// a players' folder that a second per-user folder reaches by a link is read, and locked, as one.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/LevelLayout.h"
#include "e2e/MenuScript.h"
#include "e2e/PlayersFolder.h"
#include "engine/data/BlockFile.h"
#include "engine/system/Paths.h"
#include "game/levels/Level.h"
#include "game/levels/LevelFiles.h"
#include "game/progress/PlayerNotices.h"
#include "game/progress/Profile.h"
#include "game/progress/SaveFiles.h"
#include "game/shell/ProfileManager.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

using namespace e2e;

// A data folder put together from the repository's (hard links), with files made longer: a file
// is removed before it is written, never written through its link into the repository's data.
class DataFolder {
public:
    DataFolder() { EXPECT_TRUE(testsupport::MirrorEntry(testsupport::SourceDir() + "/data", path())); }
    std::string path() const { return dir_.file("data"); }
    // The shipped file with `more` added at its end.
    void Append(const std::string& file, const std::string& more) {
        const std::string bytes = testsupport::ReadFileBytes(testsupport::SourceDir() + "/data/" + file) + more;
        ::unlink((path() + "/" + file).c_str());
        testsupport::WriteFileBytes(path() + "/" + file, bytes);
    }

private:
    testsupport::TempDir dir_;
};

// What the budgets of all the data folder's files count: lines of text files, blocks and entries
// of block files, values of block files.
enum class Measure { Lines, Nodes, Values };

// How much of it a file's text holds.
int64_t Held(const std::string& text, Measure measure) {
    if (measure == Measure::Lines) return static_cast<int64_t>(std::count(text.begin(), text.end(), '\n'));
    int64_t nodes = 0, values = 0;
    const std::function<void(const TBlockFile&)> count = [&](const TBlockFile& block) {
        for (const auto& child : block.SubFiles) {
            if (!child) continue;
            ++nodes;
            values += static_cast<int64_t>(child->Value.size());
            count(*child);
        }
    };
    count(*ParseBlockFileText(text, ""));
    return measure == Measure::Nodes ? nodes : values;
}

// `amount` more of it, in a form the file's reader passes over: empty lines, entries "A = 1",
// one entry of that many values.
std::string More(Measure measure, int64_t amount) {
    std::string more;
    if (measure == Measure::Lines) return std::string(static_cast<size_t>(amount), '\n');
    if (measure == Measure::Nodes) {
        // Eight entries a line, so that the fillers' lines stay within the budget of lines.
        for (int64_t k = 0; k < amount; ++k) more += k % 8 == 7 || k + 1 == amount ? "A = 1\n" : "A = 1; ";
        return more;
    }
    more = "A = 1";
    for (int64_t k = 1; k < amount; ++k) more += ",1";
    return more + "\n";
}

// The amount of the budget other files held when the file was refused, as its refusal line says
// ("... (1048576, 817982 of them read already) ..."); -1 when the file was not refused.
int64_t HeldBeforeRefusal(const std::string& said, const std::string& file, const std::string& refusal) {
    for (size_t at = said.find(refusal); at != std::string::npos; at = said.find(refusal, at + 1)) {
        const size_t begin = said.rfind('\n', at) + 1, end = said.find('\n', at);
        const std::string line = said.substr(begin, end - begin);
        const size_t number = line.find(" of them read already");
        if (line.find("/" + file) == std::string::npos || number == std::string::npos) continue;
        size_t from = line.rfind(' ', number - 1) + 1;
        if (line[from] == '(') ++from;
        return std::atoll(line.c_str() + from);
    }
    return -1;
}

class PlayerGuardsTest : public PlayersFolderTest {
protected:
    // Every file below the per-user folder with its bytes (but the lock files, which every start
    // makes).
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        const std::string root = dir.file("user");
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().filename() != "Quiltora.lock")
                files[e.path().string().substr(root.size())] = testsupport::ReadFileBytes(e.path().string());
        return files;
    }
};

size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// A data folder whose own files fill a budget of all its files by themselves (each file within
// its own limits): the budget then refuses the data read after them, but never a player's file.
// The list of players, KIM's progress and board, ANN's progress and the options stay byte for
// byte as they were, KIM stays the one playing, and the next start on the shipped data has
// nothing to tell.
TEST_F(PlayerGuardsTest, ADataFolderThatFillsABudgetOfAllItsFilesLeavesThePlayersFilesAsTheyWere) {
    WritePlayers({{"ANN", 100, 0}, {"KIM", 700, 40}}, 1);
    // A start on the shipped data writes the options; nothing else changes.
    GameRun first = Run(MenuScript(), 10);
    ASSERT_EQ(first.status, 0);
    const auto before = Files();
    ASSERT_EQ(before.count("/.Velkaro/Quiltora-2/Data/Settings.ini"), 1u);

    const struct {
        const char* budget;
        Measure measure;
        int64_t most, mostOfAFile;
        std::vector<std::string> fillers;  // data files read at every start, made to fill it
        std::string refusal;               // what a file past what is left is refused with
    } cases[] = {
        {"the lines of all text files",
         Measure::Lines,
         kMaxFolderTextLines,
         kMaxDataTextLines,
         {"Local/en/MainMenu.txt", "Local/en/Stages.txt", "Local/en/Kingdom.txt", "Awards.txt"},
         "more than all text files together may have"},
        {"the blocks and entries of all block files",
         Measure::Nodes,
         kMaxFolderBlockFileNodes,
         FileShare(kMaxFolderBlockFileNodes, kShippedBlockNodes) - 100,
         {"Awards.txt", "App/Data/EmitterPresets.dat"},
         "holds more than is left of the " + std::to_string(kMaxFolderBlockFileNodes) +
             " blocks and entries all block files together may hold"},
        {"the values of all block files",
         Measure::Values,
         kMaxFolderBlockFileValues,
         FileShare(kMaxFolderBlockFileValues, kShippedBlockValues) - 100,
         {"Awards.txt", "App/Data/EmitterPresets.dat"},
         "holds more than is left of the " + std::to_string(kMaxFolderBlockFileValues) +
             " values all block files together may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        // Each filler made as large as a file may be (its share of the budget): a start finds the budget full at one of
        // them (before the players are read), and says what the others held then; that one is made to hold exactly what
        // was left, so that from there on the budget is full to the brim.
        DataFolder data;
        const auto shipped = [](const std::string& file) {
            return testsupport::ReadFileBytes(testsupport::SourceDir() + "/data/" + file);
        };
        for (const std::string& file : c.fillers)
            data.Append(file, More(c.measure, c.mostOfAFile - Held(shipped(file), c.measure)));
        // The players pop-up opened and closed with OK, which saves everything there is to save
        // (the probe reads the same script, whose lines the budget counts too, and stops at once).
        MenuScript s;
        s.Click(20, kMenuPlayers).Click(80, kPlayersOk);
        const GameRun probe = Run(s, 1, "", data.path());
        bool filled = false;
        for (const std::string& file : c.fillers) {
            const int64_t others = HeldBeforeRefusal(Said(probe), file, c.refusal);
            if (others < 0) continue;
            data.Append(file, More(c.measure, c.most - others - Held(shipped(file), c.measure)));
            filled = true;
        }
        ASSERT_TRUE(filled) << probe.errors.substr(0, 3000);
        GameRun run = Run(s, 140, "", data.path());
        ASSERT_EQ(run.status, 0) << Said(run);
        const std::string said = Said(run);
        // Full to the brim: the data read after the fillers is refused with nothing left.
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said.substr(0, 3000);
        EXPECT_NE(
            said.find("(" + std::string(c.measure == Measure::Lines ? std::to_string(kMaxFolderTextLines) + ", " : "") +
                      std::to_string(c.most) + " of them read already)"),
            std::string::npos)
            << said.substr(0, 3000);
        // Both players were read, from their own files.
        EXPECT_EQ(Count(Said(run), "Loading Profile"), 2u) << Said(run);
        EXPECT_EQ(Said(run).find("Message to the player"), std::string::npos) << Said(run);
        for (const char* file : {"Profiles.dat", ".AppProfile", ".PACLEVEL", "Settings.ini"})
            EXPECT_EQ(said.find(std::string(file) + "' has"), std::string::npos) << file;
        EXPECT_EQ(Files(), before);
    }
    std::vector<std::string> told;
    std::string current;
    EXPECT_EQ(NamesOf(ReadBack(&told, &current)), (std::vector<std::string>{"ANN", "KIM"}));
    EXPECT_EQ(current, "KIM");
    EXPECT_TRUE(told.empty()) << told[0];
}

// The list of players, KIM's every save and the options past what a player's file may hold (a
// fault of the disk or an edit gone wrong): nothing of them is written over and KIM is not
// replaced by a new player; the files are kept aside as they are, and the player is told on the
// main menu.
TEST_F(PlayerGuardsTest, PlayersFilesThatCannotBeReadAreKeptAsideAndThePlayerStays) {
    WritePlayers({{"KIM", 710, 0}, {"ANN", 110, 0}});
    const std::string unreadable(static_cast<size_t>(kMaxTextLines) + 1, '\n');
    const std::vector<std::string> lost = {"Profiles.dat", "Profiles.dat.bak", "75-73-77.AppProfile",
                                           "75-73-77.AppProfile.bak"};
    for (const std::string& file : lost) testsupport::WriteFileBytes(Profiles() + file, unreadable);
    const std::string options = AppDataFolder + "/Data/Settings.ini";
    testsupport::WriteFileBytes(options, unreadable);
    GameRun run = Run(MenuScript(), 10);
    ASSERT_EQ(run.status, 0);
    ExpectTold(run, "KIM's save could not be read: KIM starts again from level 1. The file was kept as it is.");
    // The options likewise: kept aside as they are, said once; the game's own written in their place.
    ExpectTold(run, "Your options could not be read: the game's own are used. The file was kept as it is.");
    EXPECT_EQ(testsupport::ReadFileBytes(options + ".bad"), unreadable);
    EXPECT_EQ(Count(Said(run), options + "' has 262145 lines"), 1u) << Said(run);
    EXPECT_EQ(testsupport::ReadFileBytes(options).find("[SCREEN]"), 0u);
    ExpectTold(run,
               "The list of players could not be read (it was kept), and was made again from the players' saves: "
               "ANN, KIM.");
    // Each kept aside as it is, said once, before anything was written in its place; a copy of
    // the save before that nothing had to replace yet stays where it was.
    for (const std::string& file : lost) {
        const bool aside = FileType(Profiles() + file + ".bad") == 1;
        EXPECT_EQ(testsupport::ReadFileBytes(Profiles() + file + (aside ? ".bad" : "")), unreadable) << file;
        EXPECT_EQ(Count(Said(run), Profiles() + file + " was kept aside as "), aside ? 1u : 0u) << file;
        EXPECT_TRUE(aside || EndsWith(file, ".bak")) << file;
    }
    EXPECT_EQ(Said(run).find("Couldn't"), std::string::npos) << Said(run);
    EXPECT_EQ(Said(run).find("PLAYER"), std::string::npos) << Said(run);
    std::vector<std::string> told;
    EXPECT_EQ(NamesOf(ReadBack(&told)), (std::vector<std::string>{"ANN", "KIM"}));
    EXPECT_TRUE(told.empty()) << told[0];
}

// Players an earlier build saved: two names in a script the fonts lack keep their names across
// starts, told nothing; a name written with its accent as one character and the same name written
// as the letter and the accent are told apart at the first start, the message naming both, each
// with the own saves.
TEST_F(PlayerGuardsTest, NamesAnEarlierBuildSavedKeepTheirNamesOrAreToldApartByANumber) {
    const auto earlierBuild = [&](const std::vector<std::pair<std::string, int>>& players) {
        std::string list = "Settings{\n\tCurrProfile = \"" + PlayerIdOf(players[0].first) + "\"\n}\n";
        for (const auto& [name, score] : players) {
            const std::string id = PlayerIdOf(name);
            list += "Profile{\n\tId = \"" + id + "\"\n\tName = \"" + name + "\"\n}\n";
            testsupport::WriteFileBytes(
                Profiles() + id + ".AppProfile",
                EncodeBlockFileText("Data{\n\tName = \"" + name +
                                    "\"\n\tLevel = 2\n\tScore = " + std::to_string(score) + "\n}\n"));
        }
        testsupport::WriteFileBytes(Profiles() + "Profiles.dat", EncodeBlockFileText(list));
    };
    const std::string wang = "\u738B\u4F1F", li = "\u674E\u5A1C";
    earlierBuild({{wang, 11}, {li, 22}});
    for (int start = 0; start < 2; ++start) {
        GameRun run = Run(MenuScript(), 10);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(Said(run).find("Message to the player"), std::string::npos) << Said(run);
        EXPECT_EQ(Said(run).find("WARNING"), std::string::npos) << Said(run);
        std::string current;
        EXPECT_EQ(NamesOf(ReadBack(nullptr, &current)), (std::vector<std::string>{wang, li}));
        EXPECT_EQ(current, wang);
    }

    DeleteDir(dir.file("user"));
    CreateDir(Profiles());
    const std::string composed = "\u0218", apart = "S\u0326";
    earlierBuild({{composed, 33}, {apart, 44}});
    GameRun run = Run(MenuScript(), 10);
    ASSERT_EQ(run.status, 0);
    ExpectTold(run,
               "Some players' names looked exactly alike and were told apart by a number: the second \u0218 is now "
               "\u0218 2.");
    // Each with the own saves, under the name as it is shown now.
    EXPECT_EQ(GetBFInt(LoadBlockFile(Profiles() + PlayerIdOf(composed) + ".AppProfile"), "Data::Score"), 33);
    EXPECT_EQ(GetBFInt(LoadBlockFile(Profiles() + PlayerIdOf(composed + " 2") + ".AppProfile"), "Data::Score"), 44);
    GameRun again = Run(MenuScript(), 10);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(Said(again).find("Message to the player"), std::string::npos) << Said(again);
    EXPECT_EQ(NamesOf(ReadBack()), (std::vector<std::string>{composed, composed + " 2"}));
}

// New players typed in scripts the fonts of data/ lack, beside one already there: every name is
// made, none refused as another player's.
TEST_F(PlayerGuardsTest, NewPlayersNamedInScriptsTheFontsLackAreAllMade) {
    WritePlayers({{"\u738B\u4F1F", 0, 0}});
    const std::vector<std::string> typed = {"\u674E\u5A1C", "\u5F20\u654F", "\u3055\u304F\u3089", "\uAE40\uBBFC\uC900",
                                            "\u0906\u0930\u0935"};
    MenuScript s;
    s.Click(20, kMenuPlayers);
    int at = 60;
    for (const std::string& name : typed) {
        s.Click(at, kPlayersNew).Name(at + 40, name);
        at += 120;
    }
    s.Click(at, kPlayersOk);
    GameRun run = Run(s, at + 50);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Said(run).find("ERROR"), std::string::npos) << Said(run);
    std::string current;
    std::vector<std::string> all = {"\u738B\u4F1F"};
    all.insert(all.end(), typed.begin(), typed.end());
    EXPECT_EQ(NamesOf(ReadBack(nullptr, &current)), all);
    EXPECT_EQ(current, typed.back());
}

// A player whose score and tallies are at the largest the file keeps wins level 1: they stay at
// the largest, never wrap to below nothing, and the win is booked.
TEST_F(PlayerGuardsTest, AScoreAtItsLargestStaysThereThroughAWin) {
    const std::string most = std::to_string(std::numeric_limits<int32_t>::max());
    WriteOnePlayer(Profiles(), "75-73-77", "KIM",
                   "Data{\n\tName = \"KIM\"\n\tLevel = 1\n\tScore = " + most +
                       "\n\tTutorialScreenShowed = 1\n\tKingdomTutorialScreenShowed = 1\n}\nStats{\n"
                       "\tLevelsWithoutMistakes = " +
                       most + "\n\tLevelWithoutHint = " + most + "\n\tTilesUncovered = " + most +
                       "\n\tTilesCrossed = " + most + "\n}\n");
    WinScript win;
    ASSERT_TRUE(win.level);
    // Next on the level summary, to the kingdom.
    const int next = win.endOfRun.back() + 200;
    MenuScript s;
    s.Click(next, {642, 644});
    GameRun run = RunGame(dir, "--level 1" + FromMenu(next + 120) + Script(dir, win.text + s.str()));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Said(run).find("ERROR"), std::string::npos) << Said(run);
    auto progress = LoadBlockFile(Profiles() + "75-73-77.AppProfile");
    EXPECT_EQ(GetBFString(progress, "Data::Level"), "2");
    EXPECT_EQ(GetBFString(progress, "Data::Score"), most);
    for (const char* tally : {"LevelsWithoutMistakes", "LevelWithoutHint", "TilesUncovered", "TilesCrossed"})
        EXPECT_EQ(GetBFString(progress, std::string("Stats::") + tally), most) << tally;
    auto won = CreateProfileLevelFromString(GetBFString(progress, "Levels::Level1"));
    EXPECT_EQ(won->isPassed, 1);
    EXPECT_EQ(won->Stars, 3);
    EXPECT_GT(won->Score, 0);
    EXPECT_EQ(won->TilesUncovered, std::numeric_limits<int32_t>::max());
}

// Every write, sync, rename and folder sync of every save interrupted once by a signal, and every
// write of bytes cut to half (as on a network file system): the first start's save and a level
// half played, saved as the game ends, are written whole, nothing is told, and the game ends with
// status 0.
TEST_F(PlayerGuardsTest, SavesWhoseEveryWriteIsInterruptedLoseNothing) {
    DeleteDir(dir.file("user"));
    WinScript win;
    ASSERT_TRUE(win.level);
    const size_t half = win.endOfRun.size() / 2;
    GameRun run = RunGame(dir, "--fail-writes interrupted --level 1" + FromMenu(win.endOfRun[half - 1] + 30) +
                                   Script(dir, win.text.substr(0, win.scriptOfRun[half - 1])));
    ASSERT_EQ(run.status, 0) << Said(run);
    EXPECT_EQ(Said(run).find("Message to the player"), std::string::npos) << Said(run);
    EXPECT_EQ(Said(run).find("ERROR"), std::string::npos) << Said(run);
    const std::string id = PlayerIdOf("PLAYER");
    auto board = LoadPacLevel(Profiles() + id + ".PACLEVEL");
    ASSERT_NE(board, nullptr);
    EXPECT_GT(board->TIlesUncovered, 0);
    for (const std::string& file : ReadDir(Profiles())) {
        EXPECT_FALSE(IsTempFileName(file)) << file;
        if (file != "Quiltora.lock") {
            EXPECT_TRUE(ReadCheckedFile(Profiles() + file).good()) << file;
        }
    }
    EXPECT_EQ(GetBFString(LoadBlockFile(Profiles() + id + ".AppProfile"), "Data::Screen"), "GameScreen");
}

// A folder of a thousand players' saves without a list: the notice names the six kept and the
// first few left out, says how many more, and fits its pop-up (what is drawn above and below
// the pop-up is what a notice naming one player leaves there); the console has every name.
TEST_F(PlayerGuardsTest, ANoticeNamingAThousandPlayersNamesAFewAndFitsItsPopUp) {
    const auto plant = [&](int players) {
        DeleteDir(dir.file("user"));
        CreateDir(Profiles());
        for (int k = 0; k < players; ++k) {
            const std::string name = "P" + std::to_string(1000 + k);
            testsupport::WriteFileBytes(Profiles() + PlayerIdOf(name) + ".AppProfile",
                                        "Data{\n\tName = \"" + name + "\"\n\tScore = " + std::to_string(k) + "\n}\n");
        }
    };
    const auto shot = [&](int players, std::string& output) {
        plant(players);
        GameRun run = Run(MenuScript(), 70, "--shot-frames 60");
        EXPECT_EQ(run.status, 0);
        output = Said(run);
        return Shot(dir, 60);
    };
    std::string few, many;
    const auto seven = shot(7, few);
    const auto thousand = shot(1000, many);
    ASSERT_TRUE(seven && thousand);
    EXPECT_NE(many.find("Message to the player: The list of players was lost or damaged, and was made again from the "
                        "players' saves: P1994, P1995, P1996, P1997, P1998, P1999. There is room for 6 players: P1993, "
                        "P1992, P1991, P1990, P1989 and 989 more were left out (the saves stay in the folder)."),
              std::string::npos)
        << many.substr(0, 3000);
    const size_t all = many.find("Left out (994): P1993, P1992");
    ASSERT_NE(all, std::string::npos);
    EXPECT_NE(many.find("P1000", all), std::string::npos);
    // Above and below the pop-up's panel the two pictures are alike.
    int differ = 0;
    for (int y : {60, 120, 160, 640, 700, 740})
        for (int x = kX; x < kX + 1024; x += 2) differ += Near(Rgb(seven, x, y), Rgb(thousand, x, y), 24) ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

// KIM's per-user folder on one side, and a second per-user folder whose players' folder is a link
// to KIM's: a game there reads KIM through the link (it makes no new player), and while a game
// runs on either, a game on the other says that Quiltora is already running and touches nothing;
// where the players' folder cannot be locked at all, the game through the link writes nothing there.
TEST_F(PlayerGuardsTest, APlayersFolderReachedByALinkIsReadThroughItAndLockedAsOne) {
    WritePlayers({{"KIM", 700, 0}});
    // (A first start writes back what a start writes once: the level KIM is at, in progress.)
    ASSERT_EQ(Run(MenuScript(), 10).status, 0);
    testsupport::TempDir other;
    const std::string otherFolder = other.file("user/.Velkaro/Quiltora-2");
    ASSERT_TRUE(CreateDir(otherFolder));
    ASSERT_EQ(::symlink(Profiles().c_str(), (otherFolder + "/Profiles").c_str()), 0);
    const auto before = Files();
    const std::string otherGame = Quote(testsupport::GameExe()) + " --data " +
                                  Quote(testsupport::SourceDir() + "/data") + " --user-dir " +
                                  Quote(other.file("user")) + " --fixed-delta --menu-frames 10 --frames 3000";
    const auto runOther = [&](std::string& output) {
        const int status = std::system((testsupport::Timeout(240) + otherGame + " > " + Quote(other.file("out.txt")) +
                                        " 2> " + Quote(other.file("err.txt")))
                                           .c_str());
        output = testsupport::ReadFileBytes(other.file("out.txt")) + testsupport::ReadFileBytes(other.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    ASSERT_EQ(runOther(output), 0) << output;
    EXPECT_EQ(Count(output, "Loading Profile"), 1u) << output;
    EXPECT_EQ(output.find("Message to the player"), std::string::npos) << output;
    EXPECT_EQ(output.find("PLAYER"), std::string::npos) << output;
    EXPECT_EQ(Files(), before);

    // The game of the first folder runs, resting on the main menu.
    const std::string aOut = dir.file("a-out.txt");
    const pid_t a = StartGame(dir, "--timings --menu-frames 3000 --frames 20000", aOut);
    ASSERT_GE(a, 0);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return testsupport::ReadFileBytes(aOut).find("timing main-menu") != std::string::npos; },
        std::chrono::seconds(240), std::chrono::milliseconds(100)));
    const auto running = Files();
    EXPECT_EQ(runOther(output), 1);
    EXPECT_NE(output.find("Quiltora is already running for this user"), std::string::npos) << output;
    EXPECT_EQ(output.find("Loading Profile"), std::string::npos) << output;
    EXPECT_EQ(Files(), running);
    kill(a, SIGKILL);
    waitpid(a, nullptr, 0);

    // The lock cannot be taken in the players' folder (a folder stands in the lock file's place):
    // the game through the link writes nothing there, though the folder lies outside its own
    // per-user folder; the list it would have made again is not written, and that is told.
    ASSERT_TRUE(DeleteFile(Profiles() + "Quiltora.lock"));
    ASSERT_TRUE(CreateDir(Profiles() + "Quiltora.lock"));
    ASSERT_TRUE(DeleteFile(Profiles() + "Profiles.dat"));
    const auto unlocked = Files();
    EXPECT_EQ(runOther(output), 1) << output;
    EXPECT_NE(output.find("Message to the player: Quiltora could not make sure that it is the only game using your "
                          "saves."),
              std::string::npos)
        << output;
    EXPECT_EQ(Files(), unlocked);
}

}  // namespace
