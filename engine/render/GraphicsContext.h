#pragma once
// Where the renderer draws: an OpenGL 3.3 core context with a default framebuffer of a given size.
//
// Two kinds: an off-screen context for machines without a display (EGL's surfaceless platform,
// drawing into a framebuffer object; Mesa's software rasteriser where there is no GPU), and a
// desktop window (SDL2) that also delivers the mouse, touch and key events. Both are made here
// and nowhere else; everything above talks to this interface and to OpenGL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel::engine {

struct WindowEvent;

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    // Size of the drawable in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The framebuffer to draw the screen into (0 for a window's own).
    virtual unsigned ScreenFramebuffer() const = 0;
    // Makes the context current on the calling thread.
    virtual bool MakeCurrent() = 0;
    // Shows the frame (a window swaps its buffers; off-screen does nothing).
    virtual void Present() = 0;
    // Resizes the drawable (off-screen) or follows the window's size (window); true when it changed.
    virtual bool Resize(int width, int height) = 0;
    virtual bool IsWindow() const = 0;
    // Asks the window system for a new window size (windows only; the drawable follows through
    // Resize once the window system has done it).
    virtual bool RequestWindowSize(int, int) { return false; }

    // Reads the screen framebuffer: RGBA, 8 bits a channel, rows bottom up.
    std::vector<std::uint8_t> ReadScreenPixels() const;

    // Off-screen context of the given size; null with `error` set when EGL or OpenGL 3.3 core is
    // not there.
    static std::unique_ptr<GraphicsContext> CreateOffscreen(int width, int height, std::string* error);
    // A resizable desktop window; null with `error` set when there is no display.
    static std::unique_ptr<GraphicsContext> CreateWindow(const std::string& title, int width, int height,
                                                         std::string* error);
    // Whether a desktop display seems to be there (DISPLAY or WAYLAND_DISPLAY set).
    static bool DisplayAvailable();
};

}  // namespace zel::engine
