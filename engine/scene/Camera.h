#pragma once
// Cameras as components: field of view, render-pipeline data, overlay stacking and the
// main-camera rule (the first enabled camera tagged "MainCamera", in creation order).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zel::engine {

// What the render pipeline keeps per camera: which renderer draws it, whether post-processing runs.
struct CameraRenderData {
    int rendererIndex = 0;
    bool renderPostProcessing = true;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.01f;
    float farClip = 1000.0f;
    int pixelWidth = 1334;
    int pixelHeight = 750;
    bool isOverlay = false;
    Vec4 backgroundColor{0, 0, 0, 1};
    CameraRenderData renderData;
    // Overlay cameras drawn on top of this one, in order.
    std::vector<WeakRef<Camera>> overlayStack;

    CameraRenderData& GetRenderData() { return renderData; }
    float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f; }

    // The main camera of the running scenes, or none.
    static Camera* Main();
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
