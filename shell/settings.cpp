/*
 * Turns the six little-endian words of the settings file into the shared settings and back.
 * Loading reads up to 24 bytes and hands them to settingsFromBytes, which puts defaults in place
 * of missing or unusable words, so settings ends up filled even when the file is absent. Saving
 * encodes a full 24-byte record, whose resolution word follows the current screen width only once
 * applyPressed is set.
 */
#include "shell/settings.h"

#include "platform/data_file.h"
#include "platform/little_endian.h"
#include "shell/run_flags.h"

GameSettings settings;
const char* const kSettingsFilePath = ".\\base\\menu.inf";
const GameSettings kDefaultSettings = {1, 800, 600, 32, 24, 1, 1, 1};

bool resolutionSize(int32_t index, int32_t* width, int32_t* height) {
    static const int32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    if (index < 0 || index > 2) return false;
    *width = sizes[index][0];
    *height = sizes[index][1];
    return true;
}

bool settingsFromBytes(const uint8_t* bytes, size_t size) {
    const GameSettings& d = kDefaultSettings;
    const size_t whole = kSettingsFileBytes;
    // Counts whole words, so a partial one is dropped: 10 bytes give 2 words, and the depth bits
    // and everything after them take defaults.
    const int words = static_cast<int>((size < whole ? size : whole) / 4);
    auto word = [&](int i, int32_t fallback) { return i < words ? readLeInt32(bytes + 4 * i) : fallback; };

    settings.resolutionIndex = word(0, d.resolutionIndex);
    if (!resolutionSize(settings.resolutionIndex, &settings.screenWidth, &settings.screenHeight)) {
        settings.resolutionIndex = d.resolutionIndex;
        // The failed call wrote no size, so the default index is looked up again to keep width and
        // height in step with it.
        resolutionSize(settings.resolutionIndex, &settings.screenWidth, &settings.screenHeight);
    }
    settings.colourBits = word(1, d.colourBits);
    if (settings.colourBits != 16 && settings.colourBits != 32) settings.colourBits = d.colourBits;
    settings.depthBits = word(2, d.depthBits);
    if (settings.depthBits != 16 && settings.depthBits != 24) settings.depthBits = d.depthBits;
    settings.soundEnabled = word(3, d.soundEnabled) != 0 ? 1 : 0;
    settings.musicEnabled = word(4, d.musicEnabled) != 0 ? 1 : 0;
    settings.mouseSteerFactor = word(5, d.mouseSteerFactor);
    return size >= kSettingsFileBytes;
}

bool loadSettingsFile(const char* path) {
    uint8_t bytes[kSettingsFileBytes];
    // Stays 0 when the file does not open, which makes each word a default and the result false.
    size_t got = 0;
    dataFile = openDataFile(path, "rb");
    if (dataFile) {
        got = std::fread(bytes, 1, sizeof bytes, dataFile);
        std::fclose(dataFile);
        dataFile = nullptr;
    }
    return settingsFromBytes(bytes, got);
}

void encodeSettings(uint8_t out[kSettingsFileBytes]) {
    // Without Apply the stored index goes back even when screenWidth has changed since; a width
    // not listed below keeps it too.
    int32_t index = settings.resolutionIndex;
    if (applyPressed) {
        // Only "  Apply" carries a resolution picked on the options screen.
        if (settings.screenWidth == 640) index = 0;
        if (settings.screenWidth == 800) index = 1;
        if (settings.screenWidth == 1024) index = 2;
    }
    writeLeInt32(out + 0, index);
    writeLeInt32(out + 4, settings.colourBits);
    writeLeInt32(out + 8, settings.depthBits);
    writeLeInt32(out + 12, settings.soundEnabled ? 1 : 0);
    writeLeInt32(out + 16, settings.musicEnabled ? 1 : 0);
    writeLeInt32(out + 20, settings.mouseSteerFactor);
}

bool saveSettingsFile(const char* path) {
    uint8_t bytes[kSettingsFileBytes];
    encodeSettings(bytes);
    return replaceDataFile(path, bytes, sizeof bytes);
}
