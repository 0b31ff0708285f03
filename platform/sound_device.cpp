/*
 * Opens an OpenAL device by name, falling back to the default.
 */
#include "platform/sound_device.h"

ALCdevice* openAudioDevice(const char* name) {
    ALCdevice* device = alcOpenDevice(name);
    if (!device) device = alcOpenDevice(nullptr);
    return device;
}
