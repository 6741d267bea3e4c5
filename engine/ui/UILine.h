#pragma once
// A 2D line through points in its rectangle's space (the pivot is the origin): one quad of the
// given thickness per segment, in the graphic's colour. A line with fewer than two points, or whose
// points all coincide, draws nothing.

#include <vector>

#include "engine/ui/Graphic.h"

namespace zel::engine::ui {

class UILine final : public Graphic {
public:
    static void DescribeProperties(UIProperties<UILine>& p);

    float Thickness() const { return thickness_; }
    void SetThickness(float thickness);
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // Sets one point, growing the list with (0, 0) points when needed.
    void SetPoint(int index, Vec2 point);
    // A line takes no touches: it only shows where something is.
    bool IsRaycastLocationValid(Vec2) const override { return false; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    std::vector<Vec2> points_;
    float thickness_ = 3.0f;
};

}  // namespace zel::engine::ui
