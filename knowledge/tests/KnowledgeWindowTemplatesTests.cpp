// The knowledge windows' templates (data/ui/Knowledge) build without a warning with the app's
// components, each device's variant carries its window's controller, and every button clicks.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "knowledge/tests/KnowledgeWindowTestSupport.h"
#include "ui/widgets/ZelClickSoundComponents.h"

namespace zel {
namespace {

using KnowledgeWindowTemplates = zel::testing::FrameTest;

// No button is pressed here: a button passes when it carries the click sound component.
TEST_F(KnowledgeWindowTemplates, EveryTemplateBuildsWithoutAWarningAndEveryButtonClicks) {
    // Capturing starts before the templates load, so messages from loading are checked as well as
    // those from building.
    engine::LogCapture log;
    // With no files loaded the loops below would have nothing to check and the test would pass, so
    // this stops it.
    ASSERT_GT(zel::testing::LoadKnowledgeScreenTemplates(headless->Get()), 0);
    auto& library = engine::ui::UITemplateLibrary::Get();
    for (const std::string& name : library.TemplateNames()) {
        engine::GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                << name << ": " << button->GetGameObject().Name() << " has no click sound";
        engine::Objects::Destroy(o);
    }
    // Runs a frame before the log is read, so messages raised during that frame count too.
    Step();
    // Warnings that name a component of the quiz and mini-game templates are let through; errors
    // get no such exception.
    for (const std::string& m : log.Messages(engine::LogLevel::Warning))
        if (!zel::testing::NamesAComponentOf(m, zel::testing::kQuizAndMiniGameTemplateFiles)) ADD_FAILURE() << m;
    for (const std::string& m : log.Messages(engine::LogLevel::Error)) ADD_FAILURE() << m;
}

TEST_F(KnowledgeWindowTemplates, BothDevicesHaveEachWindowWithItsController) {
    ASSERT_GT(zel::testing::LoadKnowledgeScreenTemplates(headless->Get()), 0);
    // The pointer argument just carries the controller's type into the lambda; it is null and is
    // not dereferenced.
    auto has = [](const std::string& name, auto* type) {
        using C = std::remove_pointer_t<decltype(type)>;
        // Instantiating by name relies on the loader having registered the library with the
        // engine's templates.
        engine::GameObject* o = engine::Objects::Instantiate(name);
        EXPECT_TRUE(o && o->GetComponent<C>()) << name;
    };
    // Two prefixes and four windows make eight names, such as Pad_Main_Place2dFullScreen_Window.
    for (const std::string device : {"Phone_", "Pad_"}) {
        has(device + "Main_OverlayDinosaurCard_Window", static_cast<ZelMainOverlayDinosaurCardWindowController*>(nullptr));
        has(device + "Main_KnowledgeTurnTableFull_Window", static_cast<ZelMainKnowledgeFullScreenTurnTableWindowController*>(nullptr));
        has(device + "Main_Place2dFullScreen_Window", static_cast<ZelMainPlace2dFullScreenWindowController*>(nullptr));
        has(device + "Main_HistoricalPlaceVideo_Window", static_cast<ZelMainHistoricalPlaceVideoWindowController*>(nullptr));
    }
}

}  // namespace
}  // namespace zel
