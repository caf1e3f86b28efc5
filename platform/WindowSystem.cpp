#include "platform/WindowSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

#include "platform/System.h"

namespace {

struct XlibCalls {
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    Status (*getGeometry)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                          unsigned*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*mapRaised)(Display*, Window) = nullptr;
    int (*flush)(Display*) = nullptr;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    bool Loaded() const {
        return internAtom && getWindowProperty && free && defaultRootWindow && getGeometry && setErrorHandler && sync &&
               mapRaised && flush && getWindowAttributes;
    }
};

const XlibCalls& Xlib() {
    static const XlibCalls calls = [] {
        XlibCalls c;
        // Loaded by SDL's X11 driver when it runs; not loaded otherwise, and then not wanted.
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!x11) return c;
        FindSymbol(x11, c.internAtom, "XInternAtom");
        FindSymbol(x11, c.getWindowProperty, "XGetWindowProperty");
        FindSymbol(x11, c.free, "XFree");
        FindSymbol(x11, c.defaultRootWindow, "XDefaultRootWindow");
        FindSymbol(x11, c.getGeometry, "XGetGeometry");
        FindSymbol(x11, c.setErrorHandler, "XSetErrorHandler");
        FindSymbol(x11, c.sync, "XSync");
        FindSymbol(x11, c.mapRaised, "XMapRaised");
        FindSymbol(x11, c.flush, "XFlush");
        FindSymbol(x11, c.getWindowAttributes, "XGetWindowAttributes");
        return c;
    }();
    return calls;
}

// The window's X display and id; false when it is no X11 window.
bool X11Of(SDL_Window* window, Display*& display, Window& id) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display != nullptr && Xlib().Loaded();
}

// Errors of the requests made while one lives are counted, not reported (Xlib's own report ends
// the process): a window asked about may be gone.
int gXErrors = 0;
int CountXError(Display*, XErrorEvent*) {
    ++gXErrors;
    return 0;
}
class XErrorsCounted {
public:
    explicit XErrorsCounted(Display* display) : display_(display) {
        Xlib().sync(display_, False);
        gXErrors = 0;
        before_ = Xlib().setErrorHandler(&CountXError);
    }
    ~XErrorsCounted() {
        Xlib().sync(display_, False);
        Xlib().setErrorHandler(before_);
    }
    XErrorsCounted(const XErrorsCounted&) = delete;
    XErrorsCounted& operator=(const XErrorsCounted&) = delete;
    // True when a request failed so far.
    bool Failed() const {
        Xlib().sync(display_, False);
        return gXErrors > 0;
    }

private:
    Display* display_;
    XErrorHandler before_ = nullptr;
};

// The window that a property of `on` names (0 when it names none, or `on` is gone).
Window WindowProperty(Display* display, Window on, Atom property) {
    const XlibCalls& x = Xlib();
    const XErrorsCounted errors(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (x.getWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data) x.free(data);
    return errors.Failed() ? 0 : named;
}

// The window's attributes as the X server has them now; false when it has no such window.
bool WindowAttributes(Display* display, Window id, XWindowAttributes& attributes) {
    const XErrorsCounted errors(display);
    return Xlib().getWindowAttributes(display, id, &attributes) != 0 && !errors.Failed();
}

}  // namespace

bool X11WithoutWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    const XlibCalls& x = Xlib();
    // A running manager names a window of its own on the root, which names itself again (a
    // manager that ended leaves the root's property naming a window that is gone).
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window own = WindowProperty(display, x.defaultRootWindow(display), check);
    return own == 0 || WindowProperty(display, own, check) != own;
}

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    const XErrorsCounted errors(display);
    if (!Xlib().getGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth) || errors.Failed() || w == 0 || h == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool X11MapWithoutWaiting(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    Xlib().mapRaised(display, id);
    Xlib().flush(display);
    return true;
}

bool X11WindowMapped(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    XWindowAttributes attributes{};
    return WindowAttributes(display, id, attributes) && attributes.map_state != IsUnmapped;
}

bool X11WindowGone(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    XWindowAttributes attributes{};
    return !WindowAttributes(display, id, attributes);
}

bool X11SendRefusedRequest(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!X11Of(window, display, id)) return false;
    // No client is given resource ids this low: the server answers BadWindow.
    Xlib().mapRaised(display, 1);
    Xlib().flush(display);
    return true;
}
