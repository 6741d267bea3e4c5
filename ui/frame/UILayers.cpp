/*
 * Runs the windows and panels of a screen frame. A window request is either queued or shown at
 * once; showing pushes it on the history and makes it current, and closing it brings up the next
 * queued window, or failing that the one below it in the history. Windows report the end of their
 * animations through events, which end the input block and refresh the pop-up background. Screens
 * are held weakly, so entries of destroyed windows are skipped when their turn comes. Panels have
 * neither queue nor history and go straight to their controller.
 */
#include "ui/frame/UILayers.h"

#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;

namespace zel {

namespace {
// The false argument keeps the screen's local placement, so it is laid out relative to its new
// parent instead of holding its world position.
void PlaceUnder(Transform& screen, Component& layer) { screen.SetParent(&layer.GetTransform(), false); }
}  // namespace

// ---- Para layers ----

void WindowParaLayer::AddScreen(Transform& screenTransform) {
    PlaceUnder(screenTransform, *this);
    // RefreshDarken looks only at this list, so a pop-up parented here by other means would not
    // keep the background on.
    containedScreens.emplace_back(&screenTransform.GetGameObject());
}

// One active pop-up is enough to keep the background; destroyed ones count as inactive, and an
// empty list hides it.
void WindowParaLayer::RefreshDarken() {
    bool any = false;
    for (const auto& screen : containedScreens)
        if (GameObject* o = screen.Get(); o && o->IsActiveSelf()) {
            any = true;
            break;
        }
    if (GameObject* bg = darkenBgObject.Get()) bg->SetActive(any);
}

void WindowParaLayer::DarkenBG() {
    if (GameObject* bg = darkenBgObject.Get()) {
        bg->SetActive(true);
        bg->GetTransform().SetAsLastSibling();
    }
}

void ZelWindowParaLayer::RefreshDarken() {
    WindowParaLayer::RefreshDarken();
    // Read back after the base call, so the signal carries the state the background really ended
    // up in; with no background object it carries false.
    const GameObject* bg = darkenBgObject.Get();
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().Dispatch(bg && bg->IsActiveSelf());
}

void ZelWindowParaLayer::DarkenBG() {
    WindowParaLayer::DarkenBG();
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().Dispatch(true);
}

void WindowOverlayLayer::AddScreen(Transform& screenTransform) {
    PlaceUnder(screenTransform, *this);
    containedScreens.emplace_back(&screenTransform.GetGameObject());
}

// ---- History entries ----

void WindowHistoryEntry::Show(bool animate) const {
    if (IWindowController* screen = Screen.Get()) screen->Show(Properties, animate);
}

// ---- Window layer ----

std::shared_ptr<IWindowProperties> WindowUILayer::AsWindowProperties(const std::shared_ptr<IScreenProperties>& p) {
    // The result shares ownership with the argument. It is null both for a null record and for one
    // of another type.
    return std::dynamic_pointer_cast<IWindowProperties>(p);
}

void WindowUILayer::Initialize() {
    AUILayer::Initialize();
    windowQueue_.clear();
    windowHistory_.clear();
    screensTransitioning_.clear();
}

void WindowUILayer::ShowScreen(IWindowController& screen, bool animate) { ShowScreen(screen, nullptr, animate); }

void WindowUILayer::ShowScreen(IWindowController& screen, std::shared_ptr<IScreenProperties> properties, bool animate) {
    // A record handed to a window must be a window record; anything else counts as none here and
    // the window itself refuses it.
    std::shared_ptr<IWindowProperties> windowProperties = AsWindowProperties(properties);
    if (ShouldEnqueue(screen, windowProperties.get())) {
        // The animate flag is not kept with the entry: ShowNextInQueue shows a waiting window with
        // animation whatever the caller asked for.
        windowQueue_.push_back({WeakRef<IWindowController>(&screen), windowProperties});
        return;
    }
    DoShow(screen, windowProperties, animate);
}

// A window waits when another is open or others are already waiting, unless its priority is
// ForceForeground. The record's priority counts only if it suppresses the template's; a
// ForceForeground record without that flag still leaves the decision to the window's own priority.
bool WindowUILayer::ShouldEnqueue(IWindowController& window, const IWindowProperties* properties) const {
    if (!CurrentWindow() && windowQueue_.empty()) return false;
    if (properties && properties->GetSuppressTemplateProperties())
        return properties->GetWindowQueuePriority() != WindowPriority::ForceForeground;
    return window.GetWindowPriority() != WindowPriority::ForceForeground;
}

// Makes a window current without asking the queue. With history [A] and A current, showing B first
// hides A or puts it in the background, if A gives way on losing the foreground, and leaves [A,
// B]. Callers that have just closed a window reset currentWindow_ first, so the closed one is not
// treated as the window to cover.
void WindowUILayer::DoShow(IWindowController& window, std::shared_ptr<IWindowProperties> properties, bool animate) {
    IWindowController* current = CurrentWindow();
    if (current == &window) {
        Log::Warning("[WindowUILayer] The requested WindowId (" + window.ScreenId() +
                     ") is already open! This will add a duplicate to the history and might cause inconsistent "
                     "behaviour. It is recommended that if you need to open the samescreen multiple times (eg: when "
                     "implementing a warning message pop-up), it closes itself upon the player inputthat triggers the "
                     "continuation of the flow.");
    } else if (current && current->HideOnForegroundLost()) {
        // An overlay leaves the window below visible, so that window only goes to the background;
        // any other window replaces it on screen.
        if (window.IsOverlay())
            current->EnterBackground();
        else
            current->Hide(true);
    }
    windowHistory_.push_back({WeakRef<IWindowController>(&window), properties});
    // Recorded before Show, so that a window which finishes its transition inside Show finds its
    // entry to remove. Added afterwards, the entry would stay and input would remain blocked.
    AddTransition(window);
    // The background goes last among the pop-ups before Show, so a pop-up that moves itself last
    // while showing lands in front of it. The other order would cover the new pop-up.
    if (window.IsPopup())
        if (WindowParaLayer* popups = priorityParaLayer.Get()) popups->DarkenBG();
    window.Show(properties, animate);
    BringForward(window);
    currentWindow_ = WeakRef<IWindowController>(&window);
}

void WindowUILayer::BringForward(IWindowController& window) {
    // The window shown last is drawn over the others: a plain window comes last among the layer's
    // children as it shows, so a pop-up or an overlay brings its para layer after it (an overlay
    // with the pop-up layer under it, whose darkened background then lies over the plain windows).
    WindowParaLayer* popups = priorityParaLayer.Get();
    WindowOverlayLayer* overlays = overlayParaLayer.Get();
    if (window.IsOverlay() && overlays) {
        // The order of these two calls matters: the second ends up last, giving the pop-up layer
        // and then the overlay layer on top.
        if (popups) popups->GetTransform().SetAsLastSibling();
        overlays->GetTransform().SetAsLastSibling();
    } else if (window.IsPopup() && popups) {
        popups->GetTransform().SetAsLastSibling();
    }
}

// Only the current window can be closed. With history [A, B] and C waiting, closing B shows C and
// leaves [A, C]; closing C then returns to A. AllWindowsClosed fires only when neither the queue
// nor the history yields a window.
void WindowUILayer::HideScreen(IWindowController& screen, bool animate) {
    IWindowController* current = CurrentWindow();
    if (current != &screen) {
        Log::Error("[WindowUILayer] Hide requested on WindowId " + screen.ScreenId() +
                   " but that's not the currently open one (" + (current ? current->ScreenId() : "current is null") +
                   ")! Ignoring request.");
        return;
    }
    if (!windowHistory_.empty()) windowHistory_.pop_back();
    AddTransition(screen);
    screen.Hide(animate);
    // Cleared before the next window is shown, or DoShow would take the closing window for the one
    // losing the foreground and might hide it a second time.
    currentWindow_.Reset();
    if (!windowQueue_.empty())
        ShowNextInQueue();
    else if (!windowHistory_.empty())
        ShowPreviousInHistory();
    else
        AllWindowsClosed.Invoke();
}

void WindowUILayer::ShowNextInQueue() {
    while (!windowQueue_.empty()) {
        // Copied before the pop, which destroys the queue's own entry; the copy keeps the record
        // alive until DoShow has it.
        WindowHistoryEntry next = windowQueue_.front();
        windowQueue_.pop_front();
        // A window destroyed while it waited is dropped.
        if (IWindowController* window = next.Screen.Get()) {
            DoShow(*window, next.Properties, true);
            return;
        }
    }
    // Reached only when every waiting window had been destroyed, so the history gets its turn.
    if (!windowHistory_.empty())
        ShowPreviousInHistory();
    else
        AllWindowsClosed.Invoke();
}

// The entry is popped because DoShow pushes it again: [A] becomes empty and then [A], without a
// duplicate. The window reopens with the record it was last shown with.
void WindowUILayer::ShowPreviousInHistory() {
    while (!windowHistory_.empty()) {
        WindowHistoryEntry previous = windowHistory_.back();
        windowHistory_.pop_back();
        if (IWindowController* window = previous.Screen.Get()) {
            DoShow(*window, previous.Properties, true);
            return;
        }
    }
    AllWindowsClosed.Invoke();
}

void WindowUILayer::HideWindowThenShowWindow(const std::string& closeId, const std::string& showId, bool animate) {
    HideWindowThenShowWindow(closeId, showId, nullptr, animate);
}

void WindowUILayer::HideWindowThenShowWindow(const std::string& closeId, const std::string& showId,
                                             std::shared_ptr<IScreenProperties> properties, bool animate) {
    // The closing window must be registered and current; both are checked before any state
    // changes, so a refused request leaves the history as it was.
    IWindowController* closing = Find(closeId);
    if (!closing) {
        Log::Error("[AUILayerController] HideWindowThenShowWindow -> Couldn't find closing Screen ID " + closeId +
                   " as it is not registered to this layer!");
        return;
    }
    IWindowController* showing = Find(showId);
    if (!showing)
        Log::Error("[AUILayerController] HideWindowThenShowWindow -> Couldn't find showing Screen ID " + showId +
                   " as it is not registered to this layer!");
    IWindowController* current = CurrentWindow();
    if (closing != current) {
        Log::Error("[WindowUILayer] Hide requested on WindowId " + closing->ScreenId() +
                   " but that's not the currently open one (" + (current ? current->ScreenId() : "current is null") +
                   ")! Ignoring request.");
        return;
    }
    // The window under an overlay may still be on screen, so it has to hide when a plain window
    // takes the overlay's place. With history [A, O], replacing overlay O by B pops O, hides A and
    // shows B, leaving [A, B]. When another overlay follows, A can stay visible.
    const bool overlayGivesWayToWindow = closing->IsOverlay() && showing && !showing->IsOverlay();
    if (!windowHistory_.empty()) windowHistory_.pop_back();
    AddTransition(*closing);
    // A window replaced by itself hides without animation.
    closing->Hide(closeId != showId);
    // Cleared so that ShowScreen sees nothing open; with an empty queue the new window then shows
    // at once instead of waiting behind the one just closed.
    currentWindow_.Reset();
    if (overlayGivesWayToWindow && !windowHistory_.empty())
        if (IWindowController* covered = windowHistory_.back().Screen.Get()) covered->Hide(true);
    if (showing) ShowScreen(*showing, std::move(properties), animate);
}

void WindowUILayer::HideAll(bool animate) {
    // Every window of the history runs its hide steps, also one already hidden under a later one;
    // no transition is recorded, so input stays on.
    while (!windowHistory_.empty()) {
        // Each entry leaves the history before its window hides, so handlers run from Hide do not
        // find that entry there.
        WindowHistoryEntry entry = windowHistory_.back();
        windowHistory_.pop_back();
        if (IWindowController* window = entry.Screen.Get()) window->Hide(animate);
    }
    currentWindow_.Reset();
    // A pop-up still active at this point keeps the background on; OnOutAnimationFinished
    // refreshes it again once that pop-up has finished hiding.
    if (WindowParaLayer* popups = priorityParaLayer.Get()) popups->RefreshDarken();
    windowHistory_.clear();
    AllWindowsClosed.Invoke();
}

// Overlay is tested first, so a window that is both overlay and pop-up goes under the overlay
// layer. If the chosen para layer is not set, or the screen is not a window, the screen goes
// directly under this layer.
void WindowUILayer::ReparentScreen(IUIScreenController& controller, Transform& screenTransform) {
    auto* window = dynamic_cast<IWindowController*>(&controller);
    if (!window) {
        Log::Error("[WindowUILayer] Screen " + screenTransform.GetGameObject().Name() + " is not a Window!");
        PlaceUnder(screenTransform, *this);
        return;
    }
    if (window->IsOverlay()) {
        if (WindowOverlayLayer* overlays = overlayParaLayer.Get()) {
            overlays->AddScreen(screenTransform);
            return;
        }
    } else if (window->IsPopup()) {
        if (WindowParaLayer* popups = priorityParaLayer.Get()) {
            popups->AddScreen(screenTransform);
            return;
        }
    }
    PlaceUnder(screenTransform, *this);
}

// The base call gives the controller its id and watches for its destruction. The three listeners
// added here must match those removed in ProcessScreenUnregister.
void WindowUILayer::ProcessScreenRegister(const std::string& id, IWindowController& controller) {
    AUILayer::ProcessScreenRegister(id, controller);
    controller.InTransitionFinished().AddListener(this, &WindowUILayer::OnInAnimationFinished);
    controller.OutTransitionFinished().AddListener(this, &WindowUILayer::OnOutAnimationFinished);
    controller.CloseRequest().AddListener(this, &WindowUILayer::OnCloseRequestedByWindow);
}

void WindowUILayer::ProcessScreenUnregister(const std::string& id, IWindowController& controller) {
    AUILayer::ProcessScreenUnregister(id, controller);
    controller.InTransitionFinished().RemoveListener(this, &WindowUILayer::OnInAnimationFinished);
    controller.OutTransitionFinished().RemoveListener(this, &WindowUILayer::OnOutAnimationFinished);
    controller.CloseRequest().RemoveListener(this, &WindowUILayer::OnCloseRequestedByWindow);
    // A destroyed screen must not hold the input block.
    RemoveTransition(controller);
}

// The set holds raw pointers, so a screen must be taken out before it is destroyed. A block is
// requested on every call but an unblock only when the set empties: going back from B to A
// requests two blocks and one unblock, so listeners must treat them as on and off, not as a count.
void WindowUILayer::AddTransition(IUIScreenController& screen) {
    screensTransitioning_.insert(&screen);
    RequestScreenBlock.Invoke();
}

void WindowUILayer::RemoveTransition(IUIScreenController& screen) {
    // A window hidden by DoShow or HideAll may report its end without having been recorded.
    // Returning here keeps that report from requesting an unblock.
    if (screensTransitioning_.erase(&screen) == 0) return;
    if (screensTransitioning_.empty()) RequestScreenUnblock.Invoke();
}

void WindowUILayer::OnInAnimationFinished(IUIScreenController* screen) {
    if (screen) RemoveTransition(*screen);
}

void WindowUILayer::OnOutAnimationFinished(IUIScreenController* screen) {
    if (!screen) return;
    RemoveTransition(*screen);
    // The background is refreshed only after the hide has finished, so it stays behind a pop-up
    // that is still animating out.
    if (auto* window = dynamic_cast<IWindowController*>(screen); window && window->IsPopup())
        if (WindowParaLayer* popups = priorityParaLayer.Get()) popups->RefreshDarken();
}

// A request from a window that is not current is logged and ignored by HideScreen.
void WindowUILayer::OnCloseRequestedByWindow(IUIScreenController* screen) {
    if (auto* window = dynamic_cast<IWindowController*>(screen)) HideScreen(*window, true);
}

void WindowUILayer::DebugPrintWindowHistory() const {
    std::string ids;
    // Walks backwards so the current window comes first: history [A, B] prints "|B|A".
    for (auto it = windowHistory_.rbegin(); it != windowHistory_.rend(); ++it) {
        const IWindowController* window = it->Screen.Get();
        ids += "|" + (window ? window->ScreenId() : std::string("(destroyed)"));
    }
    Log::Info("--- Window History: " + ids);
}

// ---- Panel layer ----

Transform* PanelPriorityLayerList::ParentOf(PanelPriority priority) const {
    // An entry whose parent is unset or destroyed is passed over, so the first live parent of that
    // priority wins.
    for (const auto& entry : paraLayers)
        if (entry.priority == priority)
            if (GameObject* o = entry.targetParent.Get()) return &o->GetTransform();
    return nullptr;
}

void PanelUILayer::ShowScreen(IPanelController& screen, bool animate) { screen.Show(nullptr, animate); }

void PanelUILayer::ShowScreen(IPanelController& screen, std::shared_ptr<IScreenProperties> properties, bool animate) {
    screen.Show(std::move(properties), animate);
}

void PanelUILayer::HideScreen(IPanelController& screen, bool animate) { screen.Hide(animate); }

// A panel whose priority has no live parent goes directly under this layer.
void PanelUILayer::ReparentScreen(IUIScreenController& controller, Transform& screenTransform) {
    if (auto* panel = dynamic_cast<IPanelController*>(&controller)) {
        if (Transform* parent = priorityLayers.ParentOf(panel->Priority())) {
            screenTransform.SetParent(parent, false);
            return;
        }
    }
    PlaceUnder(screenTransform, *this);
}

bool PanelUILayer::IsPanelVisible(const std::string& id) const {
    const IPanelController* panel = Find(id);
    return panel && panel->IsVisible();
}

// ---- Template properties ----

void ZelWindowParaLayer::DescribeProperties(engine::ui::UIProperties<ZelWindowParaLayer>& p) { p.Ref("darkenBgObject", &WindowParaLayer::darkenBgObject); }

void WindowOverlayLayer::DescribeProperties(engine::ui::UIProperties<WindowOverlayLayer>&) {}

void WindowUILayer::DescribeProperties(engine::ui::UIProperties<WindowUILayer>& p) {
    p.Ref("priorityParaLayer", &WindowUILayer::priorityParaLayer).Ref("overlayParaLayer", &WindowUILayer::overlayParaLayer);
}

void PanelUILayer::DescribeProperties(engine::ui::UIProperties<PanelUILayer>& p) {
    // [{"priority": "Blocker", "targetParent": "Blocker"}, ...]
    p.Custom("priorityLayers", [](PanelUILayer& layer, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        if (!v.is_array()) {
            b.Warn("priorityLayers is not a list");
            return false;
        }
        // Held weakly because the callback below may run when the layer no longer exists.
        engine::WeakRef<PanelUILayer> ref(&layer);
        for (const auto& entry : v) {
            int priority = 0;
            // The order of these names must match the values of PanelPriority, because the number
            // read is cast straight to it. A faulty entry is skipped with a warning and the rest
            // of the list is still read.
            if (!entry.is_object() || !entry.contains("priority") || !entry.contains("targetParent") ||
                !b.ReadEnum(entry["priority"], {"None", "Prioritary", "Tutorial", "Blocker"}, priority, "priority")) {
                b.Warn("a priority layer needs \"priority\" and \"targetParent\"");
                continue;
            }
            // The size before the push is the new entry's index. The callback keeps this index
            // instead of a pointer, since later pushes may move the vector's storage.
            const std::size_t index = layer.priorityLayers.paraLayers.size();
            // Added with an empty parent, which ParentOf passes over until the callback fills it
            // in.
            layer.priorityLayers.paraLayers.push_back({static_cast<PanelPriority>(priority), {}});
            b.ReadReference(entry["targetParent"], "targetParent", [ref, index](engine::GameObject* target) {
                if (PanelUILayer* l = ref.Get(); l && index < l->priorityLayers.paraLayers.size()) l->priorityLayers.paraLayers[index].targetParent = target;
            });
        }
        return true;
    });
}

}  // namespace zel
