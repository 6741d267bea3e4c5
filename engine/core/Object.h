#pragma once
// Base of everything the engine creates and destroys (scene objects, components),
// and the weak reference that reads as gone once its target is destroyed.

#include <memory>
#include <string>

namespace zel::engine {

class Engine;

// Shared between an object and every weak reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class EngineObject {
public:
    EngineObject() : token_(std::make_shared<LifeToken>()) {}
    virtual ~EngineObject() { token_->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // False once destruction has taken effect (end of the frame of Destroy).
    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> token_;
};

// A non-owning reference to an engine object; Get() gives nullptr once the object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : ptr_(object) {
        if (object) token_ = static_cast<const EngineObject*>(object)->Token();
    }
    template <class U>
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
