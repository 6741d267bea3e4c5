/*
 * Tests the small widgets one by one: sprite togglers, pulsing effects, the grid cell scaler, the
 * loading spinner, the boat progress bar and the title navigation. Widgets are configured in the
 * AddComponentWith callback, so that their fields are set before they wake, and are then driven by
 * calls, events or simulated frames of a known length. The grid tests share a fixture of their
 * own, where resizing the frame is what makes the scaler work. Expected sizes and angles are
 * worked out by hand from the widget's formula, so changing a default or a constant there means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIKitTestSupport.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ScreenControllers.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/widgets/ZelSmallWidgets.h"
#include "ui/widgets/ZelSpriteToggler.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// The two sprites differ as objects, and the tests compare pointers, so equal size does not
// matter.
struct WidgetsTest : UIKitTest {
    std::shared_ptr<Sprite> on = MakeSprite(8, 8, "on");
    std::shared_ptr<Sprite> off = MakeSprite(8, 8, "off");

    // Takes the toggler type as a parameter so that the plain, the captioned and the outlined
    // toggler are set up alike. The target image is also the object the toggler sits on.
    template <class T>
    T* MakeToggler(Image* image) {
        return image->GetGameObject().AddComponentWith<T>([&](T& t) {
            t.activeSprite = on;
            t.inactiveSprite = off;
            t.targetImage = image;
        });
    }
};

struct StateAction final : Event<bool> {};

}  // namespace

TEST_F(WidgetsTest, SpriteTogglerFollowsABoundActionUntilUnbound) {
    auto* image = MakeWith<Image>("Narration");
    auto* toggler = MakeToggler<ZelSpriteToggler>(image);
    StateAction action;
    toggler->BindAction(action);
    action.Invoke(true);
    EXPECT_EQ(image->GetSprite(), on);
    action.Invoke(false);
    EXPECT_EQ(image->GetSprite(), off);
    toggler->UnBindAction(action);
    // Still invoked with true after the unbinding: the sprite staying at off shows that the
    // toggler no longer listens.
    action.Invoke(true);
    EXPECT_EQ(image->GetSprite(), off);
}

TEST_F(WidgetsTest, ReadDescriptionTogglerNamesTheActionWhenItHasAText) {
    auto* image = MakeWith<Image>("Read");
    auto* label = MakeWith<Text>("Label", image->GetRectTransform());
    auto* toggler = MakeToggler<ZelReadDescriptionSpriteToggler>(image);
    toggler->text = label;
    StateAction action;
    // Bound through the base: the most derived reaction runs.
    toggler->BindAction(action);
    action.Invoke(true);
    EXPECT_EQ(label->GetText(), "停止朗读");
    EXPECT_EQ(image->GetSprite(), on);
    action.Invoke(false);
    EXPECT_EQ(label->GetText(), "开始朗读");

    // Without a text only the sprite changes.
    auto* bare = MakeToggler<ZelReadDescriptionSpriteToggler>(MakeWith<Image>("Bare"));
    // Calls the reaction directly, without an action, with text left null; the sprite must change
    // all the same.
    bare->OnActiveChanged(true);
    EXPECT_EQ(bare->targetImage->GetSprite(), on);
}

TEST_F(WidgetsTest, OutlinedTogglerShowsItsOutlineExactlyWhileActive) {
    auto* image = MakeWith<Image>("Choice");
    auto* outline = image->GetGameObject().AddComponent<Outline>();
    auto* pulse = image->GetGameObject().AddComponent<ZelAnimatedOutline>();
    auto* toggler = MakeToggler<ZelAnimatableOutlinedSpriteToggler>(image);
    toggler->outline = outline;
    toggler->animatedOutline = pulse;
    // Starts with false so that an outline and a pulse which begin enabled are seen to be switched
    // off, then goes through both directions of change.
    for (bool active : {false, true, false}) {
        toggler->OnActiveChanged(active);
        EXPECT_EQ(outline->IsEnabled(), active);
        EXPECT_EQ(pulse->IsEnabled(), active);
        EXPECT_EQ(image->GetSprite(), active ? on : off);
    }
}

TEST_F(WidgetsTest, ToggleSpritesSwapsTheBackgroundWithTheToggle) {
    auto* rect = Make("Toggle", nullptr, {200, 80});
    auto* background = MakeWith<Image>("Background", rect);
    // Set before the component is added, because that takes the background's present sprite as the
    // active one; just Inactive is given by hand.
    background->SetSprite(on);
    auto* toggle = rect->GetGameObject().AddComponent<Toggle>();
    // Off without raising the event, so the first sprite change has to come from the component's
    // own start and not from a notification.
    toggle->SetIsOnWithoutNotify(false);
    auto* sprites = rect->GetGameObject().AddComponentWith<ZelToggleSprites>([&](ZelToggleSprites& s) { s.Inactive = off; });
    EXPECT_EQ(sprites->Background(), background);
    EXPECT_EQ(sprites->ActiveSprite(), on);
    // Started: the current state (off) shows.
    Frame();
    EXPECT_EQ(background->GetSprite(), off);
    toggle->SetIsOn(true);
    EXPECT_EQ(background->GetSprite(), on);
    toggle->SetIsOn(false);
    EXPECT_EQ(background->GetSprite(), off);
}

TEST_F(WidgetsTest, AnimatedOutlineSwingsItsDistanceWithTime) {
    auto* image = MakeWith<Image>("Pulse");
    auto* outline = image->GetGameObject().AddComponent<Outline>();
    const Color before = outline->EffectColor();
    // No target is given, so the component has to pick up the outline on its own object.
    auto* pulse = image->GetGameObject().AddComponentWith<ZelAnimatedOutline>([](ZelAnimatedOutline& a) { a.speed = 2.0f; });
    EXPECT_EQ(pulse->TargetOutline.Get(), outline);
    for (int i = 0; i < 5; ++i) {
        Frame(0.25f);
        // The sine runs from -1 to 1, which this maps to a distance from 1 to 4; at sine 0 it is 1
        // + 0.5 * 3 = 2.5. The expected value uses the same game time the widget saw, so it is
        // read after the frame.
        const float d = 1.0f + (std::sin(Time::GameTime() * 2.0f) + 1.0f) * 0.5f * 3.0f;
        EXPECT_NEAR(outline->EffectDistance().x, d, 1e-4f);
        EXPECT_NEAR(outline->EffectDistance().y, d, 1e-4f);
    }
    // No alpha cycle with a duration of 0.
    Frames(20, 0.1f);
    EXPECT_FLOAT_EQ(outline->EffectColor().a, before.a);
}

TEST_F(WidgetsTest, AlphaCyclesFadeDownAndUpUntilDisabled) {
    auto* image = MakeWith<Image>("Blink");
    auto* outline = image->GetGameObject().AddComponent<Outline>();
    outline->SetEffectDistance({2, 2});
    auto* pulse = image->GetGameObject().AddComponentWith<ZelAnimatedOutline>([](ZelAnimatedOutline& a) {
        // Speed 0 holds the distance still, which leaves the alpha cycle as the one thing that
        // moves.
        a.speed = 0;
        a.alphaChangeDuration = 0.5f;
        a.minAlpha = 0.2f;
        a.maxAlpha = 0.9f;
    });
    auto* fader = image->GetGameObject().AddComponentWith<ZelAnimatedImageTransparency>([](ZelAnimatedImageTransparency& a) {
        a.alphaChangeDuration = 0.5f;
        a.minAlpha = 0.0f;
        a.maxAlpha = 1.0f;
    });
    EXPECT_EQ(fader->TargetImage.Get(), image);
    // Each fade completes 5 frames of 0.1 s after it began; the next one starts right after.
    Frames(6, 0.1f);
    // The first fade runs down to the minimum, the second up to the maximum and the third down
    // again, so the ends alternate every six frames.
    EXPECT_NEAR(outline->EffectColor().a, 0.2f, 1e-4f);
    EXPECT_NEAR(image->GetAlpha(), 0.0f, 1e-4f);
    Frames(6, 0.1f);
    EXPECT_NEAR(outline->EffectColor().a, 0.9f, 1e-4f);
    EXPECT_NEAR(image->GetAlpha(), 1.0f, 1e-4f);
    Frames(6, 0.1f);
    EXPECT_NEAR(outline->EffectColor().a, 0.2f, 1e-4f);
    // Speed 0: the distance never moved.
    EXPECT_EQ(outline->EffectDistance(), Vec2(2, 2));
    // Disabled in the middle of a fade: it stops where it was.
    Frames(2, 0.1f);
    pulse->SetEnabled(false);
    fader->SetEnabled(false);
    // Read after disabling, part way up from the minimum. Ten more frames would have changed both
    // values if a fade were still running.
    const float outlineAlpha = outline->EffectColor().a, imageAlpha = image->GetAlpha();
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(outline->EffectColor().a, outlineAlpha);
    EXPECT_FLOAT_EQ(image->GetAlpha(), imageAlpha);
}

namespace {

// The scaler sits on the outer frame and the grid on a child of it, so the tests resize the frame
// and read the results from the grid.
struct GridTest : WidgetsTest {
    GridLayoutGroup* grid = nullptr;
    ZelGridLayoutGroupCellScaler* scaler = nullptr;
    RectTransform* frame = nullptr;
    void MakeGrid(int children, int columns, bool fit, bool byHeight = false) {
        // At a width of 10 the usable share is 8.86, below the 10 the scaler needs, so creation
        // leaves the cells alone until a test resizes the frame.
        frame = Make("Frame", nullptr, {10, 10});
        auto* content = Make("Content", frame, {10, 10});
        grid = content->GetGameObject().AddComponent<GridLayoutGroup>();
        grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(columns);
        // A size the scaler would not come up with, so cells still 7 x 7 show that it changed
        // nothing.
        grid->SetCellSize({7, 7});
        for (int i = 0; i < children; ++i) Make("Cell" + std::to_string(i), content, {10, 10});
        // Added after the cells, because the number of children decides how many rows have to fit.
        scaler = frame->GetGameObject().AddComponentWith<ZelGridLayoutGroupCellScaler>([&](ZelGridLayoutGroupCellScaler& s) {
            s.gridLayoutGroup = grid;
            s.fitScreen = fit;
            s.useHeightInsteadOfWidth = byHeight;
        });
    }
};

}  // namespace

TEST_F(GridTest, CellsAndGapsFillTheShareOfTheWidth) {
    MakeGrid(6, 3, false);
    frame->SetSizeDelta({1000, 2000});
    // a = 886; gap = 886 / (2 + 36); cells 12 gaps wide; height cut to whole units.
    const float gap = 886.0f / 38.0f;
    EXPECT_NEAR(grid->Spacing().x, gap, 1e-3f);
    EXPECT_NEAR(grid->CellSize().x, 12 * gap, 1e-3f);
    // The width is 12 * 23.316 = 279.79, and divided by the aspect 1.5340909 that is 182.38, cut
    // to 182.
    EXPECT_FLOAT_EQ(grid->CellSize().y, 182.0f);
    // Three cells and the two gaps between them must add up to the whole share, with nothing lost
    // to rounding on this axis.
    EXPECT_NEAR(3 * grid->CellSize().x + 2 * grid->Spacing().x, 886.0f, 1e-2f);
    EXPECT_FLOAT_EQ(scaler->cellWidthSpaceRatio, 12.0f);
    // The same rectangle again gives the same cells.
    frame->SetSizeDelta({500, 2000});
    // Passing through 500 makes this a real change of size, so the scaler works the cells out
    // afresh and must not build on its earlier result.
    frame->SetSizeDelta({1000, 2000});
    EXPECT_NEAR(grid->CellSize().x, 12 * gap, 1e-3f);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 182.0f);
}

TEST_F(GridTest, HeightModeIsTheMirror) {
    MakeGrid(6, 3, false, true);
    frame->SetSizeDelta({2000, 1000});
    const float gap = 886.0f / 38.0f;
    EXPECT_NEAR(grid->Spacing().y, gap, 1e-3f);
    EXPECT_NEAR(grid->CellSize().y, 12 * gap, 1e-3f);
    // The roles of the axes swap: the height is 279.79, and the width is that times the aspect,
    // 429.22, cut to 429.
    EXPECT_FLOAT_EQ(grid->CellSize().x, std::floor(1.5340909f * 12 * gap));
}

TEST_F(GridTest, MarginsOfALayoutGroupOnTheScalersObjectLimitTheShare) {
    MakeGrid(6, 3, false);
    // The margins belong to the frame that carries the scaler, not to the content that holds the
    // grid.
    auto* margins = frame->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // 100 on the left and right leave 800 of the 1000, less than the share of 886.
    margins->SetPadding({100, 100, 0, 0});
    frame->SetSizeDelta({1000, 2000});
    // 886 would pass the 800 inside the margins: one unit less than that is used.
    EXPECT_NEAR(grid->Spacing().x, 799.0f / 38.0f, 1e-3f);
    // Margins that leave room change nothing.
    margins->SetPadding({20, 20, 0, 0});
    // 20 on either side leave 960, more than 886. The detour over 900 has the cells worked out
    // again with the new margins.
    frame->SetSizeDelta({900, 2000});
    frame->SetSizeDelta({1000, 2000});
    EXPECT_NEAR(grid->Spacing().x, 886.0f / 38.0f, 1e-3f);
}

TEST_F(GridTest, ANarrowRectangleChangesNothing) {
    MakeGrid(6, 3, false);
    frame->SetSizeDelta({11.2f, 500});  // 11.2 * 0.886 < 10
    EXPECT_EQ(grid->CellSize(), Vec2(7, 7));
    // 11.4 * 0.886 is 10.1, just past the limit of 10, so the two widths enclose the threshold
    // closely.
    frame->SetSizeDelta({11.4f, 500});
    EXPECT_NE(grid->CellSize(), Vec2(7, 7));
}

TEST_F(GridTest, FittingShrinksTheRatioUntilTheRowsTakeLessThan90Percent) {
    // 2 rows of 182 take 364 of 400 (>= 360): the ratio drops by 0.6 a step; at 9.0 the cells
    // are 179 high and the rows take 358.
    MakeGrid(6, 3, true);
    frame->SetSizeDelta({1000, 400});
    // At ratio 9 the divisor is 2 gaps + 3 * 9 = 29. The step before, 9.6, gives cells 180 high,
    // and their two rows take exactly 360, which is not yet less than 90 percent of 400.
    const float gap = 886.0f / 29.0f;
    EXPECT_NEAR(grid->CellSize().x, 9 * gap, 1e-2f);
    EXPECT_FLOAT_EQ(grid->CellSize().y, 179.0f);
    EXPECT_NEAR(grid->Spacing().x, gap, 1e-3f);
    // Fitting must not write the lowered ratio back to the field, or each further resize would
    // start from a smaller one.
    EXPECT_FLOAT_EQ(scaler->cellWidthSpaceRatio, 12.0f);
    // Kept as a value because the next MakeGrid points grid at another object.
    const Vec2 six = grid->CellSize();

    // 7 children in 3 columns count as 2 rows (whole division); 9 are 3 rows and shrink more.
    MakeGrid(7, 3, true);
    frame->SetSizeDelta({1000, 400});
    EXPECT_EQ(grid->CellSize(), six);
    MakeGrid(9, 3, true);
    frame->SetSizeDelta({1000, 400});
    // Three rows have to share the same 360, so the cells come out lower than with two.
    EXPECT_LT(grid->CellSize().y, six.y);
}

TEST_F(GridTest, FittingNeverDrivesTheRatioToZero) {
    // 30 cells in 3 columns are 10 rows that would have to stay under 45. Even at a ratio of 0.6
    // the cells are about 91 high, so no step above 0 fits, and the search has to stop by itself
    // with a usable size.
    MakeGrid(30, 3, true);
    frame->SetSizeDelta({1000, 50});
    EXPECT_GT(grid->CellSize().x, 0.0f);
    EXPECT_GT(grid->Spacing().x, 0.0f);
    EXPECT_TRUE(std::isfinite(grid->CellSize().x));
}

// A step puts the present angle on the transform first and advances the counter afterwards, which
// is why the transform shows 300 while the counter is already at 40.
TEST_F(WidgetsTest, SpinnerTurnsEachPhysicsStepAndWrapsAtAFullTurn) {
    auto* spin = Make("Spinner")->GetGameObject().AddComponentWith<ZelLoadingIconSpinner>([](ZelLoadingIconSpinner& s) {
        s.rotateSpeed = 100;
        s.rotation = 300;
    });
    Frame(0.02f);  // one physics step of 0.02 s
    EXPECT_NEAR(spin->GetGameObject().GetComponent<RectTransform>()->LocalRotationZ(), 300.0f, 1e-3f);
    EXPECT_EQ(spin->rotation, 40);  // 400 passed +360

    // Counter-clock changes the sign of the angle shown and leaves the counting alone: 90 is shown
    // as -90 and still goes up, by the default speed of 3, to 93.
    auto* back = Make("Back")->GetGameObject().AddComponentWith<ZelLoadingIconSpinner>([](ZelLoadingIconSpinner& s) {
        s.counterClock = true;
        s.rotation = 90;
    });
    Frame(0.02f);
    EXPECT_NEAR(back->GetGameObject().GetComponent<RectTransform>()->LocalRotationZ(), 270.0f, 1e-3f);  // -90, read back within 0..360
    EXPECT_EQ(back->rotation, 93);

    // A negative speed wraps at -360.
    auto* reverse = Make("Reverse")->GetGameObject().AddComponentWith<ZelLoadingIconSpinner>([](ZelLoadingIconSpinner& s) {
        s.rotateSpeed = -100;
        s.rotation = -300;
    });
    Frame(0.02f);
    // -300 - 100 = -400 passes a full turn downwards, and adding 360 gives -40.
    EXPECT_EQ(reverse->rotation, -40);
}

TEST_F(WidgetsTest, ProgressBarKeepsItsMinimumAndClampsAtFull) {
    auto* bar = Make("Bar", nullptr, {600, 40});
    auto* fill = MakeWith<Image>("Fill", bar, {600, 40});
    fill->SetType(Image::Type::Filled);
    // The height of 30 is there to show that progress moves the boat sideways and keeps its
    // vertical place.
    auto* boat = MakeWith<Image>("Boat", bar, {40, 40}, {0, 30});
    auto* progress = bar->GetGameObject().AddComponentWith<ZelProgressBarWithBoat>([&](ZelProgressBarWithBoat& p) {
        p.filledImage = fill;
        p.boatImage = boat;
        p.rootRT = bar;
    });
    // Made: the minimum shows, with the boat.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.05f);
    EXPECT_TRUE(boat->GetGameObject().IsActiveSelf());
    // 0.03 lies below the default minimum of 0.05, so the bar goes on showing the minimum.
    progress->SetProgress(0.03f, false);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.05f);
    progress->SetProgress(0.5f, false);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    // Half of the root rectangle's width of 600.
    EXPECT_FLOAT_EQ(boat->GetRectTransform()->AnchoredPosition().x, 300.0f);
    // Past full both the fill and the boat stop at the end: 1.2 is taken as 1, which puts the boat
    // at 600 and not at 720.
    progress->SetProgress(1.2f, false);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(boat->GetRectTransform()->AnchoredPosition().x, 600.0f);
    EXPECT_FLOAT_EQ(boat->GetRectTransform()->AnchoredPosition().y, 30.0f);

    // Without a minimum the boat stays hidden until there is progress.
    auto* plain = Make("Plain", nullptr, {600, 40});
    auto* hidden = MakeWith<Image>("Boat", plain, {40, 40});
    auto* bare = plain->GetGameObject().AddComponentWith<ZelProgressBarWithBoat>([&](ZelProgressBarWithBoat& p) {
        // With the minimum at 0 and no progress there is nothing to show, so the boat is hidden
        // from the start. The fill image and the root rectangle are left unset and must not be
        // needed.
        p.minProgressDisplay = 0;
        p.boatImage = hidden;
    });
    EXPECT_FALSE(hidden->GetGameObject().IsActiveSelf());
    bare->SetProgress(0.0f, true);
    EXPECT_FALSE(hidden->GetGameObject().IsActiveSelf());
    bare->SetProgress(0.25f, false);
    EXPECT_TRUE(hidden->GetGameObject().IsActiveSelf());
    // 0.25 of the width of 600 gives 150.
    EXPECT_FLOAT_EQ(bare->boatX, 150.0f);  // the bar's own width when it has no rectangle set
}

TEST_F(WidgetsTest, TitleNavigationAsksTheWindowAboveForThePreviousOrNextItem) {
    // A bare window type, enough to be found as the window controller above the title.
    struct Window : AWindowController<> {};
    auto* windowRect = Make("Window", nullptr, {600, 800});
    IWindowController* window = windowRect->GetGameObject().AddComponent<Window>();
    // Done before the widget exists, because the widget looks for its window while it wakes.
    windowRect->GetGameObject().SetActive(false);  // inactive windows count too
    auto* title = Make("Title", windowRect, {600, 100});
    auto* left = MakeWith<Image>("Left", title, {80, 80})->GetGameObject().AddComponent<Button>();
    // Just the left button gets a click sound, which accounts for one sound from two presses and
    // for the different listener counts at the end.
    left->GetGameObject().AddComponent<ZelButtonClickSoundComponent>();
    auto* right = MakeWith<Image>("Right", title, {80, 80})->GetGameObject().AddComponent<Button>();
    auto* widget = title->GetGameObject().AddComponentWith<ZelTitleNavigationWidget>([&](ZelTitleNavigationWidget& w) {
        w.leftButton = left;
        w.rightButton = right;
    });
    EXPECT_EQ(widget->rootWindow, window);
    windowRect->GetGameObject().SetActive(true);
    std::vector<std::pair<IWindowController*, bool>> heard;
    // The signal takes an object and a member function, so a small local type collects what it
    // hears. The fixture's destructor removes the signal listeners, so no later test calls into
    // this object.
    struct Listener {
        std::vector<std::pair<IWindowController*, bool>>* heard;
        void On(IWindowController* w, bool forward) { heard->emplace_back(w, forward); }
    } listener{&heard};
    Signals::Get<TitleNavigationButtonClickedSignal>().AddListener(&listener, &Listener::On);
    left->Press();
    right->Press();
    // Left must arrive first with false and right second with true, both carrying the window the
    // widget found.
    EXPECT_EQ(heard, (std::vector<std::pair<IWindowController*, bool>>{{window, false}, {window, true}}));
    EXPECT_EQ(clickSounds, 1);
    // Destroyed: the buttons keep only their click sounds.
    Objects::Destroy(widget);
    // The widget lets go of the buttons when it is really destroyed, which takes a frame.
    Frame();
    EXPECT_EQ(left->onClick.ListenerCount(), 1u);
    // The right button had no sound to spare, so its event ends up empty.
    EXPECT_EQ(right->onClick.ListenerCount(), 0u);
}
