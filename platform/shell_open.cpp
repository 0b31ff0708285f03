/*
 * Hands a file or web address to SDL_OpenURL, or the whole call to the recorder while one is set.
 * Without a recorder, parameters, directory and showCommand have no effect.
 */
#include "platform/shell_open.h"

#include <SDL.h>

#include <cstring>

static ShellOpenRecorder shellOpenRecorder = nullptr;

void setShellOpenRecorder(ShellOpenRecorder recorder) { shellOpenRecorder = recorder; }

bool shellExecute(const char* verb, const char* file, const char* parameters, const char* directory,
                  int showCommand) {
    if (shellOpenRecorder) return shellOpenRecorder(verb, file, parameters, directory, showCommand);
    if (!verb || std::strcmp(verb, "open") != 0 || !file || !*file) return false;
    return SDL_OpenURL(file) == 0;
}
