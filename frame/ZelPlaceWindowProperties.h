#pragma once
// The input records of the place windows that other folders open by navigation signal: the
// knowledge item list, the details windows of knowledge places, countries, geography places,
// historical places, dinosaurs and primordial map events, the dinosaur card, the full-screen
// model turntable, the 2D full-screen viewer and the historical slideshow.
// They live in this folder because the globe's turntable (below the windows) makes them too.
// The records point at content records, which live for the whole run.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include <variant>

#include "frame/ZelWindowProperties.h"
#include "frame/signals/SignalPayloads.h"

namespace zel {

// Which window opened the full-screen turntable; sent back when the user leaves it.
enum class ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester : int {
    Invalid = 0,
    MiniWindow = 1,
    ModelItemWindow = 2,
    QuittedArScene = 3,
};

namespace ZelMainKnowledgeItemWindowControllerTypes {
// The list the knowledge item window shows: the places of one category, or every place with a model.
enum class eItemWindowType : int {
    WonderItems = 0,
    TransportItems = 1,
    CultureItems = 2,
    AnimalItems = 3,
    PeopleItems = 4,
    SceneryItems = 5,
    ModelItems = 6,
};
}  // namespace ZelMainKnowledgeItemWindowControllerTypes

// The knowledge item window's record, made by the category window and by the home bottom bar's
// models button.
class ZelMainKnowledgeItemWindowProperties : public ZelNewWindowProperties {
public:
    using eItemWindowType = ZelMainKnowledgeItemWindowControllerTypes::eItemWindowType;

    explicit ZelMainKnowledgeItemWindowProperties(eItemWindowType windowType) : windowType(windowType) {}

    eItemWindowType windowType;
};

class ZelMainKnowledgePlaceDetailsWindowProperties : public ZelNewWindowProperties {
public:
    ZelMainKnowledgePlaceDetailsWindowProperties(ZelPlaceData& place, bool showReturnButton)
        : placeData(&place), showReturnButton(showReturnButton) {}

    ZelPlaceData* placeData;
    // Opened from a list: the window shows its return button.
    bool showReturnButton;
};

class ZelMainKnowledgeCountryDetailsWindowProperties : public ZelNewWindowProperties {
public:
    ZelMainKnowledgeCountryDetailsWindowProperties(ZelCountryPlaceData& country, bool showReturnButton)
        : countryData(&country), showReturnButton(showReturnButton) {}

    ZelCountryPlaceData* countryData;
    bool showReturnButton;
};

class ZelMainDinosaurPlaceDetailsWindowProperties : public ZelNewWindowProperties {
public:
    ZelMainDinosaurPlaceDetailsWindowProperties(ZelDinosaurPlaceData& dinosaur, bool showReturnButton)
        : PlaceData(&dinosaur), showReturnButton(showReturnButton) {}

    ZelDinosaurPlaceData* PlaceData;
    bool showReturnButton;
};

// Opened through the selection of the place's globe item, never with a return button.
class ZelMainGeoPlaceDetailsWindowProperties : public ZelNewWindowProperties {
public:
    explicit ZelMainGeoPlaceDetailsWindowProperties(ZelGeoPlaceData& place) : placeData(&place) {}

    ZelGeoPlaceData* placeData;
};

class ZelMainPrimordialMapEventDetailsWindowProperties : public ZelNewWindowProperties {
public:
    explicit ZelMainPrimordialMapEventDetailsWindowProperties(ZelPrimordialMapEventData& event) : EventData(&event) {}

    ZelPrimordialMapEventData* EventData;
};

// The card over the dinosaur's details window; every opening builds it anew, so the record does
// not tell a fresh opening from a return.
class ZelMainOverlayDinosaurCardWindowProperties : public WindowProperties {
public:
    explicit ZelMainOverlayDinosaurCardWindowProperties(ZelDinosaurPlaceData& dinosaur) : DinosaurData(&dinosaur) {}

    ZelDinosaurPlaceData* DinosaurData;
};

class ZelMainHistoricalPlaceDetailsWindowProperties : public ZelNewWindowProperties {
public:
    ZelMainHistoricalPlaceDetailsWindowProperties(ZelHistoricalPlaceData& place, bool showReturnButton)
        : placeData(&place), showReturnButton(showReturnButton) {}

    ZelHistoricalPlaceData* placeData;
    bool showReturnButton;
};

class ZelMainKnowledgeFullScreenTurnTableWindowProperties : public ZelNewWindowProperties {
public:
    using eFullScreenTurnTableRequester = ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester;

    ZelMainKnowledgeFullScreenTurnTableWindowProperties(ZelPlaceData& place, bool wantEntranceAnimationOnce,
                                                         eFullScreenTurnTableRequester uiRequester,
                                                         engine::GameObject* optionalMiniWindowProjectionImage,
                                                         bool descIsChinese = true)
        : placeData(&place),
          wantEntranceAnimationOnce(wantEntranceAnimationOnce),
          uiRequester(uiRequester),
          optionalMiniWindowProjectionImage(optionalMiniWindowProjectionImage),
          descIsChinese(descIsChinese) {}

    // The knowledge place whose model is shown.
    ZelPlaceData* placeData;
    // Play the turntable's entrance zoom on a fresh opening.
    bool wantEntranceAnimationOnce;
    eFullScreenTurnTableRequester uiRequester;
    // The scene object of the details window's mini view, or none; it may be gone by the time
    // the window closes.
    engine::WeakRef<engine::GameObject> optionalMiniWindowProjectionImage;
    // Language of the description narration.
    bool descIsChinese;
};

namespace ZelMainPlace2dFullScreenWindowControllerTypes {
// The kind of record the 2D viewer shows; the values follow the record's alternatives, offset by one.
enum class ePlaceType : int {
    Invalid = 0,
    KnowledgePlace = 1,
    GeoPlace = 2,
    DinosaurPlace = 3,
    PrimordialMapEvent = 4,
};
}  // namespace ZelMainPlace2dFullScreenWindowControllerTypes

// The full-screen picture of a knowledge place or country, a geography place, a dinosaur or a
// primordial map event. The record can only be one of the four kinds, so a viewer that reads its
// kind and key from it at every opening never shows what an earlier opening left.
class ZelMainPlace2dFullScreenWindowProperties : public ZelNewWindowProperties {
public:
    using Record = std::variant<ZelPlaceData*, ZelGeoPlaceData*, ZelDinosaurPlaceData*, ZelPrimordialMapEventData*>;
    using ePlaceType = ZelMainPlace2dFullScreenWindowControllerTypes::ePlaceType;

    explicit ZelMainPlace2dFullScreenWindowProperties(Record record, bool descIsChinese = true)
        : PlaceData(record), DescIsChinese(descIsChinese) {}

    Record PlaceData;
    // The knowledge place's narration language; the other kinds are always Chinese.
    bool DescIsChinese;
};

// The narrated slideshow of a historical place.
class ZelMainHistoricalPlaceVideoWindowProperties : public ZelNewWindowProperties {
public:
    explicit ZelMainHistoricalPlaceVideoWindowProperties(ZelHistoricalPlaceData& place) : placeData(&place) {}

    ZelHistoricalPlaceData* placeData;
};

}  // namespace zel
