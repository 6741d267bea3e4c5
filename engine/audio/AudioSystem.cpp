/*
 * Ties a mixer to an output and decides which system is current. The constructor opens the output,
 * builds the mixer in that output's format, starts it and hooks into the running engine. Live
 * systems are listed in gLive and linked through previous_, so destroying the current one brings
 * back the one before. For an output that renders on demand, engine time since construction is
 * turned into a frame number, and CatchUp and RenderStep render up to it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zel::engine {
namespace {

AudioSystem* gCurrent = nullptr;
// Before the default system: statics go in reverse order, and its destructor walks this list.
std::vector<AudioSystem*> gLive;
std::unique_ptr<AudioSystem> gDefault;
// Starts at 1, so the serial 0 finds no system.
unsigned long long gNextSerial = 1;

}  // namespace

AudioSystem::AudioSystem(AudioSystemConfig config) : serial_(gNextSerial++) {
    if (config.output != AudioSystemConfig::Output::Null) {
        std::string error;
        output_ = OpenSdlAudioOutput(config.format, &error);
        if (!output_) {
            if (config.output == AudioSystemConfig::Output::Device)
                Log::Warning("[Audio] " + error + "; sound goes to the null output");
            else
                Log::Info("[Audio] " + error + "; sound goes to the null output");
        }
    }
    if (!output_) output_ = std::make_unique<NullAudioOutput>(config.format, config.keepFrames);
    // The format comes from the output, not from config, because a device may have settled on
    // another rate or channel count.
    mixer_ = std::make_unique<AudioMixer>(output_->Format(), config.maxVoices);
    output_->Start(*mixer_);
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Get();
        engineSerial_ = engine.Serial();
        timeBase_ = engine.UnscaledTime();
        renderHook_ = engine.AddRenderHook([this] { RenderStep(); });
    }
    gLive.push_back(this);
    previous_ = gCurrent;
    gCurrent = this;
}

AudioSystem::~AudioSystem() {
    // Stopped first: mixer_ is declared after output_ and so is destroyed before it, and the
    // output must have let go of it by then.
    output_->Stop();
    // The hook id means something only to the engine that gave it out, hence the serial check.
    if (renderHook_ != 0 && Engine::HasCurrent() && Engine::Get().Serial() == engineSerial_) Engine::Get().RemoveRenderHook(renderHook_);
    std::erase(gLive, this);
    if (gCurrent == this) gCurrent = previous_;
    // A system made after this one and still alive keeps its link past this one.
    for (AudioSystem* s : gLive)
        if (s->previous_ == this) s->previous_ = previous_;
}

AudioSystem& AudioSystem::Get() {
    if (gCurrent && gCurrent != gDefault.get()) return *gCurrent;
    const unsigned long long engine = Engine::HasCurrent() ? Engine::Get().Serial() : 0;
    if (!gDefault || gDefault->engineSerial_ != engine) {
        // The old default leaves gLive and gCurrent before the new one links itself in.
        gDefault.reset();
        gDefault = std::make_unique<AudioSystem>();
    }
    return *gDefault;
}

AudioSystem* AudioSystem::Find(unsigned long long serial) {
    for (AudioSystem* s : gLive)
        if (s->serial_ == serial) return s;
    return nullptr;
}

std::int64_t AudioSystem::SecondsToFrames(double seconds) const {
    // The nearest frame: clock steps in float seconds would otherwise fall one frame short.
    return std::llround(seconds * mixer_->Format().sampleRate);
}

std::int64_t AudioSystem::PresentFrame() const {
    if (!output_->RendersOnDemand() || engineSerial_ == 0 || !Engine::HasCurrent() || Engine::Get().Serial() != engineSerial_)
        return mixer_->Position();
    // At 48000 Hz, 0.5 s after timeBase_ is frame 24000. The mixer's own position is the floor, so
    // the present never lies behind what is already rendered.
    return std::max<std::int64_t>(SecondsToFrames(Engine::Get().UnscaledTime() - timeBase_), mixer_->Position());
}

void AudioSystem::CatchUp() {
    if (!output_->RendersOnDemand()) return;
    mixer_->FillStreams();
    output_->RenderTo(*mixer_, PresentFrame());
}

void AudioSystem::RenderStep() {
    // Streams are refilled for a device as well, as its callback only mixes.
    mixer_->FillStreams();
    if (output_->RendersOnDemand()) output_->RenderTo(*mixer_, PresentFrame());
}

int AudioSystem::Group(const std::string& name) {
    if (name.empty() || name == "Master") return AudioMixer::kMasterGroup;
    const int found = mixer_->FindGroup(name);
    if (found >= 0) return found;
    const int made = mixer_->AddGroup(name);
    return made >= 0 ? made : AudioMixer::kMasterGroup;
}

}  // namespace zel::engine
