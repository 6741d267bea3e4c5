/*
 * Ties a graphics context, the scene renderer, the pointer translator and the frame capture into
 * the app's running renderer. Create builds them in order and registers the host by weak reference
 * with Screen and FrameCapture, so neither keeps it alive. PumpEvents drains SDL's queue into the
 * translator and injects the resulting frame input, while PushWindowInput puts scripted events
 * into that same queue. Render draws, shows the frame and sets drawn_, without which CaptureFrame
 * and WriteScreenshot refuse.
 */
#include "engine/render/RenderHost.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>

#include "engine/assets/Texture.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/RenderTexture.h"

namespace zel::engine {

namespace {

// Guards gCapture, since replacing a weak_ptr while another thread locks it would be a data race.
std::mutex gCaptureMutex;
std::weak_ptr<IFrameCapture> gCapture;
std::atomic<bool> gDrawRequested{false};

// Keys not listed become None, which PointerTranslator::Key ignores. Escape and the back key share
// one result, so FromKey can give back just the first of them.
KeyCode ToKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_TAB: return KeyCode::Tab;
        default: return KeyCode::None;
    }
}

// The reverse of ToKey for scripted keys. An unlisted key becomes SDLK_UNKNOWN, which ToKey turns
// into None again, so it has no effect.
SDL_Keycode FromKey(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return SDLK_ESCAPE;
        case KeyCode::Space: return SDLK_SPACE;
        case KeyCode::Return: return SDLK_RETURN;
        case KeyCode::LeftArrow: return SDLK_LEFT;
        case KeyCode::RightArrow: return SDLK_RIGHT;
        case KeyCode::UpArrow: return SDLK_UP;
        case KeyCode::DownArrow: return SDLK_DOWN;
        case KeyCode::F1: return SDLK_F1;
        case KeyCode::F2: return SDLK_F2;
        case KeyCode::F3: return SDLK_F3;
        case KeyCode::Tab: return SDLK_TAB;
        default: return SDLK_UNKNOWN;
    }
}

// Numbers other than 1 and 2 count as the left button.
std::uint8_t FromButton(int button) {
    switch (button) {
        case 1: return SDL_BUTTON_RIGHT;
        case 2: return SDL_BUTTON_MIDDLE;
        default: return SDL_BUTTON_LEFT;
    }
}

// Returns -1 for further buttons, such as side buttons; PumpEvents tests for it and drops them.
int ToButton(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// A later call replaces the capture installed before.
void FrameCapture::Install(std::weak_ptr<IFrameCapture> capture) {
    std::lock_guard lock(gCaptureMutex);
    gCapture = std::move(capture);
}

// Gives null once the installed host is gone; otherwise the returned pointer keeps the host alive
// for as long as the caller holds it.
std::shared_ptr<IFrameCapture> FrameCapture::Get() {
    std::lock_guard lock(gCaptureMutex);
    return gCapture.lock();
}

void FrameCapture::RequestDraw() { gDrawRequested = true; }

// Reads and clears in one atomic step, so a request arriving meanwhile is not lost. Several
// requests before one take count as one.
bool FrameCapture::TakeDrawRequest() { return gDrawRequested.exchange(false); }

std::shared_ptr<RenderHost> RenderHost::Create(const RenderHostOptions& options, std::string* error) {
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<RenderHost> host(new RenderHost());
    host->context_ = options.window ? GraphicsContext::CreateWindow(options.title, options.width, options.height, error)
                                    : GraphicsContext::CreateOffscreen(options.width, options.height, error);
    if (!host->context_) return nullptr;
    host->renderer_ = std::make_unique<SceneRenderer>(*host->context_);
    if (!host->renderer_->Initialise(error)) return nullptr;
    // The translator subtracts window y from this height, so it has to be known before the first
    // event and renewed at each change of size.
    host->pointer_.SetScreenHeight(host->context_->Height());
    Screen::SetSize(host->context_->Width(), host->context_->Height(), Screen::Dpi());
    // A turn of the screen (a phone shown landscape for a full-screen picture) turns the drawing:
    // off-screen the drawable takes the size at once; a window asks the window system, and the
    // resize that answers sets the screen's size.
    std::weak_ptr<RenderHost> weak = host;
    // The host's address is the key under which the destructor removes this callback; the weak
    // pointer makes a call after the host's end do nothing.
    Screen::SetDisplayResize(host.get(), [weak](int width, int height) {
        if (auto self = weak.lock()) self->TakeTurnedSize(width, height);
    });
    FrameCapture::Install(host);
    return host;
}

void RenderHost::TakeTurnedSize(int width, int height) {
    if (context_->IsWindow()) {
        if (!context_->RequestWindowSize(width, height))
            Log::Warning("[Render] the window cannot turn to " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    context_->MakeCurrent();
    // Resize gives false also when nothing had to change, so only a size that still differs from
    // the one asked for counts as a failure.
    if (!context_->Resize(width, height) && (context_->Width() != width || context_->Height() != height)) {
        Log::Warning("[Render] the drawing cannot turn to " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    pointer_.SetScreenHeight(context_->Height());
    Screen::SetSize(context_->Width(), context_->Height(), Screen::Dpi());
    // The resized drawable holds no finished frame yet, so captures refuse until the next Render.
    drawn_ = false;
    Log::Info("[Render] turned to " + std::to_string(context_->Width()) + "x" + std::to_string(context_->Height()));
}

// Takes the callback away first, then destroys the renderer while the context still lives, because
// SceneRenderer's destructor makes the context current to delete its OpenGL objects.
RenderHost::~RenderHost() {
    Screen::RemoveDisplayResize(this);
    renderer_.reset();
}

// Off-screen this returns true at once and injects nothing. A close request does not cut the loop
// short: the rest of the queue is handled and the input injected before false is returned.
bool RenderHost::PumpEvents() {
    if (!context_->IsWindow()) return true;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (int b = ToButton(event.button.button); b >= 0)
                    pointer_.MouseDown(b, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (int b = ToButton(event.button.button); b >= 0)
                    pointer_.MouseUp(b, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                pointer_.MouseMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                // Fractional steps from smooth wheels and touchpads are preferred; whole steps
                // serve where the precise value is zero.
                pointer_.Wheel(event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y),
                               {static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)});
                break;
            case SDL_KEYDOWN:
                // The window system repeats a key-down while the key is held; the repeats are no
                // new presses.
                if (!event.key.repeat) pointer_.Key(ToKey(event.key.keysym.sym), true);
                break;
            case SDL_KEYUP: pointer_.Key(ToKey(event.key.keysym.sym), false); break;
            case SDL_WINDOWEVENT:
                // A window takes its size from the window system, so the zeros ask for nothing;
                // the result tells whether the drawable really changed.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && context_->Resize(0, 0)) {
                    pointer_.SetScreenHeight(context_->Height());
                    Screen::SetSize(context_->Width(), context_->Height(), Screen::Dpi());
                    Log::Info("[Render] window resized to " + std::to_string(context_->Width()) + "x" +
                              std::to_string(context_->Height()));
                }
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            default: break;
        }
    }
    // Runs even when no event came, since held buttons must be reported and a wheel pinch has to
    // move on each frame.
    Input::Inject(pointer_.NextFrame());
    return open;
}

bool RenderHost::PushWindowInput(const WindowInput& input) {
    if (!context_->IsWindow()) return false;
    // Zeroed, so fields not set below read as 0; a scripted key-down thus has repeat 0 and passes
    // the check in PumpEvents.
    SDL_Event event{};
    // SDL's positions are whole pixels: 10.7 becomes 10.
    const auto x = static_cast<Sint32>(input.position.x), y = static_cast<Sint32>(input.position.y);
    switch (input.kind) {
        case WindowInput::Kind::MouseDown:
        case WindowInput::Kind::MouseUp:
            event.type = input.kind == WindowInput::Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = FromButton(input.button);
            event.button.state = input.kind == WindowInput::Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
            break;
        case WindowInput::Kind::MouseMove:
            event.type = SDL_MOUSEMOTION;
            event.motion.x = x;
            event.motion.y = y;
            break;
        case WindowInput::Kind::Wheel:
            event.type = SDL_MOUSEWHEEL;
            event.wheel.preciseY = input.wheel;
            // A half step becomes 0 here, but PumpEvents reads preciseY first and still sees 0.5.
            event.wheel.y = static_cast<Sint32>(input.wheel);
            event.wheel.mouseX = x;
            event.wheel.mouseY = y;
            break;
        case WindowInput::Kind::KeyDown:
        case WindowInput::Kind::KeyUp:
            event.type = input.kind == WindowInput::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = input.kind == WindowInput::Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = FromKey(input.key);
            break;
        // Asks the window system directly and queues nothing here.
        case WindowInput::Kind::Resize: return context_->RequestWindowSize(input.width, input.height);
        case WindowInput::Kind::Close: event.type = SDL_QUIT; break;
    }
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error.
    return SDL_PushEvent(&event) == 1;
}

void RenderHost::Render() {
    renderer_->RenderCurrent();
    context_->Present();
    drawn_ = true;
}

// Null until a frame has been drawn at the current size. The pixels are read back from the screen
// framebuffer, so the context is made current first.
std::shared_ptr<Texture> RenderHost::CaptureFrame() {
    if (!drawn_) return nullptr;
    context_->MakeCurrent();
    auto pixels = context_->ReadScreenPixels();
    return std::make_shared<Texture>(context_->Width(), context_->Height(), std::move(pixels), true);
}

std::shared_ptr<Texture> RenderHost::CaptureRenderTexture(const RenderTexture& texture) {
    int width = 0, height = 0;
    // Does not depend on drawn_; the result is empty when the renderer holds no GPU target for
    // this texture, and that becomes null.
    auto pixels = renderer_->ReadRenderTarget(texture.ColorTexture(), &width, &height);
    if (pixels.empty()) return nullptr;
    return std::make_shared<Texture>(width, height, std::move(pixels), true);
}

bool RenderHost::WriteScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!drawn_) {
        if (error) *error = "no frame was drawn";
        return false;
    }
    context_->MakeCurrent();
    // The rows come bottom up, the order WritePng takes, so nothing is flipped here.
    const auto pixels = context_->ReadScreenPixels();
    return WritePng(file, context_->Width(), context_->Height(), pixels, error);
}

}  // namespace zel::engine
