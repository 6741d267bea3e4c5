#pragma once
// The overlay "Main_OverlayPracticeQuizSettingSelect_Window": the values of one practice setting as
// buttons (from the practice choices asset). A choice is stored, the entrance window is told to
// show it and the overlay closes; the background closes it storing nothing.

#include <optional>
#include <string>

#include "quiz/ZelPracticeQuizChoiceSelectUISetting.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class ScrollRect;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelMainPracticeQuizSettingSelectWindowController
    : public ZelNewWindowController<ZelMainPracticeQuizSettingSelectWindowProperties>,
      public ZelTemplateCreation {
public:
    using Base = ZelNewWindowController<ZelMainPracticeQuizSettingSelectWindowProperties>;
    static constexpr const char* kScreenId = "Main_OverlayPracticeQuizSettingSelect_Window";
    static void DescribeProperties(engine::ui::UIProperties<ZelMainPracticeQuizSettingSelectWindowController>& p);

    engine::ui::Button* backgroundButton = nullptr;
    engine::ui::TextGraphic* titleText = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::GameObject* buttonsParent = nullptr;
    // The practice choices asset, a file of the packaged folder.
    std::string choiceButtonsSettingFile = "ZelPracticeQuizChoiceSelectUISetting.json";
    std::optional<ZelPracticeQuizChoiceSelectUISetting> choiceButtonsSetting;
    float practiceChoiceOverlayChildLayoutWidth = 240;
    float practiceChoiceOverlayChildLayoutHeight = 96;

    // The title of a setting ("" for a type that is none of the five).
    static const char* TitleOf(ePracticeQuizSettingSelectType type);
    // Reads the practice choices asset of the packaged folder; none, with one error line, when it
    // cannot be read.
    static std::optional<ZelPracticeQuizChoiceSelectUISetting> LoadChoices(const std::string& file);
    // Stores a value of the setting and tells the entrance window.
    static void Store(ePracticeQuizSettingSelectType type, int value);

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void OnPropertiesSet() override;
    void WhileHiding() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

protected:
    void OnCreation() override;

private:
    void OnBackgroundClicked();
    void Build(ePracticeQuizSettingSelectType type);
    void AddChoice(const std::string& templateName, const std::string& text, ePracticeQuizSettingSelectType type, int value);
    void ClearChoices();
};

}  // namespace zel
