#pragma once
// The one ordered handler list behind signals, component events and the controls' events.
//
// A handler is a target object and a member function, a free (static) function, or a callable
// (a lambda, a std::function), optionally owned by an engine object. Handlers run in the order
// they were added; the same handler added twice runs twice. Adding answers a Connection that ends
// that one entry; removal by target and method takes out one equal entry, the most recent.
//
// A handler whose target (or owner) is an engine object ends with that object: from the start of
// the object's destruction (before its OnDestroyed) it is never called again, and the entry is
// dropped the next time the list changes. So a component never mirrors its subscriptions by hand.
//
// Dispatch walks the list as it stood when the dispatch began: the list is shared
// copy-on-write, so a dispatch only pins the current storage (no allocation), and an
// add or remove made while a dispatch holds the storage writes to a fresh copy.
//
// A handler that throws ends that dispatch (the handlers after it are not called for it); the
// exception is reported once, naming the event and the handler's object, and goes no further,
// so the dispatcher (a button, the event system, the frame loop) finishes its own work.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace zel::engine {

namespace detail {

// Logs the exception being handled for a handler of `source` whose object is `target` (if any).
void ReportHandlerFailure(const std::type_info& source, const EngineObject* target) noexcept;

// What a connection reaches of its list: the list may be gone before the connection.
class ConnectionTarget {
public:
    virtual ~ConnectionTarget() = default;
    virtual bool Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;
};

template <class... Args>
class ListenerList;

}  // namespace detail

// One subscription. Copies name the same subscription; a connection outliving its list (or its
// entry) reads as disconnected. Ignoring it is fine: an engine-object subscriber's entries end
// with the subscriber, and others end with RemoveListener.
class Connection {
public:
    Connection() = default;
    // The entry is in its list and can still run.
    bool Connected() const {
        auto list = list_.lock();
        return list && list->IsConnected(id_);
    }
    // Takes the entry out of its list; nothing when it is gone already.
    void Disconnect() {
        if (auto list = list_.lock()) list->Disconnect(id_);
        list_.reset();
    }

private:
    template <class...>
    friend class detail::ListenerList;
    Connection(std::weak_ptr<detail::ConnectionTarget> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}

    std::weak_ptr<detail::ConnectionTarget> list_;
    std::uint64_t id_ = 0;
};

// A connection that ends its subscription when it goes out of scope (for subscribers that are no
// engine objects, and for subscriptions narrower than their subscriber's life).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    bool Connected() const { return connection_.Connected(); }
    void Disconnect() { connection_.Disconnect(); }
    // Gives the subscription up without ending it.
    Connection Release() { return std::exchange(connection_, {}); }

private:
    Connection connection_;
};

namespace detail {

template <class... Args>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Args&...>
    Connection Add(C* target, M method) {
        Entry entry = MakeMember(target, method);
        if constexpr (std::is_base_of_v<EngineObject, std::remove_cv_t<C>>) entry.SetOwner(target);
        return Push(std::move(entry));
    }

    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Args&...>
    Connection Add(R (*function)(P...)) {
        return Push(MakeFree(function));
    }

    // A callable; with an owner, it ends when the owner is destroyed.
    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>>) && std::is_invocable_v<std::decay_t<F>&, Args&...>
    Connection Add(F&& callable, const EngineObject* owner = nullptr) {
        Entry entry;
        entry.callable = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        entry.invoke = &InvokeCallable;
        entry.SetOwner(owner);
        return Push(std::move(entry));
    }

    // True when an entry was removed.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Args&...>
    bool Remove(C* target, M method) {
        return RemoveMatching(MakeMember(target, method));
    }

    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Args&...>
    bool Remove(R (*function)(P...)) {
        return RemoveMatching(MakeFree(function));
    }

    void Clear() {
        if (core_) core_->entries.reset();
    }

    // Handlers that can still run (entries of destroyed owners do not count).
    std::size_t Count() const {
        std::size_t n = 0;
        if (const Storage* s = Current())
            for (const Entry& e : *s) n += e.IsLive() ? 1 : 0;
        return n;
    }
    bool Any() const {
        if (const Storage* s = Current())
            for (const Entry& e : *s)
                if (e.IsLive()) return true;
        return false;
    }

    // Calls every live handler of the list as it is now. A handler's exception ends the loop
    // and is reported for `source` (the signal or event class); the list itself is unchanged by
    // it. Returns false when a handler threw.
    bool Invoke(const std::type_info& source, Args... args) const {
        if (!core_ || !core_->entries || core_->entries->empty()) return true;
        // Pins this storage: changes made by handlers go to a copy. Held by value so the
        // loop stays valid even if the owner of this list is destroyed by a handler.
        const std::shared_ptr<Storage> snapshot = core_->entries;
        for (const Entry& e : *snapshot) {
            if (!e.IsLive()) continue;
            try {
                e.invoke(e, args...);
            } catch (...) {
                ReportHandlerFailure(source, e.IsLive() ? e.object : nullptr);
                return false;
            }
        }
        return true;
    }

private:
    struct Entry;
    using Invoker = void (*)(const Entry&, Args...);
    // Large enough for any pointer to member function on the supported ABIs.
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);

    struct Entry {
        std::uint64_t id = 0;
        void* target = nullptr;
        Invoker invoke = nullptr;
        alignas(void*) unsigned char method[kMethodSize] = {};
        // Shared so that a dispatch's pinned copy of the list stays cheap to take.
        std::shared_ptr<std::function<void(Args...)>> callable;
        std::shared_ptr<LifeToken> token;  // set when the target or owner is an engine object
        const EngineObject* object = nullptr;  // that object, to name it in failure reports

        void SetOwner(const EngineObject* owner) {
            if (!owner) return;
            object = owner;
            token = owner->Token();
        }
        bool IsLive() const { return !token || (token->alive && token->listening); }
        bool SameHandler(const Entry& other) const {
            return !callable && !other.callable && target == other.target && invoke == other.invoke &&
                   std::memcmp(method, other.method, kMethodSize) == 0;
        }
    };
    using Storage = std::vector<Entry>;

    struct Core final : ConnectionTarget {
        std::shared_ptr<Storage> entries;
        std::uint64_t nextId = 0;

        bool Disconnect(std::uint64_t id) override {
            if (!entries) return false;
            for (std::size_t i = 0; i < entries->size(); ++i)
                if ((*entries)[i].id == id) {
                    Storage& list = Writable();
                    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
                    return true;
                }
            return false;
        }
        bool IsConnected(std::uint64_t id) const override {
            if (!entries) return false;
            for (const Entry& e : *entries)
                if (e.id == id) return e.IsLive();
            return false;
        }
        // The storage to change: the current one when no dispatch holds it, else a copy.
        // Entries of destroyed owners are left behind on the way.
        Storage& Writable() {
            if (!entries) {
                entries = std::make_shared<Storage>();
            } else if (entries.use_count() > 1) {
                auto copy = std::make_shared<Storage>();
                copy->reserve(entries->size() + 1);
                for (const Entry& e : *entries)
                    if (e.IsLive()) copy->push_back(e);
                entries = std::move(copy);
            } else {
                std::erase_if(*entries, [](const Entry& e) { return !e.IsLive(); });
            }
            return *entries;
        }
    };

    template <class C, class M>
    static void InvokeMember(const Entry& e, Args... args) {
        M method;
        std::memcpy(&method, e.method, sizeof(M));
        (static_cast<C*>(e.target)->*method)(args...);
    }

    template <class F>
    static void InvokeFree(const Entry& e, Args... args) {
        F function;
        std::memcpy(&function, e.method, sizeof(F));
        function(args...);
    }

    static void InvokeCallable(const Entry& e, Args... args) { (*e.callable)(args...); }

    template <class C, class M>
    static Entry MakeMember(C* target, M method) {
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        static_assert(std::is_trivially_copyable_v<M>);
        Entry e;
        e.target = const_cast<void*>(static_cast<const volatile void*>(target));
        // One thunk per class whatever the constness of the pointer, so that a handler added
        // through a const pointer is removed through a plain one and the reverse.
        e.invoke = &InvokeMember<std::remove_cv_t<C>, M>;
        std::memcpy(e.method, &method, sizeof(M));
        return e;
    }

    template <class F>
    static Entry MakeFree(F function) {
        static_assert(sizeof(F) <= kMethodSize);
        Entry e;
        e.invoke = &InvokeFree<F>;
        std::memcpy(e.method, &function, sizeof(F));
        return e;
    }

    const Storage* Current() const { return core_ && core_->entries ? core_->entries.get() : nullptr; }

    Connection Push(Entry entry) {
        if (!core_) core_ = std::make_shared<Core>();
        entry.id = ++core_->nextId;
        const std::uint64_t id = entry.id;
        core_->Writable().push_back(std::move(entry));
        return Connection(core_, id);
    }

    bool RemoveMatching(const Entry& wanted) {
        const Storage* current = Current();
        if (!current) return false;
        // Find first, so that a remove of something absent copies nothing.
        for (std::size_t i = current->size(); i-- > 0;) {
            const Entry& e = (*current)[i];
            // A dead entry may carry the address of a newer object; it never matches.
            if (!e.IsLive() || !e.SameHandler(wanted)) continue;
            Storage& list = core_->Writable();
            // Writable() drops dead entries, so look the entry up again from the back.
            for (std::size_t j = list.size(); j-- > 0;) {
                if (list[j].SameHandler(wanted)) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    return true;
                }
            }
            return false;
        }
        return false;
    }

    std::shared_ptr<Core> core_;
};

// The add and remove side shared by signals and events.
template <class... Payload>
class Subscribable {
public:
    // Adds a handler: a member function of target taking the payload in order. Adding the
    // same handler again makes it run again. An engine-object target's entries end with it.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Payload&...>
    Connection AddListener(C* target, M method) {
        return listeners_.Add(target, method);
    }
    // Adds a static or free function taking the payload in order.
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Payload&...>
    Connection AddListener(R (*function)(P...)) {
        return listeners_.Add(function);
    }
    // Adds a callable; it ends through its connection or with RemoveAllListeners.
    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>>) && std::is_invocable_v<std::decay_t<F>&, Payload&...>
    Connection AddListener(F&& callable) {
        return listeners_.Add(std::forward<F>(callable));
    }
    // Adds a callable that ends with `owner` (an engine object: a component, a scene object).
    template <class O, class F>
        requires std::is_base_of_v<EngineObject, O> && (!std::is_member_function_pointer_v<std::decay_t<F>>) &&
                 std::is_invocable_v<std::decay_t<F>&, Payload&...>
    Connection AddListener(O* owner, F&& callable) {
        return listeners_.Add(std::forward<F>(callable), owner);
    }

    // Removes one entry with this target and method, the most recently added; false when absent.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Payload&...>
    bool RemoveListener(C* target, M method) {
        return listeners_.Remove(target, method);
    }
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Payload&...>
    bool RemoveListener(R (*function)(P...)) {
        return listeners_.Remove(function);
    }

    bool HasListeners() const { return listeners_.Any(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

protected:
    ListenerList<Payload...> listeners_;
};

}  // namespace detail
}  // namespace zel::engine
