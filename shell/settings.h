#pragma once
// The display and sound settings of "menu.inf", read at start and written at exit.
#include <cstddef>
#include <cstdint>

struct GameSettings {
    int32_t resolutionIndex;   // 0 = 640 x 480, 1 = 800 x 600, 2 = 1024 x 768
    int32_t screenWidth;       // pixels of the display mode; the options screen changes it
    int32_t screenHeight;      // pixels, set with screenWidth
    int32_t colourBits;        // 16 or 32
    int32_t depthBits;         // 16 or 24
    uint8_t soundEnabled;      // sound effects are played
    uint8_t musicEnabled;      // menu and race music are played
    int32_t mouseSteerFactor;  // mouse steering multiplier; written back as read
};
extern GameSettings settings;

extern const char* const kSettingsFilePath;  // ".\base\menu.inf"
enum : int { kSettingsFileWords = 6, kSettingsFileBytes = 24 };

// Used when menu.inf is missing or short, and in place of a word outside what
// the options screen offers: 800 x 600, 32-bit colour, 24-bit depth, sound
// and music on, mouse factor 1.
extern const GameSettings kDefaultSettings;

// The size of a resolution index; false (nothing written) for any other index.
bool resolutionSize(int32_t index, int32_t* width, int32_t* height);

// Fills settings from the file's bytes (any size; words past 24 bytes are
// ignored) as loadSettingsFile does; true when all six words were there.
bool settingsFromBytes(const uint8_t* bytes, size_t size);
// Fills settings from the file. Missing words take the default; a resolution
// index other than 0 to 2, colour bits other than 16 or 32 and depth bits other
// than 16 or 24 take the default too. True when all 24 bytes were there.
bool loadSettingsFile(const char* path);
// The six words as they go to the file.
void encodeSettings(uint8_t out[kSettingsFileBytes]);
// Replaces the file whole; false when it could not be written.
bool saveSettingsFile(const char* path);
