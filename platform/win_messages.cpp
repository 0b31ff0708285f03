/*
 * Keeps one message queue and one registered window procedure, and lets a loop take from the first
 * and hand to the second. peekMessage moves SDL's events in behind whatever was posted earlier,
 * then serves the front of the queue. dispatchMessage calls the registered procedure directly, and
 * defWindowProc can enter that same procedure again for a close. The queue and the quit state are
 * plain globals without locking.
 */
#include "platform/win_messages.h"

#include <SDL.h>

#include <deque>
#include <string>

#include "platform/sdl_messages.h"

namespace {

struct WindowClass {
    std::string name;
    WindowProc proc = nullptr;
};

WindowClass windowClass;  // the game registers one class
std::deque<Message> queue;
bool quitPosted = false;
int quitCode = 0;

// Moves whatever the window system has delivered into the queue.
void pumpSdlEvents() {
    // Before the event subsystem runs there is nothing to poll, but posted messages still reach
    // peekMessage.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Message msgs[4];
        const int n = messagesFromSdlEvent(event, msgs, 4);
        for (int i = 0; i < n; ++i) queue.push_back(msgs[i]);
    }
}

}  // namespace

bool registerWindowClass(const char* className, WindowProc proc) {
    if (!className || !proc || !windowClass.name.empty()) return false;
    // The game's activation handling switches the display itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Recorded only after SDL has started, so a failed registration leaves the slot empty and can
    // be tried again.
    windowClass.name = className;
    windowClass.proc = proc;
    return true;
}

bool unregisterWindowClass(const char* className) {
    if (!className || windowClass.name.empty() || windowClass.name != className) return false;
    windowClass = WindowClass();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return true;
}

bool windowClassRegistered(const char* className) {
    return className && !windowClass.name.empty() && windowClass.name == className;
}

bool peekMessage(Message* msg, bool removeMessage) {
    pumpSdlEvents();
    if (!queue.empty()) {
        *msg = queue.front();
        if (removeMessage) queue.pop_front();
        return true;
    }
    // A flag rather than a queue entry, so messages posted after postQuitMessage still come out
    // before the quit. The code is sign-extended: -1 fills all 64 bits of wParam and casts back to
    // -1.
    if (quitPosted) {
        *msg = Message{nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<int64_t>(quitCode)), 0};
        if (removeMessage) quitPosted = false;
        return true;
    }
    return false;
}

void translateMessage(const Message*) {}

int64_t dispatchMessage(const Message* msg) {
    if (!msg || !windowClass.proc || !msg->window) return 0;
    return windowClass.proc(msg->window, msg->message, msg->wParam, msg->lParam);
}

int64_t defWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t) {
    // The low four bits are masked off, so 0xF063 also counts as SC_CLOSE.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0u) == SC_CLOSE && windowClass.proc)
        return windowClass.proc(window, WM_CLOSE, 0, 0);
    return 0;
}

void postMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    queue.push_back(Message{window, message, wParam, lParam});
}

void postQuitMessage(int exitCode) {
    quitPosted = true;
    // A second call before the quit is taken replaces the code; there is still one WM_QUIT.
    quitCode = exitCode;
}

void clearMessageQueue() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
}
