#pragma once
// Opening a document or web address with the desktop's default program.

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// Opens file (here: a web address) with verb "open". True when the desktop
// took the request.
bool shellExecute(const char* verb, const char* file, const char* parameters, const char* directory,
                  int showCommand);

// Test seam: while set, shellExecute hands its arguments to the recorder and
// opens nothing; the recorder's answer is the result.
typedef bool (*ShellOpenRecorder)(const char* verb, const char* file, const char* parameters,
                                  const char* directory, int showCommand);
void setShellOpenRecorder(ShellOpenRecorder recorder);
