#pragma once
// The app's bases of every window and panel: scene-time hooks (added when a scene prepares to
// start, removed when it is left), a fixed order of property hooks, and the announcements
// WindowJustOpenedSignal / WindowJustClosedSignal with the window's registered id.

#include <memory>

#include "frame/ZelSignals.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ScreenControllers.h"

namespace zel {

// The scene-time and property hooks that windows and panels share, over their toolkit base.
template <class Base>
class ZelSceneTimeHooks : public Base {
protected:
    void AddListeners() override {
        Base::AddListeners();
        engine::Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &ZelSceneTimeHooks::PreparingForStart);
        engine::Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelSceneTimeHooks::SceneLeaving);
    }
    // A window overrides this, calls the base first, then fills itself from Properties().
    void OnPropertiesSet() override { PlatformSpecificOnPropertiesSet(); }
    // Listeners on events that exist only while the scene runs are added and removed here.
    virtual void RegisterEventsOnPreparingForStart() {}
    virtual void UnregisterEventsOnSceneLeaving() {}
    virtual void PlatformSpecificOnPropertiesSet() { OnPropertiesSet_AndroidExtra(); }
    // The place for Android-only layout fixes.
    virtual void OnPropertiesSet_AndroidExtra() {}

private:
    void PreparingForStart() { RegisterEventsOnPreparingForStart(); }
    void SceneLeaving() { UnregisterEventsOnSceneLeaving(); }
};

template <class T = WindowProperties>
class ZelWindowController : public ZelSceneTimeHooks<AWindowController<T>> {
protected:
    void WhileShowing() override {
        AWindowController<T>::WhileShowing();
        engine::Signals::Get<WindowJustOpenedSignal>().Dispatch(this->ScreenId());
    }
    void WhileHiding() override {
        AWindowController<T>::WhileHiding();
        engine::Signals::Get<WindowJustClosedSignal>().Dispatch(this->ScreenId());
    }
};

// A window that tells a fresh opening (a new record, OpenAsNew set) from a return from the history.
template <class T = ZelNewWindowProperties>
class ZelNewWindowController : public ZelWindowController<T> {
    static_assert(std::is_base_of_v<ZelNewWindowProperties, T>);

protected:
    void OnPropertiesSet() override {
        ZelWindowController<T>::OnPropertiesSet();
        DefaultSetUpOnPropertiesSet();
        if (this->properties && this->properties->OpenAsNew) {
            this->properties->OpenAsNew = false;
            OpenAsNewOnPropertiesSet();
        }
    }
    // Every showing: refresh content.
    virtual void DefaultSetUpOnPropertiesSet() = 0;
    // A fresh opening: reset scroll positions, tabs and selections.
    virtual void OpenAsNewOnPropertiesSet() = 0;
};

template <class T = PanelProperties>
class ZelPanelController : public ZelSceneTimeHooks<APanelController<T>> {};

}  // namespace zel
