// What the X server says of an SDL window that SDL does not tell, or tells wrongly: whether a
// window manager runs (without one, a full screen asked of SDL is never made, while SDL takes the
// window for the screen's size), and the window's real size. Xlib's functions are looked up in
// the library SDL loaded, so the game does not link it. Not for callers outside platform/.
#pragma once

struct SDL_Window;

// True when the window is X11's and no window manager runs on its screen (none has set
// _NET_SUPPORTING_WM_CHECK on the root window). False elsewhere (Wayland, headless).
bool X11WithoutWindowManager(SDL_Window* window);
// The window's size in pixels as the X server has it now; false where it cannot be told (not an
// X11 window, or the server does not answer).
bool X11WindowSize(SDL_Window* window, int& width, int& height);
// Asks the X server to map the window (a window manager, where one runs, is asked to) and returns
// at once; false when it is no X11 window.
bool X11MapWithoutWaiting(SDL_Window* window);
// True when the X server has the window mapped (shown, or shown once its parent is).
bool X11WindowMapped(SDL_Window* window);
// True only when the window is X11's and the X server says it is not there any more (destroyed by
// another program); false where the server has it, and where it is no X11 window.
bool X11WindowGone(SDL_Window* window);
// Sends the X server a request it refuses (a map of a window no client has), the error coming
// back later through the outermost handler: the test of that handler. False when no X11 window.
bool X11SendRefusedRequest(SDL_Window* window);
