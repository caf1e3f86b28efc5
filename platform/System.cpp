#include "platform/System.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Strings.h"
#include "platform/WindowSystem.h"

extern char** environ;

std::string FindProgram(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return "";
    const char* path = std::getenv("PATH");
    if (!path) return "";
    const std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string dir = all.substr(start, end - start);
        start = end + 1;
        // An empty entry would mean the working folder: never look there for a program.
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

std::string RunProgram(const std::vector<std::string>& argv, int* exitCode) {
    if (exitCode) *exitCode = -1;
    if (argv.empty() || argv[0].empty()) return "";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return "";
    }

    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fds[0]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return out;
    }
    if (exitCode && WIFEXITED(status)) *exitCode = WEXITSTATUS(status);
    return out;
}

bool DesktopAvailable() {
    std::string driver;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (const char* current = SDL_GetCurrentVideoDriver()) driver = current;
    }
    if (driver.empty()) {
        // The variable may list several drivers; SDL tries the first one first.
        if (const char* wanted = std::getenv("SDL_VIDEODRIVER"))
            driver = Trim(std::string(wanted).substr(0, std::string(wanted).find(',')));
    }
    if (EqualsNoCase(driver, "offscreen") || EqualsNoCase(driver, "dummy")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool WindowDisplayNamed() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (!wanted || Trim(wanted).empty()) return named("DISPLAY") || named("WAYLAND_DISPLAY");
    // SDL tries the drivers listed one after another: any one that can open a window will do.
    std::string rest = wanted;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string driver = Trim(rest.substr(0, comma));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (driver.empty()) continue;
        if (EqualsNoCase(driver, "x11")) {
            if (named("DISPLAY")) return true;
        } else if (EqualsNoCase(driver, "wayland")) {
            if (named("WAYLAND_DISPLAY")) return true;
        } else {
            return true;
        }
    }
    return false;
}

namespace {

// Whether a Wayland compositor answers on the socket that WAYLAND_DISPLAY names ("wayland-0" when
// unset): a path of its own when absolute, else one in XDG_RUNTIME_DIR.
bool WaylandSocketAnswers() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display && *display ? display : "wayland-0";
    std::string path = name;
    if (name[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || runtime[0] != '/') return false;
        path = std::string(runtime) + "/" + name;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

}  // namespace

void NoEmulatedPointerWarps() { SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0"); }

std::string StartWindowVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return "";
    const char* wantedValue = std::getenv("SDL_VIDEODRIVER");
    const std::string wanted = wantedValue ? Trim(wantedValue) : std::string();
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    // The drivers tried, in order: those asked for, else those of the displays named in SDL's own
    // order (no other driver is asked for a display nobody named, nor prints its complaint about
    // it). Wayland is tried only where its socket answers, so that libwayland's own complaint
    // about a missing compositor never comes before the game's line.
    std::string asked = wanted;
    if (wanted.empty())
        asked = std::string(named("DISPLAY") ? "x11," : "") + (named("WAYLAND_DISPLAY") ? "wayland" : "");
    std::string drivers;
    for (size_t at = 0; at <= asked.size();) {
        const size_t comma = std::min(asked.find(',', at), asked.size());
        const std::string driver = Trim(asked.substr(at, comma - at));
        at = comma + 1;
        if (driver.empty() || (EqualsNoCase(driver, "wayland") && !WaylandSocketAnswers())) continue;
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    if (!drivers.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
        NoEmulatedPointerWarps();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const char* current = SDL_GetCurrentVideoDriver();
            const std::string driver = current ? current : "";
            if (!wanted.empty() || EqualsNoCase(driver, "x11") || EqualsNoCase(driver, "wayland")) return "";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // What the player named and SDL could not use: each display a driver tried needs.
    const std::string lowered = Lower(wanted);
    std::string unreached;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        if (!named(variable) || (!wanted.empty() && lowered.find(driver) == std::string::npos)) continue;
        unreached += std::string(unreached.empty() ? "" : " nor ") + "the display \"" + std::getenv(variable) + "\" (" +
                     variable + ")";
    }
    if (unreached.empty()) unreached = "the video driver \"" + wanted + "\" (SDL_VIDEODRIVER)";
    return unreached;
}

namespace {
TPlainDialog gPlainDialog;
}

void SetPlainDialog(TPlainDialog dialog) { gPlainDialog = std::move(dialog); }

bool ShowPlainDialog(const std::string& title, const std::string& text) {
    if (DisplayLost()) return false;
    if (gPlainDialog) return gPlainDialog(title, text);
    if (!DesktopAvailable()) return false;
    const std::string wrapped = WrapDialogText(text, kPlainDialogColumns);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), wrapped.c_str(), nullptr) == 0;
}

bool ShowPlainDialogFor(const std::string& title, const std::string& text, int seconds) {
    if (DisplayLost() || (!gPlainDialog && !DesktopAvailable())) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // A process group of its own, so that whatever the box is shown by (SDL forks on X11, and
        // runs zenity or kdialog on Wayland) ends with it.
        setpgid(0, 0);
        _exit(ShowPlainDialog(title, text) ? 0 : 1);
    }
    setpgid(child, child);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            // Up for its time: closed.
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Xlib's handlers, with its own types left opaque: (Display*, XErrorEvent*) and (Display*).
using XErrorHandlerFn = int (*)(void* display, void* event);
using XIOErrorHandlerFn = int (*)(void* display);

std::function<void()> gDisplayLostHandler;
std::atomic<bool> gDisplayLost{false};
const std::thread::id gMainThread = std::this_thread::get_id();
XIOErrorHandlerFn gPreviousIOErrorHandler = nullptr;
// The Wayland display SDL's window is on, and libwayland's wl_display_get_error for it.
void* gWaylandDisplay = nullptr;
int (*gWaylandError)(void* display) = nullptr;

// The display is lost: the handler runs, once, where it safely can.
void DisplayIsLost() {
    if (gDisplayLost.exchange(true)) return;
    if (std::this_thread::get_id() == gMainThread && gDisplayLostHandler) gDisplayLostHandler();
    std::fflush(nullptr);
}

// X errors that reached the outermost handler (no code expected them: code that does puts its
// own handler in place around the call), for the main thread to look at after the next pump of
// events (EndIfDisplayLost): the last one's codes, error | request << 8 | minor << 16.
std::atomic<unsigned> gXErrorsTaken{0};
std::atomic<unsigned> gLastXError{0};

// Xlib's own handler after SDL's ends the process on any error: one request refused (a copy of a
// frame to a window that had just changed size) cost the player the game. An error is noted here
// and judged on the main thread, where the window can be asked about (a handler may send no
// request): the window destroyed under the game is the display lost, anything else is told and
// the game goes on.
int OnXError(void* /*display*/, void* event) {
    const auto* error = static_cast<const XErrorEvent*>(event);
    gLastXError = unsigned(error->error_code) | unsigned(error->request_code) << 8 | unsigned(error->minor_code) << 16;
    ++gXErrorsTaken;
    return 0;
}

// The X errors taken since last looked at: the game ends as for a lost display when its window is
// gone; otherwise each kind of error is told once (the first 20 kinds) and the game goes on.
void LookAtXErrors() {
    static unsigned seen = 0;
    static std::vector<unsigned> told;
    const unsigned taken = gXErrorsTaken.load();
    if (taken == seen) return;
    seen = taken;
    if (X11WindowGone(SDL_GL_GetCurrentWindow())) {
        DisplayIsLost();
        std::fprintf(stderr, "The game's window was closed by another program: the game ends.\n");
        std::fflush(nullptr);
        _exit(1);
    }
    const unsigned last = gLastXError.load();
    if (told.size() >= 20 || std::find(told.begin(), told.end(), last) != told.end()) return;
    told.push_back(last);
    std::fprintf(stderr, "The X server refused a request of the game (error %u, request %u.%u); the game goes on.\n",
                 last & 0xFFu, (last >> 8) & 0xFFu, (last >> 16) & 0xFFu);
}

// The X connection broke; Xlib ends the process once this returns.
int OnXIOError(void* display) {
    DisplayIsLost();
    if (gPreviousIOErrorHandler) gPreviousIOErrorHandler(display);
    _exit(1);
}

}  // namespace

void SetDisplayLostHandler(std::function<void()> handler) { gDisplayLostHandler = std::move(handler); }

bool DisplayLost() { return gDisplayLost; }

void WatchForLostDisplay() {
    static bool installed = false;
    if (installed) return;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "wayland") == 0) {
        // The window's display, read through the libwayland that SDL opened.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (window && wayland && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_WAYLAND) {
            FindSymbol(wayland, gWaylandError, "wl_display_get_error");
            gWaylandDisplay = info.info.wl.display;
            installed = gWaylandError != nullptr && gWaylandDisplay != nullptr;
        }
        if (wayland) dlclose(wayland);
        return;
    }
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // The Xlib that SDL opened for the window (the handlers are the library's, not a display's).
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using SetError = XErrorHandlerFn (*)(XErrorHandlerFn);
    using SetIOError = XIOErrorHandlerFn (*)(XIOErrorHandlerFn);
    SetError setError = nullptr;
    SetIOError setIOError = nullptr;
    FindSymbol(xlib, setError, "XSetErrorHandler");
    FindSymbol(xlib, setIOError, "XSetIOErrorHandler");
    if (setError && setIOError) {
        installed = true;
        setError(&OnXError);
        gPreviousIOErrorHandler = setIOError(&OnXIOError);
    }
    dlclose(xlib);
}

void EndIfDisplayLost() {
    LookAtXErrors();
    if (!gWaylandError || !gWaylandDisplay) return;
    const int error = gWaylandError(gWaylandDisplay);
    if (error == 0) return;
    DisplayIsLost();
    std::fprintf(stderr, "The connection to the Wayland display was lost (%s): the game ends.\n", std::strerror(error));
    std::fflush(nullptr);
    _exit(1);
}

std::string WrapDialogText(const std::string& text, size_t columns) {
    columns = std::max<size_t>(columns, 1);
    const std::u32string all = Utf8ToUtf32(text);
    std::u32string out;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string rest = all.substr(start, end - start);
        // One line of the text, broken while it is wider than a line of the box.
        while (rest.size() > columns) {
            // The last blank within the width (a blank just past it ends the line too); a word
            // longer than a whole line is broken inside, after its last "/" or "-" that fits.
            size_t cut = rest.find_last_of(U' ', columns), next = cut;
            if (cut == std::u32string::npos || cut == 0) {
                const size_t mark = rest.find_last_of(U"/-", columns - 1);
                cut = next = mark != std::u32string::npos && mark > 0 ? mark + 1 : columns;
            } else {
                while (cut > 0 && rest[cut - 1] == U' ') --cut;
            }
            out += rest.substr(0, cut) + U'\n';
            while (next < rest.size() && rest[next] == U' ') ++next;
            rest.erase(0, next);
        }
        out += rest;
        if (end < all.size()) out += U'\n';
        start = end + 1;
    }
    return Utf32ToUtf8(out);
}

namespace {

// A library of the renderer: Mesa's GL and driver, LLVM which compiles its shaders, and what
// they pull in.
bool RendererLibrary(const std::string& path) {
    for (const char* part : {"libLLVM", "_dri.so", "libgallium", "libglapi", "libGLX_mesa", "libEGL_mesa", "libz3",
                             "libGLdispatch", "libdrm"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

constexpr int kOwnMappingBytes = 256 * 1024;
constexpr int kHeapTrimBytes = 8 * 1024 * 1024;
// The most the allocator takes as the mapping threshold (32 MB on 64-bit systems).
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
}  // namespace

void SetAllocatorThresholds() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kHeapTrimBytes);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

size_t HeapFreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

void TFreedMemoryReturn::Expect(size_t bytes, int withinFrames, size_t heapFree) {
    // What was let go before and is not yet freed is looked for too.
    whenFree_ = (framesLeft_ > 0 ? whenFree_ : heapFree) + bytes / 2;
    framesLeft_ = std::max(framesLeft_, withinFrames);
}

void TFreedMemoryReturn::Frame() {
    if (framesLeft_ > 0 && (--framesLeft_ == 0 || HeapFreeBytes() >= whenFree_)) {
        framesLeft_ = 0;
        ReturnFreedMemory();
    }
}

TLargeBlocksInHeap::TLargeBlocksInHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

TLargeBlocksInHeap::~TLargeBlocksInHeap() { SetAllocatorThresholds(); }

TProcessMemory ReadProcessMemory() {
    TProcessMemory memory;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, mapping;
    while (std::getline(smaps, line)) {
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') != std::string::npos && line.find(':') > line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode;
            fields >> range >> perms >> offset >> dev >> inode;
            mapping.clear();
            std::getline(fields >> std::ws, mapping);
            continue;
        }
        const auto kb = [&line](const char* name) {
            return line.rfind(name, 0) == 0 ? std::atoll(line.c_str() + std::strlen(name)) : -1LL;
        };
        if (const long long rss = kb("Rss:"); rss >= 0) {
            memory.residentKb += rss;
            if (RendererLibrary(mapping)) memory.rendererCodeKb += rss;
        } else if (const long long anonymous = kb("Anonymous:"); anonymous >= 0) {
            memory.anonymousKb += anonymous;
        }
    }
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    memory.heapInUseKb = static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
#endif
    return memory;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

bool OpenLibrary(const char* soname, std::initializer_list<TLibraryCall> calls, std::string& why) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : std::string(soname) + " could not be opened";
        return false;
    }
    for (const TLibraryCall& call : calls) {
        void* address = dlsym(library, call.name);
        if (!address) {
            why = std::string(soname) + " has no " + call.name;
            return false;
        }
        call.fill(call.function, address);
    }
    return true;
}
