#pragma once
// Where the mixer's frames go: a sound device (SdlAudioOutput), or the null output, which consumes
// frames in step with the engine's clock and can keep them for tests to read.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace zel::engine {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual const char* Name() const = 0;
    // The format the output takes; the mixer is made for it.
    virtual AudioFormat Format() const = 0;
    // Begins taking frames from the mixer (a device pulls them on its own thread).
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
    // Whether the output renders only when told to (RenderTo), on the main thread.
    virtual bool RendersOnDemand() const = 0;
    // On-demand outputs: mixes up to the mixer frame `frame` (nothing when already there).
    virtual void RenderTo(AudioMixer& /*mixer*/, std::int64_t /*frame*/) {}
};

// Consumes frames only when told to: the engine's clock sets the pace, so what plays is the same
// on every run. Kept frames are interleaved floats from mixer frame 0.
class NullAudioOutput final : public IAudioOutput {
public:
    explicit NullAudioOutput(AudioFormat format, bool keepFrames);

    const char* Name() const override { return "null"; }
    AudioFormat Format() const override { return format_; }
    bool Start(AudioMixer&) override { return true; }
    void Stop() override {}
    bool RendersOnDemand() const override { return true; }
    void RenderTo(AudioMixer& mixer, std::int64_t frame) override;

    const std::vector<float>& Kept() const { return kept_; }
    // Mixer frame of the first kept frame.
    std::int64_t KeptFrom() const { return keptFrom_; }
    void ClearKept(std::int64_t nextFrame);
    // The loudest sample consumed so far (kept or not), and how many frames were consumed.
    float Peak() const { return peak_; }
    std::int64_t Consumed() const { return consumed_; }

private:
    AudioFormat format_;
    bool keep_;
    std::vector<float> block_;
    std::vector<float> kept_;
    std::int64_t keptFrom_ = 0;
    float peak_ = 0.0f;
    std::int64_t consumed_ = 0;
};

// A sound device of SDL2, which asks for frames on its own thread; none where no device opens.
std::unique_ptr<IAudioOutput> OpenSdlAudioOutput(AudioFormat wanted, std::string* error);

}  // namespace zel::engine
