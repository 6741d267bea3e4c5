#pragma once
// What the knowledge windows' tests share: the sample screens with the UI framework's and the
// knowledge folder's components, as the app registers them, and the UI sprites the build draws.

#include <gtest/gtest.h>

#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "knowledge/ZelDetailsWindowTemplates.h"
#include "knowledge/ZelKnowledgeListTemplates.h"
#include "knowledge/ZelMainHistoricalPlaceVideoWindowController.h"
#include "knowledge/ZelMainKnowledgeFullScreenTurnTableWindowController.h"
#include "knowledge/ZelMainOverlayDinosaurCardWindowController.h"
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/tests/ScreenTestSupport.h"

namespace zel::testing {

inline void RegisterKnowledgeWindowComponents(engine::ui::UITemplateLibrary& library) {
    RegisterDinosaurCardTemplateComponents(library);
    RegisterFullScreenTurnTableTemplateComponents(library);
    RegisterPlace2dFullScreenTemplateComponents(library);
    RegisterHistoricalPlaceVideoTemplateComponents(library);
    RegisterKnowledgeListTemplateComponents(library);
    RegisterDetailsWindowTemplateComponents(library);
}

// Every sample screen, the knowledge windows' among them, with the sprites they name.
inline int LoadKnowledgeScreenTemplates(engine::Engine& engine) {
    auto& sprites = engine::ui::UISpriteLibrary::Get();
    sprites.Clear();
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites()) sprites.Add(sprite);
    auto& library = engine::ui::UITemplateLibrary::Get();
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterTitleTemplateComponents(library);
    RegisterARModelsTemplateComponents(library);
    RegisterKnowledgeWindowComponents(library);
    const int files = library.LoadFolder(SampleContent() / "ui") + library.LoadFolder(SampleContent() / "ui" / "Knowledge");
    library.RegisterWith(engine.Templates());
    return files;
}

// A knowledge window built from its template on a canvas of the phone's design size.
class FullScreenWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_GT(LoadKnowledgeScreenTemplates(headless->Get()), 0);
        Services();
    }
    void TearDown() override {
        engine::ui::UISpriteLibrary::Get().Clear();
        FrameTest::TearDown();
    }
    // Test fixtures fill the services their windows read here.
    virtual void Services() {}

    template <class C>
    C* Build(const std::string& templateName) {
        canvas = MakeScreenCanvas();
        screen = engine::ui::UITemplateLibrary::Get().Instantiate(templateName, &canvas->GetTransform());
        EXPECT_TRUE(screen) << templateName;
        if (!screen) return nullptr;
        // As the frame keeps its screens until it shows them.
        screen->SetActive(false);
        return screen->GetComponent<C>();
    }

    engine::ui::RectTransform* canvas = nullptr;
    engine::GameObject* screen = nullptr;
};

}  // namespace zel::testing
