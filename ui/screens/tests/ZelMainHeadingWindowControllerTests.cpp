/*
 * Drives the heading window controller built from the phone template with items of the tests' own,
 * and reads the result off the window's parts. Opening an item passes it through Show() as
 * properties; the window then fills its title and picture slots and binds its button to the item's
 * action, which the tests count by tapping. Gestures reach the window as signals. Pictures come
 * from PNG files written into the packaged content or from keys that load later, so tests using
 * keys step frames before they look. The last test exercises the background picture loader alone.
 */
#include "ui/screens/ZelMainHeadingWindowController.h"

#include "content/tests/AddressableFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/screens/tests/ScreenTestSupport.h"
#include "interaction/ZelSpriteAnimation.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::Part;
using zel::testing::TextOf;
using Heading = ZelMainHeadingWindowController;
using zel::engine::testing::MakePng;

namespace {

// A picture of the packaged content, by its path.
ZelSpriteAsset Picture(const std::string& name) { return ZelSpriteAsset("Markers/" + name + ".png"); }
// The name of the picture an image shows ("" for none).
std::string Shows(const ui::Image* image) { return image && image->GetSprite() ? image->GetSprite()->name : ""; }

// A tapped item: its look and a counted action.
struct Item : IZelMainHeadingPanelDataBinding {
    HeadingPanelUiParameters look;
    bool hasAction = true;
    int* clicks = nullptr;
    HeadingPanelUiParameters ShowInHeadingPanelUiParameters() override { return look; }
    // An empty function stands for an item without an action. The returned one holds the counter's
    // pointer, not the item, so it stays usable after the item is gone.
    std::function<void()> HeadingPanelRootButtonClickAction() override {
        if (!hasAction) return {};
        int* c = clicks;
        return [c] { ++*c; };
    }
};

// A marker on the globe that can go away while its window is open.
struct MarkerItem : Component, IZelMainHeadingPanelDataBinding {
    int clicks = 0;
    HeadingPanelUiParameters ShowInHeadingPanelUiParameters() override { return {}; }
    // Unlike Item's, this action holds the marker itself, so running it after the marker is
    // destroyed would write to freed memory. The gone-marker test depends on that difference.
    std::function<void()> HeadingPanelRootButtonClickAction() override {
        return [this] { ++clicks; };
    }
};

struct Announcements {
    int showing = 0, hiding = 0;
    void OnShowing() { ++showing; }
    void OnHiding() { ++hiding; }
};

class HeadingWindowTest : public zel::testing::AddressableTest {
protected:
    // The picture store is static and outlives a test, so it is emptied first. The PNG files and
    // templates are there before the engine starts, while the canvas needs it running.
    void SetUp() override {
        AddressableTest::SetUp();
        ZelContentPictures::Clear();
        for (const char* name : {"flag", "still", "a", "b", "pause", "herbivore"})
            packaged.Write(std::string("Markers/") + name + ".png", MakePng(4, 4, Color(1, 0, 0, 1)));
        zel::testing::LoadScreenTemplates();
        Start();
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_Heading_Window", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        window = zel::testing::ControllerOf<Heading>(*screen);
    }
    // Undoes what is static: the picture store and the screen size that MakeScreenCanvas() set.
    // Both are reset before the base fixture takes down the rest.
    void TearDown() override {
        ZelContentPictures::Clear();
        Screen::Reset();
        AddressableTest::TearDown();
    }
    // An item for the flag slot, chosen by willUseSquareImage being false. The scale and shift are
    // there so that a test can prove they do not reach the picture.
    Item Country(const std::string& title) {
        Item item;
        item.look.titleText = title;
        item.look.willUseSquareImage = false;
        item.look.stillMarkerSprite = Picture("flag");
        item.look.headingWindowScale = 2.0f;  // ignored in the flag slot
        item.look.headingWindowOffsetX = 10.0f;
        item.clicks = &clicks;
        return item;
    }
    Item Place() {
        Item item;
        item.look.titleText = "大熊猫";
        item.look.willUseSquareImage = true;
        item.clicks = &clicks;
        return item;
    }
    // The window shown for an item, as the main UI controller opens it for a selection.
    void Open(IZelMainHeadingPanelDataBinding& item) { window->Show(std::make_shared<ZelMainHeadingPanelProperties>(&item), false); }
    void Open(IZelMainHeadingPanelDataBinding* item) { window->Show(std::make_shared<ZelMainHeadingPanelProperties>(item), false); }
    bool FlagShown() const { return Part(*screen, "Card/RootButton/TitleRow/FlagImage")->IsActiveSelf(); }
    bool PlaceShown() const { return Part(*screen, "Card/RootButton/TitleRow/PlaceImageRoot")->IsActiveSelf(); }
    void TapWindow() { zel::testing::Tap(Eng(), *screen, "Card/RootButton"); }

    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    Heading* window = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(HeadingWindowTest, ACountryShowsItsTitleAndFlagWithoutScaleShiftOrAnimationAndItsButtonRunsItsAction) {
    Item china = Country("中国");
    Open(china);
    EXPECT_EQ(TextOf(*screen, "Card/RootButton/TitleRow/HeadingText"), "中国");
    EXPECT_EQ(TextOf(*screen, "Card/RootButton/TipRow/TipText"), "点击查看详细介绍");
    EXPECT_TRUE(Part(*screen, "Card/RootButton/TipRow/ArrowImage")->IsActiveSelf());
    EXPECT_TRUE(FlagShown());
    EXPECT_FALSE(PlaceShown());
    EXPECT_EQ(Shows(window->flagImage), "Markers/flag.png");
    // Country() asks for scale 2 and a shift of 10, yet the place picture's rect stays at offset 0
    // and scale 1.
    EXPECT_EQ(window->placeImageRT->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(window->placeImageRT->GetGameObject().GetTransform().LocalScale(), Vec3(1));
    EXPECT_FALSE(window->placeImageAnimation->IsEnabled());
    EXPECT_FALSE(Part(*screen, "Card/RootButton/TitleRow/BottomRightImage1")->IsActiveSelf());
    EXPECT_FALSE(Part(*screen, "Card/DebugNextButton")->IsActiveSelf());

    TapWindow();
    EXPECT_EQ(clicks, 1);
    // Rebuilt for the next item, the button still runs one action per tap.
    Item japan = Country("日本");
    Open(japan);
    TapWindow();
    // One from each tap. Had the second Open() added a handler instead of replacing the first,
    // this tap would have counted twice and given 3.
    EXPECT_EQ(clicks, 2);
}

TEST_F(HeadingWindowTest, PicturesOfTheSquareSlotByWhatTheItemGives) {
    const auto still = Picture("still"), frameA = Picture("a"), frameB = Picture("b"), pause = Picture("pause");
    const auto badge = Picture("herbivore");
    Item animated = Place();
    animated.look.animatedMarkerSprites = {frameA, frameB};
    animated.look.animatedMarkerIntervalSprite = pause;
    animated.look.animatedMarkerAnimationSpeed = 0.1f;
    animated.look.bottomRightImageSprite2 = badge;
    Open(animated);
    EXPECT_TRUE(PlaceShown());
    EXPECT_FALSE(FlagShown());
    EXPECT_TRUE(window->placeImageAnimation->IsEnabled());
    EXPECT_EQ(window->placeImageAnimation->imageSprites.size(), 2u);
    EXPECT_EQ(window->placeImageAnimation->currentIndex, 0);
    EXPECT_EQ(Shows(window->placeImage), "Markers/a.png");
    EXPECT_FALSE(Part(*screen, "Card/RootButton/TitleRow/BottomRightImage1")->IsActiveSelf());
    EXPECT_TRUE(Part(*screen, "Card/RootButton/TitleRow/BottomRightImage2")->IsActiveSelf());
    // The next frame within a little more than its 0.1 s (the loop starts with the pictures).
    int frames = 0;
    // The limit of 20 frames ends the loop if the picture never changes; the check after it then
    // fails.
    for (; frames < 20 && Shows(window->placeImage) != "Markers/b.png"; ++frames) Frame();
    EXPECT_EQ(Shows(window->placeImage), "Markers/b.png");
    // At 60 frames a second 0.1 s is 6 frames, so an earlier change would mean that the interval
    // is ignored.
    EXPECT_GE(frames, 6);

    Item stillOnly = Place();
    stillOnly.look.stillMarkerSprite = still;
    Open(stillOnly);
    EXPECT_FALSE(window->placeImageAnimation->IsEnabled()) << "no frames: the still picture, not animated";
    EXPECT_EQ(Shows(window->placeImage), "Markers/still.png");
    EXPECT_FALSE(Part(*screen, "Card/RootButton/TitleRow/BottomRightImage2")->IsActiveSelf());

    // Nothing to show: the slots stay as the previous item left them.
    Item bare = Place();
    bare.look.titleText = "无图";
    Open(bare);
    EXPECT_TRUE(PlaceShown());
    EXPECT_EQ(Shows(window->placeImage), "Markers/still.png");
    // The new title shows that the window did take this item, although it gives no picture.
    EXPECT_EQ(TextOf(*screen, "Card/RootButton/TitleRow/HeadingText"), "无图");
}

// Shift and scale go to the slot's rect, mirroring to the image's own transform, so they are
// checked on different objects.
TEST_F(HeadingWindowTest, ThePlacePictureIsScaledShiftedAndMirroredAndAZeroShiftResetsTheLastOne) {
    Item shifted = Place();
    shifted.look.stillMarkerSprite = Picture("still");
    shifted.look.headingWindowOffsetX = 10.0f;
    shifted.look.headingWindowOffsetY = 20.0f;
    shifted.look.headingWindowScale = 1.5f;
    shifted.look.spriteFlipX = true;
    Open(shifted);
    const Vec2 sizeBefore = window->placeImageRT->GetRect().Size();
    Frame();
    // A positive Y shift moves down, which is negative in this rect: 20 becomes -20. Both offsets
    // move by the same amount, since changing one alone would resize the picture.
    EXPECT_EQ(window->placeImageRT->OffsetMin(), Vec2(10, -20)) << "10 right, 20 down";
    EXPECT_EQ(window->placeImageRT->OffsetMax(), Vec2(10, -20));
    EXPECT_EQ(window->placeImageRT->GetRect().Size(), sizeBefore) << "the picture keeps its size";
    EXPECT_EQ(window->placeImageRT->GetGameObject().GetTransform().LocalScale(), Vec3(1.5f));
    EXPECT_EQ(window->placeImage->GetGameObject().GetTransform().LocalRotation(), Heading::FlipXLocalRotation());

    Item plain = Place();
    plain.look.stillMarkerSprite = Picture("still");
    Open(plain);
    EXPECT_EQ(window->placeImageRT->OffsetMin(), Vec2(0, 0));
    EXPECT_EQ(window->placeImageRT->OffsetMax(), Vec2(0, 0));
    EXPECT_EQ(window->placeImage->GetGameObject().GetTransform().LocalRotation(), Quat(1, 0, 0, 0));
}

// Alpha is the sign of a finished load: opening an item with a key sets it to 0, and only a
// picture that arrives for the item still shown sets it to 1.
TEST_F(HeadingWindowTest, APictureByKeyAppearsWhenLoadedAndAFailedOrOutdatedLoadLeavesItAlone) {
    Item byKey = Place();
    byKey.look.markerSpriteReference = "pic_a";
    Open(byKey);
    EXPECT_EQ(window->placeImage->GetColor().a, 0.0f) << "transparent until the picture is there";
    ASSERT_TRUE(FramesUntil([&] { return window->placeImage->GetColor().a == 1.0f; }));
    ASSERT_TRUE(window->placeImage->GetSprite());

    Item broken = Place();
    broken.look.markerSpriteReference = "pic_damaged";
    Open(broken);
    // Leaves the load time to fail; checked at once, the alpha would be 0 in any case.
    Frame(10);
    EXPECT_EQ(window->placeImage->GetColor().a, 0.0f) << "a failed load keeps the picture transparent";

    // A load still on its way when the next item opens the window is dropped.
    Item slow = Place();
    slow.look.markerSpriteReference = "pic_b";
    Open(slow);
    Item china = Country("中国");
    Open(china);
    Frame(10);
    // A late delivery of pic_b would have raised the alpha to 1.
    EXPECT_EQ(window->placeImage->GetColor().a, 0.0f);
    EXPECT_TRUE(FlagShown());
    EXPECT_FALSE(PlaceShown());
}

// The gestures are played by their signals alone, without a moving finger. Between a moved or
// started signal and its ended signal a tap must not count, so the total goes 0, 1, 1, 2.
TEST_F(HeadingWindowTest, ADragOrPinchOverTheWindowDoesNotPressItAndATapAfterItDoes) {
    Item china = Country("中国");
    Open(china);
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().Dispatch();
    TapWindow();
    EXPECT_EQ(clicks, 0);
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().Dispatch();
    TapWindow();
    EXPECT_EQ(clicks, 1);
    Signals::Get<EarthInteractionPinchStartedSignal>().Dispatch();
    TapWindow();
    EXPECT_EQ(clicks, 1);
    Signals::Get<EarthInteractionPinchEndedSignal>().Dispatch();
    TapWindow();
    EXPECT_EQ(clicks, 2);
}

TEST_F(HeadingWindowTest, NoActionOrAGoneMarkerMakesTheButtonDoNothingAndShowingIsAnnounced) {
    Item silent = Country("中国");
    silent.hasAction = false;
    Open(silent);
    TapWindow();
    EXPECT_EQ(clicks, 0);

    auto* marker = Objects::Create("Marker")->AddComponent<MarkerItem>();
    Open(marker);
    TapWindow();
    EXPECT_EQ(marker->clicks, 1);
    Objects::Destroy(&marker->GetGameObject());
    Frame();
    window->OnRootButtonClicked();  // the marker's memory is gone; nothing may reach it

    Announcements heard;
    Signals::Get<HeadingWindowWhileShowing>().AddListener(&heard, &Announcements::OnShowing);
    Signals::Get<HeadingWindowWhileHiding>().AddListener(&heard, &Announcements::OnHiding);
    window->WhileShowing();
    window->WhileHiding();
    EXPECT_EQ(heard.showing, 1);
    EXPECT_EQ(heard.hiding, 1);
}

// The call made as a pad changes nothing and does not use up the one run. Of the two phone calls
// after it only the first adds PosYAndroidOffset; a second run would end at top plus twice the
// offset.
TEST_F(HeadingWindowTest, ThePhoneLayoutFixRunsOnceAndNeverOnAPad) {
    const int top = window->rootVLG->Padding().top;
    ZelDeviceManager::IsPad = true;
    window->OnPropertiesSet_AndroidExtra();
    EXPECT_EQ(window->rootVLG->Padding().top, top);
    ZelDeviceManager::IsPad = false;
    window->OnPropertiesSet_AndroidExtra();
    window->OnPropertiesSet_AndroidExtra();
    ZelDeviceManager::IsPad = false;
    EXPECT_EQ(window->rootVLG->Padding().top, top + window->PosYAndroidOffset);
}

// Pictures asked for while the view moves are decoded away from the main thread and handed over
// a fixed number of frames later: once for everyone who asked, missing ones reported as none.
TEST_F(HeadingWindowTest, PicturesReadInTheBackgroundArriveAFixedNumberOfFramesLater) {
    std::vector<std::string> got;
    // Makes a callback that notes who asked and what came, for example first:Markers/a.png, or
    // none for a null sprite. The list then shows both the order and the number of the deliveries.
    auto record = [&got](const char* who) {
        return [&got, who](std::shared_ptr<Sprite> sprite) { got.push_back(std::string(who) + ":" + (sprite ? sprite->name : "none")); };
    };
    ZelContentPictures::LoadInBackground("Markers/a.png", record("first"));
    ZelContentPictures::LoadInBackground("Markers/a.png", record("second"));
    ZelContentPictures::LoadInBackground("Markers/none.png", record("missing"));
    ZelContentPictures::LoadInBackground("../outside.png", record("outside"));
    // Runs one frame fewer than the delay. With a delay of 3, frames 1 and 2 must bring nothing
    // and the Frame(1) after the loop brings it all.
    for (int i = 1; i < ZelContentPictures::kBackgroundFrames; ++i) {
        Frame(1);
        EXPECT_TRUE(got.empty()) << "frame " << i;
    }
    Frame(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first:Markers/a.png", "second:Markers/a.png", "missing:none", "outside:none"}));

    // Read once: while it is shown, both ways hand the same picture over at once.
    std::shared_ptr<Sprite> shown, again;
    // The callbacks above kept only names, so shown is what holds the sprite when the second
    // request comes.
    ZelContentPictures::Load("Markers/a.png", [&shown](std::shared_ptr<Sprite> s) { shown = std::move(s); });
    ZelContentPictures::LoadInBackground("Markers/a.png", [&again](std::shared_ptr<Sprite> s) { again = std::move(s); });
    // No frame has run since the two requests, so a picture that is here now was handed over
    // within the call.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, again);

    // Clearing waits for reads under way and drops them.
    bool called = false;
    ZelContentPictures::LoadInBackground("Markers/b.png", [&called](std::shared_ptr<Sprite>) { called = true; });
    ZelContentPictures::Clear();
    // One frame past the delivery time, so a callback that had survived Clear() would have run by
    // now.
    Frame(ZelContentPictures::kBackgroundFrames + 1);
    EXPECT_FALSE(called);
}
