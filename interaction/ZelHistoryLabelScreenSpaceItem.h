#pragma once
// A pooled label of the history atlas: one row of the atlas's label table, shown at the screen
// point where its latitude and longitude project and scaled with the zoom.

#include "content/ZelDbRecordHistoryAtlasLabel.h"
#include "engine/core/Object.h"
#include "interaction/ZelScreenSpaceItem.h"
#include "sdk/core/CvnAnimationCurveAsset.h"

namespace zel::engine::ui {
class RectTransform;
class Text;
}  // namespace zel::engine::ui

namespace zel {

class ZelHistoryLabelScreenSpaceItem : public ZelLatLonScreenSpaceItem {
public:
    // Editor-set: the name label (found on the object or its children when not set) and the
    // zoom-level-to-scale curve.
    engine::WeakRef<engine::ui::Text> labelText;
    Corvana::Math::CvnAnimationCurveAsset scaleCurve;

    ZelDbRecordHistoryAtlasLabel DbLabel;
    // The label's own rectangle, found at creation; the overlay sets its anchored position.
    engine::WeakRef<engine::ui::RectTransform> LabelRt;

    void OnCreated() override;

    // Binds the row and shows its Chinese name.
    void SetUp(const ZelDbRecordHistoryAtlasLabel& label);
    // Scales the label by the curve at the zoom level; an unchanged value is not written again.
    void UpdateAppearance(float zoomLevel);
};

}  // namespace zel
