/*
 * Brings up the main UI controller in the headless engine and checks that its root frame holds a
 * fully wired speech recognition window, which opens on its signal and closes by its id. The
 * fixture creates the controller, steps until it reports itself initialised, and then keeps its
 * root frame, so StartController has to run before Window is called. A device flag picks the id
 * prefix, which lets the phone and pad tests share the lookup and the wiring checks.
 */
#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"

#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/frame/ZelScreenIds.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;

namespace {

struct SpeechWindowTest : zel::testing::FrameTest {
    void StartController() {
        auto& library = engine::ui::UITemplateLibrary::Get();
        RegisterCommonPanelTemplateComponents(library);
        RegisterTitleTemplateComponents(library);
        controller = Objects::Create("UI")->AddComponent<ZelMainUIController>();
        // A failed ASSERT returns from this helper alone, not from the test that called it; frame
        // then stays null.
        ASSERT_TRUE(headless->StepUntil([this] { return controller->HasInitialized(); }));
        frame = controller->RootFrame();
    }
    std::string Id() const { return std::string(pad ? "Pad_" : "Phone_") + ZelScreenIds::Main_OverlaySpeechRecognition_Window; }
    ZelMainOverlaySpeechRecognitionWindowController* Window() const {
        return dynamic_cast<ZelMainOverlaySpeechRecognitionWindowController*>(frame->windowLayer->Find(Id()));
    }
    ZelMainUIController* controller = nullptr;
    UIFrame* frame = nullptr;
};

struct PadSpeechWindowTest : SpeechWindowTest {
    void SetUp() override {
        // Set before the base set-up runs, so that whatever it builds is already built for a pad.
        pad = true;
        SpeechWindowTest::SetUp();
    }
};

// The window's template wires every control it names, on phone and pad alike.
void ExpectWired(ZelMainOverlaySpeechRecognitionWindowController& w) {
    ASSERT_TRUE(w.backgroundButton);
    ASSERT_TRUE(w.micButton);
    ASSERT_TRUE(w.hintRow1);
    ASSERT_TRUE(w.hintRow2);
    ASSERT_TRUE(w.recognizedText);
    ASSERT_TRUE(w.commandText);
    // Two fields bound to the same control would both pass the null checks above, so the pairs are
    // compared as well.
    EXPECT_NE(w.micButton.Get(), w.backgroundButton.Get());
    EXPECT_NE(w.hintRow1.Get(), w.hintRow2.Get());
    EXPECT_NE(w.recognizedText.Get(), w.commandText.Get());
    // The template's colours: coral for errors, sky for commands.
    EXPECT_NEAR(w.errorTextColor.r, 1.0f, 0.01f);
    // 0x7A is 122, so green is about 0.478; the tolerance of 0.01 allows between two and three
    // steps of 1/255.
    EXPECT_NEAR(w.errorTextColor.g, 0x7A / 255.0f, 0.01f);
    EXPECT_NEAR(w.commandTextColor.b, 0xE0 / 255.0f, 0.01f);
}

}  // namespace

TEST_F(SpeechWindowTest, IsRegisteredWiredAndOpensOnItsSignalAndClosesAsAPlainWindow) {
    StartController();
    ASSERT_TRUE(frame->IsScreenRegistered(Id()));
    auto* window = Window();
    ASSERT_TRUE(window);
    ExpectWired(*window);
    EXPECT_FALSE(window->IsVisible());

    // The main UI controller opens it on its signal.
    Signals::Get<ShowOverlaySpeechRecognitionWindowSignal>().Dispatch();
    Step(60);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(window->GetGameObject().IsActiveInHierarchy());

    // Takes the id without a device prefix, unlike the registration check above, which needs the
    // full id.
    UIFrameExtensions::CloseDeviceSpecificWindow(*frame, ZelScreenIds::Main_OverlaySpeechRecognition_Window);
    Step(60);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->GetGameObject().IsActiveInHierarchy());
}

TEST_F(PadSpeechWindowTest, ThePadHasItsOwnLargerWindow) {
    StartController();
    ASSERT_TRUE(frame->IsScreenRegistered(Id()));
    EXPECT_FALSE(frame->IsScreenRegistered(std::string("Phone_") + ZelScreenIds::Main_OverlaySpeechRecognition_Window));
    auto* window = Window();
    ASSERT_TRUE(window);
    ExpectWired(*window);
    EXPECT_EQ(window->recognizedText->FontSize(), 44);
}
