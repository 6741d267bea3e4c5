#include "interaction/ZelHistoryLabelScreenSpaceItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace zel {

void ZelHistoryLabelScreenSpaceItem::OnCreated() {
    LabelRt = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!labelText.Get()) labelText = GetGameObject().GetComponentInChildren<engine::ui::Text>(true);
    ZelLatLonScreenSpaceItem::OnCreated();
}

void ZelHistoryLabelScreenSpaceItem::SetUp(const ZelDbRecordHistoryAtlasLabel& label) {
    DbLabel = label;
    if (engine::ui::Text* text = labelText.Get()) text->SetText(DbLabel.GetChineseName());
}

void ZelHistoryLabelScreenSpaceItem::UpdateAppearance(float zoomLevel) {
    engine::ui::RectTransform* rect = LabelRt.Get();
    if (!rect) return;
    const float s = scaleCurve.curve.Evaluate(zoomLevel);
    engine::Transform& transform = rect->GetTransform();
    // The overlays call this for every label on each update: an unchanged scale is left alone so
    // that the layout is not marked dirty for nothing.
    if (engine::math::Approximately(s, transform.LocalScale().x)) return;
    transform.SetLocalScale(engine::Vec3(s));
}

}  // namespace zel
