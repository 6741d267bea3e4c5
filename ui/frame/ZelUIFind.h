#pragma once
// Finding the parts of a screen built from its template, the way its template's references do: a
// component on the object at a path from the screen's root that Transform::Find resolves, by the
// ids the template gives its parts ("#closeButton", "#bgmVolumeRow/#slider"). A missing part is
// one warning naming the screen and the path; the screen works on without it.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace zel::ui_find {

inline engine::GameObject* Object(const engine::GameObject& root, std::string_view path) {
    if (engine::Transform* t = root.GetTransform().Find(path)) return &t->GetGameObject();
    engine::Log::Warning("screen '" + root.Name() + "' has no part '" + std::string(path) + "'");
    return nullptr;
}

template <class T>
T* Get(const engine::GameObject& root, std::string_view path) {
    engine::GameObject* o = Object(root, path);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) engine::Log::Warning("screen '" + root.Name() + "': part '" + std::string(path) + "' lacks the component it needs");
    return c;
}

}  // namespace zel::ui_find
