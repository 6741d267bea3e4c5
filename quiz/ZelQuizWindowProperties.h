#pragma once
// The records the quiz windows open with: the match window's (no fields, the match shown is the
// quiz manager's active mode) and the practice setting overlay's (which of the five settings it
// lists).

#include "frame/ZelWindowProperties.h"

namespace zel {

class ZelMainQuizMatchWindowProperties : public ZelNewWindowProperties {};

enum class ePracticeQuizSettingSelectType : int {
    DifficultySetting = 0,
    CategorySetting = 1,
    QuizNumberSetting = 2,
    TimeLimitSetting = 3,
    ShowAnswerSetting = 4,
};

class ZelMainPracticeQuizSettingSelectWindowProperties : public ZelNewWindowProperties {
public:
    ZelMainPracticeQuizSettingSelectWindowProperties() = default;
    explicit ZelMainPracticeQuizSettingSelectWindowProperties(ePracticeQuizSettingSelectType type) : windowType(type) {}
    ePracticeQuizSettingSelectType windowType = ePracticeQuizSettingSelectType::DifficultySetting;
};

}  // namespace zel
