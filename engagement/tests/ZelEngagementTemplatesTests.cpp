// The engagement screens of the sample content build without a warning with the app's components
// and the sprites the build draws, and every button they make clicks.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engagement/ZelEngagementTemplates.h"
#include "engagement/tests/EngagementScreens.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "ui/widgets/ZelClickSoundComponents.h"

namespace zel {
namespace {

using EngagementTemplates = engine::testing::EngineTest;

TEST_F(EngagementTemplates, EveryScreenBuildsWithoutWarningsAndEveryButtonClicks) {
    // The library needs its sprites before the screens are loaded, and the log capture starts
    // after this loop, so the warnings judged at the end come from loading the screens onwards.
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites())
        engine::ui::UISpriteLibrary::Get().Add(sprite);
    engine::LogCapture log;
    engagementtest::LoadEngagementScreens();
    auto& library = engine::ui::UITemplateLibrary::Get();
    int screens = 0;
    const auto file = std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui/Engagement/EngagementScreens.json";
    // An unreadable file becomes an empty object, and at("templates") below then throws, so the
    // test fails instead of passing with nothing built.
    const nlohmann::json doc = nlohmann::json::parse(engine::files::ReadAll(file).value_or("{}"));
    for (const auto& [name, body] : doc.at("templates").items()) {
        // Only names with a device prefix count as screens; templates with other names are still
        // built and have their buttons checked.
        screens += name.starts_with("Phone_") || name.starts_with("Pad_") ? 1 : 0;
        engine::GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                << name << ": " << button->GetGameObject().Name() << " has no click sound";
        engine::Objects::Destroy(o);
    }
    EXPECT_GE(screens, 14) << "seven screens, each for a phone and a pad";
    // A frame runs before the log is read, so warnings raised while stepping count as well.
    Step();
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    // The library is a shared instance that outlives this test, so the sprites are taken out
    // again.
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
