#pragma once
// The home bottom bar "Main_Home_BottomBar_Panel": one section per globe theme (knowledge
// category, 3D models and speech search; the geography map modes with the month selector of the
// twelve-months map and its two solar terms; the history year selector, the current year and the
// timeline; the primordial section) and the mini-game button. It changes the geography map mode,
// keeps the selectors in step with the globe, explains the solar terms, and dims itself whenever
// the globe lies behind it.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelCameraController;
class ZelHorizontalSelector;

class ZelMainHomeBottomBarPanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Home_BottomBar_Panel";
    static constexpr const char* kButtonBorderImageName = "SelectedBorderImage";
    static constexpr const char* kLastHistoryEntry = "1897 - 1969";
    static constexpr float kDimmedAlpha = 0.4f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kDimCheckSeconds = 0.7f;

    enum class eBottomBarStatus { shown = 0, hiding = 1, hidden = 2, showing = 3 };

    engine::ui::RectTransform* bottomBarPanelRT = nullptr;
    engine::GameObject* knowledgeRoot = nullptr;
    engine::GameObject* geographyRoot = nullptr;
    engine::GameObject* historyRoot = nullptr;
    engine::GameObject* primordialRoot = nullptr;
    engine::ui::Button* commonMiniGameButton = nullptr;
    engine::ui::Button* knowledgeCategoryButton = nullptr;
    engine::ui::Button* knowledgeModelsButton = nullptr;
    engine::ui::Button* knowledgeSpeechButton = nullptr;
    // Political, satellite, twelve months, night, water.
    std::array<engine::ui::Button*, 5> modeButtons{};
    ZelHorizontalSelector* twelveMonthsSelector = nullptr;
    engine::ui::Button* twelveMonthsSelectorForwardBtn = nullptr;
    engine::ui::Button* twelveMonthsSelectorPreviousBtn = nullptr;
    engine::ui::Button* twelveMonthsSolarTerm1Btn = nullptr;
    engine::ui::Button* twelveMonthsSolarTerm2Btn = nullptr;
    engine::GameObject* twelveMonthsSolarTermRow = nullptr;
    engine::ui::Button* historyTimelineButton = nullptr;
    engine::ui::Button* historyCurrentYearLabelButton = nullptr;
    ZelHorizontalSelector* historyYearSelector = nullptr;
    engine::ui::Button* historyYearSelectorForwardBtn = nullptr;
    engine::ui::Button* historyYearSelectorPreviousBtn = nullptr;

    engine::WeakRef<ZelCameraController> mainCameraController;
    engine::ui::CanvasGroup* rootCanvasGroup = nullptr;
    engine::RoutineHandle zoomlevelChangeDoRaycastRoutine;
    engine::Vec2 lowerMiddlePoint{0, 0};
    eBottomBarStatus bottomBarStatus = eBottomBarStatus::shown;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    // The speech-search button is hidden (no speech search on Android).
    void OnPropertiesSet_AndroidExtra() override;

    void OnGeographyEarthModeButtonClicked(eGeographyEarthMode mode);
    void UpdateOnGeographyEarthModeChangeBeganEvent(eGeographyEarthMode mode);
    void UpdateOnGeographyEarthModeChangeEndedEvent(eGeographyEarthMode mode);
    void UpdateSelectedGeographyEarthModeButtons(eGeographyEarthMode mode);
    void OnTwelveMonthsHorizontalSelectorChanged(int index);
    void UpdateSolarTermsButtonText(int month);
    void OnSolarTermButtonClicked(int button);
    void UpdateOnThemeChangeBeganEvent(eEarthTheme theme);
    void UpdateOnHistoryAtlasDatabaseLoaded(const std::vector<std::string>& displayYears);
    void OnHistoryAtlasWantToNavigateToDisplayYear(const std::string& displayYear, int index);
    void OnHistoryYearHorizontalSelectorChanged(int index);
    void UpdateOnZoomLevelChanged(float newLevel, float oldLevel);
    void BottomBarAlphaChange(bool dim);
    void StartShowingMainMenuBottomRow() { BottomBarAlphaChange(false); }
    void StartHidingMainMenuBottomRow() { BottomBarAlphaChange(true); }
    void SetEnableButtonRaycast(bool on);
    void SetModeButtonsInteractable(bool on);

    // Tests replace these. The local month (1 to 12) the month selector starts at: the device's
    // clock unless set. Whether the globe lies at a screen point: the earth interaction's ray cast
    // unless set.
    std::function<int()> localMonth;
    std::function<bool(engine::Vec2)> globeAtScreenPoint;

protected:
    // Finds the parts under the bar's object and its selectors, then adds the listeners.
    void OnCreation() override;

private:
    engine::Routine ChangeModeAfterToast(eGeographyEarthMode mode);
    engine::Routine OnZoomLevelChangedDoRayCast();
    void OnPolitical() { OnGeographyEarthModeButtonClicked(eGeographyEarthMode::PoliticalMapMode); }
    void OnSatellite() { OnGeographyEarthModeButtonClicked(eGeographyEarthMode::SatelliteMapMode); }
    void OnTwelveMonths() { OnGeographyEarthModeButtonClicked(eGeographyEarthMode::TwelveMonthsMapMode); }
    void OnNight() { OnGeographyEarthModeButtonClicked(eGeographyEarthMode::NightMapMode); }
    void OnWater() { OnGeographyEarthModeButtonClicked(eGeographyEarthMode::WaterMapMode); }
    void OnSolarTerm1() { OnSolarTermButtonClicked(0); }
    void OnSolarTerm2() { OnSolarTermButtonClicked(1); }
    void OnMonthForward();
    void OnMonthPrevious();
    void OnYearForward();
    void OnYearPrevious();
    void OnCategory();
    void OnModels();
    void OnSpeech();
    void OnMiniGameButtonClicked();
    void OnTimeline();
    void OnEarthMapLoaded(ZelEarthGeoManagerTypes::eEarthMapType map, int index);
    void OnTouchStarted() { SetEnableButtonRaycast(false); }
    void OnTouchEnded() { SetEnableButtonRaycast(true); }
    bool Visible() const;

    engine::ui::TweenHandle fade_;
    int historyEntries_ = 0;
};

}  // namespace zel
