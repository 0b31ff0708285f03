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

// For a machine without sound output: OpenAL Soft's loopback device, whose
// mix a thread of its own renders in real time and throws away, so sources
// play, streams drain and effects end as on a real device, silently. OpenAL
// Soft picks its one output backend at the first call and offers its own
// "No Output" device only when that is the null backend, so once the default
// device has failed this is the silent device left. Its context is current on
// return; null when there is no loopback device either.
ALCdevice* openSilentDevice();
// Stops the silent device's mixing thread; call it before the context is
// destroyed and the device closed. Does nothing when none runs.
void stopSilentDevice();
