#pragma once
// The game window and its OpenGL context on SDL, in the steps the window
// system has them: create the window, take its device context, choose and set
// a pixel format, create and activate a rendering context.
#include <cstdint>

#include "platform/win_messages.h"

struct DeviceContext;
typedef DeviceContext* DeviceContextHandle;
struct GlContext;
typedef GlContext* GlContextHandle;

// Window styles.
enum : uint32_t {
    WS_POPUP = 0x80000000u,
    WS_CLIPCHILDREN = 0x02000000u,
    WS_CLIPSIBLINGS = 0x04000000u,
    WS_OVERLAPPEDWINDOW = 0x00CF0000u,
};
enum : uint32_t { WS_EX_WINDOWEDGE = 0x00000100u, WS_EX_APPWINDOW = 0x00040000u };

struct Rect {
    int32_t left, top, right, bottom;
};

// The frame is drawn by the window manager outside the client area, so the
// rectangle is the client rectangle for every style.
bool adjustWindowRectEx(Rect* rect, uint32_t style, bool hasMenu, uint32_t exStyle);

// Creates the window hidden; WS_POPUP makes it cover the screen in the display
// mode last granted by changeDisplaySettings (or the desktop's when none is).
WindowHandle createWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x,
                            int y, int width, int height);
bool destroyWindow(WindowHandle window);
void showWindow(WindowHandle window);
bool setForegroundWindow(WindowHandle window);
WindowHandle setFocus(WindowHandle window);
// Moves and sizes the window (client size); shows it.
bool setWindowPos(WindowHandle window, int x, int y, int width, int height);
// Client size in pixels.
void getClientSize(WindowHandle window, int* width, int* height);
const char* windowTitle(WindowHandle window);
bool windowIsFullscreen(WindowHandle window);

// The window the game made (it makes one), and the lookup for SDL's events.
WindowHandle mainPlatformWindow();
WindowHandle windowFromSdlId(uint32_t sdlWindowId);

// Pixel format request.
enum : uint32_t { PFD_DOUBLEBUFFER = 0x1, PFD_DRAW_TO_WINDOW = 0x4, PFD_SUPPORT_OPENGL = 0x20 };
enum : uint8_t { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };
struct PixelFormatDescriptor {
    uint16_t size;
    uint16_t version;
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colorBits;
    uint8_t redBits, redShift, greenBits, greenShift, blueBits, blueShift;
    uint8_t alphaBits, alphaShift;
    uint8_t accumBits, accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
    uint8_t depthBits;
    uint8_t stencilBits;
    uint8_t auxBuffers;
    uint8_t layerType;
    uint8_t reserved;
    uint32_t layerMask, visibleMask, damageMask;
};

DeviceContextHandle getDC(WindowHandle window);
bool releaseDC(WindowHandle window, DeviceContextHandle dc);
// 0 when no format can draw OpenGL into a window.
int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* desc);
bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* desc);
// The format set on the window (for tests and diagnostics).
const PixelFormatDescriptor* currentPixelFormat(DeviceContextHandle dc);
// OpenGL compatibility profile.
GlContextHandle createGlContext(DeviceContextHandle dc);
// Null dc and context: no context is current.
bool makeGlContextCurrent(DeviceContextHandle dc, GlContextHandle context);
bool deleteGlContext(GlContextHandle context);
bool swapBuffers(DeviceContextHandle dc);
void* getGlProcAddress(const char* name);

// Display modes.
enum : uint32_t { DM_BITSPERPEL = 0x00040000u, DM_PELSWIDTH = 0x00080000u, DM_PELSHEIGHT = 0x00100000u };
enum : uint32_t { CDS_FULLSCREEN = 0x4u };
enum : int32_t { DISP_CHANGE_SUCCESSFUL = 0, DISP_CHANGE_FAILED = -1, DISP_CHANGE_BADMODE = -2 };
struct DisplayMode {
    uint32_t size;
    uint32_t fields;
    int32_t width, height, bitsPerPixel;
};
// A mode request switches the game window (when there is one) to full screen
// in that mode; null restores the desktop's mode. A request is granted when
// the display offers the size; the depth is the pixel format's business.
int32_t changeDisplaySettings(const DisplayMode* mode, uint32_t flags);
// Test seam: while set, answers every non-null request in place of the display.
typedef int32_t (*DisplayModeHandler)(const DisplayMode* mode, uint32_t flags);
void setDisplayModeHandler(DisplayModeHandler handler);
// The mode last granted and not yet restored; null while the desktop's holds.
const DisplayMode* grantedDisplayMode();

// The system cursor: show or hide, with the window system's display count
// (shown while it is 0 or more).
int showCursor(bool show);
int cursorDisplayCount();
// Cursor position in screen pixels.
bool getCursorPos(int* x, int* y);
bool setCursorPos(int x, int y);
// Test seam: while both handlers are set, the two cursor calls go to them in
// place of the screen's cursor. nullptr restores the real cursor.
typedef bool (*CursorGetHandler)(int* x, int* y);
typedef bool (*CursorSetHandler)(int x, int y);
void setCursorHandlers(CursorGetHandler get, CursorSetHandler set);
