#pragma once
// Cameras as components: projection, where they draw (the screen or a render texture, a viewport
// rectangle of it), what they clear to, overlay stacking, render-pipeline data, and the
// projections between the world, the viewport and the screen.
//
// Conventions (left-handed, y up): a camera looks along its transform's forward (+z) with +y up;
// its scale is ignored. Screen points are pixels of the camera's target with the origin at the
// bottom-left corner; viewport points run 0..1 across the camera's own rectangle. The z of a
// screen or viewport point is the depth along the camera's forward, in world units. Clip space is
// OpenGL's (-1..1 on every axis, left-handed), so a triangle that is clockwise on screen faces the
// camera.
//
// The main camera is the first enabled camera (object active, component enabled) tagged
// "MainCamera", in creation order.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Ray.h"
#include "engine/scene/RenderTexture.h"

namespace zel::engine {

class SceneWorld;

// What the render pipeline keeps per camera: which renderer draws it, whether post-processing runs.
struct CameraRenderData {
    int rendererIndex = 0;
    bool renderPostProcessing = true;
};

// What a camera clears its rectangle to before drawing.
enum class CameraClearFlags {
    Skybox,      // the sky (drawn as the background colour here)
    SolidColor,  // the background colour
    Depth,       // depth only; what was drawn before stays
    Nothing,
};

// A rectangle in 0..1 of the target.
struct NormalizedRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.01f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;

    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    // Layers drawn: bit i for layer i.
    int cullingMask = ~0;
    // Order among base cameras with the same kind of target (lower first).
    float depth = 0.0f;

    // An overlay camera draws only as part of a base camera's stack, into that camera's target,
    // after it and without clearing the colour.
    bool isOverlay = false;
    // Overlay cameras drawn on top of this one, in order.
    std::vector<WeakRef<Camera>> overlayStack;
    CameraRenderData renderData;
    CameraRenderData& GetRenderData() { return renderData; }

    // Where it draws: none for the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // The part of the target it draws into.
    NormalizedRect rect;

    // Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    // Size of the target (the render texture, else the screen) and the camera's part of it.
    int TargetWidth() const;
    int TargetHeight() const;
    PixelRect PixelRectangle() const;
    int PixelWidth() const { return static_cast<int>(PixelRectangle().width); }
    int PixelHeight() const { return static_cast<int>(PixelRectangle().height); }

    // From world to camera space (x right, y up, z forward) and from camera to clip space.
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    // The projection for another width-to-height ratio (an overlay drawn into its base's rectangle).
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // (pixel x, pixel y, depth). A point behind the camera has a negative depth.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // (0..1 across the rectangle, 0..1 up it, depth).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The world point at the screen or viewport point's x and y, `z` units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // The ray from the near plane through the point; the point's z is ignored.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
    Ray ViewportPointToRay(Vec3 viewport) const;

    // The main camera of the running scenes, or none.
    static Camera* Main();
    // Every enabled camera, in creation order.
    static std::vector<Camera*> AllCameras();

private:
    friend class SceneWorld;
    float aspect_ = 0;
    SceneWorld* world_ = nullptr;
    std::size_t worldSlot_ = 0;
};

// A post-processing volume with the one effect the app switches: colour adjustments.
class PostProcessVolume : public Component {
public:
    struct ColorAdjustments {
        bool active = false;
        float saturation = 0;
        float postExposure = 0;
    };
    ColorAdjustments colorAdjustments;
};

}  // namespace zel::engine
