// Finding and running other programs, opening libraries at run time, and telling whether a desktop is
// there.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "platform/System.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFileBytes;
using testsupport::WriteScript;

TEST(SystemTest, FindProgramSearchesOnlyAbsoluteFoldersOfThePathForExecutables) {
    TempDir a, b;
    WriteFileBytes(a.file("tool"), "not executable");  // skipped: not executable
    WriteScript(b.file("tool"), "exit 0\n");
    WriteScript(b.file("other"), "exit 0\n");
    const std::string path = std::string("relative:") + ":" + a.path() + ":" + b.path();
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(FindProgram("tool"), b.file("tool"));
    EXPECT_EQ(FindProgram("missing"), "");
    EXPECT_EQ(FindProgram(b.file("other")), "");  // never a path
    EXPECT_EQ(FindProgram(""), "");

    // A program in the working folder is not found through an empty or relative PATH entry.
    ScopedEnv relative("PATH", ":.");
    EXPECT_EQ(FindProgram("tool"), "");
}

TEST(SystemTest, RunProgramPassesEveryArgumentAsItIsAndReadsTheAnswerBack) {
    TempDir dir;
    const std::string marker = dir.file("injected");
    WriteScript(dir.file("echo-args"), "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\nexit 3\n");
    const std::vector<std::string> args{dir.file("echo-args"), "two words", "$(touch " + marker + ")",
                                        "; touch " + marker,   "",          "line\nbreak"};
    int code = 0;
    EXPECT_EQ(RunProgram(args, &code),
              "[two words]\n[$(touch " + marker + ")]\n[; touch " + marker + "]\n[]\n[line\nbreak]\n");
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Standard input is empty: a program reading it ends at once.
    WriteScript(dir.file("cat-in"), "cat\necho done\n");
    EXPECT_EQ(RunProgram({dir.file("cat-in")}, &code), "done\n");
    EXPECT_EQ(code, 0);

    // A program that is not there (or no program) cannot be started.
    EXPECT_EQ(RunProgram({dir.file("nothing")}, &code), "");
    EXPECT_EQ(code, -1);
    EXPECT_EQ(RunProgram({}, &code), "");
    EXPECT_EQ(code, -1);
}

// The video driver asked for, the X display and the Wayland socket (null: unset), and what is
// expected of them.
struct DisplayCase {
    const char* driver;
    const char* display;
    const char* wayland;
    bool want;
};

// Runs `check` on each case with the three variables set as it says.
template <size_t N, class Check>
void ForEachDisplayCase(const DisplayCase (&cases)[N], Check check) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "-") + " " + (c.display ? c.display : "-") + " " +
                     (c.wayland ? c.wayland : "-"));
        ScopedEnv d("SDL_VIDEODRIVER", c.driver), x("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland);
        check(c);
    }
}

TEST(SystemTest, ALibraryOpenedAtRunTimeFillsEveryCallOrSaysWhatItLacks) {
    const char* (*version)() = nullptr;
    unsigned long (*checksum)(unsigned long, const unsigned char*, unsigned) = nullptr;
    std::string why;
    ASSERT_TRUE(OpenLibrary("libz.so.1", {LibraryCall("zlibVersion", version), LibraryCall("adler32", checksum)}, why))
        << why;
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(checksum(1, reinterpret_cast<const unsigned char*>("abc"), 3), 0x024d0127u);

    void (*missing)() = nullptr;
    EXPECT_FALSE(
        OpenLibrary("libz.so.1", {LibraryCall("zlibVersion", version), LibraryCall("no_such_call", missing)}, why));
    EXPECT_EQ(why, "libz.so.1 has no no_such_call");
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(OpenLibrary("libquiltora-not-there.so.1", {LibraryCall("zlibVersion", version)}, why));
    EXPECT_NE(why.find("libquiltora-not-there.so.1"), std::string::npos) << why;
}

TEST(SystemTest, NoDesktopWithoutADisplayOrUnderTheOffscreenAndDummyDrivers) {
    const DisplayCase cases[] = {
        {"offscreen", ":0", nullptr, false},
        {"dummy", nullptr, "wayland-0", false},
        {"OFFSCREEN,x11", ":0", "wayland-0", false},
        {"x11", nullptr, nullptr, false},
        {"x11", "", "", false},
        {nullptr, nullptr, nullptr, false},
        {"x11", ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
    };
    // Once SDL's video runs on the offscreen driver of the tests, no variable makes a desktop.
    const bool sdlOffscreen = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    ForEachDisplayCase(cases, [&](const DisplayCase& c) { EXPECT_EQ(DesktopAvailable(), c.want && !sdlOffscreen); });
}

TEST(SystemTest, TheGamesWindowNeedsADisplayNamedOrADriverThatNeedsNone) {
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {" ", nullptr, nullptr, false},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"offscreen", nullptr, nullptr, true},
        {"Dummy", nullptr, nullptr, true},
        {"kmsdrm", nullptr, nullptr, true},
        {"x11", nullptr, "wayland-0", false},
        {"x11", ":0", nullptr, true},
        {"wayland", ":0", nullptr, false},
        {"wayland", nullptr, "wayland-0", true},
        {"wayland,x11", ":0", nullptr, true},
        {"wayland, x11", nullptr, nullptr, false},
        {"x11,offscreen", nullptr, nullptr, true},
    };
    ForEachDisplayCase(cases, [](const DisplayCase& c) { EXPECT_EQ(WindowDisplayNamed(), c.want); });
}

// SDL's message box makes a line of the box of each line of its text: the text is broken to fit.
TEST(SystemTest, ADialogsTextIsBrokenIntoLinesThatFit) {
    const struct {
        const char* text;
        size_t columns;
        const char* lines;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly ten and more", 10, "exactly\nten and\nmore"},
        {"a /very/long/folder/name here", 8, "a\n/very/\nlong/\nfolder/\nname\nhere"},
        {"averyveryverylongword", 8, "averyver\nyverylon\ngword"},
        {"kept\n\nbreaks and wrapped", 8, "kept\n\nbreaks\nand\nwrapped"},
        {"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9", 9, "caf\xC3\xA9 caf\xC3\xA9\ncaf\xC3\xA9"},  // characters, not bytes
        {"blanks   between", 7, "blanks\nbetween"},
        {"", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapDialogText(c.text, c.columns), c.lines) << c.text;
    // The "already running" message with a long folder stays within the box's width.
    const std::string running = WrapDialogText(
        "Quiltora is already running for this user (its files are in /home/someone/.local/share/.Velkaro/"
        "Quiltora-2). Only one game at a time can use them, so this one closes; switch to the game that is open.",
        kPlainDialogColumns);
    size_t start = 0;
    while (start <= running.size()) {
        const size_t end = std::min(running.find('\n', start), running.size());
        EXPECT_LE(end - start, kPlainDialogColumns) << running;
        start = end + 1;
    }
}

TEST(SystemTest, APlainDialogNeedsADesktopAndCanBeReplaced) {
    // Headless (the tests' offscreen driver): nothing is shown, and nothing waits for a click.
    EXPECT_FALSE(ShowPlainDialog("Quiltora", "text"));
    std::string seen;
    SetPlainDialog([&](const std::string& title, const std::string& text) {
        seen = title + ": " + text;
        return true;
    });
    EXPECT_TRUE(ShowPlainDialog("Quiltora", "Already running"));
    EXPECT_EQ(seen, "Quiltora: Already running");
    SetPlainDialog(nullptr);
}

// The dialog for a time: closed by the player (here at once), it says so at once; left up, it is
// closed when the time is over, with whatever its process started to show it, and the caller goes
// on. Without a desktop nothing is shown and nothing waits.
TEST(SystemTest, APlainDialogForATimeIsClosedWhenTheTimeIsOver) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    EXPECT_FALSE(ShowPlainDialogFor("Quiltora", "text", 30));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    TempDir dir;
    SetPlainDialog([](const std::string& title, const std::string&) { return title == "OK at once"; });
    EXPECT_TRUE(ShowPlainDialogFor("OK at once", "text", 30));
    EXPECT_FALSE(ShowPlainDialogFor("Refused", "text", 30));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

    // Never answered; its box shown by a helper process of its own (as SDL's is on X11).
    const std::string helperPid = dir.file("helper.pid");
    SetPlainDialog([&](const std::string&, const std::string&) {
        const pid_t helper = fork();
        if (helper == 0) {
            for (;;) pause();
        }
        WriteFileBytes(helperPid, std::to_string(helper));
        for (;;) pause();
        return true;
    });
    const auto shown = Clock::now();
    EXPECT_TRUE(ShowPlainDialogFor("Quiltora", "Already running", 1));
    const auto waited = Clock::now() - shown;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, testsupport::Scaled(std::chrono::milliseconds(5000)));
    const pid_t helper = std::atoi(testsupport::ReadFileBytes(helperPid).c_str());
    ASSERT_GT(helper, 0);
    // The helper is gone too (reaped by init, or a zombie for a moment: no longer running).
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            const std::string stat = testsupport::ReadFileBytes("/proc/" + std::to_string(helper) + "/stat");
            return stat.empty() || stat.find(") Z ") != std::string::npos;
        },
        std::chrono::seconds(5), std::chrono::milliseconds(20)));
    SetPlainDialog(nullptr);
}

}  // namespace
