/*
 * Shows a modal box through SDL, or passes the call on to the installed handler. The type word is
 * split in two: bits 4 to 7 choose the icon, the low four bits the buttons.
 */
#include "platform/message_box.h"

#include <SDL.h>

static MessageBoxHandler messageBoxHandler = nullptr;

void setMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = handler; }

int messageBox(const char* text, const char* caption, unsigned type) {
    if (messageBoxHandler) return messageBoxHandler(text, caption, type);

    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // Type 0x34, for instance, gives icon 0x30, a warning, and button bits 4, Yes and No.
    const unsigned icon = type & 0xF0u;
    if (icon == MB_ICONSTOP)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONEXCLAMATION)
        flags = SDL_MESSAGEBOX_WARNING;

    // The button ids are the answer values themselves, so what SDL stores in answer needs no
    // translation.
    SDL_MessageBoxButtonData yesNo[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    const bool askYesNo = (type & 0x0Fu) == MB_YESNO;
    SDL_MessageBoxData data = {};
    data.flags = flags;
    data.title = caption;
    data.message = text;
    data.numbuttons = askYesNo ? 2 : 1;
    data.buttons = askYesNo ? yesNo : ok;
    int answer = askYesNo ? IDNO : IDOK;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        // No way to show it (no display): the text still reaches the player's terminal.
        SDL_Log("%s: %s", caption ? caption : "", text ? text : "");
        // Set again in case the failed call changed it; a question nobody could see counts as No.
        answer = askYesNo ? IDNO : IDOK;
    }
    return answer;
}
