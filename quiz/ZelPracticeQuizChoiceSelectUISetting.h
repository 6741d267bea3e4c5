#pragma once
// The values the practice offers for each of its five settings, with each value's button text and
// button template (a settings asset of the editor, data/ZelPracticeQuizChoiceSelectUISetting.json).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/ZelQuizData.h"

namespace zel {

class ZelPracticeQuizChoiceSelectUISetting {
public:
    std::vector<eQuestionDifficulty> practiceDifficultyChoicesButtonDefines;
    std::vector<std::string> practiceDifficultyChoicesButtonTexts;
    std::vector<std::string> practiceDifficultyChoicesButtonTemplates;
    std::vector<eQuestionCategory> practiceCategoryChoicesButtonDefines;
    std::vector<std::string> practiceCategoryChoicesButtonTexts;
    std::vector<std::string> practiceCategoryChoicesButtonTemplates;
    std::vector<int> practiceNumberChoicesButtonDefines;
    std::vector<std::string> practiceNumberChoicesButtonTexts;
    std::vector<std::string> practiceNumberChoicesButtonTemplates;
    // Seconds; -1 for no limit.
    std::vector<int> practiceTimeDurationChoicesButtonDefines;
    std::vector<std::string> practiceTimeDurationChoicesButtonTexts;
    std::vector<std::string> practiceTimeDurationChoicesButtonTemplates;
    std::vector<bool> practiceShowAnswerChoicesButtonDefines;
    std::vector<std::string> practiceShowAnswerChoicesButtonTexts;
    std::vector<std::string> practiceShowAnswerChoicesButtonTemplates;

    // Reads the asset; none (with the reason) when a field is of the wrong type, a value is out of
    // its enumeration, or a setting's three lists differ in length or are empty.
    static std::optional<ZelPracticeQuizChoiceSelectUISetting> FromJsonText(std::string_view text, const std::string& file,
                                                                           std::string* error = nullptr);

    // Where a stored value stands among the offered ones; a value that is not offered shows as the
    // first offered one (0).
    template <class T>
    static size_t IndexOrFirst(const std::vector<T>& values, const T& value) {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return i;
        return 0;
    }
};

}  // namespace zel
