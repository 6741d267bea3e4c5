// Every UI template of the sample content builds without a warning once the app's own components
// (the frame, screen controllers, widgets, click sounds) are registered beside the toolkit's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelWidgetTemplates.h"
#include "ui/frame/tests/FrameTestSupport.h"

namespace zel {
namespace {

using SampleTemplates = zel::testing::FrameTest;

// Builds the sample content's templates with the real component registrations and fails on
// problems found in the captured log. The first test loads the templates into the shared library,
// builds each one in turn and checks that its buttons and toggles carry a click sound component;
// the second builds the root frame and two message dialogs for phone and pad. Both rely on
// process-wide libraries: components and sprites go in before anything is built, and the sprites
// are taken out again at the end.
TEST_F(SampleTemplates, EveryTemplateBuildsWithTheAppsComponents) {
    auto& library = engine::ui::UITemplateLibrary::Get();
    // The library is one shared object, so templates an earlier test left behind would otherwise
    // turn up in TemplateNames() and be built here too.
    library.Clear();
    // As the app registers them.
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterTitleTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterARModelsTemplateComponents(library);
    // The sprites the build draws.
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites())
        engine::ui::UISpriteLibrary::Get().Add(sprite);
    // Capturing starts before the load, so warnings from reading the templates count as well as
    // those from building them.
    engine::LogCapture log;
    ASSERT_GT(zel::testing::LoadTemplatesOfUiScreens(library), 0);
    for (const std::string& name : library.TemplateNames()) {
        engine::GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        // Every button and toggle the templates make clicks.
        for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                << name << ": " << button->GetGameObject().Name() << " has no click sound";
        for (auto* toggle : o->GetComponentsInChildren<engine::ui::Toggle>(true))
            EXPECT_NE(toggle->GetGameObject().GetComponent<ZelToggleClickSoundComponent>(), nullptr)
                << name << ": " << toggle->GetGameObject().Name() << " has no click sound";
        engine::Objects::Destroy(o);
    }
    Step();
    // Warnings that IsComponentOfAHigherFolder() recognises are let through; any other one fails
    // the test with its text.
    for (const std::string& m : log.Messages(engine::LogLevel::Warning))
        if (!zel::testing::IsComponentOfAHigherFolder(m)) ADD_FAILURE() << m;
    engine::ui::UISpriteLibrary::Get().Clear();
}

// Stricter than the test above: no warning is excused, and errors fail it too.
TEST_F(SampleTemplates, TheFramesAndDialogsOfBothDevicesBuildWithoutProblems) {
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites()) engine::ui::UISpriteLibrary::Get().Add(sprite);
    RegisterZelWidgetTemplates(engine::ui::UITemplateLibrary::Get());
    RegisterCommonPanelTemplateComponents(engine::ui::UITemplateLibrary::Get());
    engine::LogCapture log;
    // The device prefix completes each id, so the first round asks for Phone_RootUIFrame and
    // Phone_Common_OverlayMessage_Window.
    for (const char* device : {"Phone_", "Pad_"}) {
        UIFrame* f = MakeFrame(std::string(device) + "RootUIFrame");
        ASSERT_TRUE(f && f->windowLayer && f->panelLayer && f->GraphicRaycaster()) << device;
        for (const char* screen : {"Common_OverlayMessage_Window", "Common_OverlayScrollMessage_Window"}) {
            engine::GameObject* o = engine::Objects::Instantiate(std::string(device) + screen);
            ASSERT_TRUE(o && o->GetComponent<IWindowController>()) << device << screen;
        }
    }
    // One frame runs before the log is read, so problems raised by that frame's work are caught as
    // well.
    Step();
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    for (const std::string& m : log.Messages(engine::LogLevel::Error)) ADD_FAILURE() << m;
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
