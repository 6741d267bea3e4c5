// The history and primordial screens' templates build without a warning once every component of
// the app is registered, and every button they make clicks.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "history/ZelHistoryScreenTemplates.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace zel {
namespace {

using HistoryTemplates = zel::testing::FrameTest;

// Problems in a template show up as log messages, so the test collects warnings while it loads and
// builds, and fails once for each at the end.
TEST_F(HistoryTemplates, EveryHistoryTemplateBuildsWithTheAppsComponentsAndItsButtonsClick) {
    auto& library = engine::ui::UITemplateLibrary::Get();
    // The library is shared, so templates from earlier tests go first. The registrations must then
    // be in place before the folders are loaded, or the templates would name components the
    // library does not know.
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterTitleTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterARModelsTemplateComponents(library);
    RegisterHistoryScreenTemplateComponents(library);
    // Sprites are added before any template is built, so that the icons can be found by then.
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites()) engine::ui::UISpriteLibrary::Get().Add(sprite);
    engine::LogCapture log;
    ASSERT_GT(library.LoadFolder(zel::testing::SampleContent() / "ui"), 0);
    // Loading a folder does not reach into its subfolders: History needs its own call, and the
    // higher count proves that it brought in new templates.
    const auto before = library.TemplateNames().size();
    ASSERT_GT(library.LoadFolder(zel::testing::SampleContent() / "ui" / "History"), 0);
    ASSERT_GT(library.TemplateNames().size(), before);
    for (const char* name : {"HistoricalPlaceItemBox", "PrimordialEventItemBox", "PrimordialEpochChronologyBar", "Phone_Main_HistoryTimeline_Window",
                             "Pad_Main_HistoryTimeline_Window", "Phone_Main_PrimordialTimeline_Window", "Pad_Main_PrimordialTimeline_Window",
                             "Phone_Main_Home_HistoryThemeScreenSpaceOverlays_Panel", "Pad_Main_Home_PrimordialThemeScreenSpaceOverlays_Panel",
                             "HistoryTimelineLeftSegment", "HistoryTimelineRightLabel", "PrimordialTimelineButtonRow", "PrimordialTimelineTextRow",
                             "PrimordialTimelineHeader", "PrimordialTimelineDashedLine", "PrimordialTimelineConnector", "Phone_Main_Home_TopBar_Panel"}) {
        engine::GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        // True takes in inactive children too, so a button that starts hidden is checked as well.
        for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                << name << ": " << button->GetGameObject().Name() << " has no click sound";
        engine::Objects::Destroy(o);
    }
    // A frame runs before the log is read, so that warnings from work put off until the next frame
    // count too.
    Step();
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
