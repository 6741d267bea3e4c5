/*
 * Supplies the image with a cached, altered copy of its material, leaving the base unchanged.
 */
#include "sdk/ui/CvnCutoutMaskUIComponent.h"

#include "engine/assets/Material.h"

using namespace zel::engine;

namespace Corvana::UI {

std::shared_ptr<Material> CvnCutoutMaskUIComponent::GetMaterialForRendering() const {
    const std::shared_ptr<Material>& base = Image::GetMaterialForRendering();
    // made_ covers a first call with a null base, which would already equal the empty cutoutOf_.
    if (!made_ || cutoutOf_ != base) {
        cutout_ = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        cutout_->SetInt("_StencilComp", 6);
        cutoutOf_ = base;
        made_ = true;
    }
    return cutout_;
}

}  // namespace Corvana::UI
