#pragma once
// The screen frame: a component on the root of a canvas that owns a window layer and a panel
// layer and opens, closes, shows and hides screens by their registered id. Every other part
// reaches a frame through its scene's UI controller, by signal, with universal ids
// (UIFrameExtensions adds the device prefix).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/frame/IUIScreenController.h"
#include "ui/frame/UILayers.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class Canvas;
class GraphicRaycaster;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

// The kind a registered screen id stands for.
enum class ScreenKind { None, Window, Panel };

class UIFrame : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<UIFrame>& p);
    struct AllWindowsClosed final : engine::Event<> {};

    // Run Initialize when the component is made (a frame built from a template initialises once
    // the whole template is built).
    bool initializeOnCreated = true;
    engine::WeakRef<PanelUILayer> panelLayer;
    engine::WeakRef<WindowUILayer> windowLayer;
    AllWindowsClosed AllWindowsClosedEvent;
    // A window to be replaced by the next window that opens (a registered id; empty: none).
    std::string pendingCloseWindowId;

    void OnCreated() override;
    // Finds the layers (inactive ones too) and the canvas's pointer caster.
    virtual void Initialize();

    engine::ui::Canvas* MainCanvas();
    engine::Camera* UICamera();
    engine::ui::GraphicRaycaster* GraphicRaycaster() const { return graphicRaycaster_.Get(); }

    void ShowPanel(const std::string& id, bool animate = true);
    void ShowPanel(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate = true);
    void HidePanel(const std::string& id, bool animate = true);
    void OpenWindow(const std::string& id, bool animate = true);
    void OpenWindow(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate = true);
    void CloseCurrentThenOpenNew(const std::string& id, bool animate = true);
    void CloseCurrentThenOpenNew(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate = true);
    void CloseWindow(const std::string& id, bool animate = true);
    void CloseCurrentWindow(bool animate = true);
    // Opens a window or shows a panel, whichever the id is registered as.
    void ShowScreen(const std::string& id);

    // A window controller goes to the window layer, a panel controller to the panel layer; a
    // given transform is then placed by that layer.
    void RegisterScreen(const std::string& id, IUIScreenController& controller, engine::Transform* screenTransform);
    void RegisterWindow(const std::string& id, IWindowController& controller);
    void UnregisterWindow(const std::string& id, IWindowController& controller);
    void RegisterPanel(const std::string& id, IPanelController& controller);
    void UnregisterPanel(const std::string& id, IPanelController& controller);

    bool IsScreenRegistered(const std::string& id) const;
    bool IsScreenRegistered(const std::string& id, ScreenKind& kind) const;
    bool IsPanelOpen(const std::string& id) const;
    bool IsWindowOpen(const std::string& id) const;
    bool IsAnyWindowOpen() const;
    IWindowController* CurrentWindow() const;

    void HideAll(bool animate = true);
    void CloseAllWindows(bool animate = true);
    void HideAllPanels(bool animate = true);

protected:
    void OnRequestScreenBlock();
    void OnRequestScreenUnblock();
    void OnAllWindowsClosed();

private:
    engine::WeakRef<engine::ui::Canvas> mainCanvas_;
    engine::WeakRef<engine::ui::GraphicRaycaster> graphicRaycaster_;
};

// A settings asset that builds a frame from its template and registers the screens it lists,
// each under its template's name.
struct UISettings {
    std::string templateUIFrame;
    std::vector<std::string> screensToRegister;
    bool deactivateScreenObjects = true;

    // Reads {"templateUIFrame": ..., "screensToRegister": [...], "deactivateScreenObjects": ...};
    // null (and the reason in `error`) for text that is not such a record.
    static std::shared_ptr<UISettings> FromJson(const std::string& text, const std::string& origin, std::string* error);

    // Builds the frame under `parent`; null when the frame template does not build.
    UIFrame* CreateUIInstance(bool instanceAndRegisterScreens, engine::Transform* parent = nullptr) const;
};

}  // namespace zel
