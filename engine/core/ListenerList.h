#pragma once
// The ordered handler list behind signals and component events.
//
// A handler is a target object and a member function, or a free (static) function.
// Handlers run in the order they were added; the same handler added twice runs twice.
// Removal takes out one entry equal in target and method, the most recently added.
//
// Dispatch walks the list as it stood when the dispatch began: the list is shared
// copy-on-write, so a dispatch only pins the current storage (no allocation), and an
// add or remove made while a dispatch holds the storage writes to a fresh copy.
// A handler whose target is an EngineObject that has been destroyed is never called;
// such entries are dropped the next time the list changes.
//
// A handler that throws ends that dispatch (the handlers after it are not called for it); the
// exception is reported once, naming the signal and the handler's object, and goes no further,
// so the dispatcher and the rest of the frame carry on.

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace zel::engine::detail {

// Logs the exception being handled for a handler of `source` whose object is `target` (if any).
void ReportHandlerFailure(const std::type_info& source, const EngineObject* target) noexcept;

template <class... Args>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Args&...>
    void Add(C* target, M method) {
        Entry entry = MakeMember(target, method);
        if constexpr (std::is_base_of_v<EngineObject, std::remove_cv_t<C>>) {
            if (target) {
                entry.object = static_cast<const EngineObject*>(target);
                entry.token = entry.object->Token();
            }
        }
        Writable().push_back(std::move(entry));
    }

    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Args&...>
    void Add(R (*function)(P...)) {
        Writable().push_back(MakeFree(function));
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

    void Clear() { entries_.reset(); }

    // Handlers that can still run (entries of destroyed owners do not count).
    std::size_t Count() const {
        if (!entries_) return 0;
        std::size_t n = 0;
        for (const Entry& e : *entries_) n += e.IsLive() ? 1 : 0;
        return n;
    }
    bool Any() const {
        if (!entries_) return false;
        for (const Entry& e : *entries_)
            if (e.IsLive()) return true;
        return false;
    }

    // Calls every live handler of the list as it is now. A handler's exception ends the loop
    // and is reported for `source` (the signal or event class); the list itself is unchanged by
    // it. Returns false when a handler threw.
    bool Invoke(const std::type_info& source, Args... args) const {
        if (!entries_ || entries_->empty()) return true;
        // Pins this storage: changes made by handlers go to a copy. Held by value so the
        // loop stays valid even if the owner of this list is destroyed by a handler.
        const std::shared_ptr<Storage> snapshot = entries_;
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
        void* target = nullptr;
        Invoker invoke = nullptr;
        alignas(void*) unsigned char method[kMethodSize] = {};
        std::shared_ptr<LifeToken> token;  // set when the target is an engine object
        const EngineObject* object = nullptr;  // that object, to name it in failure reports

        bool IsLive() const { return !token || token->alive; }
        bool SameHandler(const Entry& other) const {
            return target == other.target && invoke == other.invoke &&
                   std::memcmp(method, other.method, kMethodSize) == 0;
        }
    };
    using Storage = std::vector<Entry>;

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

    bool RemoveMatching(const Entry& wanted) {
        if (!entries_) return false;
        // Find first, so that a remove of something absent copies nothing.
        const Storage& current = *entries_;
        for (std::size_t i = current.size(); i-- > 0;) {
            const Entry& e = current[i];
            // A dead entry may carry the address of a newer object; it never matches.
            if (!e.IsLive() || !e.SameHandler(wanted)) continue;
            Storage& list = Writable();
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

    // The storage to change: the current one when no dispatch holds it, else a copy.
    // Entries of destroyed owners are left behind on the way.
    Storage& Writable() {
        if (!entries_) {
            entries_ = std::make_shared<Storage>();
        } else if (entries_.use_count() > 1) {
            auto copy = std::make_shared<Storage>();
            copy->reserve(entries_->size() + 1);
            for (const Entry& e : *entries_)
                if (e.IsLive()) copy->push_back(e);
            entries_ = std::move(copy);
        } else {
            std::erase_if(*entries_, [](const Entry& e) { return !e.IsLive(); });
        }
        return *entries_;
    }

    std::shared_ptr<Storage> entries_;
};

// The add and remove side shared by signals and component events.
template <class... Payload>
class Subscribable {
public:
    // Adds a handler: a member function of target taking the payload in order. Adding the
    // same handler again makes it run again. A destroyed engine-object target is skipped.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Payload&...>
    void AddListener(C* target, M method) {
        listeners_.Add(target, method);
    }
    // Adds a static or free function taking the payload in order.
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), Payload&...>
    void AddListener(R (*function)(P...)) {
        listeners_.Add(function);
    }

    // Removes one entry with this target and method, the most recently added; nothing when absent.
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

    bool HasListeners() const { return listeners_.Any(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

protected:
    ListenerList<Payload...> listeners_;
};

}  // namespace zel::engine::detail
