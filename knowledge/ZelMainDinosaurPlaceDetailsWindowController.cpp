/*
 * Fills the details window of one dinosaur and turns its buttons into signals that carry the
 * current record. Showing the window runs the base class first, then builds the menu, starts the
 * subtitle check and reports the dinosaur as viewed. The record is read from the properties at
 * each use and may be missing, so the handlers test it before they dispatch. Stepping does not
 * refill the window: it marks it for replacement and sends a navigation signal with new
 * properties.
 */
#include "knowledge/ZelMainDinosaurPlaceDetailsWindowController.h"

#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "knowledge/ZelPrimordialDetailsServices.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainDinosaurPlaceDetailsWindowController::FindOwnParts(GameObject& w) {
    HideParts(w, {"#translateButton", "#toggle3DModelButton", "#videoPlayButton"});
    yearText = ui_find::Get<TextGraphic>(w, "#yearText");
    showInfoButton = ui_find::Get<Button>(w, "#showInfoButton");
}

void ZelMainDinosaurPlaceDetailsWindowController::AddOwnListeners() {
    using W = ZelMainDinosaurPlaceDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (toggleFullScreenButton) toggleFullScreenButton->onClick.AddListener(this, &W::OnToggleFullScreenButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
    if (showInfoButton) showInfoButton->onClick.AddListener(this, &W::OnShowInfoButtonClicked);
}

// The language flag is ignored: the Chinese text comes back whichever is asked for, and an empty
// string when no record is set.
std::string ZelMainDinosaurPlaceDetailsWindowController::DescriptionOf(bool) const {
    const ZelDinosaurPlaceData* dinosaur = Dinosaur();
    return dinosaur ? dinosaur->ProcessedDescriptionCN() : std::string();
}

Routine ZelMainDinosaurPlaceDetailsWindowController::SubTitleRoutine() {
    // The manager and the record are both dereferenced without a test, so this may run only while
    // HasRecord() is true and the manager exists.
    return ZelVocalTextDisplayManager::Instance->ShowDinosaurPlaceDetailsSubTitleRoutine(*this, *Dinosaur());
}

void ZelMainDinosaurPlaceDetailsWindowController::OpenAsNewOnPropertiesSet() { ResetDescriptionOnFreshOpening(); }

void ZelMainDinosaurPlaceDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsMenu();
    StartCheckSubTitle();
    if (const ZelDinosaurPlaceData* dinosaur = Dinosaur()) ReportViewed("ACHV_DINO_ALL_DINOSAURS", dinosaur->itemID);
}

void ZelMainDinosaurPlaceDetailsWindowController::BuildDetailsMenu() {
    if (returnButton) returnButton->GetGameObject().SetActive(properties && properties->showReturnButton);
    ResizeContentBoxNextFrame();
    // The old picture and year are cleared before the record is tested, so neither stays from an
    // earlier dinosaur when there is no record or the load fails.
    ClearContentImage();
    const ZelDinosaurPlaceData* dinosaur = Dinosaur();
    if (yearText) yearText->SetText("");
    if (!dinosaur) return;
    if (titleTextLine1) titleTextLine1->SetText(dinosaur->nameCN);
    if (titleTextLine2) titleTextLine2->SetText(dinosaur->nameEN);
    SetDescIsChinese(true);
    // The year line comes with the picture: a failed load leaves both empty.
    WeakRef<TextGraphic> year(yearText);
    // The finished text is built now and copied into the callback, which may run after this
    // function has returned and so must not use its locals. The weak reference covers a label
    // destroyed in the meantime.
    const std::string when = kAppearPrefix + dinosaur->GetReadableAppearYearText();
    LoadContentPicture(dinosaur->ContentImageAddressableKey(), [year, when] {
        if (year) year->SetText(when);
    });
}

void ZelMainDinosaurPlaceDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelDinosaurPlaceData* dinosaur = Dinosaur()) Signals::Get<DinosaurPlaceDetailsTitleTextButtonClickedSignal>().Dispatch(*dinosaur);
}

void ZelMainDinosaurPlaceDetailsWindowController::OnReadDescriptionButtonClicked() {
    ZelDinosaurPlaceData* dinosaur = Dinosaur();
    if (!dinosaur) return;
    // Must come before the signal: done afterwards, it would also stop whatever the signal's
    // handlers had just started.
    StopSubTitleAndUnHighlight();
    Signals::Get<DinosaurPlaceToggleReadDescriptionSignal>().Dispatch(*dinosaur);
}

void ZelMainDinosaurPlaceDetailsWindowController::OnToggleFullScreenButtonClicked() {
    if (ZelDinosaurPlaceData* dinosaur = Dinosaur()) Signals::Get<DinosaurPlacePlay2dFullScreenStartedSignal>().Dispatch(*dinosaur);
}

void ZelMainDinosaurPlaceDetailsWindowController::OnShowInfoButtonClicked() {
    if (ZelDinosaurPlaceData* dinosaur = Dinosaur()) Signals::Get<RequestToShowOverlayDinosaurCardWindowSignal>().Dispatch(*dinosaur);
}

void ZelMainDinosaurPlaceDetailsWindowController::StepTo(bool forward) {
    ZelDinosaurPlaceData* dinosaur = Dinosaur();
    if (!dinosaur) return;
    const ZelPrimordialMapQueries queries = Services::Get<ZelPrimordialDetailsServices>().Queries();
    // An epoch without map, or a dinosaur missing from its map's list, steps nowhere.
    ZelDinosaurPlaceData* next = ZelPrimordialSiblings::NextDinosaur(queries.DinosaursOfItsMap(*dinosaur), *dinosaur, forward);
    if (!next) return;
    // The pick comes from a button, so the event has no click position and ThroughUI as its
    // source. Without a selection manager the step still opens the next dinosaur.
    if (ZelSelectionManager::Instance) {
        ZelSelectionEventData event(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, &GetGameObject());
        ZelSelectionManager::Instance->Select(next->MarkerObject.Get(), event);
    }
    // Set before the navigation signal, so that its handlers find this window already marked for
    // replacement. The early returns above leave the mark unset, as nothing new would open.
    SetPendingCloseCurrentThenOpenNew();
    // Read before the dispatch, because opening the next dinosaur may replace the properties. The
    // value is handed on to the new properties, so a chain of steps that began in the list keeps
    // its return button and a still globe.
    const bool fromList = properties && properties->showReturnButton;
    ZelMainDinosaurPlaceDetailsWindowProperties p(*next, fromList);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().Dispatch(p);
    // Opened from the list, the globe does not turn.
    if (!fromList) FlyTo(next);
}

void ZelMainDinosaurPlaceDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    StopNarrationAndReleasePictures();
}

}  // namespace zel
