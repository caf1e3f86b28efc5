// System services: finding and running other programs, whether a desktop is there to show a
// window of another program on, and a plain dialog of the desktop.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The full path of an executable file called `name` in a folder of the PATH; "" when there is
// none (a name holding "/" is never searched).
std::string FindProgram(const std::string& name);

// Runs argv[0] (a full path) with the argument vector as given, with no shell between: no
// argument is ever split, expanded or interpreted. Standard input is empty; standard error is
// the game's. Waits for the program to end and returns what it wrote to its standard output.
// `exitCode` (when given) receives its exit status, or -1 when it could not be started or did
// not end normally.
std::string RunProgram(const std::vector<std::string>& argv, int* exitCode = nullptr);

// True when there is a desktop another program could open a window on: the video driver in use
// (SDL's current one, else the one SDL_VIDEODRIVER asks for) is not "offscreen" or "dummy",
// and DISPLAY or WAYLAND_DISPLAY names a display.
bool DesktopAvailable();

// True when the game's own window has somewhere to go, read from the environment alone (nothing
// is started): SDL_VIDEODRIVER asks for a driver that needs no display named (the headless
// "offscreen" or "dummy", the console's "kmsdrm", ...), or the display a driver it asks for
// needs is named ("x11": DISPLAY, "wayland": WAYLAND_DISPLAY), or, with no driver asked for,
// DISPLAY or WAYLAND_DISPLAY names one. Without it SDL would fall back to a window nobody sees.
bool WindowDisplayNamed();

// Starts the video of the game's window (SDL's) and says where it could not: "" when the window
// has somewhere to go, else what could not be reached, named as the player set it (the display
// ":119" of DISPLAY, the socket of WAYLAND_DISPLAY, or the driver SDL_VIDEODRIVER asks for). With
// no driver asked for, the window must go to the display DISPLAY or WAYLAND_DISPLAY names: SDL's
// own fall-back to another driver (offscreen, where nobody sees the window) counts as not
// reached, and the video is stopped again. Only a driver asked for by name runs without a display.
// Wayland is tried only where a compositor answers on the socket WAYLAND_DISPLAY names (an absolute
// path, or a name in XDG_RUNTIME_DIR), so that nothing but the game's own line says it is missing.
std::string StartWindowVideo();
// Before SDL's video starts: a pointer warp (SDL makes one itself when the window becomes the full
// screen) is not emulated under Wayland, where a program cannot move the pointer. SDL emulates it
// by locking the pointer and counting its moves from where the lock began, and clicks then landed
// away from where the pointer showed.
void NoEmulatedPointerWarps();

// A plain dialog of the system: a title, a text and an OK button, shown over everything until the
// player presses OK (it does not need the game's window or its screens). The function that shows
// it returns true when it was shown.
using TPlainDialog = std::function<bool(const std::string& title, const std::string& text)>;
// Replaces the dialog (tests); an empty function restores the default, SDL's simple message box,
// shown only when a desktop is available (a headless run shows nothing).
void SetPlainDialog(TPlainDialog dialog);
// Shows the dialog; false when it could not be shown (no desktop, the display lost, or the system
// refused it).
// SDL's message box makes each line of its text one line of the box, however long: the text is
// shown broken into lines of kPlainDialogColumns characters (WrapDialogText), so that the box
// stays inside any screen.
bool ShowPlainDialog(const std::string& title, const std::string& text);
constexpr size_t kPlainDialogColumns = 60;
// The same dialog, for at most `seconds`: shown by a process of its own, which is ended (with
// whatever it started to show the box) when the player has not pressed OK by then, so that the
// caller never waits longer. False when it could not be shown.
bool ShowPlainDialogFor(const std::string& title, const std::string& text, int seconds);
// The text broken into lines of at most `columns` characters (UTF-8 characters, not bytes): at
// the last blank that fits, and inside a word longer than a whole line (a long folder name); the
// line breaks it holds are kept, the blanks at a break dropped.
std::string WrapDialogText(const std::string& text, size_t columns);

// The window's display lost for good: the X connection broken (the server gone; Xlib ends the
// process from inside its handler), or the game's window destroyed under it (an X error that no
// code expected, the window then asked about on the main thread; an X error while the window is
// there is told on standard error, and the game goes on). Before the game ends, the handler set
// here runs once, on the main thread (on another thread nothing is run: the game's state is the
// main thread's), so that what is unsaved is saved; then the process ends with status 1 and a
// line on standard error (Xlib's for a broken connection, the game's own for a destroyed
// window). The handler must neither draw nor touch the window; from then on no dialog is shown
// (ShowPlainDialog is false). Set by start-up; WatchForLostDisplay installs the X handlers when a
// window opens on X11 (the window layer calls it).
void SetDisplayLostHandler(std::function<void()> handler);
void WatchForLostDisplay();
// Under Wayland, where no library ends the process: when the connection to the compositor has
// failed (the compositor gone), runs the handler as above and ends the process with status 1, a
// line on standard error saying why. Called after every pump of the events, where libwayland
// finds the connection gone (a game whose compositor had gone went on without its window, a
// core busy, for as long as it was left). On X11 it looks at the X errors taken since the last
// call (above). Does nothing elsewhere.
void EndIfDisplayLost();
// Whether the display was lost (its handler ran or runs).
bool DisplayLost();

// How the allocator keeps large blocks, set once at the start of main. A block of 256 kB or
// more (decoded pictures, file contents, sounds converted for the device, the renderer's
// textures) is mapped on its own and goes back to the system as soon as it is freed. (By default
// the threshold rises to the size of the first such block freed, after which they are taken from
// the heap and stay resident once freed: the pictures of the screens left would keep their room,
// and the resident memory would move by several MB from one visit of a screen to the next.) The
// heap's free top goes back to the system only beyond 8 MB: the software renderer takes the
// blocks of a frame's drawing (64 kB each, 3 to 5 MB a frame on the main menu) from the heap's
// top and frees them once the frame is drawn; a lower threshold gave them back at every frame and
// the next frame faulted them in again (at 1 MB that was most of the main menu's CPU, at 4 MB
// still a trim every frame or two). ReleasePicturesUnusedSince trims the heap at switches.
void SetAllocatorThresholds();
// Gives the pages of the heap's freed memory back to the system: a block freed in the middle of
// the heap (a sound's converted copy, a texture's storage made there) stays resident otherwise.
void ReturnFreedMemory();
// The bytes the heap holds free (its free top included); 0 where the allocator does not tell.
size_t HeapFreeBytes();
// The memory of textures let go, given back to the system once it is freed. The software renderer
// frees a texture's storage only when it next takes up the scene that drew it, frames after the
// texture was deleted, and storage made in the heap stays resident once freed: so the heap is
// trimmed (ReturnFreedMemory) when it holds half of what was let go more free than it did, looked
// at once a frame (Frame), and at the last of `withinFrames` frames in any case.
class TFreedMemoryReturn {
public:
    // `bytes` are let go now; the heap held `heapFree` bytes free before (HeapFreeBytes).
    void Expect(size_t bytes, int withinFrames, size_t heapFree);
    void Frame();
    bool Waiting() const { return framesLeft_ > 0; }

private:
    int framesLeft_ = 0;
    size_t whenFree_ = 0;
};

// A function of a library opened at run time (dlopen's handle, or RTLD_DEFAULT): its address as
// dlsym gives it, null when the library has no such symbol.
void* FindSymbol(void* library, const char* name);
template <typename F>
void FindSymbol(void* library, F& function, const char* name) {
    function = reinterpret_cast<F>(FindSymbol(library, name));
}
// A function asked of a library opened at run time (OpenLibrary): its name there and the pointer
// it fills.
struct TLibraryCall {
    const char* name;
    void* function;                               // the pointer to fill (an F*)
    void (*fill)(void* function, void* address);  // stores the address found in it
};
template <typename F>
TLibraryCall LibraryCall(const char* name, F& function) {
    return {name, &function, [](void* f, void* address) { *static_cast<F*>(f) = reinterpret_cast<F>(address); }};
}
// Opens a library that the program does not link (its symbols kept to itself) and fills each
// call's pointer with its function. False when it cannot be opened or lacks one of the calls:
// `why` says which. A library needed by few runs is opened so at its first use, not with the
// program: it and what it brings cost no memory in the runs that never use it.
bool OpenLibrary(const char* soname, std::initializer_list<TLibraryCall> calls, std::string& why);
// While one lives, a large block comes from the heap and a block freed stays in it (the renderer's
// storage for a texture then takes the pages of a block of the heap freed just before it).
class TLargeBlocksInHeap {
public:
    TLargeBlocksInHeap();
    ~TLargeBlocksInHeap();
    TLargeBlocksInHeap(const TLargeBlocksInHeap&) = delete;
    TLargeBlocksInHeap& operator=(const TLargeBlocksInHeap&) = delete;
};

// The process's memory now, in kB (from /proc/self/smaps and the allocator): what is resident;
// of it the renderer's code (the GL driver's libraries and the compiler they use) and the
// anonymous memory (the heap, thread stacks, the renderer's buffers and textures); and what the
// program holds allocated on the heap. Zeros where the system does not tell.
struct TProcessMemory {
    int64_t residentKb = 0, rendererCodeKb = 0, anonymousKb = 0, heapInUseKb = 0;
};
TProcessMemory ReadProcessMemory();
