/*
 * Turns touches or the mouse into pointer events on UI objects. Each frame Process updates one
 * record per finger, or one for the mouse, raycasts at its position and then runs the press, move
 * and drag steps in that order on the same record. The record carries the pressed, dragged and
 * hovered objects from frame to frame, which is how a release is matched to its press. Those
 * objects are held by weak references and read again before use, because a handler may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace zel::engine::ui {
namespace {

// Unscaled time, so the interval between clicks does not depend on the game's time scale.
double Now() { return Engine::HasCurrent() ? Engine::Get().UnscaledTime() : 0.0; }

GameObject* ParentOf(GameObject* o) {
    Transform* p = o ? o->GetTransform().Parent() : nullptr;
    return p ? &p->GetGameObject() : nullptr;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* o) {
    for (GameObject* t = o; t; t = ParentOf(t))
        if (t == ancestor) return true;
    return false;
}

}  // namespace

// Finds the record for an id or starts a new one. Fingers use their own id from 0 up, the mouse
// uses -1.
PointerEventData& EventSystem::Pointer(int id) {
    for (auto& p : pointers_)
        if (p.pointerId == id) return p;
    PointerEventData& p = pointers_.emplace_back();
    p.pointerId = id;
    return p;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The change falls between the two events: during OnDeselect the old object is still the
    // selected one, during OnSelect the new one is.
    selected_ = object;
    if (object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return PointerOver(pointerId) != nullptr; }

GameObject* EventSystem::PointerOver(int pointerId) const {
    // An id of -1 accepts a finger as well as the mouse. The object hit is reported only while the
    // entered object still exists.
    for (const auto& p : pointers_)
        if (p.pointerId == pointerId || (pointerId == -1 && p.pointerId >= 0)) return p.pointerCurrentRaycast.gameObject && p.pointerEnter.Get()
                                                                                          ? p.pointerCurrentRaycast.gameObject
                                                                                          : nullptr;
    return nullptr;
}

// Forgets the pointers without sending exit, up or end-drag events. lastMouse_ is kept, so a mouse
// at rest stays ignored until it is used again.
void EventSystem::Reset() {
    pointers_.clear();
    hits_.clear();
    mouseSeen_ = false;
}

void EventSystem::Raycast(PointerEventData& data) {
    UISystem::Get().RaycastAll(data.position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastHit{} : hits_.front();
}

void EventSystem::Process() {
    if (!Engine::HasCurrent()) return;
    const auto& touches = Input::Touches();
    // While there are touches the mouse is not handled at all, since this branch returns.
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            PointerEventData& data = Pointer(t.fingerId);
            const bool pressed = t.phase == TouchPhase::Began;
            const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A new touch has no earlier position to measure from, so its delta starts at zero
            // instead of jumping from the record's initial position.
            data.delta = pressed ? Vec2(0) : t.position - data.position;
            data.position = t.position;
            data.scrollDelta = {0, 0};
            Raycast(data);
            ProcessPress(data, pressed, released, true);
            // A released finger has already left its objects in ProcessPress; running the move
            // step as well would enter them again.
            if (!released) {
                ProcessMove(data);
                ProcessDrag(data);
            }
        }
        std::erase_if(pointers_, [&](const PointerEventData& p) {
            // The mouse's record outlives touch input, and with it the last press and click time.
            if (p.pointerId < 0) return false;
            for (const Touch& t : touches)
                if (t.fingerId == p.pointerId) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            return true;
        });
        return;
    }
    // Fingers that vanished without an end phase: released where they were.
    for (auto& p : pointers_)
        if (p.pointerId >= 0) ProcessPress(p, false, true, true);
    std::erase_if(pointers_, [](const PointerEventData& p) { return p.pointerId >= 0; });

    const Vec2 mouse = Input::MousePosition();
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    const Vec2 scroll = Input::MouseScrollDelta();
    // Until the mouse first moves, clicks or scrolls no record is made for it, so it hovers over
    // nothing on a device that has only touch.
    if (!mouseSeen_ && mouse == lastMouse_ && !down && !up && scroll == Vec2(0)) return;
    mouseSeen_ = true;
    PointerEventData& data = Pointer(-1);
    // Must be taken before lastMouse_ is overwritten below.
    data.delta = mouse - lastMouse_;
    data.position = mouse;
    data.scrollDelta = scroll;
    lastMouse_ = mouse;
    Raycast(data);
    ProcessPress(data, down, up, false);
    ProcessMove(data);
    ProcessDrag(data);
    if (scroll != Vec2(0))
        ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject, [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Press and release are separate checks, not alternatives, so a tap that begins and ends within
// one frame passes through both and still clicks.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    GameObject* current = data.pointerCurrentRaycast.gameObject;
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {0, 0};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressed = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // A finger does not hover before it lands, so it enters the object here, ahead of the down
        // event. The mouse is left to ProcessMove.
        if (isTouch) HandlePointerExitAndEnter(data, current);
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // When nothing takes the down event, the object that would take the click is remembered as
        // pressed, so a control with only a click handler still works.
        if (!press) press = GetEventHandler<IPointerClickHandler>(current);
        const double now = Now();
        // The time runs from press to press and needs the same object: three quick presses count
        // 1, 2, 3, while a pause of multiClickTime or more starts again at 1.
        if (press && press == data.lastPress.Get() && now - data.clickTime < multiClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = press;
        data.rawPointerPress = current;
        data.lastPress = press;
        // The drag target is sought separately and may differ from the pressed object, as with a
        // button inside a scrolling list.
        GameObject* drag = GetEventHandler<IDragHandler>(current);
        data.pointerDrag = drag;
        if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    // A release without a recorded press does nothing here.
    if (released && data.pressed) {
        GameObject* press = data.pointerPress.Get();
        // The up event goes to the object that was pressed, wherever the pointer is now.
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
        // A click needs the release to resolve to the same handler as the press, and no drag in
        // between. Pressing one button and letting go over another clicks neither.
        if (press && press == clickHandler && data.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        // Cleared only after the handlers have run, so they still see the press and drag as they
        // were.
        data.eligibleForClick = false;
        data.pressed = false;
        data.dragging = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.pointerDrag = nullptr;
        if (isTouch) HandlePointerExitAndEnter(data, nullptr);
        else if (current != data.pointerEnter.Get()) HandlePointerExitAndEnter(data, current);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) { HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject); }

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!data.pressed || !drag) return;
    if (!data.dragging) {
        const Vec2 moved = data.position - data.pressPosition;
        // Comparing squares saves a root: with a threshold of 10, a move of (6, 7) gives 85
        // against 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag ends the press: no click for the object pressed.
    if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
        // The pressed object gets its up event now, and clearing pointerPress keeps the release
        // from sending a second one. An object that is both pressed and dragged keeps its press
        // until the release.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    data.eligibleForClick = false;
    // Read again because the handlers above may have destroyed the object. The drag event also
    // goes out in the call that begins the drag, and then on each call while the pointer is held,
    // moved or not.
    if (data.pointerDrag.Get()) Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    if (!newEnter || !old) {
        // With no old or no new object there is no shared ancestor to work out, so everything
        // still hovered is left. This also covers an entered object that was destroyed: its living
        // ancestors get an exit, then a fresh enter below.
        for (std::size_t i = data.hovered.size(); i-- > 0;)
            if (GameObject* h = data.hovered[i].Get()) Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!newEnter) return;
        old = nullptr;
    }
    if (old == newEnter) return;
    GameObject* common = nullptr;
    // Finds the nearest object containing both the old and the new one; it and its ancestors stay
    // hovered and hear nothing. Moving between two buttons of one panel exits the first and enters
    // the second, but not the panel.
    for (GameObject* o = old; o && !common; o = ParentOf(o))
        if (IsAncestorOrSelf(o, newEnter)) common = o;
    for (GameObject* o = old; o && o != common; o = ParentOf(o)) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // Entries whose objects have since been destroyed are dropped along with the one just
        // left.
        std::erase_if(data.hovered, [o](const WeakRef<GameObject>& w) { return w.Get() == o || !w.Get(); });
    }
    data.pointerEnter = newEnter;
    for (GameObject* o = newEnter; o && o != common; o = ParentOf(o)) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

}  // namespace zel::engine::ui
