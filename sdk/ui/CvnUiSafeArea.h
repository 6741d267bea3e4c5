#pragma once
// Fits its rectangle to the screen's safe area (the part no notch or system bar covers) by
// anchors, and again whenever the screen changes its size or insets (a window resized, a phone
// turned to landscape).

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace Corvana::UI {

class CvnUiSafeArea : public zel::engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(zel::engine::ui::UIProperties<CvnUiSafeArea>& p);
    void OnCreated() override { ApplySafeArea(); }
    void OnLateFrame() override;
    // Anchors from the safe area's position and size over the screen's size.
    void ApplySafeArea();

private:
    int appliedWidth_ = 0, appliedHeight_ = 0;
    zel::engine::ScreenRect appliedArea_;
};

}  // namespace Corvana::UI
