/*
 * Runs the window over the full-screen model from its properties and the manager singletons.
 * OnPropertiesSet fills the top bar and hands the model to the turntable manager, and WhileShowing
 * then starts the subtitle routine. That routine does not write the text itself: its lines come
 * back through the two subtitle signals, which feed the caption. A change of the vocal status
 * restarts the routine, so the captions follow the sound. Button taps mostly leave as signals, and
 * the requester stored in the properties decides the exit icon and whether narration survives
 * hiding.
 */
#include "knowledge/ZelMainKnowledgeFullScreenTurnTableWindowController.h"

#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "interaction/ZelTurnTableManager.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelSpriteToggler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Both languages count as one state for the read button; with any other status the button shows
// that no description is being read.
bool IsDescription(ePlayVocalStatus status) { return status == ePlayVocalStatus::PlayingDescCN || status == ePlayVocalStatus::PlayingDescEN; }

// The screenshot controller's request for the turntable picture (its first kind).
constexpr auto kTurnTableScreenShot = static_cast<eScreenShotRequestType>(0);

}  // namespace

void ZelMainKnowledgeFullScreenTurnTableWindowController::DescribeProperties(
    UIProperties<ZelMainKnowledgeFullScreenTurnTableWindowController>& p) {
    using C = ZelMainKnowledgeFullScreenTurnTableWindowController;
    ZelNewWindowController::DescribeProperties(p);
    p.Field("minimizeSprite", &C::minimizeSprite).Field("closeSprite", &C::closeSprite).Field("androidPosYOffset", &C::androidPosYOffset);
    // The fade times sit inside playSetting, not directly on the window, so they need setters
    // instead of member pointers.
    p.With<float>("textFadeInTime", [](C& w, float v) { w.playSetting.textFadeInTime = v; })
        .With<float>("textFadeOutTime", [](C& w, float v) { w.playSetting.textFadeOutTime = v; });
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    screenShotButton = ui_find::Get<Button>(root, "#screenShotButton");
    exitButton = ui_find::Get<Button>(root, "#exitButton");
    enterARButton = ui_find::Get<Button>(root, "#arButton");
    readDescriptionButton = ui_find::Get<Button>(root, "#readButton");
    commentaryBackground = ui_find::Get<Image>(root, "#caption/#commentaryBackground");
    commentaryText = ui_find::Get<TextGraphic>(root, "#caption/#commentaryText");
    topBarRT = ui_find::Get<RectTransform>(root, "#topBar");
    titleTextCn = ui_find::Get<TextGraphic>(root, "#titleCn");
    titleTextEn = ui_find::Get<TextGraphic>(root, "#titleEn");
    readTitleButton = ui_find::Get<Button>(root, "#readTitleButton");
    // Without the read button the toggler stays null, and the binding and unbinding below are
    // skipped.
    if (readDescriptionButton)
        readDescButtonSpriteTogger = readDescriptionButton->GetGameObject().GetComponentInChildren<ZelSpriteToggler>(true);
    // The qualified call runs the base version. The override in this class only calls
    // CreatedByEngine() and would not do the base set-up.
    ZelNewWindowController::OnCreated();
    // Must follow the lookups above, because the caption is given the text and background found
    // there.
    caption.Take(commentaryText, commentaryBackground);
}

// Each button is checked first, so a template that lacks one loses just that function. The three
// signals tie the window to the subtitle and sound managers.
void ZelMainKnowledgeFullScreenTurnTableWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    using C = ZelMainKnowledgeFullScreenTurnTableWindowController;
    if (exitButton) exitButton->onClick.AddListener(this, &C::OnExitButtonClicked);
    if (screenShotButton) screenShotButton->onClick.AddListener(this, &C::OnScreenShotButtonClicked);
    if (enterARButton) enterARButton->onClick.AddListener(this, &C::OnEnterARButtonClicked);
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &C::OnReadDescriptionButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &C::OnReadTitleButtonClicked);
    // The toggler follows this event, which OnPropertiesSet and the vocal status handler invoke
    // with true while a description is being read.
    if (readDescButtonSpriteTogger) readDescButtonSpriteTogger->BindAction(readDescChangeEvent);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(this, &C::OnSubTitleNextLineStart);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().AddListener(this, &C::OnSubTitleNextLineEnd);
    Signals::Get<SoundManagerVocalStatusChangedSignal>().AddListener(this, &C::OnSoundManagerSpeechPlayStatusChanged);
}

// Takes back the toggler binding made in AddListeners, then leaves the rest to the base class.
void ZelMainKnowledgeFullScreenTurnTableWindowController::RemoveListeners() {
    if (readDescButtonSpriteTogger) readDescButtonSpriteTogger->UnBindAction(readDescChangeEvent);
    ZelNewWindowController::RemoveListeners();
}

// Only raises the flag; DefaultSetUpOnPropertiesSet and ShowTurnTableInFullScreen lower it. It has
// an effect only if it is raised before OnPropertiesSet, which uses it up.
void ZelMainKnowledgeFullScreenTurnTableWindowController::OpenAsNewOnPropertiesSet() {
    if (properties && properties->wantEntranceAnimationOnce) doEntranceAnimation = true;
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnPropertiesSet_AndroidExtra() {
    ZelNewWindowController::OnPropertiesSet_AndroidExtra();
    if (!Application::IsAndroid() || doneOneTimeAndroidExtra) return;
    // Sets an absolute position and adds nothing: with the default offset the bar lands at (0,
    // -30), whatever the template gave it. Pads keep the template position.
    if (!ZelDeviceManager::IsPad && topBarRT) topBarRT->SetAnchoredPosition({0.0f, androidPosYOffset});
    // Set on pads too, so the check is made once per window object and later openings return
    // early.
    doneOneTimeAndroidExtra = true;
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnPropertiesSet() {
    ZelNewWindowController::OnPropertiesSet();
    const ZelSoundManager* sound = ZelSoundManager::Instance;
    // A narration started in the details window goes on here.
    readDescChangeEvent.Invoke(sound && IsDescription(sound->VocalStatus()));
    // Without a place the read button has already been brought up to date, but the titles, icon
    // and model stay as they were.
    if (!properties || !properties->placeData) return;
    ZelPlaceData& place = *properties->placeData;
    if (Image* face = exitButton ? ui_find::Get<Image>(exitButton->GetGameObject(), "Icon") : nullptr) {
        // Only the mini window gets the minimize icon, as the view shrinks back into it; other
        // requesters get the close icon. If the chosen sprite is not set, the icon from the
        // template stays.
        const bool toMini = properties->uiRequester == eFullScreenTurnTableRequester::MiniWindow;
        if (const auto& sprite = toMini ? minimizeSprite : closeSprite) face->SetSprite(sprite);
    }
    if (titleTextCn) titleTextCn->SetText(place.NameCN);
    if (titleTextEn) titleTextEn->SetText(place.nameEN);
    const bool ar = ZelUtils::IsARSupported();
    if (enterARButton) enterARButton->GetGameObject().SetActive(ar);
    // On a device that is not a pad, the screenshot button leaves the layout when the AR button is
    // shown and rejoins it when AR is missing. With AR supported, ar is true and the layout group
    // no longer places the button.
    if (!ZelDeviceManager::IsPad && screenShotButton)
        if (auto* element = screenShotButton->GetGameObject().GetComponent<LayoutElement>()) element->SetIgnoreLayout(ar);
    // Removes a line left from the previous showing before the new model starts.
    caption.Clear();
    ShowTurnTableInFullScreen(place.ModelData);
}

// Starts the model with the entrance animation if it was asked for. An early return for a missing
// model or manager leaves the flag as it is.
void ZelMainKnowledgeFullScreenTurnTableWindowController::ShowTurnTableInFullScreen(const ZelPlaceModelData* model) {
    ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    if (!model || !turnTable) return;
    turnTable->StartFullScreenTurnTable(*model, doEntranceAnimation);
    // Used up by this start, so a later call without a new request shows the model without the
    // animation.
    doEntranceAnimation = false;
}

// Captions start here and not in OnPropertiesSet, so they run only for a window that is being
// shown. The viewed item is reported by its itemID under the achievement for models.
void ZelMainKnowledgeFullScreenTurnTableWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    StartSubTitleRoutine();
    if (properties && properties->placeData)
        Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch(std::string("ACHV_KNOW_ALL_MODELS"), properties->placeData->itemID);
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::WhileHiding() {
    ZelNewWindowController::WhileHiding();
    // Ends the subtitle routine, which would otherwise keep running for a hidden window.
    StopAllRoutines();
    // Back in the details window its narration goes on; elsewhere it ends with the view.
    if (properties && properties->uiRequester != eFullScreenTurnTableRequester::MiniWindow)
        if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->StopAndRemovePlayingVocal();
}

// Does nothing without a subtitle manager or a place. Callers that restart it stop the old routine
// first, because this method does not.
void ZelMainKnowledgeFullScreenTurnTableWindowController::StartSubTitleRoutine() {
    ZelVocalTextDisplayManager* subtitles = ZelVocalTextDisplayManager::Instance;
    if (!subtitles || !properties || !properties->placeData) return;
    (void)StartRoutine(subtitles->ShowFullScreenTurnTableSubTitleRoutine(*this, *properties->placeData, playSetting.textFadeInTime,
                                                                         playSetting.textFadeOutTime));
}

// Clears the captions at once, then asks for the narration to be toggled. This method does not
// start them again: that happens in OnSoundManagerSpeechPlayStatusChanged when the sound manager
// reports the new status.
void ZelMainKnowledgeFullScreenTurnTableWindowController::OnReadDescriptionButtonClicked() {
    StopAllRoutines();
    caption.Clear();
    if (properties && properties->placeData)
        Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(*properties->placeData, properties->descIsChinese);
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnReadTitleButtonClicked() {
    if (properties && properties->placeData) Signals::Get<KnowledgeFullScreenTurnTableTitleTextButtonClickedSignal>().Dispatch(*properties->placeData);
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnScreenShotButtonClicked() {
    Signals::Get<RequestScreenShotSignal>().Dispatch(kTurnTableScreenShot);
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnEnterARButtonClicked() {
    // Narration is stopped before the AR scene is requested, so it does not talk on over that
    // scene.
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->StopAndRemovePlayingVocal();
    if (properties && properties->placeData) Signals::Get<RequestOpenArModelScene>().Dispatch(properties->placeData->TurnTableModelName);
}

// Ignores the tap when no model is present or the requester is Invalid, since there would be no
// view to hand back. Otherwise the model is handed over first, then the window closes, and last
// the end of the full-screen view is announced.
void ZelMainKnowledgeFullScreenTurnTableWindowController::OnExitButtonClicked() {
    const ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    if (!properties || !turnTable || turnTable->presentState() == eTurnTablePresentState::NotPresent ||
        properties->uiRequester == eFullScreenTurnTableRequester::Invalid)
        return;
    // The projection image matters for the mini window; a requester such as the model list passes
    // none.
    Signals::Get<ExitFullScreenTurnTableSignal>().Dispatch(properties->uiRequester, properties->optionalMiniWindowProjectionImage.Get());
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
    Signals::Get<KnowledgePlaceTurnTableFullScreenEndedSignal>().Dispatch();
}

// The old status is handled before the new one, so a switch from PlayingDescCN to PlayingDescEN
// invokes false and then true, and the button ends up as reading. The button is updated even while
// the window is hidden; captions restart only when it is visible.
void ZelMainKnowledgeFullScreenTurnTableWindowController::OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old) {
    if (IsDescription(old)) readDescChangeEvent.Invoke(false);
    if (IsDescription(now)) readDescChangeEvent.Invoke(true);
    if (!IsVisible()) return;
    // The chains of the narration that ended would otherwise keep captioning over the new one.
    StopAllRoutines();
    StartSubTitleRoutine();
}

// The subtitle signals are shared with other displays, so lines of another type are ignored, as
// are those that arrive while the window is hidden.
void ZelMainKnowledgeFullScreenTurnTableWindowController::OnSubTitleNextLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line) {
    if (IsVisible() && line.type == ZelVocalTextDisplayManagerTypes::DisplayUiType::KnowledgeTurnTableFullScreen)
        caption.ShowLine(line.nextLine, playSetting.textFadeInTime);
}

void ZelMainKnowledgeFullScreenTurnTableWindowController::OnSubTitleNextLineEnd(ZelVocalTextDisplayManagerTypes::NextLineData& line) {
    if (IsVisible() && line.type == ZelVocalTextDisplayManagerTypes::DisplayUiType::KnowledgeTurnTableFullScreen)
        caption.FadeOut(playSetting.textFadeOutTime);
}

// Makes the controller available to UI templates under this name.
void RegisterFullScreenTurnTableTemplateComponents(UITemplateLibrary& library) {
    RegisterUIComponent<ZelMainKnowledgeFullScreenTurnTableWindowController>(library, "ZelMainKnowledgeFullScreenTurnTableWindowController");
}

}  // namespace zel
