/*
 * Shows the rewards as rows that are kept and refilled instead of being made anew each time.
 * BuildRedeemMenu decides between a notice and the list; it runs while the window shows and again
 * when a redemption completes. It makes the number of rows match the number of rewards, then hands
 * each reward to its row. A row does not redeem by itself: its button dispatches a request, and
 * the completed signal brings the new state back through another build.
 */
#include "engagement/ZelMainRedeemWindowController.h"

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelEngagementIcon.h"
#include "engagement/ZelTask.h"
#include "engagement/ZelUserActivityManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/widgets/ZelUIExtensions.h"

namespace zel {

using namespace zel::engine;
using Corvana::WebService::AccountService::CvnASUser;
using Row = ZelMainRedeemItemRowWidget;
using W = ZelMainRedeemWindowController;

void Row::DescribeProperties(ui::UIProperties<Row>& p) {
    p.Ref("icon", &Row::icon)
        .Ref("titleText", &Row::titleText)
        .Ref("scoreText", &Row::scoreText)
        .Ref("extraText", &Row::extraText)
        .Ref("redeemButton", &Row::redeemButton)
        .Ref("codeText", &Row::codeText)
        .Ref("detailsButton", &Row::detailsButton);
}

void Row::SetRedeemItem(ZelReward& reward, int detailsTitleFontSize, int detailsMessageFontSize) {
    ShowEngagementIcon(icon.Get(), reward.IconImage);
    if (titleText) titleText->SetText(reward.Title);
    if (scoreText) scoreText->SetText(std::to_string(reward.Points()) + "分");
    if (extraText) extraText->SetText(reward.ExtraText);
    // A row is reused for different rewards, so each branch sets both the code and the button:
    // what the previous reward left visible has to be undone.
    if (reward.Redeemed()) {
        if (codeText) {
            codeText->GetGameObject().SetActive(true);
            codeText->SetText("兑换码：\n" + reward.Code().value_or(""));
        }
        if (redeemButton) redeemButton->GetGameObject().SetActive(false);
    } else {
        if (codeText) codeText->GetGameObject().SetActive(false);
        if (ui::Button* b = redeemButton.Get()) {
            b->GetGameObject().SetActive(true);
            // Each build fills the same rows again. Without this removal a button would gain one
            // more listener per build, and after three builds one click would dispatch three
            // requests.
            ButtonExtensions::RemoveAllListenersExceptClickSound(*b);
            // A rebuild of the reward list replaces the records: a click on a stale row does nothing.
            b->onClick.AddListener([weak = reward.weak_from_this()] {
                if (auto held = weak.lock()) Signals::Get<RequestToRedeemRewardSignal>().Dispatch(*held);
            });
        }
    }
    if (ui::Button* b = detailsButton.Get()) {
        ButtonExtensions::RemoveAllListenersExceptClickSound(*b);
        // Title and description are copied into the listener, so the details still open after the
        // reward record has been replaced; the redeem button needs the live record and so holds a
        // weak pointer.
        b->onClick.AddListener([title = reward.Title, text = reward.Description, detailsTitleFontSize, detailsMessageFontSize] {
            ZelOverlayScrollMessageWindowController::Builder()
                .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
                .SetTitle(title)
                .SetMessage(text)
                .SetUseRichTextMesh(true)
                .SetTitleFontSize(detailsTitleFontSize)
                .SetMessageFontSize(detailsMessageFontSize)
                .DispatchSignal();
        });
    }
}

void W::DescribeProperties(ui::UIProperties<W>& p) {
    ZelNewWindowController::DescribeProperties(p);
    p.Ref("closeButton", &W::closeButton)
        .Ref("titlePointText", &W::titlePointText)
        .Ref("itemsRoot", &W::itemsRoot)
        .Ref("scrollRect", &W::scrollRect)
        .Field("redeemItemRowTemplate", &W::redeemItemRowTemplate)
        .Field("detailsWindowTitleFontSize", &W::detailsWindowTitleFontSize)
        .Field("detailsWindowMessageFontSize", &W::detailsWindowMessageFontSize);
}

void W::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &W::OnCloseClicked);
    Signals::Get<RewardRedeemCompletedSignal>().AddListener(this, &W::OnRewardRedeemCompleted);
    Signals::Get<CvnASUserReSyncedSignal>().AddListener(this, &W::UpdateOnCvnASUserReSynced);
}

void W::OnCloseClicked() { Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch(); }

void W::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    BuildRedeemMenu();
}

void W::OpenAsNewOnPropertiesSet() {
    if (ui::ScrollRect* s = scrollRect.Get()) {
        // Scrolling still in progress is stopped first, so that it cannot move the list away from
        // the position set next.
        s->StopMovement();
        s->SetVerticalNormalizedPosition(1.0f);
    }
}

void W::OnRewardRedeemCompleted(ZelReward&) {
    // A hidden window is left alone, because WhileShowing builds the list again anyway.
    if (IsVisible()) BuildRedeemMenu();
}

void W::UpdateOnCvnASUserReSynced(CvnASUser& user) {
    if (IsVisible() && titlePointText) titlePointText->SetText("可兑换积分：" + std::to_string(CvnASUserExtensions::GetPoints(&user)));
}

void W::BuildRedeemMenu() {
    ZelUserActivityManager* activity = ZelUserActivityManager::Instance;
    const auto* rewards = activity ? activity->Rewards() : nullptr;
    const CvnASUser* user = ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser.get() : nullptr;
    if (!rewards || !user) {
        // A guest's list is never merged: the loaded definitions tell a missing list from a guest.
        const bool listKnown = rewards || (activity && activity->loadedRewardList && !activity->loadedRewardList->Rewards.empty());
        // With a user signed in, getting here means the list is absent. For a guest, a known list
        // gives the sign-in text, and an absent or empty loaded list gives the no-rewards text.
        const bool missing = user ? !rewards : !listKnown;
        if (titlePointText) titlePointText->SetText(missing ? kNoRewardsText : kGuestText);
        // Rows are hidden, not destroyed, so a later build can fill them and make them active
        // again.
        for (const auto& row : rows_)
            if (Row* r = row.Get()) r->GetGameObject().SetActive(false);
        return;
    }
    if (titlePointText) titlePointText->SetText("积分：" + std::to_string(CvnASUserExtensions::GetPoints(user)));
    // Rows lost with their objects are forgotten; then one row per reward, surplus destroyed last first.
    std::erase_if(rows_, [](const WeakRef<Row>& r) { return !r.Get(); });
    // Three rows for five rewards make two more here; five rows for three rewards lose two in the
    // loop below. Without a parent or a template name nothing is made, and the rewards beyond the
    // existing rows get no row.
    while (rows_.size() < rewards->size() && itemsRoot && !redeemItemRowTemplate.empty()) {
        GameObject* made = ui::UITemplateLibrary::Get().Instantiate(redeemItemRowTemplate, &itemsRoot->GetGameObject().GetTransform());
        Row* row = made ? made->GetComponent<Row>() : nullptr;
        if (!row) {
            Log::Warning("[ZelMainRedeemWindowController] the row template '" + redeemItemRowTemplate + "' makes no reward row");
            if (made) Objects::Destroy(made);
            // Trying again would fail the same way and, as rows_ has not grown, the loop would not
            // end.
            break;
        }
        rows_.emplace_back(row);
    }
    while (rows_.size() > rewards->size()) {
        if (Row* r = rows_.back().Get()) Objects::Destroy(&r->GetGameObject());
        rows_.pop_back();
    }
    // Counting over rows_ keeps the index within the rewards, since at this point there are at
    // most as many rows as rewards.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (Row* r = rows_[i].Get()) {
            r->GetGameObject().SetActive(true);
            r->SetRedeemItem(*(*rewards)[i], detailsWindowTitleFontSize, detailsWindowMessageFontSize);
        }
}

}  // namespace zel
