#include "ui/screens/ZelGlobeScreenTemplates.h"

#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/frame/ZelFrameTemplateComponents.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// A controller made by a template waits for the screen's children, then finds its parts.
template <class C>
UIComponentType Deferred(UIComponentType type) {
    type.getOrAdd = [](GameObject& o) -> Component* {
        if (C* existing = o.GetComponent<C>()) return existing;
        return o.AddComponentWith<C>([](C& c) { c.deferCreation = true; });
    };
    type.properties["findParts"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
        bool on = false;
        if (!b.ReadBool(v, on, b.Property())) return false;
        if (!on) return true;
        WeakRef<Component> self(&c);
        b.Defer([self] {
            if (auto* controller = dynamic_cast<C*>(self.Get())) controller->RunCreation();
        });
        return true;
    };
    return type;
}

}  // namespace

void RegisterGlobeScreenTemplateComponents(UITemplateLibrary& library) {
    using namespace ScreenTemplates;
    library.RegisterComponent("ZelMainHomeTopBarPanelController", Deferred<ZelMainHomeTopBarPanelController>(PanelType<ZelMainHomeTopBarPanelController>()));
    library.RegisterComponent("ZelMainHomeBottomBarPanelController",
                              Deferred<ZelMainHomeBottomBarPanelController>(PanelType<ZelMainHomeBottomBarPanelController>()));
    library.RegisterComponent("ZelMainOverlayCenterScreenHudPanelController",
                              Deferred<ZelMainOverlayCenterScreenHudPanelController>(PanelType<ZelMainOverlayCenterScreenHudPanelController>()));
    library.RegisterComponent("ZelMainHeadingWindowController", Deferred<ZelMainHeadingWindowController>(WindowType<ZelMainHeadingWindowController>()));
    library.RegisterComponent("ZelMainSettingsWindowController", Deferred<ZelMainSettingsWindowController>(WindowType<ZelMainSettingsWindowController>()));
    library.RegisterComponent("ZelMainOverlayDownloadRemoteAssetWindowController",
                              Deferred<ZelMainOverlayDownloadRemoteAssetWindowController>(
                                  WindowType<ZelMainOverlayDownloadRemoteAssetWindowController>()));
}

}  // namespace zel
