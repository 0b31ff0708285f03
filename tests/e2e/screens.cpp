#include "e2e/screens.h"

#include <cstdlib>

#include "platform/bmp_reader.h"

namespace e2e {

namespace {

BmpImage* pictures[2] = {nullptr, nullptr};

// The fill of a button, between its top edge and its label.
bool buttonShown(const Shot& shot, int column, int y0, int y1) {
    const int left = buttonLeft(column);
    return share(shot, {left + 30, y0, left + 118, y1}, isNavy) > 0.2;
}

// Column c sets bit c - 1, so columns 1 and 3 alone give 1 + 4 = 5.
int buttonBits(const Shot& shot, bool top) {
    int bits = 0;
    for (int c = 1; c <= 5; ++c)
        if (top ? topButtonShown(shot, c) : bottomButtonShown(shot, c)) bits |= 1 << (c - 1);
    return bits;
}

// Packs the columns in the order of buttonBits(), so the two compare directly: bits(1, 0, 0, 0, 1)
// is 17.
constexpr int bits(int a, int b, int c, int d, int e) { return a | b << 1 | c << 2 | d << 3 | e << 4; }

}  // namespace

const char* screenName(Screen s) {
    switch (s) {
    case Screen::Splash: return "splash";
    case Screen::Loading: return "loading";
    case Screen::MainMenu: return "main menu";
    case Screen::CareerMenu: return "career menu";
    case Screen::Garage: return "garage";
    case Screen::Tuning: return "tuning";
    case Screen::RaceChoice: return "choice of race";
    case Screen::Race: return "race";
    case Screen::Pause: return "pause";
    case Screen::Options: return "options";
    case Screen::QuitConfirm: return "quit question";
    default: return "unknown";
    }
}

bool bottomButtonShown(const Shot& shot, int column) { return buttonShown(shot, column, 546, 562); }
bool topButtonShown(const Shot& shot, int column) { return buttonShown(shot, column, 38, 52); }

bool loadLoadingPictures(const std::string& dir) {
    // The order matters: classify() takes index 0 for the splash and 1 for the loading picture.
    const char* names[2] = {"/base/textures/tex42.bmp", "/base/textures/tex41.bmp"};
    for (int i = 0; i < 2; ++i) {
        freeBmpImage(pictures[i]);
        pictures[i] = readBmpImage((dir + names[i]).c_str());
    }
    return pictures[0] && pictures[1];
}

double pictureDifference(const Shot& shot, int picture) {
    const BmpImage* image = pictures[picture];
    // 255 is the largest mean difference possible, so a missing picture fails the limit of 20 in
    // classify().
    if (!shot.ok() || !image) return 255.0;
    // Cell centres of a 40 x 28 grid above the loading text's line.
    double total = 0;
    int samples = 0;
    for (int j = 0; j < 28; ++j)
        for (int i = 0; i < 40; ++i) {
            // In an 800 x 600 shot x runs from 10 to 790 and y from 10 to 550, both in steps of
            // 20.
            const int x = (2 * i + 1) * shot.width / 80;
            const int y = (2 * j + 1) * (shot.height - 40) / 56;
            const int bx = x * image->width / shot.width;
            const int by = (shot.height - 1 - y) * image->height / shot.height;  // rows from the bottom
            const uint8_t* b = image->pixels + (static_cast<size_t>(by) * image->width + bx) * 3;
            const uint8_t* s = shot.at(x, y);
            for (int k = 0; k < 3; ++k) total += std::abs(static_cast<int>(b[k]) - static_cast<int>(s[k]));
            samples += 3;
        }
    return total / samples;
}

Screen classify(const Shot& shot) {
    if (!shot.ok()) return Screen::Unknown;
    const double splash = pictureDifference(shot, 0), loading = pictureDifference(shot, 1);
    if (splash < 20 && splash <= loading) return Screen::Splash;
    if (loading < 20) return Screen::Loading;
    const int bottom = buttonBits(shot, false), top = buttonBits(shot, true);
    // The large captions stand at overlay y 350 (career, pause) and the
    // options' first row at y 450, counted from the bottom.
    const bool careerCaption = count(shot, {270, 228, 345, 254}, isWhiteText) > 20;
    // "Pause" is short: its letters stand in the middle only. Without this a
    // dark blue car low in a race frame passes for the pause screen's buttons.
    const bool pauseCaption = count(shot, {350, 226, 450, 254}, isWhiteText) > 20;
    const bool optionRows = count(shot, {250, 135, 420, 153}, isWhiteText) > 30;
    if (bottom == bits(1, 1, 1, 1, 0)) return Screen::MainMenu;
    if (bottom == bits(0, 1, 1, 1, 0) && careerCaption) return Screen::CareerMenu;
    if (bottom == bits(0, 1, 1, 1, 0) && pauseCaption) return Screen::Pause;
    if (bottom == bits(1, 1, 1, 1, 1)) return Screen::Garage;
    if (bottom == bits(1, 0, 0, 0, 0) && top == bits(1, 0, 1, 0, 1)) return Screen::Tuning;
    if (bottom == bits(1, 0, 0, 0, 1)) {
        if (top == bits(1, 1, 0, 1, 1)) return Screen::RaceChoice;
        return optionRows ? Screen::Options : Screen::QuitConfirm;
    }
    // The race: no menu button; the HUD's light blue tachometer ring at the
    // bottom right and the lap and place lines at the top left.
    const int ring = count(shot, {600, 400, 800, 600}, [](const uint8_t* p) {
        return p[0] < 130 && p[1] > 150 && p[2] > 190;
    });
    if (bottom == 0 && ring > 300 && count(shot, {0, 0, 200, 60}, isWhiteText) > 80) return Screen::Race;
    return Screen::Unknown;
}

int markerPixels(const Shot& shot, int* meanX) {
    long sum = 0;
    int n = 0;
    if (!shot.ok()) return 0;
    for (int y = 70; y < 470; y += 2)
        for (int x = 0; x < kOverlayWidth; x += 2)
            if (isMarkerYellow(shot.atOverlay(x, y))) {
                sum += x;
                ++n;
            }
    if (meanX) *meanX = n ? static_cast<int>(sum / n) : kOverlayWidth / 2;
    return n;
}

}  // namespace e2e
