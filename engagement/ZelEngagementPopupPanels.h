#pragma once
// The twin pop-ups "Common_AchievementUnlockedPopup_Panel" and "Common_TaskDonePopup_Panel": the
// item's title, icon and reward ("+{0}") fade in over 0.6 s, stay 2 s, fade out over 1 s, and
// then the pop-up asks to be hidden and announces its item as hided, so that the user-activity
// manager shows the next one it holds. A pop-up hidden before its end (the scene goes, or the
// frame hides the panel) announces its item too: a lost fade never holds back later pop-ups.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Tween.h"
#include "ui/frame/ZelWindowController.h"
#include "ui/screens/ZelCommonPanelProperties.h"

namespace zel::engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class RichText;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelAchievement;
class ZelTask;

// What the two pop-ups share; `Traits` names the item of the record, its screen id and its
// hided signal.
template <class Traits>
class ZelEngagementPopupPanelController : public ZelPanelController<typename Traits::Properties> {
public:
    using Item = typename Traits::Item;

    engine::WeakRef<engine::ui::CanvasGroup> rootCanvas;
    engine::WeakRef<engine::ui::TextGraphic> text;
    engine::WeakRef<engine::ui::Image> icon;
    float fadeInTime = 0.6f;
    float showDurtion = 2.0f;
    float fadeOutTime = 1.0f;
    float scoreRowPosY = -180.0f;
    float scoreRowFinalPosY = -160.0f;
    engine::WeakRef<engine::ui::RichText> scoreText;
    engine::WeakRef<engine::ui::RectTransform> scoreTextRootTransform;
    engine::RoutineHandle fadeOutRoutine;

    template <class P>
    static void DescribeProperties(P& p) {
        ZelPanelController<typename Traits::Properties>::DescribeProperties(p);
        using C = ZelEngagementPopupPanelController;
        p.Ref("rootCanvas", &C::rootCanvas)
            .Ref("text", &C::text)
            .Ref("icon", &C::icon)
            .Field("fadeInTime", &C::fadeInTime)
            .Field("showDurtion", &C::showDurtion)
            .Field("fadeOutTime", &C::fadeOutTime)
            .Field("scoreRowPosY", &C::scoreRowPosY)
            .Field("scoreRowFinalPosY", &C::scoreRowFinalPosY)
            .Ref("scoreText", &C::scoreText)
            .Ref("scoreTextRootTransform", &C::scoreTextRootTransform);
    }

    // The whole sequence from showing to the hide request, when nothing interrupts it.
    float SequenceSeconds() const { return fadeInTime + showDurtion + fadeOutTime; }
    // The item on show; none between pop-ups.
    Item* Showing() const { return showing_; }

    void StartShow(Item& item);

protected:
    void WhileShowing() override;
    void WhileHiding() override;

private:
    engine::Routine ShowRoutine();
    void Announce(Item& item);

    Item* showing_ = nullptr;
    engine::ui::TweenHandle rise_;
};

struct ZelAchievementPopupTraits {
    using Properties = ZelCommonAchievementUnlockedPopupProperties;
    using Item = ZelAchievement;
    static constexpr const char* kScreenId = "Common_AchievementUnlockedPopup_Panel";
    static Item* ItemOf(const Properties& p) { return p.achievement; }
    static int Reward(const Item& item);
    static void Hided(Item& item);
};

struct ZelTaskPopupTraits {
    using Properties = ZelCommonTaskDonePopupProperties;
    using Item = ZelTask;
    static constexpr const char* kScreenId = "Common_TaskDonePopup_Panel";
    static Item* ItemOf(const Properties& p) { return p.task; }
    static int Reward(const Item& item);
    static void Hided(Item& item);
};

class ZelCommonAchievementUnlockedPopupPanelController : public ZelEngagementPopupPanelController<ZelAchievementPopupTraits> {};
class ZelCommonTaskDonePopupPanelController : public ZelEngagementPopupPanelController<ZelTaskPopupTraits> {};

extern template class ZelEngagementPopupPanelController<ZelAchievementPopupTraits>;
extern template class ZelEngagementPopupPanelController<ZelTaskPopupTraits>;

}  // namespace zel
