#pragma once
// Base of everything the engine creates and destroys (scene objects, components),
// and the weak reference that reads as gone once its target is destroyed.

#include <memory>
#include <string>
#include <type_traits>

namespace zel::engine {

class Engine;

// Shared between an object and every weak reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
    // Cleared as the object's destruction begins (before OnDestroyed): its subscriptions end.
    bool listening = true;
};

class EngineObject {
public:
    EngineObject() : token_(std::make_shared<LifeToken>()) {}
    virtual ~EngineObject() { token_->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // False once destruction has taken effect (end of the frame of Destroy).
    bool IsAlive() const { return token_->alive; }
    // True between Destroy() and the end of that frame: it takes no new work.
    virtual bool IsBeingDestroyed() const { return false; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    // Names the object in failure reports ("component Foo on object 'Bar'").
    virtual std::string Describe() const { return "an engine object"; }

protected:
    void MarkDead() {
        token_->alive = false;
        token_->listening = false;
    }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> token_;
};

namespace detail {
// The engine object behind a pointer: the object itself, or for an interface the object that
// implements it (null when that is no engine object).
template <class T>
const EngineObject* EngineObjectOf(T* object) {
    if constexpr (std::is_base_of_v<EngineObject, std::remove_cv_t<T>>) {
        return object;
    } else {
        static_assert(std::is_polymorphic_v<T>, "a weak reference holds an engine object or an interface");
        return dynamic_cast<const EngineObject*>(object);
    }
}
}  // namespace detail

// A non-owning reference to an engine object, or to an interface an engine object implements
// (hooks between folders hold these); Get() gives nullptr once the object is gone. An interface
// pointer whose object is no engine object cannot be watched and reads as unset.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) {
        if (const EngineObject* owner = object ? detail::EngineObjectOf(object) : nullptr) {
            ptr_ = object;
            token_ = owner->Token();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when it was set to an object, alive or not.
    bool WasSet() const { return token_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.ptr_ == b.ptr_ && a.token_ == b.token_; }
    friend bool operator==(const WeakRef& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

// Whether an object pointer is set and its target still lives.
inline bool IsAlive(const EngineObject* object) { return object && object->IsAlive(); }

}  // namespace zel::engine
