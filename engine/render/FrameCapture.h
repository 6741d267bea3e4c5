#pragma once
// Reading back what was drawn: the screenshot feature and tests ask the installed capture for the
// last frame instead of talking to the renderer. Without a renderer there is no capture and
// callers get null.

#include <memory>

namespace zel::engine {

class RenderTexture;
class Texture;

class IFrameCapture {
public:
    virtual ~IFrameCapture() = default;
    // The last frame drawn, as a readable texture (rows bottom up); null when nothing was drawn.
    virtual std::shared_ptr<Texture> CaptureFrame() = 0;
    // What cameras last drew into a render texture, as a readable texture (rows bottom up); null
    // when nothing was drawn into it.
    virtual std::shared_ptr<Texture> CaptureRenderTexture(const RenderTexture&) { return nullptr; }
};

class FrameCapture {
public:
    static void Install(std::weak_ptr<IFrameCapture> capture);
    // Null when no renderer is running.
    static std::shared_ptr<IFrameCapture> Get();

    // Asks the app's loop to draw the coming frame even where it draws only on demand (an
    // off-screen run draws its last frame alone): a capture needs what its cameras drew.
    static void RequestDraw();
    // Whether a draw was asked for since the last call (and clears the request).
    static bool TakeDrawRequest();
};

}  // namespace zel::engine
