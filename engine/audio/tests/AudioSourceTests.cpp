/*
 * Steps an engine by hand and checks the mixed samples that come out, so timing and level are
 * tested to the exact output frame. The fixture tests change the source, note the present output
 * frame, step 0.02 s frames and read the level there through At. Clips hold one constant level, so
 * a sample's value shows which volumes and layers were applied to it. The last test builds its own
 * engine and audio systems to check how voices end with their source or their system.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace zel::engine;

namespace {

// No clock is configured, so the engine makes a manual one and time moves only when a test steps
// it.
EngineConfig Headless() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

// Full scale is 32768, so a value of 16384 plays at 0.5 and 8192 at 0.25.
std::shared_ptr<const AudioClip> Level(int rate, std::size_t frames, std::int16_t value) {
    return std::make_shared<AudioClip>("level", rate, 1, std::vector<std::int16_t>(frames, value));
}

// An engine stepping 1/50 s frames (960 frames of 48 kHz sound each) and its null output, which
// keeps what it consumed.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(Headless()), audio(Config()) {
        source = engine.CreateObject("Channel")->AddComponent<AudioSource>();
    }
    static AudioSystemConfig Config() {
        AudioSystemConfig c;
        c.format = {48000, 1};
        c.keepFrames = true;
        return c;
    }
    void Frames(int n) { engine.StepFrames(n, 0.02f); }
    // The kept level at an output frame.
    float At(std::int64_t frame) {
        // Catching up first lets the null output take the sound due by now. The index counts from
        // the first frame still kept; a frame before it wraps to a huge size_t and, like one past
        // the end, gives NaN, which no EXPECT_FLOAT_EQ accepts.
        audio.CatchUp();
        const auto& kept = audio.Null()->Kept();
        const auto i = static_cast<std::size_t>(frame - audio.Null()->KeptFrom());
        return i < kept.size() ? kept[i] : std::nanf("");
    }

    // Declared before the audio system, so the engine is built first and destroyed last.
    Engine engine;
    AudioSystem audio;
    AudioSource* source = nullptr;
};

constexpr float kHalf = 0.5f;

}  // namespace

TEST_F(AudioSourceTest, PlayStartsOnTheSampleOfTheEnginesPresentAndTimeFollowsTheClock) {
    Frames(3);  // 0.06 s: output frame 2880
    source->SetClip(Level(48000, 48000, 16384));
    source->Play();
    const std::int64_t start = audio.PresentFrame();
    EXPECT_EQ(start, 2880);
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 4800u) << "five frames of 0.02 s";
    EXPECT_NEAR(source->Time(), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(At(start - 1), 0.0f);
    EXPECT_FLOAT_EQ(At(start), kHalf);

    // A clip at half the rate advances half as far in clip frames.
    source->SetClip(Level(24000, 24000, 16384));
    source->Play();
    // 0.2 s at 24000 frames a second is 4800 clip frames, the count that took 0.1 s at 48000.
    Frames(10);
    EXPECT_EQ(source->TimeSamples(), 4800u);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-6f);
}

TEST_F(AudioSourceTest, VolumeMutePauseAndStopApplyAtThePresentSample) {
    source->SetClip(Level(48000, 96000, 16384));
    source->SetOutputGroup("Music");
    source->Play();
    Frames(1);
    source->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f) << "clamped";
    source->SetVolume(0.5f);
    const std::int64_t half = audio.PresentFrame();
    Frames(1);
    EXPECT_FLOAT_EQ(At(half - 1), kHalf);
    EXPECT_FLOAT_EQ(At(half), kHalf * 0.5f);
    source->SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    source->SetVolume(1.0f);

    source->SetMute(true);
    const std::int64_t muted = audio.PresentFrame();
    Frames(1);
    EXPECT_FLOAT_EQ(At(muted), 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "a muted source goes on";
    source->SetMute(false);

    source->Pause();
    const std::size_t pausedAt = source->TimeSamples();
    Frames(4);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), pausedAt);
    source->UnPause();
    Frames(1);
    EXPECT_EQ(source->TimeSamples(), pausedAt + 960);

    // 0.1 s is 4800 output frames, so 2400 frames in the volume is 0.5 and the level 0.25.
    source->FadeVolume(0.0f, 0.1f);
    const std::int64_t fade = audio.PresentFrame();
    Frames(10);
    EXPECT_NEAR(At(fade + 2400), kHalf * 0.5f, 1e-3f) << "half way down a linear 0.1 s fade";
    EXPECT_FLOAT_EQ(At(fade + 4800), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerOnTheChannelAndStopEndsThemAll) {
    source->SetClip(Level(48000, 48000, 8192));
    source->SetLoop(true);
    source->Play();
    // 480 frames last 0.01 s, half an engine frame, so this one-shot is over after one step while
    // the longer one goes on.
    source->PlayOneShot(Level(48000, 480, 8192));
    source->PlayOneShot(Level(48000, 48000, 8192), 2.0f);
    const std::int64_t start = audio.PresentFrame();
    EXPECT_EQ(source->PlayingOneShots(), 2);
    Frames(1);
    EXPECT_FLOAT_EQ(At(start), 0.75f) << "clip + two one-shots (scale clamped to 1)";
    EXPECT_FLOAT_EQ(At(start + 480), 0.5f) << "the short one-shot ended";
    EXPECT_EQ(source->PlayingOneShots(), 1);
    // The source's volume applies to its one-shots as well.
    source->SetVolume(0.5f);
    const std::int64_t soft = audio.PresentFrame();
    Frames(1);
    EXPECT_FLOAT_EQ(At(soft), 0.25f);

    source->Stop();
    const std::int64_t stop = audio.PresentFrame();
    Frames(1);
    EXPECT_FLOAT_EQ(At(stop), 0.0f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayingOneShots(), 0);
    EXPECT_EQ(source->TimeSamples(), 0u);

    // Without a clip, Play and a null one-shot do nothing.
    source->SetClip(nullptr);
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeIsTheMasterAndPauseHoldsEverything) {
    source->SetClip(Level(48000, 96000, 16384));
    source->Play();
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
    const std::int64_t quiet = audio.PresentFrame();
    Frames(1);
    EXPECT_FLOAT_EQ(At(quiet), kHalf * 0.25f);
    AudioListener::SetPause(true);
    const std::size_t held = source->TimeSamples();
    Frames(3);
    EXPECT_EQ(source->TimeSamples(), held);
    // The listener is set through static calls, so the test puts pause and volume back before it
    // ends.
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1.0f);
}

TEST(AudioSystem, DestroyedSourceStopsItsVoicesAndSourceOutlivesItsSystem) {
    Engine engine(Headless());
    auto system = std::make_unique<AudioSystem>();
    GameObject* object = engine.CreateObject("Channel");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Level(48000, 96000, 100));
    source->Play();
    EXPECT_EQ(system->Mixer().ActiveVoices(), 1);
    // Destroy only queues the object; the voices are counted after a full step because the end of
    // the frame does the destruction.
    engine.Destroy(object);
    engine.StepFrame();
    EXPECT_EQ(system->Mixer().ActiveVoices(), 0);

    auto* other = engine.CreateObject("Other")->AddComponent<AudioSource>();
    other->SetClip(Level(48000, 96000, 100));
    other->Play();
    system.reset();
    // Its voices went with the system; the source answers quietly and plays in the next one.
    EXPECT_FALSE(other->IsPlaying());
    other->Stop();
    AudioSystem next;
    other->Play();
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_EQ(next.Mixer().ActiveVoices(), 1);
}
