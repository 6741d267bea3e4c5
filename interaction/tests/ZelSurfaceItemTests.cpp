/*
 * Checks when items on the globe's surface draw, when they recompute their transform, and where
 * that puts them. Theme and map mode conditions are bit masks, tested first as single flags and
 * then as three-state votes by a group and by an item. Tests that need a live item use a fixture
 * with a headless engine and a camera on the -z side. Updates reach an item through a broadcast
 * signal or a direct UpdateTransform call, while visibility needs a render step first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel {
namespace {

using engine::Vec2;
using engine::Vec3;
using Theme = eEarthTheme;
using Mode = eGeographyEarthMode;
using ITheme = eIndividualSurfaceItemThemeDrawCondition;
using IMode = eIndividualSurfaceItemGeographyEarthModeDrawCondition;
using GTheme = eGroupSurfaceItemThemeDrawCondition;
using GMode = eGroupSurfaceItemGeographyEarthModeDrawCondition;
constexpr auto NotSet = eTriStateBoolean::NotSet;
constexpr auto False = eTriStateBoolean::False;
constexpr auto True = eTriStateBoolean::True;

// Group and individual enums are shifted against each other, so each helper must map a theme or
// mode to the bit of its own enum. None and Count are not real choices and match nothing, even in
// a condition with every bit set (~0).
TEST(SurfaceItemDrawConditionTest, AFlagTestIsTrueOnlyWhenTheValueHasAFlagInsideTheCondition) {
    struct Row {
        const char* name;
        bool got, expected;
    } rows[] = {
        {"group knowledge in knowledge", GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(GTheme::KnowledgeEarth, Theme::KnowledgeEarth), true},
        {"group primordial in knowledge+primordial",
         GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(GTheme::KnowledgeEarth | GTheme::PrimordialEarth, Theme::PrimordialEarth), true},
        {"group history not in knowledge", GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(GTheme::KnowledgeEarth, Theme::HistoryEarth), false},
        {"group theme None has no flag", GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(static_cast<GTheme>(~0), Theme::None), false},
        {"group theme Count has no flag", GroupSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(static_cast<GTheme>(~0), Theme::Count), false},
        {"group twelve months", GroupSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(GMode::TwelveMonthsMapMode, Mode::TwelveMonthsMapMode), true},
        {"group water not in political", GroupSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(GMode::PoliticalMapMode, Mode::WaterMapMode), false},
        {"group mode None has no flag", GroupSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(static_cast<GMode>(~0), Mode::None), false},
        // An individual flag sits one bit above the group's: the group's knowledge bit is the
        // individual UseMasterSetting bit.
        {"individual knowledge is bit 1", IndividualSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(ITheme::KnowledgeEarth, Theme::KnowledgeEarth), true},
        {"individual master bit is no theme", IndividualSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(ITheme::UseMasterSetting, Theme::KnowledgeEarth), false},
        {"individual primordial", IndividualSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(ITheme::PrimordialEarth, Theme::PrimordialEarth), true},
        {"individual theme None", IndividualSurfaceItemThemeDrawConditionExtension::HasEarthThemeFlag(static_cast<ITheme>(~0), Theme::None), false},
        {"individual twelve months is bit 5", IndividualSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(IMode::TwelveMonthsMapMode, Mode::TwelveMonthsMapMode), true},
        {"individual default 30 lacks twelve months", IndividualSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(static_cast<IMode>(30), Mode::TwelveMonthsMapMode), false},
        {"individual mode Count", IndividualSurfaceItemGeographyEarthModeDrawConditionExtension::HasGeographyEarthModeFlag(static_cast<IMode>(~0), Mode::Count), false},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
}

// Outside geography the theme flag alone decides. In geography a mode of None gives NotSet, even
// for a group without the geography flag. With a real mode both flags are needed, so a knowledge
// group that has NightMapMode still gets False.
TEST(SurfaceItemDrawConditionTest, TheGroupDecisionFollowsThemeThenGeographyMode) {
    struct Row {
        const char* name;
        Theme theme;
        Mode mode;
        GTheme themeCondition;
        GMode modeCondition;
        eTriStateBoolean expected;
    } rows[] = {
        {"knowledge group in knowledge", Theme::KnowledgeEarth, Mode::None, GTheme::KnowledgeEarth, GMode::PoliticalMapMode, True},
        {"knowledge group in history", Theme::HistoryEarth, Mode::None, GTheme::KnowledgeEarth, GMode::PoliticalMapMode, False},
        {"geography with mode None", Theme::GeographyEarth, Mode::None, GTheme::GeographyEarth, GMode::PoliticalMapMode, NotSet},
        {"geography mode None, group not geographic", Theme::GeographyEarth, Mode::None, GTheme::KnowledgeEarth, GMode::PoliticalMapMode, NotSet},
        {"geography mode in the group", Theme::GeographyEarth, Mode::NightMapMode, GTheme::GeographyEarth, GMode::NightMapMode | GMode::PoliticalMapMode, True},
        {"geography mode outside the group", Theme::GeographyEarth, Mode::WaterMapMode, GTheme::GeographyEarth, GMode::NightMapMode, False},
        {"group not geographic", Theme::GeographyEarth, Mode::NightMapMode, GTheme::KnowledgeEarth, GMode::NightMapMode, False},
        {"theme None", Theme::None, Mode::None, static_cast<GTheme>(15), GMode::PoliticalMapMode, False},
        {"children setting does not decide", Theme::HistoryEarth, Mode::None, GTheme::UseChildrenSetting | GTheme::KnowledgeEarth, GMode::PoliticalMapMode, False},
    };
    // The function is static, so no manager or engine has to exist. The theme None row sets the
    // four lowest bits (15 = 1 + 2 + 4 + 8) and still expects False.
    for (const Row& row : rows)
        EXPECT_EQ(ZelMainSceneSurfaceItemManager::HasCurrentThemeModeFlag(row.theme, row.mode, row.themeCondition, row.modeCondition), row.expected)
            << row.name;
}

// A latitude/longitude item drawn by a small sprite, counting its updates.
class TestItem : public ZelBillboardSurfaceItem {
public:
    engine::SpriteRenderer* sr = nullptr;
    int updates = 0;
    void OnCreated() override {
        // Looked up before the base creation code runs, so that GetRenderer already has its answer
        // if that code asks. The SpriteRenderer must therefore be on the object before this
        // component is added, as in Make.
        sr = GetGameObject().GetComponent<engine::SpriteRenderer>();
        ZelBillboardSurfaceItem::OnCreated();
    }
    engine::Renderer* GetRenderer() const override { return sr; }
    void UpdateTransform(float zoom) override {
        ++updates;
        ZelBillboardSurfaceItem::UpdateTransform(zoom);
    }
};

// Gives each test its own engine, a main camera and a way to build items. Items stand on a sphere
// of radius 0.5 round the origin, so the camera at z = -3 faces the side at longitude 180.
class SurfaceItemTest : public ::testing::Test {
protected:
    // Creating objects here works because engine_ is a member and so is constructed before this
    // body runs.
    SurfaceItemTest() {
        engine::GameObject* cameraObject = engine::Objects::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->GetTransform().SetLocalPosition({0, 0, -3});
    }
    TestItem* Make(Vec2 latlon, ItemUpdateTransformCondition condition) {
        engine::GameObject* object = engine::Objects::Create("Item");
        auto* sr = object->AddComponent<engine::SpriteRenderer>();
        sr->sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(8, 8));
        TestItem* item = object->AddComponent<TestItem>();
        item->transformToUpdateCondition = condition;
        item->SetLatlong(latlon);
        // Placed by hand, so the item stands on the sphere without an UpdateTransform call.
        // Latitude 0 and longitude 180 give (0, 0, -0.5).
        object->GetTransform().SetLocalPosition(item->DefaultSphereLocation());
        return item;
    }
    // The zoom is fixed at 0.5 because the tests that broadcast count the updates and do not look
    // at the resulting transform.
    static void Broadcast(ItemsTransformUpdateRule rule) { engine::Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().Dispatch(rule, 0.5f); }
    engine::testing::HeadlessEngine engine_;
};

TEST_F(SurfaceItemTest, EachBroadcastRuleUpdatesTheConditionsItAdmits) {
    using C = ItemUpdateTransformCondition;
    using R = ItemsTransformUpdateRule;
    // Longitude 180 faces the camera at -z.
    const Vec2 front{0, 180};
    TestItem* essential = Make(front, C::Essential);
    TestItem* visible = Make(front, C::Visible);
    TestItem* hiddenVisible = Make(front, C::Visible);
    hiddenVisible->GetTransform().SetLocalPosition({0, 0, -5});  // behind the camera: off screen
    TestItem* invisible = Make(front, C::Invisible);
    TestItem* clean = Make(front, C::AlwaysClean);
    engine_.Step();  // the render step marks what the camera sees
    // Asserted rather than expected, because the visible and hiddenVisible columns below mean
    // nothing unless one item is on screen and the other is not.
    ASSERT_TRUE(visible->IsVisible());
    ASSERT_FALSE(hiddenVisible->IsVisible());

    // Each row keeps what the row before admitted and adds to it: nothing, then Essential, then
    // Visible items on screen, then off-screen and Invisible ones. AlwaysClean stays at 0 even
    // under the widest rule.
    struct Row {
        R rule;
        int essential, visible, hiddenVisible, invisible, clean;
    } rows[] = {
        {R::NotDirty, 0, 0, 0, 0, 0},
        {R::EssentialItemsToUpdate, 1, 0, 0, 0, 0},
        {R::EssentialAndVisibleItemsToUpdate, 1, 1, 0, 0, 0},
        {R::AllItemsExceptAlwaysCleanToUpdate, 1, 1, 1, 1, 0},
    };
    for (const Row& row : rows) {
        // Counts add up over broadcasts, so they go back to 0 for each rule.
        for (TestItem* item : {essential, visible, hiddenVisible, invisible, clean}) item->updates = 0;
        Broadcast(row.rule);
        const int rule = static_cast<int>(row.rule);
        EXPECT_EQ(essential->updates, row.essential) << "rule " << rule;
        EXPECT_EQ(visible->updates, row.visible) << "rule " << rule;
        EXPECT_EQ(hiddenVisible->updates, row.hiddenVisible) << "rule " << rule;
        EXPECT_EQ(invisible->updates, row.invisible) << "rule " << rule;
        EXPECT_EQ(clean->updates, row.clean) << "rule " << rule;
    }

    // A disabled item hears no broadcast; enabled again it does.
    essential->SetEnabled(false);
    essential->updates = 0;
    Broadcast(R::AllItemsExceptAlwaysCleanToUpdate);
    EXPECT_EQ(essential->updates, 0);
    // The broadcast missed while disabled is not made up for: the count of 1 comes from the second
    // broadcast alone, and enabling adds no update.
    essential->SetEnabled(true);
    Broadcast(R::AllItemsExceptAlwaysCleanToUpdate);
    EXPECT_EQ(essential->updates, 1);
}

TEST_F(SurfaceItemTest, VisibilityNeedsTheRendererSeenAndTheFacingHemisphereWhoseEdgeCounts) {
    TestItem* item = Make({0, 180}, ItemUpdateTransformCondition::Visible);
    EXPECT_FALSE(item->IsVisible()) << "not rendered before the first render step";
    engine_.Step();
    EXPECT_TRUE(item->IsVisible());
    // No globe interaction: the visible middle is the origin, so every dot product is 0, which
    // counts as facing the viewer (the terminator is visible).
    item->GetTransform().SetLocalPosition({0.5f, 0, 0});
    // Another step renders the item at its new place, to the side but still in view, so the check
    // tests the edge of the hemisphere and not an old frame.
    engine_.Step();
    EXPECT_TRUE(item->IsVisible());
    item->GetGameObject().SetActive(false);
    EXPECT_FALSE(item->IsVisible());
}

// markerUpVector blends from the radial direction at the item to the world's up, weighted by the
// ramp curve at the given zoom.
TEST_F(SurfaceItemTest, ABillboardStandsOnTheSurfaceZoomedOutAndKeepsTheScreenVerticalZoomedIn) {
    TestItem* item = Make({0, 180}, ItemUpdateTransformCondition::Essential);
    item->zoomLevelToMarkerUpVectorRampCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);  // clamped to 1 above 0.5
    item->GetTransform().SetLocalPosition({0, 0, -0.5f});
    item->UpdateTransform(0);
    EXPECT_NEAR(glm::length(item->markerUpVector - Vec3(0, 0, -1)), 0, 1e-5f) << "radial up";
    // The curve gives 2 x 0.25 = 0.5, and half of (0, 0, -1) plus half of (0, 1, 0) is (0, 0.5,
    // -0.5). The blend is not normalised: its length is about 0.71.
    item->UpdateTransform(0.25f);
    EXPECT_NEAR(glm::length(item->markerUpVector - Vec3(0, 0.5f, -0.5f)), 0, 1e-5f) << "half way";
    // The curve alone would give 1.8, and without the clamp the blend would overshoot to (0, 1.8,
    // 0.8).
    item->UpdateTransform(0.9f);
    EXPECT_NEAR(glm::length(item->markerUpVector - Vec3(0, 1, 0)), 0, 1e-5f) << "clamped to world up";
    // It faces the camera: its forward axis points from the item to the camera.
    const Vec3 toCamera = glm::normalize(Vec3(0, 0, -3) - Vec3(0, 0, -0.5f));
    // Two unit vectors have a dot product of 1 when they point the same way. This reads the result
    // of the 0.9 update, where up is at right angles to the view direction (0, 0, -1).
    EXPECT_NEAR(glm::dot(item->GetTransform().Forward(), toCamera), 1, 1e-4f);

    // At the globe's centre the radial up is the zero vector before the ramp.
    item->GetTransform().SetLocalPosition({0, 0, 0});
    // The centre has no radial direction, and dividing by its zero length would give NaN, which
    // fails the check below. With a zero radial part the half weight leaves (0, 0.5, 0).
    item->UpdateTransform(0.25f);
    EXPECT_NEAR(glm::length(item->markerUpVector - Vec3(0, 0.5f, 0)), 0, 1e-6f);
}

// The master bit outranks the item's own flags: with it set the vote is NotSet even where they
// match. Without it the item votes like a group, by theme and then, in geography, by mode.
TEST_F(SurfaceItemTest, TheItemsOwnVoteDefersUnderMasterSettingAndOtherwiseFollowsItsFlags) {
    TestItem* item = Make({0, 0}, ItemUpdateTransformCondition::Essential);
    struct Row {
        const char* name;
        ITheme themeCondition;
        IMode modeCondition;
        Theme theme;
        Mode mode;
        eTriStateBoolean expected;
    } rows[] = {
        {"master setting in knowledge", ITheme::UseMasterSetting | ITheme::KnowledgeEarth, IMode::PoliticalMapMode, Theme::KnowledgeEarth, Mode::None, NotSet},
        {"master setting in geography", ITheme::UseMasterSetting | ITheme::GeographyEarth, IMode::PoliticalMapMode, Theme::GeographyEarth, Mode::PoliticalMapMode, NotSet},
        {"knowledge item in knowledge", ITheme::KnowledgeEarth, IMode::PoliticalMapMode, Theme::KnowledgeEarth, Mode::None, True},
        {"knowledge item in history", ITheme::KnowledgeEarth, IMode::PoliticalMapMode, Theme::HistoryEarth, Mode::None, False},
        {"theme None", static_cast<ITheme>(30), IMode::PoliticalMapMode, Theme::None, Mode::None, False},
        {"geography mode None", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::None, NotSet},
        {"default modes: political", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::PoliticalMapMode, True},
        {"default modes: satellite", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::SatelliteMapMode, True},
        {"default modes: night", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::NightMapMode, True},
        {"default modes: water", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::WaterMapMode, True},
        {"default modes: twelve months", ITheme::GeographyEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::TwelveMonthsMapMode, False},
        {"mode flag without the geography theme", ITheme::KnowledgeEarth, static_cast<IMode>(30), Theme::GeographyEarth, Mode::PoliticalMapMode, False},
    };
    for (const Row& row : rows) {
        item->themeDrawCondition = row.themeCondition;
        item->geoEarthModeDrawCondition = row.modeCondition;
        EXPECT_EQ(item->ShouldDrawForThemeForSelf(row.theme, row.mode), row.expected) << row.name;
    }
    // A fresh item is needed because the loop has overwritten the first one's conditions. 30 = 2 +
    // 4 + 8 + 16 sets bits 1 to 4, which cover political, satellite, night and water; twelve
    // months is bit 5 (32) and stays out.
    EXPECT_EQ(static_cast<int>(Make({0, 0}, ItemUpdateTransformCondition::Essential)->geoEarthModeDrawCondition), 30) << "the default modes";
}

// The final scale is the curve's value at the zoom times itemOverallScaling. It becomes the local
// scale and also lifts the item off the sphere, by the factor 1 + scale x (itemSize + itemOffset).
TEST_F(SurfaceItemTest, TheScalingComponentSizesAndRaisesItsItemForTheZoom) {
    engine::GameObject* object = engine::Objects::Create("Scaled");
    object->AddComponent<engine::SpriteRenderer>();
    TestItem* item = object->AddComponent<TestItem>();
    auto* scaling = object->AddComponent<ZelLatLongSurfaceItemScalingComponent>();
    ASSERT_EQ(item->scalingComponent, scaling) << "linked whichever is made first";
    ASSERT_EQ(scaling->surfaceItem, item);
    // The curve falls from 2 at zoom 0 to 1 at zoom 1, so the overall factor of 0.5 gives final
    // scales of 1.0 and 0.5.
    scaling->zoomLevelToLocalScaleCurve = engine::AnimationCurve::Linear(0, 2, 1, 1);
    scaling->itemOverallScaling = 0.5f;
    scaling->itemSize = 0.1f;
    scaling->itemOffset = 0.02f;
    item->SetLatlong({0, 180});  // (0, 0, -0.5)
    EXPECT_FLOAT_EQ(scaling->GetFinalScale(0), 1.0f);
    EXPECT_FLOAT_EQ(scaling->GetFinalScale(1), 0.5f);

    // Scale 1.0 and 0.1 + 0.02 = 0.12 give z = -0.5 x 1.12 = -0.56.
    item->UpdateTransform(0);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().z, -0.5f * (1 + 1.0f * 0.12f), 1e-6f);
    // Scale 0.5 gives z = -0.5 x 1.06 = -0.53. The lift starts from the sphere each time; built on
    // the previous -0.56 it would reach about -0.594.
    item->UpdateTransform(1);
    EXPECT_NEAR(object->GetTransform().LocalPosition().z, -0.5f * (1 + 0.5f * 0.12f), 1e-6f);

    // With this set, an update leaves even a position far off the sphere alone. The scale still
    // follows the zoom: it was 0.5 after the last update and must return to 1.0.
    scaling->dontChangePositionWhenScaleChanges = true;
    object->GetTransform().SetLocalPosition({1, 2, 3});
    item->UpdateTransform(0);
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vec3(1, 2, 3)) << "keeps its position, only scales";
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().y, 1.0f);
}

}  // namespace
}  // namespace zel
