#pragma once
// The records the UI controller hands the common panels it shows by signal: the toast, the
// temporary headline and the achievement and task pop-ups.

#include <string>
#include <utility>

#include "frame/ZelWindowProperties.h"
#include "frame/signals/SignalPayloads.h"

namespace zel {

class ZelCommonToastMessagePanelProperties : public PanelProperties {
public:
    explicit ZelCommonToastMessagePanelProperties(std::string message = {}) : message(std::move(message)) {}
    std::string message;
};

class ZelCommonTemporaryHeadlinePanelProperties : public PanelProperties {
public:
    explicit ZelCommonTemporaryHeadlinePanelProperties(std::string headline = {}) : headline(std::move(headline)) {}
    std::string headline;
};

// Achievements and tasks live for the whole run; the records point at them.
class ZelCommonAchievementUnlockedPopupProperties : public PanelProperties {
public:
    explicit ZelCommonAchievementUnlockedPopupProperties(ZelAchievement* achievement = nullptr) : achievement(achievement) {}
    ZelAchievement* achievement;
};

class ZelCommonTaskDonePopupProperties : public PanelProperties {
public:
    explicit ZelCommonTaskDonePopupProperties(ZelTask* task = nullptr) : task(task) {}
    ZelTask* task;
};

class ZelCommonOverlayAchievementDetailsWindowProperties : public WindowProperties {
public:
    explicit ZelCommonOverlayAchievementDetailsWindowProperties(ZelAchievement* achievement = nullptr)
        : achievement(achievement) {}
    ZelAchievement* achievement;
};

}  // namespace zel
