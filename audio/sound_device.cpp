/*
 * Sets up OpenAL output in two separate ways. One opens the default device and keeps it and its
 * context in globals that the describing and closing functions use. The other opens a loopback
 * device, hands it to the caller without touching those globals, and starts a thread that pulls
 * the mix at real-time pace. That thread uses the device, so stopSilentDevice must join it before
 * the device is closed.
 */
#include "audio/sound_device.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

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
    // Clears any error left pending, so that a later checkAlError does not report it.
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
    // Buffers go first, as alDeleteBuffers needs the context that the next lines take away.
    for (auto& entry : bufferCache) alDeleteBuffers(1, &entry.second.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(soundContext);
    alcCloseDevice(soundDevice);
    // A later check must not hand ALC the closed device.
    soundContext = nullptr;
    soundDevice = nullptr;
}

// The library can return null for a string, and building a std::string from null is undefined.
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

namespace {

const ALCint kSilentRate = 44100;
const int kSilentChunkFrames = 1024;

std::atomic<bool> silentMixing{false};
// Held by pointer: a static std::thread still joinable at exit would end the program through
// std::terminate.
std::thread* silentMixer = nullptr;

// Renders what the device would have played since it opened, every 10 ms;
// after a long stall it picks up from now instead of catching up.
void mixSilently(ALCdevice* device, LPALCRENDERSAMPLESSOFT render) {
    static int16_t scratch[2 * kSilentChunkFrames];
    const auto start = std::chrono::steady_clock::now();
    long long rendered = 0;
    while (silentMixing.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Counted from the start time, not from each sleep, so late wake-ups do not add up: 25 ms
        // after the start, 1102 frames are due in total.
        long long due = static_cast<long long>(elapsed * kSilentRate) - rendered;
        // After a 3 s stall 132300 frames are due: 127890 are counted as rendered without being
        // mixed, and the other 4410 go to the loop below as four chunks of 1024 and one of 314.
        if (due > kSilentRate) {
            rendered += due - kSilentRate / 10;
            due = kSilentRate / 10;
        }
        while (due > 0) {
            const int frames = due < kSilentChunkFrames ? static_cast<int>(due) : kSilentChunkFrames;
            render(device, scratch, frames);
            rendered += frames;
            due -= frames;
        }
    }
}

}  // namespace

ALCdevice* openSilentDevice() {
    if (silentMixer) return nullptr;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    const auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) return nullptr;
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return nullptr;
    // Must match scratch in mixSilently: two 16-bit samples a frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kSilentRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Set before the thread starts, or its loop could see false and end at once.
    silentMixing = true;
    silentMixer = new std::thread(mixSilently, device, render);
    // A window failure ends the game without its sound shut-down; the thread
    // must still stop before OpenAL's own clean-up at exit.
    static bool stopRegistered = false;
    if (!stopRegistered) {
        stopRegistered = true;
        std::atexit(stopSilentDevice);
    }
    return device;
}

// The flag is cleared before the join, which would otherwise never return. Resetting the pointer
// makes a second call, such as the one at exit, do nothing and lets openSilentDevice run again.
void stopSilentDevice() {
    if (!silentMixer) return;
    silentMixing = false;
    silentMixer->join();
    delete silentMixer;
    silentMixer = nullptr;
}
