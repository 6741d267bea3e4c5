#include "ui/frame/ZelFrameTemplateComponents.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UILayers.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void RegisterFrameTemplateComponents(UITemplateLibrary& library) {
    using namespace ScreenTemplates;
    {
        UIComponentType t;
        // Built frames initialise once the whole template is built (their layers are children).
        t.getOrAdd = [](GameObject& o) -> Component* {
            if (auto* existing = o.GetComponent<UIFrame>()) return existing;
            return o.AddComponentWith<UIFrame>([](UIFrame& f) { f.initializeOnCreated = false; });
        };
        t.properties["initializeOnCreated"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            bool value = false;
            if (!b.ReadBool(v, value, b.Property())) return false;
            auto& frame = static_cast<UIFrame&>(c);
            frame.initializeOnCreated = value;
            if (value) {
                WeakRef<UIFrame> ref(&frame);
                b.Defer([ref] {
                    if (UIFrame* f = ref.Get()) f->Initialize();
                });
            }
            return true;
        };
        library.RegisterComponent("UIFrame", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<WindowUILayer>();
        t.properties["priorityParaLayer"] = Ref(&WindowUILayer::priorityParaLayer);
        t.properties["overlayParaLayer"] = Ref(&WindowUILayer::overlayParaLayer);
        library.RegisterComponent("WindowUILayer", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelWindowParaLayer>();
        t.properties["darkenBgObject"] = Ref<WindowParaLayer, GameObject>(&WindowParaLayer::darkenBgObject);
        library.RegisterComponent("ZelWindowParaLayer", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<WindowOverlayLayer>();
        library.RegisterComponent("WindowOverlayLayer", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<PanelUILayer>();
        // [{"priority": "Blocker", "targetParent": "Blocker"}, ...]
        t.properties["priorityLayers"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array()) {
                b.Warn("priorityLayers is not a list");
                return false;
            }
            auto& layer = static_cast<PanelUILayer&>(c);
            WeakRef<PanelUILayer> ref(&layer);
            for (const auto& entry : v) {
                int priority = 0;
                if (!entry.is_object() || !entry.contains("priority") || !entry.contains("targetParent") ||
                    !b.ReadEnum(entry["priority"], {"None", "Prioritary", "Tutorial", "Blocker"}, priority, "priority")) {
                    b.Warn("a priority layer needs \"priority\" and \"targetParent\"");
                    continue;
                }
                const std::size_t index = layer.priorityLayers.paraLayers.size();
                layer.priorityLayers.paraLayers.push_back({static_cast<PanelPriority>(priority), {}});
                b.ReadReference(entry["targetParent"], "targetParent", [ref, index](GameObject* target) {
                    if (PanelUILayer* l = ref.Get(); l && index < l->priorityLayers.paraLayers.size())
                        l->priorityLayers.paraLayers[index].targetParent = target;
                });
            }
            return true;
        };
        library.RegisterComponent("PanelUILayer", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelWindowFadeTransition>();
        t.properties["fadeOut"] = BoolField(&ZelWindowFadeTransition::fadeOut);
        t.properties["canvasGroup"] = Ref(&ZelWindowFadeTransition::canvasGroup);
        t.properties["rootDialogRT"] = Ref(&ZelWindowFadeTransition::rootDialogRT);
        library.RegisterComponent("ZelWindowFadeTransition", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<SimpleFadeTransition>();
        t.properties["fadeOut"] = BoolField(&SimpleFadeTransition::fadeOut);
        t.properties["fadeDuration"] = FloatField(&SimpleFadeTransition::fadeDuration);
        library.RegisterComponent("SimpleFadeTransition", std::move(t));
    }
}

}  // namespace zel
