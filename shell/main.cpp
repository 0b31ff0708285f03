// The game binary: everything happens in WinMain.
#include "shell/win_main.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 1); }
