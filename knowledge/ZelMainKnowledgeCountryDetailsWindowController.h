#pragma once
// The details window of a country "Main_KnowledgeCountryDetails_Window": pages of a tab view with
// the flag and the mini map, the capital, the area in 万平方公里, the population in Chinese
// digits, the currency, a greeting phrase that can be played, numbered fun facts and a live clock
// of the capital; the narrated description in Chinese or English; previous and next over the
// knowledge countries. Left swipes and right swipes page without wrapping, the page button wraps.

#include <map>
#include <memory>

#include "knowledge/ZelCapitalClock.h"
#include "knowledge/ZelDetailsWindow.h"

namespace zel::engine::ui {
class Image;
}

namespace zel {

class ZelTabWidget;

class ZelMainKnowledgeCountryDetailsWindowController : public ZelDetailsWindow<ZelMainKnowledgeCountryDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_KnowledgeCountryDetails_Window";

    engine::ui::TextGraphic* mainCapitalText = nullptr;
    engine::ui::TextGraphic* subCapitalText = nullptr;
    engine::ui::TextGraphic* areaText = nullptr;
    engine::ui::TextGraphic* populationText = nullptr;
    engine::ui::TextGraphic* currencyText = nullptr;
    engine::ui::Image* flagImage = nullptr;
    engine::ui::RawImage* miniMapImage = nullptr;
    engine::ui::Button* readPhraseButton = nullptr;
    engine::ui::ScrollRect* FunFactsScrollRect = nullptr;
    engine::ui::TextGraphic* dateText = nullptr;
    engine::ui::TextGraphic* phrasePronunciationText = nullptr;
    engine::ui::TextGraphic* phraseExplanationText = nullptr;
    engine::ui::TextGraphic* funFactText = nullptr;
    engine::ui::TextGraphic* funFactTitle = nullptr;
    engine::ui::Graphic* hourHandleImage = nullptr;
    engine::ui::Graphic* minuteHandleImage = nullptr;
    engine::ui::Graphic* secondHandleImage = nullptr;
    ZelTabWidget* tabWidget = nullptr;
    engine::ui::Button* tabSelector = nullptr;
    ZelSpriteToggler* readPhraseButtonSpriteTogger = nullptr;
    engine::Event<bool> readPhraseChangeEvent;

    // The achievement a view of a country of this continent counts for; empty for another text.
    static std::string AchievementOf(const std::string& continent);

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnReadPhraseButtonClicked();
    void OnSwipeLeft(engine::Vec2 start, engine::Vec2 end);
    void OnSwipeRight(engine::Vec2 start, engine::Vec2 end);
    // The clock of the capital, each frame while the window shows a country.
    void OnFrame() override;
    const ZelCapitalClock& Clock() const { return clock_; }

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OpenAsNewOnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    bool HasContentBox() const override { return false; }
    DisplayUiType Kind() const override { return DisplayUiType::KnowledgeCountryDetails; }
    bool HasRecord() const override { return Country() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;
    void OnNarrationFacesChanged(ePlayVocalStatus now, ePlayVocalStatus old) override;

private:
    ZelCountryPlaceData* Country() const { return properties ? properties->countryData : nullptr; }
    void BuildDetailsMenu();
    void ShowMiniMap(ZelCountryPlaceData& country);
    ZelCapitalClock clock_;
    engine::Connection swipeLeft_, swipeRight_;
};

}  // namespace zel
