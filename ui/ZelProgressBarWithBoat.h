#pragma once
// A progress bar whose fill is followed by a little boat.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ZelLaunchScreens.h"

namespace zel::engine::ui {
class Image;
class RectTransform;
}  // namespace zel::engine::ui

namespace zel {

class ZelProgressBarWithBoat : public zel::engine::Component, public IZelProgressBar {
public:
    // A filled image whose fill amount is the progress.
    zel::engine::WeakRef<zel::engine::ui::Image> filledImage;
    // Hidden until the first progress; its anchored x follows the fill's end.
    zel::engine::WeakRef<zel::engine::GameObject> boatImage;
    // The bar's rectangle, whose width the boat travels.
    zel::engine::WeakRef<zel::engine::ui::RectTransform> rootRT;
    float minProgressDisplay = 0.05f;

    // The bar of a "ProgressBarWithBoat" template (its "Fill" and "Boat" children) on this object.
    void BindTemplateParts();
    void OnCreated() override;
    void OnStarted() override;
    // Clamped to 0..1; at or below minProgressDisplay nothing changes unless ignoreMin.
    void SetProgress(float progress, bool ignoreMin) override;

    // What the bar shows.
    float Progress() const { return progress_; }
    bool BoatShown() const;

private:
    float progress_ = 0.0f;
};

}  // namespace zel
