/*
 * Stores a list of points and turns each pair of neighbours into one quad. Changing the points or
 * thickness marks the vertices dirty, and OnPopulateMesh builds the mesh from what is stored then.
 */
#include "engine/ui/UILine.h"

#include <cmath>

#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {

void UILine::DescribeProperties(UIProperties<UILine>& p) {
    Graphic::DescribeProperties(p);
    p.Call("thickness", &UILine::SetThickness);
    p.With<Vec2>("start", [](UILine& line, Vec2 v) { line.SetPoint(0, v); });
}

void UILine::SetThickness(float thickness) {
    thickness_ = thickness;
    SetVerticesDirty();
}

void UILine::SetPoints(std::vector<Vec2> points) {
    if (points == points_) return;
    points_ = std::move(points);
    SetVerticesDirty();
}

void UILine::SetPoint(int index, Vec2 point) {
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at < points_.size() && points_[at] == point) return;
    // Setting index 3 on a one-point list makes four points, with 1 and 2 at (0, 0).
    if (at >= points_.size()) points_.resize(at + 1, Vec2(0, 0));
    points_[at] = point;
    SetVerticesDirty();
}

void UILine::OnPopulateMesh(UIMesh& mesh) {
    mesh.BeginPart({});
    const float half = thickness_ * 0.5f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Vec2 a = points_[i - 1];
        const Vec2 b = points_[i];
        const Vec2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Coinciding neighbours give no direction, and the divisions below would be by zero.
        if (length <= 0.00001f) continue;
        const Vec2 n = Vec2(-d.y, d.x) / length * half;
        // Each segment runs half a thickness past its ends, so the joints have no notch.
        const Vec2 e = d / length * half;
        // From (0, 0) to (10, 0) at thickness 4, the corners are (-2, -2), (-2, 2), (12, 2) and
        // (12, -2).
        UIVertex v0{a - e - n, {0, 0}, GetColor()}, v1{a - e + n, {0, 1}, GetColor()};
        UIVertex v2{b + e + n, {1, 1}, GetColor()}, v3{b + e - n, {1, 0}, GetColor()};
        mesh.AddQuad(v0, v1, v2, v3);
    }
}

}  // namespace zel::engine::ui
