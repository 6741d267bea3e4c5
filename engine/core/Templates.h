#pragma once
// Object templates: factories registered by name that build a scene object and its components.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace zel::engine {

class GameObject;
class Transform;

struct ObjectTemplate {
    // Adds the components (and children) to a freshly created object named after the template.
    std::function<void(GameObject&)> build;
    // For templates of singletons: whether an instance already lives.
    std::function<bool()> hasLiveInstance;
};

// Completes in a later frame with the instantiated object (or none when the template is unknown).
class InstantiateOperation final : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    float Progress() const override { return done_ ? 1.0f : 0.0f; }
    GameObject* Result() const;
    bool Succeeded() const { return done_ && Result() != nullptr; }

private:
    friend class TemplateRegistry;
    bool done_ = false;
    std::shared_ptr<LifeToken> token_;
    GameObject* result_ = nullptr;
};

class TemplateRegistry {
public:
    void Register(const std::string& name, ObjectTemplate tpl);
    void Register(const std::string& name, std::function<void(GameObject&)> build) { Register(name, ObjectTemplate{std::move(build), {}}); }
    bool Has(const std::string& name) const { return templates_.count(name) != 0; }
    const ObjectTemplate* Find(const std::string& name) const;
    // Whether the template names a singleton with a live instance (false when unknown or not a singleton).
    bool HasLiveInstance(const std::string& name) const;

    // Builds the object now, under `parent` (local placement) when given; unknown names log an error.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    // Builds the object `frames` frame steps later.
    std::shared_ptr<InstantiateOperation> InstantiateAsync(const std::string& name, Transform* parent = nullptr, int frames = 1);

    ~TemplateRegistry();

private:
    friend class Engine;
    void StepAsync();
    struct Pending {
        std::string name;
        std::shared_ptr<LifeToken> parentToken;
        Transform* parent;
        int framesLeft;
        std::shared_ptr<InstantiateOperation> op;
    };
    std::map<std::string, ObjectTemplate> templates_;
    std::vector<Pending> pending_;
};

}  // namespace zel::engine
