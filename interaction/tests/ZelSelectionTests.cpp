/*
 * Tests what happens when something on the globe is selected: which signal is announced, what is
 * held afterwards, how the marker moves, and what its heading and details window receive. The
 * selection manager sits between a selectable and the listeners, and a journal records each
 * announcement together with the selection held at that moment. Most tests build markers with
 * MakeMarker, hang a content record on them and pass them to Select. The later tests call the
 * marker's actions, the download gate and the sprite animations directly and step the engine where
 * the result comes a frame later. Window and dialog listeners are locals of their tests and are
 * removed before those end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelSpriteAnimation.h"
#include "interaction/tests/SelectionJournal.h"

namespace zel {
namespace {

using engine::Vec2;

// A selectable that is no marker or place item.
class PlainSelectable : public engine::Component, public IZelSelectable {
public:
    // Counted rather than kept as flags, because selecting the held item again has to give one
    // more call of each kind.
    int selected = 0, deselected = 0;
    bool IsSelected() const override { return false; }
    engine::GameObject* GetSceneObject() override { return &GetGameObject(); }
    void OnSelected() override { ++selected; }
    void OnDeselected() override { ++deselected; }
};

class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() {
        themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        manager = engine::Objects::Create("Selection")->AddComponent<ZelSelectionManager>();
        engine_.Step();
    }
    void SetTheme(eEarthTheme theme) {
        themes->SetTheme(theme);
        // A theme change needs some steps to go through; the assertion makes sure that it has
        // before the test relies on the new theme.
        engine_.Step(3);
        ASSERT_EQ(themes->CurrentTheme(), theme);
    }
    // Builds an object with the components a marker works with, adding the marker last so that the
    // others are already there. The breathing component starts disabled, so finding it enabled
    // later can only come from what the test did.
    template <class Marker>
    Marker* MakeMarker(const char* name) {
        engine::GameObject* object = engine::Objects::Create(name);
        object->AddComponent<engine::SpriteRenderer>();
        ZelAnimatedObject* ao = object->AddComponent<ZelAnimatedObject>();
        ao->SetEnabled(false);
        return object->AddComponent<Marker>();
    }
    // The source decides whether the tap sound plays, and the fixed point (10, 20) lets a test see
    // that the position reaches the listeners unchanged.
    static ZelSelectionEventData Tap(eSelectionSource source = eSelectionSource::SurfaceTap) { return {{10, 20}, source, nullptr}; }

    engine::testing::HeadlessEngine engine_;
    testing::SelectionJournal journal;
    ZelEarthThemeManager* themes = nullptr;
    ZelSelectionManager* manager = nullptr;
};

// Follows one manager through a chain of selections, in which each step starts from the item the
// last one left held. The journal's heldDuring shows the order: listeners are told while the old
// item is still the current one.
TEST_F(SelectionTest, EachKindOfItemIsAnnouncedByItsOwnSignalBeforeItBecomesTheHeldSelection) {
    SetTheme(eEarthTheme::KnowledgeEarth);
    ZelAnimalPlaceData whale;
    whale.IsOceanic = true;
    ZelPlaceMarker* marker = MakeMarker<ZelPlaceMarker>("Whale");
    marker->PlaceData = &whale;
    ZelDinosaurPlaceMarker* dinosaur = MakeMarker<ZelDinosaurPlaceMarker>("Dino");
    PlainSelectable* plain = engine::Objects::Create("Plain")->AddComponent<PlainSelectable>();

    ZelSelectionEventData tap = Tap();
    manager->Select(marker, tap);
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].kind, "knowledge");
    EXPECT_EQ(journal.entries[0].item, marker);
    EXPECT_TRUE(journal.entries[0].oceanic) << "the record's sea flag";
    EXPECT_EQ(journal.entries[0].heldDuring, nullptr) << "listeners still see the old selection";
    EXPECT_EQ(journal.entries[0].click, Vec2(10, 20));
    EXPECT_EQ(manager->currentSelected(), marker);
    EXPECT_TRUE(marker->isSelected);

    // From here on the selections come through the UI, so the count of tap sounds must stay at the
    // one from the first selection.
    ZelSelectionEventData ui = Tap(eSelectionSource::ThroughUI);
    manager->Select(dinosaur, ui);
    ASSERT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries[1].kind, "dinosaur");
    EXPECT_EQ(journal.entries[1].heldDuring, marker);
    EXPECT_FALSE(marker->isSelected) << "the old item is deselected";
    EXPECT_EQ(manager->prevSelected(), marker);

    // An item of none of the three kinds is announced by nothing but still held.
    manager->Select(plain, ui);
    // The count is still two, so a plain item was not announced as one of the known kinds.
    EXPECT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(manager->currentSelected(), plain);
    EXPECT_EQ(plain->selected, 1);

    // The held item selected again is deselected, then selected.
    manager->Select(plain, ui);
    EXPECT_EQ(plain->deselected, 1);
    EXPECT_EQ(plain->selected, 2);
    // Both the previous and the current selection are now the same item, since selecting it again
    // went through a full change.
    EXPECT_EQ(manager->prevSelected(), plain);
    EXPECT_EQ(journal.taps, 1) << "only the tap plays the tap sound";

    // A geography place item is found on the selected object.
    engine::GameObject* placeObject = engine::Objects::Create("Everest");
    // The selectable itself is a plain one; the place item beside it on the same object is what
    // makes the selection a geographic one.
    placeObject->AddComponent<ZelGeoPlaceItem>();
    PlainSelectable* place = placeObject->AddComponent<PlainSelectable>();
    manager->Select(place, ui);
    ASSERT_EQ(journal.entries.size(), 3u);
    EXPECT_EQ(journal.entries[2].kind, "geo");
}

// Selecting null stands for a tap on bare globe. The theme picks the signal: a knowledge signal
// with the sea flag in the two country themes, a dinosaur signal without it in the primordial one,
// and none in history.
TEST_F(SelectionTest, SelectingNothingCountsAsTheSeaInTheCountryThemesAndIsSilentInHistory) {
    struct Row {
        eEarthTheme theme;
        std::vector<std::string> kinds;
        bool oceanic;
    } rows[] = {
        {eEarthTheme::KnowledgeEarth, {"knowledge"}, true},
        {eEarthTheme::GeographyEarth, {"knowledge"}, true},
        {eEarthTheme::PrimordialEarth, {"dinosaur"}, false},
        {eEarthTheme::HistoryEarth, {}, false},
    };
    for (const Row& row : rows) {
        SetTheme(row.theme);
        // A fresh item for each theme starts its counters at zero, so a deselect count of 1
        // belongs to this row.
        PlainSelectable* held = engine::Objects::Create("Held")->AddComponent<PlainSelectable>();
        ZelSelectionEventData ui = Tap(eSelectionSource::ThroughUI);
        manager->Select(held, ui);
        // The journal is emptied after the set-up selection, so that what follows comes from
        // selecting null alone.
        journal.entries.clear();
        journal.taps = 0;
        ZelSelectionEventData tap = Tap(eSelectionSource::SimulatedSurfaceTap);
        manager->Select(nullptr, tap);
        std::vector<std::string> kinds;
        for (const auto& e : journal.entries) kinds.push_back(e.kind);
        const int theme = static_cast<int>(row.theme);
        EXPECT_EQ(kinds, row.kinds) << "theme " << theme;
        // The history row leaves no entry to look at, so the first one is read only when there is
        // one.
        if (!journal.entries.empty()) {
            EXPECT_EQ(journal.entries[0].item, nullptr);
            EXPECT_EQ(journal.entries[0].oceanic, row.oceanic) << "theme " << theme;
        }
        EXPECT_EQ(held->deselected, 1) << "the held item is let go in every theme, " << theme;
        EXPECT_EQ(manager->currentSelected(), nullptr);
        EXPECT_EQ(journal.taps, 1) << "a simulated tap sounds like a tap";
    }
}

// An announcement of nothing selected and the held selection are separate matters here: after the
// launch mask has faded, theme and mode changes send the former and leave the latter as it was.
TEST_F(SelectionTest, ThemeAndModeChangesAnnounceNothingSelectedOnlyOnceTheUiIsReady) {
    PlainSelectable* held = engine::Objects::Create("Held")->AddComponent<PlainSelectable>();
    ZelSelectionEventData ui = Tap(eSelectionSource::ThroughUI);
    manager->Select(held, ui);
    SetTheme(eEarthTheme::GeographyEarth);
    EXPECT_TRUE(journal.entries.empty()) << "start-up changes are not announced";

    // This signal marks the UI as ready. The theme change before it was silent, and the same kind
    // of change after it must be heard.
    engine::Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().Dispatch();
    SetTheme(eEarthTheme::KnowledgeEarth);
    engine::Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::NightMapMode);
    // One entry comes from the theme change and one from the mode change.
    ASSERT_EQ(journal.entries.size(), 2u);
    for (const auto& e : journal.entries) {
        EXPECT_EQ(e.kind, "knowledge");
        EXPECT_EQ(e.item, nullptr);
        EXPECT_FALSE(e.oceanic) << "no sea sound is wanted";
        EXPECT_EQ(e.source, eSelectionSource::Internal);
        // Minus infinity lies on no screen, so the position cannot be taken for a real tap.
        EXPECT_TRUE(std::isinf(e.click.x) && e.click.x < 0);
    }
    EXPECT_EQ(manager->currentSelected(), held) << "the held item stays";
    EXPECT_EQ(held->deselected, 0);
    EXPECT_EQ(journal.taps, 0);
}

// A marker counts as animated when its record lists animated sprites. Such a marker already moves
// by its pictures, so selecting it leaves the breathing component off.
TEST_F(SelectionTest, AStillMarkerBreathesWhileSelectedAndAnAnimatedOneDoesNot) {
    ZelWonderPlaceData still, animated;
    // One entry is enough to make the list non-empty, which is all this test needs from it.
    animated.AnimatedMarkerSprites = {ZelSpriteAsset("Markers/a.png")};
    ZelPlaceMarker* a = MakeMarker<ZelPlaceMarker>("Still");
    a->PlaceData = &still;
    ZelPlaceMarker* b = MakeMarker<ZelPlaceMarker>("Animated");
    b->PlaceData = &animated;
    ZelSelectionEventData ui = Tap(eSelectionSource::ThroughUI);

    manager->Select(a, ui);
    EXPECT_TRUE(a->ao->IsEnabled());
    manager->Select(b, ui);
    // Deselecting does not cut the breathing off at whatever size it has reached; this flag lets
    // it run until the marker is back at its resting size.
    EXPECT_TRUE(a->ao->bUpdateUntilOriginalSize) << "breathes on to its resting size";
    EXPECT_FALSE(b->ao->IsEnabled());
    EXPECT_TRUE(b->isSelected);

    // The still marker's size comes from its breathing while selected; the animated one's from the zoom.
    auto* scalingA = a->GetGameObject().AddComponent<ZelPlaceMarkerScalingComponent>();
    auto* scalingB = b->GetGameObject().AddComponent<ZelPlaceMarkerScalingComponent>();
    // Now the still marker is selected and the animated one is not, which gives one marker whose
    // size belongs to the breathing and one whose size belongs to the zoom.
    manager->Select(a, ui);
    EXPECT_FALSE(scalingA->DoSetScaleAndPosition());
    EXPECT_TRUE(scalingB->DoSetScaleAndPosition());
    // The record is changed after the scaling component was added, so the values must be read from
    // it when asked and not kept from the start.
    still.MarkerScale = 2;
    still.MarkerOffset = 0.5f;
    EXPECT_FLOAT_EQ(scalingA->GetItemAdditionalScaling(), 2);
    EXPECT_FLOAT_EQ(scalingA->GetItemAdditionalOffset(), 0.5f);
    // The breathing keeps the size while the zoom still sets the size it breathes around.
    a->GetTransform().SetLocalScale(engine::Vec3(7));
    scalingA->zoomLevelToLocalScaleCurve = engine::AnimationCurve::Constant(0, 1, 0.25f);
    // The size of 7 is a value that neither the curve nor the record would give. If the zoom wrote
    // the size directly, it would become 0.5; instead 7 stays and 0.5 goes to the breathing as its
    // base size.
    scalingA->UpdateScaleAndPosition(0.5f);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 7);
    EXPECT_FLOAT_EQ(a->ao->baseScaleOverride, 0.5f) << "0.25 times the record's scale of 2";
    // The records end with this body, before the fixture's engine and its markers.
    a->PlaceData = nullptr;
    b->PlaceData = nullptr;
}

// Checks what each kind of marker gives the heading panel. Countries show their menu thumbnail in
// a non-square frame, other places their still marker sprite, and dinosaurs a named sprite
// reference with diet badges.
TEST_F(SelectionTest, HeadingParametersOfCountriesPlacesAndDinosaurs) {
    ZelCountryPlaceData china;
    china.NameCN = "中国";
    china.ItemMenuThumbnail = ZelSpriteAsset("Flags/China.png");
    // Both pictures are set to different keys, so the result shows which of the two was chosen.
    china.StillMarkerSprite = ZelSpriteAsset("Markers/china.png");
    china.HeadingWindowScale = 1.5f;
    ZelPlaceMarker* countryMarker = MakeMarker<ZelPlaceMarker>("China");
    EXPECT_EQ(countryMarker->ShowInHeadingPanelUiParameters().dataObject, nullptr) << "no record: all empty";
    EXPECT_EQ(countryMarker->ShowInHeadingPanelUiParameters().titleText, "");
    countryMarker->PlaceData = &china;
    HeadingPanelUiParameters c = countryMarker->ShowInHeadingPanelUiParameters();
    EXPECT_EQ(c.titleText, "中国");
    EXPECT_FALSE(c.willUseSquareImage) << "a flag is not square";
    EXPECT_EQ(c.stillMarkerSprite.key, "Flags/China.png") << "countries show their menu thumbnail";
    EXPECT_FLOAT_EQ(c.headingWindowScale, 1.5f);
    EXPECT_EQ(c.dataObject, &china);

    ZelAnimalPlaceData panda;
    panda.NameCN = "大熊猫";
    panda.StillMarkerSprite = ZelSpriteAsset("Markers/panda.png");
    panda.SpriteFlipX = true;
    ZelPlaceMarker* pandaMarker = MakeMarker<ZelPlaceMarker>("Panda");
    pandaMarker->PlaceData = &panda;
    HeadingPanelUiParameters p = pandaMarker->ShowInHeadingPanelUiParameters();
    EXPECT_TRUE(p.willUseSquareImage);
    EXPECT_EQ(p.stillMarkerSprite.key, "Markers/panda.png");
    EXPECT_TRUE(p.spriteFlipX);
    // Ordinary places carry their sprite directly; the named reference is filled for the dinosaur
    // below.
    EXPECT_TRUE(p.markerSpriteReference.empty());

    // The fields are in the order carnivore, herbivore, piscivore, and each key says which badge
    // it is, so the rows can compare keys.
    ZelDinosaurPlaceMarker::DietSprites badges{ZelSpriteAsset("carnivore"), ZelSpriteAsset("herbivore"), ZelSpriteAsset("piscivore")};
    struct Row {
        eDinosaurDiet diet;
        const char* first;
        const char* second;
    } rows[] = {
        {eDinosaurDiet::omnivorous, "herbivore", "carnivore"}, {eDinosaurDiet::piscivorous, "piscivore", ""},
        {eDinosaurDiet::carnivorous, "carnivore", ""},        {eDinosaurDiet::herbivorous, "herbivore", ""},
        {eDinosaurDiet::invalid, "", ""},                     {static_cast<eDinosaurDiet>(9), "", ""},
    };
    // Omnivores are the one diet with two badges, the herbivore's first. A value outside the
    // enumeration, such as 9, gives no badges, just like the invalid one.
    for (const Row& row : rows) {
        auto [first, second] = ZelDinosaurPlaceMarker::DietBadges(row.diet, &badges);
        EXPECT_EQ(first.key, row.first) << static_cast<int>(row.diet);
        EXPECT_EQ(second.key, row.second) << static_cast<int>(row.diet);
    }
    ZelDinosaurPlaceData rex;
    rex.itemID = "Trex";
    rex.nameCN = "霸王龙";
    rex.diet = eDinosaurDiet::carnivorous;
    ZelDinosaurPlaceMarker* rexMarker = MakeMarker<ZelDinosaurPlaceMarker>("Rex");
    rexMarker->PlaceData = &rex;
    // The service returns a pointer to this test's local badges, so it is set for one call and
    // taken away again before the badges go out of scope.
    engine::Services::Set(&ZelDinosaurPlaceMarkerServices::dietSprites, [&badges] { return &badges; });
    HeadingPanelUiParameters d = rexMarker->ShowInHeadingPanelUiParameters();
    engine::Services::Set(&ZelDinosaurPlaceMarkerServices::dietSprites, nullptr);
    EXPECT_EQ(d.titleText, "霸王龙");
    EXPECT_TRUE(d.willUseSquareImage);
    // The reference is put together from the record's ID: "Trex" between "dinoplace_" and
    // "_marker".
    EXPECT_EQ(d.markerSpriteReference, "dinoplace_Trex_marker");
    EXPECT_EQ(d.bottomRightImageSprite1.key, "carnivore");
    EXPECT_FALSE(d.bottomRightImageSprite2.IsSet());
}

// Notes which details window was asked for and with which record. Both handlers write the same
// pointer, so the counters are what tells the two windows apart.
struct WindowJournal {
    int country = 0, place = 0;
    ZelPlaceData* opened = nullptr;
    void OnCountry(ZelMainKnowledgeCountryDetailsWindowProperties& p) {
        ++country;
        opened = p.countryData;
    }
    void OnPlace(ZelMainKnowledgePlaceDetailsWindowProperties& p) {
        ++place;
        opened = p.placeData;
        // Checked inside the handler, so it holds for every place window opened while this
        // listener is attached.
        EXPECT_FALSE(p.showReturnButton);
    }
};

// Contrasts the two paths of the root button: a country's window is asked for within the click
// itself, while a place first waits for the answer about its download size, which arrives in a
// later frame.
TEST_F(SelectionTest, TheRootButtonOpensTheCountryAtOnceAndAPlaceOnceNothingIsLeftToDownload) {
    WindowJournal windows;
    engine::Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().AddListener(&windows, &WindowJournal::OnCountry);
    engine::Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().AddListener(&windows, &WindowJournal::OnPlace);
    ZelCountryPlaceData china;
    ZelPlaceMarker* countryMarker = MakeMarker<ZelPlaceMarker>("China");
    countryMarker->PlaceData = &china;
    // The first pair of parentheses fetches the action and the second runs it.
    countryMarker->HeadingPanelRootButtonClickAction()();
    EXPECT_EQ(windows.country, 1);
    EXPECT_EQ(windows.opened, &china);
    EXPECT_EQ(manager->currentSelected(), nullptr) << "the country window selects nothing itself";

    // Without an asset manager nothing can be pending: the place opens, selected through the UI.
    ZelCulturePlaceData opera;
    ZelPlaceMarker* operaMarker = MakeMarker<ZelPlaceMarker>("Opera");
    operaMarker->PlaceData = &opera;
    // The record and the marker point at each other. The window is opened with the record, yet the
    // selection has to end on the marker.
    opera.MarkerComponent = operaMarker;
    operaMarker->HeadingPanelRootButtonClickAction()();
    EXPECT_EQ(windows.place, 0) << "the answer comes at the next frame";
    engine_.Step();
    EXPECT_EQ(windows.place, 1);
    EXPECT_EQ(windows.opened, &opera);
    EXPECT_EQ(manager->currentSelected(), operaMarker);
    ASSERT_FALSE(journal.entries.empty());
    // The last entry is read because opening the place selects its marker on the way, and that
    // selection must be marked as coming from the UI, which also keeps it silent.
    EXPECT_EQ(journal.entries.back().source, eSelectionSource::ThroughUI);
    EXPECT_EQ(journal.taps, 0);
    // The journal lives on this test's stack while the signals live on, so both listeners have to
    // go before the test returns.
    engine::Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().RemoveListener(&windows, &WindowJournal::OnCountry);
    engine::Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().RemoveListener(&windows, &WindowJournal::OnPlace);
}

// Keeps copies of the dialog properties, since the handler gets a reference and the test reads the
// fields after the dispatch is over.
struct DialogJournal {
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    int downloadWindows = 0;
    void OnDialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void OnDownload() { ++downloadWindows; }
};

// Runs the gate over four answers to the size query. Zero and an unknown amount open the details,
// a positive size shows the download dialog instead, and a failed query does neither.
TEST_F(SelectionTest, ContentStillToDownloadOffersTheDownloadInsteadOfTheDetails) {
    DialogJournal journalOfDialogs;
    engine::Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&journalOfDialogs, &DialogJournal::OnDialog);
    engine::Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&journalOfDialogs, &DialogJournal::OnDownload);
    struct Row {
        const char* name;
        // The -2 is this table's own mark and never reaches the gate; the loop turns it into an
        // error on the promise.
        std::int64_t bytes;  // -2: the query fails
        bool opens, asks;
    } rows[] = {
        {"nothing left", 0, true, false},
        {"unknown amount", -1, true, false},
        {"a pack to download", 5000, false, true},
        {"a failed query", -2, false, false},
    };
    for (const Row& row : rows) {
        // The promise is settled before the gate receives the future, so a single step is enough
        // to deliver the answer.
        engine::Promise<std::int64_t> size;
        if (row.bytes == -2) size.SetError(std::make_exception_ptr(std::runtime_error("catalogue unreachable")));
        else size.SetValue(row.bytes);
        journalOfDialogs.dialogs.clear();
        bool opened = false;
        // The callback refers to a local of this loop pass, which is fine because the step below
        // runs it within the same pass.
        ZelMarkerBase::GateOnDownloadSize(size.GetFuture(), "需要下载知识包才可以查看", [&opened] { opened = true; });
        engine_.Step();
        EXPECT_EQ(opened, row.opens) << row.name;
        // Fatal on a mismatch, because the first dialog is read right after this.
        ASSERT_EQ(journalOfDialogs.dialogs.size(), row.asks ? 1u : 0u) << row.name;
        if (!row.asks) continue;
        const ZelOverlayMessageWindowProperties& dialog = journalOfDialogs.dialogs[0];
        EXPECT_EQ(dialog.message, "需要下载知识包才可以查看");
        EXPECT_EQ(dialog.style, ZelOverlayMessageWindowProperties::OneButton);
        EXPECT_EQ(dialog.leftButtonText, "查看");
        EXPECT_TRUE(dialog.bLeftCloseSelfThenOpen) << "the dialog closes when the download window opens";
        ASSERT_TRUE(dialog.leftButtonAction);
        // Running the action by hand takes the place of pressing the button. One row of the table
        // asks for a download, so the total stays at 1.
        dialog.leftButtonAction();
        EXPECT_EQ(journalOfDialogs.downloadWindows, 1);
    }
    engine::Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(&journalOfDialogs, &DialogJournal::OnDialog);
    engine::Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().RemoveListener(&journalOfDialogs, &DialogJournal::OnDownload);
}

// Covers both ends of a blink: its first toggle happens inside the call, before any step, and
// whatever the number of toggles the sprite has to be visible when it is over.
TEST_F(SelectionTest, ABlinkTogglesTheSpriteAtOnceAndEndsShown) {
    ZelPlaceMarker* marker = MakeMarker<ZelPlaceMarker>("Blink");
    engine::SpriteRenderer* sr = marker->sr;
    marker->BlinkMarker(0, 0.1f);
    EXPECT_TRUE(sr->IsEnabled()) << "a blink of no length only shows the sprite";
    marker->BlinkMarker(0.25f, 0.1f);
    EXPECT_FALSE(sr->IsEnabled()) << "the first toggle is at once";
    std::vector<bool> states;
    // Twenty steps of 0.05 s make one second, four times the blink's length of 0.25 s, so the
    // blink is well over when the final state is read.
    for (int i = 0; i < 20; ++i) {
        engine_.Step(1, 0.05f);
        states.push_back(sr->IsEnabled());
    }
    EXPECT_TRUE(sr->IsEnabled());
    EXPECT_NE(std::find(states.begin(), states.end(), true), states.end());
}

// Records when the shown picture changes and compares the sequence with the expected one: three
// frames, the pause picture, then the first frame again.
TEST_F(SelectionTest, AFrameAnimationPausesOnItsIntervalPictureBetweenLoops) {
    engine::GameObject* object = engine::Objects::Create("Animated");
    auto* sr = object->AddComponent<engine::SpriteRenderer>();
    auto* animation = object->AddComponent<ZelSpriteRendererAnimation>();
    // Every call makes a new sprite, so the pictures can be told apart by pointer although they
    // all have the same size.
    auto frame = [] { return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(4, 4)); };
    animation->sprites = {frame(), frame(), frame()};
    animation->intervalSprite = frame();
    animation->speed = 0.1f;
    // Equal limits leave no room for a varying pause, so its length can be checked.
    animation->minInterval = animation->maxInterval = 2;
    animation->Reset();
    EXPECT_EQ(sr->sprite, nullptr);
    EXPECT_FLOAT_EQ(sr->color.a, 0) << "no picture blanks the holder";

    // Steps of 0.1 s: frames 0, 1, 2, then the pause picture until 2 s have passed, then frame 0.
    std::vector<std::pair<int, int>> changes;  // (picture, step)
    // Forty steps cover 4 s: three frames, the pause of about 20 steps and the start of the next
    // loop. Only changes are stored, with the step at which they happened, so the differences
    // between entries give the durations.
    for (int step = 1; step <= 40; ++step) {
        engine_.Step(1, 0.1f);
        // Here -1 stands for none of the known pictures and 9 for the pause picture; 0 to 2 are
        // the frame numbers.
        int index = -1;
        for (int f = 0; f < 3; ++f)
            if (sr->sprite == animation->sprites[static_cast<std::size_t>(f)]) index = f;
        if (sr->sprite == animation->intervalSprite) index = 9;
        if (changes.empty() || changes.back().first != index) changes.emplace_back(index, step);
    }
    // The fifth entry, the return to frame 0, is read below by index, so a shorter list must stop
    // the test here.
    ASSERT_GE(changes.size(), 5u);
    const int pictures[] = {0, 1, 2, 9, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(changes[static_cast<std::size_t>(i)].first, pictures[i]) << i;
    EXPECT_EQ(changes[1].second - changes[0].second, 1) << "one frame per step";
    const int pause = changes[4].second - changes[3].second;
    // Two seconds at 0.1 s a step are 20 steps. The 21st is allowed because sums of 0.1 are not
    // exact in floating point and may fall just short of 2 after 20.
    EXPECT_GE(pause, 20);
    EXPECT_LE(pause, 21) << "the first frame after 2 s";
    EXPECT_FLOAT_EQ(sr->color.a, 1);

    // The heading window's picture shows frame 0 as soon as it is reset; the globe's waits a step.
    engine::GameObject* ui = engine::Objects::Create("HeadingPicture");
    ui->AddComponent<engine::ui::RectTransform>();
    auto* image = ui->AddComponent<engine::ui::Image>();
    auto* uiAnimation = ui->AddComponent<ZelUIImageSpriteAnimation>();
    uiAnimation->imageSprites = {frame(), frame()};
    uiAnimation->Reset();
    EXPECT_EQ(image->GetSprite(), uiAnimation->imageSprites[0]);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1);
    // The renderer was in the middle of its loop, so this also shows that a reset takes the
    // current picture away and does not leave it standing.
    animation->Reset();
    EXPECT_EQ(sr->sprite, nullptr);
}

}  // namespace
}  // namespace zel
