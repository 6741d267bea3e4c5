/*
 * Recolours a graphic's mesh by placing each vertex along a gradient. ModifyMesh turns the angle
 * into a direction with RotationDir, builds one affine map for the whole rectangle with
 * LocalPositionMatrix, and uses the second row's result to blend from Color2 at 0 to Color1 at 1.
 */
#include "sdk/ui/CvnUiGradientEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI::Effects {

namespace {

// An 8-bit channel: clamped, scaled and rounded half to even.
float ToByte(float v) { return std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

Vec2 CvnUiGradientEffect::RotationDir(float angleDegrees) {
    const float r = angleDegrees * 3.14159265358979f / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// `a` and `b` are the rectangle's centre divided by its size, so the centre lands on 0.5 at any
// angle. Both sizes are divisors, which is why ModifyMesh returns early on an empty rectangle.
CvnUiGradientEffect::Matrix2x3 CvnUiGradientEffect::LocalPositionMatrix(Rect rect, Vec2 dir) {
    const float cos = dir.x, sin = dir.y;
    const float a = rect.x / rect.width + 0.5f;
    const float b = rect.y / rect.height + 0.5f;
    Matrix2x3 m;
    m.m00 = cos / rect.width;
    m.m01 = sin / rect.height;
    m.m02 = -(cos * a - sin * b - 0.5f);
    m.m10 = sin / rect.width;
    m.m11 = cos / rect.height;
    m.m12 = -(sin * a + cos * b - 0.5f);
    return m;
}

void CvnUiGradientEffect::ModifyMesh(UIMesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) return;
    const RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect{};
    if (rect.width <= 0 || rect.height <= 0) return;
    const Matrix2x3 m = LocalPositionMatrix(rect, RotationDir(Angle));
    for (UIVertex& v : mesh.vertices) {
        // Slanted directions overshoot at the corners: at 45 degrees the upper-right one gives
        // about 1.21, which counts as 1.
        const float t = std::clamp((m * v.position).y, 0.0f, 1.0f);
        const Color g{Color2.r + t * (Color1.r - Color2.r), Color2.g + t * (Color1.g - Color2.g), Color2.b + t * (Color1.b - Color2.b),
                      Color2.a + t * (Color1.a - Color2.a)};
        v.color = {ToByte(g.r * v.color.r), ToByte(g.g * v.color.g), ToByte(g.b * v.color.b), ToByte(g.a * v.color.a)};
    }
}

void CvnUiGradientEffect::DescribeProperties(zel::engine::ui::UIProperties<CvnUiGradientEffect>& p) {
    p.Field("Color1", &CvnUiGradientEffect::Color1).Field("Color2", &CvnUiGradientEffect::Color2).Field("Angle", &CvnUiGradientEffect::Angle);
}

}  // namespace Corvana::UI::Effects
