/*
 * Converts points between world, viewport and screen pixels, and finds the enabled cameras in the
 * current SceneWorld, which the constructor joins and the destructor leaves. Screen conversions go
 * through the viewport ones, and those depend on Aspect(), which falls back on the pixel rectangle
 * and so on the target's size. Matrices and rectangles are worked out afresh on each call, so a
 * changed field or transform shows in the next one.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneWorld.h"

namespace zel::engine {

Camera::Camera() {
    if (Engine::HasCurrent()) SceneWorld::Current().Add(this);
}

Camera::~Camera() {
    if (world_) world_->Remove(this);
}

int Camera::TargetWidth() const { return targetTexture ? targetTexture->Width() : std::max(1, Screen::Width()); }

int Camera::TargetHeight() const { return targetTexture ? targetTexture->Height() : std::max(1, Screen::Height()); }

PixelRect Camera::PixelRectangle() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // Edges are rounded, not sizes, so neighbouring rectangles share an edge without a gap: on a
    // target 101 pixels wide, the two halves run 0 to 51 and 51 to 101.
    auto edge = [](float v, float size) { return std::round(std::clamp(v, 0.0f, 1.0f) * size); };
    float x0 = edge(rect.x, w), x1 = edge(rect.x + rect.width, w);
    float y0 = edge(rect.y, h), y1 = edge(rect.y + rect.height, h);
    // A rectangle that rounds to nothing still has one pixel, so projections stay finite.
    return {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
}

float Camera::Aspect() const {
    // Zero, the default and what ResetAspect() stores, means no override.
    if (aspect_ > 0) return aspect_;
    PixelRect r = PixelRectangle();
    return r.width / r.height;
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation alone; including the transform's scale would stretch the
    // view and break the match with ViewportToWorldPoint, which ignores scale too.
    Mat4 cameraToWorld = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 view = Vec3(WorldToCameraMatrix() * Vec4(world, 1));
    const Vec4 clip = ProjectionMatrix() * Vec4(view, 1);
    // w is the depth for a perspective camera and 1 for an orthographic one; a point in the
    // camera's own plane has no projection and lands at the centre.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    PixelRect r = PixelRectangle();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    PixelRect r = PixelRectangle();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    // Undoes WorldToViewportPoint without inverting a matrix: 0..1 becomes -1..1, then is scaled
    // by the view's half-size at that depth. With a 60 degree field of view and a depth of 10, the
    // top edge (v.y = 1) lies 10 * tan(30°), about 5.77 units, above the axis.
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * Aspect(), ny * orthographicSize, v.z};
    } else {
        const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
        view = {nx * v.z * tanHalf * Aspect(), ny * v.z * tanHalf, v.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 v) const {
    const Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, GetTransform().Forward());
    // Perspective rays fan out from the camera's position, so nearClipPlane must not be 0, or both
    // points coincide and the direction vanishes.
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    // The first match wins, so the order of the world's list decides between several tagged
    // cameras.
    for (Camera* camera : SceneWorld::Current().Cameras())
        if (camera && !camera->IsBeingDestroyed() && camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent()) return out;
    for (Camera* camera : SceneWorld::Current().Cameras())
        if (camera && !camera->IsBeingDestroyed() && camera->IsActiveAndEnabled()) out.push_back(camera);
    return out;
}

}  // namespace zel::engine
