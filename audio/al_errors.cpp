/*
 * Polls two separate OpenAL error states, the current context's and the device's, and shows a
 * pending error in a message box before returning false. Reading a code clears it, so a failure is
 * reported once, and it may stem from an earlier call than the one just made.
 */
#include "audio/al_errors.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "audio/sound_device.h"
#include "platform/message_box.h"

static void showAudioError(const char* prefix, const char* text) {
    std::string message = prefix;
    // A null text leaves the prefix alone, since appending null to a std::string is undefined.
    if (text) message += text;
    messageBox(message.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

// The library's own words, for when it has none to give: without a current
// context alGetString answers nothing, though alGetError still reports.
static const char* alErrorName(ALenum code) {
    switch (code) {
    case AL_INVALID_NAME: return "Invalid Name";
    case AL_INVALID_ENUM: return "Invalid Enum";
    case AL_INVALID_VALUE: return "Invalid Value";
    case AL_INVALID_OPERATION: return "Invalid Operation";
    case AL_OUT_OF_MEMORY: return "Out of Memory";
    default: return "";
    }
}

bool checkAlError() {
    const ALenum code = alGetError();
    if (code == AL_NO_ERROR) return true;
    const ALchar* text = alGetString(code);
    showAudioError("OpenAL error: ", text ? text : alErrorName(code));
    return false;
}

bool checkAlcError() {
    const ALCenum code = alcGetError(soundDevice);
    if (code == ALC_NO_ERROR) return true;
    showAudioError("ALC error: ", alcGetString(soundDevice, code));
    return false;
}
