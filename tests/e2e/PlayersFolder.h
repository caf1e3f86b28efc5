// A per-user folder of players for the end-to-end tests: the game's own folders pointed at a
// temporary one, players saved there as this build saves them, runs of the real game over it with
// an input script, and the players as the next start reads them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/MenuScript.h"
#include "support/CapturedOutput.h"
#include "engine/system/Paths.h"
#include "game/levels/Level.h"
#include "game/levels/LevelFiles.h"
#include "game/progress/PlayerNotices.h"
#include "game/progress/Profile.h"
#include "game/shell/ProfileManager.h"
#include "platform/Files.h"

namespace e2e {

// A player as a test makes and finds it.
struct Player {
    std::string name;
    int score = 0;
    int seconds = 0;  // the board's clock (0: no board)
};

// All a run printed: the engine's messages and warnings go to the error stream, the rest to the
// standard output.
inline std::string Said(const GameRun& run) { return run.output + run.errors; }

inline std::vector<std::string> NamesOf(const std::vector<Player>& players) {
    std::vector<std::string> names;
    for (const Player& p : players) names.push_back(p.name);
    return names;
}

// The run told the player this (on the console, and so on screen).
inline void ExpectTold(const GameRun& run, const std::string& text) {
    EXPECT_NE(Said(run).find("Message to the player: " + text), std::string::npos) << Said(run);
}

class PlayersFolderTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string oldFolder, oldBDir;

    void SetUp() override {
        oldFolder = AppDataFolder;
        oldBDir = bDir;
        AppDataFolder = dir.file("user/.Velkaro/Quiltora-2");
        bDir = testsupport::SourceDir() + "/data/";
        CreateDir(Profiles());
    }
    void TearDown() override {
        ResetProfileGlobals();
        AppDataFolder = oldFolder;
        bDir = oldBDir;
    }

    std::string Profiles() { return AppDataFolder + "/Profiles/"; }

    // The players saved twice as this build saves them (each save before scored 10 less, its
    // board 10 seconds earlier), the one at `current` playing.
    void WritePlayers(const std::vector<Player>& players, size_t current = 0) {
        auto writer = std::make_shared<TProfileManager>();
        for (const Player& p : players) writer->ProfilesList.push_back(CreateNewProfile(p.name));
        writer->SetCurrProfile(writer->ProfilesList[current]);
        writer->isProfilesRead = 1;
        for (int k = 0; k < 2; ++k) {
            for (size_t i = 0; i < players.size(); ++i) {
                auto& profile = writer->ProfilesList[i];
                profile->Level = 1;
                profile->Score = players[i].score - 10 + 10 * k;
                if (players[i].seconds == 0) continue;
                auto board = LoadLevel(bDir + "Game/Levels/Picross/Level-1.PACLevel");
                board->LevelSeconds = players[i].seconds - 10 + 10 * k;
                profile->CurrLevel = board;
            }
            ASSERT_EQ(writer->SaveAtEnd(), 0);
        }
        ResetProfileGlobals();
    }

    // Runs the game to `frames` after the main menu with the script; extra options before it; on
    // another data folder when one is given.
    GameRun Run(const MenuScript& script, int frames, const std::string& options = "", const std::string& data = "") {
        return RunGame(dir,
                       options + " --from-menu --menu-frames " + std::to_string(frames) + " --frames 20000" +
                           e2e::Script(dir, script.str()),
                       data);
    }

    // The players as the next start reads them (and repairs them), with what it tells and the
    // name of the one playing.
    std::vector<Player> ReadBack(std::vector<std::string>* told = nullptr, std::string* current = nullptr) {
        ResetProfileGlobals();
        auto reader = std::make_shared<TProfileManager>();
        testsupport::CaptureOutput();
        reader->OnSetup();
        testsupport::CapturedOutput();
        if (told) *told = PendingPlayerNotices();
        if (current) *current = Profile ? Profile->name : "";
        std::vector<Player> players;
        for (const auto& p : reader->ProfilesList)
            players.push_back({p->name, p->Score, p->CurrLevel ? p->CurrLevel->LevelSeconds : 0});
        ResetProfileGlobals();
        return players;
    }
};

}  // namespace e2e
