#pragma once
// Click sounds of buttons and toggles: the component listens to its control's event and raises
// the sound manager's button-click effect, and keeps doing so after the screens clear the other
// listeners of that event (RemoveAllListenersExceptClickSound).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Event.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

// Raises the sound manager's button-click effect when the sound manager lives.
void PlayDefaultClickSound();

// Watches an event of a control (no argument for a click, a bool for a value change).
template <class... Args>
class ZelUIClickSoundComponent : public engine::Component, public ZelTemplateCreation {
public:
    using ClickEvent = engine::Event<Args...>;

    // The event remembered by the last AddDefaultClickSound; null until then.
    ClickEvent* registeredClickEvent = nullptr;
    bool AllowClickSound = true;
    bool bEverAwaked = false;

    // While it lives, changes to the control make no click sound.
    class StopClickSoundGuard {
    public:
        explicit StopClickSoundGuard(ZelUIClickSoundComponent* component) : soundComponent(component) {
            if (soundComponent) soundComponent->AllowClickSound = false;
        }
        ~StopClickSoundGuard() {
            if (soundComponent) soundComponent->AllowClickSound = true;
        }
        StopClickSoundGuard(const StopClickSoundGuard&) = delete;
        StopClickSoundGuard& operator=(const StopClickSoundGuard&) = delete;
        ZelUIClickSoundComponent* soundComponent;
    };

    // Remembers the event (owned by `owner`, a component whose death forgets it) and adds the
    // click-sound listener to it.
    void AddDefaultClickSound(ClickEvent& event, engine::Component* owner) {
        registeredClickEvent = &event;
        eventOwner_ = owner;
        event.AddListener(this, &ZelUIClickSoundComponent::OnRegisteredEvent);
    }

    // Removes every listener of the remembered event, then adds the click sound again.
    void RemoveAllListenersExceptClickSound() {
        ClickEvent* event = RegisteredEvent();
        if (!event) return;
        event->RemoveAllListeners();
        event->AddListener(this, &ZelUIClickSoundComponent::OnRegisteredEvent);
    }

    // The remembered event while its owner lives.
    ClickEvent* RegisteredEvent() const { return registeredClickEvent && eventOwner_ ? registeredClickEvent : nullptr; }

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

protected:
    void OnCreation() override { bEverAwaked = true; }
    virtual void PlayClickSound() { PlayDefaultClickSound(); }

private:
    void OnRegisteredEvent(Args...) {
        if (AllowClickSound) PlayClickSound();
    }
    engine::WeakRef<engine::Component> eventOwner_;
};

// The click sound of the button on the same object.
class ZelButtonClickSoundComponent : public ZelUIClickSoundComponent<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelButtonClickSoundComponent>& p);
    bool disableButtonSound = false;

protected:
    void OnCreation() override;
};

// The click sound of the toggle on the same object, on every change (on and off).
class ZelToggleClickSoundComponent : public ZelUIClickSoundComponent<bool> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelToggleClickSoundComponent>& p);
    bool disableToggleSound = false;

protected:
    void OnCreation() override;
};

}  // namespace zel
