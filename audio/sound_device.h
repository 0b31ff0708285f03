#pragma once
// A second way of setting up sound around a device and context of its own.
// The game opens its device in WinMain instead and never calls these.
#include <AL/alc.h>

#include <string>

// The device openSoundDevice opened; null before it runs and after
// closeSoundDevice.
extern ALCdevice* soundDevice;
// The context openSoundDevice made current on soundDevice.
extern ALCcontext* soundContext;

// Opens the system's default device, makes a context current and places the
// listener at the origin facing -z, up +y. False (after a warning box) when
// there is no device or the context fails.
bool openSoundDevice();

// Deletes the buffer of every bufferCache entry (the entries stay), then
// releases the context and closes the device.
void closeSoundDevice();

// Lines naming the device, its extensions and the AL version, renderer,
// vendor and extensions, as the library reports them.
std::string describeSoundDevice();
