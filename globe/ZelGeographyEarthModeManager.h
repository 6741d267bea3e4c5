#pragma once
// Keeps the geography theme's map mode and runs the change protocol when it is set: entering the
// geography theme always shows the political map first.

#include "engine/core/Component.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"
#include "globe/ZelChangeProtocol.h"

namespace zel {

class ZelGeographyEarthModeManager : public ZelSingletonManager<ZelGeographyEarthModeManager> {
public:
    eGeographyEarthMode CurrentMode() const { return currentMode_; }
    // Stores the mode and starts a change, also when it is the current one.
    void SetCurrentMode(eGeographyEarthMode mode);
    // Starts a change to `mode` without storing it.
    void OnModeSet(eGeographyEarthMode mode);

    void ObjectBeginModeChange(const engine::Component* participant);
    void ObjectFinishModeChange(const engine::Component* participant);
    int BusyCount() const { return change_.BusyCount(); }

    void AddListeners() override;

private:
    void UpdateOnThemeChangeBegan(eEarthTheme theme);

    eGeographyEarthMode currentMode_ = eGeographyEarthMode::None;
    ZelChangeProtocol<GeographyEarthModeChangeBeganSignal, GeographyEarthModeChangeEndedSignal, eGeographyEarthMode,
                      eGeographyEarthMode::None>
        change_;
};

}  // namespace zel
