/*
 * Translates one SDL event into at most two window messages in the caller's array. The event type
 * picks the branch, the SDL window id is looked up as a game window, keys go through
 * virtualKeyFromSdl, and sizes and mouse positions are packed by pointParam. Nothing is remembered
 * between calls.
 */
#include "platform/sdl_messages.h"

#include "platform/window.h"

uint32_t virtualKeyFromSdl(SDL_Keycode key) {
    // SDL codes letters in lowercase, virtual keys in uppercase: SDLK_c is two past SDLK_a, which
    // gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<uint32_t>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
    }
}

// A negative coordinate reaches makeLong as its two's-complement bits: -1 becomes 0xFFFFFFFF.
static int64_t pointParam(int x, int y) {
    return static_cast<int64_t>(makeLong(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}

int messagesFromSdlEvent(const SDL_Event& event, Message* out, int max) {
    int n = 0;
    // Messages beyond max are dropped without a sign to the caller, so minimising, which adds two,
    // needs max to be at least 2.
    auto add = [&](WindowHandle w, uint32_t m, uint64_t wp, int64_t lp) {
        if (n < max) out[n++] = Message{w, m, wp, lp};
    };
    switch (event.type) {
    case SDL_QUIT:
        // A signal or the session ending: the same as closing the window.
        add(mainPlatformWindow(), WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        WindowHandle w = windowFromSdlId(event.window.windowID);
        if (!w) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: add(w, WM_ACTIVATE, WA_ACTIVE, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: add(w, WM_ACTIVATE, WA_INACTIVE, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The 1 packed with WA_INACTIVE is WM_ACTIVATE's minimised flag, which sets this apart
            // from a plain loss of focus.
            add(w, WM_ACTIVATE, makeLong(WA_INACTIVE, 1), 0);
            add(w, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // For this event data1 and data2 hold the new width and height.
            add(w, WM_SIZE, SIZE_RESTORED, pointParam(event.window.data1, event.window.data2));
            break;
        case SDL_WINDOWEVENT_CLOSE: add(w, WM_CLOSE, 0, 0); break;
        default: break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WindowHandle w = windowFromSdlId(event.key.windowID);
        const uint32_t vk = virtualKeyFromSdl(event.key.keysym.sym);
        if (!vk) break;
        // Bit 30 of lParam: the key was already down (auto-repeat).
        const int64_t lp = (event.key.repeat ? (1ll << 30) : 0) | (event.type == SDL_KEYUP ? (3ll << 30) : 0);
        // lp is 0 for a first press, 0x40000000 for a repeat and 0xC0000000 for a release, where
        // bit 31 marks the key going up. A key event with no matching game window goes to the main
        // window, while mouse events without one are dropped.
        add(w ? w : mainPlatformWindow(), event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk, lp);
        break;
    }
    case SDL_MOUSEMOTION: {
        WindowHandle w = windowFromSdlId(event.motion.windowID);
        if (w) add(w, WM_MOUSEMOVE, 0, pointParam(event.motion.x, event.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        WindowHandle w = windowFromSdlId(event.button.windowID);
        if (!w) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Stays 0 for buttons other than left and right, which then send nothing.
        uint32_t m = 0;
        if (event.button.button == SDL_BUTTON_LEFT) m = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (event.button.button == SDL_BUTTON_RIGHT) m = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (m) add(w, m, 0, pointParam(event.button.x, event.button.y));
        break;
    }
    default: break;
    }
    return n;
}
