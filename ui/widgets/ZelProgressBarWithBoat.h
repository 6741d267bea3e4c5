#pragma once
// A progress bar whose fill is followed by a little boat.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ZelLaunchScreens.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine::ui {
class Image;
class RectTransform;
}  // namespace zel::engine::ui

namespace zel {

class ZelProgressBarWithBoat : public zel::engine::Component, public IZelProgressBar, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelProgressBarWithBoat>& p);
    float minProgressDisplay = 0.05f;
    // The bar's width when it has no rectangle of its own (`rootRT`).
    float barWidth = 600.0f;
    // The bar's pictures, when it has them: a filled image, the boat and the bar's rectangle.
    engine::WeakRef<engine::ui::Image> filledImage;
    engine::WeakRef<engine::ui::Image> boatImage;
    engine::WeakRef<engine::ui::RectTransform> rootRT;
    // What the bar shows.
    float fillAmount = 0.0f;
    bool boatShown = false;
    float boatX = 0.0f;

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }
    // Clamped to 0..1; at or below minProgressDisplay nothing changes unless ignoreMin.
    void SetProgress(float progress, bool ignoreMin) override;

protected:
    // Hides the boat, then shows the minimum progress (when above 0).
    void OnCreation() override;
};

}  // namespace zel
