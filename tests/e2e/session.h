#pragma once
// A player's session with the real game binary: a private X display of the
// game's size with a window manager, the game in a folder of its own, input
// through xdotool and the screen read back through ImageMagick's import.
// Places on the screen are given in the game's overlay, 800 x 600 whatever
// the display's size, as the game scales its menus and HUD into the window.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

constexpr int kOverlayWidth = 800;
constexpr int kOverlayHeight = 600;

// An Xvfb of one size with openbox on it; DISPLAY names it and the pointer
// moves on it while it lives.
class PrivateDisplay {
public:
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    bool ok() const { return ok_; }

private:
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    bool ok_ = false;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

// One screenshot, 8-bit RGB rows from the top.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool ok() const { return width > 0 && height > 0; }
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // The pixel under an overlay point, 0 <= x < 800, 0 <= y < 600.
    const uint8_t* atOverlay(int x, int y) const { return at(x * width / kOverlayWidth, y * height / kOverlayHeight); }
};

// An overlay rectangle, x0..x1 and y0..y1 exclusive at the end, y from the top.
struct Box {
    int x0, y0, x1, y1;
};

using PixelTest = bool (*)(const uint8_t* rgb);
bool isNavy(const uint8_t* p);        // the fill of a menu button
bool isWhiteText(const uint8_t* p);   // white letters
bool isTextCore(const uint8_t* p);    // the cores of white letters, brighter than lit smoke or dust
bool isRedText(const uint8_t* p);     // red letters (a competition not yet open)
bool isMarkerYellow(const uint8_t* p);  // the checkpoint marker

Shot grabScreen();
bool saveShot(const Shot& shot, const std::string& pngPath);
// Share (0..1) and number of the box's overlay points whose pixel passes the
// test; on a smaller screen a pixel stands for more than one point.
double share(const Shot& shot, Box box, PixelTest test);
int count(const Shot& shot, Box box, PixelTest test);

std::string run(const std::string& command);

// The game started in a folder of its own with sound on the null device and
// a stand-in browser that writes the address it is given to dir/opened.
class GameProcess {
public:
    GameProcess(const std::string& binary, const std::string& dir);
    ~GameProcess();
    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the end; true with the exit status when it ended in time.
    bool waitExit(double seconds, int* status);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Input as a player gives it. The game reads the cursor every menu frame; a
// right click (which no screen answers) makes the display report the new
// position, then the left click follows once the cursor is drawn there.
// x and y are overlay points.
void pointAndClick(int x, int y);
void keyDown(const char* key);
void keyUp(const char* key);
void tapKey(const char* key);  // held long enough for one idle turn to see it
void sleepSeconds(double seconds);
double now();

}  // namespace e2e
