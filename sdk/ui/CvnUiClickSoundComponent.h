#pragma once
// The SDK's click-sound bases: a component that listens to an event of a control on its object
// and plays a click sound (chosen by a concrete subclass), and that keeps its sound when the
// control's other listeners are cleared.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Event.h"

namespace Corvana::UI {

// Watches an event without argument (CvnUiClickSoundComponent<>) or with one whose value is
// ignored (CvnUiClickSoundComponent<bool>).
template <class... T>
class CvnUiClickSoundComponent : public zel::engine::Component {
public:
    using ClickEvent = zel::engine::Event<T...>;

    // The event of the last registration; null at first.
    ClickEvent* registeredClickEvent = nullptr;
    bool AllowClickSound = true;

    // Remembers the event (owned by `owner`: its death forgets it) and adds the sound to it.
    void RegisterClickSoundEvent(ClickEvent& event, zel::engine::Component* owner) {
        registeredClickEvent = &event;
        owner_ = owner;
        event.AddListener(this, &CvnUiClickSoundComponent::OnClickEvent);
    }
    // Removes every listener of the remembered event and registers the sound again.
    void RemoveAllListenersExceptClickSound() {
        ClickEvent* event = RegisteredEvent();
        if (!event) return;
        event->RemoveAllListeners();
        event->AddListener(this, &CvnUiClickSoundComponent::OnClickEvent);
    }
    ClickEvent* RegisteredEvent() const { return registeredClickEvent && owner_ ? registeredClickEvent : nullptr; }

protected:
    virtual void PlayClickSound() = 0;

private:
    void OnClickEvent(T...) {
        if (AllowClickSound) PlayClickSound();
    }
    zel::engine::WeakRef<zel::engine::Component> owner_;
};

// The click of the button on the same object.
class CvnButtonClickSoundComponent : public CvnUiClickSoundComponent<> {
public:
    void OnCreated() override;
};

// Every value change (on and off) of the toggle on the same object.
class CvnToggleClickSoundComponent : public CvnUiClickSoundComponent<bool> {
public:
    void OnCreated() override;
};

class ButtonExtensions {
public:
    // Through the button's CvnButtonClickSoundComponent when it has one, else every listener goes.
    static void RemoveAllListenersExceptClickSound(zel::engine::ui::Button& button);
};

class ToggleExtensions {
public:
    static void RemoveAllListenersExceptClickSound(zel::engine::ui::Toggle& toggle);
};

}  // namespace Corvana::UI
