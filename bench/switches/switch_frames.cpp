// The longest frame of each screen switch of a playthrough, headless on the software renderer at
// the player's pace (the real clock, 60 frames a second): the main menu, the stages map, level 1
// won, its summary, the kingdom, the map again, level 2, the main menu by the panel's options,
// and level 2 continued. A switch is counted from the frame it began to half a second after the
// new screen became current ("switch" lines of --timings). The figure judged is the CPU time the
// whole process (every thread: the main one, the renderer's, the background worker's) spent in
// the switch's costliest frame: on a busy machine a frame's wall time holds the waits for a core,
// which CPU time leaves out, and the main thread's alone leaves out the work it hands to the
// others in that frame. The reference of the same run is its median frame's whole-process CPU
// ("frame-work"); the main thread's longest frame (wall time less the pace's wait) and its most
// CPU in one frame are told beside, and the main thread's costliest frame against a fixed work the
// game does on the same thread right after the switch's first frame (--switch-reference): a ratio
// of one thread's CPU to the same thread's at the same moment, which a machine's load moves far
// less than it moves either, taken from the run where it is least (bench/guard.py bounds it);
// and the frame of each switch that made its new screen (prepared it: the cross-fade's turn from
// fading out to fading in), on the main thread and on the whole process (the work handed to the
// renderer's and the workers' threads), against the same work ("making x ref", "making all x
// ref", each the least of the runs: the guard bounds each switch's, so that a cost added to one
// switch that is not the costliest still shows, on whichever thread it runs). Goal: no frame of
// any switch over 50 ms of the process's CPU. Every frame is judged: the noise of a busy machine
// (a frame charged for the time a virtual machine's host took the processors, a core shared) is
// met by repetition. Each switch is judged
// by the median over the runs of its costliest frame, the worst run printed beside it, and the
// benchmark ends with status 1 when a switch's median misses the goal.
//
//     build/bench/switch_frames [RUNS] [--busy N] [--jobs N] [--exe GAME] [--data DIR] [--game-arg ARG]...
//
// Runs RUNS playthroughs (3, at least 3), N at a time with --jobs (1), the first N started
// kStaggerSeconds apart; with --busy N, N processes that only spin run beside them (the machine's
// load raised on purpose: twice the cores is the busy case), ended when the runs are. --game-arg
// passes ARG to the game (its own test plants a slow frame in every switch with
// "--plant-switch-cost 80": the benchmark must fail).
// The player's folder is on the disk (the system's temporary folder), as a player's is: the saves
// at the map's and the kingdom's entry wait for it. A run fails the benchmark when the game prints
// an error or a warning line, when its last frame is blank (one colour over 99% of it, as its
// timings tell and as bench/gamerun.py judges it: nothing was drawn), or when a switch of the way
// is missing (its script went astray). The load average is told before and after.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/LevelLayout.h"
#include "e2e/MenuScript.h"
#include "game/levels/Tile.h"
#include "support/TestSupport.h"

namespace {

using e2e::kContinue;
using e2e::kMenuPlay;
using e2e::Point;
// The summary's Next, the kingdom's Play, level 1's and 2's thumbnails on the map, the game
// panel's menu button and the options' Menu (the main menu's Play and the continue pop-up's
// Continue are the menu scripts').
constexpr Point kSummaryNext{642, 644}, kKingdomPlay{870, 700};
constexpr Point kThumb1{248, 580}, kThumb2{424, 612}, kGameMenu{1059, 708}, kOptionsMenu{320, 581};

// The switches of the way, in order.
const std::vector<std::pair<std::string, std::string>> kWay = {
    {"Loading_Screen", "MainMenu"},  {"MainMenu", "Stages"},       {"Stages", "GameScreen"},
    {"GameScreen", "Level_Summary"}, {"Level_Summary", "Kingdom"}, {"Kingdom", "Stages"},
    {"Stages", "GameScreen"},        {"GameScreen", "MainMenu"},   {"MainMenu", "GameScreen"}};

// A player at level 1 on the map, every help seen.
void WritePlayer(const std::string& user) {
    e2e::WriteOnePlayer(user + "/.Velkaro/Quiltora-2/Profiles", "75-105-109", "Kim",
                        "Data{\n\tName = \"Kim\"\n\tLevel = 1\n\tScore = 0\n\tScreen = \"Stages\"\n"
                        "\tKingdomTutorialScreenShowed = 1\n\tTutorialScreenShowed = 1\n"
                        "\tMapScreenAnimationShowed = 1\n}\nLevels{\n\ti = 1\n\tLevel1 = \"1,0,1,0,0,0,0\"\n}\n");
}

// The input script, in frames from the main menu's first frame, with room for switches that take
// a few frames more than at the fixed clock; and the frame it ends at.
std::string Script(int& end) {
    e2e::MenuScript script;
    script.Click(60, kMenuPlay);
    script.Click(105, kContinue);
    script.Click(500, kThumb1);
    auto level = e2e::LaidOutLevel(1);
    int at = 900;
    for (int y = 0; y < level->Rows; ++y)
        for (int x = 0; x < level->Cols; ++x) {
            auto tile = level->Tile(0, x, y);
            if (tile->isTile != 0)
                script.Click(at += 6, {static_cast<int>(tile->DrawX), static_cast<int>(tile->DrawY)});
        }
    script.Click(at + 455, kSummaryNext);
    const int kingdom = at + 700;
    script.Click(kingdom, kKingdomPlay);
    script.Click(kingdom + 350, kThumb2);
    const int game = kingdom + 850;
    script.Click(game, kGameMenu);
    script.Click(game + 45, kOptionsMenu);
    script.Click(game + 200, kMenuPlay);
    script.Click(game + 245, kContinue);
    end = game + 600;
    return script.str();
}

// The goal: no switch's costliest frame over this many ms of the process's CPU.
constexpr double kGoalMs = 50.0;

// Runs taken together start this far apart. Played in step, every run reaches the same switch at
// the same moment, and a moment when the whole machine stalls (a virtual machine's host taking
// its processors for tens of ms, charged to whatever thread was running) lands in that switch's
// costliest frame in every run, which the median over the runs cannot then leave behind. Apart,
// such a moment falls in one run's switch (a switch's frames span about 1.6 s at the pace, less
// than this).
constexpr double kStaggerSeconds = 2.5;

struct Switch {
    std::string from, to;
    double longestMs = 0;
    double longestCpuMs = 0;      // the most CPU time of the main thread in one of its frames
    double longestProcessMs = 0;  // the most CPU time of the whole process in one of its frames
    double referenceMs = 0;       // the main thread's CPU time for the reference work at the switch
    double makingCpuMs = 0;       // the main thread's CPU time in the frame that made the new screen
    double makingProcessMs = 0;   // the whole process's CPU time in that frame
    int frames = 0;               // frames of the switch
};
struct Run {
    std::vector<Switch> switches;
    double medianMs = 0;
    double medianProcessMs = 0;  // the whole process's CPU time of the run's median frame
    std::string failure;
};

// One playthrough of the input script `script`, which ends at frame `end`.
Run PlayOnce(const std::string& exe, const std::string& data, const std::string& gameArgs, const std::string& script,
             int end) {
    Run run;
    const testsupport::TempDir dir;
    WritePlayer(dir.file("user"));
    testsupport::WriteFileBytes(dir.file("input.txt"), script);
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe + "' --data '" + data +
                                "' --user-dir '" + dir.file("user") + "' --timings --switch-reference --from-menu" +
                                gameArgs + " --menu-frames " + std::to_string(end) + " --input '" +
                                dir.file("input.txt") + "' > '" + dir.file("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = testsupport::ReadFileBytes(dir.file("out.txt"));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "the game failed (status " + std::to_string(status) + ")";
    // SWITCH_FRAMES_SHOW set: the game's output, for a look at a slow switch's frames.
    if (std::getenv("SWITCH_FRAMES_SHOW")) std::fputs(output.c_str(), stderr);
    // (No line of the last frame: it is not known to be drawn.)
    double lastFrameShare = 1.0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (e2e::IsReportLine(line) && run.failure.empty()) run.failure = "the game reported: " + line;
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "switch") {
            Switch s;
            int frame = 0, at = 0, processAt = 0;
            double allCpuMs = 0;
            fields >> s.from >> s.to >> frame >> s.frames >> s.longestMs >> at >> s.longestCpuMs >>
                s.longestProcessMs >> processAt >> s.referenceMs >> allCpuMs >> s.makingCpuMs >> s.makingProcessMs;
            if (!fields && run.failure.empty()) run.failure = "a switch line the benchmark cannot read: " + line;
            // (A switch judged against no reference would pass whatever it cost.)
            if (fields && s.referenceMs <= 0 && run.failure.empty())
                run.failure = "a switch without its reference work: " + line;
            run.switches.push_back(s);
        } else if (kind == "frame-work") {
            int frames = 0;
            double longest = 0;
            fields >> frames >> run.medianMs >> longest >> run.medianProcessMs;
        } else if (kind == "last-frame-commonest-colour") {
            fields >> lastFrameShare;
        }
    }
    if (lastFrameShare >= 0.99 && run.failure.empty())
        run.failure = output.find("last-frame-commonest-colour") == std::string::npos
                          ? "the game did not tell its last frame (no last-frame-commonest-colour line)"
                          : "its last frame is blank (one colour over " + std::to_string(lastFrameShare) + " of it)";
    size_t next = 0;
    for (const Switch& s : run.switches)
        if (next < kWay.size() && s.from == kWay[next].first && s.to == kWay[next].second) ++next;
    if (next < kWay.size() && run.failure.empty())
        run.failure = "the way went astray before " + kWay[next].first + " -> " + kWay[next].second;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The machine's load average over the last minute ("?" when it cannot be read).
std::string LoadAverage() {
    const std::string text = testsupport::ReadFileBytes("/proc/loadavg");
    return text.empty() ? "?" : text.substr(0, text.find(' '));
}

// Processes that only spin, to load the machine; ended (each by its own id) when this goes.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int k = 0; k < count; ++k) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Ended with this program however it ends (a benchmark killed leaves no loop).
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() == 1) _exit(0);
                volatile unsigned spin = 0;
                for (;;) spin = spin + 1u;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyLoops() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> pids_;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 3, busy = 0, jobs = 1;
    std::string exe = testsupport::GameExe(), data = testsupport::SourceDir() + "/data", gameArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exe" && i + 1 < argc) exe = argv[++i];
        else if (arg == "--data" && i + 1 < argc) data = argv[++i];
        else if (arg == "--busy" && i + 1 < argc) busy = std::max(std::atoi(argv[++i]), 0);
        else if (arg == "--jobs" && i + 1 < argc) jobs = std::max(std::atoi(argv[++i]), 1);
        else if (arg == "--game-arg" && i + 1 < argc) gameArgs += " '" + std::string(argv[++i]) + "'";
        else runs = std::max(std::atoi(arg.c_str()), 3);
    }
    const std::string loadBefore = LoadAverage();
    // (Made here, once: laying out the level reads the game's data, which is not for threads.)
    int end = 0;
    const std::string script = Script(end);
    std::vector<Run> played(static_cast<size_t>(runs));
    {
        const BusyLoops loops(busy);
        std::mutex taking;
        int nextRun = 0;
        std::vector<std::thread> workers;
        for (int j = 0; j < std::min(jobs, runs); ++j)
            workers.emplace_back([&, j] {
                std::this_thread::sleep_for(std::chrono::duration<double>(j * kStaggerSeconds));
                for (;;) {
                    int r = 0;
                    {
                        const std::lock_guard<std::mutex> lock(taking);
                        if (nextRun >= runs) return;
                        r = nextRun++;
                    }
                    played[static_cast<size_t>(r)] = PlayOnce(exe, data, gameArgs, script, end);
                }
            });
        for (std::thread& worker : workers) worker.join();
    }
    // Per switch of the way: its longest frame (wall, main thread's CPU, whole process's CPU) in
    // each run, and the runs' median frames.
    std::vector<std::vector<double>> longest(kWay.size()), longestCpu(kWay.size()), longestProcess(kWay.size()),
        againstReference(kWay.size()), reference(kWay.size()), makingAgainstReference(kWay.size()),
        makingAllAgainstReference(kWay.size());
    std::vector<double> medians, processMedians;
    for (int r = 0; r < runs; ++r) {
        const Run& run = played[static_cast<size_t>(r)];
        if (!run.failure.empty()) {
            std::fprintf(stderr, "switch_frames: run %d: %s\n", r + 1, run.failure.c_str());
            return 2;
        }
        medians.push_back(run.medianMs);
        processMedians.push_back(run.medianProcessMs);
        size_t next = 0;
        for (const Switch& s : run.switches)
            if (next < kWay.size() && s.from == kWay[next].first && s.to == kWay[next].second) {
                longestCpu[next].push_back(s.longestCpuMs);
                reference[next].push_back(s.referenceMs);
                againstReference[next].push_back(s.referenceMs > 0 ? s.longestCpuMs / s.referenceMs : 0.0);
                makingAgainstReference[next].push_back(s.referenceMs > 0 ? s.makingCpuMs / s.referenceMs : 0.0);
                makingAllAgainstReference[next].push_back(s.referenceMs > 0 ? s.makingProcessMs / s.referenceMs : 0.0);
                longestProcess[next].push_back(s.longestProcessMs);
                longest[next++].push_back(s.longestMs);
            }
    }
    const double median = Median(medians), processMedian = Median(processMedians);
    std::printf("runs %d (%d at a time), %d busy loops beside them, load average %s before and %s after\n", runs,
                std::min(jobs, runs), busy, loadBefore.c_str(), LoadAverage().c_str());
    std::printf("median frame of the runs: %.2f ms of the process's CPU, %.2f ms of the main thread's time\n",
                processMedian, median);
    std::printf("%-30s %12s %10s %14s %12s %12s %12s %16s\n", "switch", "process ms", "worst run", "x median frame",
                "main cpu ms", "main wall ms", "making x ref", "making all x ref");
    double judged = 0, worstProcess = 0, judgedRatio = 0, judgedCpu = 0, judgedReference = 0;
    std::string missed;
    for (size_t k = 0; k < kWay.size(); ++k) {
        const std::string name = kWay[k].first + " -> " + kWay[k].second;
        const double p = Median(longestProcess[k]);
        const double wp = *std::max_element(longestProcess[k].begin(), longestProcess[k].end());
        judged = std::max(judged, p);
        // The switch's own cost on the main thread: the run where its costliest frame took the
        // least of the reference work beside it. A frame's CPU time only gains from the machine
        // (a host's stall, page faults of memory the host took back, a core shared), so the least
        // run is the one nearest the switch's own cost; a switch made costlier is costlier in
        // every run, the least one too.
        const size_t least = static_cast<size_t>(
            std::min_element(againstReference[k].begin(), againstReference[k].end()) - againstReference[k].begin());
        if (againstReference[k][least] > judgedRatio) {
            judgedRatio = againstReference[k][least];
            judgedCpu = longestCpu[k][least];
            judgedReference = reference[k][least];
        }
        worstProcess = std::max(worstProcess, wp);
        if (p > kGoalMs) missed += (missed.empty() ? "" : ", ") + name;
        std::printf("%-30s %12.1f %10.1f %14.1f %12.1f %12.1f %12.3f %16.3f\n", name.c_str(), p, wp,
                    processMedian > 0 ? p / processMedian : 0.0, Median(longestCpu[k]), Median(longest[k]),
                    *std::min_element(makingAgainstReference[k].begin(), makingAgainstReference[k].end()),
                    *std::min_element(makingAllAgainstReference[k].begin(), makingAllAgainstReference[k].end()));
    }
    std::printf(
        "costliest switch (median of the runs' costliest frames): %.1f ms of the process's CPU, %.1f times the "
        "median frame; the worst run's costliest frame %.1f ms; goal: at most %.0f ms: %s\n",
        judged, processMedian > 0 ? judged / processMedian : 0.0, worstProcess, kGoalMs,
        missed.empty() ? "met" : ("MISSED by " + missed).c_str());
    std::printf(
        "costliest switch on the main thread against the reference work beside it (the least of the runs' "
        "ratios): %.2f times (its CPU %.1f ms, the reference %.1f ms)\n",
        judgedRatio, judgedCpu, judgedReference);
    return missed.empty() ? 0 : 1;
}
