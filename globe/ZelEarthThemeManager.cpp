/*
 * Holds the current and previous theme and hands each change to the change protocol, which gets
 * the new theme and a callable. The callable reads currentTheme_ when it is called, so the theme
 * must be stored before Start. Participants report through Begin and Finish.
 */
#include "globe/ZelEarthThemeManager.h"

using namespace zel::engine;

namespace zel {

bool ZelEarthThemeManager::SetTheme(eEarthTheme theme) {
    if (theme == currentTheme_) return false;
    previousTheme_ = currentTheme_;
    currentTheme_ = theme;
    change_.Start(*this, theme, [this] { return currentTheme_; });
    return true;
}

void ZelEarthThemeManager::OnThemeSet(eEarthTheme /*previous*/, eEarthTheme theme) {
    change_.Start(*this, theme, [this] { return currentTheme_; });
}

void ZelEarthThemeManager::ObjectBeginThemeChange(const Component* /*participant*/) { change_.Begin(); }

void ZelEarthThemeManager::ObjectFinishThemeChange(const Component* /*participant*/) { change_.Finish(); }

void ZelEarthThemeManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelEarthThemeManager::UpdateOnGameSceneHasStarted);
}

void ZelEarthThemeManager::UpdateOnGameSceneHasStarted() {
    // The scene starts its life in the knowledge theme with a full change from None.
    if (currentTheme_ == eEarthTheme::KnowledgeEarth) return;
    // Without an earlier SetTheme this makes the previous theme None, replacing its initial
    // KnowledgeEarth.
    previousTheme_ = currentTheme_;
    currentTheme_ = eEarthTheme::KnowledgeEarth;
    change_.Start(*this, currentTheme_, [this] { return currentTheme_; });
}

}  // namespace zel
