// Small helpers shared by the test suites.
#pragma once
#include <chrono>
#include <functional>
#include <regex>
#include <string>

namespace testsupport {

// The repository's root folder (where data/ lives).
std::string SourceDir();
// The game executable built beside the tests.
std::string GameExe();
// The build folder, and the cmake and cpack that configured it (the install tests).
std::string BuildDir();
std::string CMakeCommand();
std::string CPackCommand();
// The reading side of the race against the read gate (support/GateRace.cpp).
std::string GateRaceExe();
// The name server that answers late, as a library to put in front of the game
// (support/SlowResolver.cpp).
std::string SlowResolverLibrary();

// How many times longer than on a quiet machine a test waits, and a bound on time allows: how slow
// the machine was when the tests started (tools/with-time-scale measures it for `make test`), times
// a sanitizer build's own slowness (tools/sanitize), in QUILTORA_TEST_TIME_SCALE; 1 when it is
// unset or not a number from 1 to 100. Every time limit of the tests goes through it.
double TimeScale();
// `seconds` stretched by TimeScale(), in whole seconds.
int Scaled(int seconds);
// A time stretched by TimeScale().
std::chrono::milliseconds Scaled(std::chrono::milliseconds time);
// The `timeout` command that stops what follows it after Scaled(seconds), with a space after.
std::string Timeout(int seconds);
// Asks `done` every `poll` until it says yes or Scaled(limit) has passed; what it said last.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(5));

// What a shell command printed on its standard output; `succeeded`, when given, says whether it
// ran and ended with status 0.
std::string CommandOutput(const std::string& command, bool* succeeded = nullptr);

// Where a running process stands, for a test that waited for it in vain: each of its threads'
// name, state, kernel wait and processor time, then every thread's stack when gdb is there to
// read it (a hang says where it hangs, a busy loop shows as time).
std::string ProcessReport(int pid);

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    // A folder in memory (/dev/shm) where there is one, for tests that write many small files
    // (each write of the game is flushed to the disk); else as above.
    struct InMemory {};
    explicit TempDir(InMemory);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Sets (or, with nullptr, removes) an environment variable until the object goes.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& body);

// Whole-file helpers working on raw bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The file or folder at `from` placed at `to` as hard links (a copy where a link cannot be
// made): a data folder put together from the repository's, whose files lie inside it by their
// real paths too (the game reads nothing outside its folders, through links neither).
bool MirrorEntry(const std::string& from, const std::string& to);

// The repository's data/ mirrored at `to` (as MirrorEntry) but for the one file `folder`/`file`,
// which holds the test's own `bytes`. False when an entry could not be placed.
bool MirrorDataWith(const std::string& to, const std::string& folder, const std::string& file,
                    const std::string& bytes);

// Width and height from a PNG file's header; false when the file is missing or no PNG.
bool PngSize(const std::string& path, float& w, float& h);

// A line the game's error reporting printed (an error or a warning, with its prefix).
inline bool IsReportLine(const std::string& line) {
    static const std::regex report("^[A-Z ]*(ERROR|WARNING)\\b.*");
    return std::regex_match(line, report);
}

}  // namespace testsupport
