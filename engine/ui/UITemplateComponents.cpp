// The toolkit's components as templates name them; each describes its properties beside its class.

#include "engine/scene/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"

namespace zel::engine::ui {
namespace {

// A camera of a screen template (the UI camera a camera canvas names). The scene's Camera lies
// below the toolkit, so the toolkit describes it.
void DescribeCamera(UIProperties<Camera>& p) {
    // The quoted names are the property keys a template writes under "Camera". "nearClip" and
    // "farClip" are shorter than the members they set, nearClipPlane and farClipPlane, so renaming
    // a key here breaks templates that use it even though the code still builds.
    p.Field("fieldOfView", &Camera::fieldOfView).Field("nearClip", &Camera::nearClipPlane).Field("farClip", &Camera::farClipPlane);
    p.Field("orthographic", &Camera::orthographic).Field("orthographicSize", &Camera::orthographicSize);
    p.Field("depth", &Camera::depth).Field("isOverlay", &Camera::isOverlay).Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace

// Fills the library's component table, where the quoted name is the JSON key that ApplyComponent
// looks up. It runs inside the library's constructor and again from Reset(), so it must work on
// the library passed in: calling UITemplateLibrary::Get() here would re-enter the initialization
// of Get()'s own static. The calls do not depend on their order, and a name registered twice keeps
// the later type.
void RegisterToolkitComponents(UITemplateLibrary& library) {
    // ApplyComponents sends a node's "rect" values to this exact name; under another name, "rect"
    // would be reported as an unknown component.
    RegisterUIComponent<RectTransform>(library, "RectTransform");
    RegisterUIComponent<Canvas>(library, "Canvas");
    // The describing function is passed in here because it stands in this file, not beside the
    // class.
    RegisterUIComponent<Camera>(library, "Camera", &DescribeCamera);
    RegisterUIComponent<CanvasScaler>(library, "CanvasScaler");
    RegisterUIComponent<GraphicRaycaster>(library, "GraphicRaycaster");
    RegisterUIComponent<CanvasGroup>(library, "CanvasGroup");
    RegisterUIComponent<Image>(library, "Image");
    RegisterUIComponent<RawImage>(library, "RawImage");
    RegisterUIComponent<Text>(library, "Text");
    RegisterUIComponent<RichText>(library, "RichText");
    RegisterUIComponent<Button>(library, "Button");
    RegisterUIComponent<Toggle>(library, "Toggle");
    RegisterUIComponent<ToggleGroup>(library, "ToggleGroup");
    RegisterUIComponent<Slider>(library, "Slider");
    RegisterUIComponent<ScrollRect>(library, "ScrollRect");
    RegisterUIComponent<Mask>(library, "Mask");
    RegisterUIComponent<RectMask2D>(library, "RectMask2D");
    RegisterUIComponent<VerticalLayoutGroup>(library, "VerticalLayoutGroup");
    RegisterUIComponent<HorizontalLayoutGroup>(library, "HorizontalLayoutGroup");
    RegisterUIComponent<GridLayoutGroup>(library, "GridLayoutGroup");
    RegisterUIComponent<LayoutElement>(library, "LayoutElement");
    RegisterUIComponent<ContentSizeFitter>(library, "ContentSizeFitter");
    RegisterUIComponent<Animator>(library, "Animator");
    RegisterUIComponent<ClipAnimation>(library, "ClipAnimation");
    RegisterUIComponent<Shadow>(library, "Shadow");
    RegisterUIComponent<Outline>(library, "Outline");
    RegisterUIComponent<VerticalGradient>(library, "VerticalGradient");
}

}  // namespace zel::engine::ui
