#pragma once
// Opening the OpenAL output device by name.
#include <AL/alc.h>

// The device of that name, or the default device when there is none of that
// name (the names the game asks for belong to another platform); null when
// neither opens.
ALCdevice* openAudioDevice(const char* name);
