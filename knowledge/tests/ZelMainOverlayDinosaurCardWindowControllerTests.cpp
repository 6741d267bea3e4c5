/*
 * Tests a card that presents a dinosaur with its facts, diet icons and rows of familiar things for
 * scale. The fixture supplies the card's settings and services itself, with small round values, so
 * the expected icon counts can be worked out by hand. One card object is reused by every Open
 * within a test, which is how the tests can look for leftovers of the dinosaur before. The last
 * test drives the buttons and the sound status through signals.
 */
#include "knowledge/ZelMainOverlayDinosaurCardWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ZelPrimordialPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "frame/ZelSignals.h"
#include "knowledge/tests/KnowledgeWindowTestSupport.h"
#include "ui/widgets/ZelSpriteToggler.h"

using namespace zel;
using namespace zel::engine;
using Card = ZelMainOverlayDinosaurCardWindowController;

namespace {

// The value is in metres for the length row and in kilograms for the weight row, the same units as
// the dinosaur's own fields.
ZelDinosaurCardSettings::Representative Thing(const char* name, const char* icon, float value) { return {name, ZelSpriteAsset(icon), value}; }

class DinosaurCardTest : public zel::testing::FullScreenWindowTest {
protected:
    // Puts the settings and services in place ahead of the card, which is not built until a test
    // first calls Open.
    void Services() override {
        ZelDinosaurCardSettings values;
        values.lengthRepresentatives = {Thing("小汽车", "Pictures/dinocard_car.png", 4.5f), Thing("公交车", "Pictures/dinocard_bus.png", 12.0f)};
        values.weightRepresentatives = {Thing("非洲象", "Pictures/dinocard_elephant.png", 6000.0f),
                                        Thing("小汽车", "Pictures/dinocard_car.png", 1500.0f)};
        values.backgroundSprites = {"Pictures/dinocard_background_fern_forest.png", "Pictures/dinocard_background_volcano_dusk.png"};
        // These values are static to the card class and would outlast the test, so TearDown sets
        // them back to defaults.
        Card::SetEditorValues(values);
        // The order matters: a dinosaur's position in this list picks its background.
        mapDinosaurs = {&first, &second};
        engine::Services::Provide(ZelDinosaurCardServices{
            .maps = {.mapTypeForEpoch =
                         [](ZelGeochronologicEnum_Epochs, ePrimordialEarthGeochronologicMapType& map) {
                             // Whatever the epoch, the answer is the same map, so the dinosaurs
                             // need no epoch of their own.
                             map = ePrimordialEarthGeochronologicMapType::LateTriassicMap;
                             return true;
                         },
                     .mapDinosaurs = [this](ePrimordialEarthGeochronologicMapType) { return &mapDinosaurs; }},
            .dietSprites =
                [] {
                    return ZelDinosaurCardServices::DietSprites{ZelSpriteAsset("Pictures/diet_herbivore.png"), ZelSpriteAsset("Pictures/diet_carnivore.png"),
                                                                ZelSpriteAsset("Pictures/diet_piscivore.png")};
                },
        });
        first.itemID = "Coelophysis";
        first.nameCN = "腔骨龙";
        first.diet = eDinosaurDiet::carnivorous;
        first.lengthInMeters = 3.0f;
        first.weightInKilograms = 20.0f;
        second.itemID = "Plateosaurus";
        second.nameCN = "板龙";
        second.nameEN = "Plateosaurus";
        second.biologicalOrderText = "蜥臀目";
        second.diet = eDinosaurDiet::omnivorous;
        second.lengthInMeters = 9.0f;
        // Chosen to tell the two weight things apart: 7500 / 6000 is 1.25 elephants, while 7500 /
        // 1500 is exactly 5 cars.
        second.weightInKilograms = 7500.0f;
        second.appearInMilYearsText = "214-204";
    }
    void TearDown() override {
        Card::SetEditorValues({});
        zel::testing::FullScreenWindowTest::TearDown();
    }

    void Open(ZelDinosaurPlaceData& dinosaur) {
        // Built once and kept, so a second Open shows another dinosaur on the same card and
        // whatever is not reset would remain visible.
        if (!card) card = Build<Card>("Phone_Main_OverlayDinosaurCard_Window");
        ASSERT_TRUE(card);
        card->Show(std::make_shared<ZelMainOverlayDinosaurCardWindowProperties>(dinosaur), false);
        Step(3);
    }
    // How many icons a row shows, and the sprite of its first.
    int Shown(GameObject* row) const {
        // A hidden row counts as zero even if its children are still marked active.
        if (!row || !row->IsActiveSelf()) return 0;
        int n = 0;
        // Inactive children are skipped, so icons that a row keeps hidden do not count.
        for (Transform* child : row->GetTransform().Children()) n += child->GetGameObject().IsActiveSelf() ? 1 : 0;
        return n;
    }
    // A missing icon counts as not visible.
    static bool Visible(const ui::Image* icon) { return icon && icon->GetGameObject().IsActiveSelf(); }

    ZelDinosaurPlaceData first, second;
    // The service hands out the address of this vector, so a dinosaur added during a test is seen
    // by the card.
    std::vector<ZelDinosaurPlaceData*> mapDinosaurs;
    Card* card = nullptr;
};

TEST_F(DinosaurCardTest, TheCardShowsTheFactsTheDietIconsAndRowsOfFamiliarThings) {
    Open(second);
    EXPECT_EQ(card->titleCnText->GetText(), "板龙");
    EXPECT_EQ(card->titleEnText->GetText(), "Plateosaurus");
    EXPECT_EQ(card->orderText->GetText(), "蜥臀目");
    EXPECT_EQ(card->dietText->GetText(), "食性：杂食性动物");
    EXPECT_EQ(card->lengthText->GetText(), "身长：9米");
    // From 1000 kilograms the weight is given in tonnes, so 7500 becomes 7.5; the next test covers
    // the kilogram side with 999.
    EXPECT_EQ(card->weightText->GetText(), "体重：7.5吨");
    // Searching backwards from position 0 can match only at the start, so this checks the label
    // and leaves the wording of the period open.
    EXPECT_EQ(card->appearTimeText->GetText().rfind("出现时期：", 0), 0u);
    // No fossil site was set, so the label stands alone.
    EXPECT_EQ(card->fossilText->GetText(), "化石发现地：");
    // 9 m is two cars; 7.5 t is no whole number of elephants within 5 %, but five cars.
    EXPECT_EQ(Shown(card->lengthIconsRoot), 2);
    EXPECT_EQ(Shown(card->weightIconsRoot), 5);
    // An omnivore: the herbivore and carnivore icons, in that order, the first slot empty.
    EXPECT_FALSE(Visible(card->diet0Icon));
    ASSERT_TRUE(Visible(card->diet1Icon) && Visible(card->diet2Icon));
    ASSERT_TRUE(card->diet1Icon->GetSprite() && card->diet2Icon->GetSprite());
    // Different sprites show that the two slots do not repeat one diet.
    EXPECT_NE(card->diet1Icon->GetSprite(), card->diet2Icon->GetSprite());
    // Second in its map's list, so the second background, opaque.
    ASSERT_TRUE(card->backgroundImage->GetSprite());
    EXPECT_EQ(card->backgroundImage->GetColor().a, 1.0f);
    // A phone's card spans the width less the margins, at the card's aspect.
    const Vec2 size = card->dialogRectTransform->Size();
    // 750 is the canvas width in this phone layout, and the margin is taken off on both sides.
    EXPECT_NEAR(size.x, 750.0f - 2 * card->phoneWidthMargin, 0.5f);
    EXPECT_NEAR(size.x / size.y, card->aspectRatio, 0.001f);
}

TEST_F(DinosaurCardTest, ANextCardLeavesNothingOfThePreviousDinosaur) {
    Open(second);
    // Makes sure there are icons to clear; without them the zero expected further down would prove
    // nothing.
    ASSERT_EQ(Shown(card->lengthIconsRoot), 2);
    // No diet, a length no row can match within 30 %, a weight below a tonne.
    ZelDinosaurPlaceData odd;
    odd.nameCN = "未知龙";
    // The nearest whole counts would be 44 cars (198 m) or 17 buses (204 m); the card is expected
    // to show no icons rather than a row that long.
    odd.lengthInMeters = 200.0f;
    odd.weightInKilograms = 999.0f;
    // Added before the card opens, because the background depends on the dinosaur's place in this
    // list.
    mapDinosaurs.push_back(&odd);
    Open(odd);
    EXPECT_FALSE(Visible(card->diet0Icon) || Visible(card->diet1Icon) || Visible(card->diet2Icon));
    // Without a diet the label remains but the previous dinosaur's text must be gone.
    EXPECT_EQ(card->dietText->GetText(), "食性：");
    EXPECT_EQ(Shown(card->lengthIconsRoot), 0);
    EXPECT_EQ(card->weightText->GetText(), "体重：999公斤");
    // A single diet takes the first slot only.
    Open(first);
    // The slots depend on the number of diets: one diet uses slot 0, while the omnivore's two use
    // slots 1 and 2 and leave slot 0 hidden.
    EXPECT_TRUE(Visible(card->diet0Icon));
    EXPECT_FALSE(Visible(card->diet1Icon) || Visible(card->diet2Icon));
    EXPECT_EQ(card->dietText->GetText(), "食性：肉食性动物");
}

TEST_F(DinosaurCardTest, TheRoarButtonTogglesTheRoarAndItsFaceFollowsTheSoundManager) {
    Open(second);
    std::vector<std::string> closed;
    std::vector<ZelDinosaurPlaceData*> roared;
    ScopedConnection c1 = Signals::Get<RequestCloseWindowSignal>().AddListener([&](const std::string& id) { closed.push_back(id); });
    ScopedConnection c2 = Signals::Get<DinosaurCardToggleRoarSfxSignal>().AddListener([&](ZelDinosaurPlaceData& d) { roared.push_back(&d); });
    zel::testing::Tap(headless->Get(), *screen, "SafeArea/Dialog/Roar");
    // Compares addresses, so the signal must carry the very dinosaur the card was opened with, not
    // a copy.
    EXPECT_EQ(roared, std::vector<ZelDinosaurPlaceData*>{&second});

    ASSERT_TRUE(card->playRoarSfxButtonSpriteTogger);
    auto* face = zel::testing::PartComponent<ui::Image>(*screen, "SafeArea/Dialog/Roar/Icon");
    ASSERT_TRUE(face);
    auto& status = Signals::Get<SoundManagerSelectedSfxStatusChangedSignal>();
    // The first argument is the new status and the second the one before. The test sends it by
    // hand, since the face follows the sound manager's report and not the tap.
    status.Dispatch(ePlaySelectedSfxStatus::PlayingDinosaurPlaces, ePlaySelectedSfxStatus::Stopped);
    EXPECT_EQ(face->GetSprite(), card->playRoarSfxButtonSpriteTogger->activeSprite);
    // The roar ending by itself turns the face back.
    status.Dispatch(ePlaySelectedSfxStatus::Stopped, ePlaySelectedSfxStatus::PlayingDinosaurPlaces);
    EXPECT_EQ(face->GetSprite(), card->playRoarSfxButtonSpriteTogger->inactiveSprite);

    zel::testing::Tap(headless->Get(), *screen, "SafeArea/Dialog/Header/Close");
    // Closing is a request that carries the card's screen id, and the list shows it was sent
    // exactly once, with the roar tap adding none.
    EXPECT_EQ(closed, std::vector<std::string>{Card::kScreenId});
}

}  // namespace
