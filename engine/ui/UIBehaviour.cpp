/*
 * Looks up the rectangle and canvas of a component's object; the rectangle is cached while alive,
 * the canvas searched anew each call.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zel::engine::ui {

RectTransform* UIBehaviour::GetRectTransform() const {
    if (!rect_ || !rect_->IsAlive()) rect_ = GetGameObject().GetComponent<RectTransform>();
    return rect_;
}

Canvas* UIBehaviour::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(true); }

}  // namespace zel::engine::ui
