/*
 * Runs a streaming video component through real engine frames and checks what a user would see and
 * hear: the picture's alpha, texture and preferred height, the mute of the music, and the loading
 * indicator. The fixture builds the screen object and logs the indicator's signals as words, then
 * each test starts or stops a stream, steps frames and reads the state back.
 */
#include "audio/ZelStreamVideo.h"

#include <filesystem>

#include "audio/tests/SoundFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

using namespace zel;
using namespace zel::testing;
using engine::Signals;

namespace {

class StreamVideoTest : public SoundTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the pointers below stay null and gtest leaves
        // the test body out.
        if (!std::filesystem::exists(ZEL_SAMPLE_VIDEO)) GTEST_SKIP() << "no sample video (the ffmpeg tool was missing at build time)";
        SoundTest::SetUp();
        Start();
        engine::GameObject* o = engine::Objects::Create("VideoScreen");
        rect = o->AddComponent<engine::ui::RectTransform>();
        picture = o->AddComponent<engine::ui::RawImage>();
        stream = o->AddComponent<ZelStreamVideo>();
        stream->videoPlayer = o->AddComponent<engine::VideoPlayer>();
        // This frame runs before the listeners are added, so nothing it signals gets into the log.
        Frames(1);
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &StreamVideoTest::OnShow);
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(this, &StreamVideoTest::OnHide);
    }
    void TearDown() override {
        // The signals outlive a test while the listeners point at this fixture, so they have to go
        // before it is destroyed.
        Signals::Get<ShowLoadingIndicatorSignal>().RemoveListener(this, &StreamVideoTest::OnShow);
        Signals::Get<HideLoadingIndicatorSignal>().RemoveListener(this, &StreamVideoTest::OnHide);
        SoundTest::TearDown();
    }
    void OnShow(bool) { indicator.push_back("show"); }
    void OnHide() { indicator.push_back("hide"); }

    // The layout height the video gave the picture, -1 for none.
    float PreferredHeight() const {
        auto* layout = picture->GetGameObject().GetComponent<engine::ui::LayoutElement>();
        return layout ? layout->PreferredHeight() : -1.0f;
    }

    engine::ui::RectTransform* rect = nullptr;
    engine::ui::RawImage* picture = nullptr;
    ZelStreamVideo* stream = nullptr;
    // Signals in order of arrival; comparing the whole list also catches a doubled or swapped one.
    std::vector<std::string> indicator;
};

}  // namespace

TEST_F(StreamVideoTest, PreparedVideoShowsOpaqueMutesTheMusicAndSoundsOnTheVideoChannel) {
    EXPECT_FLOAT_EQ(picture->GetColor().a, 0.0f) << "transparent from the start";
    // The picture's rectangle tells the stream its size.
    rect->SetSizeDelta({320, 100});
    EXPECT_FLOAT_EQ(stream->SavedRect.width, 320.0f);
    EXPECT_FLOAT_EQ(stream->SavedRect.height, 100.0f);
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    EXPECT_TRUE(sound->bgmAudioSource->Mute());
    // No frame has passed yet: the mute and the "show" come from within StartStreaming, the "hide"
    // only once the video is ready.
    EXPECT_EQ(indicator, (std::vector<std::string>{"show"}));
    Frames(2);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    ASSERT_TRUE(picture->GetTexture());
    EXPECT_EQ(picture->GetTexture(), stream->videoPlayer->GetTexture()) << "the raw image shows the video's frames";
    EXPECT_FLOAT_EQ(picture->GetColor().a, 1.0f);
    // 320 * 36 / 64 = 180; the rectangle's own height of 100 plays no part.
    EXPECT_FLOAT_EQ(PreferredHeight(), 180.0f) << "320 wide at the video's 64:36";
    Frames(10);
    EXPECT_TRUE(sound->videoAudioSource->IsPlaying());
    EXPECT_GT(std::fabs(LevelNow()), 0.0f);

    stream->StopPlay();
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
    EXPECT_FALSE(sound->videoAudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(picture->GetColor().a, 0.0f);
}

TEST_F(StreamVideoTest, StopWhilePreparingAndANeverLaidOutPicture) {
    picture->GetGameObject().AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(42.0f);
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    // Stopped before a frame could finish the preparation; the three frames after it would let a
    // late finish show the picture or hide the indicator twice.
    stream->StopPlay();
    Frames(3);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
    EXPECT_FALSE(picture->GetTexture()) << "never shown";

    // Zero rectangle: the preferred height stays.
    indicator.clear();
    stream->StartStreaming(ZEL_SAMPLE_VIDEO);
    Frames(2);
    // A height worked out from a width of 0 would be 0, so 42 proves that none was written.
    EXPECT_FLOAT_EQ(PreferredHeight(), 42.0f);
    EXPECT_FLOAT_EQ(picture->GetColor().a, 1.0f);

    // A video that does not open ends the wait: the indicator goes and the music comes back.
    indicator.clear();
    stream->StartStreaming("/no/such/video.mp4");
    Frames(2);
    EXPECT_EQ(indicator, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(sound->bgmAudioSource->Mute());
}
