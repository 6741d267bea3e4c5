#pragma once
// Fits its rectangle to the screen's safe area (the part no notch or system bar covers) by
// anchors.

#include "engine/core/Component.h"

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
    // Anchors from the safe area's position and size over the screen's size.
    void ApplySafeArea();
};

}  // namespace Corvana::UI
