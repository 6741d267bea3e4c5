// Every template of the quiz windows builds without a warning once the app's components and the
// quiz windows' controllers are registered, and each of its buttons clicks.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "engine/ui/UITemplates.h"
#include "quiz/ZelQuizWindowTemplates.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace zel {
namespace {

using QuizWindowTemplates = zel::testing::FrameTest;

// LoadFolder fills the library, then the raw JSON of QuizWindows.json supplies the template names,
// so a template added to that file is tested without editing this code. A button passes by
// carrying a ZelButtonClickSoundComponent; no press is simulated.
TEST_F(QuizWindowTemplates, EveryQuizTemplateBuildsWithoutAWarningAndItsButtonsClick) {
    auto& library = engine::ui::UITemplateLibrary::Get();
    // The library is shared through Get(), so whatever was loaded into it earlier is dropped
    // before the component types are registered.
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterQuizWindowTemplateComponents(library);
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites())
        engine::ui::UISpriteLibrary::Get().Add(sprite);
    // Capture begins before the load, so that warnings from loading are collected along with those
    // from instantiating.
    engine::LogCapture log;
    ASSERT_GT(library.LoadFolder(zel::testing::SampleContent() / "ui"), 0);
    std::ifstream in(zel::testing::SampleContent() / "ui" / "QuizWindows.json");
    const nlohmann::json file = nlohmann::json::parse(in);
    int built = 0;
    for (const auto& [name, body] : file.at("templates").items()) {
        engine::GameObject* o = library.Instantiate(name);
        // A null result ends the test here, because the next statement dereferences o.
        ASSERT_NE(o, nullptr) << name;
        for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                << name << ": " << button->GetGameObject().Name() << " has no click sound";
        engine::Objects::Destroy(o);
        ++built;
    }
    Step();
    // Guards against a loop that passes because it had little to do: at least 13 templates must
    // have been built.
    EXPECT_GT(built, 12);
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
