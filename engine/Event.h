#pragma once
// Multicast events that a component exposes as a field. Unlike a signal, an event belongs to
// one instance of its owner: listeners reach the owner first, then add themselves.
//
//     struct OnZoomLevelChanged final : engine::Event<float, float> {};
//     OnZoomLevelChanged onZoomLevelChanged;                   // field of the owner
//     camera->onZoomLevelChanged.AddListener(this, &Hud::OnZoom);
//     onZoomLevelChanged.Invoke(newLevel, oldLevel);          // by the owner
//
// Same rules as signals: order of addition, duplicates run twice, removal takes out the most
// recent equal entry, invocation walks the list as it stood when it began, a handler of a
// destroyed engine object is skipped, an exception ends the invocation.

#include <cstddef>
#include <tuple>

#include "engine/ListenerList.h"

namespace zel::engine {

template <class... Payload>
class Event {
public:
    using PayloadTypes = std::tuple<Payload...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Payload&...>
    void AddListener(C* target, M method) {
        listeners_.Add(target, method);
    }
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Payload&...>
    void AddListener(R (*function)(P...)) {
        listeners_.Add(function);
    }

    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Payload&...>
    void RemoveListener(C* target, M method) {
        listeners_.Remove(target, method);
    }
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Payload&...>
    void RemoveListener(R (*function)(P...)) {
        listeners_.Remove(function);
    }

    void RemoveAllListeners() { listeners_.Clear(); }
    bool HasListeners() const { return listeners_.Any(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    void Invoke(Payload... payload) const { listeners_.Invoke(payload...); }

private:
    detail::ListenerList<Payload...> listeners_;
};

}  // namespace zel::engine
