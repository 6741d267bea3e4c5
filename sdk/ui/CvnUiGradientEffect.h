#pragma once
// A two-colour gradient along a direction, multiplied into the mesh of the graphic on its
// object: with the default angle of -90 degrees `Color1` at the left edge and `Color2` at the
// right; at 0 degrees `Color2` at the bottom and `Color1` at the top.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace Corvana::UI::Effects {

class CvnUiGradientEffect : public zel::engine::ui::BaseMeshEffect {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(zel::engine::ui::UIProperties<CvnUiGradientEffect>& p);
    // A 2 x 3 affine map; a point (x, y) maps to (m02 + x m00 - y m01, m12 + x m10 + y m11).
    struct Matrix2x3 {
        float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;
        zel::engine::Vec2 operator*(zel::engine::Vec2 p) const { return {m02 + p.x * m00 - p.y * m01, m12 + p.x * m10 + p.y * m11}; }
    };

    zel::engine::Color Color1{1, 1, 1, 1};
    zel::engine::Color Color2{1, 1, 1, 1};
    // Degrees.
    float Angle = -90.0f;

    // (cos angle, sin angle) of an angle in degrees.
    static zel::engine::Vec2 RotationDir(float angleDegrees);
    // The map whose second row gives a point's place along the gradient (0 .. 1 inside the
    // rectangle, before clamping).
    static Matrix2x3 LocalPositionMatrix(zel::engine::ui::Rect rect, zel::engine::Vec2 direction);

    void ModifyMesh(zel::engine::ui::UIMesh& mesh) override;
};

}  // namespace Corvana::UI::Effects
