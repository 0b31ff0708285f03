#pragma once
// The menus driven as the message loop drives them: messages posted to the
// queue and dispatched to the game's window procedure, with a null-output
// sound device whose click, hover and music sources tell what was played.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_effect.h"
#include "audio/sound_source.h"
#include "menus/game_screen.h"
#include "platform/window.h"
#include "support/paths.h"

namespace menutest {

// Centre of a button of column 1 to 5, y from the top.
inline int32_t columnCentre(int32_t column) { return 11 + 158 * (column - 1) + 73; }
constexpr int32_t kBottomRowY = 570;
constexpr int32_t kTopRowY = 27;

struct ModeRequest {
    int32_t width, height, bits;
    uint32_t flags;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Posts one message and dispatches everything queued; the procedure's
    // result for that message.
    int64_t send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
    // A left click with the last menu frame's cursor at (x, y); the message
    // itself carries a different point, which must not count.
    int64_t clickAt(int32_t x, int32_t y);
    int64_t clickBottom(int32_t column) { return clickAt(columnCentre(column), kBottomRowY); }
    int64_t clickTop(int32_t column) { return clickAt(columnCentre(column), kTopRowY); }

    // Sources back to their initial state, so the next step shows what it played.
    void rewindSounds();
    static bool playing(ALuint source);
    static bool initial(ALuint source);
    static float gainOf(ALuint source);
    // Marks that tell whether the buttons were reset: every hover flag set
    // (9 and 10 are never set by hovering) and every offset at rest.
    void markButtons();
    bool buttonsWereReset() const;

    // Loads raceMusic from a WAV file as a track load would from its Ogg.
    void loadRaceMusic();

    testsupport::ScopedWorkDir* work = nullptr;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    WindowHandle window = reinterpret_cast<WindowHandle>(0x40);
};

extern std::vector<ModeRequest> modeRequests;
extern std::vector<std::string> shownBoxes;

}  // namespace menutest
