/*
 * Fills an overlay with one button per value of a single practice setting and saves the value
 * whose button is clicked. OnCreation finds the widgets and reads the choices file; each time
 * properties are set, Build removes the old buttons and makes new ones for the requested setting.
 * A click runs Store, which writes the preference and then sends the signal on which the entrance
 * window rebuilds its setting column, and after that the overlay is asked to close. Without a
 * readable choices file the overlay still gets its title, but no buttons.
 */
#include "quiz/ZelMainPracticeQuizSettingSelectWindowController.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainPracticeQuizSettingSelectWindowController::DescribeProperties(UIProperties<ZelMainPracticeQuizSettingSelectWindowController>& p) {
    Base::DescribeProperties(p);
    p.Field("choiceButtonsSettingFile", &ZelMainPracticeQuizSettingSelectWindowController::choiceButtonsSettingFile)
        .Field("practiceChoiceOverlayChildLayoutWidth", &ZelMainPracticeQuizSettingSelectWindowController::practiceChoiceOverlayChildLayoutWidth)
        .Field("practiceChoiceOverlayChildLayoutHeight", &ZelMainPracticeQuizSettingSelectWindowController::practiceChoiceOverlayChildLayoutHeight);
}

const char* ZelMainPracticeQuizSettingSelectWindowController::TitleOf(ePracticeQuizSettingSelectType type) {
    switch (type) {
        case ePracticeQuizSettingSelectType::DifficultySetting: return "请选择难度：";
        case ePracticeQuizSettingSelectType::CategorySetting: return "请选择题型：";
        case ePracticeQuizSettingSelectType::QuizNumberSetting: return "请选择题数：";
        case ePracticeQuizSettingSelectType::TimeLimitSetting: return "请选择时限：";
        case ePracticeQuizSettingSelectType::ShowAnswerSetting: return "请选择答题后：";
    }
    // Reached when the type matches no case, which is possible because the entrance window casts a
    // plain int to this enum.
    return "";
}

// Static, so that the entrance window can load its own copy of the choices without an instance of
// this overlay. An unreadable file and a text that yields no setting both end as nullopt, so
// callers have to test the result before using it.
std::optional<ZelPracticeQuizChoiceSelectUISetting> ZelMainPracticeQuizSettingSelectWindowController::LoadChoices(const std::string& file) {
    const std::filesystem::path path = Engine::Get().Config().packagedPath / file;
    const std::optional<std::string> text = files::ReadAll(path);
    if (!text) {
        Log::Error("[Quiz] cannot read the practice choices '" + path.string() + "'");
        return std::nullopt;
    }
    std::string why;
    auto setting = ZelPracticeQuizChoiceSelectUISetting::FromJsonText(*text, file, &why);
    if (!setting) Log::Error("[Quiz] " + why);
    return setting;
}

// The write comes before the signal because the entrance window answers the signal by reading the
// preferences back. The other way round it would show the old choice.
void ZelMainPracticeQuizSettingSelectWindowController::Store(ePracticeQuizSettingSelectType type, int value) {
    switch (type) {
        case ePracticeQuizSettingSelectType::DifficultySetting: ZelPlayerPrefUtils::SetQuizPracticeMatchDifficultySetting(value); break;
        case ePracticeQuizSettingSelectType::CategorySetting: ZelPlayerPrefUtils::SetQuizPracticeMatchCategorySetting(value); break;
        case ePracticeQuizSettingSelectType::QuizNumberSetting: ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(value); break;
        case ePracticeQuizSettingSelectType::TimeLimitSetting: ZelPlayerPrefUtils::SetQuizPracticeTimeDurationSetting(value); break;
        // A nonzero value is saved as 1, so 5 becomes 1 and 0 stays 0. The entrance window reads
        // this preference back with a > 0 test.
        case ePracticeQuizSettingSelectType::ShowAnswerSetting: ZelPlayerPrefUtils::SetQuizPracticeShowAnswerSetting(value ? 1 : 0); break;
        // An unknown type leaves before the dispatch: nothing is written and no rebuild is
        // triggered.
        default: return;
    }
    Signals::Get<UpdateQuizPracticeWindowSelectedOptionsSignal>().Dispatch();
}

void ZelMainPracticeQuizSettingSelectWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    backgroundButton = ui_find::Get<Button>(w, "#backgroundButton");
    titleText = ui_find::Get<TextGraphic>(w, "#titleText");
    scrollRect = ui_find::Get<ScrollRect>(w, "#scrollRect");
    buttonsParent = ui_find::Object(w, "#buttonsParent");
    // Read here and kept for the later calls of Build, so a change of the file on disk does not
    // reach a window that already exists.
    choiceButtonsSetting = LoadChoices(choiceButtonsSettingFile);
    Base::OnCreated();
}

void ZelMainPracticeQuizSettingSelectWindowController::AddListeners() {
    Base::AddListeners();
    if (backgroundButton) backgroundButton->onClick.AddListener(this, &ZelMainPracticeQuizSettingSelectWindowController::OnBackgroundClicked);
}

void ZelMainPracticeQuizSettingSelectWindowController::OnPropertiesSet() {
    Base::OnPropertiesSet();
    // Without properties there is no setting type to build for, and the present buttons stay as
    // they are.
    if (properties) Build(properties->windowType);
}

void ZelMainPracticeQuizSettingSelectWindowController::OpenAsNewOnPropertiesSet() {
    // The list is shared by the five settings, so a new opening goes back to its top instead of
    // keeping the scroll position of the previous setting.
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}

// Dropping the buttons here leaves the hidden overlay without choice listeners; the next
// OnPropertiesSet makes them again.
void ZelMainPracticeQuizSettingSelectWindowController::WhileHiding() {
    ClearChoices();
    Base::WhileHiding();
}

void ZelMainPracticeQuizSettingSelectWindowController::OnBackgroundClicked() {
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
}

void ZelMainPracticeQuizSettingSelectWindowController::Build(ePracticeQuizSettingSelectType type) {
    // A showing that follows one not yet hidden keeps one set of buttons.
    ClearChoices();
    if (titleText) titleText->SetText(TitleOf(type));
    // The title is already set at this point, so a failed load still shows which setting was asked
    // for.
    if (!choiceButtonsSetting) return;
    const ZelPracticeQuizChoiceSelectUISetting& s = *choiceButtonsSetting;
    // The three lists are parallel: entry i of each describes button i. The loop stops at the
    // shortest list, so 4 values with 4 texts and 3 templates give 3 buttons and no read past an
    // end.
    auto each = [&](const auto& values, const std::vector<std::string>& texts, const std::vector<std::string>& templates, auto toInt) {
        for (size_t i = 0; i < values.size() && i < texts.size() && i < templates.size(); ++i) AddChoice(templates[i], texts[i], type, toInt(values[i]));
    };
    auto asInt = [](auto v) { return static_cast<int>(v); };
    switch (type) {
        case ePracticeQuizSettingSelectType::DifficultySetting:
            each(s.practiceDifficultyChoicesButtonDefines, s.practiceDifficultyChoicesButtonTexts, s.practiceDifficultyChoicesButtonTemplates, asInt);
            break;
        case ePracticeQuizSettingSelectType::CategorySetting:
            each(s.practiceCategoryChoicesButtonDefines, s.practiceCategoryChoicesButtonTexts, s.practiceCategoryChoicesButtonTemplates, asInt);
            break;
        case ePracticeQuizSettingSelectType::QuizNumberSetting:
            each(s.practiceNumberChoicesButtonDefines, s.practiceNumberChoicesButtonTexts, s.practiceNumberChoicesButtonTemplates, asInt);
            break;
        case ePracticeQuizSettingSelectType::TimeLimitSetting:
            each(s.practiceTimeDurationChoicesButtonDefines, s.practiceTimeDurationChoicesButtonTexts, s.practiceTimeDurationChoicesButtonTemplates,
                 asInt);
            break;
        case ePracticeQuizSettingSelectType::ShowAnswerSetting:
            each(s.practiceShowAnswerChoicesButtonDefines, s.practiceShowAnswerChoicesButtonTexts, s.practiceShowAnswerChoicesButtonTemplates,
                 [](bool v) { return v ? 1 : 0; });
            break;
    }
}

// Makes one button under buttonsParent. A missing template costs only this button, since Build
// goes on with the next entry.
void ZelMainPracticeQuizSettingSelectWindowController::AddChoice(const std::string& templateName, const std::string& text,
                                                                 ePracticeQuizSettingSelectType type, int value) {
    if (!buttonsParent) return;
    GameObject* made = UITemplateLibrary::Get().Instantiate(templateName, &buttonsParent->GetTransform());
    if (!made) {
        Log::Warning("[Quiz] no practice choice button template '" + templateName + "'");
        return;
    }
    if (auto* label = made->GetComponentInChildren<TextGraphic>(true)) label->SetText(text);
    auto* layout = made->GetComponent<LayoutElement>();
    // A template need not bring its own layout element; one is added so that the configured size
    // applies to the button either way.
    if (!layout) layout = made->AddComponent<LayoutElement>();
    layout->SetPreferredWidth(practiceChoiceOverlayChildLayoutWidth);
    layout->SetPreferredHeight(practiceChoiceOverlayChildLayoutHeight);
    // Type and value are captured by copy because the click comes long after Build and its loop
    // have ended.
    if (auto* button = made->GetComponent<Button>())
        button->onClick.AddListener(this, [type, value] {
            // Store needs no window instance, and it runs before the close request so that the new
            // value is saved by the time the overlay goes away.
            Store(type, value);
            Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
        });
}

void ZelMainPracticeQuizSettingSelectWindowController::ClearChoices() {
    if (!buttonsParent) return;
    // This is a copy of the child list. SetParent(nullptr) below changes the parent's own list,
    // which must not happen to the list being walked.
    auto children = buttonsParent->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->GetGameObject();
        if (auto* button = child.GetComponent<Button>()) ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
        // Detaching first takes the button out of the parent at once, whenever the destruction
        // itself takes effect, so Build can add new buttons without old ones between them.
        child.GetTransform().SetParent(nullptr);
        Engine::Get().Destroy(&child);
    }
}

}  // namespace zel
