#pragma once
// The process-wide typed publish/subscribe hub.
//
// A signal is a class of its own deriving from Signal<Payload...>; its identity is its type.
// The hub holds one instance per class, made on first request:
//
//     struct GameSceneHasStarted final : engine::Signal<> {};
//     Signals::Get<GameSceneHasStarted>().AddListener(this, &MyManager::OnSceneStarted);
//     Signals::Get<GameSceneHasStarted>().Dispatch();
//
// Fetch the instance at each use rather than storing it. Signals are used on the main
// thread only; the hub takes no lock. Payload objects travel by reference, so listeners
// see the dispatcher's own objects.

#include <cstddef>
#include <tuple>
#include <typeinfo>

#include "engine/core/ListenerList.h"

namespace zel::engine {

// What the hub needs of every signal, whatever its payload.
class SignalBase {
public:
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    virtual void RemoveAllListeners() = 0;

protected:
    SignalBase() = default;
    virtual ~SignalBase() = default;
};

// Base of every signal class; Payload is the ordered list of zero to three payload types.
template <class... Payload>
class Signal : public SignalBase, public detail::Subscribable<Payload...> {
    static_assert(sizeof...(Payload) <= 3, "a signal carries at most three payload values");

public:
    using PayloadTypes = std::tuple<Payload...>;

    // Calls the handlers present when the dispatch begins, in order of addition, on this
    // thread. A handler's exception ends the dispatch; it is logged (signal, type, message,
    // the handler's object) and does not reach the caller.
    void Dispatch(Payload... payload) const { this->listeners_.Invoke(typeid(*this), payload...); }
    void RemoveAllListeners() override { this->listeners_.Clear(); }

protected:
    Signal() = default;
    ~Signal() = default;
};

// The hub: one instance of each signal class for the whole run.
class Signals {
public:
    template <class T>
    static T& Get() {
        static_assert(std::is_base_of_v<SignalBase, T>, "Signals::Get wants a signal class");
        // Never destroyed: objects torn down at exit may still remove their listeners.
        static T* const instance = Track(new T());
        return *instance;
    }

    // Clears the listener lists of every signal made so far (between tests, at shutdown).
    static void RemoveAllListeners();
    // Number of signal classes made so far.
    static std::size_t Count();

private:
    template <class T>
    static T* Track(T* signal) {
        Register(signal);
        return signal;
    }
    static void Register(SignalBase* signal);
};

}  // namespace zel::engine
