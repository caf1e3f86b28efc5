// Each player's files hold that player's saves only, through the real executable: names swapped
// in one visit of the players pop-up, a rename and a new player of the old name, a game killed at
// every write of a rename, a player left out of a rebuilt list made again; and files of earlier
// builds, hand-made or damaged files read as far as they go and written back whole (a list
// without checks with a name's bit flipped, names with characters that draw nothing, a save number
// no save reaches, a newer copy of the list that lacks players).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/MenuScript.h"
#include "e2e/PlayersFolder.h"
#include "engine/data/BlockFile.h"
#include "engine/system/Paths.h"
#include "game/levels/Level.h"
#include "game/levels/LevelFiles.h"
#include "game/progress/PlayerNotices.h"
#include "game/progress/SaveFiles.h"
#include "game/shell/ProfileManager.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "support/CapturedOutput.h"

namespace {

using namespace e2e;

class PlayerFilesTest : public PlayersFolderTest {
protected:
    // Runs the script with the game killed at its write, rename or removal number n (the
    // options that do so), and finds it killed.
    static std::string KilledAtWrite(int n) { return "--fail-writes kill-at-" + std::to_string(n) + " "; }
    void KillAt(const MenuScript& script, int frames, int n) {
        GameRun run = Run(script, frames, KilledAtWrite(n));
        ASSERT_EQ(run.status, 128 + 9) << run.output;  // (killed: timeout says so)
    }

    // The name and score in a progress file ("" and -1 when there is none).
    std::pair<std::string, int> InFile(const std::string& file) {
        if (FileType(Profiles() + file) != 1) return {"", -1};
        auto root = LoadBlockFile(Profiles() + file);
        return {GetBFString(root, "Data::Name"), GetBFInt(root, "Data::Score")};
    }

    // The players' folder: every progress file there (not the copies) names the player of its Id,
    // the list names exactly those, and no file is left under a parking Id.
    void ExpectEachFileIsItsPlayers() {
        auto index = LoadBlockFile(Profiles() + "Profiles.dat");
        std::map<std::string, std::string> listed;
        for (const auto& block : GetBlockFilesList(index, "Profile"))
            listed[GetBFString(block, "Id")] = GetBFString(block, "Name");
        std::map<std::string, std::string> files;
        for (const std::string& file : ReadDir(Profiles())) {
            EXPECT_FALSE(StartsWith(file, "0-")) << file;
            if (EndsWith(file, ".AppProfile")) files[StripExt(file)] = InFile(file).first;
        }
        EXPECT_EQ(files, listed);
        for (const auto& [id, name] : listed) EXPECT_EQ(CreateNewProfile(name)->FileName, id) << name;
    }
};

// ANN playing level 1 (a board at 30 seconds), BOB with no board.
const std::vector<Player> kAnnAndBob = {{"ANN", 100, 30}, {"BOB", 200, 0}};

// The writes, renames and removals the swap below makes, and the rename and new player after
// it: the game is killed at each of them in a test of its own (RenameKillTest,
// RenameAndNewKillTest), and a game that would be killed at one write more makes them all and
// ends (the tests of the swap and of the rename and new player).
constexpr int kSwapWrites = 31, kRenameAndNewWrites = 21;

// ANN renamed ZED, BOB renamed ANN, ZED renamed BOB, then OK.
MenuScript Swap() {
    MenuScript s;
    s.Click(20, kMenuPlayers).Rename(60, 0, "zed").Rename(180, 1, "ann").Rename(300, 0, "bob").Click(420, kPlayersOk);
    return s;
}

TEST_F(PlayerFilesTest, NamesSwappedInOneVisitKeepEachPlayersOwnSaves) {
    WritePlayers(kAnnAndBob);
    GameRun run = Run(Swap(), 470, KilledAtWrite(kSwapWrites + 1));
    ASSERT_EQ(run.status, 0) << "the swap makes more than " << kSwapWrites << " writes: kill points are missing";
    EXPECT_EQ(run.errors.find("ERROR"), std::string::npos) << run.errors;

    // The first player, named BOB now, has ANN's saves, and the save before is ANN's last under
    // the old name; the second the other way round. Their files moved together, boards too.
    using Saved = std::pair<std::string, int>;
    EXPECT_EQ(InFile("66-79-66.AppProfile"), Saved("BOB", 100));
    EXPECT_EQ(InFile("66-79-66.AppProfile.bak"), Saved("ANN", 100));
    EXPECT_EQ(InFile("65-78-78.AppProfile"), Saved("ANN", 200));
    EXPECT_EQ(InFile("65-78-78.AppProfile.bak"), Saved("BOB", 200));
    auto board = LoadPacLevel(Profiles() + "66-79-66.PACLEVEL");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->LevelSeconds, 30);
    // (The second player, who had no board, has the level's fresh one now, as every player with a
    // level gets one at a save.)
    auto fresh = LoadPacLevel(Profiles() + "65-78-78.PACLEVEL");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->LevelSeconds, 0);
    ExpectEachFileIsItsPlayers();
    // The old names' files went where deleted players' go.
    EXPECT_EQ(FileType(Profiles() + "Deleted/65-78-78.PACLEVEL"), 1);

    // The next start reads each player's own saves and has nothing to tell.
    GameRun again = Run(MenuScript(), 20);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.errors.find("Message to the player"), std::string::npos) << again.errors;
    std::vector<std::string> told;
    const std::vector<Player> read = ReadBack(&told);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "BOB");
    EXPECT_EQ(read[0].score, 100);
    EXPECT_EQ(read[0].seconds, 30);
    EXPECT_EQ(read[1].name, "ANN");
    EXPECT_EQ(read[1].score, 200);
    EXPECT_TRUE(told.empty()) << told[0];
}

// ANN renamed ZED and a new player named ANN, then OK.
MenuScript RenameAndNew() {
    MenuScript s;
    s.Click(20, kMenuPlayers).Rename(60, 0, "zed").Click(180, kPlayersNew).Name(220, "ann").Click(300, kPlayersOk);
    return s;
}

TEST_F(PlayerFilesTest, ANewPlayerOfARenamedPlayersOldNameStartsWithNothingOfTheirs) {
    WritePlayers({{"ANN", 100, 30}});
    GameRun run = Run(RenameAndNew(), 350, KilledAtWrite(kRenameAndNewWrites + 1));
    ASSERT_EQ(run.status, 0) << "the rename and new player make more than " << kRenameAndNewWrites
                             << " writes: kill points are missing";
    EXPECT_EQ(run.errors.find("ERROR"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Message to the player"), std::string::npos) << run.errors;
    using Saved = std::pair<std::string, int>;
    EXPECT_EQ(InFile("90-69-68.AppProfile"), Saved("ZED", 100));
    EXPECT_EQ(InFile("90-69-68.AppProfile.bak"), Saved("ANN", 100));
    EXPECT_EQ(InFile("65-78-78.AppProfile"), Saved("ANN", 0));
    EXPECT_EQ(FileType(Profiles() + "65-78-78.AppProfile.bak"), 0);
    EXPECT_EQ(FileType(Profiles() + "65-78-78.PACLEVEL"), 0);
    ExpectEachFileIsItsPlayers();

    const std::vector<Player> read = ReadBack();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].score, 100);
    EXPECT_EQ(read[0].seconds, 30);
    EXPECT_EQ(read[1].name, "ANN");
    EXPECT_EQ(read[1].score, 0);
}

// The name of a kill point's test: the write the game is killed at.
std::string KillPointName(const ::testing::TestParamInfo<int>& info) { return "Write" + std::to_string(info.param); }

// The game killed at each write, rename or removal of the swap above, one game a test.
class RenameKillTest : public PlayerFilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(RenameKillTest, AGameKilledAtAnyWriteOfARenameLeavesItFinishedOrUndone) {
    WritePlayers(kAnnAndBob);
    const int n = GetParam();
    ASSERT_NO_FATAL_FAILURE(KillAt(Swap(), 470, n));
    // The next start: both players, each with the own saves, under the old names or the new.
    std::vector<std::string> told;
    const std::vector<Player> read = ReadBack(&told);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].score, 100);
    EXPECT_EQ(read[0].seconds, 30);
    EXPECT_EQ(read[1].score, 200);
    const bool renamed = read[0].name == "BOB";
    EXPECT_EQ(read[0].name, renamed ? "BOB" : "ANN");
    EXPECT_EQ(read[1].name, renamed ? "ANN" : "BOB");
    std::printf("killed at write %d: the rename %s\n", n, renamed ? "finished" : "undone");
    // No file of an old name is left: every file names the player of its Id, its copy of the
    // save before the same player's.
    ExpectEachFileIsItsPlayers();
    for (const Player& p : read) {
        const auto bak = InFile(CreateNewProfile(p.name)->FileName + ".AppProfile.bak");
        EXPECT_TRUE(bak.second == p.score || bak.second == p.score - 10 || bak.second == -1) << p.name;
    }
    // And nothing is left to finish.
    const std::vector<Player> again = ReadBack(&told);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].name, read[0].name);
    EXPECT_TRUE(told.empty()) << told[0];
}

INSTANTIATE_TEST_SUITE_P(KillPoints, RenameKillTest, ::testing::Range(1, kSwapWrites + 1), KillPointName);

// ANN renamed ZED and a new player named ANN in one visit, the game killed at each write: ANN's
// old files lie under the new ANN's Id until the rename moves them, and the new ANN never takes
// them, whatever the kill leaves (one game a test, as above).
class RenameAndNewKillTest : public PlayerFilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(RenameAndNewKillTest, ANewPlayerOfTheOldNameNeverTakesTheRenamedPlayersSaves) {
    WritePlayers({{"ANN", 100, 30}});
    const int n = GetParam();
    ASSERT_NO_FATAL_FAILURE(KillAt(RenameAndNew(), 350, n));
    // The renamed player keeps the saves under the old name or the new; the new ANN, where
    // the kill came after the list named them, starts with nothing.
    std::vector<std::string> told;
    const std::vector<Player> read = ReadBack(&told);
    ASSERT_GE(read.size(), 1u);
    ASSERT_LE(read.size(), 2u);
    EXPECT_EQ(read[0].score, 100);
    EXPECT_EQ(read[0].seconds, 30);
    const bool renamed = read[0].name == "ZED";
    EXPECT_EQ(read[0].name, renamed ? "ZED" : "ANN");
    if (read.size() == 2) {
        EXPECT_TRUE(renamed);
        EXPECT_EQ(read[1].name, "ANN");
        EXPECT_EQ(read[1].score, 0);
        EXPECT_EQ(read[1].seconds, 0);
    }
    std::printf("killed at write %d: the rename %s, %s new player\n", n, renamed ? "finished" : "undone",
                read.size() == 2 ? "with the" : "without the");
    ExpectEachFileIsItsPlayers();
    const std::vector<Player> again = ReadBack(&told);
    ASSERT_EQ(again.size(), read.size());
    EXPECT_EQ(again[0].name, read[0].name);
    EXPECT_EQ(again[0].score, 100);
    EXPECT_TRUE(told.empty()) << told[0];
}

INSTANTIATE_TEST_SUITE_P(KillPoints, RenameAndNewKillTest, ::testing::Range(1, kRenameAndNewWrites + 1), KillPointName);

TEST_F(PlayerFilesTest, APlayerLeftOutOfARebuiltListAndMadeAgainTakesNoneOfTheFilesLeft) {
    // Seven players' files and no list: the six with the most progress make the list, FAY, with
    // the least, is left out.
    std::vector<Player> seven;
    for (const char* name : {"AMY", "BEN", "CAT", "DAN", "EVE", "GUS", "FAY"})
        seven.push_back({name, 700 - 100 * static_cast<int>(seven.size()), 0});
    WritePlayers(seven);
    DeleteFile(Profiles() + "Profiles.dat");
    DeleteFile(Profiles() + "Profiles.dat.bak");
    const std::string fay = testsupport::ReadFileBytes(Profiles() + "70-65-89.AppProfile");

    // The message closed; AMY deleted; a new player FAY; OK.
    MenuScript s;
    s.Click(40, kInfoYes).Click(80, kMenuPlayers).Click(120, Slot(0)).Click(140, kPlayersDelete).Click(180, kInfoYes);
    s.Click(230, kPlayersNew).Name(270, "fay").Click(340, kPlayersOk);
    GameRun run = Run(s, 390);
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("FAY was left out"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Message to the player: Saves of an earlier player named FAY were found and moved to "
                              "the folder of deleted players' saves; FAY keeps none of them."),
              std::string::npos)
        << run.errors;
    // The earlier FAY's files are kept as they were; the new FAY has a save of her own.
    EXPECT_EQ(testsupport::ReadFileBytes(Profiles() + "Deleted/70-65-89.AppProfile"), fay);
    EXPECT_EQ(InFile("70-65-89.AppProfile"), std::make_pair(std::string("FAY"), 0));
    EXPECT_EQ(FileType(Profiles() + "70-65-89.AppProfile.bak"), 0);
    ExpectEachFileIsItsPlayers();
}

// A file of this build with the value of an entry changed by hand and its checks made again.
std::string Rechecked(const std::string& bytes, const std::string& entry, const std::string& value) {
    std::string text = bytes;
    const size_t at = text.find("\t" + entry + " = ") + entry.size() + 4;
    text.replace(at, text.find('\n', at) - at, value);
    auto root = ParseBlockFileText(text, "");
    for (const auto& node : root->SubFiles) {
        if (!node) continue;
        auto& children = node->SubFiles;
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [](const TBlockFilePtr& c) { return c && NamesEqual(c->name, "Check"); }),
                       children.end());
    }
    root->SubFiles.erase(std::remove_if(root->SubFiles.begin(), root->SubFiles.end(),
                                        [](const TBlockFilePtr& c) { return c && NamesEqual(c->name, "Check"); }),
                         root->SubFiles.end());
    AddContentChecks(root, true);
    return BlockFileToText(root);
}

TEST_F(PlayerFilesTest, FilesOfEarlierBuildsOrDamagedAreReadAndWrittenBackWhole) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* told;  // the message of the first start ("": none)
        std::vector<Player> read;
    };
    const std::string listOfEarlierBuild = "Settings{\n\tCurrProfile = \"65-78-78\"\n}\n";
    const Case cases[] = {
        {"a list of an earlier build without checks, a bit of a name flipped",
         [&] {
             testsupport::WriteFileBytes(Profiles() + "Profiles.dat",
                                         listOfEarlierBuild +
                                             "Profile{\n\tId = \"65-78-78\"\n\tName = \"AON\"\n}\n"
                                             "Profile{\n\tId = \"66-79-66\"\n\tName = \"BOB\"\n}\n");
             testsupport::WriteFileBytes(Profiles() + "65-78-78.AppProfile",
                                         "Data{\n\tName = \"ANN\"\n\tScore = 777\n}\n");
             testsupport::WriteFileBytes(Profiles() + "66-79-66.AppProfile",
                                         "Data{\n\tName = \"BOB\"\n\tScore = 5\n}\n");
         },
         "",
         {{"ANN", 777, 0}, {"BOB", 5, 0}}},
        {"names of an earlier build with characters that draw nothing",
         [&] {
             testsupport::WriteFileBytes(
                 Profiles() + "Profiles.dat",
                 EncodeBlockFileText(listOfEarlierBuild +
                                     "Profile{\n\tId = \"90-79-69-12288\"\n\tName = \"ZOE\u3000\"\n}\n"
                                     "Profile{\n\tId = \"8203-65-76\"\n\tName = \"\u200BAL\"\n}\n"));
             testsupport::WriteFileBytes(Profiles() + "90-79-69-12288.AppProfile",
                                         EncodeBlockFileText("Data{\n\tName = \"ZOE\u3000\"\n\tScore = 31\n}\n"));
             testsupport::WriteFileBytes(Profiles() + "8203-65-76.AppProfile",
                                         EncodeBlockFileText("Data{\n\tName = \"\u200BAL\"\n\tScore = 32\n}\n"));
         },
         "Characters that draw nothing are no longer part of names: the saves of ZOE and AL were kept and carried to "
         "the names as they are shown.",
         {{"ZOE", 31, 0}, {"AL", 32, 0}}},
        {"a save number no save reaches",
         [&] {
             WritePlayers({{"ANN", 600, 0}});
             const std::string file = Profiles() + "65-78-78.AppProfile";
             testsupport::WriteFileBytes(file, Rechecked(testsupport::ReadFileBytes(file), "SaveCount", "2147483648"));
         },
         "ANN's save was damaged. Kept: the levels played, the award counters, the kingdom, the awards. From the save "
         "before: level 1, score 590.",
         {{"ANN", 590, 0}}},
        {"a newer copy of the list that lacks players",
         [&] {
             // The list of three put back by hand over a newer one naming ANN alone, now its copy.
             WritePlayers({{"ANN", 1, 0}, {"BOB", 2, 0}, {"CY", 3, 0}});
             const std::string list = testsupport::ReadFileBytes(Profiles() + "Profiles.dat");
             std::string alone = list;
             const size_t from = alone.find("Profile{\n\tId = \"66-79-66\"");
             alone.erase(from, alone.rfind("Check = ") - from);
             testsupport::WriteFileBytes(Profiles() + "Profiles.dat.bak", Rechecked(alone, "SaveCount", "9"));
         },
         "The backup copy of the list of players was newer than the list itself: the newer list was taken. CY and BOB "
         "were not in it and were added back from the saves in the folder.",
         {{"ANN", 1, 0}, {"CY", 3, 0}, {"BOB", 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteDir(dir.file("user"));
        CreateDir(Profiles());
        c.plant();
        GameRun run = Run(MenuScript(), 20);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.errors.find("No save was found"), std::string::npos) << run.errors;
        if (*c.told) {
            EXPECT_NE(run.errors.find(std::string("Message to the player: ") + c.told), std::string::npos)
                << run.errors;
        } else {
            EXPECT_EQ(run.errors.find("Message to the player"), std::string::npos) << run.errors;
        }
        // Written back whole: every file there is as this build writes it, checks and numbers, and
        // within range.
        ExpectEachFileIsItsPlayers();
        for (const std::string& file : ReadDir(Profiles())) {
            if (!EndsWith(file, ".AppProfile") && file != "Profiles.dat") continue;
            const CheckedFile read = ReadCheckedFile(Profiles() + file);
            EXPECT_TRUE(read.good() && read.checked) << file;
            const int number =
                TrustedSaveNumber(read, file == "Profiles.dat" ? "Settings::SaveCount" : "Data::SaveCount");
            EXPECT_GT(number, 0) << file;
            EXPECT_LT(number, 100) << file;
        }
        // The next start reads the same, with nothing to tell.
        GameRun again = Run(MenuScript(), 20);
        ASSERT_EQ(again.status, 0);
        EXPECT_EQ(again.errors.find("Message to the player"), std::string::npos) << again.errors;
        const std::vector<Player> read = ReadBack();
        ASSERT_EQ(read.size(), c.read.size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].name, c.read[k].name);
            EXPECT_EQ(read[k].score, c.read[k].score);
        }
    }
}

// A list of this build whose checks hold, edited to name its players otherwise: no copy of the
// list names BOB (put back by hand from before BOB was made), or BOB's block is a second one of
// ANN's Id. BOB is added back from his files under the name they hold, and told on screen.
TEST_F(PlayerFilesTest, APlayerWhomNoCopyOfTheListNamesIsAddedBackAndTold) {
    const std::string bob = "Profile{\n\tId = \"66-79-66\"\n\tName = \"BOB\"\n";
    const std::string ann = "Profile{\n\tId = \"65-78-78\"\n\tName = \"ANN\"\n";
    // The list at path with BOB's block taken out or made ANN's, its checks made again.
    const auto edit = [&](const std::string& path, bool repeatAnn) {
        std::string text = testsupport::ReadFileBytes(path);
        const size_t at = text.find(bob);
        ASSERT_NE(at, std::string::npos) << path;
        if (repeatAnn) text.replace(at, bob.size(), ann);
        else text.erase(at, text.find("}\n", at) + 2 - at);
        const auto root = ParseBlockFileText(text, "");
        testsupport::WriteFileBytes(path, Rechecked(text, "SaveCount", GetBFString(root, "Settings::SaveCount")));
    };
    struct Case {
        const char* what;
        bool repeatAnn;
    };
    for (const Case& c : {Case{"no copy of the list names BOB", false}, Case{"BOB's block repeats ANN's Id", true}}) {
        SCOPED_TRACE(c.what);
        DeleteDir(dir.file("user"));
        CreateDir(Profiles());
        WritePlayers({{"ANN", 100, 30}, {"BOB", 200, 0}, {"CAT", 300, 0}});
        for (const char* list : {"Profiles.dat", "Profiles.dat.bak"}) edit(Profiles() + list, c.repeatAnn);
        ASSERT_TRUE(ReadCheckedFile(Profiles() + "Profiles.dat").good());

        GameRun run = Run(MenuScript(), 20);
        ASSERT_EQ(run.status, 0);
        EXPECT_NE(run.errors.find("Message to the player: BOB was not in the list of players and was added back from "
                                  "the saves in the folder."),
                  std::string::npos)
            << run.errors;
        ExpectEachFileIsItsPlayers();
        const std::vector<Player> read = ReadBack();
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0].name, "ANN");
        EXPECT_EQ(read[0].seconds, 30);
        EXPECT_EQ(read[1].name, "CAT");
        EXPECT_EQ(read[2].name, "BOB");
        EXPECT_EQ(read[2].score, 200);
        // The list was written again at once: the next start has nothing to tell.
        GameRun again = Run(MenuScript(), 20);
        ASSERT_EQ(again.status, 0);
        EXPECT_EQ(again.errors.find("Message to the player"), std::string::npos) << again.errors;
    }
}

// Files without a byte-order mark: one edited by hand in an editor that writes UTF-8 reads as
// UTF-8, one an earlier build wrote in Latin-1 as it always did, though its bytes are UTF-8 as
// well; nobody's files move, nothing is told.
TEST_F(PlayerFilesTest, FilesWithoutAByteOrderMarkReadAsTheyWereWritten) {
    struct Case {
        const char* what;
        std::string id, bytes;  // the player's Id, and the name's bytes in both files
        const char* read;
    };
    const Case cases[] = {
        {"a name edited by hand in UTF-8, an ideographic space at its end", "65-78-78", "ANN\xE3\x80\x80", "ANN"},
        {"an earlier build's Latin-1", "195-169", "\xC3\xA9", "\u00C3\u00A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteDir(dir.file("user"));
        CreateDir(Profiles());
        WriteOnePlayer(Profiles(), c.id, c.bytes, "Data{\n\tName = \"" + c.bytes + "\"\n\tScore = 123\n}\n");
        GameRun run = Run(MenuScript(), 20);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.errors.find("Message to the player"), std::string::npos) << run.errors;
        EXPECT_EQ(FileType(Profiles() + "Deleted"), 0);
        ExpectEachFileIsItsPlayers();
        const std::vector<Player> read = ReadBack();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].name, c.read);
        EXPECT_EQ(read[0].score, 123);
    }
}

}  // namespace
