#pragma once
// The window over the full-screen 3D model of a knowledge place, "Main_KnowledgeTurnTableFull_Window":
// a top bar with the names (read aloud on a tap), a read button for the description whose spoken
// line shows as a fading caption, a screenshot button, an AR button where AR is available, and an
// exit button back to whoever opened the view (the details window's mini model, the model list,
// or the globe after the AR scene).

#include "engine/core/Event.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelFullScreenCaption.h"
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Sprite;
}

namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelPlaceModelData;

class ZelMainKnowledgeFullScreenTurnTableWindowController
    : public ZelNewWindowController<ZelMainKnowledgeFullScreenTurnTableWindowProperties>,
      public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_KnowledgeTurnTableFull_Window";
    using eFullScreenTurnTableRequester = ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester;

    engine::ui::Button *screenShotButton = nullptr, *exitButton = nullptr, *enterARButton = nullptr, *readDescriptionButton = nullptr;
    engine::ui::Image* commentaryBackground = nullptr;
    engine::ui::TextGraphic* commentaryText = nullptr;
    engine::ui::RectTransform* topBarRT = nullptr;
    engine::ui::TextGraphic *titleTextCn = nullptr, *titleTextEn = nullptr;
    engine::ui::Button* readTitleButton = nullptr;
    std::shared_ptr<engine::Sprite> minimizeSprite, closeSprite;
    ZelPlace2dFullScreenPlaySetting playSetting;
    float androidPosYOffset = -30.0f;
    ZelFullScreenCaption caption;
    bool doEntranceAnimation = false;
    ZelSpriteToggler* readDescButtonSpriteTogger = nullptr;
    engine::Event<bool> readDescChangeEvent;
    bool doneOneTimeAndroidExtra = false;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainKnowledgeFullScreenTurnTableWindowController>& p);

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void RemoveListeners() override;
    void OnPropertiesSet() override;
    void WhileHiding() override;
    void WhileShowing() override;
    void OnPropertiesSet_AndroidExtra() override;
    void DefaultSetUpOnPropertiesSet() override { doEntranceAnimation = false; }
    void OpenAsNewOnPropertiesSet() override;

    void ShowTurnTableInFullScreen(const ZelPlaceModelData* model);
    void OnReadDescriptionButtonClicked();
    void OnReadTitleButtonClicked();
    void OnScreenShotButtonClicked();
    void OnEnterARButtonClicked();
    void OnExitButtonClicked();
    void OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old);
    void OnSubTitleNextLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line);
    void OnSubTitleNextLineEnd(ZelVocalTextDisplayManagerTypes::NextLineData& line);

protected:
    void OnCreation() override;

private:
    void StartSubTitleRoutine();
};

void RegisterFullScreenTurnTableTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
