#include "audio/ZelStreamVideo.h"

#include <filesystem>

#include "audio/tests/SoundFixture.h"

using namespace zel;
using namespace zel::testing;
using engine::Signals;

namespace {

class StreamVideoTest : public SoundTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ZEL_SAMPLE_VIDEO)) GTEST_SKIP() << "no sample video (the ffmpeg tool was missing at build time)";
        SoundTest::SetUp();
        Start();
        engine::GameObject* o = engine::Objects::Create("VideoScreen");
        picture = o->AddComponent<ZelVideoPicture>();
        stream = o->AddComponent<ZelStreamVideo>();
        stream->videoPlayer = o->AddComponent<engine::VideoPlayer>();
        Frames(1);
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &StreamVideoTest::OnShow);
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(this, &StreamVideoTest::OnHide);
    }
    void TearDown() override {
        Signals::Get<ShowLoadingIndicatorSignal>().RemoveListener(this, &StreamVideoTest::OnShow);
        Signals::Get<HideLoadingIndicatorSignal>().RemoveListener(this, &StreamVideoTest::OnHide);
        SoundTest::TearDown();
    }
    void OnShow(bool) { indicator.push_back("show"); }
    void OnHide() { indicator.push_back("hide"); }

    ZelVideoPicture* picture = nullptr;
    ZelStreamVideo* stream = nullptr;
    std::vector<std::string> indicator;
};

}  // namespace

TEST_F(StreamVideoTest, PreparedVideoShowsOpaqueMutesTheMusicAndSoundsOnTheVideoChannel) {
    EXPECT_FLOAT_EQ(picture->color.a, 0.0f) << "transparent from the start";
    stream->OnRectSizeChanged({0, 0, 320, 100});
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    EXPECT_TRUE(sound->bgmAudioSource->Mute());
    EXPECT_EQ(indicator, (std::vector<std::string>{"show"}));
    Frames(2);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    ASSERT_TRUE(picture->texture);
    EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
    EXPECT_FLOAT_EQ(picture->preferredHeight, 180.0f) << "320 wide at the video's 64:36";
    Frames(10);
    EXPECT_TRUE(sound->videoAudioSource->IsPlaying());
    EXPECT_GT(std::fabs(LevelNow()), 0.0f);

    stream->StopPlay();
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
    EXPECT_FALSE(sound->videoAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(picture->color.a, 0.0f);
}

TEST_F(StreamVideoTest, StopWhilePreparingAndANeverLaidOutPicture) {
    picture->preferredHeight = 42.0f;
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    stream->StopPlay();
    Frames(3);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
    EXPECT_FALSE(picture->texture) << "never shown";

    // Zero rectangle: the preferred height stays.
    indicator.clear();
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    Frames(2);
    EXPECT_FLOAT_EQ(picture->preferredHeight, 42.0f);
    EXPECT_FLOAT_EQ(picture->color.a, 1.0f);

    // A video that does not open ends the wait: the indicator goes and the music comes back.
    indicator.clear();
    stream->StartStreaming("/no/such/video.mp4");
    Frames(2);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
}
