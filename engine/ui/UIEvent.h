#pragma once
// The listener list of a control (a button's click, a toggle's value change): listeners are
// member functions (removed by object and method), free functions, or callables (removed by the
// id AddListener answered, or all at once). They run in the order added, over the list as it
// stood when the invocation began; a listener on a destroyed engine object is skipped.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace zel::engine::ui {

template <class... Args>
class UIEvent {
public:
    using Id = std::uint64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    Id AddListener(std::function<void(Args...)> action) {
        Entry e;
        e.action = std::move(action);
        return Push(std::move(e));
    }
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Id AddListener(C* target, M method) {
        Entry e = Identity(target, method);
        e.action = [target, method](Args... args) { (target->*method)(args...); };
        if constexpr (std::is_base_of_v<EngineObject, std::remove_cv_t<C>>) {
            if (target) e.token = static_cast<const EngineObject*>(target)->Token();
        }
        return Push(std::move(e));
    }
    // Removes the most recent listener with this object and method.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    bool RemoveListener(C* target, M method) {
        const Entry wanted = Identity(target, method);
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].target == wanted.target && entries_[i].hasMethod &&
                std::memcmp(entries_[i].method, wanted.method, sizeof(wanted.method)) == 0) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    bool RemoveListener(Id id) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id == id) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += (!e.token || e.token->alive) ? 1 : 0;
        return n;
    }
    bool HasListener(Id id) const {
        for (const auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e.token && !e.token->alive) continue;
            if (e.action) e.action(args...);
        }
    }

private:
    struct Entry {
        Id id = 0;
        std::function<void(Args...)> action;
        const void* target = nullptr;
        bool hasMethod = false;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        std::shared_ptr<LifeToken> token;
    };
    template <class C, class M>
    static Entry Identity(C* target, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Entry e;
        e.target = static_cast<const void*>(target);
        e.hasMethod = true;
        std::memcpy(e.method, &method, sizeof(M));
        return e;
    }
    Id Push(Entry e) {
        e.id = ++nextId_;
        entries_.push_back(std::move(e));
        return nextId_;
    }
    std::vector<Entry> entries_;
    Id nextId_ = 0;
};

}  // namespace zel::engine::ui
