/*
 * Drives zoom-dependent fading by hand and checks what it leaves behind: the alpha in a material,
 * the renderer or root object switched on or off, and the signal that asks for items to be placed
 * again. Tests give a control a zoom-to-alpha curve, report a new and a previous zoom to it, then
 * step the headless engine, since a running fade advances with the frames. The fixture keeps the
 * renderer and material of the surfaces it made last, so a test can read the result without going
 * through the control.
 */
#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelFadableObject.h"

namespace zel {
namespace {

using engine::Material;

// Maps zoom 0 to the first alpha and zoom 1 to the second, linearly between: Curve(1, 0) gives
// 0.75 at zoom 0.25.
std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> Curve(float atWidest, float atClosest) {
    return std::make_shared<Corvana::Math::CvnAnimationCurveAsset>(engine::AnimationCurve::Linear(0, atWidest, 1, atClosest));
}

float AlphaOf(const std::shared_ptr<Material>& m) { return m->GetColor(Material::kColor).a; }

struct DirtyCounter {
    int count = 0;
    void On() { ++count; }
};

class FadableObjectTest : public ::testing::Test {
protected:
    // Each call overwrites the fixture's renderer and material, so after a second call
    // AlphaOf(material) reads the newer object.
    ZelColoredSurfacesFadingControl* MakeSurfaces(float alpha) {
        engine::GameObject* object = engine::Objects::Create("Surfaces");
        renderer = object->AddComponent<engine::SpriteRenderer>();
        auto* fading = object->AddComponent<ZelColoredSurfacesFadingControl>();
        material = std::make_shared<Material>("Zel/CountryColoredAlpha");
        material->SetColor(Material::kColor, engine::Color(0.2f, 0.4f, 0.6f, alpha));
        // The same material is listed twice, so the checks also hold for a list with a duplicate
        // entry.
        fading->UpdateSharedColorSurfaceMaterials({material, material});
        fading->zoomLevelToAlphaCurve = Curve(1, 0);
        return fading;
    }
    // Steps of 0.05 s until the fade ends; how many it took.
    int StepsUntilDone(ZelFadableObject* fading) {
        int steps = 0;
        // The cap of 100 steps (5 s) keeps a fade that does not end from hanging the test run.
        while (fading->IsFading() && steps < 100) {
            engine_.Step(1, 0.05f);
            ++steps;
        }
        return steps;
    }
    engine::testing::HeadlessEngine engine_;
    engine::SpriteRenderer* renderer = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(FadableObjectTest, AZoomChangeFadesInSmallStepsAndEndsExactlyOnTheTarget) {
    auto* fading = MakeSurfaces(1);
    // The first argument is the new zoom, the second the previous one.
    fading->OnZoomLevelChanged(1, 0);  // target 0
    ASSERT_TRUE(fading->IsFading());
    float previous = 1;
    int steps = 0;
    while (fading->IsFading() && steps < 100) {
        engine_.Step(1, 0.05f);
        ++steps;
        EXPECT_LE(AlphaOf(material), previous) << "fades out monotonically";
        previous = AlphaOf(material);
    }
    // 0.8 / 0.05 gives 16 steps; up to two more are accepted, as summed float steps can fall just
    // short of the duration.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 18) << "0.8 s in steps of 0.05 s";
    // Compared exactly, because the last step has to write the target itself and not a value close
    // to it.
    EXPECT_EQ(AlphaOf(material), 0.0f);
    EXPECT_FALSE(renderer->IsEnabled()) << "nothing drawn at alpha 0";
    EXPECT_FLOAT_EQ(material->GetColor(Material::kColor).g, 0.4f) << "the colour is kept";

    // The curve gives 0.5 at zoom 0.5. The renderer was switched off at alpha 0, so this fade must
    // also switch it on again.
    fading->OnZoomLevelChanged(0.5f, 1);  // back up to 0.5
    StepsUntilDone(fading);
    EXPECT_FLOAT_EQ(AlphaOf(material), 0.5f);
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(FadableObjectTest, TheStartNoticeSetsAtOnceAndAnEqualTargetLeavesARunningFade) {
    auto* fading = MakeSurfaces(1);
    // A previous zoom of -1 marks the start notice. The target is 1 - 0.25 = 0.75, and it is in
    // the material before any frame is stepped.
    fading->OnZoomLevelChanged(0.25f, -1);
    EXPECT_FLOAT_EQ(AlphaOf(material), 0.75f) << "no fade at scene start";
    EXPECT_FALSE(fading->IsFading());
    // Switched off behind the control's back: the repeated notice has the same target alpha, so
    // only a full reapplication turns the renderer on again.
    renderer->SetEnabled(false);
    fading->OnZoomLevelChanged(0.25f, -1);
    EXPECT_TRUE(renderer->IsEnabled()) << "applied also when the alpha is the same";

    fading->OnZoomLevelChanged(1, 0.25f);
    engine_.Step(1, 0.05f);
    ASSERT_TRUE(fading->IsFading());
    const float during = AlphaOf(material);
    // On this curve alpha is 1 - zoom, so zoom 1 - during maps back to during: with 0.7 in the
    // material, zoom 0.3 asks for 0.7. The fade towards 0 must not be stopped by that, hence the
    // final alpha of 0.
    fading->OnZoomLevelChanged(1.0f - during, 1);  // its target is the present alpha
    EXPECT_TRUE(fading->IsFading()) << "the running fade goes on";
    StepsUntilDone(fading);
    EXPECT_EQ(AlphaOf(material), 0.0f);
}

TEST_F(FadableObjectTest, AFadeWithNothingToFadeEndsAtOnce) {
    // No material: the alpha reads -1 whatever is written.
    auto* fading = MakeSurfaces(1);
    // Replaces the two entries set by MakeSurfaces with an empty list.
    fading->UpdateSharedColorSurfaceMaterials({});
    fading->OnZoomLevelChanged(1, 0);
    EXPECT_LE(StepsUntilDone(fading), 1);
    EXPECT_FALSE(fading->IsFading());

    // No time to fade in.
    auto* instant = MakeSurfaces(0);
    // The surfaces start at alpha 0 and the curve gives 1 at zoom 0, so this is a fade in and
    // fadeInDuration applies. With a duration of 0 the call itself writes the target; no step is
    // run.
    instant->fadeInDuration = 0;
    instant->OnZoomLevelChanged(0, 1);
    EXPECT_FALSE(instant->IsFading());
    EXPECT_EQ(AlphaOf(material), 1.0f);
}

TEST_F(FadableObjectTest, TheCityLayerReplacesItemsAtEveryStepInAndHidesOnlyAtTheLastStepOut) {
    engine::GameObject* root = engine::Objects::Create("Cities");
    engine::GameObject* city = engine::Objects::Create("City", &root->GetTransform());
    auto* dot = engine::Objects::Create("Dot", &city->GetTransform())->AddComponent<engine::SpriteRenderer>();
    auto dotMaterial = std::make_shared<Material>("Sprites/Default");
    // Starts at the alpha the rising curve below gives for zoom 0, so the first zoom change is a
    // full fade from 0 to 1.
    dotMaterial->SetColor(Material::kColor, engine::Color(1, 1, 1, 0));
    dot->SetSharedMaterial(dotMaterial);
    auto* fading = engine::Objects::Create("CityFading")->AddComponent<ZelCitySurfaceItemsFadingControl>();
    fading->markersRoot = root;
    fading->zoomLevelToAlphaCurve = Curve(0, 1);
    float signs = -1;
    fading->setVisibleSignsAlpha = [&signs](float a) { signs = a; };
    DirtyCounter dirty;
    engine::Signals::Get<SurfaceItemsForceDirtySignal>().AddListener(&dirty, &DirtyCounter::On);

    fading->OnZoomLevelChanged(1, 0);
    const int steps = StepsUntilDone(fading);
    EXPECT_EQ(AlphaOf(dotMaterial), 1.0f);
    EXPECT_EQ(signs, 1.0f) << "the signs follow";
    EXPECT_EQ(dirty.count, steps + 1) << "every step and the final one re-place the items";

    fading->OnZoomLevelChanged(0, 1);
    int shownSteps = 0;
    while (fading->IsFading()) {
        engine_.Step(1, 0.05f);
        // Checked after the step, because the step that ends the fade is the one that may hide the
        // root.
        if (fading->IsFading()) {
            EXPECT_TRUE(root->IsActiveSelf()) << "still shown before the last step";
            ++shownSteps;
        }
    }
    // Proves that the loop above really saw a gradual fade; one that ended at once would pass
    // without a single check of the root.
    EXPECT_GT(shownSteps, 10);
    EXPECT_FALSE(root->IsActiveSelf());
    // The counter lives in this function, so it has to be unhooked before the function returns.
    engine::Signals::Get<SurfaceItemsForceDirtySignal>().RemoveListener(&dirty, &DirtyCounter::On);
}

}  // namespace
}  // namespace zel
