/*
 * Enabling or disabling either mask reports a subtree change on its transform and marks the
 * vertices of a graphic on the same object dirty.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

void Changed(Component& c) {
    c.GetTransform().NoteSubtreeChanged();
    // The graphic is optional here, since a RectMask2D can sit on an object that draws nothing.
    if (auto* g = c.GetGameObject().GetComponent<Graphic>()) g->SetVerticesDirty();
}

}  // namespace

void Mask::OnEnabled() { Changed(*this); }
void Mask::OnDisabled() { Changed(*this); }
void RectMask2D::OnEnabled() { Changed(*this); }
void RectMask2D::OnDisabled() { Changed(*this); }

// ---- Template properties ----

void Mask::DescribeProperties(UIProperties<Mask>& p) { p.Field("showMaskGraphic", &Mask::showMaskGraphic); }

void RectMask2D::DescribeProperties(UIProperties<RectMask2D>& p) { p.Field("padding", &RectMask2D::padding); }

}  // namespace zel::engine::ui
