#include <SDL2/SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace zel::engine {
namespace {

// One SDL audio device; SDL calls Callback on its own thread for every buffer it needs.
class SdlAudioOutput final : public IAudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, AudioFormat format) : device_(device), format_(format) {}
    ~SdlAudioOutput() override {
        if (device_ == 0) return;
        Stop();
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return "SDL2 device"; }
    AudioFormat Format() const override { return format_; }
    bool RendersOnDemand() const override { return false; }

    bool Start(AudioMixer& mixer) override {
        mixer_.store(&mixer);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    void Stop() override {
        SDL_PauseAudioDevice(device_, 1);
        // Closing the lock waits for a callback under way.
        SDL_LockAudioDevice(device_);
        mixer_.store(nullptr);
        SDL_UnlockAudioDevice(device_);
    }

    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlAudioOutput*>(user);
        AudioMixer* mixer = self->mixer_.load();
        const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(self->format_.channels));
        if (!mixer) {
            std::memset(stream, 0, static_cast<std::size_t>(length));
            return;
        }
        mixer->Mix(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID device_;
    AudioFormat format_;
    std::atomic<AudioMixer*> mixer_{nullptr};
};

}  // namespace

std::unique_ptr<IAudioOutput> OpenSdlAudioOutput(AudioFormat wanted, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio does not start (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // These drivers have no device behind them: the null output keeps better time.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        if (error) *error = std::string("no sound device (SDL audio driver '") + (driver ? driver : "none") + "')";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = wanted.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    SDL_AudioSpec have{};
    // The output object is made first so that the callback has its user pointer; it learns the
    // device afterwards.
    auto output = std::make_unique<SdlAudioOutput>(0, wanted);
    want.userdata = output.get();
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        if (error) *error = std::string("no sound device opens (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const int channels = have.channels >= 2 ? 2 : 1;
    if (have.channels > 2) {
        // More speakers than the mixer feeds: ask again for stereo, converted by SDL.
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) {
            if (error) *error = std::string("no stereo sound device opens (") + SDL_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    output->device_ = device;
    output->format_ = AudioFormat{have.freq, channels};
    Log::Info(std::string("[Audio] sound device open: ") + driver + ", " + std::to_string(have.freq) + " Hz, " +
              std::to_string(channels) + " channels");
    return output;
}

}  // namespace zel::engine
