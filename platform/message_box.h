#pragma once
// Modal message boxes with the window system's flag and answer values.

enum : unsigned {
    MB_OK = 0x00000000u,
    MB_YESNO = 0x00000004u,
    MB_ICONSTOP = 0x00000010u,
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONEXCLAMATION = 0x00000030u,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONINFORMATION = 0x00000040u,
};

enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// Shows text with caption and the buttons and icon of type; returns the
// answer (IDOK, IDYES or IDNO). Blocks until the player answers.
int messageBox(const char* text, const char* caption, unsigned type);

// Test seam: while a handler is set, messageBox calls it instead of showing
// anything and returns its answer. nullptr restores the real box.
typedef int (*MessageBoxHandler)(const char* text, const char* caption, unsigned type);
void setMessageBoxHandler(MessageBoxHandler handler);
