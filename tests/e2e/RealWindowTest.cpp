// The game in real windows, on display servers each test starts for itself (Xvfb on a display
// number it picks, Weston on its X11 backend over it with a socket name of its own): the window
// changed by the options' switches under Wayland with SDL's decorations through libdecor, and the
// copy-sub-buffer frame path after the window system resized the window. What the screen shows is
// grabbed with xwd and compared with the game's own frames.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/LevelLayout.h"
#include "platform/Image.h"
#include "support/TestSupport.h"

namespace {

using namespace e2e;

// Starts a program with the environment changed ("NAME=VALUE" sets, "-NAME" removes), its output
// and errors into the file `out`; `passFd`, when given, is handed to it as its descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            int passFd = -1) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Ended with the test: a test process killed (by ctest's time limit) leaves no server or game
    // running on, drawing for the rest of the run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    for (const std::string& e : env) {
        if (e[0] == '-') {
            unsetenv(e.c_str() + 1);
        } else {
            const size_t eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
    }
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    if (passFd == 3) fcntl(3, F_SETFD, 0);
    else if (passFd >= 0) dup2(passFd, 3);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Waits for the process up to `limit` (times TimeScale()); its exit status, or -1 when it did not
// end or was killed. Once it is reaped `pid` becomes -1: its number is free then for any new
// process on the machine (another test's game, with process numbers wrapping within minutes on a
// busy one), and no signal may reach it through the old number.
int Wait(pid_t& pid, std::chrono::seconds limit) {
    if (pid <= 0) return -1;
    int status = 0;
    const pid_t waited = pid;
    if (!testsupport::WaitUntil([&] { return waitpid(waited, &status, WNOHANG) == waited; }, limit,
                                std::chrono::milliseconds(20)))
        return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks the process to end, then makes it; `pid` is -1 after.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    Wait(pid, std::chrono::seconds(10));
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

// A command's standard output ("" when it fails).
std::string Capture(const std::string& command) {
    bool succeeded = false;
    std::string out = testsupport::CommandOutput(command, &succeeded);
    return succeeded ? out : std::string();
}

// Whether a client reaches the X server of display number `number` both ways a client may try:
// the abstract socket and the socket file.
bool XServerAnswers(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
        close(fd);
        if (!reached) return false;
    }
    return true;
}

// An X server of the test's own, 1366 x 768 unless told, on the first free display number.
// A server that took a number but cannot be reached both ways a client tries is left for another
// (seen once in a whole run: the game could not reach the display :0 its server had just taken,
// beside other tests' servers starting and ending).
class XServer {
public:
    explicit XServer(const testsupport::TempDir& dir, const std::string& size = "1366x768") {
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
            const std::string number = Start(dir, size);
            if (number.empty()) {
                Stop(pid_);
                continue;
            }
            if (testsupport::WaitUntil([&] { return XServerAnswers(number); }, std::chrono::seconds(10),
                                       std::chrono::milliseconds(50))) {
                display_ = ":" + number;
                break;
            }
            Stop(pid_);
        }
    }
    ~XServer() { Stop(pid_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // The server gone at once, under whatever it serves.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // ":N", or "" when the server did not start.
    const std::string& display() const { return display_; }

private:
    // Starts Xvfb, its output in xvfb.txt: the display number it took, "" when it took none.
    std::string Start(const testsupport::TempDir& dir, const std::string& size) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return "";
        // -noreset: a server resets itself each time its last client leaves, and a client that
        // connects during the reset is refused (openbox, started as the probes of its readiness
        // came and went, once failed to open the display so).
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", size + "x24", "-nolisten", "tcp"}, {},
                     dir.file("xvfb.txt"), fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        const int limitMs = static_cast<int>(testsupport::Scaled(std::chrono::milliseconds(30000)).count());
        while (poll(&p, 1, limitMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        return number;
    }

    pid_t pid_ = -1;
    std::string display_;
};

// The id of the game's window on the X display ("" when none came within 60 seconds, times
// TimeScale()). Asked again until one is found: xdotool's search ends in an X error, having found
// nothing, when a window it lists is destroyed before it reads its name (SDL makes and destroys a
// window of its own as it starts).
std::string GameWindow(const std::string& display) {
    std::string id;
    testsupport::WaitUntil(
        [&] {
            id = Capture("DISPLAY=" + display + " " + testsupport::Timeout(10) +
                         "xdotool search --name '^Quiltora$' 2>/dev/null | head -n 1");
            return !id.empty();
        },
        std::chrono::seconds(60), std::chrono::milliseconds(100));
    return id.substr(0, id.find('\n'));
}

// Openbox managing the windows of `x`, ready once it acts on requests. It names its own window on
// the root early in its start, and requests that reach it before its start is over can lie unread
// until the next one comes (a window's request to be shown, with nothing after it, was never acted
// on: a game under test waited 14 minutes for its window to be shown). So it is asked to switch to
// its second desktop and back, the request sent again until the root says it was done.
class Openbox {
public:
    Openbox(const testsupport::TempDir& dir, const XServer& x) {
        pid_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x.display()}, dir.file("openbox.txt"));
        const std::string on = "DISPLAY=" + x.display() + " ";
        auto desktopIs = [&](int desktop) {
            Capture(on + testsupport::Timeout(10) + "xdotool set_desktop " + std::to_string(desktop) + " 2>/dev/null");
            return Capture(on + "xprop -root _NET_CURRENT_DESKTOP 2>/dev/null").find("= " + std::to_string(desktop)) !=
                   std::string::npos;
        };
        ready_ = testsupport::WaitUntil(
                     [&] {
                         return Capture(on + "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                                std::string::npos;
                     },
                     std::chrono::seconds(30), std::chrono::milliseconds(50)) &&
                 testsupport::WaitUntil([&] { return desktopIs(1); }, std::chrono::seconds(30),
                                        std::chrono::milliseconds(100)) &&
                 testsupport::WaitUntil([&] { return desktopIs(0); }, std::chrono::seconds(30),
                                        std::chrono::milliseconds(100));
    }
    ~Openbox() {
        Busy(false);
        Stop(pid_);
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;
    bool ready() const { return ready_; }
    // Whether it ended by itself (reaped then: its number is free).
    bool Ended() {
        Wait(pid_, std::chrono::seconds(0));
        return pid_ <= 0;
    }
    // Gone at once, stopped or not, whatever it had taken.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // A window manager too busy to act (stopped), as on a loaded machine, or running again.
    void Busy(bool busy) {
        if (pid_ > 0) kill(pid_, busy ? SIGSTOP : SIGCONT);
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Weston on its X11 backend over `x`, 1366 x 768, listening on a socket of its own name in a
// runtime folder of its own.
class Weston {
public:
    // Its output (a window of the X server at its top left) `width` x `height`.
    Weston(const testsupport::TempDir& dir, const XServer& x, int width = 1366, int height = 768)
        : runtime_(dir.file("runtime")), socket_("quiltora-test-" + std::to_string(getpid())) {
        mkdir(runtime_.c_str(), 0700);
        pid_ = Spawn({"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--width=" + std::to_string(width),
                      "--height=" + std::to_string(height), "--no-config", "--idle-time=0"},
                     {"DISPLAY=" + x.display(), "XDG_RUNTIME_DIR=" + runtime_, "-WAYLAND_DISPLAY"},
                     dir.file("weston.txt"));
        struct stat st;
        ready_ = testsupport::WaitUntil([&] { return stat((runtime_ + "/" + socket_).c_str(), &st) == 0; },
                                        std::chrono::seconds(30), std::chrono::milliseconds(50));
    }
    ~Weston() { Stop(pid_); }
    // The compositor gone at once, under whatever it serves.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;
    bool ready() const { return ready_; }
    // What a client needs in its environment to reach it.
    std::vector<std::string> ClientEnv() const { return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_}; }
    // The game's environment on it, through SDL's Wayland driver: its frame drawn by libdecor
    // (true), none (false), or as SDL chooses (empty).
    std::vector<std::string> GameEnv(std::optional<bool> libdecor = std::nullopt) const {
        std::vector<std::string> env = ClientEnv();
        env.insert(env.end(), {"SDL_VIDEODRIVER=wayland", "-DISPLAY"});
        if (libdecor == true)
            env.insert(env.end(), {"SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=1", "SDL_VIDEO_WAYLAND_PREFER_LIBDECOR=1"});
        if (libdecor == false) env.push_back("SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0");
        return env;
    }

private:
    std::string runtime_, socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The game started on a real display (its environment given), its output read as it comes.
class LiveGame {
public:
    // args: the options, split at blanks (an option quoted whole by Quote is unquoted).
    LiveGame(const testsupport::TempDir& dir, std::vector<std::string> env, const std::string& args)
        : dir_(dir), out_(dir.file("out.txt")) {
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<std::string> argv = {testsupport::GameExe(),
                                         "--data",
                                         testsupport::SourceDir() + "/data",
                                         "--user-dir",
                                         dir.file("user"),
                                         "--fixed-delta",
                                         "--timings",
                                         "--screenshot",
                                         dir.file("shot.png")};
        for (size_t at = 0; at < args.size();) {
            const size_t end = std::min(args.find(' ', at), args.size());
            std::string arg = args.substr(at, end - at);
            if (arg.size() >= 2 && arg.front() == '\'' && arg.back() == '\'') arg = arg.substr(1, arg.size() - 2);
            if (!arg.empty()) argv.push_back(arg);
            at = end + 1;
        }
        pid_ = Spawn(argv, env, out_);
    }
    ~LiveGame() {
        if (!exited_) Stop(pid_);
    }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;
    pid_t pid() const { return pid_; }
    // A signal to the game while it runs (none once it has ended and its number may be another's).
    void Signal(int signal) {
        if (!exited_ && pid_ > 0) kill(pid_, signal);
    }
    // What it printed, and after a wait for it that ran out, where it stood then (or how it ended).
    std::string Output() const { return testsupport::ReadFileBytes(out_) + stuck_; }
    // Waits until the game has drawn `frame` frames after its main menu came (its "frames" lines
    // come every 60); false when it ended or did not get there within 200 seconds, times
    // TimeScale() (a loaded machine draws Weston's frames in 0.2 s each).
    bool ReachFrame(int frame) {
        const bool reached = testsupport::WaitUntil(
            [&] {
                if (exited_ || waitpid(pid_, &status_, WNOHANG) == pid_) {
                    exited_ = true;
                    return true;
                }
                return Drawn() >= frame;
            },
            std::chrono::seconds(200), std::chrono::milliseconds(50));
        if (!reached && !exited_) stuck_ = testsupport::ProcessReport(pid_) + ServerLogs();
        if (exited_ && stuck_.empty())
            stuck_ = (WIFSIGNALED(status_)
                          ? "\n(the game was ended by signal " + std::to_string(WTERMSIG(status_)) + ")\n"
                          : "\n(the game ended with status " + std::to_string(WEXITSTATUS(status_)) + ")\n") +
                     ServerLogs();
        return reached && !exited_;
    }
    // Waits until the game has drawn at least `frames` frames more than it had when asked (the game
    // runs on while a test grabs and looks: a frame number counted by the test may already be past).
    bool Advance(int frames) {
        // The last "frames" line may be up to 59 frames old.
        return ReachFrame(std::max(Drawn(), 0) + 60 + frames);
    }
    // Waits until at least one frame has passed since asked, and `frames` since the last "frames"
    // line (up to 59 frames old): for frames <= 60, until the next line.
    bool Pass(int frames) { return ReachFrame(std::max(Drawn(), 0) + frames); }
    // Ends the game the normal way (the screenshot written) and gives its exit status.
    int End() {
        if (!exited_) {
            kill(pid_, SIGTERM);
            exited_ = testsupport::WaitUntil([&] { return waitpid(pid_, &status_, WNOHANG) == pid_; },
                                             std::chrono::seconds(60), std::chrono::milliseconds(20));
            if (!exited_) return -1;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    TPixmapPtr Frame() const { return LoadPixmap(dir_.file("shot.png")); }
    // Waits for the game to end by itself; its exit status, -1 when it did not end so in time.
    int Ended() {
        if (!exited_ && testsupport::WaitUntil([&] { return waitpid(pid_, &status_, WNOHANG) == pid_; },
                                               std::chrono::seconds(60), std::chrono::milliseconds(50)))
            exited_ = true;
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // The window's size as the game last read it (its last "window" line); 0 x 0 before one.
    std::pair<int, int> WindowSize() const {
        const std::string out = testsupport::ReadFileBytes(out_);
        const size_t at = out.rfind("\nwindow ");
        int w = 0, h = 0;
        if (at == std::string::npos || std::sscanf(out.c_str() + at + 8, "%d %d", &w, &h) != 2) return {0, 0};
        return {w, h};
    }

private:
    // What the servers of the test (the X server, the window manager, Weston) printed, for a wait
    // that failed: the last lines of each.
    std::string ServerLogs() const {
        std::string logs;
        for (const char* name : {"xvfb.txt", "openbox.txt", "weston.txt"}) {
            const std::string text = testsupport::ReadFileBytes(dir_.file(name));
            if (!text.empty())
                logs += std::string("\n") + name + ":\n" + text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
        }
        return logs;
    }
    // The frames drawn since the main menu came, as the last "frames" line says; -1 before one.
    int Drawn() const {
        const std::string out = testsupport::ReadFileBytes(out_);
        const int menu = TimingFrame(out, "main-menu");
        const size_t at = out.rfind("\nframes ");
        return menu >= 0 && at != std::string::npos ? std::atoi(out.c_str() + at + 8) - menu : -1;
    }
    const testsupport::TempDir& dir_;
    std::string out_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string stuck_;  // where the game stood when a wait for it ran out
};

// An xwd file (32-bit pixels, any byte order and colour masks) as a pixmap; null when unreadable.
TPixmapPtr ReadXwd(const std::string& path) {
    const std::string bytes = testsupport::ReadFileBytes(path);
    if (bytes.size() < 100) return nullptr;
    auto u32 = [&](size_t at, bool msb) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        return msb ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                   : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    };
    auto field = [&](int i) { return u32(size_t(i) * 4, true); };  // the header is big-endian
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                   bitsPerPixel = field(11), bytesPerLine = field(12), masks[3] = {field(14), field(15), field(16)},
                   colours = field(19);
    const size_t start = headerSize + size_t(colours) * 12;
    if (bitsPerPixel != 32 || width == 0 || height == 0 || start + size_t(bytesPerLine) * height > bytes.size())
        return nullptr;
    TPixmapPtr p = CreatePixmap(int(width), int(height));
    if (!p) return nullptr;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = u32(start + size_t(y) * bytesPerLine + x * 4, byteOrder == 1);
            uint8_t* dst = p->PixelPtr(int(x), int(y));
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t((v & masks[c]) / (masks[c] & -masks[c]));
            dst[3] = 255;
        }
    return p;
}

// xdotool on the display `display`, each command limited to 30 seconds (times TimeScale()):
// whether it succeeded.
std::function<bool(const std::string&)> XDoTool(const std::string& display) {
    return [prefix = "DISPLAY=" + display + " " + testsupport::Timeout(30)](const std::string& what) {
        return std::system((prefix + "xdotool " + what + " >/dev/null 2>&1").c_str()) == 0;
    };
}

// Weston's X11 output learns where the X pointer is only when the pointer enters its window: moved
// inside it before that, Weston's pointer starts from a place of its own and every click lands off
// by as much. The X screen of a test that clicks through Weston is taller than Weston's output
// (1366x768 at the top left, or `outputHeight` tall), and the pointer is taken out below the
// output and back in.
const std::string kWestonClickScreen = "1366x800";
bool PointerIntoWeston(const std::function<bool(const std::string&)>& xdotool, int outputHeight = 768) {
    return xdotool("mousemove --sync 683 " + std::to_string(outputHeight + 22) +
                   " sleep 0.2 mousemove --sync 683 400 sleep 0.2");
}

// What the X server shows: the window `id`, or the whole screen ("-root").
TPixmapPtr Grab(const testsupport::TempDir& dir, const XServer& x, const std::string& id, const std::string& name) {
    const std::string file = dir.file(name + ".xwd");
    const std::string command =
        "xwd -silent -display " + x.display() + " " + (id == "-root" ? id : "-id " + id) + " -out " + Quote(file);
    if (std::system(command.c_str()) != 0) return nullptr;
    return ReadXwd(file);
}

// The share of the pixels of a's top-left w x h that differ from b's by more than 16 in a channel.
double Differing(const TPixmapPtr& a, const TPixmapPtr& b, int w, int h) {
    long differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t ca = Rgb(a, x, y), cb = Rgb(b, x, y);
            if (!Near(ca, cb, 16)) ++differ;
        }
    return double(differ) / (double(w) * h);
}

// The sun of the main menu (its fill, 255, 250, 226) in the top right of a frame (from `left`, above
// `bottom`; a 1366 x 768 frame's by default): its bounding box's width over its height (0 when
// none is there).
double SunShape(const TPixmapPtr& frame, int left = 960, int bottom = 300) {
    int x0 = frame->width, x1 = -1, y0 = frame->height, y1 = -1;
    for (int y = 0; y < bottom; ++y)
        for (int x = left; x < frame->width; ++x)
            if (Near(Rgb(frame, x, y), 0xFFFAE2u, 4)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 < 0 ? 0.0 : double(x1 - x0 + 1) / double(y1 - y0 + 1);
}

// The share of the pixels in the bars beside the 1024 x 768 picture centred on a 1366 x 768 screen
// that are not black (the border colour).
double BarsNotBlack(const TPixmapPtr& frame) {
    long other = 0;
    for (int y = 0; y < 768; ++y)
        for (int x : {0, 60, 120, 170, 1195, 1250, 1300, 1365})
            if (Rgb(frame, x, y) != 0) ++other;
    return double(other) / (768.0 * 8);
}

// Clicks on the 1024 x 768 picture in a 1366 x 768 window, as input script lines (frames counted
// from the main menu).
std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " down 1\n" + std::to_string(frame + 2) + " up 1\n";
}

// Under Wayland with SDL's decorations drawn by libdecor, switching the full screen and the wide
// screen back and forth changes the one window in place: the game goes on (a window made again
// had libdecor call into the destroyed one at the next event pump: a crash at the first
// switches). It ends on the full screen with the wide screen off: the 4:3 picture at its own
// shape, centred between black bars, the sun round, in the game's frame and on the screen.
TEST(RealWindowE2E, WaylandWindowSwitchesFullAndWideScreenInPlace) {
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    Weston weston(dir, x);
    ASSERT_TRUE(weston.ready()) << testsupport::ReadFileBytes(dir.file("weston.txt"));

    // The main menu's Options; on the options, the full-screen and wide-screen switches and OK.
    const int kOptionsX = 512, kOptionsY = 446, kSwitchX = 696, kFullY = 379, kWideY = 435, kOkX = 576, kOkY = 581;
    std::string script = Click(30, kOptionsX, kOptionsY);
    const int switches[] = {kFullY, kFullY, kWideY, kFullY, kWideY, kWideY};  // window, full, wide off, full...
    int frame = 90;
    for (int y : switches) {
        script += Click(frame, kSwitchX, y);
        frame += 60;
    }
    script += Click(frame, kOkX, kOkY);
    const std::vector<std::string> env = weston.GameEnv(true);
    LiveGame game(dir, env, "--from-menu --menu-frames 100000 --frames 200000" + Script(dir, script));
    const int settled = frame + 120;
    ASSERT_TRUE(game.ReachFrame(settled)) << game.Output();
    // SDL draws the decorations through libdecor.
    const std::string maps = testsupport::ReadFileBytes("/proc/" + std::to_string(game.pid()) + "/maps");
    EXPECT_NE(maps.find("libdecor-0.so"), std::string::npos);
    TPixmapPtr screen = Grab(dir, x, "-root", "screen");
    ASSERT_EQ(game.End(), 0) << game.Output();
    const std::string out = game.Output();
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        EXPECT_FALSE(IsReportLine(out.substr(at, end - at))) << out.substr(at, end - at);
        at = end + 1;
    }
    const std::string settings = testsupport::ReadFileBytes(dir.file("user/.Velkaro/Quiltora-2/Data/Settings.ini"));
    EXPECT_NE(settings.find("FullScreen = 1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Stretched = 1"), std::string::npos) << settings;

    const struct {
        const char* what;
        TPixmapPtr picture;
        double barsNotBlack;  // the screen may show the pointer over a bar
    } shown[] = {{"the game's frame", game.Frame(), 0.0}, {"the screen", screen, 0.01}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.picture);
        ASSERT_EQ(s.picture->width, 1366);
        ASSERT_EQ(s.picture->height, 768);
        EXPECT_LE(BarsNotBlack(s.picture), s.barsNotBlack);
        // The picture itself reaches the bars: its edges are not black.
        EXPECT_NE(Rgb(s.picture, 171, 100), 0u);
        EXPECT_NE(Rgb(s.picture, 1194, 100), 0u);
        EXPECT_NEAR(SunShape(s.picture), 1.0, 0.05);
    }
}

// On X11 with the copy-sub-buffer path (Mesa's software GLX) and no window manager, the window
// resized by the window system shows the game's frame of its new size: smaller, as large as
// before, then smaller again (the back buffer, never swapped on this path, kept its first size,
// so the picture sat lower by the height lost, its top rows old).
TEST(RealWindowE2E, X11CopySubBufferShowsTheFrameAfterTheWindowSystemResizesTheWindow) {
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    // The board of level 1, which stands still once it is in play.
    LiveGame game(dir, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
                  "--paced --frame-path copy-sub-buffer --level 1 --from-menu --menu-frames 100000 --frames 200000");
    const std::string window = GameWindow(x.display());
    ASSERT_FALSE(window.empty()) << game.Output();
    ASSERT_TRUE(game.ReachFrame(420)) << game.Output();
    std::vector<TPixmapPtr> grabs = {Grab(dir, x, window, "grab-0")};
    const struct { int w, h; } sizes[] = {{1100, 620}, {1366, 768}, {1100, 620}};
    for (const auto& size : sizes) {
        const std::string resize =
            "xdotool windowsize --sync " + window + " " + std::to_string(size.w) + " " + std::to_string(size.h);
        ASSERT_EQ(std::system(("DISPLAY=" + x.display() + " " + testsupport::Timeout(30) + resize).c_str()), 0);
        ASSERT_TRUE(game.Advance(60)) << game.Output();
        grabs.push_back(Grab(dir, x, window, "grab-" + std::to_string(grabs.size())));
    }
    ASSERT_EQ(game.End(), 0) << game.Output();
    EXPECT_NE(game.Output().find("frame-path copy-sub-buffer"), std::string::npos) << game.Output();
    const TPixmapPtr last = game.Frame();  // of the window's last size, in its top-left corner
    ASSERT_TRUE(last);
    for (size_t i = 0; i < grabs.size(); ++i) {
        SCOPED_TRACE("grab " + std::to_string(i));
        ASSERT_TRUE(grabs[i]);
        const bool small = i % 2 == 1;
        EXPECT_EQ(grabs[i]->width, small ? 1100 : 1366);
        EXPECT_EQ(grabs[i]->height, small ? 620 : 768);
        // Small: as the game's last frame; full size: as before the first resize. (The board stands
        // still; a few pixels of its background move.)
        const TPixmapPtr& want = small ? last : grabs[0];
        EXPECT_LT(Differing(grabs[i], want, grabs[i]->width, grabs[i]->height), 0.02);
    }
}

// The bounding box of a picture's white pixels (the pause's word): its centre and height, or a
// height of 0 when there are none.
struct WhiteBox {
    double x = 0, y = 0;
    int height = 0;
};
WhiteBox WhiteIn(const TPixmapPtr& p) {
    int x0 = p->width, x1 = -1, y0 = p->height, y1 = -1;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (Near(Rgb(p, x, y), 0xFFFFFFu, 40)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {(x0 + x1) / 2.0, (y0 + y1) / 2.0, y1 - y0 + 1};
}

// On X11 with no window manager, the window resized by the window system to another shape keeps
// the picture's shape, fitted with bands as a full screen is: at 800 x 600 the main menu's sun is
// round (it was stretched to an oval). Then, back at full size, the focus is taken away, the game
// pauses, and its "Paused" picture follows the window resized while paused: made smaller (1100 x
// 620, which exposes nothing of the window) and back at 1366 x 768, the word is centred in the
// window at that size's scale (the pause drew only when the window lost its picture, and that frame
// went out at the old size: the old picture stayed, off centre and cut). On each frame path.
TEST(RealWindowE2E, X11WindowResizedKeepsThePicturesShapeAndThePauseFollowsIt) {
    for (const char* path : {"copy-sub-buffer", "kept-texture", "window-copy"}) {
        SCOPED_TRACE(path);
        testsupport::TempDir dir;
        XServer x(dir);
        ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
        LiveGame game(
            dir, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
            std::string("--paced --frame-path ") + path + " --from-menu --menu-frames 100000 --frames 200000");
        const std::string display = "DISPLAY=" + x.display() + " " + testsupport::Timeout(30);
        const std::string window = GameWindow(x.display());
        ASSERT_FALSE(window.empty()) << game.Output();
        const auto xdotool = XDoTool(x.display());
        ASSERT_TRUE(game.ReachFrame(60)) << game.Output();
        // Not paused, at 800 x 600.
        ASSERT_TRUE(xdotool("windowsize --sync " + window + " 800 600"));
        ASSERT_TRUE(game.Advance(60)) << game.Output();
        const TPixmapPtr menu = Grab(dir, x, window, "menu");
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->width, 800);
        EXPECT_NEAR(SunShape(menu, 560, 250), 1.0, 0.05);
        // Back at full size, the focus given to the window, then to the screen's root: the game
        // pauses.
        ASSERT_TRUE(xdotool("windowsize --sync " + window + " 1366 768"));
        ASSERT_TRUE(game.Advance(30)) << game.Output();
        const std::string root = Capture(display + "xwininfo -root");
        const size_t at = root.find("Window id: ");
        ASSERT_NE(at, std::string::npos);
        const std::string rootId = root.substr(at + 11, root.find(' ', at + 11) - at - 11);
        ASSERT_TRUE(xdotool("windowfocus --sync " + window));
        ASSERT_TRUE(game.Advance(10)) << game.Output();
        ASSERT_TRUE(xdotool("windowfocus " + rootId));
        ASSERT_TRUE(game.Advance(60)) << game.Output();
        const WhiteBox before = WhiteIn(Grab(dir, x, window, "paused"));
        ASSERT_GT(before.height, 0);
        EXPECT_NEAR(before.x, 683, 8);
        for (const auto& [w, h] : {std::pair{1100, 620}, std::pair{1366, 768}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            ASSERT_TRUE(xdotool("windowsize --sync " + window + " " + std::to_string(w) + " " + std::to_string(h)));
            ASSERT_TRUE(game.Advance(60)) << game.Output();
            const TPixmapPtr paused = Grab(dir, x, window, "paused-" + std::to_string(w));
            ASSERT_TRUE(paused);
            ASSERT_EQ(paused->width, w);
            ASSERT_EQ(paused->height, h);
            // The word centred, at the scale of the height (the picture's 768 rows fill it).
            const WhiteBox word = WhiteIn(paused);
            EXPECT_NEAR(word.x, w / 2.0, 8) << game.Output();
            EXPECT_NEAR(word.y, h / 2.0, 0.02 * h);
            EXPECT_NEAR(word.height, before.height * h / 768.0, 3);
            EXPECT_EQ(Rgb(paused, 5, 5), 0u);
            EXPECT_EQ(Rgb(paused, w - 5, h - 5), 0u);
        }
        ASSERT_EQ(game.End(), 0) << game.Output();
        EXPECT_NE(game.Output().find(std::string("frame-path ") + path), std::string::npos) << game.Output();
    }
}

// The display lost under the game while a level is in play (the window destroyed under it, as
// xdotool's windowclose does; the X server gone): Xlib ends the game, which first saves what was
// played, so the next start finds the row just uncovered in the level in progress.
TEST(RealWindowE2E, ALostDisplayEndsTheGameWithWhatWasPlayedSaved) {
    auto level = LaidOutLevel(1);
    ASSERT_TRUE(level);
    // Row 1 (the whole row of the picture) uncovered with the mouse.
    const int f = kPlayFrame + 40;
    const std::string script = std::to_string(f) + " move " + TilePoint(*level, 0, 1) + "\n" + std::to_string(f + 1) +
                               " down 1\n" + std::to_string(f + 5) + " move " + TilePoint(*level, 4, 1) + "\n" +
                               std::to_string(f + 6) + " up 1\n";
    for (const bool serverGone : {false, true}) {
        SCOPED_TRACE(serverGone ? "the X server gone" : "the window destroyed");
        testsupport::TempDir dir;
        XServer x(dir);
        ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
        LiveGame game(dir, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
                      "--level 1 --from-menu --menu-frames 100000 --frames 200000" + Script(dir, script));
        ASSERT_TRUE(game.ReachFrame(f + 60)) << game.Output();
        if (serverGone) {
            x.Kill();
        } else {
            const std::string close = "DISPLAY=" + x.display() + " " + testsupport::Timeout(30) +
                                      "xdotool search --name '^Quiltora$' windowclose 2>/dev/null";
            ASSERT_EQ(std::system(close.c_str()), 0);
        }
        EXPECT_EQ(game.Ended(), 1) << game.Output();
        if (!serverGone) {
            EXPECT_NE(game.Output().find("The game's window was closed by another program: the game ends."),
                      std::string::npos)
                << game.Output();
        }
        auto progress = LevelInProgress(dir);
        ASSERT_TRUE(progress) << game.Output();
        for (int col = 0; col < level->Cols; ++col) EXPECT_EQ(progress->Tile(0, col, 1)->isCovered, 0) << col;
    }
}

// An X error while the game's window is there (a request the server refuses: a copy to a window
// that had just changed size did so) is told once and the game goes on; Xlib's own handler ended
// it with status 1. The window destroyed under the game still ends it, as above.
TEST(RealWindowE2E, AnXErrorWithTheWindowThereIsToldAndTheGameGoesOn) {
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    LiveGame game(dir, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
                  "--plant-x-error --menu-frames 100000 --frames 200000");
    ASSERT_TRUE(game.ReachFrame(180)) << game.Output();
    ASSERT_EQ(game.End(), 0) << game.Output();
    const std::string out = game.Output();
    EXPECT_NE(out.find("The X server refused a request of the game (error 3, request 8.0); the game goes on."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("X Error of failed request"), std::string::npos) << out;
    EXPECT_EQ(out.find("closed by another program"), std::string::npos) << out;
}

// The same under Wayland: the compositor gone while a level is in play ends the game, which first
// saves what was played. (It once went on without its window, a core busy, for as long as it was
// left.)
TEST(RealWindowE2E, ALostWaylandDisplayEndsTheGameWithWhatWasPlayedSaved) {
    auto level = LaidOutLevel(1);
    ASSERT_TRUE(level);
    const int f = kPlayFrame + 40;
    const std::string script = std::to_string(f) + " move " + TilePoint(*level, 0, 1) + "\n" + std::to_string(f + 1) +
                               " down 1\n" + std::to_string(f + 5) + " move " + TilePoint(*level, 4, 1) + "\n" +
                               std::to_string(f + 6) + " up 1\n";
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    Weston weston(dir, x);
    ASSERT_TRUE(weston.ready()) << testsupport::ReadFileBytes(dir.file("weston.txt"));
    const std::vector<std::string> env = weston.GameEnv();
    LiveGame game(dir, env, "--level 1 --from-menu --menu-frames 100000 --frames 200000" + Script(dir, script));
    ASSERT_TRUE(game.ReachFrame(f + 60)) << game.Output();
    weston.Kill();
    EXPECT_EQ(game.Ended(), 1) << game.Output();
    auto progress = LevelInProgress(dir);
    ASSERT_TRUE(progress) << game.Output();
    for (int col = 0; col < level->Cols; ++col) EXPECT_EQ(progress->Tile(0, col, 1)->isCovered, 0) << col;
}

// The window's place on the screen and its size, as the X server has them (all 0 when it cannot
// tell).
struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};
Geometry WindowGeometry(const std::string& display, const std::string& id) {
    const std::string info = Capture("DISPLAY=" + display + " xwininfo -id " + id + " 2>/dev/null");
    auto field = [&](const std::string& name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

// Where a point of the 1024 x 768 picture lies on the screen in the window at g: the wide picture
// fitted in with bars, as a player sees it.
std::pair<int, int> ScreenPoint(const Geometry& g, double x, double y) {
    const double scale = std::min(g.w / 1024.0, g.h / 768.0);
    const double left = (g.w / scale - 1024) / 2, top = (g.h / scale - 768) / 2;
    return {g.x + int((x + left) * scale), g.y + int((y + top) * scale)};
}

// On the logical screen: the level panel's menu button, and in the options their full-screen switch
// and OK.
constexpr double kGameMenuX = 1059, kGameMenuY = 708, kSwitchX = 696, kFullY = 379, kOkX = 576, kOkY = 581;

// The share of the pixels of the columns [x0, x1) of a picture (of its rows [y0, y1)) that are not
// black.
double NotBlack(const TPixmapPtr& p, int x0, int x1, int y0 = 0, int y1 = std::numeric_limits<int>::max()) {
    long other = 0, all = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, p->height); y += 2)
        for (int x = std::max(x0, 0); x < std::min(x1, p->width); x += 2, ++all)
            if (Rgb(p, x, y) != 0) ++other;
    return all > 0 ? double(other) / double(all) : 0.0;
}

struct WindowCase {
    const char* server;  // "bare" X (no window manager) or "openbox"
    const char* path;    // the frame path asked for
    bool egl;            // SDL's X11 driver on EGL (the preserved path's)
};

class RealWindowClicks : public ::testing::TestWithParam<WindowCase> {};

// The game played with a real pointer and keyboard (xdotool) in an X server with no window
// manager and under openbox, on each frame path: after it starts, after the window is resized to
// 1200 x 400, 400 x 900 and back, after Super+F made it a full screen and a window again, and
// after the options' full-screen switch did the same, a click on a board tile uncovers that tile
// and no other (a pointer mapped through anything but the picture's place and scale in the
// window misses it), and a click on the panel's menu button opens the options, whose switch
// then works. Each full screen takes the screen's size (with no window manager the game makes
// its window so itself), the game runs on, and the screen shows the game's own last frame.
// At 1200 x 400 nothing is drawn in the bars beside the wide picture (the panel stood in the
// right one); under openbox the window manager's resizes are taken (the window was fixed).
TEST_P(RealWindowClicks, ClicksLandWhereThePictureShowsThroughResizesAndFullScreens) {
    const WindowCase c = GetParam();
    auto level = LaidOutLevel(1);
    ASSERT_TRUE(level);
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    std::unique_ptr<Openbox> openbox;
    if (std::string(c.server) == "openbox") {
        openbox = std::make_unique<Openbox>(dir, x);
        ASSERT_TRUE(openbox->ready()) << testsupport::ReadFileBytes(dir.file("openbox.txt"));
    }
    std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"};
    if (c.egl) env.push_back("SDL_VIDEO_X11_FORCE_EGL=1");
    LiveGame game(
        dir, env,
        std::string("--frame-path ") + c.path + " --level 1 --from-menu --menu-frames 100000 --frames 200000");
    const auto xdotool = XDoTool(x.display());
    const std::string window = GameWindow(x.display());
    ASSERT_FALSE(window.empty()) << game.Output();
    // The board in play.
    ASSERT_TRUE(game.ReachFrame(kPlayFrame)) << game.Output();
    const Geometry start = WindowGeometry(x.display(), window);
    ASSERT_GT(start.w, 0);

    auto click = [&](double px, double py) {
        const auto [sx, sy] = ScreenPoint(WindowGeometry(x.display(), window), px, py);
        ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy)));
        ASSERT_TRUE(game.Pass(1)) << game.Output();
        ASSERT_TRUE(xdotool("click 1"));
        ASSERT_TRUE(game.Pass(1)) << game.Output();
    };
    std::vector<std::pair<int, int>> clicked;
    auto clickTile = [&](int col, int row) {
        auto t = level->Tile.At(0, col, row);
        click(t->DrawX, t->DrawY);
        clicked.emplace_back(col, row);
    };
    auto resize = [&](int w, int h) {
        ASSERT_TRUE(xdotool("windowsize --sync " + window + " " + std::to_string(w) + " " + std::to_string(h)));
        ASSERT_TRUE(game.Pass(1)) << game.Output();
        const Geometry g = WindowGeometry(x.display(), window);
        EXPECT_EQ(g.w, w) << "the window manager refused the size";
        EXPECT_EQ(g.h, h);
    };
    auto superF = [&] {
        ASSERT_TRUE(xdotool((openbox ? "windowactivate --sync " : "windowfocus --sync ") + window));
        ASSERT_TRUE(xdotool("key super+f"));
        ASSERT_TRUE(game.Pass(2)) << game.Output();
    };
    // Waits for the window to become the full screen (at the screen's corner, of its size) or the
    // window it was at the start.
    auto isFull = [&](bool full) {
        Geometry g;
        auto reached = [&] {
            g = WindowGeometry(x.display(), window);
            return full ? g.x == 0 && g.y == 0 && g.w == 1366 && g.h == 768 : g.w == start.w && g.h == start.h;
        };
        EXPECT_TRUE(testsupport::WaitUntil(reached, std::chrono::seconds(30), std::chrono::milliseconds(50)))
            << (full ? "full screen" : "window") << ": " << g.x << ", " << g.y << ", " << g.w << " x " << g.h;
    };

    clickTile(0, 1);
    resize(1200, 400);
    {
        // The wide picture is 1366 * 400 / 768 = 711 pixels wide, centred: bars of 244 beside it.
        SCOPED_TRACE("1200 x 400");
        const TPixmapPtr grab = Grab(dir, x, window, "wide");
        ASSERT_TRUE(grab);
        EXPECT_EQ(NotBlack(grab, 0, 240), 0.0);
        EXPECT_EQ(NotBlack(grab, 960, 1200), 0.0);
        EXPECT_GT(NotBlack(grab, 880, 950), 0.5) << "the panel at the picture's right edge";
    }
    clickTile(1, 1);
    resize(400, 900);
    clickTile(2, 1);
    resize(start.w, start.h);
    clickTile(3, 1);
    superF();
    isFull(true);
    clickTile(4, 1);
    superF();
    isFull(false);
    clickTile(0, 2);
    // The panel's menu button, the options' full-screen switch, and OK.
    click(kGameMenuX, kGameMenuY);
    // The options' own loop draws only what moves, and says no frames: it is given real time.
    auto clickInOptions = [&](double px, double py) {
        std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(700)));  // flown in
        const auto [sx, sy] = ScreenPoint(WindowGeometry(x.display(), window), px, py);
        ASSERT_TRUE(
            xdotool("mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy) + " sleep 0.2 click 1"));
    };
    clickInOptions(kSwitchX, kFullY);
    isFull(true);
    clickInOptions(kOkX, kOkY);
    ASSERT_TRUE(game.Pass(61)) << game.Output();  // back in the level
    const TPixmapPtr screen = Grab(dir, x, "-root", "screen");

    ASSERT_EQ(game.End(), 0) << game.Output();
    EXPECT_NE(game.Output().find(std::string("frame-path ") + c.path), std::string::npos) << game.Output();
    // The game's last frame, of the full screen's size, is what the screen shows.
    const TPixmapPtr last = game.Frame();
    ASSERT_TRUE(last && screen);
    ASSERT_EQ(last->width, 1366);
    ASSERT_EQ(last->height, 768);
    EXPECT_LT(Differing(screen, last, 1366, 768), 0.02);
    // Of the picture's tiles exactly those clicked are uncovered (the rest of a line found whole is
    // crossed out by the game), and no click was a mistake.
    auto progress = LevelInProgress(dir);
    ASSERT_TRUE(progress) << game.Output();
    for (int row = 0; row < level->Rows; ++row)
        for (int col = 0; col < level->Cols; ++col) {
            SCOPED_TRACE(std::to_string(col) + ", " + std::to_string(row));
            const bool wanted = std::find(clicked.begin(), clicked.end(), std::pair{col, row}) != clicked.end();
            if (level->Tile(0, col, row)->isTile) {
                EXPECT_EQ(progress->Tile(0, col, row)->isCovered == 0, wanted);
            }
            EXPECT_EQ(progress->Tile(0, col, row)->isError, 0);
        }
    const std::string settings = testsupport::ReadFileBytes(dir.file("user/.Velkaro/Quiltora-2/Data/Settings.ini"));
    EXPECT_NE(settings.find("FullScreen = 1"), std::string::npos) << settings;
}

// Clicks each of `tiles` at the screen point `at` gives it, the pointer moved there first as a
// player's hand does.
void ClickTiles(LiveGame& game, const std::function<bool(const std::string&)>& xdotool,
                const std::vector<std::pair<int, int>>& tiles,
                const std::function<std::pair<int, int>(int col, int row)>& at) {
    for (const auto& [col, row] : tiles) {
        const auto [sx, sy] = at(col, row);
        ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy)));
        ASSERT_TRUE(game.Pass(1)) << game.Output();
        ASSERT_TRUE(xdotool("click 1"));
        ASSERT_TRUE(game.Pass(1)) << game.Output();
    }
}

// Ends the game and checks that the tiles of level 1 clicked were uncovered and no other, none in
// error.
void EndAndCheckUncovered(LiveGame& game, const testsupport::TempDir& dir, const TPACLevel& level,
                          const std::vector<std::pair<int, int>>& tiles) {
    ASSERT_EQ(game.End(), 0) << game.Output();
    auto progress = LevelInProgress(dir);
    ASSERT_TRUE(progress) << game.Output();
    for (int row = 0; row < level.Rows; ++row)
        for (int col = 0; col < level.Cols; ++col) {
            SCOPED_TRACE(std::to_string(col) + ", " + std::to_string(row));
            const bool wanted = std::find(tiles.begin(), tiles.end(), std::pair{col, row}) != tiles.end();
            EXPECT_EQ(progress->Tile(0, col, row)->isCovered == 0, wanted && level.Tile(0, col, row)->isTile);
            EXPECT_EQ(progress->Tile(0, col, row)->isError, 0);
        }
}

// Where the board's tiles show in a grab of the screen, found in the picture itself: the
// rectangle the clue bands frame, the column clues' dark band above it and the row clues' at its
// left (their colour, in rows and columns that hold many of its pixels). Empty when no band shows.
std::optional<Geometry> BoardInGrab(const TPixmapPtr& grab) {
    const int w = grab->width, h = grab->height;
    std::vector<uint8_t> band(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) band[size_t(y) * w + x] = Near(Rgb(grab, x, y), 0x271A1F, 3);
    const auto at = [&](int x, int y) { return band[size_t(y) * w + x] != 0; };
    int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += at(x, y);
        if (n < 40) continue;
        if (y0 < 0) y0 = y;
        y1 = y;
    }
    for (int x = 0; x < w; ++x) {
        int n = 0;
        for (int y = 0; y < h; ++y) n += at(x, y);
        if (n < 40) continue;
        if (x0 < 0) x0 = x;
        x1 = x;
    }
    if (x0 < 0 || y0 < 0) return std::nullopt;
    // The bottom row is the row clues' band alone, the right column the column clues' alone.
    int left = x0, top = y0;
    for (int x = x0; x <= x1; ++x)
        if (at(x, y1)) left = x + 1;
    for (int y = y0; y <= y1; ++y)
        if (at(x1, y)) top = y + 1;
    if (left >= x1 || top >= y1) return std::nullopt;
    return Geometry{left, top, x1 + 1 - left, y1 + 1 - top};
}

// Whether the game's window becomes Weston's full screen (an output 1366 wide, `outputHeight`
// tall) within 30 seconds (times TimeScale()): its light picture has taken the place of Weston's
// dark panel at the top of the screen, or, on an output taller than the picture, a black bar has
// (the picture below it, dimmed where a pop-up is open over it).
bool WestonFullScreenUp(const testsupport::TempDir& dir, const XServer& x, int outputHeight = 768) {
    const int top = ScreenPoint(Geometry{0, 0, 1366, outputHeight}, 0, 0).second;
    return testsupport::WaitUntil(
        [&] {
            const TPixmapPtr screen = Grab(dir, x, "-root", "screen");
            if (!screen) return false;
            const uint32_t c = Rgb(screen, 300, top + 8);
            const int light = int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF);
            return top < 8 ? light > 300 : Rgb(screen, 300, 4) == 0 && light > 60;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(200));
}

// Under Wayland (Weston, SDL's decorations through libdecor) a real pointer's clicks on the full
// screen uncover the board tiles under it and no other. SDL moves the pointer back to where it was
// when a window becomes the full screen, which Wayland cannot do; emulated, that locked the
// pointer and counted its moves from there, and clicks landed away from where it showed.
TEST(RealWindowE2E, WaylandClicksOnTheFullScreenLandWhereThePointerShows) {
    auto level = LaidOutLevel(1);
    ASSERT_TRUE(level);
    testsupport::TempDir dir;
    XServer x(dir, kWestonClickScreen);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    Weston weston(dir, x);
    ASSERT_TRUE(weston.ready()) << testsupport::ReadFileBytes(dir.file("weston.txt"));
    const std::vector<std::string> env = weston.GameEnv(true);
    LiveGame game(dir, env, "--level 1 --from-menu --menu-frames 100000 --frames 200000");
    ASSERT_TRUE(game.ReachFrame(kPlayFrame)) << game.Output();
    // Weston's own window is at the X screen's top left: a point of its output is that point of the screen.
    const auto xdotool = XDoTool(x.display());
    ASSERT_TRUE(PointerIntoWeston(xdotool));
    ASSERT_TRUE(xdotool("mousemove --sync 683 400"));
    ASSERT_TRUE(game.Pass(1)) << game.Output();
    ASSERT_TRUE(xdotool("key super+f"));
    EXPECT_TRUE(WestonFullScreenUp(dir, x));
    ASSERT_TRUE(game.Pass(2)) << game.Output();
    const Geometry full{0, 0, 1366, 768};
    const std::vector<std::pair<int, int>> tiles = {{0, 1}, {4, 2}, {2, 1}};
    ClickTiles(game, xdotool, tiles, [&](int col, int row) {
        auto t = level->Tile.At(0, col, row);
        return ScreenPoint(full, t->DrawX, t->DrawY);
    });
    EndAndCheckUncovered(game, dir, *level, tiles);
}

// The same in a window placed where Weston chose, with libdecor's frame and without: as it opened,
// after Weston's own resizes (dragged as a player does) to 1200 x 400, 400 x 900 and back to its
// size, on its full screen and back, and after the options' full-screen switch: each click aimed at
// a tile where the screen shows it (the board found in a grab of the screen, not worked out from
// where the window should be) uncovers that tile, and at 1200 x 400 nothing is drawn in the bars
// beside the wide picture. libdecor's title bar once moved the game's idea of the pointer some 180
// pixels off the picture; an offset planted in the mapping for wide windows alone fails the click
// at 1200 x 400.
struct WaylandCase {
    bool libdecor;
    const char* path;  // the frame path asked for
};
class WaylandWindowClicks : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandWindowClicks, LandOnTheTilesTheScreenShowsThroughAResizeAndTheFullScreen) {
    const bool libdecor = GetParam().libdecor;
    const std::string path = GetParam().path;
    auto level = LaidOutLevel(1);
    ASSERT_TRUE(level);
    testsupport::TempDir dir;
    // An output tall enough for the window of 400 x 900 and the drags that make it.
    constexpr int kOutputW = 1366, kOutputH = 1200;
    XServer x(dir, std::to_string(kOutputW) + "x" + std::to_string(kOutputH + 40));
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    Weston weston(dir, x, kOutputW, kOutputH);
    ASSERT_TRUE(weston.ready()) << testsupport::ReadFileBytes(dir.file("weston.txt"));
    const std::vector<std::string> env = weston.GameEnv(libdecor);
    LiveGame game(dir, env, "--frame-path " + path + " --level 1 --from-menu --menu-frames 100000 --frames 200000");
    ASSERT_TRUE(game.ReachFrame(kPlayFrame)) << game.Output();
    const auto xdotool = XDoTool(x.display());
    ASSERT_TRUE(PointerIntoWeston(xdotool, kOutputH));
    // The board as the screen shows it, once it stays where it is (the level faded in, the window
    // at its new size), and not where it was before (`before`, when given).
    const auto same = [](const Geometry& a, const Geometry& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    auto settledBoard = [&](const std::optional<Geometry>& before) {
        std::optional<Geometry> board;
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                const TPixmapPtr screen = Grab(dir, x, "-root", "screen");
                const std::optional<Geometry> now = screen ? BoardInGrab(screen) : std::nullopt;
                const bool settled =
                    now && board && same(*now, *board) && now->w > 40 && !(before && same(*now, *before));
                board = now;
                return settled;
            },
            std::chrono::seconds(30), std::chrono::milliseconds(300)));
        return board;
    };
    // The board's left edge and top in the picture, and a tile's side there.
    const auto first = level->Tile.At(0, 0, 0), last = level->Tile.At(0, level->Cols - 1, 0);
    const double tile = double(last->DrawX - first->DrawX) / (level->Cols - 1);
    const double boardLeft = first->DrawX - tile / 2, boardTop = first->DrawY - tile / 2;
    // Where the window lies on the screen: the board found there, less where ScreenPoint puts the
    // board's corner in a window of the size the game reads.
    auto windowOnScreen = [&](const Geometry& board) {
        const auto [w, h] = game.WindowSize();
        const auto [dx, dy] = ScreenPoint(Geometry{0, 0, w, h}, boardLeft, boardTop);
        return Geometry{board.x - dx, board.y - dy, w, h};
    };
    std::vector<std::pair<int, int>> clicked;
    auto clickOn = [&](const Geometry& board, const std::vector<std::pair<int, int>>& tiles) {
        // Square tiles, as many as the level has: what was found is the board, not some other dark.
        const double tileW = double(board.w) / level->Cols, tileH = double(board.h) / level->Rows;
        ASSERT_NEAR(tileW, tileH, 2.0) << board.x << ", " << board.y << ", " << board.w << " x " << board.h;
        ClickTiles(game, xdotool, tiles, [&](int col, int row) {
            return std::pair{board.x + int((col + 0.5) * tileW), board.y + int((row + 0.5) * tileH)};
        });
        clicked.insert(clicked.end(), tiles.begin(), tiles.end());
    };
    std::optional<Geometry> board = settledBoard(std::nullopt);
    ASSERT_TRUE(board) << "no board on the screen";
    const std::pair<int, int> opened = game.WindowSize();
    ASSERT_GT(opened.first, 0) << game.Output();
    clickOn(*board, {{0, 1}, {4, 2}});
    // Weston's own resize, as a player sizes a window there (Super and the right button dragged
    // from the window's lower right), until the window is w x h: each drag as long as what the
    // size still lacks, from the window where the screen shows it (a compositor may take a drag's
    // end a few pixels short). The picture follows, and so do the clicks.
    auto resizeTo = [&](int w, int h) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        for (int drag = 0; drag < 4 && game.WindowSize() != std::pair{w, h}; ++drag) {
            const Geometry g = windowOnScreen(*board);
            const int fromX = std::clamp(g.x + g.w * 7 / 8, 8, kOutputW - 8);
            const int fromY = std::clamp(g.y + g.h * 7 / 8, 8, kOutputH - 8);
            const int toX = std::clamp(fromX + w - g.w, 1, kOutputW - 1);
            const int toY = std::clamp(fromY + h - g.h, 1, kOutputH - 1);
            const auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
            ASSERT_TRUE(xdotool("mousemove --sync " + at(fromX, fromY) + " keydown super mousedown 3 sleep 0.2" +
                                " mousemove --sync " + at((fromX + toX) / 2, (fromY + toY) / 2) + " sleep 0.2" +
                                " mousemove --sync " + at(toX, toY) + " sleep 0.2 mouseup 3 keyup super"));
            ASSERT_TRUE(game.Pass(2)) << game.Output();
            const std::optional<Geometry> now = settledBoard(board);
            ASSERT_TRUE(now) << "no board on the screen";
            board = now;
        }
        const auto [gotW, gotH] = game.WindowSize();
        ASSERT_EQ(gotW, w) << gotW << " x " << gotH;
        ASSERT_EQ(gotH, h) << gotW << " x " << gotH;
    };
    ASSERT_NO_FATAL_FAILURE(resizeTo(1200, 400));
    {
        // The wide picture fitted in the height, centred, the board inside it: the panel and the
        // tiles are the picture's, not the window's.
        const Geometry g = windowOnScreen(*board);
        const TPixmapPtr screen = Grab(dir, x, "-root", "screen");
        ASSERT_TRUE(screen);
        const int bar = (1200 - 1366 * 400 / 768) / 2;
        EXPECT_EQ(NotBlack(screen, g.x + 4, g.x + bar - 4, g.y, g.y + g.h), 0.0) << "drawn in the left bar";
        EXPECT_EQ(NotBlack(screen, g.x + g.w - bar + 4, g.x + g.w - 4, g.y, g.y + g.h), 0.0)
            << "drawn in the right bar";
    }
    clickOn(*board, {{2, 2}});
    ASSERT_NO_FATAL_FAILURE(resizeTo(400, 900));
    clickOn(*board, {{1, 1}});
    ASSERT_NO_FATAL_FAILURE(resizeTo(opened.first, opened.second));
    clickOn(*board, {{1, 2}});
    const Geometry before = *board;
    // Weston's full screen (Super+F), and back to the window.
    ASSERT_TRUE(xdotool("key super+f"));
    ASSERT_TRUE(game.Pass(2)) << game.Output();
    const std::optional<Geometry> full = settledBoard(before);
    ASSERT_TRUE(full) << "no board on the full screen";
    EXPECT_GT(full->w, before.w) << "not the full screen";
    clickOn(*full, {{3, 1}});
    ASSERT_TRUE(xdotool("key super+f"));
    ASSERT_TRUE(game.Pass(2)) << game.Output();
    const std::optional<Geometry> back = settledBoard(full);
    ASSERT_TRUE(back) << "no board in the window again";
    EXPECT_LT(back->w, full->w) << "still the full screen";
    clickOn(*back, {{3, 2}});
    // The panel's menu button, then in the options the full-screen switch and OK, each aimed
    // through the board's place and scale on the screen: the options open over the level, and
    // their switch makes the full screen.
    const double scale = back->w / (tile * level->Cols);
    const auto onScreen = [&](double px, double py) {
        return std::to_string(back->x + int((px - boardLeft) * scale)) + " " +
               std::to_string(back->y + int((py - boardTop) * scale));
    };
    ASSERT_TRUE(xdotool("mousemove --sync " + onScreen(kGameMenuX, kGameMenuY)));
    ASSERT_TRUE(game.Pass(1)) << game.Output();
    ASSERT_TRUE(xdotool("click 1"));
    // The options' own loop draws only what moves, and says no frames: it is given real time.
    std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(700)));  // flown in
    ASSERT_TRUE(xdotool("mousemove --sync " + onScreen(kSwitchX, kFullY) + " sleep 0.2 click 1"));
    EXPECT_TRUE(WestonFullScreenUp(dir, x, kOutputH)) << "the options' switch made no full screen";
    std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(700)));
    const auto [okX, okY] = ScreenPoint(Geometry{0, 0, kOutputW, kOutputH}, kOkX, kOkY);
    ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(okX) + " " + std::to_string(okY) + " sleep 0.2 click 1"));
    ASSERT_TRUE(game.Pass(61)) << game.Output();  // back in the level
    EXPECT_EQ(game.WindowSize(), std::pair(kOutputW, kOutputH)) << "the options' switch made no full screen";
    EndAndCheckUncovered(game, dir, *level, clicked);
    EXPECT_NE(game.Output().find("frame-path " + path), std::string::npos) << game.Output();
    const std::string settings = testsupport::ReadFileBytes(dir.file("user/.Velkaro/Quiltora-2/Data/Settings.ini"));
    EXPECT_NE(settings.find("FullScreen = 1"), std::string::npos) << settings;
}

// The frame paths Mesa's EGL software driver offers under Weston: the kept texture (what the game
// takes there by itself) and every frame drawn whole.
INSTANTIATE_TEST_SUITE_P(Weston, WaylandWindowClicks,
                         ::testing::Values(WaylandCase{true, "kept-texture"}, WaylandCase{false, "kept-texture"},
                                           WaylandCase{true, "window-copy"}, WaylandCase{false, "window-copy"}),
                         [](const ::testing::TestParamInfo<WaylandCase>& each) {
                             std::string name =
                                 std::string(each.param.libdecor ? "libdecor_" : "bare_") + each.param.path;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The game on the main menu in a window under openbox, on an X server of its own of the given
// size: its window found, its first frame drawn, and the window it opened at (`opened`) inside its
// frame on the screen (Start, under ASSERT_NO_FATAL_FAILURE).
class OpenboxGame {
public:
    explicit OpenboxGame(const std::string& size = "1366x768") : x(dir, size), screenWidth(std::stoi(size)) {}
    void Start() {
        ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
        openbox = std::make_unique<Openbox>(dir, x);
        ASSERT_TRUE(openbox->ready()) << testsupport::ReadFileBytes(dir.file("openbox.txt"));
        game = std::make_unique<LiveGame>(
            dir, std::vector<std::string>{"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
            "--from-menu --menu-frames 100000 --frames 200000");
        window = GameWindow(x.display());
        ASSERT_FALSE(window.empty()) << game->Output();
        ASSERT_TRUE(game->ReachFrame(1)) << game->Output();
        opened = WindowGeometry(x.display(), window);
        ASSERT_GT(opened.w, 0);
        ASSERT_LT(opened.w, screenWidth) << "the window opens inside its frame";
    }
    testsupport::TempDir dir;
    XServer x;
    int screenWidth;
    std::unique_ptr<Openbox> openbox;
    std::unique_ptr<LiveGame> game;
    std::string window;
    Geometry opened;
};

// A window manager that never answers the request to show the window (openbox stopped from before
// the game starts, as one that hangs): the game does not wait for it for ever, but runs on with its
// window not yet shown. The window is shown once the manager comes round (`ends` false) or, where
// the manager ends with the request taken (`ends`: killed), by the game itself finding none.
void RunUnderAWindowManagerThatDoesNotAnswer(bool ends) {
    testsupport::TempDir dir;
    XServer x(dir);
    ASSERT_FALSE(x.display().empty()) << testsupport::ReadFileBytes(dir.file("xvfb.txt"));
    Openbox openbox(dir, x);
    ASSERT_TRUE(openbox.ready()) << testsupport::ReadFileBytes(dir.file("openbox.txt"));
    openbox.Busy(true);
    LiveGame game(dir, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "-WAYLAND_DISPLAY"},
                  "--from-menu --menu-frames 100000 --frames 200000");
    ASSERT_TRUE(game.ReachFrame(60)) << game.Output();
    const std::string window = GameWindow(x.display());
    ASSERT_FALSE(window.empty()) << game.Output();
    auto mapState = [&] {
        const std::string info = Capture("DISPLAY=" + x.display() + " xwininfo -id " + window + " 2>/dev/null");
        const size_t at = info.find("Map State: ");
        return at == std::string::npos ? std::string() : info.substr(at + 11, info.find('\n', at) - at - 11);
    };
    // Openbox can also end by itself around being stopped on a loaded machine (status 1, nothing
    // said): the window manager that took the request is gone then, and the game maps its window.
    const bool ended = openbox.Ended();
    if (!ended) {
        EXPECT_EQ(mapState(), "IsUnMapped");
    }
    if (ends) openbox.Kill();
    else openbox.Busy(false);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return mapState() == "IsViewable"; }, std::chrono::seconds(30),
                                       std::chrono::milliseconds(50)))
        << mapState() << (ended || openbox.Ended() ? " (openbox ended)" : "");
    ASSERT_TRUE(game.Advance(60)) << game.Output();
    EXPECT_EQ(game.End(), 0) << game.Output();
}

TEST(RealWindowE2E, AWindowManagerThatDoesNotAnswerTheShowingStillLetsTheGameRun) {
    RunUnderAWindowManagerThatDoesNotAnswer(false);
}

TEST(RealWindowE2E, AWindowManagerThatEndsWithoutShowingTheWindowLeavesTheGameToShowIt) {
    RunUnderAWindowManagerThatDoesNotAnswer(true);
}

// A window manager that acts on the way back from the full screen only after the game has made its
// window (openbox stopped for a while, as on a loaded machine) still gets the window back at the
// size it opened at, its frame inside the screen: the frame it drew before is counted, not the
// none of the full screen.
TEST(RealWindowE2E, AWindowManagerSlowToLeaveTheFullScreenGetsTheWindowBackAtItsSize) {
    OpenboxGame run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Openbox& openbox = *run.openbox;
    LiveGame& game = *run.game;
    const XServer& x = run.x;
    const std::string& window = run.window;
    const Geometry& start = run.opened;
    const auto xdotool = XDoTool(x.display());
    auto reaches = [&](auto wanted) {
        Geometry g;
        const bool reached = testsupport::WaitUntil(
            [&] {
                g = WindowGeometry(x.display(), window);
                return wanted(g);
            },
            std::chrono::seconds(30), std::chrono::milliseconds(50));
        EXPECT_TRUE(reached) << g.x << ", " << g.y << ", " << g.w << " x " << g.h << " (opened " << start.w << " x "
                             << start.h << ")";
        return reached;
    };
    ASSERT_TRUE(xdotool("windowactivate --sync " + window + " key super+f"));
    ASSERT_TRUE(reaches([](const Geometry& g) { return g.w == 1366 && g.h == 768; }));
    openbox.Busy(true);
    ASSERT_TRUE(xdotool("key super+f"));
    // The game has made its window again while the window manager still holds it full screen.
    ASSERT_TRUE(game.Pass(2)) << game.Output();
    std::this_thread::sleep_for(testsupport::Scaled(std::chrono::milliseconds(500)));
    openbox.Busy(false);
    EXPECT_TRUE(reaches([&](const Geometry& g) { return g.w == start.w && g.h == start.h; }));
    ASSERT_EQ(game.End(), 0) << game.Output();
}

// A window manager slow to leave the full screen that acts on a request for the screen's size
// after the game's own (as when its late restore met them): the game asks its window's size again
// and gets it. A player's resize to another size right after is kept.
TEST(RealWindowE2E, AWindowManagerThatAnswersLateWithTheScreensSizeIsAskedTheWindowsSizeAgain) {
    OpenboxGame run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    Openbox& openbox = *run.openbox;
    LiveGame& game = *run.game;
    const XServer& x = run.x;
    const std::string& window = run.window;
    const Geometry& start = run.opened;
    const auto xdotool = XDoTool(x.display());
    // The window reaches w x h and is held there while the game runs on. A late answer of the
    // window manager can pass it by once before the game asks again: it is waited for twice.
    auto stays = [&](int w, int h) {
        Geometry g;
        for (int round = 0; round < 2; ++round) {
            const bool reached = testsupport::WaitUntil(
                [&] {
                    g = WindowGeometry(x.display(), window);
                    return g.w == w && g.h == h;
                },
                std::chrono::seconds(30), std::chrono::milliseconds(50));
            EXPECT_TRUE(reached) << g.x << ", " << g.y << ", " << g.w << " x " << g.h << " (wanted " << w << " x " << h
                                 << ")";
            EXPECT_TRUE(game.Pass(30)) << game.Output();
        }
        g = WindowGeometry(x.display(), window);
        EXPECT_TRUE(g.w == w && g.h == h) << g.w << " x " << g.h << " (wanted " << w << " x " << h << ")";
    };
    ASSERT_TRUE(xdotool("windowactivate --sync " + window + " key super+f"));
    stays(1366, 768);
    openbox.Busy(true);
    ASSERT_TRUE(xdotool("key super+f"));
    // The game has asked its window's size; the request for the screen's size comes after it.
    ASSERT_TRUE(game.Pass(2)) << game.Output();
    ASSERT_TRUE(xdotool("windowsize " + window + " 1366 768"));
    // A machine loaded so that the game, too, stands still for longer than the hold's 20 seconds:
    // the hold also counts the game's own frames, and the window is asked its size again all the same.
    game.Signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(21));
    game.Signal(SIGCONT);
    openbox.Busy(false);
    stays(start.w, start.h);
    ASSERT_TRUE(xdotool("windowsize --sync " + window + " 1000 562"));
    stays(1000, 562);
    ASSERT_EQ(game.End(), 0) << game.Output();
}

// On a 3840 x 2160 desktop (under openbox) the window opens larger than 1366 x 768, in the wide
// picture's shape; on the 1366 x 768 one of the tests above it is no larger than the screen.
TEST(RealWindowE2E, OnALargeDesktopTheWindowOpensLarger) {
    OpenboxGame run("3840x2160");
    ASSERT_NO_FATAL_FAILURE(run.Start());
    const Geometry& g = run.opened;
    EXPECT_GT(g.w, 2 * 1366 * 9 / 10);
    EXPECT_NEAR(double(g.w) / g.h, 1366.0 / 768, 0.01);
    ASSERT_EQ(run.game->End(), 0) << run.game->Output();
}

INSTANTIATE_TEST_SUITE_P(
    EachServerAndFramePath, RealWindowClicks,
    ::testing::Values(WindowCase{"bare", "copy-sub-buffer", false}, WindowCase{"bare", "kept-texture", false},
                      WindowCase{"bare", "window-copy", false}, WindowCase{"bare", "preserved", true},
                      WindowCase{"openbox", "copy-sub-buffer", false}, WindowCase{"openbox", "kept-texture", false},
                      WindowCase{"openbox", "window-copy", false}),
    [](const ::testing::TestParamInfo<WindowCase>& each) {
        std::string name = std::string(each.param.server) + "_" + each.param.path;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
