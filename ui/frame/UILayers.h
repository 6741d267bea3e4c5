#pragma once
// The layers of a screen frame: the window layer (one current window, a history of the windows
// below it, a queue of windows waiting until nothing is open, a pop-up layer with a darkened
// background and an overlay layer) and the panel layer (panels shown and hidden on their own
// under four priority parents). Misuse is logged and ignored.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/frame/IUIScreenController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

// The base of both layers: screens registered by id.
template <class TScreen>
class AUILayer : public engine::Component {
public:
    virtual void ShowScreen(TScreen& screen, bool animate) = 0;
    virtual void ShowScreen(TScreen& screen, std::shared_ptr<IScreenProperties> properties, bool animate) = 0;
    virtual void HideScreen(TScreen& screen, bool animate) = 0;
    virtual void Initialize() { registeredScreens.clear(); }
    // Makes the screen's transform a child of the layer, keeping its local placement.
    virtual void ReparentScreen(IUIScreenController& controller, engine::Transform& screenTransform) {
        (void)controller;
        screenTransform.SetParent(&GetTransform(), false);
    }
    virtual void HideAll(bool animate) {
        for (TScreen* screen : Screens()) screen->Hide(animate);
    }
    virtual void ProcessScreenRegister(const std::string& id, TScreen& controller) {
        controller.SetScreenId(id);
        registeredScreens[id] = engine::WeakRef<TScreen>(&controller);
        controller.ScreenDestroyed().AddListener(this, &AUILayer::OnScreenDestroyed);
    }
    virtual void ProcessScreenUnregister(const std::string& id, TScreen& controller) {
        controller.ScreenDestroyed().RemoveListener(this, &AUILayer::OnScreenDestroyed);
        registeredScreens.erase(id);
    }

    void RegisterScreen(const std::string& id, TScreen& controller) {
        if (registeredScreens.count(id)) {
            engine::Log::Error("[AUILayerController] Screen controller already registered for id: " + id);
            return;
        }
        ProcessScreenRegister(id, controller);
    }
    void UnregisterScreen(const std::string& id, TScreen& controller) {
        if (!registeredScreens.count(id)) {
            engine::Log::Error("[AUILayerController] Screen controller not registered for id: " + id);
            return;
        }
        ProcessScreenUnregister(id, controller);
    }
    void ShowScreenById(const std::string& id, bool animate) {
        if (TScreen* screen = Find(id))
            ShowScreen(*screen, animate);
        else
            engine::Log::Error("[AUILayerController] Screen ID " + id + " not registered to this layer!");
    }
    void ShowScreenById(const std::string& id, std::shared_ptr<IScreenProperties> properties, bool animate) {
        if (TScreen* screen = Find(id))
            ShowScreen(*screen, std::move(properties), animate);
        else
            engine::Log::Error("[AUILayerController] Screen ID " + id + " not registered to this layer!");
    }
    void HideScreenById(const std::string& id, bool animate) {
        if (TScreen* screen = Find(id))
            HideScreen(*screen, animate);
        else
            engine::Log::Error("[AUILayerController] Could not hide Screen ID " + id +
                               " as it is not registered to this layer!");
    }
    bool IsScreenRegistered(const std::string& id) const { return Find(id) != nullptr; }
    // The live controller registered under the id, or null.
    TScreen* Find(const std::string& id) const {
        auto it = registeredScreens.find(id);
        return it == registeredScreens.end() ? nullptr : it->second.Get();
    }
    // The live registered controllers in id order.
    std::vector<TScreen*> Screens() const {
        std::vector<TScreen*> out;
        for (const auto& [id, screen] : registeredScreens)
            if (TScreen* s = screen.Get()) out.push_back(s);
        return out;
    }

protected:
    void OnScreenDestroyed(IUIScreenController* screen) {
        auto* typed = dynamic_cast<TScreen*>(screen);
        if (typed && !screen->ScreenId().empty() && registeredScreens.count(screen->ScreenId()))
            UnregisterScreen(screen->ScreenId(), *typed);
    }

    std::map<std::string, engine::WeakRef<TScreen>> registeredScreens;
};

// The parent of pop-up windows, with the darkened background behind the newest one.
class WindowParaLayer : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> darkenBgObject;
    std::vector<engine::WeakRef<engine::GameObject>> containedScreens;

    virtual void AddScreen(engine::Transform& screenTransform);
    // Shows the background while any contained pop-up is active, hides it otherwise.
    virtual void RefreshDarken();
    // Shows the background and puts it over the pop-ups opened so far.
    virtual void DarkenBG();
};

// The app's pop-up layer: also tells the scene (blur, panel dimming) when the background shows.
class ZelWindowParaLayer final : public WindowParaLayer {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelWindowParaLayer>& p);
    void RefreshDarken() override;
    void DarkenBG() override;
};

// The parent of overlay windows, which leave the window below on screen; no background.
class WindowOverlayLayer final : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<WindowOverlayLayer>& p);
    std::vector<engine::WeakRef<engine::GameObject>> containedScreens;
    void AddScreen(engine::Transform& screenTransform);
};

// One window of the history or the queue, with the record it was opened with (may be null).
struct WindowHistoryEntry {
    engine::WeakRef<IWindowController> Screen;
    std::shared_ptr<IWindowProperties> Properties;
    void Show(bool animate) const;
};

class WindowUILayer final : public AUILayer<IWindowController> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<WindowUILayer>& p);
    struct RequestScreenBlockEvent final : engine::Event<> {};
    struct RequestScreenUnblockEvent final : engine::Event<> {};
    struct AllWindowsClosedEvent final : engine::Event<> {};

    engine::WeakRef<WindowParaLayer> priorityParaLayer;
    engine::WeakRef<WindowOverlayLayer> overlayParaLayer;
    RequestScreenBlockEvent RequestScreenBlock;
    RequestScreenUnblockEvent RequestScreenUnblock;
    AllWindowsClosedEvent AllWindowsClosed;

    IWindowController* CurrentWindow() const { return currentWindow_.Get(); }
    bool IsScreenTransitionInProgress() const { return !screensTransitioning_.empty(); }
    const std::deque<WindowHistoryEntry>& WindowQueue() const { return windowQueue_; }
    // Bottom first; the back is the current window's entry.
    const std::vector<WindowHistoryEntry>& WindowHistory() const { return windowHistory_; }

    void Initialize() override;
    void ShowScreen(IWindowController& screen, bool animate) override;
    void ShowScreen(IWindowController& screen, std::shared_ptr<IScreenProperties> properties, bool animate) override;
    void HideScreen(IWindowController& screen, bool animate) override;
    void ReparentScreen(IUIScreenController& controller, engine::Transform& screenTransform) override;
    void HideAll(bool animate) override;
    void ProcessScreenRegister(const std::string& id, IWindowController& controller) override;
    void ProcessScreenUnregister(const std::string& id, IWindowController& controller) override;

    // Closes the current window and shows another in its place without passing through "nothing open".
    void HideWindowThenShowWindow(const std::string& closeId, const std::string& showId, bool animate);
    void HideWindowThenShowWindow(const std::string& closeId, const std::string& showId,
                                  std::shared_ptr<IScreenProperties> properties, bool animate);
    // Logs the history's ids from top to bottom.
    void DebugPrintWindowHistory() const;

private:
    void OnInAnimationFinished(IUIScreenController* screen);
    void OnOutAnimationFinished(IUIScreenController* screen);
    void OnCloseRequestedByWindow(IUIScreenController* screen);
    bool ShouldEnqueue(IWindowController& window, const IWindowProperties* properties) const;
    void DoShow(IWindowController& window, std::shared_ptr<IWindowProperties> properties, bool animate);
    void BringForward(IWindowController& window);
    void ShowNextInQueue();
    void ShowPreviousInHistory();
    void AddTransition(IUIScreenController& screen);
    void RemoveTransition(IUIScreenController& screen);
    static std::shared_ptr<IWindowProperties> AsWindowProperties(const std::shared_ptr<IScreenProperties>& p);

    engine::WeakRef<IWindowController> currentWindow_;
    std::deque<WindowHistoryEntry> windowQueue_;
    std::vector<WindowHistoryEntry> windowHistory_;
    std::set<IUIScreenController*> screensTransitioning_;
};

// The parent a panel of one priority goes under.
struct PanelPriorityLayerListEntry {
    PanelPriority priority = PanelPriority::None;
    engine::WeakRef<engine::GameObject> targetParent;
};

struct PanelPriorityLayerList {
    std::vector<PanelPriorityLayerListEntry> paraLayers;
    // The parent of a priority, or null.
    engine::Transform* ParentOf(PanelPriority priority) const;
};

class PanelUILayer final : public AUILayer<IPanelController> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<PanelUILayer>& p);
    PanelPriorityLayerList priorityLayers;

    void ShowScreen(IPanelController& screen, bool animate) override;
    void ShowScreen(IPanelController& screen, std::shared_ptr<IScreenProperties> properties, bool animate) override;
    void HideScreen(IPanelController& screen, bool animate) override;
    void ReparentScreen(IUIScreenController& controller, engine::Transform& screenTransform) override;
    bool IsPanelVisible(const std::string& id) const;
};

}  // namespace zel
