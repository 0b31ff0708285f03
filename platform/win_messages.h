#pragma once
// The window messages the game's window procedure handles, with the window
// system's values, and the queue that the message loop reads them from. The
// messages are made from SDL events (sdl_messages.h) or posted by the game.
#include <cstdint>

struct PlatformWindow;
typedef PlatformWindow* WindowHandle;

enum : uint32_t {
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
};

// WM_ACTIVATE: low word of wParam.
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SIZE: wParam.
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// WM_SYSCOMMAND: wParam & 0xFFF0.
enum : uint32_t { SC_CLOSE = 0xF060, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };

// Virtual-key codes; keyDown is indexed by them. Letters and digits are their
// upper-case ASCII codes ('A'..'Z', '0'..'9').
enum : uint32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F12 = 0x7B,
};

inline uint32_t makeLong(uint32_t low, uint32_t high) { return (low & 0xFFFFu) | (high << 16); }
inline uint32_t lowWord(uint64_t v) { return static_cast<uint32_t>(v & 0xFFFFu); }
inline uint32_t highWord(uint64_t v) { return static_cast<uint32_t>((v >> 16) & 0xFFFFu); }

struct Message {
    WindowHandle window;  // null for thread messages (WM_QUIT)
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

typedef int64_t (*WindowProc)(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// The window class: the procedure that dispatchMessage hands a window's
// messages to. Registering starts the video system; false when it cannot.
bool registerWindowClass(const char* className, WindowProc proc);
bool unregisterWindowClass(const char* className);
bool windowClassRegistered(const char* className);

// Takes the next message, window-system input (turned into messages) and
// posted messages in the order they arrived, and WM_QUIT only once nothing
// else waits.
// False when nothing is waiting. removeMessage false leaves it queued.
bool peekMessage(Message* msg, bool removeMessage);
// Character messages are not used by the game; kept so the loop reads as usual.
void translateMessage(const Message* msg);
// Calls the registered window procedure with the message; 0 without one.
int64_t dispatchMessage(const Message* msg);
// Default handling: the system menu's close becomes WM_CLOSE to the window
// procedure; everything else is ignored.
int64_t defWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// Queues a message behind those already waiting (also the seam through which
// tests inject input).
void postMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
// WM_QUIT with exitCode as its wParam, taken once the queue is otherwise empty.
void postQuitMessage(int exitCode);
// Drops every queued message and a pending quit (tests start from a clean queue).
void clearMessageQueue();
