/*
 * Hooks click sounds to a button's or toggle's event at creation, and clears that event's
 * listeners while keeping the sound.
 */
#include "sdk/ui/CvnUiClickSoundComponent.h"

#include "engine/core/GameObject.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI {

void CvnButtonClickSoundComponent::OnCreated() {
    // Without a button nothing is registered, and RegisteredEvent stays null.
    if (auto* button = GetGameObject().GetComponent<Button>()) RegisterClickSoundEvent(button->onClick, button);
}

void CvnToggleClickSoundComponent::OnCreated() {
    if (auto* toggle = GetGameObject().GetComponent<Toggle>()) RegisterClickSoundEvent(toggle->onValueChanged, toggle);
}

void ButtonExtensions::RemoveAllListenersExceptClickSound(Button& button) {
    auto* sound = button.GetGameObject().GetComponent<CvnButtonClickSoundComponent>();
    // The component may have been registered on another event, or its owner may be gone. Comparing
    // addresses makes sure that this button's own event is the one cleared.
    if (sound && sound->RegisteredEvent() == &button.onClick)
        sound->RemoveAllListenersExceptClickSound();
    else
        button.onClick.RemoveAllListeners();
}

void ToggleExtensions::RemoveAllListenersExceptClickSound(Toggle& toggle) {
    auto* sound = toggle.GetGameObject().GetComponent<CvnToggleClickSoundComponent>();
    // Same address check as for buttons, here against the toggle's value event.
    if (sound && sound->RegisteredEvent() == &toggle.onValueChanged)
        sound->RemoveAllListenersExceptClickSound();
    else
        toggle.onValueChanged.RemoveAllListeners();
}

}  // namespace Corvana::UI
