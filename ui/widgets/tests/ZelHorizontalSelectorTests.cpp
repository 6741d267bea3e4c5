/*
 * Drives the horizontal selector through setup, clicks, direct navigation and stored values, and
 * checks what each of them touches: the index, the two labels, the indicators, the event, the
 * animator and the preferences. MakeSelector builds the whole object tree and adds the selector
 * last, because its setup runs as soon as it is added. The tests then compare the fixture's
 * records, the raised indices in events and the animator's played states, with the expected move.
 * Preferences outlive a selector, so tests that depend on stored values delete them first.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Templates.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ZelHorizontalSelector.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// Holds the template and the animator controller the selectors share, and pointers to the parts of
// the selector made last.
struct SelectorTest : UIKitTest {
    SelectorTest() {
        // One indicator: a dot with the children "On" and "Off".
        engine->Templates().Register("Dot", [](GameObject& dot) {
            dot.AddComponent<RectTransform>()->SetSizeDelta({20, 20});
            // LitIndicator looks these two children up by name, and one of them should be active
            // at a time.
            for (const char* name : {"On", "Off"}) Objects::Create(name, &dot.GetTransform())->AddComponent<RectTransform>();
        });
        auto controller = std::make_shared<AnimatorController>();
        // The state names are what the selector plays, so they have to match the strings the tests
        // expect. The clips carry no curves; a name and a length are enough to record what was
        // played.
        for (const char* name : {"Forward", "Previous"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            clip->length = 0.3f;
            controller->states.push_back({name, clip, 1});
        }
        animatorController = controller;
    }

    // A selector with the children "Text" and "Text Helper", an indicator row and the months.
    ZelHorizontalSelector* MakeSelector(std::function<void(ZelHorizontalSelector&)> configure = {}, int items = 4) {
        // Each call makes a new tree and points animator and indicators at it, so the helpers
        // below speak of the latest selector. Tests that call this in a loop destroy the old one
        // first.
        auto* rect = Make("Selector", nullptr, {400, 80});
        GameObject& object = rect->GetGameObject();
        // Added before the selector and never assigned to it: the selector has to find the
        // animator on its own object.
        animator = object.AddComponentWith<Animator>([&](Animator& a) { a.controller = animatorController; });
        MakeWith<RichText>("Text", rect);
        MakeWith<RichText>("Text Helper", rect);
        indicators = Make("Indicators", rect, {200, 20}, {0, -50});
        // The callback runs before the selector sets itself up, so the entries, the indicator row
        // and whatever configure changes are in place in time. Configure comes last and may
        // override the defaults given here.
        return object.AddComponentWith<ZelHorizontalSelector>([&](ZelHorizontalSelector& s) {
            // Entry i is titled i + 1, so index 2 shows as "3月"; the expected texts in the tests
            // are built the same way.
            for (int i = 0; i < items; ++i) s.itemList.push_back({std::to_string(i + 1) + "月"});
            s.indicatorParent = &indicators->GetGameObject();
            s.indicatorObject = "Dot";
            s.selectorEvent.AddListener([this](int i) { events.push_back(i); });
            if (configure) configure(s);
        });
    }
    std::string Shown(const ZelHorizontalSelector& s) const { return s.label->GetText(); }
    std::string Helper(const ZelHorizontalSelector& s) const { return s.labelHelper->GetText(); }
    // The index of the indicator whose "On" shows; -1 when none or more than one.
    int LitIndicator() const {
        // Here k numbers the living dots and count the lit ones. Returning -1 for two lit dots
        // keeps a forgotten switch-off from passing as a valid index.
        int lit = -1, count = 0, k = 0;
        for (Transform* dot : indicators->GetTransform().Children()) {
            // Dots of an earlier setup may still be children until the frame ends; counting them
            // would shift the index.
            if (dot->GetGameObject().IsBeingDestroyed()) continue;
            const bool on = dot->Find("On")->GetGameObject().IsActiveSelf();
            // Exactly one of the pair must be active, so a dot with both or neither shown fails
            // the test even when the index is right.
            EXPECT_NE(on, dot->Find("Off")->GetGameObject().IsActiveSelf());
            if (on) {
                lit = k;
                ++count;
            }
            ++k;
        }
        return count == 1 ? lit : -1;
    }
    // Counts the dots that will outlast the frame, which ChildCount cannot tell while old ones are
    // waiting to be destroyed.
    int LiveIndicators() const {
        int n = 0;
        for (Transform* dot : indicators->GetTransform().Children()) n += dot->GetGameObject().IsBeingDestroyed() ? 0 : 1;
        return n;
    }

    std::shared_ptr<const AnimatorController> animatorController;
    Animator* animator = nullptr;
    RectTransform* indicators = nullptr;
    // The indices selectorEvent raised, in order. It is not emptied by MakeSelector, so loops
    // clear it themselves.
    std::vector<int> events;
};

}  // namespace

TEST_F(SelectorTest, SetupShowsTheDefaultEntryWithOneIndicatorPerEntry) {
    auto* s = MakeSelector([](ZelHorizontalSelector& s) { s.defaultIndex = 2; });
    EXPECT_EQ(s->selectorAnimator.Get(), animator);
    EXPECT_EQ(s->index, 2);
    EXPECT_EQ(Shown(*s), "3月");
    EXPECT_EQ(Helper(*s), "3月");
    EXPECT_EQ(LiveIndicators(), 4);
    // Each indicator is renamed after its entry, so the child at index 1 carries the second title
    // and not the template's name.
    EXPECT_EQ(indicators->GetTransform().GetChild(1)->GetGameObject().Name(), "2月");
    EXPECT_EQ(LitIndicator(), 2);
    EXPECT_TRUE(events.empty());
    // Set up again: the old indicators go, new ones come.
    s->SetupSelector();
    EXPECT_EQ(LiveIndicators(), 4);
    // Once the frame has removed the old dots, the plain child count must agree with the living
    // count.
    Frame();
    EXPECT_EQ(indicators->GetTransform().ChildCount(), 4);
}

TEST_F(SelectorTest, InvokeAtStartRaisesTheCurrentIndexOnce) {
    MakeSelector([](ZelHorizontalSelector& s) {
        s.invokeAtStart = true;
        s.defaultIndex = 1;
    });
    // Several frames, so that a selector raising its index on every frame would leave more than
    // the one expected event.
    Frames(3);
    EXPECT_EQ(events, std::vector<int>{1});
}

TEST_F(SelectorTest, WithoutIndicatorsTheIndicatorRowGoes) {
    MakeSelector([](ZelHorizontalSelector& s) { s.enableIndicators = false; });
    // Taken before the frame because the plain pointer in indicators dangles once the row is
    // destroyed; the weak reference turns empty instead.
    WeakRef<GameObject> row(&indicators->GetGameObject());
    Frame();
    EXPECT_FALSE(row);
}

TEST_F(SelectorTest, ClicksMoveWrapOrStayAndPlayTheirSlide) {
    // One click from a given entry. The expected state is the slide's name, which inverting swaps
    // without changing where the selector goes.
    struct Case {
        const char* name;
        bool loop, invert, forward;
        int from, expected;
        const char* state;  // null: no move
    };
    // With four entries the ends are 0 and 3. Looping forward from 3 gives 0, so the label shows
    // "1月" and the helper keeps "4月", the entry being left.
    const Case cases[] = {
        {"previous on the first stays", false, false, false, 0, 0, nullptr},
        {"previous on the first wraps when looping", true, false, false, 0, 3, "Previous"},
        {"previous inverted plays forward", true, true, false, 0, 3, "Forward"},
        {"previous in the middle", false, false, false, 2, 1, "Previous"},
        {"forward on the last stays", false, false, true, 3, 3, nullptr},
        {"forward on the last wraps when looping", true, false, true, 3, 0, "Forward"},
        {"forward inverted plays previous", true, true, true, 3, 0, "Previous"},
        {"forward in the middle", false, false, true, 1, 2, "Forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = MakeSelector([&](ZelHorizontalSelector& s) {
            s.loopSelection = c.loop;
            s.invertAnimation = c.invert;
            s.defaultIndex = c.from;
        });
        events.clear();
        // Counted after setup, so that states played while the selector was being made do not mix
        // with those of the click.
        const std::size_t played = animator->PlayedStates().size();
        if (c.forward)
            s->ForwardClick();
        else
            s->PreviousClick();
        EXPECT_EQ(s->index, c.expected);
        EXPECT_EQ(Shown(*s), std::to_string(c.expected + 1) + "月");
        EXPECT_EQ(LitIndicator(), c.expected);
        if (c.state) {
            EXPECT_EQ(events, std::vector<int>{c.expected});
            EXPECT_EQ(Helper(*s), std::to_string(c.from + 1) + "月");
            ASSERT_EQ(animator->PlayedStates().size(), played + 2);  // restart, then the slide
            EXPECT_EQ(animator->PlayedStates().back(), c.state);
            EXPECT_EQ(animator->CurrentState(), c.state);
        } else {
            // A click that cannot move raises no event and plays nothing, although the label and
            // the lit dot must still be right.
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(animator->PlayedStates().size(), played);
        }
        // Destroyed and given a frame to go, so that the next case starts without this selector in
        // the scene.
        Objects::Destroy(&s->GetGameObject());
        Frame();
    }
}

TEST_F(SelectorTest, NavigateToIndexSlidesByDirectionAndStoresNothing) {
    struct Case {
        const char* name;
        bool invert;
        int from, to;
        const char* state;
    };
    // Just a larger index counts as forward. Going from 2 to 2 is therefore a backward slide and
    // still raises the event; inverting turns it into a forward one.
    const Case cases[] = {
        {"to a later entry", false, 1, 3, "Forward"},
        {"to an earlier entry", false, 2, 0, "Previous"},
        {"to the current entry", false, 2, 2, "Previous"},
        {"to the current entry, inverted", true, 2, 2, "Forward"},
        {"to a later entry, inverted", true, 0, 1, "Previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value stored by the case before would win over defaultIndex, and the selector would
        // not start at c.from.
        PlayerPrefs::DeleteAll();
        auto* s = MakeSelector([&](ZelHorizontalSelector& s) {
            s.invertAnimation = c.invert;
            s.defaultIndex = c.from;
            s.saveValue = true;
            s.selectorTag = "Month";
        });
        events.clear();
        s->NavigateToIndex(c.to);
        EXPECT_EQ(s->index, c.to);
        EXPECT_EQ(events, std::vector<int>{c.to});
        EXPECT_EQ(animator->PlayedStates().back(), c.state);
        EXPECT_EQ(Helper(*s), std::to_string(c.from + 1) + "月");
        // Neither stored nor shown on the indicators.
        EXPECT_EQ(PlayerPrefs::GetInt("MonthHSelectorValue"), c.from);
        EXPECT_EQ(LitIndicator(), c.from);
        Objects::Destroy(&s->GetGameObject());
        Frame();
    }
}

TEST_F(SelectorTest, OutOfRangeNavigationIsIgnoredAndTheEndsAreReached) {
    auto* s = MakeSelector([](ZelHorizontalSelector& s) { s.defaultIndex = 1; });
    const std::size_t played = animator->PlayedStates().size();
    // The valid indices are 0 to 3, so -1 and 4 are the nearest values outside on either side.
    for (int bad : {-1, 4}) {
        s->NavigateToIndex(bad);
        s->SetIndexWithoutAnimation(bad);
    }
    EXPECT_EQ(s->index, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(animator->PlayedStates().size(), played);
    s->ForwardToEnd();
    EXPECT_EQ(s->index, 3);
    s->PreviousToEnd();
    EXPECT_EQ(s->index, 0);
    // From 1 the jump to the end raises 3 and the jump back raises 0: one event per call, with
    // none for the entries passed over.
    EXPECT_EQ(events, (std::vector<int>{3, 0}));
}

TEST_F(SelectorTest, SetIndexWithoutAnimationShowsStoresAndRaises) {
    PlayerPrefs::DeleteAll();
    auto* s = MakeSelector([](ZelHorizontalSelector& s) {
        s.saveValue = true;
        s.selectorTag = "Year";
    });
    const std::size_t played = animator->PlayedStates().size();
    s->SetIndexWithoutAnimation(2);
    EXPECT_EQ(Shown(*s), "3月");
    EXPECT_EQ(Helper(*s), "3月");
    // Unlike NavigateToIndex this stores the index and changes both labels at once, since there is
    // no slide that needs the old title.
    EXPECT_EQ(events, std::vector<int>{2});
    EXPECT_EQ(PlayerPrefs::GetInt("YearHSelectorValue"), 2);
    EXPECT_EQ(animator->PlayedStates().size(), played);
    EXPECT_EQ(LitIndicator(), 0);  // indicators are left as they were
}

TEST_F(SelectorTest, StoredValueDecidesTheShownEntry) {
    // A stored index is used if it lies within the list; otherwise the default is taken, brought
    // into the list and stored in its place. With four entries a default of 7 becomes 3.
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int defaultIndex, shown, storedAfter;
    };
    const Case cases[] = {
        {"stored value beats the default", 3, 1, 3, 3},
        {"nothing stored: the default is stored", -1, 1, 1, 1},
        {"a value past the end (the list shrank) gives way to the default", 9, 2, 2, 2},
        {"a default past the end is brought into the list", -1, 7, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt("MonthHSelectorValue", c.stored);
        auto* s = MakeSelector([&](ZelHorizontalSelector& s) {
            s.saveValue = true;
            s.selectorTag = "Month";
            s.defaultIndex = c.defaultIndex;
        });
        EXPECT_EQ(s->index, c.shown);
        EXPECT_EQ(Shown(*s), std::to_string(c.shown + 1) + "月");
        // The fallback -5 is none of the expected values, so a key that was never written fails
        // instead of passing as 0.
        EXPECT_EQ(PlayerPrefs::GetInt("MonthHSelectorValue", -5), c.storedAfter);
        Objects::Destroy(&s->GetGameObject());
        Frame();
    }
}

TEST_F(SelectorTest, AClickThatCannotMoveStillStoresTheIndex) {
    PlayerPrefs::DeleteAll();
    auto* s = MakeSelector([](ZelHorizontalSelector& s) {
        s.saveValue = true;
        s.selectorTag = "Month";
    });
    PlayerPrefs::SetInt("MonthHSelectorValue", 3);  // written behind its back
    // The selector is at 0 and does not loop, so it stays there, yet the click writes 0 over the
    // 3.
    s->PreviousClick();
    EXPECT_EQ(s->index, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MonthHSelectorValue"), 0);
    EXPECT_EQ(LitIndicator(), 0);
}

TEST_F(SelectorTest, MissingLabelsAreReportedAndNothingIsSetUp) {
    // Has to exist before the selector is added, because the message is logged during its setup.
    LogCapture log;
    auto* rect = Make("Bare");
    auto* s = rect->GetGameObject().AddComponentWith<ZelHorizontalSelector>([](ZelHorizontalSelector& s) { s.itemList.push_back({"一月"}); });
    EXPECT_TRUE(log.Contains("Horizontal Selector - Cannot initialize the object due to missing resources."));
    EXPECT_FALSE(s->label);
    // Clicks on it do no harm.
    s->ForwardClick();
    s->PreviousClick();
    s->NavigateToIndex(0);
    EXPECT_EQ(s->index, 0);
}

TEST_F(SelectorTest, AnEmptyListIsLeftAlone) {
    // With no entries there is no valid index, so clicks and jumps must return before they touch
    // the list; the index stays 0 and no event is raised.
    auto* s = MakeSelector({}, 0);
    s->ForwardClick();
    s->PreviousClick();
    s->ForwardToEnd();
    s->PreviousToEnd();
    EXPECT_EQ(s->index, 0);
    EXPECT_TRUE(events.empty());
    // The first entry added gets the default title, which the list did not hold before.
    s->AddNewItem();
    ASSERT_EQ(s->itemList.size(), 1u);
    EXPECT_EQ(s->itemList[0].itemTitle, "Item Title");
    EXPECT_EQ(s->selectorTag, "Tag Text");
}
