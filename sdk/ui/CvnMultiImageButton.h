#pragma once
// A button that tints several graphics at once, listed by a CvnMultiImageTargetGraphics on its
// object (or set directly).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace zel::engine::ui {
class Graphic;
}

namespace Corvana::UI {

class CvnMultiImageTargetGraphics : public zel::engine::Component {
public:
    std::vector<zel::engine::WeakRef<zel::engine::ui::Graphic>> targetGraphics;
    const std::vector<zel::engine::WeakRef<zel::engine::ui::Graphic>>& GetTargetGraphics() const { return targetGraphics; }
};

class CvnMultiImageButton : public zel::engine::ui::Button {
public:
    // The graphics in use, as last taken from `targetGraphics`.
    std::vector<zel::engine::WeakRef<zel::engine::ui::Graphic>> graphics;
    zel::engine::WeakRef<CvnMultiImageTargetGraphics> targetGraphics;

    // Takes the graphics to tint; false when there are none.
    bool GetGraphics();

protected:
    // Every graphic fades to the state's colour of the colour block (without its multiplier);
    // the button's own single-graphic tint does not run.
    void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace Corvana::UI
