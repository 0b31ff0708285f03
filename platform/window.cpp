/*
 * Carries out window, OpenGL context, display mode and cursor requests through SDL. Window handles
 * are checked against a list of live windows before use, so a null or destroyed one gives a
 * failure result. The order is createWindowEx, getDC, setPixelFormat, createGlContext, then
 * makeGlContextCurrent; setting the format replaces the SDL window underneath while the handle
 * stays the same. The granted display mode is shared state: changeDisplaySettings applies it to an
 * existing popup window, and makeSdlWindow applies it to one made later.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

// Just a pointer back to the window. It is a member of PlatformWindow, so getDC allocates nothing
// and the handle ends with destroyWindow.
struct DeviceContext {
    PlatformWindow* window;
};

struct PlatformWindow {
    // Replaced when setPixelFormat remakes the window, so neither this pointer nor its SDL id may
    // be kept across that call.
    SDL_Window* sdl = nullptr;
    std::string title;
    uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    PixelFormatDescriptor format = {};
    bool formatSet = false;
    DeviceContext dc = {nullptr};
    // A flag, not a count: after two getDC calls one releaseDC succeeds and the next fails.
    bool dcTaken = false;
};

struct GlContext {
    SDL_GLContext context;
};

namespace {

std::vector<PlatformWindow*> windows;
DisplayModeHandler displayModeHandler = nullptr;
CursorGetHandler cursorGetHandler = nullptr;
CursorSetHandler cursorSetHandler = nullptr;
// Meaningful only while modeGranted is true; restoring the desktop clears the flag and leaves the
// old values here.
DisplayMode granted = {};
bool modeGranted = false;
int cursorCount = 0;

// Compares addresses without reading through w, which is why it can be asked about null or an
// already destroyed window.
bool isWindow(WindowHandle w) {
    for (PlatformWindow* p : windows)
        if (p == w) return true;
    return false;
}

// SDL reads these attributes when a window or context is created, so this must run before
// makeSdlWindow. The reset keeps values from an earlier request from leaking in. A null f asks for
// 8-bit channels, 16-bit depth and double buffering.
void setGlAttributes(const PixelFormatDescriptor* f) {
    SDL_GL_ResetAttributes();
    // A request for 16 colour bits gives 5-6-5 channels; 24 or 32 gives 8-8-8.
    const bool deep = !f || f->colorBits > 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f ? f->alphaBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f ? f->depthBits : 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f ? f->stencilBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (!f || (f->flags & PFD_DOUBLEBUFFER)) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Makes (or remakes) the SDL window of w with the current GL attributes.
bool makeSdlWindow(PlatformWindow* w) {
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    const bool popup = (w->style & WS_POPUP) != 0;
    // Real full screen is used only under a granted mode. Otherwise a popup is a borderless window
    // at the screen's origin, whatever x and y say.
    if (popup) flags |= modeGranted ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_BORDERLESS;
    else flags |= SDL_WINDOW_RESIZABLE;
    w->sdl = SDL_CreateWindow(w->title.c_str(), popup ? 0 : w->x, popup ? 0 : w->y, w->width, w->height, flags);
    if (!w->sdl) return false;
    if (popup && modeGranted) {
        // Format and refresh rate stay zero, which leaves their choice to SDL; only the size is
        // asked for.
        SDL_DisplayMode m = {};
        m.w = granted.width;
        m.h = granted.height;
        SDL_SetWindowDisplayMode(w->sdl, &m);
    }
    return true;
}

// Looks at the first display and compares size alone, not depth or refresh rate. SDL reports an
// error as a negative count, which skips the loop.
bool displayOffers(int width, int height) {
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w == width && m.h == height) return true;
    }
    // The desktop's own size is accepted even when the mode list does not contain it.
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == width && desktop.h == height;
}

}  // namespace

bool adjustWindowRectEx(Rect* rect, uint32_t, bool, uint32_t) { return rect != nullptr; }

WindowHandle createWindowEx(uint32_t, const char* className, const char* title, uint32_t style, int x, int y,
                            int width, int height) {
    // The class check comes first because registering the class is what starts SDL's video system.
    if (!windowClassRegistered(className) || width <= 0 || height <= 0) return nullptr;
    PlatformWindow* w = new PlatformWindow;
    w->title = title ? title : "";
    w->style = style;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->dc.window = w;
    // The wanted format is not known yet, so the window starts with defaults until setPixelFormat
    // remakes it.
    setGlAttributes(nullptr);
    if (!makeSdlWindow(w)) {
        delete w;
        return nullptr;
    }
    // Listed only once the SDL window exists, so the failure path above has just the object to
    // delete.
    windows.push_back(w);
    return w;
}

bool destroyWindow(WindowHandle window) {
    if (!isWindow(window)) return false;
    // isWindow has just found the handle, so find cannot return end here.
    windows.erase(std::find(windows.begin(), windows.end(), window));
    SDL_DestroyWindow(window->sdl);
    delete window;
    return true;
}

void showWindow(WindowHandle window) {
    if (isWindow(window)) SDL_ShowWindow(window->sdl);
}

bool setForegroundWindow(WindowHandle window) {
    if (!isWindow(window)) return false;
    SDL_RaiseWindow(window->sdl);
    return true;
}

WindowHandle setFocus(WindowHandle window) {
    if (!isWindow(window)) return nullptr;
    SDL_SetWindowInputFocus(window->sdl);
    return window;
}

bool setWindowPos(WindowHandle window, int x, int y, int width, int height) {
    if (!isWindow(window)) return false;
    window->width = width;
    window->height = height;
    // In full screen the display mode governs the size, so only the stored numbers change.
    if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)) {
        SDL_SetWindowSize(window->sdl, width, height);
        SDL_SetWindowPosition(window->sdl, x, y);
    }
    SDL_ShowWindow(window->sdl);
    return true;
}

void getClientSize(WindowHandle window, int* width, int* height) {
    int w = 0, h = 0;
    // Asks for drawable pixels, which can exceed the window's size on a high-density display. An
    // unknown window yields 0 by 0.
    if (isWindow(window)) SDL_GL_GetDrawableSize(window->sdl, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

const char* windowTitle(WindowHandle window) { return isWindow(window) ? SDL_GetWindowTitle(window->sdl) : ""; }

bool windowIsFullscreen(WindowHandle window) {
    return isWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowHandle mainPlatformWindow() { return windows.empty() ? nullptr : windows.front(); }

WindowHandle windowFromSdlId(uint32_t sdlWindowId) {
    // Ids are asked from SDL each time instead of being stored, because a remade window gets a new
    // one.
    for (PlatformWindow* p : windows)
        if (SDL_GetWindowID(p->sdl) == sdlWindowId) return p;
    return nullptr;
}

DeviceContextHandle getDC(WindowHandle window) {
    if (!isWindow(window)) return nullptr;
    window->dcTaken = true;
    return &window->dc;
}

bool releaseDC(WindowHandle window, DeviceContextHandle dc) {
    if (!isWindow(window) || dc != &window->dc || !window->dcTaken) return false;
    window->dcTaken = false;
    return true;
}

int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* desc) {
    if (!dc || !desc || !isWindow(dc->window)) return 0;
    // Both flags must be present; one alone is refused. Colour and depth bits are not judged here,
    // and every accepted request gets format number 1, the only one setPixelFormat takes.
    const uint32_t needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if ((desc->flags & needed) != needed || desc->pixelType != PFD_TYPE_RGBA) return 0;
    return 1;
}

bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* desc) {
    if (!dc || !desc || format != 1 || !isWindow(dc->window)) return false;
    PlatformWindow* w = dc->window;
    if (w->formatSet) return false;  // a window's format is set once
    // X11 fixes the visual when the window is made: make it again, still hidden.
    setGlAttributes(desc);
    if (!makeSdlWindow(w)) return false;
    // Recorded only after the remake succeeded, since createGlContext takes formatSet as proof
    // that the window has its final format.
    w->format = *desc;
    w->formatSet = true;
    return true;
}

const PixelFormatDescriptor* currentPixelFormat(DeviceContextHandle dc) {
    return (dc && isWindow(dc->window) && dc->window->formatSet) ? &dc->window->format : nullptr;
}

GlContextHandle createGlContext(DeviceContextHandle dc) {
    if (!dc || !isWindow(dc->window) || !dc->window->formatSet) return nullptr;
    // SDL makes a new context current as it creates it, so the release below also leaves any
    // previously current context inactive.
    SDL_GLContext c = SDL_GL_CreateContext(dc->window->sdl);
    if (!c) return nullptr;
    SDL_GL_MakeCurrent(nullptr, nullptr);  // current only once asked to be
    return new GlContext{c};
}

bool makeGlContextCurrent(DeviceContextHandle dc, GlContextHandle context) {
    // Both null means release the current context; just one null is an error.
    if (!dc && !context) return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    if (!dc || !context || !isWindow(dc->window)) return false;
    return SDL_GL_MakeCurrent(dc->window->sdl, context->context) == 0;
}

bool deleteGlContext(GlContextHandle context) {
    if (!context) return false;
    SDL_GL_DeleteContext(context->context);
    delete context;
    return true;
}

bool swapBuffers(DeviceContextHandle dc) {
    if (!dc || !isWindow(dc->window)) return false;
    SDL_GL_SwapWindow(dc->window->sdl);
    return true;
}

void* getGlProcAddress(const char* name) { return name ? SDL_GL_GetProcAddress(name) : nullptr; }

int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t flags) {
    WindowHandle w = mainPlatformWindow();
    if (!mode) {
        // Cleared even without a window, so a popup made afterwards is borderless instead of full
        // screen.
        modeGranted = false;
        if (w && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(w->sdl, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    const uint32_t sized = DM_PELSWIDTH | DM_PELSHEIGHT;
    // Width and height must both be marked as set, or the numbers in mode are not used at all.
    if ((mode->fields & sized) != sized) return DISP_CHANGE_BADMODE;
    int32_t result;
    if (displayModeHandler) result = displayModeHandler(mode, flags);
    else if (!SDL_WasInit(SDL_INIT_VIDEO)) result = DISP_CHANGE_FAILED;
    else result = displayOffers(mode->width, mode->height) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
    // A refused request leaves the earlier grant and the window as they were.
    if (result != DISP_CHANGE_SUCCESSFUL) return result;
    granted = *mode;
    modeGranted = true;
    // Without a popup window the grant simply waits for makeSdlWindow. The mode is set before the
    // switch so that full screen starts in the requested size.
    if (w && (w->style & WS_POPUP) && !(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)) {
        SDL_DisplayMode m = {};
        m.w = mode->width;
        m.h = mode->height;
        SDL_SetWindowDisplayMode(w->sdl, &m);
        SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN);
    }
    return result;
}

void setDisplayModeHandler(DisplayModeHandler handler) { displayModeHandler = handler; }

const DisplayMode* grantedDisplayMode() { return modeGranted ? &granted : nullptr; }

int showCursor(bool show) {
    // Calls nest: from 0, two hides give -2, one show gives -1 and the cursor stays hidden, and a
    // second show reaches 0 and reveals it. The count is kept even while video is not running.
    cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount;
}

int cursorDisplayCount() { return cursorCount; }

bool getCursorPos(int* x, int* y) {
    // One handler alone is ignored, so reads and writes of the position cannot go to different
    // cursors.
    if (cursorGetHandler && cursorSetHandler) return cursorGetHandler(x, y);
    int cx = 0, cy = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Over our window the event-driven state is current; the global state
        // can trail pointer moves that arrive without raw input events.
        SDL_Window* focus = SDL_GetMouseFocus();
        if (focus) {
            int wx = 0, wy = 0;
            // This position is relative to the window, so the window's corner is added: pointer
            // (20, 30) in a window at (100, 50) gives (120, 80).
            SDL_GetMouseState(&cx, &cy);
            SDL_GetWindowPosition(focus, &wx, &wy);
            cx += wx;
            cy += wy;
        } else {
            SDL_GetGlobalMouseState(&cx, &cy);
        }
    }
    if (x) *x = cx;
    if (y) *y = cy;
    // Without video the outputs are still written, as 0 and 0, and the result is false.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool setCursorPos(int x, int y) {
    if (cursorGetHandler && cursorSetHandler) return cursorSetHandler(x, y);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_WarpMouseGlobal(x, y) == 0;
}

void setCursorHandlers(CursorGetHandler get, CursorSetHandler set) {
    cursorGetHandler = get;
    cursorSetHandler = set;
}
