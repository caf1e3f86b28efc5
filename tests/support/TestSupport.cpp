/*
 * Gives the tests their build paths, time limits, shell commands, temporary folders, environment
 * changes and file fixtures. Time limits pass through one scale read from the environment, so
 * callers give unscaled values. The script, PNG, process report and data mirror helpers are built
 * on reading or writing a file as one byte string. Temporary folders and environment changes last
 * as long as the object that made them, whose destructor undoes them.
 */
#include "support/TestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

std::string SourceDir() { return QUILTORA_SOURCE_DIR; }
std::string GameExe() { return QUILTORA_EXE; }
std::string BuildDir() { return QUILTORA_BUILD_DIR; }
std::string CMakeCommand() { return QUILTORA_CMAKE; }
std::string CPackCommand() { return QUILTORA_CPACK; }
std::string GateRaceExe() { return QUILTORA_GATE_RACE; }
std::string SlowResolverLibrary() { return QUILTORA_SLOW_RESOLVER; }

// Read once, so changing the variable after the first call has no effect. Text that is no number,
// or a value outside 1 to 100, gives 1 and is not clamped: both 0.5 and 250 mean 1.
double TimeScale() {
    static const double scale = [] {
        const char* text = std::getenv("QUILTORA_TEST_TIME_SCALE");
        const double value = text ? std::strtod(text, nullptr) : 1;
        return value >= 1 && value <= 100 ? value : 1;
    }();
    return scale;
}

// Rounds up, so a limit never comes out shorter than its scaled value: 5 seconds at scale 1.5 is
// 7.5, given as 8.
int Scaled(int seconds) { return static_cast<int>(std::ceil(seconds * TimeScale())); }

std::chrono::milliseconds Scaled(std::chrono::milliseconds time) {
    return std::chrono::milliseconds(static_cast<int64_t>(std::ceil(static_cast<double>(time.count()) * TimeScale())));
}

// The trailing space lets the command to be limited be appended directly.
std::string Timeout(int seconds) { return "timeout " + std::to_string(Scaled(seconds)) + " "; }

// The limit is scaled here, so a caller must not scale it first; the poll interval is used as
// given.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
    const auto giveUp = std::chrono::steady_clock::now() + Scaled(limit);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (done()) return true;
        std::this_thread::sleep_for(poll);
    }
    // One last look, for a condition that came true during the final sleep; it also means a zero
    // limit still checks once.
    return done();
}

// Collects standard output only, unless the command redirects the rest into it. Success means exit
// status 0; a pipe that cannot be opened gives empty text and false.
std::string CommandOutput(const std::string& command, bool* succeeded) {
    std::string out;
    bool ok = false;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ok = pclose(p) == 0;
    }
    if (succeeded) *succeeded = ok;
    return out;
}

std::string ProcessReport(int pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    if (!std::filesystem::exists(proc, ec)) return "\nprocess " + std::to_string(pid) + ": gone\n";
    std::ostringstream out;
    out << "\nprocess " << pid << ", still running; its threads (name, state, kernel wait, user and system ticks):\n";
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ec)) {
        const std::string base = task.path().string();
        std::string stat = ReadFileBytes(base + "/stat");
        // After the name's closing parenthesis: state, then fields 4 to 13; utime and stime are 14 and 15.
        const size_t close = stat.rfind(')');
        // The name may itself hold spaces and parentheses, so fields are counted from the last ")"
        // and not from the start of the line.
        std::istringstream fields(close == std::string::npos ? "" : stat.substr(close + 1));
        std::string state, field;
        fields >> state;
        for (int skipped = 0; skipped < 10; ++skipped) fields >> field;
        std::string user, system;
        fields >> user >> system;
        std::string name = ReadFileBytes(base + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        out << "  " << task.path().filename().string() << " " << name << " " << state << " "
            << ReadFileBytes(base + "/wchan") << " " << user << " " << system << "\n";
    }
    if (std::system("command -v gdb >/dev/null 2>&1") == 0) {
        // The time limit covers gdb alone, so one that hangs while attaching cannot hold up the
        // report.
        const std::string command = Timeout(60) + "gdb -batch -nx -p " + std::to_string(pid) +
                                    " -ex 'thread apply all bt 30' 2>&1 | grep -E '^(Thread|#)'";
        out << "its stacks:\n" << CommandOutput(command);
    }
    return out.str();
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quiltora-test-XXXXXX").string();
    // mkdtemp fills in the X's within the string itself, so afterwards tmpl holds the real folder
    // name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

// Prefers the memory-backed /dev/shm and falls back to the ordinary temporary folder where none
// can be made there.
TempDir::TempDir(InMemory) {
    std::string tmpl = "/dev/shm/quiltora-test-XXXXXX";
    if (mkdtemp(tmpl.data())) {
        path_ = tmpl;
        return;
    }
    tmpl = (std::filesystem::temp_directory_path() / "quiltora-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

ScopedEnv::ScopedEnv(const std::string& name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name.c_str())) {
        had_ = true;
        // Copied before the variable is changed, since getenv's pointer may not outlive that. had_
        // keeps a variable that was set but empty apart from one that was unset.
        old_ = old;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

void WriteScript(const std::string& path, const std::string& body) {
    WriteFileBytes(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// A file that cannot be opened reads as empty. Reading to the end, not by reported size, also
// suits /proc files, whose size shows as 0.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool PngSize(const std::string& path, float& w, float& h) {
    const std::string b = ReadFileBytes(path);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return false;
    // Big-endian: bytes 00 00 04 00 give 1024. Without the unsigned cast, a byte of 0x80 or more
    // could sign-extend over the higher ones. Width follows the 8-byte signature and the chunk's
    // length and type, hence 16.
    auto at = [&](int i) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
        return static_cast<float>(v);
    };
    w = at(16);
    h = at(20);
    return true;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool MirrorEntry(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(from, ec)) {
        fs::create_directories(to, ec);
        for (const auto& entry : fs::directory_iterator(from, ec))
            if (!MirrorEntry(entry.path().string(), to + "/" + entry.path().filename().string())) return false;
        return true;
    }
    fs::create_hard_link(from, to, ec);
    // Linking fails across file systems, for one; the copy then resets ec, so the result tells of
    // the last attempt. An existing target fails both ways.
    if (ec) fs::copy_file(from, to, ec);
    return !ec;
}

// The folder must be a direct child of data and the file a direct child of that folder, because
// each is compared with single entry names.
bool MirrorDataWith(const std::string& to, const std::string& folder, const std::string& file,
                    const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to + "/" + folder, ec);
    bool placed = !ec;
    const auto mirrorAllBut = [&placed](const std::string& from, const std::string& into, const std::string& left) {
        std::error_code listed;
        for (const auto& entry : fs::directory_iterator(from, listed)) {
            const std::string name = entry.path().filename().string();
            // MirrorEntry stands first so that the remaining entries are still mirrored after a
            // failure.
            if (name != left) placed = MirrorEntry(from + "/" + name, into + "/" + name) && placed;
        }
        placed = placed && !listed;
    };
    const std::string source = SourceDir() + "/data";
    mirrorAllBut(source, to, folder);
    // The replaced file must be left out: a hard link shares its contents with the source, so
    // writing the new bytes through it would change the shipped data.
    mirrorAllBut(source + "/" + folder, to + "/" + folder, file);
    WriteFileBytes(to + "/" + folder + "/" + file, bytes);
    return placed;
}

}  // namespace testsupport
