/*
 * Runs the game on a private X display, watches it through screenshots and drives it with
 * synthetic mouse and key input. PrivateDisplay must come first and outlive the game: it sets
 * DISPLAY in this process, and the game, the screenshot tool and xdotool inherit it from there. A
 * grabbed Shot is judged by counting pixels that pass a colour test inside boxes given in overlay
 * points. Clicks go the other way, scaled from overlay points to screen pixels by the display size
 * that PrivateDisplay stores for the whole file.
 */
#include "e2e/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/paths.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

bool exitedWithin(pid_t pid, int* status, double seconds) {
    // Polls at least once, even for zero seconds. True means the child has been reaped, so its pid
    // must not be signalled or waited for again.
    const double end = now() + seconds;
    do {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        sleepSeconds(0.05);
    } while (now() < end);
    return false;
}

// The size of the private display that lives, for turning overlay points
// into the pointer's screen pixels.
int screenWidth = kOverlayWidth;
int screenHeight = kOverlayHeight;

void stop(pid_t pid) {
    // kill() with 0 or -1 would signal a whole process group or nearly every process, so a failed
    // or missing fork stops here.
    if (pid <= 0) return;
    int status = 0;
    kill(pid, SIGTERM);
    if (!exitedWithin(pid, &status, 3.0)) {
        kill(pid, SIGKILL);
        // SIGKILL cannot be caught, so this wait without a time limit still ends, and it leaves no
        // zombie.
        waitpid(pid, &status, 0);
    }
}

}  // namespace

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Blocks until the command ends and returns its standard output. An empty result can mean a quiet
// command as well as a failed start.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

PrivateDisplay::PrivateDisplay(int width, int height) {
    if (const char* d = getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = d;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = fork();
    if (xvfb_ == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // With the parent's copy of the write end closed, read() reports end of file if Xvfb dies,
    // which ends the loop below before its 30 seconds are up.
    close(fds[1]);
    if (xvfb_ < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb picks a free display itself and writes its number once it answers.
    std::string number;
    pollfd pfd = {fds[0], POLLIN, 0};
    const double end = now() + 30.0;
    while (now() < end && (number.empty() || number.back() != '\n')) {
        // The 200 ms timeout lets the loop look at its deadline even when nothing arrives.
        if (poll(&pfd, 1, 200) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    // The newline proves that the number is complete; "12" alone could be the start of "123". With
    // it, "12\n" becomes ":12".
    if (number.empty() || number.back() != '\n') return;
    number.pop_back();
    setenv("DISPLAY", (":" + number).c_str(), 1);

    // Full screen under Xvfb needs a window manager.
    wm_ = fork();
    if (wm_ == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        _exit(127);
    }
    const double wmEnd = now() + 30.0;
    while (now() < wmEnd) {
        // A window manager sets this property on the root window once it is running, so ok_ stays
        // unset until then.
        if (run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos) {
            ok_ = true;
            screenWidth = width;
            screenHeight = height;
            break;
        }
        sleepSeconds(0.1);
    }
}

PrivateDisplay::~PrivateDisplay() {
    // The window manager goes before the server it is connected to.
    stop(wm_);
    stop(xvfb_);
    screenWidth = kOverlayWidth;
    screenHeight = kOverlayHeight;
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool isNavy(const uint8_t* p) { return p[2] - p[0] >= 18 && p[2] >= 30 && p[0] <= 40 && p[2] <= 120; }
bool isWhiteText(const uint8_t* p) { return p[0] >= 180 && p[1] >= 180 && p[2] >= 180; }
bool isTextCore(const uint8_t* p) { return p[0] >= 220 && p[1] >= 220 && p[2] >= 220; }
bool isRedText(const uint8_t* p) { return p[0] >= 150 && p[1] <= 70 && p[2] <= 70; }
bool isMarkerYellow(const uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    // Blue must be under half of the weaker of red and green: 200, 180, 80 passes as 160 < 180,
    // while a blue of 90 fails.
    return r >= 140 && g >= 140 && b * 2 < (r < g ? r : g) && std::abs(r - g) < 50;
}

Shot grabScreen() {
    Shot shot;
    FILE* p = popen("/usr/bin/import -silent -window root -depth 8 ppm:- 2>/dev/null", "r");
    if (!p) return shot;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) data.insert(data.end(), buf, buf + n);
    pclose(p);
    // P6, width, height, 255, one whitespace byte, then the rows.
    int w = 0, h = 0, max = 0, used = 0;
    // %n is not counted in sscanf's result, so 3 means all three numbers were read. For "P6\n800
    // 600\n255", used is 14 and the pixels start at 15.
    if (data.size() < 16 || sscanf(reinterpret_cast<const char*>(data.data()), "P6 %d %d %d%n", &w, &h, &max, &used) != 3)
        return shot;
    const size_t start = static_cast<size_t>(used) + 1;
    // Checked before the copy, so a picture cut short is never read past its end.
    if (max != 255 || w <= 0 || h <= 0 || data.size() < start + static_cast<size_t>(w) * h * 3) return shot;
    shot.width = w;
    shot.height = h;
    shot.rgb.assign(data.begin() + start, data.begin() + start + static_cast<size_t>(w) * h * 3);
    return shot;
}

bool saveShot(const Shot& shot, const std::string& pngPath) {
    if (!shot.ok()) return false;
    fs::create_directories(fs::path(pngPath).parent_path());
    FILE* p = popen(("/usr/bin/convert ppm:- '" + pngPath + "'").c_str(), "w");
    if (!p) return false;
    fprintf(p, "P6\n%d %d\n255\n", shot.width, shot.height);
    fwrite(shot.rgb.data(), 1, shot.rgb.size(), p);
    // The file counts as saved only if convert exits with 0.
    return pclose(p) == 0;
}

int count(const Shot& shot, Box box, PixelTest test) {
    if (!shot.ok()) return 0;
    int n = 0;
    // Boxes exclude their right and bottom edges and are clipped to the overlay.
    for (int y = std::max(0, box.y0); y < std::min(kOverlayHeight, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(kOverlayWidth, box.x1); ++x)
            n += test(shot.atOverlay(x, y)) ? 1 : 0;
    return n;
}

double share(const Shot& shot, Box box, PixelTest test) {
    // The area is that of the unclipped box, so one lying half outside the overlay gives at most
    // 0.5.
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    return area > 0 ? static_cast<double>(count(shot, box, test)) / area : 0.0;
}

GameProcess::GameProcess(const std::string& binary, const std::string& dir) {
    const std::string bin = dir + "/bin";
    fs::create_directories(bin);
    const std::string opener = "#!/bin/sh\necho \"$1\" >> '" + dir + "/opened'\n";
    testsupport::writeFile(bin + "/xdg-open", opener.data(), opener.size());
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    pid_ = fork();
    if (pid_ == 0) {
        if (chdir(dir.c_str()) != 0) _exit(90);
        setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
}

GameProcess::~GameProcess() {
    // A reaped pid may already belong to another process.
    if (pid_ > 0 && !reaped_) stop(pid_);
}

bool GameProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // This reaps an ended child and drops its status, after which waitExit returns false.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
    }
    return true;
}

bool GameProcess::waitExit(double seconds, int* status) {
    if (pid_ <= 0 || reaped_) return false;
    if (!exitedWithin(pid_, status, seconds)) return false;
    reaped_ = true;
    return true;
}

namespace {

bool cursorDrawnAt(const Shot& shot, int x, int y) {
    // The cursor is a light blue triangle hanging down and right from its tip.
    if (!shot.ok()) return false;
    for (int dy = 6; dy <= 14; ++dy)
        for (int dx = 1; dx <= 4; ++dx) {
            if (x + dx >= kOverlayWidth || y + dy >= kOverlayHeight) continue;
            const uint8_t* p = shot.atOverlay(x + dx, y + dy);
            if (p[2] >= 170 && p[1] >= 120 && p[0] <= 150) return true;
        }
    return false;
}

}  // namespace

void pointAndClick(int x, int y) {
    // Multiplying first keeps the integer division from losing the scale: on a display twice as
    // wide as the overlay, x 84 becomes 168.
    const int screenX = x * screenWidth / kOverlayWidth, screenY = y * screenHeight / kOverlayHeight;
    run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY) + " click 3");
    const double end = now() + 10.0;
    sleepSeconds(0.15);
    while (now() < end && !cursorDrawnAt(grabScreen(), x, y)) sleepSeconds(0.05);
    sleepSeconds(0.1);
    run("xdotool click 1");
}

void keyDown(const char* key) { run(std::string("xdotool keydown ") + key); }
void keyUp(const char* key) { run(std::string("xdotool keyup ") + key); }
void tapKey(const char* key) {
    keyDown(key);
    sleepSeconds(0.4);
    keyUp(key);
}

}  // namespace e2e
