#pragma once
// What the screen frame asks of its screens: every window and panel is a component on its
// screen object that answers these (the controller bases of ScreenControllers.h do).

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "frame/ZelWindowProperties.h"
#include "frame/signals/SignalPayloads.h"

namespace zel::engine {
class GameObject;
}

namespace zel {

class IUIScreenController;

// Raised with the screen: transitions started and finished, a close request, the screen's end.
struct ScreenEvent final : engine::Event<IUIScreenController*> {};

class IUIScreenController {
public:
    virtual ~IUIScreenController() = default;
    // The id the screen is registered under in its frame.
    virtual const std::string& ScreenId() const = 0;
    virtual void SetScreenId(std::string id) = 0;
    virtual bool IsVisible() const = 0;
    // Shows the screen with this record (null: keep the current one).
    virtual void Show(std::shared_ptr<IScreenProperties> properties, bool animate) = 0;
    virtual void Hide(bool animate) = 0;
    virtual ScreenEvent& InTransitionFinished() = 0;
    virtual ScreenEvent& OutTransitionFinished() = 0;
    virtual ScreenEvent& CloseRequest() = 0;
    virtual ScreenEvent& ScreenDestroyed() = 0;
    // The object the screen lives on.
    virtual engine::GameObject& ScreenObject() const = 0;
};

class IWindowController : public IUIScreenController {
public:
    virtual bool HideOnForegroundLost() const = 0;
    virtual bool IsPopup() const = 0;
    virtual bool IsOverlay() const = 0;
    virtual WindowPriority GetWindowPriority() const = 0;
    // Another window opened as an overlay over this one, which stays on screen.
    virtual void EnterBackground() = 0;
};

class IPanelController : public IUIScreenController {
public:
    virtual PanelPriority Priority() const = 0;
};

}  // namespace zel
