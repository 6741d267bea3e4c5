#pragma once
// Multicast events that a component exposes as a field. Unlike a signal, an event belongs to
// one instance of its owner: listeners reach the owner first, then add themselves.
//
//     struct OnZoomLevelChanged final : engine::Event<float, float> {};
//     OnZoomLevelChanged onZoomLevelChanged;                   // field of the owner
//     camera->onZoomLevelChanged.AddListener(this, &Hud::OnZoom);
//     button->onClick.AddListener(this, [this] { Close(); });  // a callable owned by `this`
//     onZoomLevelChanged.Invoke(newLevel, oldLevel);          // by the owner
//
// The controls' events (a button's click, a toggle's or slider's value change) are events too.
// Same rules as signals (engine/core/ListenerList.h): order of addition, duplicates run twice,
// removal takes out the most recent equal entry, invocation walks the list as it stood when it
// began, a handler of a destroyed engine object is skipped, an exception ends the invocation
// (logged once, not passed on).

#include <cstddef>
#include <tuple>
#include <typeinfo>

#include "engine/core/ListenerList.h"

namespace zel::engine {

template <class... Payload>
class Event : public detail::Subscribable<Payload...> {
public:
    using PayloadTypes = std::tuple<Payload...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void RemoveAllListeners() { this->listeners_.Clear(); }
    // Calls the listeners present when the invocation begins, in order of addition. A listener's
    // exception ends the invocation; it is logged and does not reach the caller.
    void Invoke(Payload... payload) const { this->listeners_.Invoke(typeid(Event), payload...); }
};

}  // namespace zel::engine
