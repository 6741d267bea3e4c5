/*
 * Connects the button-click effect to the button or toggle found on the same object, once, when
 * creation runs; the shared base class keeps the event and answers it.
 */
#include "ui/widgets/ZelClickSoundComponents.h"

#include "audio/ZelSoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

// Does nothing while there is no sound manager.
void PlayDefaultClickSound() {
    // Toggles play the button's effect too.
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->sfx_onButtonClicked.Invoke();
}

void ZelButtonClickSoundComponent::OnCreation() {
    bEverAwaked = true;
    // Read only here, so the flag must be set before creation; setting it later leaves an added
    // listener in place.
    if (disableButtonSound) return;
    // The button is passed as owner too, because the remembered event is a raw pointer into it and
    // counts only while the button lives.
    if (auto* button = GetGameObject().GetComponent<Button>()) AddDefaultClickSound(button->onClick, button);
}

void ZelToggleClickSoundComponent::OnCreation() {
    bEverAwaked = true;
    if (disableToggleSound) return;
    if (auto* toggle = GetGameObject().GetComponent<Toggle>()) AddDefaultClickSound(toggle->onValueChanged, toggle);
}

// ---- Template properties ----

void ZelButtonClickSoundComponent::DescribeProperties(engine::ui::UIProperties<ZelButtonClickSoundComponent>& p) {
    p.Field("disableButtonSound", &ZelButtonClickSoundComponent::disableButtonSound);
}

void ZelToggleClickSoundComponent::DescribeProperties(engine::ui::UIProperties<ZelToggleClickSoundComponent>& p) {
    p.Field("disableToggleSound", &ZelToggleClickSoundComponent::disableToggleSound);
}

}  // namespace zel
