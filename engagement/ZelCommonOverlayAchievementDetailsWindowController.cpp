/*
 * Fills a pop-up from a single achievement record and closes it on confirm. Setting the window's
 * properties triggers BuildMenu, which reads the record's unlock state, reward and progress
 * together with the current account, and writes them to the widgets. The record itself is only
 * displayed here, and no unlock is requested. Widgets the template leaves out are skipped one by
 * one, so a partial layout still shows the rest. Closing is a request sent by signal with the
 * screen id.
 */
#include "engagement/ZelCommonOverlayAchievementDetailsWindowController.h"

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelAchievement.h"
#include "engagement/ZelEngagementIcon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace zel::engine;
using C = ZelCommonOverlayAchievementDetailsWindowController;

void C::DescribeProperties(ui::UIProperties<C>& p) {
    ZelWindowController::DescribeProperties(p);
    p.Ref("iconImage", &C::iconImage)
        .Ref("titleText", &C::titleText)
        .Ref("detailsText", &C::detailsText)
        .Ref("rewardText", &C::rewardText)
        .Ref("progressText", &C::progressText)
        .Ref("progressFilledImage", &C::progressFilledImage)
        .Ref("progressRow", &C::progressRow)
        .Ref("completedTextRow", &C::completedTextRow)
        .Ref("notCompletedTextRow", &C::notCompletedTextRow)
        .Ref("needLoginTextRow", &C::needLoginTextRow)
        .Ref("confirmButton", &C::confirmButton)
        .Field("lockedAchievementSpriteMaterial", &C::lockedAchievementSpriteMaterial)
        .Field("unlockedAchievementSpriteMaterial", &C::unlockedAchievementSpriteMaterial);
}

namespace {

// A row reference that does not resolve is ignored, so callers need no check of their own.
void Shown(const WeakRef<GameObject>& row, bool on) {
    if (GameObject* o = row.Get()) o->SetActive(on);
}

}  // namespace

void C::AddListeners() {
    ZelWindowController::AddListeners();
    if (confirmButton) confirmButton->onClick.AddListener(this, &C::OnConfirm);
}

void C::OnConfirm() { Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); }

// Runs again whenever properties are set, so one window instance can show a different achievement
// the next time.
void C::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    BuildMenu();
}

void C::BuildMenu() {
    // Without properties or an achievement the widgets keep what they showed before.
    ZelAchievement* a = properties ? properties->achievement : nullptr;
    if (!a) return;
    const bool unlocked = a->UnlockedStatus();
    if (iconImage) {
        ShowEngagementIcon(iconImage.Get(), a->IconImage);
        iconImage->SetColor(unlocked ? unlockedAchievementSpriteMaterial : lockedAchievementSpriteMaterial);
    }
    if (titleText) titleText->SetText(a->Title);
    if (detailsText) detailsText->SetText(a->Description);
    if (rewardText) {
        // The score starts at -1 until the service supplies one, so both -1 and 0 hide the text. A
        // score of 10 reads "达成奖励：10分" while locked and "已获得10分" once unlocked.
        const int reward = a->RewardScore();
        rewardText->GetGameObject().SetActive(reward > 0);
        if (reward > 0) rewardText->SetText((unlocked ? "已获得" : "达成奖励：") + std::to_string(reward) + "分");
    }
    // No row for an unlocked one, a kind without progress, or a target of 0 or unset.
    const std::optional<ZelAchievementProgressRow> progress = ZelAchievementProgressRow::Of(*a);
    Shown(progressRow, progress.has_value());
    if (progress) {
        if (progressText) progressText->SetText(progress->text);
        if (progressFilledImage) progressFilledImage->SetFillAmount(progress->fill);
    }
    // The three conditions below exclude each other, so exactly one row is switched on. An
    // unlocked achievement shows as completed even when nobody is signed in.
    const bool signedIn = ZelAccountManager::Instance && ZelAccountManager::Instance->CurrentASUser;
    Shown(completedTextRow, unlocked);
    Shown(notCompletedTextRow, !unlocked && signedIn);
    Shown(needLoginTextRow, !unlocked && !signedIn);
}

}  // namespace zel
