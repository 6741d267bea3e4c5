#pragma once
// Pointer input for the UI: each frame the engine's injected touches (or the mouse, when there
// are none) are ray-cast against the canvases, and the objects under the pointer hear enter,
// exit, down, up, click, drag and scroll through the handler interfaces below. A handler is
// found on the object hit or the nearest ancestor that has it (active and enabled).
//
// Touch: a finger that goes down presses; one that moves drags past `dragThreshold` pixels; one
// that lifts releases (a click when it lifts over the object it pressed) and leaves. Mouse: the
// left button presses; the pointer hovers between presses; the wheel scrolls.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UISystem.h"

namespace zel::engine {
class GameObject;
}

namespace zel::engine::ui {

struct PointerEventData {
    // -1 for the mouse, else the finger id.
    int pointerId = -1;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 scrollDelta{0, 0};
    WeakRef<GameObject> pointerEnter;
    WeakRef<GameObject> pointerPress;
    WeakRef<GameObject> rawPointerPress;
    WeakRef<GameObject> lastPress;
    WeakRef<GameObject> pointerDrag;
    RaycastHit pointerCurrentRaycast;
    RaycastHit pointerPressRaycast;
    std::vector<WeakRef<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;
    int clickCount = 0;
    double clickTime = -1;
    bool used = false;
    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    // The event system of the current engine's UI.
    static EventSystem& Current() { return UISystem::Get().Events(); }

    float dragThreshold = 10.0f;
    // Seconds within which a second press on the same object counts as a double click.
    float multiClickTime = 0.3f;

    // One frame of pointer input from the engine's Input.
    void Process();

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);
    // Whether the pointer's last ray cast hit a UI element (-1: the mouse or the first finger).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object under the pointer as of its last event, or null.
    GameObject* PointerOver(int pointerId = -1) const;
    // Forgets every pointer (presses, hovers) without sending events.
    void Reset();

    // Handler lookup and calls, for controls that forward events (a scroll view's children).
    template <class H>
    static GameObject* GetEventHandler(GameObject* object);
    template <class H, class F>
    static bool Execute(GameObject* object, F&& call);
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& call);

private:
    PointerEventData& Pointer(int id);
    void Raycast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

    std::vector<PointerEventData> pointers_;
    std::vector<RaycastHit> hits_;
    WeakRef<GameObject> selected_;
    Vec2 lastMouse_{0, 0};
    bool mouseSeen_ = false;
};

}  // namespace zel::engine::ui

#include "engine/ui/EventSystem.inl"
