#pragma once
// Keeps the globe's theme and runs the change protocol when it changes: every part that reworks the
// globe may declare itself busy between ThemeChangeBeganSignal and ThemeChangeEndedSignal.

#include "engine/core/Component.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"
#include "globe/ZelChangeProtocol.h"

namespace zel {

class ZelEarthThemeManager : public ZelSingletonManager<ZelEarthThemeManager> {
public:
    // False (and nothing else) when the theme is the current one; otherwise stores it and starts a change.
    bool SetTheme(eEarthTheme theme);
    eEarthTheme CurrentTheme() const { return currentTheme_; }
    // Stores the theme and starts a change, as SetTheme without the result.
    void SetCurrentTheme(eEarthTheme theme) { SetTheme(theme); }
    eEarthTheme PreviousTheme() const { return previousTheme_; }
    // Starts a change to `theme` without storing it.
    void OnThemeSet(eEarthTheme previous, eEarthTheme theme);

    // Participants call these while handling ThemeChangeBeganSignal and when their work is done.
    void ObjectBeginThemeChange(const engine::Component* participant);
    void ObjectFinishThemeChange(const engine::Component* participant);
    int BusyCount() const { return change_.BusyCount(); }

    void AddListeners() override;

private:
    void UpdateOnGameSceneHasStarted();

    eEarthTheme previousTheme_ = eEarthTheme::KnowledgeEarth;
    eEarthTheme currentTheme_ = eEarthTheme::None;
    ZelChangeProtocol<ThemeChangeBeganSignal, ThemeChangeEndedSignal, eEarthTheme, eEarthTheme::None> change_;
};

}  // namespace zel
