/*
 * Plays one engagement pop-up from showing to hidden. WhileShowing takes the item from the
 * properties, StartShow fills the widgets and starts ShowRoutine, which fades, asks for the hiding
 * and announces the item. Two paths can end a show, ShowRoutine at its end or WhileHiding before
 * it; both clear showing_ before announcing, so an item is not announced twice.
 */
#include "engagement/ZelEngagementPopupPanels.h"

#include <algorithm>

#include "engagement/ZelAchievement.h"
#include "engagement/ZelEngagementIcon.h"
#include "engagement/ZelTask.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace zel::engine;

int ZelAchievementPopupTraits::Reward(const Item& item) { return item.RewardScore(); }
void ZelAchievementPopupTraits::Hided(Item& item) { Signals::Get<AchievementUnlockedPopupHidedSignal>().Dispatch(item); }
int ZelTaskPopupTraits::Reward(const Item& item) { return item.RewardScore; }
void ZelTaskPopupTraits::Hided(Item& item) { Signals::Get<TaskDonePopupHidedSignal>().Dispatch(item); }

template <class Traits>
void ZelEngagementPopupPanelController<Traits>::WhileShowing() {
    ZelPanelController<typename Traits::Properties>::WhileShowing();
    if (Item* item = this->properties ? Traits::ItemOf(*this->properties) : nullptr) StartShow(*item);
}

template <class Traits>
void ZelEngagementPopupPanelController<Traits>::StartShow(Item& item) {
    if (text) text->SetText(item.Title);
    ShowEngagementIcon(icon.Get(), item.IconImage);
    if (scoreText) scoreText->SetText("+" + std::to_string(Traits::Reward(item)));
    // A new item while one shows takes its place; the earlier one is not announced.
    if (fadeOutRoutine) this->StopRoutine(fadeOutRoutine);
    // Only the pointer is kept, so the item must outlive the show; ShowRoutine reads it again at
    // the end.
    showing_ = &item;
    fadeOutRoutine = this->StartRoutine(ShowRoutine());
    if (ui::RectTransform* row = scoreTextRootTransform.Get()) {
        // An earlier rise would pull the row against the new one. With the default values the row
        // restarts at -180 and climbs to -160 in one second, keeping its x.
        rise_.Kill();
        row->SetAnchoredPosition({row->AnchoredPosition().x, scoreRowPosY});
        rise_ = ui::UITweens::AnchoredPositionTo(*row, {row->AnchoredPosition().x, scoreRowFinalPosY}, 1.0f);
    }
}

template <class Traits>
Routine ZelEngagementPopupPanelController<Traits>::ShowRoutine() {
    // Each fade counts the frame time itself, so the sequence lasts its sum whatever the frame rate.
    if (rootCanvas) rootCanvas->alpha = 0;
    // With the default 0.6 s, 0.3 s of frame time gives alpha 0.5. A fade time of zero skips the
    // loop, and with it the division.
    for (float t = 0; t < fadeInTime;) {
        co_await NextFrame();
        t += Time::DeltaTime();
        if (rootCanvas) rootCanvas->alpha = std::min(1.0f, t / fadeInTime);
    }
    if (rootCanvas) rootCanvas->alpha = 1;
    co_await WaitSeconds(showDurtion);
    for (float t = 0; t < fadeOutTime;) {
        co_await NextFrame();
        t += Time::DeltaTime();
        if (rootCanvas) rootCanvas->alpha = std::max(0.0f, 1.0f - t / fadeOutTime);
    }
    if (rootCanvas) rootCanvas->alpha = 0;
    // Handle and item are cleared before the hide request: if that runs WhileHiding at once, it
    // finds no routine to stop and no item to announce.
    fadeOutRoutine = {};
    Item* item = showing_;
    showing_ = nullptr;
    Signals::Get<RequestHidePanelSignal>().Dispatch(Traits::kScreenId);
    if (item) Traits::Hided(*item);
}

template <class Traits>
void ZelEngagementPopupPanelController<Traits>::WhileHiding() {
    ZelPanelController<typename Traits::Properties>::WhileHiding();
    rise_.Kill();
    if (fadeOutRoutine) this->StopRoutine(fadeOutRoutine);
    fadeOutRoutine = {};
    if (Item* item = showing_) {
        showing_ = nullptr;
        Traits::Hided(*item);
    }
}

// The member bodies are defined in this source, so another traits type needs its instantiation
// here and the matching extern line in the header.
template class ZelEngagementPopupPanelController<ZelAchievementPopupTraits>;
template class ZelEngagementPopupPanelController<ZelTaskPopupTraits>;

}  // namespace zel
