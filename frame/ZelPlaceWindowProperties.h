#pragma once
// The input records of the place windows that other folders open by navigation signal: the
// knowledge place, country, historical place and dinosaur details windows and the full-screen
// model turntable.
// They live in this folder because the globe's turntable (below the windows) makes them too.
// The records point at content records, which live for the whole run.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/signals/SignalPayloads.h"

namespace zel {

// Which window opened the full-screen turntable; sent back when the user leaves it.
enum class ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester : int {
    Invalid = 0,
    MiniWindow = 1,
    ModelItemWindow = 2,
    QuittedArScene = 3,
};

class ZelMainKnowledgePlaceDetailsWindowProperties {
public:
    ZelMainKnowledgePlaceDetailsWindowProperties(ZelPlaceData& place, bool showReturnButton)
        : placeData(&place), showReturnButton(showReturnButton) {}

    ZelPlaceData* placeData;
    // Opened from a list: the window shows its return button.
    bool showReturnButton;
};

class ZelMainKnowledgeCountryDetailsWindowProperties {
public:
    ZelMainKnowledgeCountryDetailsWindowProperties(ZelCountryPlaceData& country, bool showReturnButton)
        : countryData(&country), showReturnButton(showReturnButton) {}

    ZelCountryPlaceData* countryData;
    bool showReturnButton;
};

class ZelMainDinosaurPlaceDetailsWindowProperties {
public:
    ZelMainDinosaurPlaceDetailsWindowProperties(ZelDinosaurPlaceData& dinosaur, bool showReturnButton)
        : PlaceData(&dinosaur), showReturnButton(showReturnButton) {}

    ZelDinosaurPlaceData* PlaceData;
    bool showReturnButton;
};

class ZelMainHistoricalPlaceDetailsWindowProperties {
public:
    ZelMainHistoricalPlaceDetailsWindowProperties(ZelHistoricalPlaceData& place, bool showReturnButton)
        : placeData(&place), showReturnButton(showReturnButton) {}

    ZelHistoricalPlaceData* placeData;
    bool showReturnButton;
};

class ZelMainKnowledgeFullScreenTurnTableWindowProperties {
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

}  // namespace zel
