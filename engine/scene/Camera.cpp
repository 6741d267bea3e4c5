#include "engine/scene/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zel::engine {

Camera* Camera::Main() {
    for (Camera* camera : Engine::Get().FindAll<Camera>())
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace zel::engine
