#pragma once
// The running renderer of the app: a graphics context (a window, or off-screen without a display),
// the scene renderer over it, the window's events fed to the engine's input, and the frame capture.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/FrameCapture.h"
#include "engine/render/PointerTranslator.h"

namespace zel::engine {

class GraphicsContext;
class SceneRenderer;

struct RenderHostOptions {
    bool window = false;
    int width = 1280;
    int height = 720;
    std::string title = "zelglobe";
};

// Input for the window given by a script (tests, demonstrations) instead of a user.
struct WindowInput {
    enum class Kind { MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp, Resize, Close };
    Kind kind = Kind::MouseMove;
    // 0 left, 1 right, 2 middle.
    int button = 0;
    // Window pixels, y down.
    Vec2 position{0};
    // Wheel steps; > 0 away from the user (zooms in).
    float wheel = 0;
    KeyCode key = KeyCode::None;
    int width = 0, height = 0;
};

class RenderHost final : public IFrameCapture, public std::enable_shared_from_this<RenderHost> {
public:
    // Null with `error` set when no context could be made (no display for a window, no EGL).
    static std::shared_ptr<RenderHost> Create(const RenderHostOptions& options, std::string* error);
    ~RenderHost() override;

    // Window: delivers pending events to the engine's input for the next frame and follows
    // resizes (the engine's screen size too, and with it the safe area, which keeps its insets). False once the window was asked to close.
    bool PumpEvents();
    // Queues scripted input as the window system's own events, so it takes the path a user's
    // input takes (a size goes to the window system, which answers with a resize). False without
    // a window.
    bool PushWindowInput(const WindowInput& input);
    // Draws the current engine's scene and shows it.
    void Render();
    // Writes the last frame drawn as PNG.
    bool WriteScreenshot(const std::filesystem::path& file, std::string* error);
    std::shared_ptr<Texture> CaptureFrame() override;
    std::shared_ptr<Texture> CaptureRenderTexture(const RenderTexture& texture) override;

    GraphicsContext& Context() { return *context_; }
    SceneRenderer& Renderer() { return *renderer_; }

private:
    RenderHost() = default;
    // The size a turn of the screen asks for (Screen::SetOrientation).
    void TakeTurnedSize(int width, int height);
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<SceneRenderer> renderer_;
    PointerTranslator pointer_;
    bool drawn_ = false;
};

}  // namespace zel::engine
