/*
 * Runs the buttons and the hint counter of a puzzle in play and brings up the win row once the
 * place is solved. A hint press goes to the manager, while the count to show and the win arrive as
 * signals. The ways out end in Quit, whose flag says whether the next place is wanted.
 * OnPropertiesSet undoes what OnWin did, so the panel can serve another puzzle.
 */
#include "minigames/ZelJigsawPuzzlePuzzlePanelController.h"

#include "content/ZelPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITweens.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;

namespace {
void Quit(bool wantNext) { Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().Dispatch(wantNext); }
}  // namespace

void ZelJigsawPuzzlePuzzlePanelController::OnCreation() {
    GameObject& root = GetGameObject();
    quitButton = ui_find::Get<ui::Button>(root, "#quit");
    hintButton = ui_find::Get<ui::Button>(root, "#hint");
    hintCountImage = ui_find::Get<ui::Image>(root, "#hintCount");
    hintCountText = ui_find::Get<ui::TextGraphic>(root, "#hintCountText");
    winButtonsRow = ui_find::Object(root, "#winRow");
    nextButton = ui_find::Get<ui::Button>(root, "#next");
    returnButton = ui_find::Get<ui::Button>(root, "#return");
    ZelPanelController::OnCreated();
}

void ZelJigsawPuzzlePuzzlePanelController::AddListeners() {
    ZelPanelController::AddListeners();
    using C = ZelJigsawPuzzlePuzzlePanelController;
    const std::pair<ui::Button*, void (C::*)()> bindings[] = {
        {quitButton, &C::OnQuit}, {hintButton, &C::OnHint}, {nextButton, &C::OnNext}, {returnButton, &C::OnReturn}};
    // A null button is skipped, so a layout may leave out a control without breaking the others.
    for (auto [button, handler] : bindings)
        if (button) button->onClick.AddListener(this, handler);
    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().AddListener(this, &C::OnHintCountChanged);
    Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().AddListener(this, &C::OnWin);
}

void ZelJigsawPuzzlePuzzlePanelController::OnPropertiesSet() {
    ZelPanelController::OnPropertiesSet();
    if (winButtonsRow) winButtonsRow->SetActive(false);
    for (ui::Button* b : {quitButton, hintButton})
        if (b) b->SetInteractable(true);
}

void ZelJigsawPuzzlePuzzlePanelController::OnQuit() {
    const ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance;
    // With no puzzle running there is nothing to interrupt, so the panel quits without asking.
    // Otherwise the quit signal waits for the left button of the message, and the right one is
    // given no action.
    if (!manager || !manager->IsPuzzleInProgress()) {
        Quit(false);
        return;
    }
    ZelOverlayMessageWindowBuilder()
        .SetMessage(kQuitMessage)
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetLeftButtonText("退出")
        .SetLeftButtonAction([] { Quit(false); })
        .SetRightButtonText("继续")
        .SetAnchor(TextAnchor::UpperLeft)
        .SetPhoneHorizontalLayout(true)
        .DispatchSignal();
}

void ZelJigsawPuzzlePuzzlePanelController::OnHint() {
    if (ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance) manager->TryHint();
}

void ZelJigsawPuzzlePuzzlePanelController::OnNext() { Quit(true); }
void ZelJigsawPuzzlePuzzlePanelController::OnReturn() { Quit(false); }

void ZelJigsawPuzzlePuzzlePanelController::OnHintCountChanged(int hints) {
    if (!hintCountImage) return;
    // A negative count stands for unlimited hints, so the counter is hidden instead of showing a
    // number.
    if (hints < 0) {
        hintCountImage->GetGameObject().SetActive(false);
        return;
    }
    // A count past the last picture leaves the counter as it was: with four sprites, 3 picks index
    // 3 and 4 returns here. The check also keeps the lookup below in bounds when the list is
    // empty.
    if (hints >= static_cast<int>(hintCountImageSprites.size())) return;
    hintCountImage->SetSprite(hintCountImageSprites[static_cast<std::size_t>(hints)]);
    if (hintCountText) hintCountText->SetText(std::to_string(hints));
    hintCountImage->GetGameObject().SetActive(true);
}

void ZelJigsawPuzzlePuzzlePanelController::OnWin(ZelPlaceData& place) {
    Log::Info("[Jigsaw] '" + place.itemID + "' is solved; the next and return row fades in");
    for (ui::Button* b : {quitButton, hintButton})
        if (b) b->SetInteractable(false);
    if (!winButtonsRow) return;
    winButtonsRow->SetActive(true);
    ui::CanvasGroup* group = winButtonsRow->GetComponent<ui::CanvasGroup>();
    // A group added on an earlier win is found again above, so the row does not collect a second
    // one.
    if (!group) group = winButtonsRow->AddComponent<ui::CanvasGroup>();
    // Starts the row invisible, also when an earlier win left it at full alpha, so the fade has
    // its whole range to cover.
    group->alpha = 0.0f;
    ui::UITweens::Fade(*group, 1.0f, kWinRowFadeSeconds);
}

void ZelJigsawPuzzlePuzzlePanelController::DescribeProperties(ui::UIProperties<ZelJigsawPuzzlePuzzlePanelController>& p) {
    ZelPanelController<>::DescribeProperties(p);
    p.Field("hintCountImageSprites", &ZelJigsawPuzzlePuzzlePanelController::hintCountImageSprites);
}

}  // namespace zel
