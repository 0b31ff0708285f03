/*
 * Opens one OpenAL device and context, places the listener, and tears both down again. The two
 * globals carry the state between calls: openSoundDevice fills them, and the AL queries in
 * describeSoundDevice need the context it made current.
 */
#include "audio/sound_device.h"

#include <AL/al.h>

#include "audio/al_errors.h"
#include "audio/sound_source.h"
#include "platform/message_box.h"

ALCdevice* soundDevice = nullptr;
ALCcontext* soundContext = nullptr;

bool openSoundDevice() {
    soundDevice = alcOpenDevice(nullptr);
    if (!soundDevice) {
        messageBox("Default sound device not present", "Error", MB_OK | MB_ICONWARNING);
        return false;
    }
    soundContext = alcCreateContext(soundDevice, nullptr);
    if (!checkAlcError()) return false;
    alcMakeContextCurrent(soundContext);
    // Empties the AL error flag, so a later check does not report an error from before this point.
    alGetError();

    const ALfloat origin[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat still[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, origin);
    alListenerfv(AL_VELOCITY, still);
    alListenerfv(AL_ORIENTATION, orientation);
    return true;
}

void closeSoundDevice() {
    // Needs the context still current. OpenAL refuses to delete a buffer attached to a source, so
    // sources have to be closed first.
    for (auto& entry : bufferCache) alDeleteBuffers(1, &entry.second.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(soundContext);
    alcCloseDevice(soundDevice);
    // A later check must not hand ALC the closed device.
    soundContext = nullptr;
    soundDevice = nullptr;
}

// Building a std::string from null is undefined, so a query that returns null becomes empty text.
static std::string text(const char* s) { return s ? std::string(s) : std::string(); }

std::string describeSoundDevice() {
    std::string out = "ALC info: \n";
    out += "DEFAULT_DEVICE_SPECIFIER: " + text(alcGetString(soundDevice, ALC_DEFAULT_DEVICE_SPECIFIER)) + "\n";
    out += "DEVICE_SPECIFIER: " + text(alcGetString(soundDevice, ALC_DEVICE_SPECIFIER)) + "\n";
    out += "EXTENSIONS: " + text(alcGetString(soundDevice, ALC_EXTENSIONS)) + "\n\n";
    out += "AL info: \n";
    out += "VERSION: " + text(alGetString(AL_VERSION)) + "\n";
    out += "RENDERER: " + text(alGetString(AL_RENDERER)) + "\n";
    out += "VENDOR: " + text(alGetString(AL_VENDOR)) + "\n";
    out += "EXTENSIONS: " + text(alGetString(AL_EXTENSIONS)) + "\n";
    return out;
}
