/*
 * Creates OpenGL 3.3 core contexts in two forms behind one interface: an off-screen one on EGL
 * that draws into its own framebuffer, and an SDL window that draws into the window's. The factory
 * functions build an object, call its Open and hand it out if every step succeeded; otherwise the
 * destructor undoes the steps that were reached. Callers draw into ScreenFramebuffer, then call
 * Present, and use Resize to bring the stored size up to date. Reading pixels back works the same
 * way for both, through that framebuffer id and size.
 */
#include "engine/render/GraphicsContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <SDL2/SDL.h>

#include <cstdlib>

namespace zel::engine {

namespace {


// An off-screen framebuffer of colour (RGBA8) and depth with stencil.
class Framebuffer {
public:
    // OffscreenContext releases this member while its context is still current. By the time this
    // destructor runs the ids are zero and no GL call is made.
    ~Framebuffer() { Release(); }
    bool Make(int width, int height) {
        // Dropping the old buffers first lets Make be called again at each resize without leaking
        // them.
        Release();
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // Depth and stencil share one packed renderbuffer, so it goes to the combined attachment
        // point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void Release() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        // Zero marks an id as unused, which makes a second Release do nothing.
        fbo_ = color_ = depth_ = 0;
    }
    unsigned Id() const { return fbo_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

class OffscreenContext final : public GraphicsContext {
public:
    ~OffscreenContext() override {
        if (display_ != EGL_NO_DISPLAY) {
            if (context_ != EGL_NO_CONTEXT) {
                // GL objects can be deleted only with their context current. It is then made not
                // current, because EGL puts off destroying a context that is still in use.
                eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
                framebuffer_.Release();
                eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                eglDestroyContext(display_, context_);
            }
            // The display stays initialised for the process: EGL hands every caller the same one,
            // and terminating it unloads the driver under contexts made later.
        }
    }

    bool Open(int width, int height, std::string* error) {
        // Asking without a display queries the client extensions, which must be known before a
        // display of this platform can be requested.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            *error = "EGL has no surfaceless platform (install Mesa's EGL: libegl1 and libgl1-mesa-dri)";
            return false;
        }
        display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
            *error = "EGL could not open a surfaceless display";
            return false;
        }
        // The bound API decides what eglCreateContext makes, and EGL starts out with OpenGL ES, so
        // this has to come first.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            *error = "EGL has no desktop OpenGL";
            return false;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        // No config is chosen because there is no EGL surface to match; drawing goes to the
        // framebuffer object.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            *error = "EGL could not make an OpenGL 3.3 core context";
            return false;
        }
        if (!MakeCurrent()) {
            *error = "EGL could not make the context current";
            return false;
        }
        // The version is encoded as ten times the major number plus the minor, so 33 means 3.3. It
        // can be read only once the context is current.
        if (epoxy_gl_version() < 33) {
            *error = "OpenGL 3.3 is not available";
            return false;
        }
        // The stored size is still 0 by 0 here, so a valid size is never taken for unchanged and
        // the framebuffer gets made.
        if (!Resize(width, height)) {
            *error = "could not make a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer";
            return false;
        }
        return true;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Resize builds a new framebuffer, so an id kept from before it may no longer be valid.
    unsigned ScreenFramebuffer() const override { return framebuffer_.Id(); }
    bool MakeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE; }
    // There is no back buffer to swap; flushing just sends the pending commands to the driver.
    void Present() override { glFlush(); }
    bool Resize(int width, int height) override {
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
        // False also means that nothing changed, so callers can't read it as a failure alone.
        if (width == width_ && height == height_ && framebuffer_.Id()) return false;
        if (!framebuffer_.Make(width, height)) return false;
        width_ = width;
        height_ = height;
        return true;
    }
    bool IsWindow() const override { return false; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    Framebuffer framebuffer_;
    int width_ = 0, height_ = 0;
};

class SdlWindowContext final : public GraphicsContext {
public:
    // Tears down in reverse order of Open. Each step is guarded, so a window that failed to open
    // halfway undoes just what it had set up.
    ~SdlWindowContext() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const std::string& title, int width, int height, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no display: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            *error = std::string("could not open a window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            *error = std::string("could not make an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        // The interval applies to the current context, which SDL_GL_CreateContext has just set.
        // The result is ignored, so a driver that refuses to wait for the display's refresh does
        // not stop the window from opening.
        SDL_GL_SetSwapInterval(1);
        // With high-DPI windows the size in pixels can exceed the one requested: 800 by 600 at a
        // scale of two gives 1600 by 1200.
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        return true;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Zero is OpenGL's name for the window's own framebuffer.
    unsigned ScreenFramebuffer() const override { return 0; }
    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void Present() override { SDL_GL_SwapWindow(window_); }
    // The arguments are ignored, because the window decides its size. This fetches the real one in
    // pixels and returns true when it differs from the stored one.
    bool Resize(int, int) override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w == width_ && h == height_) return false;
        width_ = w;
        height_ = h;
        return true;
    }
    bool IsWindow() const override { return true; }
    bool RequestWindowSize(int width, int height) override {
        if (width < 1 || height < 1) return false;
        // This asks in window units, not pixels. Width() and Height() keep their old values until
        // Resize is called.
        SDL_SetWindowSize(window_, width, height);
        return true;
    }

private:
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace

// The context must be current. Pixels come back as four bytes each, with the bottom row first, as
// OpenGL orders them.
std::vector<std::uint8_t> GraphicsContext::ReadScreenPixels() const {
    // The cast comes first so that the whole product is computed in size_t; 1920 by 1080 needs
    // 8,294,400 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width()) * Height() * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int width, int height, std::string* error) {
    // Open writes its message without checking the pointer, so a caller's null is replaced by a
    // local text.
    std::string ignored;
    if (!error) error = &ignored;
    auto context = std::make_unique<OffscreenContext>();
    if (!context->Open(width, height, error)) return nullptr;
    return context;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateWindow(const std::string& title, int width, int height,
                                                               std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    auto context = std::make_unique<SdlWindowContext>();
    if (!context->Open(title, width, height, error)) return nullptr;
    return context;
}

bool GraphicsContext::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent. This looks at the environment alone, so
    // CreateWindow can still fail after a true answer.
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace zel::engine
