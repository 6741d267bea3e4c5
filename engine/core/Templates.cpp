/*
 * Keeps object factories in a map by name and builds scene objects from them, at once or some
 * frame steps later. Instantiate creates a bare object through the engine and hands it to the
 * factory; InstantiateAsync just queues a request, which StepAsync counts down and then passes to
 * Instantiate. Caller and queue share the operation that carries the result. Waiting parents and
 * results are raw pointers paired with life tokens, so one destroyed meanwhile reads as null.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zel::engine {

GameObject* InstantiateOperation::Result() const { return token_ && token_->alive ? result_ : nullptr; }

TemplateRegistry::~TemplateRegistry() = default;

// Registering a name again overwrites the entry in place: a pointer from Find stays valid but
// shows the new factories.
void TemplateRegistry::Register(const std::string& name, ObjectTemplate tpl) { templates_[name] = std::move(tpl); }

const ObjectTemplate* TemplateRegistry::Find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateRegistry::HasLiveInstance(const std::string& name) const {
    const ObjectTemplate* tpl = Find(name);
    return tpl && tpl->hasLiveInstance && tpl->hasLiveInstance();
}

GameObject* TemplateRegistry::Instantiate(const std::string& name, Transform* parent) {
    const ObjectTemplate* tpl = Find(name);
    if (!tpl) {
        Log::Error("template '" + name + "' is not registered");
        return nullptr;
    }
    auto build = tpl->build;  // the registry may change while building
    GameObject* object = Engine::Get().CreateObject(name, parent);
    if (build) {
        try {
            build(*object);
        } catch (...) {
            Engine::Get().Destroy(object);
            throw;
        }
    }
    return object;
}

std::shared_ptr<InstantiateOperation> TemplateRegistry::InstantiateAsync(const std::string& name, Transform* parent, int frames) {
    auto op = std::make_shared<InstantiateOperation>();
    // Raising frames to at least 1 means the operation is never done when this returns.
    Pending p{name, parent ? parent->GetGameObject().Token() : nullptr, parent, frames < 1 ? 1 : frames, op};
    pending_.push_back(std::move(p));
    return op;
}

void TemplateRegistry::StepAsync() {
    // Emptied first because a build may queue further requests; those wait for the next step.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& p : batch) {
        // With framesLeft 3, two steps requeue the request (2, then 1) and the third builds it.
        if (--p.framesLeft > 0) {
            pending_.push_back(std::move(p));
            continue;
        }
        // A parent that died while waiting does not cancel the request; the object is built
        // without one.
        Transform* parent = (p.parentToken && p.parentToken->alive) ? p.parent : nullptr;
        GameObject* object = nullptr;
        if (Find(p.name)) {
            // A template whose build throws gives no half-made object: the operation fails.
            const bool built = RunGuarded("building template '" + p.name + "'", nullptr,
                                          [&] { object = Instantiate(p.name, parent); });
            if (!built) object = nullptr;
        }
        if (!object) Log::Error("asynchronous instantiation of '" + p.name + "' failed");
        // A failed request is also marked done, with a null result, so waiters do not hang.
        p.op->result_ = object;
        p.op->token_ = object ? object->Token() : nullptr;
        p.op->done_ = true;
    }
}

}  // namespace zel::engine
