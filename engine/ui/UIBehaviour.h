#pragma once
// Base of the toolkit's components that care about their rectangle: the canvas, graphics,
// layout components, masks and controls. A component that needs to hear that its rectangle
// changed size derives from it, as app components may.

#include "engine/core/Component.h"

namespace zel::engine::ui {

class RectTransform;
class Canvas;

class UIBehaviour : public Component {
public:
    // The rectangle of this object (every UI object has one); null on an object without.
    RectTransform* GetRectTransform() const;
    // The canvas this object is drawn on (the nearest Canvas up the hierarchy), or null.
    Canvas* GetCanvas() const;

    // The size of this object's rectangle changed.
    virtual void OnRectTransformDimensionsChange() {}

private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace zel::engine::ui
