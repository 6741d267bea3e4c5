/*
 * Teaches the UI template library the components that screen frames and message dialogs are built
 * from. Each block fills a UIComponentType with a way to get or add the component on an object and
 * a table of setters keyed by property name, then moves it into the library under the name
 * templates use. Most setters just fill a field. The frame and the panel layer need their own,
 * because they depend on objects that may be built later in the same template and so finish their
 * work through the TemplateBuild.
 */
#include "ui/ZelFrameTemplateComponents.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIFrame.h"
#include "ui/UILayers.h"
#include "ui/ZelMainOverlaySpeechRecognitionWindowController.h"
#include "ui/ZelOverlayMessageWindowController.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

using namespace ScreenTemplates;

// Adds the button properties shared by the two message dialogs. C must have a member "rows" of
// type ZelMessageButtonRows; each PartRef takes two member pointers, first to that member and then
// to the field within it. Call it before the type is moved into the library.
template <class C>
void AddButtonRows(UIComponentType& type) {
    auto& p = type.properties;
    p["normalButtonsRow"] = PartRef(&C::rows, &ZelMessageButtonRows::normalButtonsRow);
    p["okCancelButtonsRow"] = PartRef(&C::rows, &ZelMessageButtonRows::okCancelButtonsRow);
    p["criticalCancelButtonsRow"] = PartRef(&C::rows, &ZelMessageButtonRows::criticalCancelButtonsRow);
    p["normalLeftButton"] = PartRef(&C::rows, &ZelMessageButtonRows::normalLeftButton);
    p["normalLeftButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::normalLeftButtonText);
    p["normalRightButton"] = PartRef(&C::rows, &ZelMessageButtonRows::normalRightButton);
    p["normalRightButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::normalRightButtonText);
    p["okButton"] = PartRef(&C::rows, &ZelMessageButtonRows::okButton);
    p["okButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::okButtonText);
    p["cancelButton"] = PartRef(&C::rows, &ZelMessageButtonRows::cancelButton);
    p["cancelButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::cancelButtonText);
    p["criticalButton"] = PartRef(&C::rows, &ZelMessageButtonRows::criticalButton);
    p["criticalButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::criticalButtonText);
    p["cancelOperationButton"] = PartRef(&C::rows, &ZelMessageButtonRows::cancelOperationButton);
    p["cancelOperationButtonText"] = PartRef(&C::rows, &ZelMessageButtonRows::cancelOperationButtonText);
}

}  // namespace

void RegisterFrameTemplateComponents(UITemplateLibrary& library) {
    {
        UIComponentType t;
        // Built frames initialise once the whole template is built (their layers are children).
        t.getOrAdd = [](GameObject& o) -> Component* {
            // A frame already on the object is returned as it is, with its own
            // initializeOnCreated; only a newly added one has the flag turned off.
            if (auto* existing = o.GetComponent<UIFrame>()) return existing;
            return o.AddComponentWith<UIFrame>([](UIFrame& f) { f.initializeOnCreated = false; });
        };
        t.properties["initializeOnCreated"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            bool value = false;
            // A value that is not a bool fails the property and leaves the frame's flag alone.
            if (!b.ReadBool(v, value, b.Property())) return false;
            auto& frame = static_cast<UIFrame&>(c);
            frame.initializeOnCreated = value;
            // True asks for the deferred Initialize as well as setting the flag; false only sets
            // the flag, and nothing here initialises the frame.
            if (value) {
                // The deferred step holds the frame weakly, as the frame may be gone by the time
                // it runs.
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
        // The field is named through WindowParaLayer, so the template arguments are spelled out
        // for that class and not for ZelWindowParaLayer.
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
            // Anything but a list fails the whole property, while a bad entry inside a list is
            // only warned about and skipped.
            if (!v.is_array()) {
                b.Warn("priorityLayers is not a list");
                return false;
            }
            auto& layer = static_cast<PanelUILayer&>(c);
            WeakRef<PanelUILayer> ref(&layer);
            for (const auto& entry : v) {
                int priority = 0;
                // The order of the tests matters: the entry is known to be an object holding both
                // keys before entry["priority"] is read.
                if (!entry.is_object() || !entry.contains("priority") || !entry.contains("targetParent") ||
                    !b.ReadEnum(entry["priority"], {"None", "Prioritary", "Tutorial", "Blocker"}, priority, "priority")) {
                    b.Warn("a priority layer needs \"priority\" and \"targetParent\"");
                    continue;
                }
                // Taken before the push, so it is the new entry's own position. Skipped entries
                // use up no index: if the second of three entries is bad, the other two get 0 and
                // 1.
                const std::size_t index = layer.priorityLayers.paraLayers.size();
                // The number ReadEnum gives is cast straight to PanelPriority, so the list of
                // names above and the enum have to agree. The target starts empty and is filled in
                // by the reference below.
                layer.priorityLayers.paraLayers.push_back({static_cast<PanelPriority>(priority), {}});
                // The callback remembers the layer and an index, not a pointer to the entry,
                // because later pushes may move the entries in memory.
                b.ReadReference(entry["targetParent"], "targetParent", [ref, index](GameObject* target) {
                    // Checks both that the layer still exists and that the list still reaches this
                    // index before writing the target.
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
    {
        using C = ZelOverlayMessageWindowController;
        // WindowType supplies the starting UIComponentType for a window controller; the dialog's
        // own properties are added on top of it.
        UIComponentType t = WindowType<C>();
        t.properties["titleText"] = Ref(&C::titleText);
        t.properties["messageText"] = Ref(&C::messageText);
        t.properties["dialogRectTransform"] = Ref(&C::dialogRectTransform);
        t.properties["phoneVerticalLayoutPadding"] = FloatField(&C::phoneVerticalLayoutPadding);
        t.properties["phoneHorizontalLayoutWidth"] = FloatField(&C::phoneHorizontalLayoutWidth);
        AddButtonRows<C>(t);
        library.RegisterComponent("ZelOverlayMessageWindowController", std::move(t));
    }
    {
        using C = ZelOverlayScrollMessageWindowController;
        UIComponentType t = WindowType<C>();
        t.properties["titleText"] = Ref(&C::titleText);
        t.properties["messageText"] = Ref(&C::messageText);
        t.properties["messageRichTextMesh"] = Ref(&C::messageRichTextMesh);
        t.properties["scrollRect"] = Ref(&C::scrollRect);
        // The same fifteen button properties as the plain message dialog, so both dialogs'
        // templates wire their buttons under the same names.
        AddButtonRows<C>(t);
        library.RegisterComponent("ZelOverlayScrollMessageWindowController", std::move(t));
    }
    // The speech recognition window registers its components in a function of its own, so one call
    // to this function covers it too.
    RegisterSpeechRecognitionWindowComponents(library);
}

}  // namespace zel
