/*
 * Checks the sample screens at two levels: each template built on its own, and the globe scene's
 * screens opened through a UIFrame made from the phone and pad settings files. The fixture fills
 * the shared template library with components, sprites and templates, then enters the templates in
 * the running engine, and both tests draw on that state. The second test goes on to open a window
 * and show a panel by id, which proves that the window's controller finds its parts when the frame
 * does the building.
 */
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"

#include <fstream>
#include <sstream>

#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelWidgetTemplates.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;

namespace {

class GlobeScreensTest : public zel::testing::FrameTest {
protected:
    // The order matters: the base fixture provides the engine that the last line registers with,
    // and components and sprites are in place before the templates that use them are loaded.
    void SetUp() override {
        FrameTest::SetUp();
        auto& library = ui::UITemplateLibrary::Get();
        library.Clear();
        RegisterZelWidgetTemplates(library);
        RegisterFrameTemplateComponents(library);
        RegisterGlobeScreenTemplateComponents(library);
        RegisterCommonPanelTemplateComponents(library);
        RegisterTitleTemplateComponents(library);
        RegisterARModelsTemplateComponents(library);
        for (auto& sprite : ui::BuildUISpriteSheet(ui::DefaultIconFontPath()).MakeSprites()) ui::UISpriteLibrary::Get().Add(sprite);
        ASSERT_GT(zel::testing::LoadTemplatesOfUiScreens(library), 0);
        library.RegisterWith(headless->Get().Templates());
    }
    // Reads a settings file of the sample content. A failed parse is reported with its error text
    // through EXPECT, because ASSERT cannot be used in a function that returns a value; the caller
    // has to check the pointer.
    std::shared_ptr<UISettings> Settings(const std::string& file) {
        std::ifstream in(zel::testing::SampleContent() / "ui/Settings" / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto settings = UISettings::FromJson(text.str(), file, &error);
        EXPECT_TRUE(settings) << error;
        return settings;
    }
};

// Ids without the device prefix. The test derives the expected kind from the ending, so an id
// added here has to end in Window exactly when it is a window.
const char* const kGlobeScreens[] = {"Main_Home_TopBar_Panel",     "Main_Home_BottomBar_Panel", "Main_Heading_Window",
                                     "Main_OverlayCenterScreenHudPanel", "Main_Settings_Window", "Main_OverlayDownloadRemoteAsset_Window"};

}  // namespace

TEST_F(GlobeScreensTest, EverySampleScreenBuildsWithoutProblemsOnceTheUIComponentsAreKnown) {
    LogCapture log;
    auto& library = ui::UITemplateLibrary::Get();
    for (const std::string& name : library.TemplateNames()) {
        GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        Objects::Destroy(o);
        Step();
    }
    for (const std::string& m : log.Messages(LogLevel::Warning))
        if (!zel::testing::IsComponentOfAHigherFolder(m)) ADD_FAILURE() << m;
    for (const std::string& m : log.Messages(LogLevel::Error)) ADD_FAILURE() << m;
}

TEST_F(GlobeScreensTest, TheGlobeScenesFramesRegisterThePhoneAndPadScreensAndTheyWorkFromTheirTemplates) {
    for (const char* device : {"Phone_", "Pad_"}) {
        auto settings = Settings(std::string(device) + "MainUISettings.json");
        ASSERT_TRUE(settings);
        UIFrame* frame = settings->CreateUIInstance(true);
        ASSERT_TRUE(frame) << device;
        for (const char* id : kGlobeScreens) {
            // Reset for each screen, so a kind left from the one before cannot pass for this
            // one's.
            ScreenKind kind = ScreenKind::None;
            EXPECT_TRUE(frame->IsScreenRegistered(device + std::string(id), kind)) << device << id;
            EXPECT_EQ(kind, std::string(id).ends_with("Window") ? ScreenKind::Window : ScreenKind::Panel) << device << id;
        }
        // Built by the frame, the screens find their parts once their whole template is built.
        const std::string settingsId = device + std::string("Main_Settings_Window");
        frame->OpenWindow(settingsId, std::make_shared<ZelNewWindowProperties>(), false);
        Step(3);
        EXPECT_TRUE(frame->IsWindowOpen(settingsId));
        auto* window = dynamic_cast<ZelMainSettingsWindowController*>(frame->CurrentWindow());
        ASSERT_TRUE(window) << device;
        EXPECT_TRUE(window->HasRunCreation());
        EXPECT_EQ(window->CurrentPage(), 0);
        EXPECT_EQ(window->UA_PointText->GetText(), "暂无积分");
        frame->CloseAllWindows(false);
        Step();

        const std::string barId = device + std::string("Main_Home_TopBar_Panel");
        frame->ShowPanel(barId, false);
        Step();
        EXPECT_TRUE(frame->IsPanelOpen(barId));
        // The phone's frame goes before the pad's is made, so the two do not exist side by side.
        Objects::Destroy(&frame->GetGameObject());
        Step();
    }
}
