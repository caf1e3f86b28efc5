#include "platform/Files.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "support/AddressSpaceLimit.h"
#include "support/OggSilence.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

using testsupport::TempDir;

TEST(Files, TextRoundTripsChooseEncodingByContent) {
    TempDir dir;
    // Latin-1 when every character fits, with no mark.
    ASSERT_TRUE(SaveText("caf\xc3\xa9\nline", dir.file("l1.txt")));
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("l1.txt")), "caf\xe9\nline");
    EXPECT_EQ(LoadText(dir.file("l1.txt")), "caf\xc3\xa9\nline");
    // UTF-16LE with a mark otherwise, including characters beyond the basic plane.
    std::string wide = "z\xe2\x82\xac\xf0\x9f\x98\x80";
    ASSERT_TRUE(SaveText(wide, dir.file("w.txt")));
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("w.txt")).substr(0, 4), std::string("\xFF\xFEz\0", 4));
    EXPECT_EQ(LoadText(dir.file("w.txt")), wide);
    // Text that begins with the characters of a byte-order mark in Latin-1 comes back as it
    // was (found by fuzzing: a key file whose first group was named so read back empty, and
    // its next save lost every group).
    for (const std::string text : {"\xc3\xbf\xc3\xbe {", "\xc3\xbe\xc3\xbfx", "\xc3\xaf\xc2\xbb\xc2\xbf!"}) {
        ASSERT_TRUE(SaveText(text, dir.file("m.txt")));
        EXPECT_EQ(LoadText(dir.file("m.txt")), text);
    }
    ASSERT_TRUE(SaveText("\xc3\xbf", dir.file("m.txt")));  // one such character alone stays Latin-1
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("m.txt")), "\xFF");
}

// Below the folder a player may edit by hand, a text without a mark reads as UTF-8 where its
// bytes are UTF-8 (what an editor writes), else as Latin-1; everywhere else as Latin-1. What the
// game writes reads back as it was written in both places.
TEST(Files, TextsAPlayerMayEditByHandReadAsUtf8WhereTheyAreUtf8) {
    TempDir dir;
    CreateDir(dir.file("user"));
    SetHandEditedFolder(dir.file("user"));
    const struct {
        const char* what;
        std::string bytes, asUtf8, asLatin1;
    } cases[] = {
        {"UTF-8 without a mark", "ANN\xE3\x80\x80", "ANN\u3000", "ANN\u00E3\u0080\u0080"},
        {"Latin-1 that is no UTF-8", "JOS\xC9", "JOS\u00C9", "JOS\u00C9"},
        {"a UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9", "\u00E9", "\u00E9"},
        {"plain ASCII", "ANN", "ANN", "ANN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFileBytes(dir.file("user/t.txt"), c.bytes);
        testsupport::WriteFileBytes(dir.file("data.txt"), c.bytes);
        EXPECT_EQ(LoadText(dir.file("user/t.txt")), c.asUtf8);
        EXPECT_EQ(LoadText(dir.file("user/../data.txt")), c.asLatin1);
        EXPECT_EQ(DecodeText(c.bytes), c.asLatin1);
    }
    // Latin-1 whose bytes are UTF-8 as well ("Ã©" is the UTF-8 of "é") is written with a mark.
    for (const char* text : {"\u00C3\u00A9", "caf\u00C3\u00A9 \u00C2\u00AB"}) {
        ASSERT_TRUE(SaveText(text, dir.file("user/s.txt")));
        EXPECT_EQ(LoadText(dir.file("user/s.txt")), text);
        ASSERT_TRUE(SaveText(text, dir.file("s.txt")));
        EXPECT_EQ(LoadText(dir.file("s.txt")), text);
    }
    EXPECT_TRUE(isLatin1ReadAsUtf8("\xC3\xA9"));
    EXPECT_FALSE(isLatin1ReadAsUtf8("caf\xE9"));
    EXPECT_FALSE(isLatin1ReadAsUtf8("cafe"));
    SetHandEditedFolder("");
    EXPECT_EQ(LoadText(dir.file("user/t.txt")), "ANN");
}

TEST(Files, LoadTextDetectsByteOrderMarks) {
    TempDir dir;
    testsupport::WriteFileBytes(dir.file("u8.txt"), "\xEF\xBB\xBF\xc3\xa9");
    testsupport::WriteFileBytes(dir.file("be.txt"), std::string("\xFE\xFF\x00\x41\x20\xAC", 6));
    EXPECT_EQ(LoadText(dir.file("u8.txt")), "\xc3\xa9");
    EXPECT_EQ(LoadText(dir.file("be.txt")), "A\xe2\x82\xac");
    bool ok = true;
    EXPECT_EQ(LoadText(dir.file("missing.txt"), &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SaveText("x", dir.file("no/such/folder/x.txt")));
}

TEST(Files, PathsResolveWithoutRegardToCase) {
    TempDir dir;
    testsupport::WriteFileBytes(dir.file("Game/PlayField/GridSizes.txt"), "1");
    EXPECT_EQ(FileType(dir.file("game/playfield/gridsizes.TXT")), 1);
    EXPECT_EQ(FileType(dir.file("GAME/playField")), 2);
    EXPECT_EQ(FileType(dir.file("game/nothing.txt")), 0);
    EXPECT_EQ(LoadText(dir.file("GAME/PLAYFIELD/GRIDSIZES.TXT")), "1");
    EXPECT_EQ(ResolvePath(dir.file("game/playfield/x/y")), dir.file("Game/PlayField/x/y"));
}

// A lookup without regard to case finds what a folder holds now, however often that folder was
// looked in before: a name added there, the folder replaced by another of its name, a link to it
// turned to another folder.
TEST(Files, ALookupWithoutRegardToCaseSeesTheFolderAsItIsNow) {
    TempDir dir;
    testsupport::WriteFileBytes(dir.file("Game/Old.txt"), "1");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FileType(dir.file("game/new.TXT")), 0);
    EXPECT_FALSE(FolderMayHold(dir.file("Game"), "new.TXT"));
    EXPECT_TRUE(FolderMayHold(dir.file("Game"), "OLD.txt"));
    EXPECT_TRUE(FolderMayHold(dir.file("Nowhere"), "old.txt")) << "a folder that cannot be listed may hold it";
    testsupport::WriteFileBytes(dir.file("Game/New.txt"), "2");
    EXPECT_TRUE(FolderMayHold(dir.file("Game"), "new.TXT"));
    EXPECT_EQ(FileType(dir.file("game/new.TXT")), 1);
    EXPECT_EQ(LoadText(dir.file("game/NEW.txt")), "2");

    ASSERT_TRUE(RenameFile(dir.file("Game"), dir.file("Was")));
    testsupport::WriteFileBytes(dir.file("Game/Other.txt"), "3");
    EXPECT_EQ(FileType(dir.file("game/new.TXT")), 0);
    EXPECT_EQ(FileType(dir.file("game/OTHER.txt")), 1);

    testsupport::WriteFileBytes(dir.file("A/First.txt"), "a");
    testsupport::WriteFileBytes(dir.file("B/Second.txt"), "b");
    ASSERT_EQ(::symlink(dir.file("A").c_str(), dir.file("Link").c_str()), 0);
    EXPECT_EQ(FileType(dir.file("Link/first.TXT")), 1);
    EXPECT_EQ(FileType(dir.file("Link/second.TXT")), 0);
    EXPECT_FALSE(FolderMayHold(dir.file("Link"), "second.TXT"));
    ASSERT_EQ(::unlink(dir.file("Link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("B").c_str(), dir.file("Link").c_str()), 0);
    EXPECT_TRUE(FolderMayHold(dir.file("Link"), "second.TXT"));
    EXPECT_EQ(FileType(dir.file("Link/first.TXT")), 0);
    EXPECT_EQ(LoadText(dir.file("Link/SECOND.txt")), "b");
}

// Lookups on several threads (the picture workers beside the frame loop) in more folders than are
// kept: each one's listing stays whole while it reads it, though another drops it from the kept ones.
TEST(Files, LookupsOnManyThreadsEachKeepTheListingTheyRead) {
    TempDir dir;
    constexpr int kFolders = 12;
    for (int f = 0; f < kFolders; ++f)
        for (int n = 0; n < 40; ++n)
            testsupport::WriteFileBytes(dir.file("F" + std::to_string(f) + "/Name" + std::to_string(n) + ".txt"), "x");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1500; ++i) {
                const int f = (i * 5 + t) % kFolders;
                const std::string base = dir.file("f" + std::to_string(f));
                if (FileType(base + "/NAME" + std::to_string(i % 40) + ".TXT") != 1) ++wrong;
                if (FileType(base + "/name" + std::to_string(i % 40) + ".md") != 0) ++wrong;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Files, PathSplittingAndContainment) {
    EXPECT_EQ(ExtractDir("a/b/c.txt"), "a/b");
    EXPECT_EQ(StripDir("a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractExt("a/b.d/c"), "");
    EXPECT_EQ(ExtractExt("a/b/c.tar.gz"), "gz");
    EXPECT_EQ(StripExt("a/b/c.txt"), "a/b/c");
    EXPECT_EQ(StripAll("a/b/c.txt"), "c");
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    EXPECT_TRUE(PathIsInside("/data", "images/x.png"));
    EXPECT_FALSE(PathIsInside("/data", "../etc/passwd"));
    EXPECT_FALSE(PathIsInside("/data", "/etc/passwd"));
    EXPECT_FALSE(PathIsInside("/data", "a/../../x"));
}

namespace {

// The Files helpers of one game per folder, killed saves and write errors.

// A child process that holds the lock on path until it is killed; returns its pid once the lock
// is held.
pid_t HoldLockInChild(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        bool busy = false;
        const char ok = LockFileExclusive(path, busy) >= 0 ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) _exit(2);
        for (;;) ::pause();
    }
    char ok = 0;
    if (::read(ready[0], &ok, 1) != 1 || !ok) return -1;
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

}  // namespace

TEST(Files, ALockIsHeldByOneProcessAtATimeAndGoesWithItsProcess) {
    TempDir dir;
    const std::string path = dir.file("Game.lock");
    const pid_t holder = HoldLockInChild(path);
    ASSERT_GT(holder, 0);
    bool busy = false;
    EXPECT_EQ(LockFileExclusive(path, busy), -1);
    EXPECT_TRUE(busy);

    // Killed, however hard: the lock goes with it.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    const int fd = LockFileExclusive(path, busy);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(busy);

    // A program started while the lock is held does not inherit it: once the holder lets go (by
    // closing, as at its end) the lock is free although the program still runs (for five seconds,
    // stretched on a slow machine).
    // The pipe's end closes at the exec, so the read below returns once the program runs (a wait of
    // fixed length lost the race on a loaded machine, the child still before its exec).
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const std::string seconds = std::to_string(testsupport::Scaled(5));
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(execed[0]);
        ::execl("/bin/sleep", "sleep", seconds.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(execed[1]);
    char none;
    EXPECT_EQ(::read(execed[0], &none, 1), 0);
    ::close(execed[0]);
    ::close(fd);
    const int again = LockFileExclusive(path, busy);
    EXPECT_GE(again, 0) << "the program started by the holder kept the lock";
    EXPECT_EQ(::waitpid(program, nullptr, WNOHANG), 0) << "the program ended before the lock was looked at";
    UnlockFile(again);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);

    // A folder where the lock file cannot be made: no lock, and not busy either.
    EXPECT_EQ(LockFileExclusive(dir.file("missing/Game.lock"), busy), -1);
    EXPECT_FALSE(busy);
}

// A signal that interrupts the lock's open or its flock (EINTR, as a network or user-space file
// system gives) is no lock that cannot be taken: both are made again, and the lock is held.
TEST(Files, AnInterruptedLockIsTakenAllTheSame) {
    TempDir dir;
    const std::string path = dir.file("Game.lock");
    for (const char* interrupted : {"open", "flock"}) {
        SCOPED_TRACE(interrupted);
        int asked = 0;
        SetInterruptHook([&](const std::string& at, std::string_view call) {
            return at == path && call == interrupted && ++asked <= 3;
        });
        bool busy = true;
        const int fd = LockFileExclusive(path, busy);
        SetInterruptHook(nullptr);
        EXPECT_EQ(asked, 4);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_FALSE(busy);
        // Held for real: another process finds it busy.
        const pid_t other = ::fork();
        if (other == 0) {
            bool otherBusy = false;
            _exit(LockFileExclusive(path, otherBusy) < 0 && otherBusy ? 0 : 1);
        }
        int status = -1;
        ::waitpid(other, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        UnlockFile(fd);
    }
    // The same under --fail-writes interrupted, which interrupts each call once.
    FailWritesBelow(dir.path(), WriteFault::Interrupted);
    bool busy = true;
    const int fd = LockFileExclusive(path, busy);
    FailWritesBelow("", WriteFault::None);
    EXPECT_GE(fd, 0);
    EXPECT_FALSE(busy);
    UnlockFile(fd);
}

// A folder held open keeps every file function below its name in that very folder: after the
// link it was reached by is pointed at another folder, saves, renames, second names, removals,
// new folders, reads and listings all happen in the held one, the other is left byte for byte
// as it was, and the move is known. A path beside the held folder goes where it leads.
TEST(Files, AHeldFolderKeepsItsFilesWhereItWasTakenWhenItsLinkChanges) {
    TempDir dir;
    CreateDir(dir.file("x"));
    CreateDir(dir.file("y"));
    testsupport::WriteFileBytes(dir.file("x/a.dat"), "x-a");
    testsupport::WriteFileBytes(dir.file("y/a.dat"), "y-a");
    testsupport::WriteFileBytes(dir.file("y/gone.dat"), "y-gone");
    testsupport::WriteFileBytes(dir.file("x/gone.dat"), "x-gone");
    ASSERT_EQ(::symlink(dir.file("x").c_str(), dir.file("link").c_str()), 0);
    const std::string held = dir.file("link");
    ASSERT_TRUE(HoldFolder(held));
    EXPECT_FALSE(isHeldFolderMoved(held));
    // Pointed elsewhere, as a player (or another program) may do while the game runs.
    ASSERT_EQ(::symlink(dir.file("y").c_str(), dir.file("link.new").c_str()), 0);
    ASSERT_EQ(::rename(dir.file("link.new").c_str(), held.c_str()), 0);
    EXPECT_TRUE(isHeldFolderMoved(held));
    const auto y = [&] {
        std::vector<std::string> files;
        for (const std::string& name : ReadDir(dir.file("y")))
            files.push_back(name + "=" + testsupport::ReadFileBytes(dir.file("y/" + name)));
        return files;
    };
    const auto yBefore = y();

    std::string read;
    EXPECT_TRUE(LoadBytes(held + "/a.dat", read, FileKind::PlayerFile));
    EXPECT_EQ(read, "x-a");
    EXPECT_EQ(FileType(held + "/gone.dat"), 1);
    EXPECT_TRUE(SaveBytes(held + "/a.dat", "new"));
    EXPECT_TRUE(RenameFile(held + "/a.dat", held + "/b.dat"));
    EXPECT_TRUE(LinkFile(held + "/b.dat", held + "/b.dat.bak"));
    EXPECT_TRUE(CopyFile(held + "/b.dat", held + "/c.dat"));
    EXPECT_TRUE(DeleteFile(held + "/gone.dat"));
    EXPECT_TRUE(CreateDir(held + "/Deleted/old"));
    EXPECT_TRUE(SaveText("kept", held + "/Deleted/old/d.txt"));
    EXPECT_EQ(FileStamp(held + "/b.dat").size, 3);
    EXPECT_EQ(ReadDir(held), (std::vector<std::string>{"Deleted", "b.dat", "b.dat.bak", "c.dat"}));
    bool busy = false;
    const int lock = LockFileExclusive(held + "/Game.lock", busy);
    EXPECT_GE(lock, 0);
    UnlockFile(lock);

    EXPECT_EQ(y(), yBefore);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("x/b.dat")), "new");
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("x/b.dat.bak")), "new");
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("x/c.dat")), "new");
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("x/Deleted/old/d.txt")), "kept");
    EXPECT_EQ(FileType(dir.file("x/gone.dat")), 0);
    EXPECT_EQ(FileType(dir.file("x/Game.lock")), 1);

    // Let go, the name leads where it leads again.
    ReleaseHeldFolders();
    EXPECT_FALSE(isHeldFolderMoved(held));
    EXPECT_TRUE(SaveBytes(held + "/z.dat", "z"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("y/z.dat")), "z");
}

TEST(Files, LeftoverTemporaryFilesOfOtherProcessesAreRemoved) {
    long pid = 0;
    EXPECT_TRUE(IsTempFileName("a.AppProfile.tmp-123", &pid));
    EXPECT_EQ(pid, 123);
    for (const char* name : {"a.tmp-", "a.tmp-12x", ".tmp-12", "a.tmp-1234567890", "a.tmp", "a.AppProfile"})
        EXPECT_FALSE(IsTempFileName(name)) << name;

    TempDir dir;
    const pid_t dead = ::fork();
    if (dead == 0) _exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string own = "own.tmp-" + std::to_string(::getpid());
    const std::string ofDead = "dead.tmp-" + std::to_string(dead);
    const std::string ofLive = "live.tmp-1";  // init runs as long as the system does
    for (const std::string& name : {own, ofDead, ofLive, std::string("keep.dat")})
        testsupport::WriteFileBytes(dir.file(name), "x");
    ::mkdir(dir.file("folder.tmp-77").c_str(), 0755);

    // Only the processes that ended, in a folder other programs write in too.
    EXPECT_EQ(RemoveLeftoverTempFiles(dir.path(), true), std::vector<std::string>{ofDead});
    // Every other process's, in a folder the game holds; never this process's own, never a folder.
    EXPECT_EQ(RemoveLeftoverTempFiles(dir.path(), false), std::vector<std::string>{ofLive});
    EXPECT_EQ(ReadDir(dir.path()), (std::vector<std::string>{"folder.tmp-77", "keep.dat", own}));
}

// A write whose system calls a signal interrupts (EINTR), or that takes fewer bytes than it was
// given, as network and user-space file systems do, is made again and goes on: a save, a rename,
// a second name and a removal all get through with every byte, and nothing is left behind. A hook
// that gives EINTR is asked again likewise; one that gives it for good, or another error, fails.
TEST(Files, AnInterruptedOrShortWriteIsMadeAgainAndLosesNothing) {
    TempDir dir;
    std::string bytes;
    for (int k = 0; k < 100000; ++k) bytes += static_cast<char>('a' + k % 26);
    FailWritesBelow(dir.path(), WriteFault::Interrupted);
    EXPECT_TRUE(SaveBytes(dir.file("a.txt"), bytes));
    EXPECT_TRUE(SaveBytes(dir.file("a.txt"), bytes + "!"));
    EXPECT_TRUE(RenameFile(dir.file("a.txt"), dir.file("b.txt")));
    EXPECT_TRUE(LinkFile(dir.file("b.txt"), dir.file("c.txt")));
    EXPECT_TRUE(SaveBytes(dir.file("d.txt"), "gone"));
    EXPECT_TRUE(DeleteFile(dir.file("d.txt")));
    EXPECT_EQ(LastWriteError(), 0);
    FailWritesBelow("", WriteFault::None);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("b.txt")), bytes + "!");
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("c.txt")), bytes + "!");
    EXPECT_EQ(ReadDir(dir.path()), (std::vector<std::string>{"b.txt", "c.txt"}));

    int calls = 0;
    SetWriteFaultHook([&](const std::string&, FileWrite) { return ++calls % 2 == 1 ? EINTR : 0; });
    EXPECT_TRUE(SaveBytes(dir.file("b.txt"), "once"));
    EXPECT_TRUE(RenameFile(dir.file("b.txt"), dir.file("e.txt")));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("e.txt")), "once");
    SetWriteFaultHook([](const std::string&, FileWrite) { return EINTR; });
    EXPECT_FALSE(SaveBytes(dir.file("e.txt"), "never"));
    EXPECT_EQ(LastWriteError(), EINTR);
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("e.txt")), "once");
}

TEST(Files, WriteErrorsAreToldAndCanBeInjected) {
    TempDir dir;
    ASSERT_TRUE(SaveBytes(dir.file("a.txt"), "old"));
    EXPECT_EQ(LastWriteError(), 0);
    EXPECT_FALSE(SaveBytes(dir.file("missing/a.txt"), "x"));
    EXPECT_EQ(WriteErrorText(LastWriteError()), "the game's folder is missing");

    // A full disk: writing fails, the old file stays whole, no temporary file is left.
    SetWriteFaultHook([](const std::string&, FileWrite what) { return what == FileWrite::Save ? ENOSPC : 0; });
    EXPECT_FALSE(SaveBytes(dir.file("a.txt"), "new"));
    EXPECT_EQ(LastWriteError(), ENOSPC);
    EXPECT_EQ(WriteErrorText(LastWriteError()), "the disk is full");
    EXPECT_TRUE(RenameFile(dir.file("a.txt"), dir.file("b.txt")));
    // A read-only folder: renaming and removing fail too.
    SetWriteFaultHook([](const std::string&, FileWrite) { return EROFS; });
    EXPECT_FALSE(RenameFile(dir.file("b.txt"), dir.file("a.txt")));
    EXPECT_FALSE(DeleteFile(dir.file("b.txt")));
    EXPECT_EQ(WriteErrorText(LastWriteError()), "the game's folder can't be written to");
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("b.txt")), "old");
    EXPECT_EQ(ReadDir(dir.path()), std::vector<std::string>{"b.txt"});

    // A folder the game must not write to: nothing below it changes, whatever the call; beside
    // it writing goes on; lifted, it is written again.
    CreateDir(dir.file("theirs"));
    ASSERT_TRUE(SaveBytes(dir.file("theirs/c.txt"), "old"));
    RefuseWritesBelow(dir.file("theirs"), ENOLCK);
    EXPECT_FALSE(SaveBytes(dir.file("theirs/c.txt"), "new"));
    EXPECT_EQ(LastWriteError(), ENOLCK);
    EXPECT_EQ(WriteErrorText(LastWriteError()), "the game's folder could not be locked for this game alone");
    EXPECT_FALSE(RenameFile(dir.file("b.txt"), dir.file("theirs/b.txt")));
    EXPECT_FALSE(DeleteFile(dir.file("theirs/c.txt")));
    EXPECT_TRUE(SaveBytes(dir.file("mine.txt"), "x"));
    EXPECT_EQ(ReadDir(dir.file("theirs")), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("theirs/c.txt")), "old");
    // A relative path (a screenshot's, say) is the working folder's, not the refused folder's.
    const std::string cwd = CurrentDir();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EXPECT_TRUE(SaveBytes("relative.txt", "x"));
    EXPECT_FALSE(SaveBytes("theirs/relative.txt", "x"));
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    EXPECT_EQ(FileType(dir.file("relative.txt")), 1);
    RefuseWritesBelow("", 0);
    EXPECT_TRUE(SaveBytes(dir.file("theirs/c.txt"), "new"));
}

TEST(Files, Crc32IsTheCheckOfZipAndPng) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // One bit anywhere changes it.
    EXPECT_NE(Crc32("Level = 37\n"), Crc32("Level = 36\n"));
}

TEST(Files, AWriteErrorBelongsToTheThreadThatWrote) {
    // The launcher's worker deletes and renames files while the main thread saves: a failed save
    // must read back its own error, not "no error" from the worker's last write.
    TempDir dir;
    EXPECT_FALSE(SaveBytes(dir.file("missing/a.txt"), "x"));
    ASSERT_EQ(LastWriteError(), ENOENT);
    int workerAfterSuccess = -1, workerAfterFailure = -1;
    std::thread worker([&] {
        EXPECT_FALSE(RenameFile(dir.file("gone.txt"), dir.file("x/y.txt")));
        workerAfterFailure = LastWriteError();
        testsupport::WriteFileBytes(dir.file("w.txt"), "w");
        EXPECT_TRUE(RenameFile(dir.file("w.txt"), dir.file("v.txt")));
        EXPECT_TRUE(DeleteFile(dir.file("v.txt")));
        workerAfterSuccess = LastWriteError();
    });
    worker.join();
    EXPECT_EQ(workerAfterSuccess, 0);
    EXPECT_EQ(workerAfterFailure, ENOENT);
    EXPECT_EQ(LastWriteError(), ENOENT);
    ASSERT_TRUE(SaveBytes(dir.file("a.txt"), "x"));
    EXPECT_EQ(LastWriteError(), 0);
}

namespace {

// How many descriptors the process holds open.
int OpenHandles() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) (void)entry, ++n;
    return n;
}

// Captures what is written on the error stream while it lives.
class ErrorLines {
public:
    ErrorLines() { testing::internal::CaptureStderr(); }
    std::string Text() {
        if (!taken_) text_ = testing::internal::GetCapturedStderr(), taken_ = true;
        return text_;
    }
    ~ErrorLines() { Text(); }

private:
    bool taken_ = false;
    std::string text_;
};

}  // namespace

TEST(Files, AReadIsCappedByItsKindAndRefusesWhatIsNotAFileWithoutWaiting) {
    TempDir dir;
    // Files outside the data folder (a player's), which only their kind's caps bound.
    TempDir data;
    SetDataFolder(data.path());
    // Sparse files: a size on paper, no room on the disk.
    auto sparse = [&](const std::string& name, int64_t size) {
        const std::string path = dir.file(name);
        testsupport::WriteFileBytes(path, "x");
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    const std::string hugeText = sparse("Awards.txt", int64_t(64) << 30);
    const std::string hugePicture = sparse("big.png", int64_t(3) << 30);
    const std::string justText = sparse("edge.txt", MaxFileBytes(FileKind::Text));
    const std::string overLevel = sparse("big.PACLevel", MaxFileBytes(FileKind::Level) + 1);
    // Line breaks up to the byte cap: refused by their lines, whatever their bytes.
    const std::string breaks = dir.file("MainMenu.txt");
    testsupport::WriteFileBytes(breaks, std::string(static_cast<size_t>(MaxFileBytes(FileKind::Text)), '\n'));
    const std::string manyLines = dir.file("lines.txt");
    testsupport::WriteFileBytes(manyLines, std::string(static_cast<size_t>(kMaxTextLines), '\n') + "one more");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        FileKind kind;
        const char* said;  // empty: refused without a line (the caller tells of a missing file)
    } refused[] = {
        {hugeText, FileKind::Text, "more than a text file may have (16777216)"},
        {hugePicture, FileKind::Picture, "more than a picture may have (269484032)"},
        {overLevel, FileKind::Level, "more than a level may have"},
        {breaks, FileKind::Text, "has 16777216 lines, more than a text file may have (262144); it is not read"},
        {manyLines, FileKind::Text, "has 262145 lines, more than a text file may have (262144)"},
        {dir.file("fifo"), FileKind::Text, "is not a file"},
        {"/dev/zero", FileKind::Any, "is not a file"},
        {dir.path(), FileKind::Text, ""},
        {dir.file("missing"), FileKind::Text, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        ErrorLines lines;
        std::string out = "kept";
        EXPECT_FALSE(LoadBytes(c.path, out, c.kind));
        EXPECT_EQ(out, "kept");
        if (*c.said) {
            EXPECT_NE(lines.Text().find(c.said), std::string::npos) << lines.Text();
        } else {
            EXPECT_EQ(lines.Text(), "");
        }
    }
    // At the cap exactly, a file is read.
    std::string edge;
    ASSERT_TRUE(LoadBytes(justText, edge, FileKind::Text));
    EXPECT_EQ(edge.size(), static_cast<size_t>(MaxFileBytes(FileKind::Text)));
    testsupport::WriteFileBytes(manyLines, std::string(static_cast<size_t>(kMaxTextLines) - 2, '\n') + "\r\nlast");
    ASSERT_TRUE(LoadBytes(manyLines, edge, FileKind::Text));
    EXPECT_TRUE(LoadBytes(breaks, edge, FileKind::Any));  // only a text is counted in lines

    // No failed read leaves a handle open, whatever failed.
    const int before = OpenHandles();
    {
        ErrorLines quiet;
        for (int i = 0; i < 1000; ++i) {
            std::string out;
            LoadBytes(refused[i % std::size(refused)].path, out, refused[i % std::size(refused)].kind);
        }
    }
    EXPECT_EQ(OpenHandles(), before);
    SetDataFolder("");
}

// Links raced against the gate, as a hostile data folder can while the game reads it: one to a
// file outside that keeps appearing and going (a link to nothing half the time), and a file
// swapped again and again for a link to a file outside. The reading program, traced with strace,
// never opens a file outside, not even to refuse it.
TEST(Files, ALinkRacedAgainstTheGateNeverOpensAFileOutside) {
    ASSERT_EQ(std::system("strace -qq -o /dev/null true > /dev/null 2>&1"), 0)
        << "strace (tools/install-deps installs it) cannot trace here";
    TempDir dir;
    const std::string data = dir.file("data"), outside = dir.file("outside");
    ASSERT_TRUE(CreateDir(data) && CreateDir(outside));
    testsupport::WriteFileBytes(outside + "/source", "outside");
    testsupport::WriteFileBytes(data + "/.inside", "inside");
    testsupport::WriteFileBytes(data + "/file", "inside");
    ASSERT_EQ(::symlink((outside + "/secret").c_str(), (data + "/link").c_str()), 0);
    std::atomic<bool> stop{false};
    std::thread racer([&] {
        const std::string source = outside + "/source", secret = outside + "/secret";
        while (!stop) {
            ::link(source.c_str(), secret.c_str());  // the link's target appears
            ::symlink(source.c_str(), (data + "/.l").c_str());
            ::rename((data + "/.l").c_str(), (data + "/file").c_str());  // the file becomes a link out
            ::unlink(secret.c_str());                                    // and goes
            ::link((data + "/.inside").c_str(), (data + "/.f").c_str());
            ::rename((data + "/.f").c_str(), (data + "/file").c_str());  // a file again
        }
    });
    const std::string command = "strace -f -y -qq --seccomp-bpf -e trace=open,openat,openat2 -o " +
                                dir.file("trace.txt") + " " + testsupport::GateRaceExe() + " " + data + " 5000 > " +
                                dir.file("out.txt") + " 2>/dev/null";
    const int status = std::system(command.c_str());
    stop = true;
    racer.join();
    ASSERT_EQ(status, 0);
    // The race ran: the file was read while it was one.
    int links = -1, files = -1;
    ASSERT_EQ(std::sscanf(testsupport::ReadFileBytes(dir.file("out.txt")).c_str(), "%d %d", &links, &files), 2);
    EXPECT_EQ(links, 0);
    EXPECT_GT(files, 0);
    std::istringstream trace(testsupport::ReadFileBytes(dir.file("trace.txt")));
    int opened = 0, outsideOpened = 0;
    std::string first;
    for (std::string line; std::getline(trace, line);) {
        if (line.find(data + "/") != std::string::npos) ++opened;
        if (line.find(outside) == std::string::npos) continue;
        if (outsideOpened++ == 0) first = line;
    }
    EXPECT_GT(opened, 0);  // the reads are on record
    EXPECT_EQ(outsideOpened, 0) << "the first: " << first;
}

// The text files of the data folder keep the budgets of texts: each file its bytes and lines, all
// of them together theirs, each file counted once by its path at the most it held (read again,
// it costs nothing more). A file past one is refused with one line naming it and the limit, once
// however often it is asked for; a file outside the data folder (a player's) counts in none.
TEST(Files, TheDataFolderTextsKeepBudgetsOfBytesAndLines) {
    ResetFolderTextBudgets();
    TempDir dir;
    const std::string data = dir.file("data"), user = dir.file("user");
    ASSERT_TRUE(CreateDir(data) && CreateDir(user) && CreateDir(data + "/x"));
    SetDataFolder(data);
    const auto write = [](const std::string& path, const std::string& bytes) {
        testsupport::WriteFileBytes(path, bytes);
        return path;
    };
    // One file at a file's limits of bytes and of lines, and one a byte or a line past each.
    const std::string atBytes = write(data + "/AtBytes.txt", std::string(static_cast<size_t>(kMaxDataTextBytes), 'x'));
    const std::string overBytes =
        write(data + "/OverBytes.txt", std::string(static_cast<size_t>(kMaxDataTextBytes) + 1, 'x'));
    const std::string atLines = write(data + "/AtLines.txt", std::string(static_cast<size_t>(kMaxDataTextLines), '\n'));
    const std::string overLines =
        write(data + "/OverLines.txt", std::string(static_cast<size_t>(kMaxDataTextLines) + 1, '\n'));
    // A player's files, as large, are read whatever the data's budgets hold.
    const std::string players =
        write(user + "/Profiles.dat", std::string(static_cast<size_t>(kMaxDataTextBytes) + 1, 'x'));
    const std::string progress =
        write(user + "/Progress.dat", std::string(static_cast<size_t>(kMaxDataTextLines) + 1, '\n'));
    std::string out;
    {
        ErrorLines said;
        EXPECT_TRUE(LoadBytes(atBytes, out, FileKind::Text));
        EXPECT_TRUE(LoadBytes(atLines, out, FileKind::Text));
        EXPECT_TRUE(LoadBytes(data + "/./x/../AtBytes.txt", out, FileKind::Text));  // counted once
        EXPECT_TRUE(LoadBytes(players, out, FileKind::Text));
        EXPECT_TRUE(LoadBytes(progress, out, FileKind::Text));
        EXPECT_EQ(said.Text(), "");
    }
    EXPECT_EQ(FolderTextBytes().HeldBesides(""), kMaxDataTextBytes + kMaxDataTextLines);
    EXPECT_EQ(FolderTextLines().HeldBesides(""), 1 + kMaxDataTextLines);
    const auto refuse = [&](const std::string& path, const std::string& line) {
        SCOPED_TRACE(path);
        {
            ErrorLines said;
            out = "kept";
            EXPECT_FALSE(LoadBytes(path, out, FileKind::Text));
            EXPECT_EQ(out, "kept");
            const std::string text = said.Text();
            EXPECT_TRUE(text.ends_with(line)) << text;
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        }
        // Asked for again (by another screen), it is refused again without a second line.
        ErrorLines said;
        EXPECT_FALSE(LoadBytes(path, out, FileKind::Text));
        EXPECT_EQ(said.Text(), "");
    };
    refuse(overBytes,
           "OverBytes.txt' is 2097153 bytes, more than a text file of the data may have (2097152); it is "
           "not read\n");
    refuse(overLines,
           "OverLines.txt' has 65537 lines, more than a text file of the data may have (65536); it is not "
           "read\n");
    // The folder's budgets: filled up to a byte or a line, with files each within its limits.
    const int64_t bytesLeft = kMaxFolderTextBytes - FolderTextBytes().HeldBesides("");
    std::vector<std::string> filling;
    for (int64_t left = bytesLeft - 1; left > 0; left -= kMaxDataTextBytes)
        filling.push_back(write(data + "/Fill" + std::to_string(filling.size()) + ".txt",
                                std::string(static_cast<size_t>(std::min(left, kMaxDataTextBytes)), 'x')));
    const std::string oneByteMore = write(data + "/TwoBytes.txt", "xx");
    const std::string lastByte = write(data + "/OneByte.txt", "x");
    {
        ErrorLines said;
        for (const std::string& path : filling) EXPECT_TRUE(LoadBytes(path, out, FileKind::Text)) << path;
        EXPECT_EQ(said.Text(), "");
    }
    refuse(oneByteMore,
           "TwoBytes.txt' is 2 bytes, more than all text files together may have (3145728, 3145727 of "
           "them read already); it is not read\n");
    {
        ErrorLines said;
        EXPECT_TRUE(LoadBytes(lastByte, out, FileKind::Text));
        EXPECT_TRUE(LoadBytes(atBytes, out, FileKind::Text));  // read again: nothing more
        EXPECT_TRUE(LoadBytes(players, out, FileKind::Text));
        EXPECT_EQ(said.Text(), "");
    }
    // The lines of all of them: a file of a line more than is left is refused.
    ResetFolderTextBudgets();
    std::vector<std::string> lineFiles;
    for (int64_t left = kMaxFolderTextLines; left > 0; left -= kMaxDataTextLines)
        lineFiles.push_back(write(data + "/Lines" + std::to_string(lineFiles.size()) + ".txt",
                                  std::string(static_cast<size_t>(std::min(left, kMaxDataTextLines)), '\n')));
    const std::string oneLine = write(data + "/OneLine.txt", "one line");
    {
        ErrorLines said;
        for (const std::string& path : lineFiles) EXPECT_TRUE(LoadBytes(path, out, FileKind::Text)) << path;
        EXPECT_TRUE(LoadBytes(oneLine, out, FileKind::Any));  // only a text is counted
        EXPECT_EQ(said.Text(), "");
    }
    {
        ErrorLines said;
        EXPECT_FALSE(LoadBytes(oneLine, out, FileKind::Text));
        EXPECT_TRUE(said.Text().ends_with("OneLine.txt' has 1 lines, more than all text files together may have (" +
                                          std::to_string(kMaxFolderTextLines) + ", " +
                                          std::to_string(kMaxFolderTextLines) +
                                          " of them read already); it is not read\n"))
            << said.Text();
    }
    {
        // A player's own file is read by its own limits however full the budgets, and costs them
        // nothing; past its own lines it is refused all the same.
        ErrorLines said;
        EXPECT_TRUE(LoadBytes(oneLine, out, FileKind::PlayerFile));
        EXPECT_EQ(out, "one line");
        EXPECT_EQ(said.Text(), "");
    }
    {
        ErrorLines said;
        const std::string tooLong =
            write(data + "/TooLong.AppProfile", std::string(static_cast<size_t>(kMaxTextLines) + 1, '\n'));
        EXPECT_FALSE(LoadBytes(tooLong, out, FileKind::PlayerFile));
        EXPECT_NE(said.Text().find("TooLong.AppProfile' has 262145 lines, more than a player's file may have"),
                  std::string::npos)
            << said.Text();
    }
    SetDataFolder("");
    ResetFolderTextBudgets();  // for the tests after this one in the same process
}

// A file within its caps that still does not fit in the memory left is refused with a line, as
// if it were missing: no load throws out of the platform layer.
TEST(Files, AReadOrDecodeThatDoesNotFitInMemoryIsRefusedWithALine) {
    TempDir dir;
    // A text outside the data folder, which only its kind's caps bound.
    TempDir data;
    SetDataFolder(data.path());
    const std::string latin1 = dir.file("latin1.txt");
    testsupport::WriteFileBytes(latin1, std::string(4 << 20, '\xE9'));  // twice as long decoded
    const std::string music = testsupport::OggSilence(240);             // 3.8 MB of samples
    const std::string picture = EncodePNG(CreatePixmap(2048, 2048));    // 16 MB of pixels
    const struct {
        const char* name;
        std::function<bool()> load;  // true when something came back
        const char* said;
    } cases[] = {
        {"a Latin-1 text",
         [&] {
             bool ok = true;
             LoadText(latin1, &ok);
             return ok;
         },
         "does not fit in memory"},
        {"music", [&] { return DecodeAudioSample(music, SoundKind::Music, "m.ogg") != nullptr; },
         "The sound 'm.ogg' does not fit in memory"},
        {"a picture", [&] { return LoadPixmapFromMemory(picture) != nullptr; },
         "A picture of 2048 x 2048 pixels does not fit in memory"},
    };
    // Each in a process of its own, started afresh (no memory freed by other tests lies about for
    // the load to take within the limit), where every allocation of a megabyte or more gets
    // memory of its own.
    ASSERT_TRUE(testsupport::AddressSpaceLimit(64 << 20).active()) << "no address-space limit can be set here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                mallopt(M_MMAP_THRESHOLD, 1 << 20);
                testsupport::AddressSpaceLimit limit(2 << 20);
                std::_Exit(c.load() ? 1 : 0);
            },
            testing::ExitedWithCode(0), c.said);
    }
    for (const auto& c : cases) EXPECT_TRUE(c.load()) << c.name;  // with the memory there, it loads
    SetDataFolder("");
}

// A file kept in memory once read (a font) holds its own size, not the double that asking for
// more than the file had would leave in the string's storage.
TEST(Files, AReadFileHoldsItsOwnSize) {
    TempDir dir;
    const std::string path = dir.file("face.ttf");
    testsupport::WriteFileBytes(path, std::string(300000, 'x'));
    std::string bytes;
    ASSERT_TRUE(LoadBytes(path, bytes, FileKind::Font));
    EXPECT_EQ(bytes.size(), 300000u);
    EXPECT_LT(bytes.capacity(), 300000u + 4096u);
}

TEST(Files, AStampTellsTheFileAReadFound) {
    TempDir dir;
    const std::string path = dir.file("a.png");
    testsupport::WriteFileBytes(path, "one");
    std::string bytes;
    TFileStamp read;
    ASSERT_TRUE(LoadBytes(path, bytes, FileKind::Picture, &read));
    EXPECT_EQ(read.size, 3);
    EXPECT_EQ(FileStamp(path), read);
    EXPECT_EQ(FileStamp(dir.file("A.PNG")), read);  // found without regard to case, like reads
    // The same size written anew, and another file renamed over it, are other files.
    struct timespec later[2] = {{0, UTIME_OMIT}, {read.modifiedNs / 1000000000 + 5, 0}};
    testsupport::WriteFileBytes(path, "two");
    ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    EXPECT_NE(FileStamp(path), read);
    EXPECT_EQ(FileStamp(dir.file("gone")).size, -1);
}

TEST(Files, NoReadLeavesTheAllowedFoldersByDotDotOrByALink) {
    TempDir dir;
    ASSERT_TRUE(CreateDir(dir.file("data/fonts")));
    ASSERT_TRUE(CreateDir(dir.file("user")));
    ASSERT_TRUE(CreateDir(dir.file("elsewhere/deep")));
    testsupport::WriteFileBytes(dir.file("data/fonts/Own.ttf"), "inside");
    testsupport::WriteFileBytes(dir.file("user/Settings.ini"), "mine");
    testsupport::WriteFileBytes(dir.file("elsewhere/secret.txt"), "outside");
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("data/fonts/out").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("elsewhere/secret.txt").c_str(), dir.file("data/Secret.txt").c_str()), 0);
    ASSERT_EQ(::symlink("fonts/Own.ttf", dir.file("data/same.ttf").c_str()), 0);  // a link that stays inside

    const std::string data = dir.file("data"), user = dir.file("user");
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {data + "/fonts/Own.ttf", true},
        {data + "/FONTS/own.TTF", true},  // found without regard to case
        {data + "/same.ttf", true},
        {data + "/fonts/../fonts/Own.ttf", true},
        {user + "/Settings.ini", true},
        {data + "/../elsewhere/secret.txt", false},
        {data + "/fonts/../../elsewhere/secret.txt", false},
        {data + "/fonts/out/secret.txt", false},
        {data + "/fonts/OUT/deep/../secret.txt", false},
        {data + "/secret.txt", false},  // the link, found without regard to case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathResolvesInside(data, c.path) || PathResolvesInside(user, c.path), c.inside);
    }

    AllowReadsBelow(data);
    AllowReadsBelow(user);
    AllowReadsBelow(dir.file("no/such/folder"));
    EXPECT_EQ(ReadableFolders().size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ErrorLines lines;
        std::string out;
        EXPECT_EQ(LoadBytes(c.path, out), c.inside);
        EXPECT_EQ(lines.Text().find("lies outside the game's folders") != std::string::npos, !c.inside) << lines.Text();
        if (!c.inside) {
            EXPECT_EQ(out, "");
        }
    }
    // Nor is a folder outside listed (an animation's frames, say).
    {
        ErrorLines lines;
        EXPECT_EQ(ReadDir(data + "/fonts/out"), std::vector<std::string>{});
        EXPECT_EQ(ReadDir(data + "/fonts/.."), (std::vector<std::string>{"Secret.txt", "fonts", "same.ttf"}));
        EXPECT_EQ(ReadDir(data + "/.."), std::vector<std::string>{});
        EXPECT_NE(lines.Text().find("lies outside the game's folders"), std::string::npos);
    }
    // Nor does the lookup without regard to case list one: the name stays as written.
    EXPECT_EQ(ResolvePath(data + "/../ELSEWHERE/secret.txt"), data + "/../ELSEWHERE/secret.txt");
    EXPECT_EQ(ResolvePath(data + "/FONTS/own.TTF"), data + "/fonts/Own.ttf");
    // The game's own folder named in another case is found by its own name, not by a listing.
    EXPECT_EQ(ResolvePath(dir.file("DATA/FONTS/own.TTF")), data + "/fonts/Own.ttf");
    // A link to nothing is refused before any open, and so is the file once it is there.
    ASSERT_EQ(::symlink(dir.file("elsewhere/deep/later.txt").c_str(), dir.file("data/Later.txt").c_str()), 0);
    {
        ErrorLines lines;
        std::string out;
        EXPECT_FALSE(LoadBytes(data + "/Later.txt", out));
        EXPECT_FALSE(LoadBytes(data + "/missing.txt", out));  // plain nothing: the caller says so
        EXPECT_NE(lines.Text().find("Later.txt' leads to nothing that can be read"), std::string::npos) << lines.Text();
        EXPECT_EQ(lines.Text().find("missing.txt"), std::string::npos) << lines.Text();
    }
    {
        ErrorLines lines;
        std::string out;
        testsupport::WriteFileBytes(dir.file("elsewhere/deep/later.txt"), "outside");
        EXPECT_FALSE(LoadBytes(data + "/Later.txt", out));
        EXPECT_NE(lines.Text().find("Later.txt' lies outside the game's folders"), std::string::npos) << lines.Text();
    }
    // One file outside may be allowed on its own: that file, not its folder nor its neighbours.
    AllowReadOfFile(dir.file("elsewhere/secret.txt"));
    AllowReadOfFile(dir.file("elsewhere/none.txt"));
    {
        ErrorLines lines;
        std::string out;
        EXPECT_TRUE(LoadBytes(dir.file("elsewhere/secret.txt"), out));
        EXPECT_TRUE(LoadBytes(data + "/Secret.txt", out));  // the link to it, too
        EXPECT_FALSE(LoadBytes(dir.file("elsewhere/deep/later.txt"), out));
        EXPECT_EQ(ReadDir(dir.file("elsewhere")), std::vector<std::string>{});
    }
    AllowReadsAnywhere();
    EXPECT_EQ(ReadDir(data + "/fonts/out"), (std::vector<std::string>{"deep", "secret.txt"}));
    std::string out;
    EXPECT_TRUE(LoadBytes(data + "/fonts/out/secret.txt", out));
    EXPECT_EQ(out, "outside");
}
