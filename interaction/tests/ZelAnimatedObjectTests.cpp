/*
 * Runs ZelAnimatedObject in a headless engine at 60 frames a second and reads back the scale and
 * position it leaves on its transform. The object is made disabled, given its values and then
 * enabled, which is when it picks the phase of its swing; from then on the stepped frames move it.
 * With the defaults the scale factor swings between 0.95 and 1.05 with a period of 2 pi / 5, about
 * 1.26 s, and the loops' frame counts leave room for that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessEngine.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelLabelSurfaceItems.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"

namespace zel {
namespace {

using engine::Vec3;

// Builds the objects under test and advances time for them. Both makers return the component
// disabled, so a test has to enable it after setting its fields.
class ZelAnimatedObjectTest : public ::testing::Test {
protected:
    // Made disabled, so that each test sets its values before the first OnEnabled.
    ZelAnimatedObject* Make(Vec3 position = {0, 0, -0.5f}) {
        engine::GameObject* object = engine::Objects::Create("Marker");
        object->GetTransform().SetLocalPosition(position);
        ZelAnimatedObject* ao = object->AddComponent<ZelAnimatedObject>();
        ao->SetEnabled(false);
        return ao;
    }
    // An item at latitude 0, longitude 0 whose scaling component gives it its rest position on the
    // globe's surface.
    ZelAnimatedObject* MakeOnItem(ZelAnimatedObject::eMode mode) {
        engine::GameObject* object = engine::Objects::Create("Item");
        object->AddComponent<ZelGeoLabelSurfaceItem>()->SetLatlong({0, 0});
        object->AddComponent<ZelLatLongSurfaceItemScalingComponent>();
        ZelAnimatedObject* ao = object->AddComponentWith<ZelAnimatedObject>([mode](ZelAnimatedObject& a) { a.mode = mode; });
        ao->SetEnabled(false);
        object->GetTransform().SetLocalPosition(ao->GetLocalPosition());
        return ao;
    }
    void Step(int frames = 1) { engine_.Step(frames, kDt); }
    static constexpr float kDt = 1.0f / 60.0f;
    engine::testing::HeadlessEngine engine_;
};

TEST_F(ZelAnimatedObjectTest, EnablingWithTheDefaultsStartsTheSwingAtTheBaseScale) {
    Step(7);  // any time: the phase is chosen from the time it is shown
    ZelAnimatedObject* ao = Make();
    ao->baseScaleOverride = 2.0f;
    ao->SetEnabled(true);
    Step();
    // One frame of a swing whose factor moves at most 0.05 x 5 per second.
    EXPECT_NEAR(ao->GetTransform().LocalScale().x, 2.0f, 2.0f * 0.25f * kDt + 1e-4f);
    EXPECT_EQ(ao->GetTransform().LocalScale().x, ao->GetTransform().LocalScale().z);
    // It then swells toward the upper scale and shrinks to the lower one.
    float highest = 0, lowest = 10;
    // 120 frames are 2 s, more than one whole period, so both extremes are passed whatever the
    // phase. The start values 0 and 10 lie outside the swing of 1.9 to 2.1.
    for (int i = 0; i < 120; ++i) {
        Step();
        highest = std::max(highest, ao->GetTransform().LocalScale().x);
        lowest = std::min(lowest, ao->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(highest, 2.0f * 1.05f, 1e-3f);
    EXPECT_NEAR(lowest, 2.0f * 0.95f, 1e-3f);
}

TEST_F(ZelAnimatedObjectTest, EndingAtTheTopOfASwellShrinksBackToTheBaseWithinHalfAPeriodThenStops) {
    ZelAnimatedObject* ao = Make();
    ao->SetEnabled(true);
    // Step to the top of the swell: the factor rises for a quarter period (pi / 10 s).
    float previous = 0;
    // Stops on the first frame that is smaller than the one before, so previous holds the peak and
    // the object is already one frame past it. A quarter period is about 19 frames; the cap of 200
    // only ends a loop whose scale never falls.
    for (int i = 0; i < 200; ++i) {
        Step();
        const float now = ao->GetTransform().LocalScale().x;
        if (now < previous) break;
        previous = now;
    }
    ASSERT_GT(previous, 1.049f);
    ao->bUpdateUntilOriginalSize = true;
    const float endedAt = engine::Time::GameTime();
    int frames = 0;
    while (ao->IsEnabled() && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(ao->IsEnabled());
    // The factor passes 1 once every half period, pi / 5 or about 0.63 s, so no phase needs longer
    // than that. One frame is added because the object can stop only when a frame runs.
    EXPECT_LE(engine::Time::GameTime() - endedAt, 0.5f * 2.0f * engine::math::kPi / 5.0f + kDt);
    EXPECT_EQ(ao->GetTransform().LocalScale(), Vec3(1.0f)) << "left at the base scale exactly";
    EXPECT_FALSE(ao->bUpdateUntilOriginalSize) << "cleared when hidden";

    // Disabled, it changes nothing.
    ao->GetTransform().SetLocalScale(Vec3(3.0f));
    Step(10);
    EXPECT_EQ(ao->GetTransform().LocalScale(), Vec3(3.0f));
}

TEST_F(ZelAnimatedObjectTest, BoundsThatDoNotEncloseTheBaseKeepThePhaseAndStopAtTheNextFrame) {
    struct Row {
        const char* name;
        float lower, upper;
    };
    const Row rows[] = {
        {"both below one", 0.8f, 0.9f},
        {"both above one", 1.1f, 1.2f},
        // Equal bounds: the swing is flat, there is no phase to choose and nothing to divide by.
        {"both at one", 1.0f, 1.0f},
        {"equal below one", 0.9f, 0.9f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZelAnimatedObject* ao = Make();
        ao->lowerScale = row.lower;
        ao->upperScale = row.upper;
        ao->timeOffset = 0.25f;
        ao->SetEnabled(true);
        EXPECT_EQ(ao->timeOffset, 0.25f) << "phase left as it was";
        Step();
        const float scale = ao->GetTransform().LocalScale().x;
        EXPECT_TRUE(std::isfinite(scale));
        EXPECT_GE(scale, row.lower - 1e-5f);
        EXPECT_LE(scale, row.upper + 1e-5f);

        // A swing of 0.8 to 0.9 never passes 1, so waiting for the base scale would never end. The
        // request has to finish on the next frame and set the scale to 1 outright.
        ao->bUpdateUntilOriginalSize = true;
        Step();
        EXPECT_FALSE(ao->IsEnabled());
        EXPECT_EQ(ao->GetTransform().LocalScale(), Vec3(1.0f));
    }
}

TEST_F(ZelAnimatedObjectTest, HidingPutsTheObjectBackAtItsRestPosition) {
    ZelAnimatedObject* ao = Make({0, 0, -0.5f});
    ao->SetEnabled(true);
    Step(5);
    // The request is still pending when the object is disabled by hand, so this shows that hiding
    // clears it even in mid-swing.
    ao->bUpdateUntilOriginalSize = true;
    ao->SetEnabled(false);
    EXPECT_FALSE(ao->bUpdateUntilOriginalSize);
    EXPECT_EQ(ao->GetTransform().LocalPosition(), Vec3(0, 0, -0.5f));
}

TEST_F(ZelAnimatedObjectTest, RaiseAndBreatheRisesByOnePercentOfTheRestDistanceInTheRiseTimeThenBreathes) {
    ZelAnimatedObject* ao = MakeOnItem(ZelAnimatedObject::eMode::raiseAndBreathing);
    const Vec3 rest = ao->GetLocalPosition();
    ASSERT_NEAR(glm::length(rest), 0.5f, 1e-5f);
    ASSERT_EQ(ao->optionalScalingComponent, ao->GetGameObject().GetComponent<ZelLatLongSurfaceItemScalingComponent>());
    ao->SetEnabled(true);
    int risingFrames = 0;
    // The rise is 1% of 0.5, from 0.5 to 0.505, in 0.4 s or 24 frames. The scale is checked before
    // each step, so the check covers the frames up to the one that reaches the height.
    while (glm::length(ao->GetTransform().LocalPosition()) < 0.5f * 1.01f && risingFrames < 100) {
        EXPECT_EQ(ao->GetTransform().LocalScale(), Vec3(1.0f)) << "no breathing while rising";
        Step();
        ++risingFrames;
    }
    EXPECT_NEAR(risingFrames * kDt, 0.4f, 2 * kDt);
    const Vec3 raised = ao->GetTransform().LocalPosition();
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(raised), glm::normalize(rest))), 0.0f, 1e-5f) << "straight outward";
    // Ten frames are 0.17 s, well inside the first half period of 0.63 s, so a breath that started
    // at the base cannot be back at 1 when it is checked.
    Step(10);
    EXPECT_NE(ao->GetTransform().LocalScale(), Vec3(1.0f)) << "breathing once raised";
    EXPECT_EQ(ao->GetTransform().LocalPosition(), raised) << "and staying at its height";

    ao->SetEnabled(false);
    EXPECT_EQ(ao->GetTransform().LocalPosition(), rest) << "back at rest when hidden";
}

TEST_F(ZelAnimatedObjectTest, BreathingAndWaveLiftsTheObjectOutwardOnlyWhileItIsSwollen) {
    ZelAnimatedObject* ao = MakeOnItem(ZelAnimatedObject::eMode::breathingAndWave);
    const float restDistance = glm::length(ao->GetLocalPosition());
    ao->SetEnabled(true);
    float highest = 0;
    // The lift is a share of the rest distance: at scale 1.03 it is 0.03, which puts an object
    // resting at 0.5 at 0.515. Below scale 1 the lift stays at 0 and does not turn negative.
    for (int i = 0; i < 120; ++i) {
        Step();
        const float scale = ao->GetTransform().LocalScale().x;
        const float lift = glm::length(ao->GetTransform().LocalPosition()) / restDistance - 1.0f;
        highest = std::max(highest, lift);
        if (scale <= 1.0f) {
            EXPECT_NEAR(lift, 0.0f, 1e-6f) << "at rest while not swollen, frame " << i;
        } else {
            // h runs from 0 at the base size to 0.05 at the upper scale.
            EXPECT_NEAR(lift, (scale - 1.0f) / 0.05f * 0.05f, 1e-4f) << "frame " << i;
        }
    }
    EXPECT_NEAR(highest, 0.05f, 1e-3f);
}

}  // namespace
}  // namespace zel
