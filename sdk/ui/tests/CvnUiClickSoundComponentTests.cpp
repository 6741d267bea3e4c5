/*
 * Tests the sounds tied to buttons and toggles, and the clearing of listeners that spares the
 * sound's own. Two small subclasses replace playback with a counter in the fixture, so sounds can
 * be compared with the calls of other listeners. A sound component registers with its control when
 * it is created, so the order in which components are added decides whether it registers at all.
 */
#include "sdk/ui/CvnUiClickSoundComponent.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/tests/UITestSupport.h"

using namespace Corvana::UI;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

// The concrete sounds count what they would play.
struct ButtonSound final : CvnButtonClickSoundComponent {
    // The counter belongs to the fixture; the component only borrows the pointer.
    explicit ButtonSound(int* n) : played(n) {}
    int* played;
    void PlayClickSound() override { ++*played; }
};
struct ToggleSound final : CvnToggleClickSoundComponent {
    explicit ToggleSound(int* n) : played(n) {}
    int* played;
    void PlayClickSound() override { ++*played; }
};

struct KitClickSoundTest : UITest {
    int sounds = 0;
    // The button must be added before the sound, or the sound finds nothing to register with.
    Button* MakeButton() {
        auto* rect = Make("Button");
        rect->GetGameObject().AddComponent<Image>();
        auto* button = rect->GetGameObject().AddComponent<Button>();
        rect->GetGameObject().AddComponent<ButtonSound>(&sounds);
        return button;
    }
};

}  // namespace

TEST_F(KitClickSoundTest, ToggleSoundsWhenTurnedOnAndOffUnlessSoundIsDisallowed) {
    auto* rect = Make("Toggle");
    auto* toggle = rect->GetGameObject().AddComponent<Toggle>();
    auto* sound = rect->GetGameObject().AddComponent<ToggleSound>(&sounds);
    // The component keeps the address of the toggle's own event, which shows that it registered
    // with this toggle.
    EXPECT_EQ(sound->registeredClickEvent, &toggle->onValueChanged);
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    // The toggle starts on, so this first call is already a change and raises the event.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(sounds, 2);
    // The flag is read when the event fires, so no new registration is needed.
    sound->AllowClickSound = false;
    toggle->SetIsOn(false);
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(changes, 3);  // the other listeners still run
}

TEST_F(KitClickSoundTest, ClearingKeepsOnlyTheClickSound) {
    Button* button = MakeButton();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    // Clearing a second time must neither drop the sound's listener nor add another.
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    button->Press();
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(KitClickSoundTest, AComponentThatNeverRegisteredDoesNothing) {
    // Made before the button: nothing to register.
    auto* rect = Make("Late");
    auto* sound = rect->GetGameObject().AddComponent<ButtonSound>(&sounds);
    auto* button = rect->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // With no registered event the component's own clearing touches nothing, so the click listener
    // survives and still runs.
    sound->RemoveAllListenersExceptClickSound();
    button->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 0);
    // The extension sees a component that holds no event of this button: all listeners go.
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST_F(KitClickSoundTest, ToggleExtensionWithoutAComponentRemovesEverything) {
    auto* toggle = Make("Plain")->GetGameObject().AddComponent<Toggle>();
    toggle->onValueChanged.AddListener([](bool) {});
    ToggleExtensions::RemoveAllListenersExceptClickSound(*toggle);
    EXPECT_EQ(toggle->onValueChanged.ListenerCount(), 0u);
    auto* rect = Make("WithSound");
    auto* loud = rect->GetGameObject().AddComponent<Toggle>();
    rect->GetGameObject().AddComponent<ToggleSound>(&sounds);
    loud->onValueChanged.AddListener([](bool) {});
    ToggleExtensions::RemoveAllListenersExceptClickSound(*loud);
    EXPECT_EQ(loud->onValueChanged.ListenerCount(), 1u);
    // Flipping the current value guarantees a change, and so an event, whatever state the toggle
    // starts in.
    loud->SetIsOn(!loud->IsOn());
    EXPECT_EQ(sounds, 1);
}
