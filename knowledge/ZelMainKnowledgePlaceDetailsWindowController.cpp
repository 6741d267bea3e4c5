/*
 * Shows one knowledge place with either a picture or a live mini model, on top of the shared
 * ZelDetailsWindow. WhileShowing builds the content, then starts the subtitle check and reports
 * the view. Two fields carry the state: currentContentImageType_ is what shows now, and
 * requestContentImageType is what to restore after a full-screen view. The second one also tells
 * WhileHiding whether the window is left for good, so it must be set before going full screen and
 * cleared before stepping to another place.
 */
#include "knowledge/ZelMainKnowledgePlaceDetailsWindowController.h"

#include "content/ZelDownloadGate.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "engine/scene/RenderTexture.h"
#include "interaction/ZelTurnTableManager.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelSpriteToggler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {
// Accepts null, so a template may leave out any of the button faces.
void SetShown(Graphic* g, bool on) {
    if (g) g->GetGameObject().SetActive(on);
}
}  // namespace

// Gives the achievement that counts views of this category. Categories without one, such as
// Country, give an empty string, which WhileShowing passes on to ReportViewed.
std::string ZelMainKnowledgePlaceDetailsWindowController::AchievementOf(eZelPlaceCategory category) {
    switch (category) {
        case eZelPlaceCategory::Wonder: return "ACHV_KNOW_WONDERS";
        case eZelPlaceCategory::Transport: return "ACHV_KNOW_TRANSPORTS";
        case eZelPlaceCategory::Culture: return "ACHV_KNOW_CULTURES";
        case eZelPlaceCategory::Animal: return "ACHV_KNOW_ANIMALS";
        case eZelPlaceCategory::People: return "ACHV_KNOW_PEOPLE";
        case eZelPlaceCategory::Scenery: return "ACHV_KNOW_SCENERIES";
        default: return {};
    }
}

void ZelMainKnowledgePlaceDetailsWindowController::FindOwnParts(GameObject& w) {
    HideParts(w, {"#showInfoButton", "#videoPlayButton"});
    toggle3DModelButton = ui_find::Get<Button>(w, "#toggle3DModelButton");
    // This graphic and the three below are alternative faces of two buttons; ShowFaces shows one
    // face of each at a time.
    toggle3DButton_3dto2d = ui_find::Get<Graphic>(w, "#toggle3DButton_3dto2d");
    toggle3DButton_2dto3d = ui_find::Get<Graphic>(w, "#toggle3DButton_2dto3d");
    toggleFullButton_2d = ui_find::Get<Graphic>(w, "#toggleFullButton_2d");
    toggleFullButton_3d = ui_find::Get<Graphic>(w, "#toggleFullButton_3d");
}

// Must run after the buttons have been looked up, because a button that is still null here gets no
// listener.
void ZelMainKnowledgePlaceDetailsWindowController::AddOwnListeners() {
    using W = ZelMainKnowledgePlaceDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (toggle3DModelButton) toggle3DModelButton->onClick.AddListener(this, &W::OnToggle3DModelButtonClicked);
    if (toggleFullScreenButton) toggleFullScreenButton->onClick.AddListener(this, &W::OnToggleFullScreenButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
}

// The Chinese text goes through ProcessedDescriptionCN(), while the English text is used as
// stored. Without a place the result is empty.
std::string ZelMainKnowledgePlaceDetailsWindowController::DescriptionOf(bool chinese) const {
    const ZelPlaceData* place = Place();
    if (!place) return {};
    return chinese ? place->ProcessedDescriptionCN() : place->DescriptionEN;
}

// Uses the subtitle manager and the place without a check, so it may be started only while both
// exist.
Routine ZelMainKnowledgePlaceDetailsWindowController::SubTitleRoutine() {
    return ZelVocalTextDisplayManager::Instance->ShowKnowledgePlaceDetailsSubTitleRoutine(*this, *Place());
}

// Sets the starting state of a fresh opening: entrance animation wanted, description in Chinese,
// and the translate button set up from the English text of the place.
void ZelMainKnowledgePlaceDetailsWindowController::OpenAsNewOnPropertiesSet() {
    doEntranceAnimation = true;
    SetDescIsChinese(true);
    ResetDescriptionOnFreshOpening();
    if (const ZelPlaceData* place = Place()) ShowTranslateButtonFor(place->DescriptionEN);
}

// Records the mode, swaps the button faces and sets the canvas mode, but neither starts the model
// nor loads the picture; callers do that themselves. With None only the field changes.
void ZelMainKnowledgePlaceDetailsWindowController::SetCurrentContentImageType(eContentImageType type) {
    currentContentImageType_ = type;
    if (type == eContentImageType::Mini3DTurntable) {
        ShowFaces(true);
        // The live model is drawn under the UI only while the main canvas renders as an overlay.
        Signals::Get<RequestMainUICanavsRenderModeToScreenSpaceOverlaySignal>().Dispatch();
    } else if (type == eContentImageType::Image) {
        ShowFaces(false);
        Signals::Get<RestoreMainUICanvasRenderModeSignal>().Dispatch();
    }
}

// Exactly one face per button is on. For a model these are toggleFullButton_3d and
// toggle3DButton_3dto2d, so the second button shows the change a tap will make.
void ZelMainKnowledgePlaceDetailsWindowController::ShowFaces(bool model) {
    SetShown(toggleFullButton_3d, model);
    SetShown(toggleFullButton_2d, !model);
    SetShown(toggle3DButton_3dto2d, model);
    SetShown(toggle3DButton_2dto3d, !model);
}

// The content is built before the subtitle check starts, so the check meets the new place and not
// the previous one.
void ZelMainKnowledgePlaceDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsWindow();
    StartCheckSubTitle();
    if (const ZelPlaceData* place = Place()) ReportViewed(AchievementOf(place->GetPlaceCategory()), place->itemID);
}

void ZelMainKnowledgePlaceDetailsWindowController::BuildDetailsWindow() {
    ZelPlaceData* place = Place();
    if (returnButton) returnButton->GetGameObject().SetActive(properties && properties->showReturnButton);
    ResizeContentBoxNextFrame();
    // Clears the old picture before the place is checked, so a window without a place does not
    // keep showing the last one.
    ClearContentImage();
    if (!place) return;
    if (titleTextLine1) titleTextLine1->SetText(place->NameCN);
    if (titleTextLine2) titleTextLine2->SetText(place->nameEN);
    if (requestContentImageType != eContentImageType::None) {
        // Back from the full-screen view: as it was.
        SetCurrentContentImageType(requestContentImageType);
        // Used up once. If it stayed set, the next hiding would look like a step into full screen,
        // and narration and pictures would be kept.
        requestContentImageType = eContentImageType::None;
        // The restored mode may be the mini model although this place has none; the picture is
        // shown instead.
        if (currentContentImageType_ == eContentImageType::Mini3DTurntable && !place->ModelData) SetCurrentContentImageType(eContentImageType::Image);
    } else {
        // A fresh opening prefers the model: a place with ModelData starts as the mini turntable,
        // any other place with its picture.
        SetCurrentContentImageType(place->ModelData ? eContentImageType::Mini3DTurntable : eContentImageType::Image);
    }
    if (currentContentImageType_ == eContentImageType::Mini3DTurntable) {
        if (toggle3DModelButton) toggle3DModelButton->GetGameObject().SetActive(true);
        ShowTurnTableInMiniWindow();
    } else {
        LoadContentPicture(place->ContentImageAddressableKey());
        // In picture mode the switch is offered only if there is a model to switch to.
        if (toggle3DModelButton) toggle3DModelButton->GetGameObject().SetActive(place->ModelData != nullptr);
    }
}

// Starts the model and shows its render texture in the content image once the turntable manager
// calls back. Without a model, manager or content image nothing starts, and the wish for the
// entrance animation is kept.
void ZelMainKnowledgePlaceDetailsWindowController::ShowTurnTableInMiniWindow() {
    ZelPlaceData* place = Place();
    ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    if (!place || !place->ModelData || !turnTable || !contentImage) return;
    WeakRef<ZelMainKnowledgePlaceDetailsWindowController> self(this);
    // Remembers which build asked for the model. If build_ has moved on by the time of the
    // callback, say from 4 to 5, the texture belongs to older content and is dropped.
    const std::uint64_t build = build_;
    turnTable->StartMiniWindowTurnTable(*place->ModelData, doEntranceAnimation, &contentImage->GetGameObject(), [self, build] {
        // Fetched again because the manager seen at the start may no longer exist when the
        // callback runs.
        ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
        if (!self || self->build_ != build || !manager) return;
        if (manager->placeDetailsMenuMiniWindowRenderTexture) self->ShowInContentImage(manager->placeDetailsMenuMiniWindowRenderTexture->ColorTexture(), true);
    });
    // The entrance zoom plays on the first start after a fresh opening only.
    doEntranceAnimation = false;
}

// Switches between model and picture. In both directions the old content is cleared before the new
// one is requested, and the mode is set last so that the faces and the canvas match.
void ZelMainKnowledgePlaceDetailsWindowController::OnToggle3DModelButtonClicked() {
    ZelPlaceData* place = Place();
    if (!place) return;
    ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    // Goes by the state of the turntable itself and not by currentContentImageType_. Without a
    // manager the model counts as absent.
    const bool present = turnTable && turnTable->presentState() != eTurnTablePresentState::NotPresent;
    if (present) {
        turnTable->ExitPlaceDetailsMiniWindowToContentImage();
        ClearContentImage();
        LoadContentPicture(place->ContentImageAddressableKey());
        SetCurrentContentImageType(eContentImageType::Image);
    } else {
        ClearContentImage();
        ShowTurnTableInMiniWindow();
        SetCurrentContentImageType(eContentImageType::Mini3DTurntable);
    }
}

void ZelMainKnowledgePlaceDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelPlaceData* place = Place()) Signals::Get<KnowledgePlaceDetailsTitleTextButtonClickedSignal>().Dispatch(*place);
}

void ZelMainKnowledgePlaceDetailsWindowController::OnReadDescriptionButtonClicked() {
    ZelPlaceData* place = Place();
    if (!place) return;
    // The highlighted line belongs to the narration that is about to be toggled, so it is removed
    // before the request goes out.
    StopSubTitleAndUnHighlight();
    Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(*place, descIsChinese_);
}

// Opens the full-screen view that matches the current content. With None there is nothing to
// enlarge and no signal is sent.
void ZelMainKnowledgePlaceDetailsWindowController::OnToggleFullScreenButtonClicked() {
    ZelPlaceData* place = Place();
    if (!place) return;
    // Hidden behind the full-screen view, the window comes back as it was.
    requestContentImageType = currentContentImageType_;
    if (currentContentImageType_ == eContentImageType::Mini3DTurntable) {
        // The content image travels along as the projection target, and the exit signal of the
        // full-screen window hands it back. MiniWindow as requester also lets the narration go on
        // when that view closes.
        ZelMainKnowledgeFullScreenTurnTableWindowProperties p(*place, true, ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester::MiniWindow,
                                                               contentImage ? &contentImage->GetGameObject() : nullptr, descIsChinese_);
        Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().Dispatch(p);
    } else if (currentContentImageType_ == eContentImageType::Image) {
        Signals::Get<KnowledgePlacePlay2dFullScreenStartedSignal>().Dispatch(*place, descIsChinese_);
    }
}

// Moves to the neighbouring place in the ordered list. Local content opens at once; remote content
// waits for the answer to the download offer. If there is no neighbour the window stays as it is.
void ZelMainKnowledgePlaceDetailsWindowController::StepTo(bool forward) {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ZelPlaceData* place = Place();
    if (!data || !place) return;
    // The next place should open in its own default mode, and hiding this one should count as
    // leaving for good.
    requestContentImageType = eContentImageType::None;
    ZelPlaceData* next = forward ? data->GetNextOrderedPlace(place) : data->GetPreviousOrderedPlace(place);
    if (!next) return;
    if (!next->IsRemoteContent()) {
        OpenNewPlace(*next);
        return;
    }
    // The window may be gone before the answer comes, so it is held weakly; next is a plain
    // pointer and has to stay valid until then.
    WeakRef<ZelMainKnowledgePlaceDetailsWindowController> self(this);
    // Until the answer the window keeps showing the current place.
    ZelDownloadGate::OpenOrOfferDownload(next->ContentImageAddressableKey(), ZelDownloadGate::Prompt{kNextNeedsDownloadText, "确定"}, [self, next] {
        if (self) self->OpenNewPlace(*next);
    });
}

// Selects the marker of the new place without a click, then navigates and flies there. The pending
// state is set before the navigation signal, so it is already in force when that signal is
// handled.
void ZelMainKnowledgePlaceDetailsWindowController::OpenNewPlace(ZelPlaceData& place) {
    if (ZelSelectionManager::Instance) {
        ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, &GetGameObject());
        ZelSelectionManager::Instance->Select(place.MarkerComponent.Get(), data);
    }
    SetPendingCloseCurrentThenOpenNew();
    // Keeps the return button as it was, so stepping through places does not lose the way back.
    // Without properties it is hidden.
    ZelMainKnowledgePlaceDetailsWindowProperties next(place, properties && properties->showReturnButton);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(next);
    FlyTo(&place);
}

void ZelMainKnowledgePlaceDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    // Takes back the overlay mode that the mini model asked for. It runs on every hiding, also on
    // the way to full screen; coming back sets the mode again through BuildDetailsWindow.
    Signals::Get<RestoreMainUICanvasRenderModeSignal>().Dispatch();
    if (requestContentImageType == eContentImageType::None) {
        // Left for good: while the full-screen view shows, narration and picture stay.
        StopNarration();
        ReleaseLoadedPictures();
    }
    ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    // In the FullScreen state the model now belongs to the other view, and quitting here would
    // take it away. In any other state nothing else needs it once this window hides.
    if (turnTable && turnTable->presentState() != eTurnTablePresentState::FullScreen) turnTable->QuitTurnTable();
}

}  // namespace zel
