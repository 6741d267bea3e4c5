// The details windows' templates of the sample content build with their controllers, every part
// the controllers look for is there, and every button clicks.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "engine/ui/UITemplates.h"
#include "knowledge/ZelDetailsWindowTemplates.h"
#include "knowledge/ZelMainKnowledgeCountryDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgePlaceDetailsWindowController.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace zel {
namespace {

using DetailsWindowTemplates = zel::testing::FrameTest;

// Names without their device prefix. The test puts "Phone_" and "Pad_" before each, which makes
// twelve templates.
const char* const kScreens[] = {"Main_KnowledgePlaceDetails_Window", "Main_KnowledgeCountryDetails_Window", "Main_GeoPlaceDetails_Window",
                                "Main_DinosaurPlaceDetails_Window",  "Main_HistoricalPlaceDetails_Window",  "Main_PrimordialMapEventDetails_Window"};

// Each template is instantiated, stepped one frame, checked and destroyed before the next. Windows
// whose controller is neither the place nor the country one get only the checks for a controller
// and for click sounds.
TEST_F(DetailsWindowTemplates, EachWindowBuildsOnBothDevicesWithItsPartsAndClickingButtons) {
    auto& library = engine::ui::UITemplateLibrary::Get();
    // The library is shared by the whole process, so templates left by another test have to go
    // before the sample folder is loaded.
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterDetailsWindowTemplateComponents(library);
    // The sprites go in before any template is built, so that templates which name one can find
    // it.
    for (auto& sprite : engine::ui::BuildUISpriteSheet(engine::ui::DefaultIconFontPath()).MakeSprites())
        engine::ui::UISpriteLibrary::Get().Add(sprite);
    // The capture opens after the sprite set-up and before LoadFolder, so warnings from reading
    // the templates count as well as those from building them.
    engine::LogCapture log;
    ASSERT_GT(library.LoadFolder(zel::testing::SampleContent() / "ui"), 0);
    for (const char* device : {"Phone_", "Pad_"})
        for (const char* screen : kScreens) {
            const std::string name = std::string(device) + screen;
            engine::GameObject* o = library.Instantiate(name);
            ASSERT_NE(o, nullptr) << name;
            Step();
            // A fatal check: a window without a controller ends the test, as the part checks would
            // otherwise be skipped silently.
            ASSERT_NE(o->GetComponent<IWindowController>(), nullptr) << name;
            for (auto* button : o->GetComponentsInChildren<engine::ui::Button>(true))
                EXPECT_NE(button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>(), nullptr)
                    << name << ": " << button->GetGameObject().Name() << " has no click sound";
            // GetComponent gives null for another kind of controller, so the block runs just where
            // these parts are expected.
            if (auto* place = o->GetComponent<ZelMainKnowledgePlaceDetailsWindowController>()) {
                EXPECT_TRUE(place->contentImage && place->contentImageParentRT && place->contentImageParentLE) << name << ": the 16:10 box";
                EXPECT_TRUE(place->toggle3DModelButton && place->translateButton && place->readDescButtonSpriteTogger) << name;
                EXPECT_TRUE(place->descriptionCnText && place->descriptionEnText && place->descriptionScrollRect) << name;
            }
            if (auto* country = o->GetComponent<ZelMainKnowledgeCountryDetailsWindowController>()) {
                EXPECT_TRUE(country->tabWidget && country->tabSelector && country->miniMapImage && country->flagImage) << name;
                EXPECT_TRUE(country->hourHandleImage && country->minuteHandleImage && country->secondHandleImage && country->dateText) << name;
                EXPECT_TRUE(country->readPhraseButtonSpriteTogger && country->funFactText && country->funFactTitle) << name;
            }
            engine::Objects::Destroy(o);
        }
    // One more frame after the last Destroy, so that anything logged while the window goes away is
    // in the capture before it is read.
    Step();
    // Each message becomes its own failure, so one run lists all the broken templates and parts.
    for (const std::string& m : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << m;
    for (const std::string& m : log.Messages(engine::LogLevel::Error)) ADD_FAILURE() << m;
    // The sprite library outlives the test, so its contents are removed for the next one.
    engine::ui::UISpriteLibrary::Get().Clear();
}

}  // namespace
}  // namespace zel
