#include "audio/al_errors.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "audio/sound_device.h"
#include "platform/message_box.h"

static void showAudioError(const char* prefix, const char* text) {
    std::string message = prefix;
    if (text) message += text;
    messageBox(message.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

bool checkAlError() {
    const ALenum code = alGetError();
    if (code == AL_NO_ERROR) return true;
    showAudioError("OpenAL error: ", alGetString(code));
    return false;
}

bool checkAlcError() {
    const ALCenum code = alcGetError(soundDevice);
    if (code == ALC_NO_ERROR) return true;
    showAudioError("ALC error: ", alcGetString(soundDevice, code));
    return false;
}
