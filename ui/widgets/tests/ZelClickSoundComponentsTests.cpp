/*
 * Checks that a button or toggle with a click-sound component asks for one sound per press or
 * change, and that clearing its listeners leaves that sound registered exactly once. The fixture
 * builds the controls, the base fixture counts the requests reaching the sound manager in
 * clickSounds, and the tests compare that count with the listener count of the control's event.
 * The cases without a working component cover the other branch of the extensions: a missing,
 * switched-off, loose or destroyed one.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// The control is added before its sound component, since the component looks for the control on
// its own object when it registers.
struct ClickSoundTest : UIKitTest {
    Button* MakeButton(bool withSound = true) {
        auto* rect = Make("Button", nullptr, {200, 100});
        rect->GetGameObject().AddComponent<Image>();
        auto* button = rect->GetGameObject().AddComponent<Button>();
        if (withSound) rect->GetGameObject().AddComponent<ZelButtonClickSoundComponent>();
        return button;
    }
    // Placed 300 units away from where MakeButton puts its button, so a tap on one would not land
    // on the other.
    Toggle* MakeToggle() {
        auto* rect = Make("Toggle", nullptr, {200, 100}, {0, 300});
        rect->GetGameObject().AddComponent<Image>();
        auto* toggle = rect->GetGameObject().AddComponent<Toggle>();
        rect->GetGameObject().AddComponent<ZelToggleClickSoundComponent>();
        return toggle;
    }
};

}  // namespace

TEST_F(ClickSoundTest, ButtonClickPlaysTheSoundAndRunsTheOtherListeners) {
    Button* button = MakeButton();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Goes through pointer input at the button's centre, unlike the tests that call Press
    // directly, so the way from the screen to the event is covered once.
    Tap(CentreOf(button->GetRectTransform()));
    EXPECT_EQ(clickSounds, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickSoundTest, ClearingListenersKeepsExactlyOneClickSoundHoweverOften) {
    Button* button = MakeButton();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onClick.AddListener([&] { ++clicks; });
    // Repeated because a clear that added the sound again without removing the old one would pass
    // once and then pile up; three rounds must still leave one listener.
    for (int i = 0; i < 3; ++i) ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    button->Press();
    EXPECT_EQ(clickSounds, 1);
    EXPECT_EQ(clicks, 0);
    // Listeners added afterwards run beside the sound.
    button->onClick.AddListener([&] { ++clicks; });
    // The count goes from 1 to 2, one sound for this press, while clicks becomes 1 because the two
    // earlier listeners are gone.
    button->Press();
    EXPECT_EQ(clickSounds, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickSoundTest, ClearingAButtonWithoutClickSoundRemovesEverything) {
    // Without a component the extension finds nothing to spare and empties the event, so 0
    // listeners remain instead of 1.
    Button* button = MakeButton(false);
    button->onClick.AddListener([] {});
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    button->Press();
    EXPECT_EQ(clickSounds, 0);
}

TEST_F(ClickSoundTest, DisabledButtonSoundRegistersNothing) {
    auto* rect = Make("Quiet");
    rect->GetGameObject().AddComponent<Button>();
    // The flag has to be set in the configuring callback, which runs before the component wakes;
    // set afterwards it would come too late to stop the registration.
    auto* sound = rect->GetGameObject().AddComponentWith<ZelButtonClickSoundComponent>([](auto& c) { c.disableButtonSound = true; });
    EXPECT_TRUE(sound->bEverAwaked);
    EXPECT_EQ(sound->registeredClickEvent, nullptr);
    rect->GetGameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(clickSounds, 0);
    // Nothing remembered: clearing through the component leaves the button alone.
    int clicks = 0;
    rect->GetGameObject().GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The component clears the event it remembers, and here that is null, so the listener added
    // above survives and the press still counts.
    sound->RemoveAllListenersExceptClickSound();
    rect->GetGameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickSoundTest, ComponentWithoutAControlDoesNothing) {
    // There is no Button on this object, so the component has no event to register with, and
    // clearing has to cope with null.
    auto* sound = Make("Loose")->GetGameObject().AddComponent<ZelButtonClickSoundComponent>();
    EXPECT_EQ(sound->RegisteredEvent(), nullptr);
    sound->RemoveAllListenersExceptClickSound();
    EXPECT_EQ(clickSounds, 0);
}

TEST_F(ClickSoundTest, ToggleSoundsOnEveryChangeButNotInsideAGuard) {
    Toggle* toggle = MakeToggle();
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    // A new toggle is on, so both calls are real changes and give two sounds; setting the value it
    // already has would give none.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(clickSounds, 2);
    auto* sound = toggle->GetGameObject().GetComponent<ZelToggleClickSoundComponent>();
    {
        // The guard turns AllowClickSound off for its scope and on again when it ends. It mutes
        // the sound and nothing else: the value false from inside still reaches the other
        // listener.
        ZelToggleClickSoundComponent::StopClickSoundGuard guard(sound);
        toggle->SetIsOn(false);
        EXPECT_FALSE(sound->AllowClickSound);
    }
    EXPECT_EQ(clickSounds, 2);
    EXPECT_TRUE(sound->AllowClickSound);
    // Other listeners ran inside the guard too; the next tap sounds again.
    EXPECT_EQ(values, (std::vector<bool>{false, true, false}));
    // The guarded change left the toggle off, so this tap turns it on and brings the count from 2
    // to 3.
    Tap(CentreOf(toggle->GetRectTransform()));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(clickSounds, 3);
}

TEST_F(ClickSoundTest, ToggleExtensionKeepsTheClickSound) {
    Toggle* toggle = MakeToggle();
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    ToggleExtensions::RemoveAllListenersExceptClickSound(*toggle);
    ToggleExtensions::RemoveAllListenersExceptClickSound(*toggle);
    // Negating the present value makes this a change whatever state the toggle is in, and so
    // raises the event once.
    toggle->SetIsOn(!toggle->IsOn());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clickSounds, 1);
    EXPECT_EQ(toggle->onValueChanged.ListenerCount(), 1u);
}

TEST_F(ClickSoundTest, ADestroyedSoundComponentFallsSilentAndClearingStillWorks) {
    Button* button = MakeButton();
    auto* sound = button->GetGameObject().GetComponent<ZelButtonClickSoundComponent>();
    // Destruction takes effect with the next frame, so the press has to wait for Frame.
    Objects::Destroy(sound);
    Frame();
    button->Press();
    EXPECT_EQ(clickSounds, 0);
    // With the component gone the extension takes its plain branch, which leaves 0 listeners and
    // not the 1 a living component would keep.
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}
