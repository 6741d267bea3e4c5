#pragma once
// Holds which globe item is selected. Every way of selecting calls Select, which announces the
// change by the kind of item (knowledge marker, geography place, dinosaur marker), plays the tap
// sound for taps, and lets the items show their selected state.

#include <functional>

#include "engine/core/Services.h"
#include "engine/core/Object.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingleton.h"
#include "interaction/ZelSelection.h"

namespace zel {

class ZelGeoPlaceItem;

// What the selection needs of the sound manager, which lives above (engine::Services).
struct ZelSelectionManagerServices {
    static constexpr const char* kConsumer = "ZelSelectionManager";
    // Plays the screen-tapped effect.
    std::function<void()> playScreenTappedSound;
    template <class Check>
    void Describe(Check& check) const {
        check("playScreenTappedSound", playScreenTappedSound);
    }
};

class ZelSelectionManager : public ZelManagerBase, public ZelSingleton<ZelSelectionManager> {
public:
    // Announces the new selection, then hands it to the held-item setter. A selection of nothing
    // counts as the sea in the knowledge and geography themes.
    void Select(IZelSelectable* selectable, ZelSelectionEventData& eventData);

    // Read as none once the item's object is destroyed.
    IZelSelectable* prevSelected() const { return prevSelected_.Get(); }
    IZelSelectable* currentSelected() const { return currentSelected_.Get(); }
    // Deselects the held item and selects the new one (the same item is deselected, then selected).
    void SetCurrentSelected(IZelSelectable* selectable);
    bool uiIsReady() const { return uiIsReady_; }

    static bool CanSelectCountryPlace();
    static bool CanSelectPrimordialPlace();

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;

    void UpdateOnThemeChangeBegan(eEarthTheme newTheme);
    void UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode newMode);

private:
    void OnPureMaskFadedOutAtLaunch() { uiIsReady_ = true; }
    void AnnounceNothingSelected();

    engine::WeakRef<IZelSelectable> prevSelected_;
    engine::WeakRef<IZelSelectable> currentSelected_;
    bool uiIsReady_ = false;
};

}  // namespace zel
