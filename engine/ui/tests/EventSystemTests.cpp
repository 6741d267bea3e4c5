/*
 * Drives the UI with made-up touches and mouse states and checks which objects react, in what
 * order, and what the controls built on those events do. A test places objects around the middle
 * of the fixture's canvas, sends input, and then reads either the journal or the control's own
 * state. PointerRecorder components write to the journal in the order they are called, so
 * comparing a whole journal checks sequence and absence as well as presence. Tests that have
 * several stages clear the journal between them, since it otherwise keeps growing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;
using Journal = std::vector<std::string>;

namespace {

// Writes "<object>.<event>" for every pointer event it hears.
struct PointerRecorder : Component,
                         IPointerEnterHandler,
                         IPointerExitHandler,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler,
                         IScrollHandler {
    // The journal is borrowed, so it has to outlive the component.
    explicit PointerRecorder(Journal* j) : journal(j) {}
    Journal* journal;
    // Records the object's name and the event but no position, so expectations depend on order
    // alone.
    void Add(const char* what) { journal->push_back(GetGameObject().Name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end-drag"); }
    void OnScroll(PointerEventData&) override { Add("scroll"); }
};

// Adds the journal and the input helpers to the shared UI fixture. The journal belongs to the
// test, and the recorders made by Target point into it.
struct EventTest : UITest {
    Journal journal;
    // The Image gives the ray-caster something to hit, and the recorder on the same object writes
    // down what arrives.
    RectTransform* Target(const std::string& name, RectTransform* parent, Vec2 size, Vec2 position = {0, 0}) {
        auto* r = Make(name, parent, size, position);
        r->GetGameObject().AddComponent<Image>();
        r->GetGameObject().AddComponent<PointerRecorder>(&journal);
        return r;
    }
    // Injects one mouse state and runs one frame on it. The input is built from nothing on each
    // call, so a button or scroll does not carry over; without flags the call is a plain move.
    void Mouse(Vec2 p, bool down = false, bool up = false, Vec2 scroll = {0, 0}) {
        FrameInput in;
        in.mousePosition = p;
        if (down) in.mouseDown.insert(0);
        if (up) in.mouseUp.insert(0);
        in.mouseScroll = scroll;
        Input::Inject(in);
        Frame();
    }
    // Sends a press, evenly spaced moves and a release. The last move already lands on the end
    // point (i equal to steps gives a factor of 1), so the release itself adds no movement. From 0
    // to -100 in 5 steps the finger moves 20 at a time.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Touch(from, TouchPhase::Began);
        for (int i = 1; i <= steps; ++i) Touch(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), TouchPhase::Moved);
        Touch(to, TouchPhase::Ended);
    }
};

// Objects made at position {0, 0} have their middle here, so an offset from this point can be
// compared directly with half an object's size.
const Vec2 kCentre{375, 667};

}  // namespace

TEST_F(EventTest, TapOnTheTopmostTargetPressesReleasesAndClicks) {
    Target("Back", nullptr, {300, 300});
    Target("Front", nullptr, {100, 100});  // drawn later, so on top
    Tap(kCentre);
    // Siblings: only the topmost hears anything (enter and exit run up its own parents only).
    EXPECT_EQ(journal, (Journal{"Front.enter", "Front.down", "Front.up", "Front.click", "Front.exit"}));
    journal.clear();
    // 120 to the right is beyond Front's half width of 50 but still within Back's 150.
    Tap(kCentre + Vec2(120, 0));
    EXPECT_EQ(journal, (Journal{"Back.enter", "Back.down", "Back.up", "Back.click", "Back.exit"}));
}

// Runs one tap against a table of changes to the front object. The tapped point lies over both
// objects, so a front one that lets the ray through shows up as a click on the one behind.
TEST_F(EventTest, WhatTheRayCasterLetsThrough) {
    struct Row {
        const char* name;
        std::function<void(EventTest&, RectTransform* front)> setup;
        // Journal entry of the one click expected, or null when nothing at all may be clicked.
        const char* clicked;
    };
    const Row rows[] = {
        {"plain: the front one", [](EventTest&, RectTransform*) {}, "Front.click"},
        {"not a ray-cast target", [](EventTest&, RectTransform* f) { f->GetGameObject().GetComponent<Image>()->raycastTarget = false; },
         "Back.click"},
        {"group that does not block",
         [](EventTest&, RectTransform* f) { f->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back.click"},
        {"graphic disabled", [](EventTest&, RectTransform* f) { f->GetGameObject().GetComponent<Image>()->SetEnabled(false); }, "Back.click"},
        {"object inactive", [](EventTest&, RectTransform* f) { f->GetGameObject().SetActive(false); }, "Back.click"},
        {"caster off", [](EventTest& t, RectTransform*) { t.raycaster->SetEnabled(false); }, nullptr},
        {"outside a rect mask above",
         [](EventTest& t, RectTransform* f) {
             // A large child of a small rect mask: only the part inside the mask takes hits.
             f->GetGameObject().AddComponent<RectMask2D>();
             // The mask now reaches 5 units either side of the centre, so the tap 20 to the right
             // misses it although the 300-wide child extends there.
             f->SetSizeDelta({10, 10});
             t.Make("Kid", f, {300, 300})->GetGameObject().AddComponent<Image>();
         },
         "Back.click"},
    };
    // Each row gets a new canvas, because the setups leave lasting changes such as a disabled
    // ray-caster or an inactive object.
    for (const Row& row : rows) {
        engine->Destroy(&canvas->GetGameObject());
        Frame();
        GameObject* root = Objects::Create("Canvas");
        // The fixture's members must follow the new canvas: the old one is destroyed, the "caster
        // off" setup goes through raycaster, and the next row destroys whatever canvas points to.
        canvasRect = root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        raycaster = root->AddComponent<GraphicRaycaster>();
        Target("Back", nullptr, {300, 300});
        RectTransform* front = Target("Front", nullptr, {100, 100});
        row.setup(*this, front);
        journal.clear();
        // 20 to the right is inside Front (half width 50) and Back (150) but outside the 10-unit
        // mask.
        Tap(kCentre + Vec2(20, 0));
        // Counts clicks from any object, so a tap heard by both Front and Back gives 2 and fails
        // the row even when the expected name is among them.
        const auto clicks = std::count_if(journal.begin(), journal.end(), [](const std::string& s) { return s.ends_with(".click"); });
        if (row.clicked) {
            EXPECT_EQ(clicks, 1) << row.name;
            EXPECT_NE(std::find(journal.begin(), journal.end(), row.clicked), journal.end()) << row.name;
        } else {
            EXPECT_EQ(clicks, 0) << row.name;
        }
    }
}

// Both squares cover the same spot on different canvases, so the sorting order decides which hit
// is listed first.
TEST_F(EventTest, HigherSortingOrderCanvasIsHitFirst) {
    GameObject* top = Objects::Create("TopCanvas");
    auto* topRect = top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->SetSortingOrder(5);
    top->AddComponent<GraphicRaycaster>();
    Target("Low", nullptr, {100, 100});
    Target("High", topRect, {100, 100});
    std::vector<RaycastHit> hits;
    UISystem::Get().RaycastAll(kCentre, hits);
    // Stops the test here on a wrong count, since the next lines index both hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "High");
    EXPECT_EQ(hits[1].gameObject->Name(), "Low");
    EXPECT_TRUE(UISystem::Get().IsPointerOverUI(kCentre));
    // The squares reach 50 units from the centre, so a point near the screen's corner touches
    // neither.
    EXPECT_FALSE(UISystem::Get().IsPointerOverUI({5, 5}));

    // The engine's question for the rest of the app looks at the first finger of the frame.
    FrameInput in;
    in.touches.push_back({0, kCentre, {0, 0}, TouchPhase::Began, 1});
    Input::Inject(in);
    Frame();
    EXPECT_TRUE(Input::IsPointerOverUi());
    in.touches[0].position = {5, 5};
    // The same finger goes on as a move instead of a new press, so the answer has to follow its
    // position from frame to frame.
    in.touches[0].phase = TouchPhase::Moved;
    Input::Inject(in);
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUi());
}

// A covers -150 to -50 and B covers 50 to 150 around the centre, so the press and the release land
// on different objects with a gap between them.
TEST_F(EventTest, ReleasingOverAnotherObjectIsNoClick) {
    Target("A", nullptr, {100, 100}, {-100, 0});
    Target("B", nullptr, {100, 100}, {100, 0});
    Touch(kCentre + Vec2(-100, 0), TouchPhase::Began);
    Touch(kCentre + Vec2(-100, 0), TouchPhase::Stationary);
    Touch(kCentre + Vec2(100, 0), TouchPhase::Ended);
    // Adding the two counts checks both ends: neither the pressed object nor the one under the
    // release may get the click.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.click") + std::count(journal.begin(), journal.end(), "B.click"), 0);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A.up"), journal.end()) << "the pressed object hears the release";
}

// The pad reaches 200 units from the centre and the finger stays within 40, so a missing click is
// due to the drag and not to leaving the object.
TEST_F(EventTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    Target("Pad", nullptr, {400, 400});
    Touch(kCentre, TouchPhase::Began);
    Touch(kCentre + Vec2(6, 0), TouchPhase::Moved);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad.begin-drag"), 0) << "6 px is under the 10 px threshold";
    Touch(kCentre + Vec2(30, 0), TouchPhase::Moved);
    Touch(kCentre + Vec2(40, 0), TouchPhase::Moved);
    Touch(kCentre + Vec2(40, 0), TouchPhase::Ended);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad.begin-drag"), 1);
    // Two moves lie past the threshold, at 30 and at 40, and each accounts for one drag. The
    // release repeats the position 40 and adds none.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad.drag"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad.end-drag"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad.click"), 0);
}

// Going from a parent into its child does not leave the parent, so Outer hears one enter and one
// exit for the whole path while Inner comes and goes in between.
TEST_F(EventTest, MouseHoversBetweenNestedObjectsAndScrolls) {
    auto* outer = Target("Outer", nullptr, {400, 400});
    Target("Inner", outer, {100, 100});
    // 150 to the right is inside Outer (half width 200) and outside Inner (50).
    Mouse(kCentre + Vec2(150, 0));
    Mouse(kCentre);
    // Same position with a scroll: no enter or exit is expected, and the scroll stops at Inner
    // without reaching Outer.
    Mouse(kCentre, false, false, {0, 1});
    Mouse(kCentre + Vec2(150, 0));
    Mouse({1, 1});
    EXPECT_EQ(journal, (Journal{"Outer.enter", "Inner.enter", "Inner.scroll", "Inner.exit", "Outer.exit"}));
}

TEST_F(EventTest, ButtonClicksOnlyWhileInteractableAndTintsItsGraphic) {
    auto* r = Make("Button", nullptr, {200, 80});
    auto* image = r->GetGameObject().AddComponent<Image>();
    auto* button = r->GetGameObject().AddComponent<Button>();
    // With no fade time the tint is at its final colour at once, so the checks can compare it
    // without running frames.
    button->colors.fadeDuration = 0;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Touch(kCentre, TouchPhase::Began);
    EXPECT_EQ(image->FadeColor(), button->colors.pressedColor);
    Touch(kCentre, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->FadeColor(), button->colors.normalColor) << "a finger that lifts leaves";

    button->SetInteractable(false);
    EXPECT_EQ(image->FadeColor(), button->colors.disabledColor);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(true);
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    // The group's flag is a plain field, so the button needs a frame to notice it before its
    // colour is checked. SetInteractable above shows its tint without one.
    Frame();
    EXPECT_EQ(image->FadeColor(), button->colors.disabledColor) << "shows disabled under the group";
    Tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a group above that is not interactable";
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

// A control switched off on a screen that stays shown looks switched off; one that goes with its
// object keeps its plain look for when it comes back, and switched on again it is plain at once.
TEST_F(EventTest, AButtonSwitchedOffLooksSwitchedOff) {
    // Compares two ways of switching off: the component alone, which tints the graphic as
    // disabled, and the whole object, which leaves the tint as it was.
    auto* r = Make("Button", nullptr, {200, 80});
    auto* image = r->GetGameObject().AddComponent<Image>();
    auto* button = r->GetGameObject().AddComponent<Button>();
    button->colors.fadeDuration = 0;
    button->SetEnabled(false);
    EXPECT_EQ(image->FadeColor(), button->colors.disabledColor);
    // Back to the plain tint first, so that the check after hiding the object starts from the
    // normal colour.
    button->SetEnabled(true);
    EXPECT_EQ(image->FadeColor(), button->colors.normalColor);
    r->GetGameObject().SetActive(false);
    EXPECT_EQ(image->FadeColor(), button->colors.normalColor) << "hidden with its object";
}

// Covers the group's rule in both settings: a tap moves the choice, a second tap on the chosen
// toggle does nothing, and with allowSwitchOff the same tap leaves none on.
TEST_F(EventTest, ToggleGroupKeepsExactlyOneOn) {
    auto* groupObject = Make("Tabs", nullptr, {600, 100});
    auto* group = groupObject->GetGameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    Journal changes;
    for (int i = 0; i < 3; ++i) {
        // The tabs sit at -200, 0 and 200, so a tap 200 to the right of the centre hits the third
        // one.
        auto* r = Make("Tab" + std::to_string(i), groupObject, {100, 100}, {-200.0f + 200.0f * static_cast<float>(i), 0});
        r->GetGameObject().AddComponent<Image>();
        // The first toggle starts on. This is set without a notification and before the listener
        // is added, so the list of changes begins empty.
        auto* t = r->GetGameObject().AddComponentWith<Toggle>([&](Toggle& t) { t.SetIsOnWithoutNotify(i == 0); });
        t->SetGroup(group);
        // The index is copied because the loop variable is gone by the time a tap calls the
        // listener.
        t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    Tap(kCentre + Vec2(200, 0));
    // The order counts: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (Journal{"0 off", "2 on"}));
    EXPECT_TRUE(toggles[2]->IsOn());
    changes.clear();
    Tap(kCentre + Vec2(200, 0));
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    EXPECT_TRUE(changes.empty());
    group->allowSwitchOff = true;
    Tap(kCentre + Vec2(200, 0));
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[1]->SetIsOnWithoutNotify(true);
    // Setting toggle 1 without notice adds no entry, so the tap that switched toggle 2 off remains
    // the single change.
    EXPECT_EQ(changes, (Journal{"2 off"}));
}

TEST_F(EventTest, SliderFollowsThePressAndDragAlongItsDirection) {
    auto* r = Make("Slider", nullptr, {200, 40});
    r->GetGameObject().AddComponent<Image>();
    auto* area = Make("Fill Area", r);
    area->Stretch();
    auto* fill = Make("Fill", area);
    auto* slider = r->GetGameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->SetRange(0, 10);
    // Starts outside the slider's range, so a value of 2.5 can come from nowhere but the listener.
    float heard = -1;
    slider->onValueChanged.AddListener([&](float v) { heard = v; });
    Touch(kCentre + Vec2(-50, 0), TouchPhase::Began);  // a quarter along
    // The slider runs from -100 to 100 around the centre, so -50 is 50 of 200 along, or 0.25, and
    // 0.25 of the range 0 to 10 is 2.5.
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(heard, 2.5f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    // The right end is at 100, so the finger is 200 past it and off the slider. The drag still
    // counts, and the value stops at the maximum.
    Touch(kCentre + Vec2(300, 0), TouchPhase::Moved);  // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    Touch(kCentre + Vec2(300, 0), TouchPhase::Ended);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    slider->SetDirection(Slider::Direction::RightToLeft);
    // The value 3 of 10 fills 0.3 of the width, now measured from the right, so the fill begins at
    // 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.7f);
}

// Takes a 1200-high content in a 400-high view through the elastic edge, the coasting after a
// flick and the direct setting of a position.
TEST_F(EventTest, ScrollViewDragsSpringsBackAndCoasts) {
    auto* view = Make("Scroll", nullptr, {300, 400});
    view->GetGameObject().AddComponent<Image>();
    view->GetGameObject().AddComponent<RectMask2D>();
    auto* content = Make("Content", view, {300, 1200});
    content->SetAnchors({0, 1}, {1, 1});
    // With anchors and pivot at the top edge, an anchored y of 0 shows the top of the content and
    // larger values scroll down, up to 1200 - 400 = 800.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4) << "starts at the top";

    // Dragging down at the top pulls the content past its edge, less than the finger moved.
    Drag(kCentre, kCentre + Vec2(0, -100), 5);
    // Read right after the release, before further frames move the content back. It must lie
    // between 0 and -100: past the edge, but by less than the finger's 100.
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    Frames(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5) << "sprung back to the top";

    // A flick up keeps the content moving after the finger lifts.
    Drag(kCentre, kCentre + Vec2(0, 200), 4);
    // The flick covers 200 units in 4 moves of 50, which leaves speed at the release. The position
    // here is the base for the check that the content goes on by itself.
    const float released = content->AnchoredPosition().y;
    Frames(5);
    EXPECT_GT(content->AnchoredPosition().y, released + 1);
    Frames(600);
    EXPECT_LE(content->AnchoredPosition().y, 800.5f) << "never further than the bottom";
    // The comparison is exact, so the coasting has to come to a full stop and not just become
    // slow.
    EXPECT_EQ(scroll->Velocity(), Vec2(0, 0));

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 800, 1e-3);
}

#include "engine/ui/LayoutGroup.h"

// Joins three parts: the column adds up its rows' preferred heights, the fitter gives that height
// to the content, and the scroll view uses the content's height as its range.
TEST_F(EventTest, AScrollingListGrowsWithItsRowsAndResetsToTheTop) {
    auto* view = Make("List", nullptr, {300, 400});
    view->GetGameObject().AddComponent<Image>();
    view->GetGameObject().AddComponent<RectMask2D>();
    auto* content = Make("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->SetSpacing(10);
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    for (int i = 0; i < 10; ++i) {
        // The 10 by 10 size is just a start. The preferred height of 90 is what the column adds
        // up.
        auto* row = Target("Row" + std::to_string(i), content, {10, 10});
        row->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(90);
    }
    Frame();
    // Ten rows and the nine gaps between them: 900 + 90 = 990.
    EXPECT_FLOAT_EQ(content->GetRect().height, 10 * 90 + 9 * 10);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);

    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 990 - 400, 1e-3) << "the bottom row's end at the view's bottom";
    // A tap on the last row reaches it through the scrolled content; one scrolled out of the view does not.
    journal.clear();
    // The view's bottom edge is 200 below the centre, and 45 up from there is the middle of the
    // 90-high last row.
    Tap(kCentre + Vec2(0, -200 + 45));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Row9.click"), journal.end());

    // Two more rows: the content grows in the next frame; back at the top.
    for (int i = 10; i < 12; ++i) Target("Row" + std::to_string(i), content, {10, 10})->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(90);
    Frame();
    // Twelve rows and eleven gaps: 1080 + 110 = 1190.
    EXPECT_FLOAT_EQ(content->GetRect().height, 12 * 90 + 11 * 10);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
}

// Objects vanish in the middle of a press in two ways: from outside while the finger is down, and
// from inside the click listener itself.
TEST_F(EventTest, ObjectsDestroyedUnderTheFingerHearNothingMore) {
    auto* a = Target("A", nullptr, {200, 200});
    Touch(kCentre, TouchPhase::Began);
    engine->Destroy(&a->GetGameObject());
    Touch(kCentre, TouchPhase::Moved);
    // 30 units is more than the drag threshold of 10, so a press still tied to the destroyed
    // object would begin a drag here.
    Touch(kCentre + Vec2(30, 0), TouchPhase::Moved);
    Touch(kCentre, TouchPhase::Ended);
    EXPECT_EQ(journal, (Journal{"A.enter", "A.down"}));

    // A click that destroys its own button and the canvas under it.
    auto* r = Make("Close", nullptr, {100, 100});
    r->GetGameObject().AddComponent<Image>();
    auto* button = r->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        // Takes away the button together with its canvas while the click is still being delivered,
        // so the rest of the press has to end without them.
        engine->Destroy(&canvas->GetGameObject());
    });
    Tap(kCentre);
    // The second tap finds nothing left to hit, which keeps the count at 1.
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UISystem::Get().IsPointerOverUI(kCentre));
}

// A handler that throws is reported once and the press still ends: the release, the click and the
// finger's end are booked, so the next frames do not take the vanished finger for a new release.
TEST_F(EventTest, AThrowingHandlerIsOneCallAndOneLogLineAndThePressStillEnds) {
    struct ThrowingClick : Component, IPointerClickHandler {
        // Has to be set before the first click, as the handler writes through it.
        int* calls = nullptr;
        void OnPointerClick(PointerEventData&) override {
            ++*calls;
            throw std::runtime_error("click handler broke");
        }
    };
    struct Row {
        const char* name;
        bool buttonListener;  // else a component that handles the click itself
    };
    // The two rows throw from different places: a listener called by the button, and a component
    // that is itself the click handler.
    for (const Row& row : {Row{"a button's click listener", true}, Row{"a click handler component", false}}) {
        auto* r = Make(row.name, nullptr, {100, 100});
        r->GetGameObject().AddComponent<Image>();
        int calls = 0;
        if (row.buttonListener) {
            auto* button = r->GetGameObject().AddComponent<Button>();
            button->onClick.AddListener([&] {
                ++calls;
                throw std::runtime_error("click listener broke");
            });
        } else {
            r->GetGameObject().AddComponent<ThrowingClick>()->calls = &calls;
        }
        // Added after the throwing component, so its click entry shows that the exception did not
        // keep the event from the object's other handlers.
        r->GetGameObject().AddComponent<PointerRecorder>(&journal);
        // A new capture for each row, so the error count covers that row's tap alone.
        LogCapture log;
        Tap(kCentre);
        // Many idle frames follow the tap, because a press that was not closed would release again
        // and raise the call and error counts.
        Frames(59);
        EXPECT_EQ(calls, 1) << row.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << row.name;
        EXPECT_TRUE(log.Contains("broke")) << row.name;
        const std::string n = row.name;
        EXPECT_EQ(journal, (Journal{n + ".enter", n + ".down", n + ".up", n + ".click", n + ".exit"}))
            << "the object's other handlers hear the press once, and it ends";
        journal.clear();
        // The next row's object goes in the same place, so this one is removed and a frame run
        // first.
        engine->Destroy(&r->GetGameObject());
        Frame();
    }
}
