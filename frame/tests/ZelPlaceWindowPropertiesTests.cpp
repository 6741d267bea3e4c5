/*
 * Checks the records handed to windows when they open: which item, flags and requester each one
 * keeps, and the defaults for arguments left out. The records keep the address of the data they
 * are given, so the tests compare addresses and need no real content. The turntable test alone
 * needs an engine, since it creates and destroys a game object; it also sends a record through a
 * navigation signal.
 */
#include "frame/ZelPlaceWindowProperties.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Content records are not read by the records; an object is needed only to form the reference.
template <class T>
T& Unread() {
    // Each T has its own static buffer, so repeated calls for one type return the same address,
    // which the comparisons below rely on. No T is constructed in it, so the result may be used
    // for its address but not read.
    alignas(std::max_align_t) static unsigned char storage[256];
    return *reinterpret_cast<T*>(storage);
}

using Requester = ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester;

}  // namespace

TEST(ZelPlaceWindowPropertiesTest, RequesterValues) {
    EXPECT_EQ(static_cast<int>(Requester::Invalid), 0);
    EXPECT_EQ(static_cast<int>(Requester::MiniWindow), 1);
    EXPECT_EQ(static_cast<int>(Requester::ModelItemWindow), 2);
    EXPECT_EQ(static_cast<int>(Requester::QuittedArScene), 3);
}

// The turntable's return from the AR scene: (place, true, QuittedArScene, none) in that order,
// the language defaulting to Chinese.
TEST(ZelPlaceWindowPropertiesTest, TurnTableRecordTakesItsFiveValuesInOrder) {
    // With persistence off, the test neither depends on saved settings nor leaves any behind.
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    ZelPlaceData& place = Unread<ZelPlaceData>();
    ZelMainKnowledgeFullScreenTurnTableWindowProperties fromAr(place, true, Requester::QuittedArScene, nullptr);
    EXPECT_EQ(fromAr.placeData, &place);
    EXPECT_TRUE(fromAr.wantEntranceAnimationOnce);
    EXPECT_EQ(fromAr.uiRequester, Requester::QuittedArScene);
    EXPECT_FALSE(fromAr.optionalMiniWindowProjectionImage);
    EXPECT_TRUE(fromAr.descIsChinese);

    GameObject* image = Objects::Create("contentImage");
    // The fifth argument replaces the Chinese default.
    ZelMainKnowledgeFullScreenTurnTableWindowProperties fromMini(place, true, Requester::MiniWindow, image, false);
    EXPECT_EQ(fromMini.optionalMiniWindowProjectionImage.Get(), image);
    EXPECT_FALSE(fromMini.descIsChinese);
    Objects::Destroy(image);
    // The destruction has taken effect once this frame has run.
    engine.StepFrame();
    EXPECT_FALSE(fromMini.optionalMiniWindowProjectionImage) << "a destroyed image reads as none";

    int heard = 0;
    // Copies the requester out during the call, so the test can check it after the dispatch has
    // returned.
    struct Listener {
        int* heard;
        Requester seen = Requester::Invalid;
        void On(ZelMainKnowledgeFullScreenTurnTableWindowProperties& p) {
            ++*heard;
            seen = p.uiRequester;
        }
    } listener{&heard};
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().AddListener(&listener, &Listener::On);
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().Dispatch(fromAr);
    // The listener is a local object and the signal is global, so it must be removed before the
    // test ends.
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().RemoveListener(&listener, &Listener::On);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(listener.seen, Requester::QuittedArScene);
}

TEST(ZelPlaceWindowPropertiesTest, DetailsRecordsKeepPlaceAndReturnButton) {
    ZelMainKnowledgePlaceDetailsWindowProperties place(Unread<ZelPlaceData>(), true);
    EXPECT_EQ(place.placeData, &Unread<ZelPlaceData>());
    EXPECT_TRUE(place.showReturnButton);
    // Uses the opposite flag from the place record above, so a constant in place of the argument
    // would show.
    ZelMainKnowledgeCountryDetailsWindowProperties country(Unread<ZelCountryPlaceData>(), false);
    EXPECT_EQ(country.countryData, &Unread<ZelCountryPlaceData>());
    EXPECT_FALSE(country.showReturnButton);
    ZelMainDinosaurPlaceDetailsWindowProperties dinosaur(Unread<ZelDinosaurPlaceData>(), true);
    EXPECT_EQ(dinosaur.PlaceData, &Unread<ZelDinosaurPlaceData>());
}

TEST(ZelPlaceWindowPropertiesTest, GeographyEventAndCardRecordsKeepTheirItem) {
    ZelMainGeoPlaceDetailsWindowProperties geo(Unread<ZelGeoPlaceData>());
    EXPECT_EQ(geo.placeData, &Unread<ZelGeoPlaceData>());
    // No second argument was given, so this is the default.
    EXPECT_TRUE(geo.OpenAsNew);
    ZelMainPrimordialMapEventDetailsWindowProperties event(Unread<ZelPrimordialMapEventData>());
    EXPECT_EQ(event.EventData, &Unread<ZelPrimordialMapEventData>());
    ZelMainOverlayDinosaurCardWindowProperties card(Unread<ZelDinosaurPlaceData>());
    EXPECT_EQ(card.DinosaurData, &Unread<ZelDinosaurPlaceData>());
}

TEST(ZelPlaceWindowPropertiesTest, TheViewersKindsFollowItsRecordsAlternatives) {
    using Viewer = ZelMainPlace2dFullScreenWindowProperties;
    using Kind = Viewer::ePlaceType;
    EXPECT_EQ(static_cast<int>(Kind::Invalid), 0);
    // The knowledge record takes the language as an argument; the other three are built from their
    // item alone.
    const Viewer knowledge(&Unread<ZelPlaceData>(), false);
    const Viewer geo(&Unread<ZelGeoPlaceData>());
    const Viewer dinosaur(&Unread<ZelDinosaurPlaceData>());
    const Viewer event(&Unread<ZelPrimordialMapEventData>());
    // Invalid takes 0, so a kind is the alternative's index plus one: index 0 is kind 1.
    // Reordering the alternatives without the enum would break this match.
    EXPECT_EQ(static_cast<int>(knowledge.PlaceData.index()) + 1, static_cast<int>(Kind::KnowledgePlace));
    EXPECT_EQ(static_cast<int>(geo.PlaceData.index()) + 1, static_cast<int>(Kind::GeoPlace));
    EXPECT_EQ(static_cast<int>(dinosaur.PlaceData.index()) + 1, static_cast<int>(Kind::DinosaurPlace));
    EXPECT_EQ(static_cast<int>(event.PlaceData.index()) + 1, static_cast<int>(Kind::PrimordialMapEvent));
    EXPECT_FALSE(knowledge.DescIsChinese);
    EXPECT_TRUE(geo.DescIsChinese) << "the other kinds are always Chinese";
}
