#pragma once
// The game window with its OpenGL context, and the viewport and projection.
#include "platform/window.h"

extern void* appInstance;            // the program's module; none (null) when not held
extern WindowHandle mainWindow;      // the game window
extern DeviceContextHandle windowDC; // its device context; the message loop swaps buffers on it
extern GlContextHandle glContext;    // the OpenGL rendering context
extern PixelFormatDescriptor pixelFormatDesc;

// Registers the class, switches the display (asking whether to play in a
// window when the mode is refused), makes the window and its context, sets the
// viewport and starts the renderer. depthBits is not used: the pixel format
// takes settings.depthBits. False after a failure, which showed its message and
// released what was made.
bool createMainWindow(const char* title, int width, int height, int bits, bool fullscreen, int depthBits);
// Releases whatever of the above is held, in reverse order.
void destroyMainWindow();
// Viewport and projection: the race's widening lens or the menus' narrow one.
void resizeViewport(int width, int height);
