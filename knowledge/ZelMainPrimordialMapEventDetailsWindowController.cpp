/*
 * Shows one event's names, picture and caption, and turns taps on its buttons into signals that
 * carry the event. The event comes from the window properties and can be null, so the click
 * handlers test it first. Each showing rebuilds the content and then starts the subtitle check;
 * hiding stops the narration and releases the pictures. Stepping to a neighbour opens a window
 * with new properties instead of changing the current ones.
 */
#include "knowledge/ZelMainPrimordialMapEventDetailsWindowController.h"

#include "content/ZelPrimordialMapEventData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "knowledge/ZelPrimordialDetailsServices.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainPrimordialMapEventDetailsWindowController::FindOwnParts(GameObject& w) {
    // None of these buttons gets a listener in AddOwnListeners.
    HideParts(w, {"#translateButton", "#returnButton", "#toggle3DModelButton", "#showInfoButton", "#videoPlayButton"});
    labelText = ui_find::Get<TextGraphic>(w, "#labelText");
}

void ZelMainPrimordialMapEventDetailsWindowController::AddOwnListeners() {
    using W = ZelMainPrimordialMapEventDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (toggleFullScreenButton) toggleFullScreenButton->onClick.AddListener(this, &W::OnToggleFullScreenButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
}

// The language flag is ignored: both values give the Chinese text, and a missing event gives an
// empty string.
std::string ZelMainPrimordialMapEventDetailsWindowController::DescriptionOf(bool) const {
    const ZelPrimordialMapEventData* event = Event();
    return event ? event->ProcessedDescriptionCN() : std::string();
}

// Needs an event, because the pointer is dereferenced at once; HasRecord() tells whether there is
// one.
Routine ZelMainPrimordialMapEventDetailsWindowController::SubTitleRoutine() {
    return ZelVocalTextDisplayManager::Instance->ShowPrimordialMapEventDetailsSubTitleRoutine(*this, *Event());
}

void ZelMainPrimordialMapEventDetailsWindowController::OpenAsNewOnPropertiesSet() { ResetDescriptionOnFreshOpening(); }

void ZelMainPrimordialMapEventDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsMenu();
    StartCheckSubTitle();
}

// The old picture and caption are cleared before the event is tested, so a missing event leaves
// neither behind, while the two title lines keep their text.
void ZelMainPrimordialMapEventDetailsWindowController::BuildDetailsMenu() {
    ResizeContentBoxNextFrame();
    ClearContentImage();
    if (labelText) labelText->SetText("");
    const ZelPrimordialMapEventData* event = Event();
    if (!event) return;
    if (titleTextLine1) titleTextLine1->SetText(event->nameCn);
    if (titleTextLine2) titleTextLine2->SetText(event->nameEn);
    SetDescIsChinese(true);
    // The caption comes with the picture.
    WeakRef<TextGraphic> label(labelText);
    // The callback holds its own copy of the caption and a weak reference to the label, so it does
    // not depend on the event or the label still existing when the picture arrives.
    const std::string caption = event->contentImageExplanation;
    LoadContentPicture(event->ContentImageAddressableKey(), [label, caption] {
        if (label) label->SetText(caption);
    });
}

void ZelMainPrimordialMapEventDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelPrimordialMapEventData* event = Event()) Signals::Get<PrimordialMapEventDetailsTitleTextButtonClickedSignal>().Dispatch(*event);
}

void ZelMainPrimordialMapEventDetailsWindowController::OnReadDescriptionButtonClicked() {
    ZelPrimordialMapEventData* event = Event();
    if (!event) return;
    // The running subtitle is stopped before the signal goes out, so listeners that toggle the
    // reading start from a cleared highlight.
    StopSubTitleAndUnHighlight();
    Signals::Get<PrimordialMapEventToggleReadDescriptionSignal>().Dispatch(*event);
}

void ZelMainPrimordialMapEventDetailsWindowController::OnToggleFullScreenButtonClicked() {
    if (ZelPrimordialMapEventData* event = Event()) Signals::Get<PrimordialMapEventPlay2dFullScreenStartedSignal>().Dispatch(*event);
}

void ZelMainPrimordialMapEventDetailsWindowController::StepTo(bool forward) {
    ZelPrimordialMapEventData* event = Event();
    // This is a callback that may be unset, so it is tested below before being called for the
    // list.
    const auto& events = Services::Get<ZelPrimordialDetailsServices>().currentMapEvents;
    if (!event || !events) return;
    ZelPrimordialMapEventData* next = ZelPrimordialSiblings::NextMapEvent(events(), event, forward);
    // An empty map keeps the current event.
    if (!next) return;
    // Set before the navigation signal, so the request to close this window is already in place
    // when listeners open the next one.
    SetPendingCloseCurrentThenOpenNew();
    ZelMainPrimordialMapEventDetailsWindowProperties p(*next);
    Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().Dispatch(p);
    // The names spoken are those of the event stepped to, since this window's own properties still
    // hold the old one.
    Signals::Get<PlayPrimordialMapEventItemBothNamesSignal>().Dispatch(*next);
}

void ZelMainPrimordialMapEventDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    StopNarrationAndReleasePictures();
}

}  // namespace zel
