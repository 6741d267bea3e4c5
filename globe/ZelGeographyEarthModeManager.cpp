/*
 * Turns entry into the geography theme into a map mode change, and passes the begin and finish
 * calls of the mode change's participants on to the change protocol that both mode setters start.
 */
#include "globe/ZelGeographyEarthModeManager.h"

#include "globe/ZelEarthThemeManager.h"

using namespace zel::engine;

namespace zel {

void ZelGeographyEarthModeManager::SetCurrentMode(eGeographyEarthMode mode) {
    currentMode_ = mode;
    change_.Start(*this, mode, [this] { return currentMode_; });
}

void ZelGeographyEarthModeManager::OnModeSet(eGeographyEarthMode mode) {
    change_.Start(*this, mode, [this] { return currentMode_; });
}

void ZelGeographyEarthModeManager::ObjectBeginModeChange(const Component* /*participant*/) { change_.Begin(); }

void ZelGeographyEarthModeManager::ObjectFinishModeChange(const Component* /*participant*/) { change_.Finish(); }

void ZelGeographyEarthModeManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelGeographyEarthModeManager::UpdateOnThemeChangeBegan);
}

void ZelGeographyEarthModeManager::UpdateOnThemeChangeBegan(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    // The mode is set between this begin and the finish below, so this manager takes part in the
    // theme change until the mode change has been started.
    if (themes) themes->ObjectBeginThemeChange(this);
    if (theme == eEarthTheme::GeographyEarth) SetCurrentMode(eGeographyEarthMode::PoliticalMapMode);
    if (themes) themes->ObjectFinishThemeChange(this);
}

}  // namespace zel
