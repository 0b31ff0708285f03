/*
 * Builds the game's window and its OpenGL context, takes them down again and sets the viewport and
 * projection. createMainWindow stores each handle in a global as soon as it has it, and
 * destroyMainWindow releases whichever of them are set, so the same teardown serves a normal exit
 * and a creation that stopped halfway. resizeViewport needs the context to be current; the frame
 * functions call it too, not just window creation.
 */
#include "shell/main_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "graphics/bitmap_font.h"
#include "graphics/renderer.h"
#include "menus/game_screen.h"
#include "menus/window_proc.h"
#include "platform/message_box.h"
#include "shell/settings.h"
#include "shell/run_flags.h"
#include "vehicles/car.h"

void* appInstance = nullptr;
WindowHandle mainWindow = nullptr;
DeviceContextHandle windowDC = nullptr;
GlContextHandle glContext = nullptr;
PixelFormatDescriptor pixelFormatDesc;

static const char* const kWindowClass = "OpenGL";
static char moduleToken;  // the program's module has no handle here: any non-null value

// Tears down first, so the desktop's display mode and cursor are restored before the message
// appears. Returns false so that a failing step can return the call itself.
static bool failCreation(const char* text) {
    destroyMainWindow();
    messageBox(text, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool createMainWindow(const char* title, int width, int height, int bits, bool fullscreen, int) {
    fullscreenMode = fullscreen ? 1 : 0;
    // Being non-null is what later makes destroyMainWindow unregister the window class.
    appInstance = &moduleToken;

    if (!registerWindowClass(kWindowClass, windowProc)) {
        messageBox("Failed To Register The Window Class.", "ERROR", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    if (fullscreenMode) {
        DisplayMode mode = {};
        mode.size = sizeof mode;
        mode.width = width;
        mode.height = height;
        mode.bitsPerPixel = bits;
        mode.fields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        if (changeDisplaySettings(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
            if (messageBox("The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
                           "Mode Instead?",
                           "Vemo GL", MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
                // From here on everything follows the windowed path, and destroyMainWindow will
                // leave the display mode alone.
                fullscreenMode = 0;
            } else {
                messageBox("Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP);
                return false;
            }
        }
    }

    uint32_t style, exStyle;
    if (fullscreenMode) {
        exStyle = WS_EX_APPWINDOW;
        style = WS_POPUP;
        showCursor(false);  // the menus draw their own
    } else {
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_OVERLAPPEDWINDOW;
    }
    // The rectangle starts as the wanted drawing area and is grown by the frame around it. Its
    // left and top can turn negative, so the window's size is the difference of the edges: with
    // 8-pixel side borders, 800 becomes -8 to 808, a width of 816.
    Rect rect = {0, 0, width, height};
    adjustWindowRectEx(&rect, style, false, exStyle);

    mainWindow = createWindowEx(exStyle, kWindowClass, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                rect.right - rect.left, rect.bottom - rect.top);
    if (!mainWindow) return failCreation("Window Creation Error.");

    windowDC = getDC(mainWindow);
    if (!windowDC) return failCreation("Can't Create A GL Device Context.");

    pixelFormatDesc = PixelFormatDescriptor{};
    pixelFormatDesc.size = 40;
    pixelFormatDesc.version = 1;
    pixelFormatDesc.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormatDesc.pixelType = PFD_TYPE_RGBA;
    pixelFormatDesc.colorBits = static_cast<uint8_t>(bits);
    pixelFormatDesc.depthBits = static_cast<uint8_t>(settings.depthBits);
    pixelFormatDesc.stencilBits = 1;
    pixelFormatDesc.layerType = PFD_MAIN_PLANE;
    // The pixel format has to be set on the device context before a GL context can be created from
    // it; 0 means no format was found.
    const int format = choosePixelFormat(windowDC, &pixelFormatDesc);
    if (!format) return failCreation("Can't Find A Suitable PixelFormat.");
    if (!setPixelFormat(windowDC, format, &pixelFormatDesc)) return failCreation("Can't Set The PixelFormat.");

    glContext = createGlContext(windowDC);
    if (!glContext) return failCreation("Can't Create A GL Rendering Context.");
    // GL calls work only on a current context, so this comes before resizeViewport and
    // initRenderer.
    if (!makeGlContextCurrent(windowDC, glContext)) return failCreation("Can't Activate The GL Rendering Context.");

    showWindow(mainWindow);
    setForegroundWindow(mainWindow);
    setFocus(mainWindow);
    resizeViewport(width, height);

    if (!initRenderer()) return failCreation("Initialization Failed.");
    return true;
}

// Only reports: a release that fails does not stop the ones after it.
static void shutdownMessage(const char* text) {
    messageBox(text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

// The handles go in reverse order of creation: context, device context, window, then the class,
// which cannot be unregistered while a window of it exists. Each is cleared once handled, so a
// repeated call skips it.
void destroyMainWindow() {
    if (fullscreenMode) {
        // A null mode brings back the desktop's own display settings.
        changeDisplaySettings(nullptr, 0);
        showCursor(true);
    }
    // The font lists exist only in a context, and only while it is current.
    if (glContext) {
        deleteSmallFont();
        deleteLargeFont();
    }
    if (glContext) {
        // The context is released from this thread before it is deleted.
        if (!makeGlContextCurrent(nullptr, nullptr)) shutdownMessage("Release Of DC And RC Failed.");
        if (!deleteGlContext(glContext)) shutdownMessage("Release Rendering Context Failed.");
        glContext = nullptr;
    }
    if (windowDC) {
        if (!releaseDC(mainWindow, windowDC)) shutdownMessage("Release Device Context Failed.");
        windowDC = nullptr;
    }
    if (mainWindow) {
        if (!destroyWindow(mainWindow)) shutdownMessage("Could Not Release hWnd.");
        mainWindow = nullptr;
    }
    if (appInstance) {
        if (!unregisterWindowClass(kWindowClass)) shutdownMessage("Could Not Unregister Class.");
        appInstance = nullptr;
    }
}

void resizeViewport(int width, int height) {
    // Keeps the aspect ratio below from dividing by zero.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    // In a race the view widens with speed: at a playerSpeed of 40 the vertical angle is 80 + 20 =
    // 100 degrees. runRaceFrame calls this every frame with a valid display mode, which keeps the
    // angle up to date. Other screens use a fixed narrow angle and a far plane of 100.
    if (screenId == GameScreen::Race)
        gluPerspective(80.0 + 0.5 * playerSpeed, aspect, 0.1, 8000.0);
    else
        gluPerspective(35.0, aspect, 0.1, 100.0);
    // Leaves the modelview matrix selected and reset. runMenuFrame sets its light position right
    // after this call, and OpenGL transforms that position by the matrix current at that moment.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
