#include "game/startup/Harness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/screen/Control.h"
#include "engine/screen/ControlHooks.h"
#include "engine/screen/MouseCursor.h"
#include "engine/screen/ScreenCrosser.h"
#include "engine/system/Error.h"
#include "engine/system/Hook.h"
#include "engine/system/Paths.h"
#include "engine/window/Letterbox.h"
#include "game/levels/LevelFiles.h"
#include "game/progress/Profile.h"
#include "game/puzzle/MainGame.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ProfileManager.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DataMeter.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Strings.h"
#include "platform/System.h"

namespace {

// Logical (virtual-screen) positions of the input script to window pixels, through the
// letterbox.
void MoveLogical(float x, float y) {
    float vw = VirtualResolutionWidth(), vh = VirtualResolutionHeight();
    if (vw <= 0 || vh <= 0) return;
    float sx = static_cast<float>(GraphicsWidth()) / vw;
    float sy = static_cast<float>(GraphicsHeight()) / vh;
    InjectMouseMove(static_cast<int>((x + AspectOffsetX) * sx + 0.5f),
                    static_cast<int>((y + AspectOffsetY) * sy + 0.5f));
}

// --level: the current player (a new test player when there is none) plays the level as the
// stages map starts one from its thumbnail: the level is open (a thumbnail is only clicked when
// it is), then the profile's Game_PlayLevel. So its record is the one the player's own game
// writes, and a level won here can be played again from its thumbnail. The help that a
// player's first level shows, which holds play until it is closed, counts as seen.
void StartHarnessLevel(int level) {
    if (!Profile && Profiles) {
        TProfilePtr player = CreateNewProfile("Test Player");
        Profiles->ProfilesList.push_back(player);
        Profiles->SetCurrProfile(player);
    }
    if (!Profile) {
        Error("No player to play level " + std::to_string(level), Here());
        return;
    }
    Profile->TutorialScreenShowed = 1;
    Profile->Level_Unlock(level);
    Profile->Game_PlayLevel(level);
}

// --play-level and --edit-level: the level file goes straight to the game screen, as the
// profile hands over a level, but belongs to no player's progress (a player's own level in
// progress is left as it is). The help a player's first level shows counts as seen.
void StartHarnessLevelFile(const std::string& path, bool edit) {
    std::shared_ptr<TLevel> level = LoadLevel(path);
    if (!level) {
        Error("The level file '" + path + "' can't be played", Here());
        return;
    }
    if (!Game) return;
    if (Profile) Profile->TutorialScreenShowed = 1;
    Game->SetData(level);
    Game->EditorOn = edit ? 1 : 0;
    GoToScreen(Game, nullptr);
}

// The file of a --shot-frames frame: "-<frame>" before the screenshot's ending.
std::string ShotPath(const std::string& screenshot, int frame) {
    const size_t slash = screenshot.find_last_of('/');
    size_t dot = screenshot.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = screenshot.size();
    return screenshot.substr(0, dot) + "-" + std::to_string(frame) + screenshot.substr(dot);
}

// Resident memory of the process in kB (0 when /proc cannot tell).
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A "frames" line every this many frames from the main menu on (a second of play at the fixed
// clock).
constexpr int kUsageFrames = 60;

// A switch is counted on until this many frames after the new screen became current (once the
// cross-fade is over): its first frames start its music and animations.
constexpr int kSwitchTail = 30;

// The switches' reference work: passes over a buffer of pictures' size, each value made from the
// one before. `share` of it (1: the whole reference, about as much work as a costly switch frame
// does on the main thread, some 45 ms on a quiet machine); its result, so that it is not left out.
uint64_t ReferenceWork(double share) {
    constexpr uint32_t kPasses = 24;
    std::vector<uint32_t> pixels(size_t{1} << 20);
    const auto steps = static_cast<uint64_t>(share * kPasses * static_cast<double>(pixels.size()));
    uint64_t hash = 0x9E3779B97F4A7C15ULL;
    for (uint32_t pass = 0; uint64_t{pass} * pixels.size() < steps; ++pass) {
        const size_t count =
            static_cast<size_t>(std::min<uint64_t>(pixels.size(), steps - uint64_t{pass} * pixels.size()));
        for (uint32_t& pixel : std::span(pixels).first(count)) {
            hash = hash * 6364136223846793005ULL + pixel + pass;
            pixel = static_cast<uint32_t>(hash >> 32);
        }
    }
    return hash;
}

// Whether a switch made its new screen since the last look: a cross-fade passed from fading out to
// fading in (it prepares the new screen, settles and draws it then), or a screen became current
// without a fade (prepared as it was set). Looked at once a frame.
class ScreenMaking {
public:
    bool Look() {
        const std::shared_ptr<TAppScreen> screen = Control::CurrScreen;
        const bool crossing = screen && screen == CurrScreenCrosser;
        const int state = crossing ? CurrScreenCrosser->State : -1;
        const bool made =
            seen_ && ((state == 1 && state_ == 0) || (screen != seen_ && !crossing && seen_ != CurrScreenCrosser));
        made_ = crossing ? CurrScreenCrosser->Screen[1] : screen;
        seen_ = screen;
        state_ = state;
        return made;
    }
    // The screen the switch made (or is making) at the last look.
    const std::shared_ptr<TAppScreen>& Made() const { return made_; }

private:
    std::shared_ptr<TAppScreen> seen_, made_;
    int state_ = -1;
};

// The screen switches of a run, through the cross-fade or at once, and the longest frame of each
// ("switch" lines of --timings). Every frame counts: a costly frame of the machine's (a virtual
// machine's host taking its processors, the kernel charging that time to the threads that were on
// them) is met by running the measure again, not by telling it apart here.
class SwitchFrames {
public:
    // `reference`: at every switch, once its first frame is over, the main thread does a fixed
    // amount of work (ReferenceWork) and its CPU time is told with the switch, the frames' figures
    // leaving it out. A machine's processors can be slowed by the load of others (a virtual
    // machine's host running them less, the time still charged to the thread on them), more the
    // longer a burst of work runs: a burst of known work next to the switch's costliest frame, on
    // the same thread, is slowed as it is, and the switch is judged against it.
    explicit SwitchFrames(bool reference) : reference_(reference) {}
    // At the start of each frame: the frame before ended now, of which the harness spent
    // `harnessMs` grabbing its screenshot.
    void FrameStarts(int32_t frame, double harnessMs) {
        const double now = SteadyNowMs();
        const double ms = lastStart_ >= 0.0 ? now - lastStart_ - LastPaceWaitMs() - harnessMs : 0.0;
        lastStart_ = now;
        const double cpuNow = ThreadCpuMs();
        const double cpu = lastCpu_ >= 0.0 ? cpuNow - lastCpu_ - harnessMs : 0.0;
        lastCpu_ = cpuNow;
        const double processNow = ProcessCpuMs();
        const double process = lastProcess_ >= 0.0 ? processNow - lastProcess_ - harnessMs : 0.0;
        lastProcess_ = processNow;
        if (ms > 0.0) frameMs_.push_back(static_cast<float>(ms));
        if (process > 0.0) frameProcessMs_.push_back(static_cast<float>(process));
        const bool made = making_.Look();
        const std::shared_ptr<TAppScreen> screen = Control::CurrScreen;
        const bool fading = screen && screen == CurrScreenCrosser;
        // The screen changed during the frame before: a switch began there, unless this is the
        // end of a fade that is counted already.
        if (screen != seen_ && seen_ && (!open_ || tail_ > 0)) {
            Print(frame);
            Open(frame - 1, seen_);
            if (reference_) MeasureReference();
        }
        if (open_ && made) {
            makingCpu_ = std::max(cpu, 0.0);
            makingProcess_ = std::max(process, 0.0);
        }
        seen_ = screen;
        if (!open_) return;
        if (ms > longest_) longest_ = ms, longestFrame_ = frame - 1;
        longestCpu_ = std::max(longestCpu_, cpu);
        sumCpu_ += std::max(cpu, 0.0);
        if (process > longestProcess_) longestProcess_ = process, longestProcessFrame_ = frame - 1;
        if (!fading && ++tail_ > kSwitchTail) Print(frame);
    }
    // The run ends: a switch still counted is told as far as it came, and the frames' time.
    void Ends(int32_t frame) {
        Print(frame);
        if (frameMs_.empty()) return;
        std::printf("frame-work %zu %.3f %.3f %.3f\n", frameMs_.size(), Median(frameMs_),
                    *std::max_element(frameMs_.begin(), frameMs_.end()), Median(frameProcessMs_));
    }

private:
    static double Median(std::vector<float> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    static std::string Name(const std::shared_ptr<TAppScreen>& screen) {
        std::string name = screen ? screen->name : "none";
        std::replace(name.begin(), name.end(), ' ', '_');
        return name.empty() ? "unnamed" : name;
    }
    // The reference work's CPU time, the frame's baselines moved past it.
    void MeasureReference() {
        const double wall = SteadyNowMs(), cpu = ThreadCpuMs(), process = ProcessCpuMs();
        referenceSink_ = ReferenceWork(1.0);
        referenceMs_ = ThreadCpuMs() - cpu;
        lastStart_ += SteadyNowMs() - wall;
        lastCpu_ += referenceMs_;
        lastProcess_ += ProcessCpuMs() - process;
    }
    void Open(int32_t frame, const std::shared_ptr<TAppScreen>& from) {
        open_ = true;
        from_ = Name(from);
        start_ = frame;
        tail_ = 0;
        longest_ = 0.0;
        longestCpu_ = 0.0;
        sumCpu_ = 0.0;
        longestFrame_ = frame;
        longestProcess_ = 0.0;
        longestProcessFrame_ = frame;
        referenceMs_ = 0.0;
        makingCpu_ = 0.0;
        makingProcess_ = 0.0;
    }
    void Print(int32_t frame) {
        if (!open_) return;
        open_ = false;
        std::shared_ptr<TAppScreen> to = Control::CurrScreen;
        if (to && to == CurrScreenCrosser) to = CurrScreenCrosser->Screen[1];
        std::printf("switch %s %s %d %d %.3f %d %.3f %.3f %d %.3f %.3f %.3f %.3f\n", from_.c_str(), Name(to).c_str(),
                    start_, frame - start_, longest_, longestFrame_, longestCpu_, longestProcess_, longestProcessFrame_,
                    referenceMs_, sumCpu_, makingCpu_, makingProcess_);
    }
    std::shared_ptr<TAppScreen> seen_;  // the current screen at the last frame's start
    bool reference_ = false;
    double referenceMs_ = 0.0;    // the reference work's CPU time at this switch (0: not measured)
    double makingCpu_ = 0.0;      // the main thread's CPU time in the frame that made the new screen
    double makingProcess_ = 0.0;  // the whole process's CPU time in that frame
    ScreenMaking making_;
    static inline volatile uint64_t referenceSink_ = 0;
    bool open_ = false;
    std::string from_;
    int32_t start_ = 0;
    int tail_ = 0;
    double longest_ = 0.0;
    int32_t longestFrame_ = 0;
    double lastStart_ = -1.0;
    double lastCpu_ = -1.0;
    double longestCpu_ = 0.0;
    double sumCpu_ = 0.0;  // the main thread's CPU time over all the switch's frames
    double lastProcess_ = -1.0;
    double longestProcess_ = 0.0;
    int32_t longestProcessFrame_ = 0;
    std::vector<float> frameMs_;         // the main thread's time of every frame
    std::vector<float> frameProcessMs_;  // the whole process's CPU time of every frame
};

// The main thread spins until it has spent `ms` more of its own CPU time.
void SpinCpu(double ms) {
    const double until = ThreadCpuMs() + ms;
    while (ThreadCpuMs() < until) {
    }
}

// The costs planted for the benchmarks' own tests (--plant-switch-cost, --plant-switch-work,
// --plant-frame-cost, --plant-draw-twice): a slow frame of the game's own in every switch (a CPU
// time spun or a share of the switches' reference work done, on the main thread, or with
// --plant-on-thread on a thread of its own that the main thread waits for), every frame made
// costlier in proportion, and every frame's screen drawn twice.
class PlantedCosts {
public:
    PlantedCosts(int switchMs, int switchWorkPercent, bool onThread, int framePercent, bool drawTwice,
                 std::vector<std::string> screens)
        : switchMs_(switchMs),
          switchWorkPercent_(switchWorkPercent),
          framePercent_(framePercent),
          onThread_(onThread),
          drawTwice_(drawTwice),
          screens_(std::move(screens)) {}
    // At the start of each frame: the frame's share of the frame before's whole-process CPU (what
    // the plant itself spun left out), spun now; with screens named, only when the frame before
    // was one of theirs.
    void FrameStarts() {
        if (framePercent_ <= 0) return;
        const double now = ProcessCpuMs();
        const double work = last_ >= 0.0 ? now - last_ - spun_ : 0.0;
        spun_ = Planted() ? std::max(0.0, work) * framePercent_ / 100.0 : 0.0;
        SpinCpu(spun_);
        last_ = now;
    }
    // Before the frame is shown: the switch's slow frame, in the first frame a new screen (or the
    // cross-fade to one) is current; with screens named, only in the switches to theirs, once, in
    // the frame that makes the new screen (where its own making costs).
    void BeforeFlip() {
        const std::shared_ptr<TAppScreen> screen = Control::CurrScreen;
        // (The screen's making is looked at only where a plant waits for it.)
        const bool slow = (switchMs_ > 0 || switchWorkPercent_ > 0) &&
                          (screens_.empty() ? screen != seen_ && seen_ : making_.Look() && Named(making_.Made()));
        // A share of the reference work is slowed by the machine's load as the reference is, where a
        // CPU time spun is not: its ratio to the reference holds on any machine.
        const auto slowFrame = [ms = switchMs_, share = switchWorkPercent_ / 100.0] {
            SpinCpu(ms);
            if (share > 0.0) workSink_ = ReferenceWork(share);
        };
        if (slow && onThread_) std::thread(slowFrame).join();
        else if (slow) slowFrame();
        seen_ = screen;
        if (drawTwice_ && screen && Planted()) Control::Draw();
    }

private:
    bool Planted() const { return screens_.empty() || Named(Control::CurrScreen); }
    bool Named(const std::shared_ptr<TAppScreen>& screen) const {
        if (!screen) return false;
        std::string name = screen->name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return std::find(screens_.begin(), screens_.end(), name) != screens_.end();
    }
    int switchMs_, switchWorkPercent_, framePercent_;
    bool onThread_, drawTwice_;
    std::vector<std::string> screens_;
    double last_ = -1.0, spun_ = 0.0;
    std::shared_ptr<TAppScreen> seen_;
    ScreenMaking making_;
    static inline volatile uint64_t workSink_ = 0;
};

void PrintUsage(int32_t frame) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    const FrameCacheStats cache = CurrentFrameCacheStats();
    std::printf("frames %d %.3f %.3f %ld %.3f %.3f %llu\n", frame, SteadyNowMs(), cpu, ResidentKb(), cache.redrawn,
                cache.changed, static_cast<unsigned long long>(ShapesAsked()));
}

// Where the memory is, on one line of kB (see InstallHarness).
std::string MemoryPartsLine() {
    const TProcessMemory process = ReadProcessMemory();
    const TTextureMemory textures = TextureMemory();
    char line[320];
    std::snprintf(
        line, sizeof line,
        "memory-parts rss %lld renderer-code %lld textures %lld pictures %lld fonts %lld sounds %lld heap %lld "
        "anonymous %lld data-made %lld\n",
        static_cast<long long>(process.residentKb), static_cast<long long>(process.rendererCodeKb),
        static_cast<long long>((textures.pictureTextures + textures.glyphTextures) / 1024),
        static_cast<long long>(textures.picturePixels / 1024), static_cast<long long>(textures.glyphPixels / 1024),
        static_cast<long long>(AudioMemory() / 1024), static_cast<long long>(process.heapInUseKb),
        static_cast<long long>(process.anonymousKb), static_cast<long long>(DataMadeHeld() / 1024));
    return line;
}

}  // namespace

void StartHarnessTimings(const HarnessOptions& options, double mainEnteredMs) {
    if (!options.timings) return;
    std::printf("timing main %.3f\n", mainEnteredMs);
    // Out at once: one who watches the output tells a game that stands still before its first
    // frame (opening the window, loading) from one that never got this far.
    std::fflush(stdout);
    TellLargePictureDecodes(true);
}

void InstallWriteFaults(const std::string& kind) {
    if (kind.empty()) return;
    const int killAt = StartsWith(kind, "kill-at-") ? StringToInt(kind.substr(8)) : 0;
    const WriteFault fault = killAt > 0              ? WriteFault::KillAt
                             : kind == "read-only"   ? WriteFault::ReadOnly
                             : kind == "interrupted" ? WriteFault::Interrupted
                                                     : WriteFault::DiskFull;
    FailWritesBelow(ChooseAppDataRootFolder(), fault, killAt);
}

// (The lines it prints are listed in Harness.h.)
void InstallHarness(const HarnessOptions& options) {
    Control::FrameLimit = options.frames;

    auto events = std::make_shared<std::vector<InputEvent>>();
    if (!options.input.empty()) {
        std::vector<std::string> errors;
        *events = LoadInputScript(options.input, &errors);
        for (const std::string& e : errors) Error(options.input + ": " + e, Here());
    }
    auto next = std::make_shared<size_t>(0);
    auto loadingSeen = std::make_shared<bool>(false);
    auto menuFrame = std::make_shared<int32_t>(-1);
    auto inputFrame = std::make_shared<int32_t>(-1);  // the last frame that applied script input
    const bool timings = options.timings;
    const int menuFrames = options.menuFrames;
    const int level = options.level;
    const std::string levelFile = options.levelFile;
    // The level file named on the command line is the developer's choice, not a data file's.
    if (!levelFile.empty()) AllowReadsBelow(ExtractDir(RealPath(levelFile)));
    const bool editLevel = options.editLevel;
    const bool fromMenu = options.fromMenu;
    const bool paced = options.paced;
    const bool plantXError = options.plantXError;
    auto switches = std::make_shared<SwitchFrames>(options.switchReference);
    auto planted =
        std::make_shared<PlantedCosts>(options.plantSwitchCostMs, options.plantSwitchWorkPercent, options.plantOnThread,
                                       options.plantFrameCostPercent, options.plantDrawTwice, options.plantScreens);
    auto grabMs = std::make_shared<double>(0.0);                      // the screenshot's time in the frame before
    auto windowSize = std::make_shared<std::pair<int, int>>(-1, -1);  // as last told
    auto harness = std::make_shared<TFrameHarness>();
    harness->frameStart = [=](int32_t frame) {
        if (timings) switches->FrameStarts(frame, *grabMs);
        if (timings && GraphicsOpen() && *windowSize != std::pair{GraphicsWidth(), GraphicsHeight()}) {
            *windowSize = {GraphicsWidth(), GraphicsHeight()};
            std::printf("window %d %d %d\n", windowSize->first, windowSize->second, frame);
        }
        planted->FrameStarts();
        *grabMs = 0.0;
        if (timings && !*loadingSeen && Control::CurrScreen) {
            *loadingSeen = true;
            std::printf("timing loading %.3f %d\n", SteadyNowMs(), frame);
        }
        if (*menuFrame < 0 && MainMenu && Control::CurrScreen == MainMenu) {
            *menuFrame = frame;
            if (paced) SetPacedFixedClock(true);
            if (plantXError) SendRefusedWindowRequest();
            if (timings) {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("timing main-menu %.3f %d\nmemory peak-kb %ld\n", SteadyNowMs(), frame, usage.ru_maxrss);
                if (LoadingScreen)
                    std::printf("loading-items %zu %zu %zu %zu %zu\n", LoadingScreen->AllScreensList.size(),
                                LoadingScreen->AllPopUpsList.size(), LoadingScreen->AssetItems.size(),
                                LoadingScreen->AllAssetsList.size(), LoadingScreen->AllGlobalAssets.size());
            }
        }
        // The script's frame: with --from-menu none until the main menu has come.
        const int32_t scriptFrame = !fromMenu ? frame : *menuFrame >= 0 ? frame - *menuFrame : -1;
        while (scriptFrame >= 0 && *next < events->size() && (*events)[*next].frame <= scriptFrame) {
            ApplyInputEvent((*events)[(*next)++], &MoveLogical);
            *inputFrame = frame;
        }
        if (timings && *menuFrame >= 0 && (frame - *menuFrame) % kUsageFrames == 0) PrintUsage(frame);
        // Loading has ended when the main menu comes: the harness's level starts from there.
        if (level > 0 && *menuFrame == frame) StartHarnessLevel(level);
        if (!levelFile.empty() && *menuFrame == frame) StartHarnessLevelFile(levelFile, editLevel);
        // The frame limit counted from the main menu: this frame is the last one run.
        if (menuFrames >= 0 && *menuFrame >= 0 && frame >= *menuFrame + menuFrames)
            Control::FrameLimit = Control::FrameLimit < 0 ? frame + 1 : std::min(Control::FrameLimit, frame + 1);
        std::fflush(stdout);
    };

    auto flipped = std::make_shared<bool>(false);
    // The screenshot: grabbing a frame costs more than drawing it on the software renderer, so
    // not every frame is grabbed. A run ends at the frame limit or on a quit, and a quit comes
    // from input (a script's event or a button it clicks), whose frame is not drawn: the frames
    // grabbed are those asked for, the last one under the frame limit, and every frame that
    // applied input or is followed by a frame with input due. A run that still ends on a frame
    // not grabbed (a quit some frames after its input) draws its screen once more at the end for
    // it; one that ends so during the splash (a close request from the window), which has no
    // screen to draw again, takes what the window holds then.
    auto lastFrame = std::make_shared<TPixmapPtr>();
    // The window read into the last frame grabbed: into its own pixmap again where it has the
    // window's size (nothing else holds it), so that a run grabbing hundreds of frames does not
    // take a fresh window's worth of memory for each.
    const auto grabFrame = [lastFrame] {
        const int width = GraphicsWidth(), height = GraphicsHeight();
        TPixmapPtr& frame = *lastFrame;
        if (frame && frame.use_count() == 1 && frame->width == width && frame->height == height &&
            GrabPixmapInto(*frame, 0, 0))
            return;
        frame = GrabPixmap(0, 0, width, height);
    };
    auto grabbed = std::make_shared<int32_t>(-1);
    auto shown = std::make_shared<int32_t>(-1);
    auto shownMs = std::make_shared<double>(0.0);
    // How much of the frame grabbed last its commonest colour covers (--timings), where that frame
    // is not kept for a screenshot.
    auto grabbedShare = std::make_shared<double>(1.0);
    // The memory-parts line, read at the last frame under the frame limit before anything reads
    // that frame back (the read-back's own buffers would count); a run ended otherwise reads it at
    // its end.
    auto memoryParts = std::make_shared<std::string>();
    const bool grab = !options.screenshot.empty();
    const std::vector<int> shotFrames = options.shotFrames;
    const std::string screenshot = options.screenshot;
    harness->beforeFlip = [=] {
        planted->BeforeFlip();
        const int32_t frame = Control::FrameCount - 1;
        // The script's and the shots' frames: with --from-menu counted from the main menu's first
        // frame.
        const int32_t scriptFrame = !fromMenu ? frame : *menuFrame >= 0 ? frame - *menuFrame : -1;
        if (timings && !*flipped) {
            *flipped = true;
            std::printf("timing first-frame %.3f %d\n", SteadyNowMs(), frame);
            std::fflush(stdout);
        }
        *shown = frame;
        if (timings) *shownMs = SteadyNowMs();
        const bool last = Control::FrameLimit >= 0 && frame + 1 >= Control::FrameLimit;
        if (timings && last && memoryParts->empty()) *memoryParts = MemoryPartsLine();
        if (!grab) {
            // --timings alone: the last frame is read back only to tell how much of it is one
            // colour (after its figures: the frame's "frames" line came at its start).
            if (timings && last) {
                *grabbedShare = CommonestColourShare(GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight()));
                *grabbed = frame;
            }
            return;
        }
        const bool shot =
            scriptFrame >= 0 && std::find(shotFrames.begin(), shotFrames.end(), scriptFrame) != shotFrames.end();
        const bool input = *inputFrame == frame ||
                           (*next < events->size() && scriptFrame >= 0 && (*events)[*next].frame <= scriptFrame + 1);
        if (!shot && !last && !input) return;
        // The frame's own drawing first (a pixel's grab draws what waits): the rest is the
        // harness's, and the switch timings leave it out.
        GrabPixmap(0, 0, 1, 1);
        const double start = SteadyNowMs();
        grabFrame();
        *grabbed = frame;
        if (shot) {
            const std::string path = ShotPath(screenshot, scriptFrame);
            if (!SavePixmapPNG(*lastFrame, path, true)) Error("Can't write the screenshot " + path, Here());
        }
        *grabMs += SteadyNowMs() - start;
    };
    {
        std::string path = options.screenshot;
        harness->atEnd = [lastFrame, grabFrame, grabbed, grabbedShare, shown, shownMs, memoryParts, path, timings,
                          switches] {
            if (timings) {
                switches->Ends(*shown + 1);
                const DrawStats stats = LastFrameDrawStats();
                std::printf("draws %d %d\n", stats.drawCalls, stats.quads);
                const FrameCacheStats cache = CurrentFrameCacheStats();
                std::printf("frame-cache %ld %ld %ld %ld %.3f %zu\n", cache.frames, cache.damaged, cache.fromCopy,
                            cache.copies, cache.frames > 0 ? cache.redrawn / double(cache.frames) : 0.0,
                            cache.bytes / 1024);
                const FramePathStats framePath = CurrentFramePathStats();
                std::printf("frame-path %s%s %ld %.3f\n", FramePathName(framePath.path),
                            framePath.swapDamage ? "+swap-damage" : "", framePath.frames,
                            framePath.frames > 0 ? framePath.presented / double(framePath.frames) : 0.0);
                std::printf("timing last-frame %.3f %d\ntiming end %.3f\n", *shownMs, *shown, SteadyNowMs());
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("memory run-peak-kb %ld\n", usage.ru_maxrss);
                std::fputs(memoryParts->empty() ? MemoryPartsLine().c_str() : memoryParts->c_str(), stdout);
                std::fflush(stdout);
            }
            if (path.empty() && !timings) return;
            if (*grabbed != *shown && *shown >= 0) {
                if (Control::CurrScreen) {
                    Cls();
                    Control::Draw();
                    Mouse::Draw();
                }
                grabFrame();
                *grabbed = *shown;
            }
            // (After the figures above: reading the frame back costs time and memory.)
            if (timings) {
                std::printf("last-frame-commonest-colour %.4f\n",
                            *lastFrame ? CommonestColourShare(*lastFrame) : *grabbedShare);
                std::fflush(stdout);
            }
            if (path.empty()) return;
            if (!*lastFrame) Error("No frame to write to " + path, Here());
            else if (!SavePixmapPNG(*lastFrame, path, true)) Error("Can't write the screenshot " + path, Here());
        };
    }
    // Handed to the frame driver: one object, set before start-up's own loops run.
    ControlHooks::Harness = harness;
}

void TellHookSlots(const HarnessOptions& options, int unsetHooks) {
    if (options.timings)
        std::printf("hooks %zu %zu\n", HookSlots().size() - static_cast<size_t>(unsetHooks), HookSlots().size());
}
