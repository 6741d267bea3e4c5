/*
 * Plays a real sample file through a VideoPlayer and an AudioSource on the same object, and checks
 * pictures, sound and callbacks. The three callbacks append names to the events list, so a test
 * can compare which ones fired and in what order. Preparing takes effect in a later engine frame,
 * so each test steps frames before it looks at the result.
 */
#include "engine/audio/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace zel::engine;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, but GoogleTest still calls TearDown, which then resets
        // empty pointers.
        if (!std::filesystem::exists(ZEL_SAMPLE_VIDEO)) GTEST_SKIP() << "no sample video (the ffmpeg tool was missing at build time)";
        Log::SetEchoEnabled(false);
        EngineConfig c;
        c.persistPreferences = false;
        engine = std::make_unique<Engine>(c);
        AudioSystemConfig a;
        a.format = {48000, 2};
        a.keepFrames = true;
        audio = std::make_unique<AudioSystem>(a);
        GameObject* o = engine->CreateObject("Video");
        player = o->AddComponent<VideoPlayer>();
        speaker = o->AddComponent<AudioSource>();
        player->SetTargetAudioSource(0, speaker);
        player->prepareCompleted = [this](VideoPlayer&) { events.push_back("prepared"); };
        player->loopPointReached = [this](VideoPlayer&) { events.push_back("end"); };
        player->errorReceived = [this](VideoPlayer&, const std::string&) { events.push_back("error"); };
    }
    void TearDown() override {
        // The audio system goes before the engine, the reverse of how SetUp made them.
        audio.reset();
        engine.reset();
        Log::SetEchoEnabled(true);
    }
    void Frames(int n) { engine->StepFrames(n, 0.02f); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioSystem> audio;
    VideoPlayer* player = nullptr;
    AudioSource* speaker = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(VideoPlayerTest, PreparePlaysPicturesAndSoundAndReportsTheEnd) {
    player->url = ZEL_SAMPLE_VIDEO;
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    Frames(1);
    ASSERT_EQ(events, (std::vector<std::string>{"prepared"}));
    ASSERT_TRUE(player->GetTexture());
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 36);
    EXPECT_NEAR(player->Length(), 2.0, 0.1);
    EXPECT_FALSE(speaker->IsPlaying()) << "prepared, not started";

    player->Play();
    // Fifty steps of 0.02 s; with the picture shown by Prepare the count comes to about 11.
    Frames(50);  // one second: ten more pictures at 10 a second
    EXPECT_NEAR(static_cast<double>(player->FramesShown()), 11.0, 1.0);
    EXPECT_TRUE(speaker->IsPlaying()) << "the first audio track plays on its source";
    EXPECT_NEAR(speaker->Time(), 1.0f, 0.05f);
    // The tone is heard in the mixed output.
    float peak = 0;
    for (float s : audio->Null()->Kept()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);

    // Another 1.2 s makes 2.2 s in all, past the clip's length of about 2 s, so the end must have
    // been reported once.
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
    EXPECT_FALSE(player->IsPlaying());

    player->Stop();
    EXPECT_FALSE(player->GetTexture());
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(VideoPlayerTest, AVideoThatDoesNotOpenReportsAnErrorAndItsEnd) {
    const auto bad = std::filesystem::temp_directory_path() / "zel-not-a-video.mp4";
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is written and
        // the file closed before the player opens it.
        std::ofstream(bad) << "not a video at all";
    }
    for (const std::string& url : {std::string("/no/such/video.mp4"), bad.string(), std::string()}) {
        // Cleared each round, so every url must produce its own error followed by its own end.
        events.clear();
        player->url = url;
        player->Prepare();
        Frames(2);
        EXPECT_EQ(events, (std::vector<std::string>{"error", "end"})) << url;
        EXPECT_FALSE(player->IsPrepared());
    }
    std::filesystem::remove(bad);
}

TEST_F(VideoPlayerTest, StopWhilePreparingNeverShowsAPicture) {
    player->url = ZEL_SAMPLE_VIDEO;
    player->Prepare();
    player->Stop();
    Frames(3);
    // A stopped preparation reports nothing at all: no prepared, no error and no end.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(player->GetTexture());
}
