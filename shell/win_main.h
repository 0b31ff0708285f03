#pragma once
// The program's entry: start-up, the message loop, shut-down.
#include <cstdint>

// None of the arguments is used: the program has no command line. Returns the
// exit code: the last message's wParam (0 after a window close), 0 when the
// window could not be made. Without a sound device it runs on a silent one
// and says so on standard error; -1 only when not even that opens.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showState);

// One reading of the three global keys (Esc, C, G) and the latch, as the
// message loop does it on every idle turn.
void readGlobalKeys();

// Runs the message loop until WM_QUIT or the quit screen's "Yes"; returns the
// wParam of the last message taken (0 when none was).
int64_t runMessageLoop();

// Address of the publisher's page, opened when the game closes.
extern const char* const kPublisherUrl;
