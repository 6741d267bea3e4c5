/*
 * Runs the share window against a real PNG at the capture path. SetUp writes a 40 by 30 picture
 * there before the window is built, Open shows the window and waits until the picture has loaded,
 * and the tests then look at the image, the buttons and the textures the asset manager holds. What
 * the buttons do is read from the signals in the journal, since sharing and hiding are only
 * requested by the window.
 */
#include "engagement/ZelCommonOverlayScreenShotShareWindowController.h"

#include "content/ZelStreamingAssetManager.h"
#include "engagement/tests/EngagementFixture.h"
#include "engagement/tests/EngagementScreens.h"
#include "engine/core/Files.h"
#include "engine/testing/TestMedia.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelConstants.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelCommonOverlayScreenShotShareWindowController;

namespace {

struct Journal {
    std::vector<std::string> entries;
    void Share(eWechatScene scene, ZelSocialMediaManagerTypes::eWechatSharePurpose purpose) {
        // Both enums are written as numbers, so "share:1,0" is scene 1 with purpose 0; renumbering
        // either enum changes the expected texts.
        entries.push_back("share:" + std::to_string(static_cast<int>(scene)) + "," + std::to_string(static_cast<int>(purpose)));
    }
    void Hide() { entries.push_back("hide window"); }
    void Showing() { entries.push_back("showing"); }
    void Hiding() { entries.push_back("hiding"); }
};

class ShareWindowTest : public engagementtest::ScreensTest<engagementtest::EngagementTest> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Signals::Get<RequestWechatSendCapturedScreenShotSignal>().AddListener(&journal, &Journal::Share);
        Signals::Get<RequestToHideOverlayScreenShotShareWindowSignal>().AddListener(&journal, &Journal::Hide);
        Signals::Get<WhileShowingOverlayScreenShotShareWindowSignal>().AddListener(&journal, &Journal::Showing);
        Signals::Get<WhileHidingOverlayScreenShotShareWindowSignal>().AddListener(&journal, &Journal::Hiding);
        MakeManagers(false);
        assets = Create("StreamingAssetManager")->AddComponent<ZelStreamingAssetManager>();
        ASSERT_TRUE(files::WriteAtomic(ZelConstants::GetScreenCaptureImageFullPath(), engine::testing::MakePng(40, 30, Color(0, 0, 1, 1))));
        window = Build<Window>(Window::kScreenId);
        ASSERT_TRUE(window);
    }
    void Open() {
        window->Show(std::make_shared<ZelCommonOverlayScreenShotShareWindowProperties>(eScreenShotRequestType::MainTurnTableScreenShot), false);
        // The picture may take some frames to load, and the tests read its size and texture right
        // after Open.
        ASSERT_TRUE(Wait([&] { return window->HasPicture(); }));
    }
    bool Interactable(const char* button) const { return zel::testing::PartComponent<ui::Button>(*screen, button)->Interactable(); }

    ZelStreamingAssetManager* assets = nullptr;
    Window* window = nullptr;
    Journal journal;
};

class ShareWindowWithoutWechatTest : public ShareWindowTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which makes the managers and builds the window.
        wechatInstalled = false;
        ShareWindowTest::SetUp();
    }
};

}  // namespace

// The captured picture shows opaque and fits inside 90% of its frame; the buttons share it, the
// close button asks the screenshot controller to hide the window.
TEST_F(ShareWindowTest, ShowsTheCapturedPictureAndSharesIt) {
    Open();
    auto* image = zel::testing::PartComponent<ui::RawImage>(*screen, "Panel/Picture/Captured");
    EXPECT_EQ(image->GetColor(), Color(1, 1, 1, 1));
    Step();
    const Vec2 size = image->GetGameObject().GetComponent<ui::RectTransform>()->Size();
    const Vec2 frame = zel::testing::PartComponent<ui::RectTransform>(*screen, "Panel/Picture")->Size();
    // The added 0.5 leaves room for rounding: a frame 400 wide allows a picture up to 360.5.
    EXPECT_LE(size.x, frame.x * 0.9f + 0.5f);
    EXPECT_LE(size.y, frame.y * 0.9f + 0.5f);
    // Width and height must be scaled alike, keeping 40 / 30, about 1.33.
    EXPECT_NEAR(size.x / size.y, 40.0f / 30.0f, 0.01f);
    EXPECT_TRUE(Interactable("Panel/Buttons/Moment"));
    Tap("Panel/Buttons/Moment");
    Tap("Panel/Buttons/Group");
    Tap("Panel/Close");
    // There is no "hiding" entry: the close button sends the request, and the window does not
    // start to hide by itself.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"showing", "share:0,0", "share:1,0", "hide window"}));
}

// Closing releases the picture; opening again reads the file again (a newer capture shows).
TEST_F(ShareWindowTest, ClosingReleasesThePictureAndReopeningReadsTheFileAgain) {
    Open();
    EXPECT_EQ(assets->loadedTextures.size(), 1u);
    window->Hide(false);
    // Checked without a step in between, so the texture has to be released within Hide itself.
    EXPECT_TRUE(assets->loadedTextures.empty());
    EXPECT_FALSE(window->HasPicture());
    // The new picture has another width, 20 instead of 40, so the check at the end can tell a
    // fresh read from the earlier texture.
    ASSERT_TRUE(files::WriteAtomic(ZelConstants::GetScreenCaptureImageFullPath(), engine::testing::MakePng(20, 40, Color(1, 0, 0, 1))));
    Open();
    // Exactly one texture means the first picture was not kept beside the new one; the assert also
    // guards front() against an empty list.
    ASSERT_EQ(assets->loadedTextures.size(), 1u);
    EXPECT_EQ(assets->loadedTextures.front()->Width(), 20);
}

// Without WeChat the picture still shows, with both share buttons off.
TEST_F(ShareWindowWithoutWechatTest, ThePictureShowsWithBothShareButtonsOff) {
    // Open itself asserts that the picture loads, which leaves only the buttons to check.
    Open();
    EXPECT_FALSE(Interactable("Panel/Buttons/Moment"));
    EXPECT_FALSE(Interactable("Panel/Buttons/Group"));
}
