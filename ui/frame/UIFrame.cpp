/*
 * Routes requests to open, close, show and hide screens by id to a window layer or a panel layer,
 * which keep the registered screens and carry the requests out. UIFrame::Initialize finds the
 * layers and listens to the window layer; while a layer reference is empty, requests for that
 * layer do nothing and queries answer false or null. Signals travel back from the window layer to
 * hold pointer input and to announce that all windows have closed. UISettings reads a settings
 * record, instantiates the frame and then its listed screens, and registers those, so the layers
 * must be in place by then.
 */
#include "ui/frame/UIFrame.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

// With the flag off, Initialize has to be called from elsewhere, as the deferred call in
// DescribeProperties does.
void UIFrame::OnCreated() {
    if (initializeOnCreated) Initialize();
}

void UIFrame::Initialize() {
    // A layer assigned beforehand is kept; the search among the children runs only while the
    // reference is empty.
    if (!panelLayer) panelLayer = GetGameObject().GetComponentInChildren<PanelUILayer>(true);
    if (PanelUILayer* panels = panelLayer.Get())
        panels->Initialize();
    else
        Log::Error("[UI Frame] UI Frame lacks Panel Layer!");

    if (!windowLayer) windowLayer = GetGameObject().GetComponentInChildren<WindowUILayer>(true);
    if (WindowUILayer* windows = windowLayer.Get()) {
        windows->Initialize();
        // Bound once however often the frame is initialised.
        windows->RequestScreenBlock.RemoveListener(this, &UIFrame::OnRequestScreenBlock);
        windows->RequestScreenUnblock.RemoveListener(this, &UIFrame::OnRequestScreenUnblock);
        windows->AllWindowsClosed.RemoveListener(this, &UIFrame::OnAllWindowsClosed);
        windows->RequestScreenBlock.AddListener(this, &UIFrame::OnRequestScreenBlock);
        windows->RequestScreenUnblock.AddListener(this, &UIFrame::OnRequestScreenUnblock);
        windows->AllWindowsClosed.AddListener(this, &UIFrame::OnAllWindowsClosed);
    } else {
        Log::Error("[UI Frame] UI Frame lacks Window Layer!");
    }
    // Looked up only here. With no canvas the reference stays empty, and the block and unblock
    // handlers below then have no effect.
    if (Canvas* canvas = MainCanvas()) graphicRaycaster_ = canvas->GetGameObject().GetComponent<engine::ui::GraphicRaycaster>();
}

Canvas* UIFrame::MainCanvas() {
    // Cached on first use and looked up again whenever the reference is empty, so callers may ask
    // before Initialize has run.
    if (!mainCanvas_) mainCanvas_ = GetGameObject().GetComponent<Canvas>();
    return mainCanvas_.Get();
}

Camera* UIFrame::UICamera() {
    Canvas* canvas = MainCanvas();
    return canvas ? canvas->worldCamera.Get() : nullptr;
}

void UIFrame::ShowPanel(const std::string& id, bool animate) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->ShowScreenById(id, animate);
}

void UIFrame::ShowPanel(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->ShowScreenById(id, std::move(properties), animate);
}

void UIFrame::HidePanel(const std::string& id, bool animate) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->HideScreenById(id, animate);
}

void UIFrame::OpenWindow(const std::string& id, bool animate) { OpenWindow(id, nullptr, animate); }

// For example, with pendingCloseWindowId "a" while "b" is the current window, opening "c" hides
// "b" and shows "c"; the request is used up by that one call.
void UIFrame::OpenWindow(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate) {
    // The stored id is not compared with anything: whichever window is current is replaced.
    if (!pendingCloseWindowId.empty()) {
        // Must be cleared before the call below: with no current window, CloseCurrentThenOpenNew
        // comes back to OpenWindow, and an id still set here would make the two call each other
        // without end.
        pendingCloseWindowId.clear();
        CloseCurrentThenOpenNew(id, std::move(properties), animate);
        return;
    }
    if (WindowUILayer* windows = windowLayer.Get()) windows->ShowScreenById(id, std::move(properties), animate);
}

void UIFrame::CloseCurrentThenOpenNew(const std::string& id, bool animate) { CloseCurrentThenOpenNew(id, nullptr, animate); }

void UIFrame::CloseCurrentThenOpenNew(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate) {
    WindowUILayer* windows = windowLayer.Get();
    if (!windows) return;
    // The layer gets both ids in one call, so it controls the order of hiding and showing.
    if (IWindowController* current = windows->CurrentWindow())
        windows->HideWindowThenShowWindow(current->ScreenId(), id, std::move(properties), animate);
    else
        OpenWindow(id, std::move(properties), true);
}

void UIFrame::CloseWindow(const std::string& id, bool animate) {
    if (WindowUILayer* windows = windowLayer.Get()) windows->HideScreenById(id, animate);
}

void UIFrame::CloseCurrentWindow(bool animate) {
    if (IWindowController* current = CurrentWindow()) CloseWindow(current->ScreenId(), animate);
}

void UIFrame::ShowScreen(const std::string& id) {
    ScreenKind kind = ScreenKind::None;
    // Fills in kind as well. A true result means Window or Panel, never None, so the else branch
    // below can only be a panel.
    if (IsScreenRegistered(id, kind)) {
        if (kind == ScreenKind::Window)
            OpenWindow(id, true);
        else
            ShowPanel(id, true);
        return;
    }
    Log::Error("Tried to open Screen id " + id + " but it's not registered as Window or Panel!");
}

void UIFrame::RegisterScreen(const std::string& id, IUIScreenController& controller, Transform* screenTransform) {
    // The controller's interface decides the layer. Window is tested first, so a controller that
    // implements both interfaces is registered as a window only.
    if (auto* window = dynamic_cast<IWindowController*>(&controller)) {
        WindowUILayer* windows = windowLayer.Get();
        if (!windows) return;
        windows->RegisterScreen(id, *window);
        if (screenTransform) windows->ReparentScreen(*window, *screenTransform);
        return;
    }
    if (auto* panel = dynamic_cast<IPanelController*>(&controller)) {
        PanelUILayer* panels = panelLayer.Get();
        if (!panels) return;
        panels->RegisterScreen(id, *panel);
        if (screenTransform) panels->ReparentScreen(*panel, *screenTransform);
    }
}

// Unlike RegisterScreen, this and RegisterPanel take no transform and ask for no reparenting.
void UIFrame::RegisterWindow(const std::string& id, IWindowController& controller) {
    if (WindowUILayer* windows = windowLayer.Get()) windows->RegisterScreen(id, controller);
}
void UIFrame::UnregisterWindow(const std::string& id, IWindowController& controller) {
    if (WindowUILayer* windows = windowLayer.Get()) windows->UnregisterScreen(id, controller);
}
void UIFrame::RegisterPanel(const std::string& id, IPanelController& controller) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->RegisterScreen(id, controller);
}
void UIFrame::UnregisterPanel(const std::string& id, IPanelController& controller) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->UnregisterScreen(id, controller);
}

bool UIFrame::IsScreenRegistered(const std::string& id) const {
    ScreenKind kind = ScreenKind::None;
    return IsScreenRegistered(id, kind);
}

// Writes kind on every path, None included, so a caller's earlier value does not survive. An id
// registered in both layers is reported as a window.
bool UIFrame::IsScreenRegistered(const std::string& id, ScreenKind& kind) const {
    if (const WindowUILayer* windows = windowLayer.Get(); windows && windows->IsScreenRegistered(id)) {
        kind = ScreenKind::Window;
        return true;
    }
    if (const PanelUILayer* panels = panelLayer.Get(); panels && panels->IsScreenRegistered(id)) {
        kind = ScreenKind::Panel;
        return true;
    }
    kind = ScreenKind::None;
    return false;
}

bool UIFrame::IsPanelOpen(const std::string& id) const {
    const PanelUILayer* panels = panelLayer.Get();
    return panels && panels->IsPanelVisible(id);
}

bool UIFrame::IsWindowOpen(const std::string& id) const {
    const WindowUILayer* windows = windowLayer.Get();
    const IWindowController* window = windows ? windows->Find(id) : nullptr;
    // Being registered is not enough. A controller built on AUIScreenController still counts as
    // open while its hide transition runs, because isVisible_ drops only in OutFinished.
    return window && window->IsVisible();
}

bool UIFrame::IsAnyWindowOpen() const { return CurrentWindow() != nullptr; }

IWindowController* UIFrame::CurrentWindow() const {
    const WindowUILayer* windows = windowLayer.Get();
    return windows ? windows->CurrentWindow() : nullptr;
}

void UIFrame::HideAll(bool animate) {
    CloseAllWindows(animate);
    HideAllPanels(animate);
}

void UIFrame::CloseAllWindows(bool animate) {
    if (WindowUILayer* windows = windowLayer.Get()) windows->HideAll(animate);
}

void UIFrame::HideAllPanels(bool animate) {
    if (PanelUILayer* panels = panelLayer.Get()) panels->HideAll(animate);
}

// While a window moves in or out its screens take no input, and neither does what lies behind
// them: a tap on a dialog fading in never reaches the globe.
void UIFrame::OnRequestScreenBlock() {
    // A plain flag and not a count: a single unblock releases input however many block requests
    // came before it.
    if (auto* caster = graphicRaycaster_.Get()) caster->held = true;
}

void UIFrame::OnRequestScreenUnblock() {
    if (auto* caster = graphicRaycaster_.Get()) caster->held = false;
}

// Passes the layer's signal on through the frame's own event, so listeners need not know the
// window layer.
void UIFrame::OnAllWindowsClosed() { AllWindowsClosedEvent.Invoke(); }

// ---- UISettings ----

std::shared_ptr<UISettings> UISettings::FromJson(const std::string& text, const std::string& origin, std::string* error) {
    std::optional<nlohmann::json> json = ParseJsonObject(text, origin, error);
    if (!json) return nullptr;
    JsonReader reader(*json, origin);
    auto settings = std::make_shared<UISettings>();
    std::optional<std::string> frameTemplate = reader.Require<std::string>("templateUIFrame");
    // This key and the next are optional: without them no screens are listed and screen objects
    // are deactivated. Only templateUIFrame is required.
    settings->screensToRegister = reader.Get<std::vector<std::string>>("screensToRegister", {});
    settings->deactivateScreenObjects = reader.Get<bool>("deactivateScreenObjects", true);
    // Testing frameTemplate as well guards the dereference below. The caller may pass a null error
    // when it does not want the reason.
    if (!reader.Ok() || !frameTemplate) {
        if (error) *error = reader.Error();
        return nullptr;
    }
    settings->templateUIFrame = *frameTemplate;
    return settings;
}

UIFrame* UISettings::CreateUIInstance(bool instanceAndRegisterScreens, Transform* parent) const {
    GameObject* frameObject = Objects::Instantiate(templateUIFrame, parent);
    if (!frameObject) return nullptr;
    auto* frame = frameObject->GetComponent<UIFrame>();
    if (!frame) {
        Log::Error("[UIConfig] The frame template " + templateUIFrame + " has no UIFrame!");
        // The object was already instantiated, so it is destroyed here; otherwise it would outlive
        // the failed call with nobody holding it.
        Objects::Destroy(frameObject);
        return nullptr;
    }
    if (!instanceAndRegisterScreens) return frame;
    // RegisterScreen returns without registering when the matching layer reference is empty, so
    // the frame's layers must be set before this loop. A screen that fails to build or has no
    // controller is skipped and the rest still go on.
    for (const std::string& name : screensToRegister) {
        GameObject* screen = Objects::Instantiate(name);
        if (!screen) continue;
        auto* controller = screen->GetComponent<IUIScreenController>();
        if (!controller) {
            Log::Error("[UIConfig] Screen doesn't contain a ScreenController! Skipping " + name);
            Objects::Destroy(screen);
            continue;
        }
        // The template name becomes the screen's id, the one later passed to OpenWindow or
        // ShowPanel.
        frame->RegisterScreen(name, *controller, &screen->GetTransform());
        // AUIScreenController::Show takes an active object as already shown: it raises the
        // in-transition signals but plays no animation and does not set isVisible_. An inactive
        // object goes through DoAnimation on its first Show.
        if (deactivateScreenObjects && screen->IsActiveSelf()) screen->SetActive(false);
    }
    return frame;
}

// ---- Template properties ----

void UIFrame::DescribeProperties(engine::ui::UIProperties<UIFrame>& p) {
    // Built frames initialise once the whole template is built (their layers are children).
    p.WhenAdded([](UIFrame& f) { f.initializeOnCreated = false; });
    // WhenAdded has cleared the flag, so a template that omits this key or sets it to false gets
    // no Initialize from here. An unreadable value returns false and leaves the frame unchanged.
    p.Custom("initializeOnCreated", [](UIFrame& frame, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        bool value = false;
        if (!b.ReadBool(v, value, b.Property())) return false;
        frame.initializeOnCreated = value;
        if (value) {
            // The deferred call runs later and the frame may be destroyed by then, so it holds a
            // weak reference and checks it instead of capturing the frame itself.
            engine::WeakRef<UIFrame> ref(&frame);
            b.Defer([ref] {
                if (UIFrame* f = ref.Get()) f->Initialize();
            });
        }
        return true;
    });
}

}  // namespace zel
