#pragma once
// Masks clip the elements below them: a Mask by the shape of the graphic on its object (the
// renderer writes it to the stencil; pointer hits outside it are refused), a RectMask2D by its
// rectangle (a scissor on screen, no graphic needed).

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace zel::engine::ui {

template <class C>
class UIProperties;

class Mask final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Mask>& p);
    // Whether the mask's own graphic is drawn too (it always writes the stencil).
    bool showMaskGraphic = true;

    void OnEnabled() override;
    void OnDisabled() override;
};

class RectMask2D final : public UIBehaviour {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<RectMask2D>& p);
    // Insets of the clip rectangle from the rectangle's edges (left, bottom, right, top).
    Vec4 padding{0, 0, 0, 0};

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace zel::engine::ui
