/*
 * Picks the main camera by tag on each call; null when no camera has it.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace zel::engine {

Camera* Camera::Main() {
    for (Camera* camera : Engine::Get().FindAll<Camera>())
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace zel::engine
