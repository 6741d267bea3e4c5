/*
 * Fills the details window of one historical place, with its years, subtitle and picture, and
 * starts the place's slideshow on request. Showing the window restores the picture area, fills the
 * texts and loads the picture, then starts the subtitle check and reports the event as viewed. Two
 * slideshow signals keep a flag that stops narration changes from restarting this window's
 * subtitles while a slideshow is open. Stepping marks the window for replacement and navigates
 * with new properties, without selecting anything on the globe.
 */
#include "knowledge/ZelMainHistoricalPlaceDetailsWindowController.h"

#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

std::string ZelMainHistoricalPlaceDetailsWindowController::YearText(const ZelHistoricalPlaceData& place) {
    std::string text = place.startTime.ToYearString();
    // An invalid end time leaves out the separator as well, so the line is then the start year
    // alone.
    if (place.endTime.IsValid()) text += " ~ " + place.endTime.ToYearString();
    return text;
}

void ZelMainHistoricalPlaceDetailsWindowController::FindOwnParts(GameObject& w) {
    HideParts(w, {"#translateButton", "#toggle3DModelButton", "#toggleFullScreenButton", "#showInfoButton"});
    yearText = ui_find::Get<TextGraphic>(w, "#yearText");
    // The graphic and the layout element sit on the same object: one gives the black behind the
    // picture, the other the height of the area.
    contentImageBackground = ui_find::Get<Graphic>(w, "#contentImageBackground");
    contentImageBGLayoutElement = ui_find::Get<LayoutElement>(w, "#contentImageBackground");
    videoPlayButton = ui_find::Get<Button>(w, "#videoPlayButton");
    // The picture keeps its own proportions here: no 16 by 10 box.
    contentImageParentLE = nullptr;
}

void ZelMainHistoricalPlaceDetailsWindowController::AddOwnListeners() {
    using W = ZelMainHistoricalPlaceDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (videoPlayButton) videoPlayButton->onClick.AddListener(this, &W::OnVideoPlayButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
    // Any place's slideshow counts: only one can be open.
    Signals::Get<HistoricalPlacePlayVideoStartedSignal>().AddListener(this, [this](ZelHistoricalPlaceData&) { videoWindowIsShowing = true; });
    // RestartsSubTitlesOnStatusChange() reads this flag, so both signals are needed: if the end
    // were missed, this window's subtitles would no longer restart on a status change.
    Signals::Get<HistoricalPlacePlayVideoEndedSignal>().AddListener(this, [this](ZelHistoricalPlaceData&) { videoWindowIsShowing = false; });
}

std::string ZelMainHistoricalPlaceDetailsWindowController::DescriptionOf(bool) const {
    const ZelHistoricalPlaceData* place = Place();
    return place ? place->ProcessedMainDescCN() : std::string();
}

Routine ZelMainHistoricalPlaceDetailsWindowController::SubTitleRoutine() {
    // The record and the manager are used untested, so HasRecord() must hold before this is
    // called.
    return ZelVocalTextDisplayManager::Instance->ShowHistoryPlaceDetailsSubTitleRoutine(*this, *Place());
}

void ZelMainHistoricalPlaceDetailsWindowController::OnPropertiesSet() {
    ZelDetailsWindow::OnPropertiesSet();
    // Full opacity is set with each new set of properties, so a lower alpha left on the group does
    // not carry over to the next opening.
    if (auto* group = GetGameObject().GetComponent<CanvasGroup>()) group->alpha = 1.0f;
}

void ZelMainHistoricalPlaceDetailsWindowController::OpenAsNewOnPropertiesSet() { ResetDescriptionOnFreshOpening(); }

void ZelMainHistoricalPlaceDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsMenu();
    StartCheckSubTitle();
    if (const ZelHistoricalPlaceData* place = Place()) ReportViewed("ACHV_HIS_ALL_EVENTS", place->itemID);
}

void ZelMainHistoricalPlaceDetailsWindowController::BuildDetailsMenu() {
    if (returnButton) returnButton->GetGameObject().SetActive(properties && properties->showReturnButton);
    if (contentImageBGLayoutElement) {
        // Zero means the height has not been taken yet. It must be read before the line below
        // writes to the element: with a template height of 400, the first build stores 400, and if
        // something later sets 650, the next build puts 400 back.
        if (defaultContentImageHeight == 0.0f) defaultContentImageHeight = contentImageBGLayoutElement->PreferredHeight();
        contentImageBGLayoutElement->SetPreferredHeight(defaultContentImageHeight);
    }
    ClearContentImage();
    // The black stays transparent until the picture has loaded, so a slow or failed load shows no
    // empty black box.
    if (contentImageBackground) contentImageBackground->SetColor(Color{0, 0, 0, 0});
    const ZelHistoricalPlaceData* place = Place();
    if (!place) return;
    if (titleTextLine1) titleTextLine1->SetText(place->nameCN);
    if (yearText) yearText->SetText(YearText(*place));
    if (titleTextLine2) titleTextLine2->SetText(place->subtitleCN);
    // The play button appears only for a place that has slideshow texts.
    if (videoPlayButton) videoPlayButton->GetGameObject().SetActive(!place->videoDescCNs.empty());
    SetDescIsChinese(true);
    // The load may finish after the window's parts are gone, so the callback holds the background
    // weakly and tests it.
    WeakRef<Graphic> background(contentImageBackground);
    LoadContentPicture(place->MainContentImageAddressableKey(), [background] {
        if (background) background->SetColor(Color{0, 0, 0, 1});
    });
}

void ZelMainHistoricalPlaceDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelHistoricalPlaceData* place = Place()) Signals::Get<HistoryPlaceDetailsTitleTextButtonClickedSignal>().Dispatch(*place);
}

void ZelMainHistoricalPlaceDetailsWindowController::OnReadDescriptionButtonClicked() {
    // The status handler restarts the routines and puts the plain text back.
    if (ZelHistoricalPlaceData* place = Place()) Signals::Get<HistoricalPlaceToggleReadMainDescriptionSignal>().Dispatch(*place);
}

void ZelMainHistoricalPlaceDetailsWindowController::OnVideoPlayButtonClicked() {
    ZelHistoricalPlaceData* place = Place();
    if (!place) return;
    // The window's own narration stops before the slideshow is announced, so the two do not speak
    // at once. The dispatch also reaches this window's own listener, which sets
    // videoWindowIsShowing.
    StopNarration();
    Signals::Get<HistoricalPlacePlayVideoStartedSignal>().Dispatch(*place);
}

void ZelMainHistoricalPlaceDetailsWindowController::StepTo(bool forward) {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ZelHistoricalPlaceData* place = Place();
    if (!data || !place) return;
    ZelHistoricalPlaceData* next =
        forward ? data->GetNextOrderedNonLabelHistoricalPlace(place) : data->GetPreviousOrderedNonLabelHistoricalPlace(place);
    // Without a neighbour the window stays as it is, since the pending mark is set only after this
    // test.
    if (!next) return;
    SetPendingCloseCurrentThenOpenNew();
    ZelMainHistoricalPlaceDetailsWindowProperties p(*next, false);
    // Navigation goes out first, then the request to speak the new place's name, then the flight.
    // The pending mark above has to precede the navigation, so that its handlers see it.
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().Dispatch(p);
    Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().Dispatch(*next);
    FlyTo(next);
}

void ZelMainHistoricalPlaceDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    StopNarrationAndReleasePictures();
}

}  // namespace zel
