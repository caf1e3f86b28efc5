// A long run of the real executable at the fixed clock: an input script loops over the screens
// (the game screen with a level in play, the game panel's options, Replay and its question, Menu
// back to the main menu, the main menu's options and players pop-ups, Play and the continue
// pop-up back into the level) while the harness's "--timings" lines give the clock, the CPU time
// and the resident memory every second of play. Resident memory must stay flat from one round of
// the loop to the next.
//
// In the test suite the run is three short rounds long. QUILTORA_LONG_RUN_MINUTES=N runs N
// minutes of play instead and prints a table of the figures, frame times included
// (tools/long-run does that).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "game/levels/Level.h"
#include "game/levels/LevelFiles.h"
#include "game/levels/Tile.h"
#include "platform/Files.h"

namespace {

using namespace e2e;

// Places on the 1024 x 768 picture: the main menu's buttons, the players pop-up's OK, the
// continue pop-up's Continue, the game panel's menu button (right of the picture in the wide
// window), the options' OK, Menu and Replay, the question's Yes; a cell of level 1 (5 x 5).
struct Point {
    int x, y;
};
constexpr Point kMenuPlay{512, 374}, kMenuOptions{512, 446}, kMenuPlayers{512, 518};
constexpr Point kPlayersOk{512, 594}, kContinue{512, 356};
constexpr Point kGameMenu{1059, 708};
constexpr Point kOptionsOk{518 + 58, 557 + 24}, kOptionsMenu{262 + 58, 557 + 24}, kOptionsReplay{646 + 58, 557 + 24};
constexpr Point kQuestionYes{402, 458};
Point Cell(int column, int row) { return {385 + 72 * column, 276 + 72 * row}; }

// One round of the loop, in frames from its start, the level's board in play there: two cells of
// level 1's full third row uncovered, the level replayed from the panel's options, three other
// cells of that row uncovered, back to the main menu through the options' Menu, the main menu's
// options and players pop-ups opened and closed with OK, and the level continued from Play. The
// board is in play again at the round's end. The test suite's short round leaves out the replay
// (the five cells are clicked one after the other, uncovered or not) and the main menu's pop-ups:
// still a new level entry each round (the game screen's background and the level music change).
// The game panel's menu button answers about 440 frames after a level is entered, which sets the
// short round's length.
constexpr int kReplayFrames = 410, kPopUpFrames = 200;
constexpr int kRound = 1280, kShortRound = kRound - kReplayFrames - kPopUpFrames;

int AddRound(std::string& script, int start, bool full) {
    const int shift = full ? 0 : -kReplayFrames;
    auto line = [&](int at, const std::string& event) { script += std::to_string(start + at) + " " + event + "\n"; };
    auto click = [&](int at, Point p) {
        line(at, "move " + std::to_string(p.x) + " " + std::to_string(p.y));
        line(at + 1, "down 1");
        line(at + 2, "up 1");
    };
    click(0, Cell(2, 2));
    click(8, Cell(3, 2));
    if (full) {
        click(30, kGameMenu);
        click(75, kOptionsReplay);
        click(120, kQuestionYes);
        // The game screen comes again and its tiles fly in.
    }
    click(shift + 440, Cell(0, 2));
    click(shift + 448, Cell(1, 2));
    click(shift + 456, Cell(4, 2));
    click(shift + 480, kGameMenu);
    click(shift + 525, kOptionsMenu);
    // The main menu cross-fades in and its buttons appear.
    if (full) {
        click(660, kMenuOptions);
        click(705, kOptionsOk);
        click(760, kMenuPlayers);
        click(805, kPlayersOk);
    }
    const int play = full ? 860 : shift + 660;
    click(play, kMenuPlay);
    click(play + 45, kContinue);
    return full ? kRound : kShortRound;
}

// One "frames" line of the harness.
struct Sample {
    int frame = 0;
    double ms = 0, cpu = 0;
    long rssKb = 0;
};

// What one round of the loop cost: its resident memory at the end, and per frame the wall time
// and the CPU time of the whole process.
struct RoundFigures {
    long rssKb = 0;
    double msPerFrame = 0, cpuPerFrame = 0;
};

std::vector<RoundFigures> Rounds(const std::vector<Sample>& samples, const std::vector<int>& starts) {
    std::vector<RoundFigures> figures;
    auto at = [&](int frame) {
        // The last sample at or before the frame.
        const Sample* found = nullptr;
        for (const Sample& s : samples)
            if (s.frame <= frame) found = &s;
        return found;
    };
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const Sample* a = at(starts[k]);
        const Sample* b = at(starts[k + 1]);
        if (!a || !b || b->frame <= a->frame) break;
        const double frames = b->frame - a->frame;
        figures.push_back({b->rssKb, (b->ms - a->ms) / frames, (b->cpu - a->cpu) / frames});
    }
    return figures;
}

// Level 1's progress file of the player, uncovered cells as (column, row).
std::vector<std::pair<int, int>> Uncovered(const testsupport::TempDir& dir) {
    const std::string folder = dir.file("user/.Velkaro/Quiltora-2/Profiles");
    std::vector<std::pair<int, int>> cells;
    for (const std::string& name : ReadDir(folder)) {
        if (name.size() < 9 || name.substr(name.size() - 9) != ".PACLEVEL") continue;
        auto level = LoadPacLevel(folder + "/" + name);
        if (!level) continue;
        for (int y = 0; y < level->Rows; ++y)
            for (int x = 0; x < level->Cols; ++x)
                if (auto t = level->Tile.At(0, x, y); t && t->isCovered == 0) cells.emplace_back(x, y);
    }
    return cells;
}

TEST(LongRunTest, MemoryStaysFlatOverRoundsOfTheScreens) {
    const char* minutesEnv = std::getenv("QUILTORA_LONG_RUN_MINUTES");
    const double minutes = minutesEnv ? std::atof(minutesEnv) : 0;
    const bool longRun = minutes > 0;
    // The suite's run, 2380 frames (a minute to a minute and a half here): three short rounds,
    // the first of which warms up (screens, pictures and the renderer's code met for the first
    // time).
    const int rounds = longRun ? std::max(3, static_cast<int>(minutes * 3600 / kRound)) : 3;

    // --level 1 puts a player on level 1 once the main menu has come; its board is in play 360
    // frames later. The script counts from the main menu; the run ends at the last round's end.
    std::vector<int> starts{370};
    std::string script;
    for (int k = 0; k < rounds; ++k) starts.push_back(starts.back() + AddRound(script, starts.back(), longRun));
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("input.txt"), script);
    // The player has declined the newsletter: should it be switched on (the game ships it off),
    // the window it shows after half an hour on the game screen would hold the rest of a long run
    // in its own loop (the loop's clicks miss its buttons).
    std::filesystem::create_directories(dir.file("user/.Velkaro/Quiltora-2"));
    testsupport::WriteFileBytes(dir.file("user/.Velkaro/Quiltora-2/DontShowMeNewsLetter.txt"),
                                "Dont show newsletter in this game");
    // At most half a second a frame (a heavily loaded machine), and the start-up.
    const int limit = 300 + starts.back() / 2;
    const std::string command = testsupport::Timeout(limit) + Quote(testsupport::GameExe()) + " --data " +
                                Quote(testsupport::SourceDir() + "/data") + " --user-dir " + Quote(dir.file("user")) +
                                " --fixed-delta --timings --level 1 --from-menu --menu-frames " +
                                std::to_string(starts.back()) + " --input " + Quote(dir.file("input.txt")) + " 2>&1";
    // Read as it comes: a long run shows each round's figures when the round is over.
    FILE* game = popen(command.c_str(), "r");
    ASSERT_TRUE(game);
    std::string output;
    std::vector<Sample> samples;
    size_t shown = 0;
    if (longRun) std::printf("round  play-minutes  rss-MB  wall-ms/frame  cpu-ms/frame\n");
    auto show = [&](size_t k, const RoundFigures& f) {
        std::printf("%5zu  %12.1f  %6.1f  %13.2f  %12.2f\n", k + 1, (starts[k + 1] - starts[0]) / 3600.0,
                    static_cast<double>(f.rssKb) / 1024.0, f.msPerFrame, f.cpuPerFrame);
        std::fflush(stdout);
    };
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, game)) {
        output += buffer;
        Sample s;
        if (std::sscanf(buffer, "frames %d %lf %lf %ld", &s.frame, &s.ms, &s.cpu, &s.rssKb) == 4) {
            // The harness counts frames from the start: the rounds' from the main menu.
            s.frame -= TimingFrame(output, "main-menu");
            samples.push_back(s);
        }
        if (!longRun || samples.empty() || shown + 1 >= starts.size() || samples.back().frame < starts[shown + 1])
            continue;
        const std::vector<RoundFigures> done = Rounds(samples, {starts[shown], starts[shown + 1]});
        if (!done.empty()) show(shown, done[0]);
        ++shown;
    }
    const int status = pclose(game);
    // The last round ends on the run's last frame, after the last line of figures.
    if (longRun) {
        const std::vector<RoundFigures> all = Rounds(samples, starts);
        for (; shown < all.size(); ++shown) show(shown, all[shown]);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output.substr(0, 2000);
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output.substr(0, 2000);

    // The loop went round every time: the level left behind holds the three cells uncovered after
    // its last replay (without replays the whole row), and the run ended with it continued.
    const std::vector<std::pair<int, int>> afterReplay{{0, 2}, {1, 2}, {4, 2}};
    const std::vector<std::pair<int, int>> row{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    EXPECT_EQ(Uncovered(dir), longRun ? afterReplay : row);

    // Resident memory at the end of every round after the warm-up stays within a few MB of the
    // warm-up round's end. Still growing by design, a little: each level-music track's file is
    // read at its first level and kept (about 60 kB each, six tracks; it plays as a stream).
    // Measured on this run (nine runs on the loaded development machine): the later rounds ended
    // between 2.1 MB below and 1.6 MB above the warm-up's end. Leaks this check is there for: a
    // game-screen background kept at each level (about 8 MB a round), a music track kept
    // converted for the sound device at each level (about 4 MB a round, more as the heap seldom
    // reused the space: the game that kept them grew by 33 MB over the two rounds).
    // The storage of a large picture's texture is taken from the heap (it is touched ahead of its
    // upload), and what a screen let go stays resident until the next switch's trim: a round's
    // end can hold one map picture's storage more than another's (rounds measured 142.0, 148.3
    // and 143.5 MB). The tolerance covers that one picture; the 8 MB a round of a kept background
    // still shows by the third round.
    // Frame times are printed by the long run (tools/long-run), not checked.
    const std::vector<RoundFigures> figures = Rounds(samples, starts);
    ASSERT_EQ(static_cast<int>(figures.size()), rounds);
    if (!longRun) {
        std::printf("resident MB at the rounds' ends:");
        for (const RoundFigures& f : figures) std::printf(" %.1f", static_cast<double>(f.rssKb) / 1024.0);
        std::printf("\n");
    }
    constexpr long kToleranceKb = 10 * 1024;
#if defined(__SANITIZE_ADDRESS__)
    // Built with AddressSanitizer the game's memory grows by design: freed blocks wait in the
    // sanitizer's quarantine, so its resident memory says nothing of a leak (the loop above still
    // ran under the sanitizer's checks).
    GTEST_SKIP() << "resident memory is not checked under AddressSanitizer (its quarantine grows)";
#endif
    for (size_t k = 1; k < figures.size(); ++k)
        EXPECT_LE(figures[k].rssKb, figures[0].rssKb + kToleranceKb) << "resident memory grew by round " << k + 1;
}

}  // namespace
