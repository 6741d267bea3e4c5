#pragma once
// An image drawn only outside the masks above it: a hole is cut where a mask is.

#include <memory>

#include "engine/ui/Image.h"

namespace Corvana::UI {

class CvnCutoutMaskUIComponent : public zel::engine::ui::Image {
public:
    // A copy of the image's material (made once per material) with "_StencilComp" 6, the
    // stencil comparison "not equal".
    std::shared_ptr<zel::engine::Material> GetMaterialForRendering() const override;

private:
    mutable std::shared_ptr<zel::engine::Material> cutout_;
    mutable std::shared_ptr<zel::engine::Material> cutoutOf_;
    mutable bool made_ = false;
};

}  // namespace Corvana::UI
