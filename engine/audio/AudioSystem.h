#pragma once
// The audio of the running engine: one mixer and its output (a sound device, or the null output
// that consumes frames in step with the engine's clock). Sources and listeners reach it through
// Get(); a test or the app makes its own, which is current until destroyed.
//
// With the null output the mixer is kept level with the engine's present: before anything changes
// a voice, the output renders up to the present frame, so a change takes effect on the sample of the
// moment it is made, and frames are consumed once a frame in the render step.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace zel::engine {

struct AudioSystemConfig {
    enum class Output { Null, Device, DeviceOrNull };
    Output output = Output::Null;
    // What the mixer is asked to produce; a device may choose its own rate.
    AudioFormat format{};
    int maxVoices = 128;
    // The null output keeps every frame it consumes (tests read them).
    bool keepFrames = false;
};

class AudioSystem {
public:
    explicit AudioSystem(AudioSystemConfig config = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current system; without one made explicitly, a null-output system for the running engine.
    static AudioSystem& Get();
    // The live system with this serial, or none (voices remember the system they play in).
    static AudioSystem* Find(unsigned long long serial);

    unsigned long long Serial() const { return serial_; }
    AudioMixer& Mixer() { return *mixer_; }
    IAudioOutput& Output() { return *output_; }
    bool HasDevice() const { return !output_->RendersOnDemand(); }
    // The null output, when that is the output (tests read the frames it kept).
    NullAudioOutput* Null() { return dynamic_cast<NullAudioOutput*>(output_.get()); }

    // Brings the null output up to the engine's present (nothing for a device).
    void CatchUp();
    // The mixer frame of the engine's present: where something started now begins.
    std::int64_t PresentFrame() const;
    // A mixer group by name, made on first use; the master for "" or "Master" (and when full).
    int Group(const std::string& name);

    std::int64_t SecondsToFrames(double seconds) const;

private:
    void RenderStep();

    std::unique_ptr<IAudioOutput> output_;
    std::unique_ptr<AudioMixer> mixer_;
    unsigned long long serial_ = 0;
    unsigned long long engineSerial_ = 0;
    int renderHook_ = 0;
    double timeBase_ = 0;
    AudioSystem* previous_ = nullptr;
};

}  // namespace zel::engine
