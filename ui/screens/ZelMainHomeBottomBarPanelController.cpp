/*
 * Runs the bar at the bottom of the globe scene: it shows the group of buttons that belongs to the
 * current theme and turns clicks into signals, mode changes or selector steps. A map mode click
 * passes the hardware and download checks, locks the mode buttons and, after a toast, asks the
 * mode manager for the change; the mode signals then update the month selector and the borders and
 * release the lock. The two selectors report through their own events, whether moved by arrow
 * buttons or otherwise. Zoom changes start a short check that fades the bar while the globe lies
 * behind it.
 */
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"

#include <chrono>
#include <ctime>

#include "content/HistoryDateTime.h"
#include "content/ZelAddressableManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelWindowProperties.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Accepts null, since a lookup in OnCreation may find no object.
void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The name completes the toast text, so night mode reads "切换至夜景模式". A mode without a name gives an
// empty string.
const char* ModeDisplayName(eGeographyEarthMode mode) {
    switch (mode) {
        case eGeographyEarthMode::PoliticalMapMode: return "行政地图";
        case eGeographyEarthMode::SatelliteMapMode: return "自然地貌";
        case eGeographyEarthMode::NightMapMode: return "夜景模式";
        case eGeographyEarthMode::WaterMapMode: return "水文地图";
        case eGeographyEarthMode::TwelveMonthsMapMode: return "季节地貌";
        default: return "";
    }
}

// The button of each mode, in the order of modeButtons.
constexpr eGeographyEarthMode kButtonModes[] = {eGeographyEarthMode::PoliticalMapMode, eGeographyEarthMode::SatelliteMapMode,
                                                eGeographyEarthMode::TwelveMonthsMapMode, eGeographyEarthMode::NightMapMode,
                                                eGeographyEarthMode::WaterMapMode};

// tm_mon counts from 0, so 1 is added: March is 2 there and 3 here. The month follows the device's
// local time zone.
int DeviceMonth() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mon + 1;
}

}  // namespace

// Collects the bar's parts and must do so before the base OnCreated at its end, because
// AddListeners skips every part that is still null.
void ZelMainHomeBottomBarPanelController::OnCreation() {
    GameObject& bar = GetGameObject();
    bottomBarPanelRT = bar.GetComponent<RectTransform>();
    // Held weakly, as the camera belongs to the scene and not to this bar.
    if (Camera* camera = Camera::Main()) mainCameraController = WeakRef<ZelCameraController>(camera->GetGameObject().GetComponent<ZelCameraController>());
    // The group that is faded and shut off for touches is on the bar's first child, so the
    // template has to keep the content there.
    if (bottomBarPanelRT && bottomBarPanelRT->GetTransform().ChildCount() > 0)
        rootCanvasGroup = bottomBarPanelRT->GetTransform().GetChild(0)->GetGameObject().GetComponent<CanvasGroup>();
    knowledgeRoot = ui_find::Object(bar, "#knowledgeRoot");
    geographyRoot = ui_find::Object(bar, "#geographyRoot");
    historyRoot = ui_find::Object(bar, "#historyRoot");
    primordialRoot = ui_find::Object(bar, "#primordialRoot");
    commonMiniGameButton = ui_find::Get<Button>(bar, "#miniGameButton");
    knowledgeCategoryButton = ui_find::Get<Button>(bar, "#categoryButton");
    knowledgeModelsButton = ui_find::Get<Button>(bar, "#modelsButton");
    knowledgeSpeechButton = ui_find::Get<Button>(bar, "#speechButton");
    // The order must match kButtonModes and the handler table in AddListeners, because all three
    // are read with the same index: 2 is the twelve months button, its mode and its handler. A
    // change in one alone would mark or open the wrong mode.
    const char* modeIds[] = {"#politicalModeButton", "#satelliteModeButton", "#twelveMonthsModeButton", "#nightModeButton", "#waterModeButton"};
    for (std::size_t i = 0; i < modeButtons.size(); ++i) modeButtons[i] = ui_find::Get<Button>(bar, modeIds[i]);
    // The selectors' entries (the month names, the mixed view's years) are their template's.
    twelveMonthsSelector = ui_find::Get<ZelHorizontalSelector>(bar, "#twelveMonthsSelector");
    // Both selectors have parts called Previous and Forward, so the path begins with the
    // selector's id.
    twelveMonthsSelectorPreviousBtn = ui_find::Get<Button>(bar, "#twelveMonthsSelector/Previous");
    twelveMonthsSelectorForwardBtn = ui_find::Get<Button>(bar, "#twelveMonthsSelector/Forward");
    twelveMonthsSolarTermRow = ui_find::Object(bar, "#solarTermRow");
    twelveMonthsSolarTerm1Btn = ui_find::Get<Button>(bar, "#solarTerm1Button");
    twelveMonthsSolarTerm2Btn = ui_find::Get<Button>(bar, "#solarTerm2Button");
    historyTimelineButton = ui_find::Get<Button>(bar, "#timelineButton");
    historyCurrentYearLabelButton = ui_find::Get<Button>(bar, "#currentYearLabelButton");
    historyYearSelector = ui_find::Get<ZelHorizontalSelector>(bar, "#yearSelector");
    historyYearSelectorPreviousBtn = ui_find::Get<Button>(bar, "#yearSelector/Previous");
    historyYearSelectorForwardBtn = ui_find::Get<Button>(bar, "#yearSelector/Forward");
    ZelPanelController::OnCreated();
    // The point a little above the bottom edge at which the globe is looked for.
    if (bottomBarPanelRT) {
        // SizeDelta is in the bar's own units and the lossy scale brings it to screen size. On a
        // screen 1080 wide, with a bar height of 200 and a scale of 1.5, a phone gets (540, 210)
        // and a pad (540, 60). The point is worked out once, here.
        const float f = ZelDeviceManager::IsPad ? 0.2f : 0.7f;
        lowerMiddlePoint = {static_cast<float>(Screen::Width()) * 0.5f,
                            f * bottomBarPanelRT->SizeDelta().y * bottomBarPanelRT->GetTransform().LossyScale().y};
    }
}

void ZelMainHomeBottomBarPanelController::AddListeners() {
    using C = ZelMainHomeBottomBarPanelController;
    ZelPanelController::AddListeners();
    if (knowledgeCategoryButton) knowledgeCategoryButton->onClick.AddListener(this, &C::OnCategory);
    if (knowledgeModelsButton) knowledgeModelsButton->onClick.AddListener(this, &C::OnModels);
    if (knowledgeSpeechButton) knowledgeSpeechButton->onClick.AddListener(this, &C::OnSpeech);
    if (commonMiniGameButton) commonMiniGameButton->onClick.AddListener(this, &C::OnMiniGameButtonClicked);
    // Same order as modeButtons; see the id list in OnCreation.
    void (C::*modes[])() = {&C::OnPolitical, &C::OnSatellite, &C::OnTwelveMonths, &C::OnNight, &C::OnWater};
    for (std::size_t i = 0; i < modeButtons.size(); ++i)
        if (modeButtons[i]) modeButtons[i]->onClick.AddListener(this, modes[i]);
    if (twelveMonthsSolarTerm1Btn) twelveMonthsSolarTerm1Btn->onClick.AddListener(this, &C::OnSolarTerm1);
    if (twelveMonthsSolarTerm2Btn) twelveMonthsSolarTerm2Btn->onClick.AddListener(this, &C::OnSolarTerm2);
    if (twelveMonthsSelectorForwardBtn) twelveMonthsSelectorForwardBtn->onClick.AddListener(this, &C::OnMonthForward);
    if (twelveMonthsSelectorPreviousBtn) twelveMonthsSelectorPreviousBtn->onClick.AddListener(this, &C::OnMonthPrevious);
    if (twelveMonthsSelector) twelveMonthsSelector->selectorEvent.AddListener(this, &C::OnTwelveMonthsHorizontalSelectorChanged);
    if (historyTimelineButton) historyTimelineButton->onClick.AddListener(this, &C::OnTimeline);
    // The label with the current year opens the timeline just as the timeline button does.
    if (historyCurrentYearLabelButton) historyCurrentYearLabelButton->onClick.AddListener(this, &C::OnTimeline);
    if (historyYearSelectorForwardBtn) historyYearSelectorForwardBtn->onClick.AddListener(this, &C::OnYearForward);
    if (historyYearSelectorPreviousBtn) historyYearSelectorPreviousBtn->onClick.AddListener(this, &C::OnYearPrevious);
    if (historyYearSelector) historyYearSelector->selectorEvent.AddListener(this, &C::OnHistoryYearHorizontalSelectorChanged);
    if (ZelCameraController* camera = mainCameraController.Get()) camera->onZoomLevelChanged.AddListener(this, &C::UpdateOnZoomLevelChanged);
    Signals::Get<LoadEarthMapEndedSignal>().AddListener(this, &C::OnEarthMapLoaded);
    Signals::Get<HistoryAtlasDatabaseLoadedSignal>().AddListener(this, &C::UpdateOnHistoryAtlasDatabaseLoaded);
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().AddListener(this, &C::OnHistoryAtlasWantToNavigateToDisplayYear);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &C::UpdateOnThemeChangeBeganEvent);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &C::UpdateOnGeographyEarthModeChangeBeganEvent);
    Signals::Get<GeographyEarthModeChangeEndedSignal>().AddListener(this, &C::UpdateOnGeographyEarthModeChangeEndedEvent);
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().AddListener(this, &C::OnTouchStarted);
    Signals::Get<EarthInteractionPinchStartedSignal>().AddListener(this, &C::OnTouchStarted);
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().AddListener(this, &C::OnTouchEnded);
    Signals::Get<EarthInteractionPinchEndedSignal>().AddListener(this, &C::OnTouchEnded);
}

void ZelMainHomeBottomBarPanelController::OnPropertiesSet_AndroidExtra() {
    ZelPanelController::OnPropertiesSet_AndroidExtra();
    // Turns off the button's own object, so showing knowledgeRoot later does not bring it back.
    if (Application::IsAndroid() && knowledgeSpeechButton) knowledgeSpeechButton->GetGameObject().SetActive(false);
}

bool ZelMainHomeBottomBarPanelController::Visible() const { return GetGameObject().IsActiveInHierarchy(); }

// Locks or releases everything that can start a map change, and the solar term buttons with it.
// The lock is taken when a mode or month is chosen and released when the mode change or the
// month's map load has ended.
void ZelMainHomeBottomBarPanelController::SetModeButtonsInteractable(bool on) {
    for (Button* b : modeButtons)
        if (b) b->SetInteractable(on);
    for (Button* b : {twelveMonthsSelectorForwardBtn, twelveMonthsSelectorPreviousBtn, twelveMonthsSolarTerm1Btn, twelveMonthsSolarTerm2Btn})
        if (b) b->SetInteractable(on);
}

// The night, water and twelve months modes need both capable hardware and downloaded material; the
// other modes skip these checks. A refused click returns before the lock, so the buttons stay
// usable.
void ZelMainHomeBottomBarPanelController::OnGeographyEarthModeButtonClicked(eGeographyEarthMode mode) {
    if (mode == eGeographyEarthMode::NightMapMode || mode == eGeographyEarthMode::WaterMapMode || mode == eGeographyEarthMode::TwelveMonthsMapMode) {
        if (!ZelDeviceManager::HasA8) {
            ZelOverlayMessageWindowBuilder().SetMessage("此设备硬件不支持这些模式。").DispatchSignal();
            return;
        }
        if (ZelAddressableManager* assets = ZelAddressableManager::Instance) {
            const auto& pending = assets->PendingRemoteAssetsSize();
            // A label that is missing from the map, or listed with size 0, has nothing left to
            // download.
            auto pendingFor = [&](const char* label) {
                auto it = pending.find(label);
                return it != pending.end() && it->second > 0;
            };
            // One unfinished pack of the two is enough to refuse the mode. The message then offers
            // the download window.
            if (pendingFor(ZelAddressableManager::kRemoteAssetLabel_geoMapMaterials) ||
                pendingFor(ZelAddressableManager::kRemoteAssetLabel_geoPlacesAssets)) {
                ZelOverlayMessageWindowBuilder()
                    .SetMessage("需要先下载地理包，才能查看这些地图。")
                    .SetLeftButtonText("查看")
                    .SetLeftButtonAction([] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); })
                    .DispatchSignal();
                return;
            }
        }
    }
    // Locked before the routine starts, or a second tap during its wait would start another mode
    // change.
    SetModeButtonsInteractable(false);
    StartRoutineWhenActive(ChangeModeAfterToast(mode));
}

// The mode is taken by value, so it stays valid in the routine across the wait.
Routine ZelMainHomeBottomBarPanelController::ChangeModeAfterToast(eGeographyEarthMode mode) {
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch(std::string("切换至") + ModeDisplayName(mode));
    // The toast takes 0.6 s to fade in, so after this wait it is almost fully visible when the
    // mode change begins.
    co_await WaitSeconds(0.5f);
    if (ZelGeographyEarthModeManager* modes = ZelGeographyEarthModeManager::Instance) modes->SetCurrentMode(mode);
}

// The month selector and the solar term row belong to the twelve months mode alone, so any other
// mode hides them and is done.
void ZelMainHomeBottomBarPanelController::UpdateOnGeographyEarthModeChangeBeganEvent(eGeographyEarthMode mode) {
    const bool months = mode == eGeographyEarthMode::TwelveMonthsMapMode;
    if (twelveMonthsSelector) twelveMonthsSelector->GetGameObject().SetActive(months);
    SetShown(twelveMonthsSolarTermRow, months);
    if (!months) return;
    // localMonth, when set, takes the place of the device's clock. Months run from 1 to 12 and
    // selector indices from 0 to 11, so March is month 3 and index 2.
    const int month = localMonth ? localMonth() : DeviceMonth();
    if (twelveMonthsSelector) twelveMonthsSelector->SetIndexWithoutAnimation(month - 1);
    UpdateSolarTermsButtonText(month);
}

void ZelMainHomeBottomBarPanelController::UpdateOnGeographyEarthModeChangeEndedEvent(eGeographyEarthMode mode) {
    SetModeButtonsInteractable(true);
    UpdateSelectedGeographyEarthModeButtons(mode);
}

void ZelMainHomeBottomBarPanelController::OnEarthMapLoaded(ZelEarthGeoManagerTypes::eEarthMapType map, int) {
    // Picking another month loads a new map without a change of mode, so no mode signal would
    // release the lock taken in OnTwelveMonthsHorizontalSelectorChanged. The end of the map load
    // does it instead.
    if (map == ZelEarthGeoManagerTypes::eEarthMapType::TweleveMonthsMap) SetModeButtonsInteractable(true);
}

// Each mode stands once in kButtonModes, so at most one border is on. A mode that is not in the
// table turns them all off.
void ZelMainHomeBottomBarPanelController::UpdateSelectedGeographyEarthModeButtons(eGeographyEarthMode mode) {
    for (std::size_t i = 0; i < modeButtons.size(); ++i) {
        if (!modeButtons[i]) continue;
        if (Transform* border = modeButtons[i]->GetTransform().Find(kButtonBorderImageName))
            border->GetGameObject().SetActive(kButtonModes[i] == mode);
    }
}

void ZelMainHomeBottomBarPanelController::OnTwelveMonthsHorizontalSelectorChanged(int index) {
    // Locked before the dispatch: if a listener finished its load during the call, a lock taken
    // afterwards would override the release and stay.
    SetModeButtonsInteractable(false);
    Signals::Get<TwelveMonthsSelectorIndexChangedSignal>().Dispatch(index);
    UpdateSolarTermsButtonText(index + 1);
}

// The list holds two terms for each month, in order: month 3 uses entries 4 and 5, month 12
// entries 22 and 23, hence the check for 24. A month out of range leaves the labels as they are.
void ZelMainHomeBottomBarPanelController::UpdateSolarTermsButtonText(int month) {
    const auto& terms = ZelConstants::solarTermsList;
    if (month < 1 || month > 12 || terms.size() < 24) return;
    auto label = [](Button* b) { return b ? b->GetGameObject().GetComponentInChildren<TextGraphic>(true) : nullptr; };
    if (auto* t = label(twelveMonthsSolarTerm1Btn)) t->SetText(terms[static_cast<std::size_t>(2 * month - 2)]);
    if (auto* t = label(twelveMonthsSolarTerm2Btn)) t->SetText(terms[static_cast<std::size_t>(2 * month - 1)]);
}

// Here the month is the selector's index from 0, so the formula differs from the one for the
// labels but meets the same entry: March is index 2, and its second button gives 2 * 2 + 1 = 5. A
// value of 1 means the second button, anything else the first.
void ZelMainHomeBottomBarPanelController::OnSolarTermButtonClicked(int button) {
    const int month = twelveMonthsSelector ? twelveMonthsSelector->index : 0;
    const std::size_t i = static_cast<std::size_t>(2 * month + (button == 1 ? 1 : 0));
    const auto& terms = ZelConstants::solarTermsList;
    const auto& explanations = ZelConstants::solarTermsExplanationList;
    // Title and explanation come from two parallel lists, so the index has to fit both.
    if (i >= terms.size() || i >= explanations.size()) return;
    ZelOverlayMessageWindowBuilder().SetTitle(terms[i]).SetMessage(explanations[i]).SetAnchor(TextAnchor::UpperLeft).DispatchSignal();
    // Reports the term as one viewed item of the achievement that covers all solar terms.
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch(std::string("ACHV_GEO_ALL_SOLAR_TERMS"), terms[i]);
}

void ZelMainHomeBottomBarPanelController::UpdateOnThemeChangeBeganEvent(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    // The theme manager is told when this object begins and when it has finished. Both calls must
    // be reached for every theme, so the range check below wraps only the switching and does not
    // return early.
    if (themes) themes->ObjectBeginThemeChange(this);
    const int t = static_cast<int>(theme);
    // A value outside 0 to 3 leaves the groups as they were instead of hiding all of them.
    if (t >= 0 && t <= 3) {
        SetShown(knowledgeRoot, theme == eEarthTheme::KnowledgeEarth);
        SetShown(geographyRoot, theme == eEarthTheme::GeographyEarth);
        SetShown(historyRoot, theme == eEarthTheme::HistoryEarth);
        SetShown(primordialRoot, theme == eEarthTheme::PrimordialEarth);
        // The year selector waits until the atlas asks for a year.
        if (theme == eEarthTheme::HistoryEarth && historyYearSelector) historyYearSelector->GetGameObject().SetActive(false);
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

// Builds the year selector's list anew, so a repeated signal does not double the entries. The
// years keep their positions, which lets an index from the atlas be used directly.
void ZelMainHomeBottomBarPanelController::UpdateOnHistoryAtlasDatabaseLoaded(const std::vector<std::string>& displayYears) {
    if (!historyYearSelector) return;
    historyYearSelector->itemList.clear();
    std::vector<std::string> entries = displayYears;
    entries.push_back(kLastHistoryEntry);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string title = entries[i];
        // The last entry is a fixed text and not a year, so it is not parsed: with five years,
        // entries 0 to 4 are converted and entry 5 is shown as it stands. Without any years the
        // list holds that entry alone.
        if (i + 1 < entries.size()) {
            HistoryDateTime year;
            year.SetYearFromString(entries[i]);
            title = year.ToYearString();
        }
        historyYearSelector->itemList.push_back({title});
    }
    historyEntries_ = static_cast<int>(entries.size());
    // Called once the list is complete, so the selector is set up with the new entries.
    historyYearSelector->SetupSelector();
}

void ZelMainHomeBottomBarPanelController::OnHistoryAtlasWantToNavigateToDisplayYear(const std::string& displayYear, int index) {
    // This text is a marker the atlas sends in place of a year. Returning here keeps the selector
    // hidden, as the theme change left it, until a real year comes.
    if (displayYear == "HistoryAtlasInitialEmptyDisplayYears" || !historyYearSelector) return;
    historyYearSelector->GetGameObject().SetActive(true);
    historyYearSelector->NavigateToIndex(index);
}

void ZelMainHomeBottomBarPanelController::OnHistoryYearHorizontalSelectorChanged(int index) {
    // The index goes out unchanged, so listeners must expect one more than the number of years
    // allows: with five years, 5 is the closing entry.
    Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().Dispatch(index);
}

// Each zoom change starts the check period afresh, so the check goes on until kDimCheckSeconds
// after the last change and two checks never run side by side. A hidden bar starts none.
void ZelMainHomeBottomBarPanelController::UpdateOnZoomLevelChanged(float, float) {
    if (zoomlevelChangeDoRaycastRoutine.IsRunning()) StopRoutine(zoomlevelChangeDoRaycastRoutine);
    if (Visible()) zoomlevelChangeDoRaycastRoutine = StartRoutine(OnZoomLevelChangedDoRayCast());
}

Routine ZelMainHomeBottomBarPanelController::OnZoomLevelChangedDoRayCast() {
    float elapsed = 0.0f;
    // Tests in every frame of the period and not once, so the bar also follows a globe that is
    // still moving into or out of place. The first test comes before the first wait and takes
    // effect at once.
    while (elapsed < kDimCheckSeconds) {
        bool globe = false;
        // When set, globeAtScreenPoint replaces the ray cast. With neither source the globe counts
        // as absent and the bar is shown in full.
        if (globeAtScreenPoint)
            globe = globeAtScreenPoint(lowerMiddlePoint);
        else if (ZelEarthInteraction* earth = ZelEarthInteraction::Instance)
            globe = earth->RaycastHitEarthMesh(lowerMiddlePoint);
        BottomBarAlphaChange(globe);
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    zoomlevelChangeDoRaycastRoutine.Reset();
}

// Called every frame by the check above, so it acts only when the wanted state changes. A reversal
// halfway is such a change: a bar that is hiding and should show again drops its fade and starts
// one back to 1. The hidden state means kDimmedAlpha, and the object stays active.
void ZelMainHomeBottomBarPanelController::BottomBarAlphaChange(bool dim) {
    if (!rootCanvasGroup) return;
    const eBottomBarStatus target = dim ? eBottomBarStatus::hidden : eBottomBarStatus::shown;
    const eBottomBarStatus moving = dim ? eBottomBarStatus::hiding : eBottomBarStatus::showing;
    if (bottomBarStatus == target || bottomBarStatus == moving) return;  // already there or on its way
    bottomBarStatus = moving;
    // The old fade must end first, or two would drive the same alpha.
    fade_.Kill();
    // The fade can finish after the panel is gone, so its completion holds only a weak reference.
    WeakRef<ZelMainHomeBottomBarPanelController> self(this);
    fade_ = UITweens::Fade(*rootCanvasGroup, dim ? kDimmedAlpha : 1.0f, kFadeSeconds).OnComplete([self, target] {
        if (self) self->bottomBarStatus = target;
    });
}

// Switches touches for the bar's content through its group, without changing the interactable
// state that the mode lock uses.
void ZelMainHomeBottomBarPanelController::SetEnableButtonRaycast(bool on) {
    if (rootCanvasGroup) rootCanvasGroup->blocksRaycasts = on;
}

// The arrows only step the selector. The new index comes back through selectorEvent, where the map
// and the labels are updated, so nothing is done about them here.
void ZelMainHomeBottomBarPanelController::OnMonthForward() {
    if (twelveMonthsSelector) twelveMonthsSelector->ForwardClick();
}
void ZelMainHomeBottomBarPanelController::OnMonthPrevious() {
    if (twelveMonthsSelector) twelveMonthsSelector->PreviousClick();
}
void ZelMainHomeBottomBarPanelController::OnYearForward() {
    if (historyYearSelector) historyYearSelector->ForwardClick();
}
void ZelMainHomeBottomBarPanelController::OnYearPrevious() {
    if (historyYearSelector) historyYearSelector->PreviousClick();
}

void ZelMainHomeBottomBarPanelController::OnCategory() {
    ZelNewWindowProperties fresh;
    Signals::Get<NavigateToKnowledgeCategorySignal>().Dispatch(fresh);
}

// The type in the properties makes the item window open with the models.
void ZelMainHomeBottomBarPanelController::OnModels() {
    ZelMainKnowledgeItemWindowProperties models(ZelMainKnowledgeItemWindowProperties::eItemWindowType::ModelItems);
    Signals::Get<NavigateToKnowledgeItemWindowSignal>().Dispatch(models);
}

void ZelMainHomeBottomBarPanelController::OnSpeech() { Signals::Get<ShowOverlaySpeechRecognitionWindowSignal>().Dispatch(); }

void ZelMainHomeBottomBarPanelController::OnMiniGameButtonClicked() { Signals::Get<NavigateToMiniGameSelectionWindowSignal>().Dispatch(); }

void ZelMainHomeBottomBarPanelController::OnTimeline() {
    // The timeline leaves the globe: nothing stays selected on it.
    if (ZelSelectionManager* selection = ZelSelectionManager::Instance) {
        // The selection is cleared with event data that carries no click position and names this
        // bar as its origin, and before the signal that opens the timeline.
        ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::Internal, &GetGameObject());
        selection->Select(nullptr, data);
    }
    Signals::Get<NavigateToHistoryTimelineWindowSignal>().Dispatch();
}

}  // namespace zel
