/*
 * Tests a selector that steps through four titles, checking its index, label texts, raised events
 * and played animation states together. The fixture builds the object with its animator and
 * labels, records each raised index in `events`, and keeps the newest animator at hand. Comparing
 * the number of played states before and after a step tells a silent change from an animated one.
 */
#include "sdk/ui/CvnHorizontalSelector.h"

#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UITestSupport.h"

using namespace Corvana::UI;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

// `events` collects from every selector made within a test, and `animator` points to the one made
// last.
struct KitSelectorTest : UITest {
    std::vector<int> events;
    Animator* animator = nullptr;

    // The animator and labels are added before the selector, so they are there when its setup
    // looks for them. The values set in the callback already count for that setup: a
    // `defaultIndex` of 2 is the `Index` right after creation. `configure` runs last and can
    // override the list or add to it.
    CvnHorizontalSelector* MakeSelector(std::function<void(CvnHorizontalSelector&)> configure = {}, bool labels = true) {
        auto* rect = Make("Selector", nullptr, {400, 80});
        auto controller = std::make_shared<AnimatorController>();
        for (const char* name : {"Forward", "Previous"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            clip->length = 0.2f;
            controller->states.push_back({name, clip, 1});
        }
        animator = rect->GetGameObject().AddComponentWith<Animator>([&](Animator& a) { a.controller = controller; });
        if (labels) {
            MakeWith<RichText>("Text", rect);
            MakeWith<RichText>("Text Helper", rect);
        }
        return rect->GetGameObject().AddComponentWith<CvnHorizontalSelector>([&](CvnHorizontalSelector& s) {
            for (const char* t : {"春", "夏", "秋", "冬"}) s.itemList.push_back({t});
            s.selectorEvent.AddListener([this](int i) { events.push_back(i); });
            if (configure) configure(s);
        });
    }
};

}  // namespace

TEST_F(KitSelectorTest, SetupFindsTheLabelsAndShowsTheDefault) {
    auto* s = MakeSelector([](CvnHorizontalSelector& s) { s.defaultIndex = 2; });
    ASSERT_TRUE(s->label && s->labelHelper);
    EXPECT_EQ(s->selectorAnimator.Get(), animator);
    EXPECT_EQ(s->Index, 2);
    EXPECT_EQ(s->label->GetText(), "秋");
    EXPECT_EQ(s->labelHelper->GetText(), "秋");
    EXPECT_TRUE(events.empty());
}

TEST_F(KitSelectorTest, MissingLabelsSkipTheSetupQuietly) {
    // With no labels the default is not taken over, so `Index` stays 0 although `defaultIndex` is
    // 3.
    auto* s = MakeSelector([](CvnHorizontalSelector& s) { s.defaultIndex = 3; }, false);
    EXPECT_FALSE(s->label);
    EXPECT_EQ(s->Index, 0);
    s->ForwardClick();  // no labels to write: still moves
    EXPECT_EQ(s->Index, 1);
}

TEST_F(KitSelectorTest, ClicksStopAtTheEndsOrWrapWhenLooping) {
    // `from` is the starting index and `expected` the index after one click. A null `state` means
    // the click must be ignored entirely: no move, no event, no animation.
    struct Case {
        const char* name;
        bool loop, invert, forward;
        int from, expected;
        const char* state;
    };
    const Case cases[] = {
        {"previous at 0 without looping is ignored", false, false, false, 0, 0, nullptr},
        {"previous at 0 wraps to the last and plays Previous", true, false, false, 0, 3, "Previous"},
        {"forward at the last without looping is ignored", false, false, true, 3, 3, nullptr},
        {"forward at the last wraps to 0", true, false, true, 3, 0, "Forward"},
        {"inverted forward plays Previous", false, true, true, 1, 2, "Previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, so leftovers from the previous one would break the
        // comparison below.
        events.clear();
        auto* s = MakeSelector([&](CvnHorizontalSelector& s) {
            s.loopSelection = c.loop;
            s.invertAnimation = c.invert;
            s.defaultIndex = c.from;
        });
        // Taken after creation, so anything played during setup is not counted as the click's
        // doing.
        const std::size_t played = animator->PlayedStates().size();
        c.forward ? s->ForwardClick() : s->PreviousClick();
        EXPECT_EQ(s->Index, c.expected);
        if (c.state) {
            EXPECT_EQ(events, std::vector<int>{c.expected});
            EXPECT_EQ(animator->PlayedStates().back(), c.state);
            // After a step the helper label holds the title that was left, while `Index` has
            // already moved on.
            EXPECT_EQ(s->labelHelper->GetText(), s->itemList[c.from].itemTitle);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(animator->PlayedStates().size(), played);
        }
        // Destroying the object and running a frame lets each case start without the previous
        // selector.
        Objects::Destroy(&s->GetGameObject());
        Frame();
    }
}

// The animation depends on whether the target lies after the current index. An equal index counts
// as not after, so it plays Previous, or Forward when inverted, and still raises the event.
TEST_F(KitSelectorTest, NavigateToTheCurrentIndexPlaysPreviousAndRaisesAgain) {
    auto* s = MakeSelector([](CvnHorizontalSelector& s) { s.defaultIndex = 1; });
    s->NavigateToIndex(1);
    EXPECT_EQ(animator->PlayedStates().back(), "Previous");
    s->invertAnimation = true;
    s->NavigateToIndex(1);
    EXPECT_EQ(animator->PlayedStates().back(), "Forward");
    s->NavigateToIndex(2);
    EXPECT_EQ(animator->PlayedStates().back(), "Previous");  // later entry, inverted
    EXPECT_EQ(events, (std::vector<int>{1, 1, 2}));
    // 4 is one past the last of the four items and -1 is before the first; both are ignored and
    // the index stays 2.
    s->NavigateToIndex(4);
    s->NavigateToIndex(-1);
    EXPECT_EQ(s->Index, 2);
    s->ForwardToEnd();
    EXPECT_EQ(s->Index, 3);
    s->PreviousToEnd();
    EXPECT_EQ(s->Index, 0);
}

TEST_F(KitSelectorTest, SetIndexWithoutAnimationAndInvokeAtStart) {
    auto* s = MakeSelector([](CvnHorizontalSelector& s) { s.invokeAtStart = true; });
    const std::size_t played = animator->PlayedStates().size();
    s->SetIndexWithoutAnimation(3);
    EXPECT_EQ(s->label->GetText(), "冬");
    EXPECT_EQ(s->labelHelper->GetText(), "冬");
    EXPECT_EQ(animator->PlayedStates().size(), played);
    Frame();
    // Both events carry 3: the start event is raised no earlier than the first frame, so it
    // reports the index as it is then, not as it was at creation.
    EXPECT_EQ(events, (std::vector<int>{3, 3}));
}
