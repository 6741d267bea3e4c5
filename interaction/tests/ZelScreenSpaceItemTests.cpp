/*
 * Checks that the screen-space item manager fills its object pools by theme and that history
 * labels show and scale themselves correctly. The fixture registers the templates by name, builds
 * the theme manager, three empty pools and the item manager that holds them, and steps once so
 * they start. EnterTheme then drives a theme change until the ended signal sets a flag, and Made
 * reads how far a pool has been filled. A label exists only after the history theme has been
 * entered, so the label test begins there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"

namespace zel {
namespace {

using Corvana::Core::CvnObjectPool;
using engine::GameObject;

class ZelScreenSpaceItemTest : public ::testing::Test {
public:
    // Which theme ended does not matter here: EnterTheme clears the flag before each change, so a
    // set flag belongs to the change just asked for.
    void OnEnded(eEarthTheme) { ended_ = true; }

protected:
    ZelScreenSpaceItemTest() {
        // The pools know their objects by template name alone, so the names have to be registered
        // before a theme change fills a pool. The label component comes last because it looks up
        // its rect transform when it is created. Its curve runs from 1 at zoom 0 to 2 at zoom 1.
        engine::Engine::Get().Templates().Register("HistoryLabel", [](GameObject& o) {
            o.AddComponent<engine::ui::RectTransform>();
            o.AddComponent<engine::ui::Text>();
            o.AddComponent<ZelHistoryLabelScreenSpaceItem>()->scaleCurve =
                Corvana::Math::CvnAnimationCurveAsset(engine::AnimationCurve::Linear(0, 1, 1, 2));
        });
        engine::Engine::Get().Templates().Register("Box", [](GameObject&) {});
        themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        GameObject* object = engine::Objects::Create("ScreenSpaceItems");
        // The three sizes differ, so a pool filled in place of another would show in the counts.
        labels = MakePool(*object, "HistoryLabel", 3);
        placeBoxes = MakePool(*object, "Box", 2);
        eventBoxes = MakePool(*object, "Box", 4);
        manager = object->AddComponentWith<ZelMainSceneScreenSpaceItemManager>([&](ZelMainSceneScreenSpaceItemManager& m) {
            m.historyAtlasLabelsPool = labels;
            m.historyPlaceItemBoxPool = placeBoxes;
            m.primordialEventItemBoxPool = eventBoxes;
        });
        engine::Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &ZelScreenSpaceItemTest::OnEnded);
        engine_.Step();
    }
    // The listener is taken off in the destructor's body, which runs before the members are
    // destroyed, so the engine is still there and the signal is not left with a pointer to a dead
    // fixture.
    ~ZelScreenSpaceItemTest() override {
        engine::Signals::Get<ThemeChangeEndedSignal>().RemoveListener(this, &ZelScreenSpaceItemTest::OnEnded);
    }
    static CvnObjectPool* MakePool(GameObject& parent, const std::string& tpl, int amount) {
        GameObject* object = engine::Objects::Create(tpl + "Pool");
        object->GetTransform().SetParent(&parent.GetTransform());
        return object->AddComponentWith<CvnObjectPool>([&](CvnObjectPool& pool) {
            pool.objectToPool = tpl;
            pool.amountToPool = amount;
            // With filling at the start switched off, a filled pool can be put down to the
            // manager's reaction to a theme.
            pool.spawnPoolAtStart = false;
        });
    }
    // Gives -1 for a pool that was never filled, which keeps it apart from one filled with no
    // objects, where the answer would be 0.
    static int Made(const CvnObjectPool* pool) {
        return pool->PooledObjects() ? static_cast<int>(pool->PooledObjects()->size()) : -1;
    }
    // Sets the theme and steps until the change has ended.
    void EnterTheme(eEarthTheme theme) {
        // Cleared before the theme is set, so an end signalled during the call itself is not lost.
        ended_ = false;
        themes->SetTheme(theme);
        // The limit of 30 steps keeps a change that never ends from hanging the run; the caller
        // then finds the flag still false.
        for (int i = 0; i < 30 && !ended_; ++i) engine_.Step();
    }

    engine::testing::HeadlessEngine engine_;
    ZelEarthThemeManager* themes = nullptr;
    ZelMainSceneScreenSpaceItemManager* manager = nullptr;
    CvnObjectPool* labels = nullptr;
    CvnObjectPool* placeBoxes = nullptr;
    CvnObjectPool* eventBoxes = nullptr;
    bool ended_ = false;
};

// The rows share one scene and build on each other, so their order matters: the first history
// entry brings the labels to 3 and the place boxes to 2, the first primordial entry brings the
// event boxes to 4, and from then on no count may move.
TEST_F(ZelScreenSpaceItemTest, EachPoolIsFilledOnceOnTheFirstEntryIntoItsThemeAndEveryChangeStillEnds) {
    EXPECT_EQ(ZelScreenSpaceItem::ScreenSpaceItemManager(), manager);

    struct Row {
        eEarthTheme theme;
        int labels, placeBoxes, eventBoxes;  // -1: not filled
    };
    const Row rows[] = {
        {eEarthTheme::KnowledgeEarth, -1, -1, -1},
        {eEarthTheme::GeographyEarth, -1, -1, -1},
        {eEarthTheme::HistoryEarth, 3, 2, -1},
        {eEarthTheme::KnowledgeEarth, 3, 2, -1},
        {eEarthTheme::HistoryEarth, 3, 2, -1},  // the second entry fills nothing again
        {eEarthTheme::PrimordialEarth, 3, 2, 4},
        {eEarthTheme::HistoryEarth, 3, 2, 4},
        {eEarthTheme::PrimordialEarth, 3, 2, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.theme));
        EnterTheme(row.theme);
        EXPECT_TRUE(ended_) << "the manager's part of the change is balanced";
        // A count above zero would mean that some participant took part in the change and never
        // reported that it was done.
        EXPECT_EQ(themes->BusyCount(), 0);
        EXPECT_EQ(Made(labels), row.labels);
        EXPECT_EQ(Made(placeBoxes), row.placeBoxes);
        EXPECT_EQ(Made(eventBoxes), row.eventBoxes);
    }
    // The pooled objects wait inactive under their pool.
    for (const auto& ref : *labels->PooledObjects()) {
        // The pool holds references that can turn null, so each is checked before it is used.
        ASSERT_NE(ref.Get(), nullptr);
        EXPECT_FALSE(ref.Get()->IsActiveSelf());
        EXPECT_EQ(ref.Get()->GetTransform().Parent(), &labels->GetTransform());
    }
}

// The copy has no pools of its own. If it took over the instance or the first manager stopped
// listening, the label pool would stay at -1.
TEST_F(ZelScreenSpaceItemTest, ASecondManagerLeavesTheFirstInPlace) {
    GameObject* copy = engine::Objects::Create("Copy");
    copy->AddComponent<ZelMainSceneScreenSpaceItemManager>();
    engine_.Step();
    EXPECT_EQ(ZelMainSceneScreenSpaceItemManager::Instance, manager);
    EnterTheme(eEarthTheme::HistoryEarth);
    EXPECT_EQ(Made(labels), 3) << "the first manager still hears the theme";
}

TEST_F(ZelScreenSpaceItemTest, ALabelShowsItsChineseNameAndIsRescaledOnlyWhenTheCurveValueChanges) {
    // Entering the theme fills the pool; before that there is no label to take from it.
    EnterTheme(eEarthTheme::HistoryEarth);
    auto* label = labels->GetPooledObject(false)->GetComponent<ZelHistoryLabelScreenSpaceItem>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->LabelRt.Get(), nullptr) << "found at creation";

    struct Row {
        const char* name;
        // Whether an alias is present decides, not whether it has any text: an empty one replaces
        // the Chinese name instead of falling back to it.
        std::optional<std::string> alias;
        std::string shown;
    };
    const Row rows[] = {
        {"no alias", std::nullopt, "秦"},
        {"an alias", std::string("大秦"), "大秦"},
        {"an empty alias is an alias", std::string(), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZelDbRecordHistoryAtlasLabel record;
        record.Longitude = 108.9f;
        record.Latitude = 34.3f;
        record.GeacronChineseName = "秦";
        record.ChineseNameAlias = row.alias;
        // The same label is set up for each row, as a pooled one is when reused, so each call must
        // also wipe what the last one showed.
        label->SetUp(record);
        EXPECT_EQ(label->labelText.Get()->GetText(), row.shown);
        EXPECT_EQ(label->DbLabel.Longitude, 108.9f);
    }

    engine::Transform& rt = label->LabelRt.Get()->GetTransform();
    // Halfway along the curve from 1 to 2 the value is 1.5.
    label->UpdateAppearance(0.5f);
    EXPECT_EQ(rt.LocalScale(), engine::Vec3(1.5f));
    // A flat stretch of the curve: the scale is written once, then never again.
    label->scaleCurve = Corvana::Math::CvnAnimationCurveAsset(engine::AnimationCurve::Linear(0, 2, 1, 2));
    // The flat curve gives 2 where the label last had 1.5, so this call does have to write the
    // scale.
    label->UpdateAppearance(0.1f);
    EXPECT_EQ(rt.LocalScale(), engine::Vec3(2.0f));
    // Writing 2 over 2 could not be seen in the scale itself. The transform's revision gives such
    // a write away, so it is noted after the one write that is due.
    const auto revision = rt.Revision();
    for (float z : {0.2f, 0.6f, 1.0f}) label->UpdateAppearance(z);
    EXPECT_EQ(rt.Revision(), revision) << "an unchanged scale is not rewritten";
}

}  // namespace
}  // namespace zel
