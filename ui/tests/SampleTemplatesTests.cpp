// Every UI template of the sample content builds without a warning once the app's own components
// (the frame, screen controllers, widgets, click sounds) are registered beside the toolkit's.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "ui/ZelModelsARUIController.h"
#include "ui/ZelCommonPanels.h"
#include "ui/ZelGlobeScreenTemplates.h"
#include "ui/ZelTutorialWindowController.h"
#include "ui/ZelWidgetTemplates.h"
#include "ui/tests/FrameTestSupport.h"

namespace zel {
namespace {

using SampleTemplates = zel::testing::FrameTest;

TEST_F(SampleTemplates, EveryTemplateBuildsWithTheAppsComponents) {
    auto& library = engine::ui::UITemplateLibrary::Get();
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
    engine::LogCapture log;
    ASSERT_GT(library.LoadFolder(zel::testing::SampleContent() / "ui"), 0);
    for (const std::string& name : library.TemplateNames()) {
        engine::GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Objects::Destroy(o);
    }
    Step();
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
