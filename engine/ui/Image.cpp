/*
 * Turns a sprite or a texture into the triangles of a UI graphic. Image setters store a value and
 * mark the mesh dirty; OnPopulateMesh later picks one route from the type, the sprite's border and
 * the fill settings. It first fits the rectangle to the sprite's aspect if asked, then emits a
 * nine-cell grid, a cropped quad, a radial fan or one plain quad. RawImage has a single route, one
 * quad showing its uv rectangle. The helpers above the classes work in the graphic's own space
 * with y pointing up and angles in degrees, counter-clockwise from +x.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

// Multiply by it to turn degrees into radians, divide by it for the reverse.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// uv rectangle (u0, v0, u1, v1) of a sprite in its texture.
Vec4 OuterUv(const Sprite& s) {
    // A sprite at (64, 0) of 32 x 32 pixels in a 128 x 64 texture gives (0.5, 0, 0.75, 0.5).
    // Without a usable texture the size counts as 1, which avoids dividing by zero.
    const auto& t = s.GetTexture();
    const float w = t && t->Width() > 0 ? static_cast<float>(t->Width()) : 1.0f;
    const float h = t && t->Height() > 0 ? static_cast<float>(t->Height()) : 1.0f;
    const PixelRect& r = s.Rect();
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

// Interpolates `uv` linearly by where `p` lies in `rect`: halfway across, u from 0.5 to 0.75 gives
// 0.625. Swapped ends work as well, which is how a flip reaches the cropped and radial fills.
Vec2 UvAt(const Rect& rect, Vec4 uv, Vec2 p) {
    const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// The point where the ray from `c` at `angle` degrees leaves the rectangle (c inside or on it).
Vec2 RayExit(const Rect& r, Vec2 c, float angleDeg) {
    // The nearest edge the ray heads for decides the exit: from the centre of a 100 x 100
    // rectangle at 0 degrees, t is 50 and the point is the middle of the right edge.
    const Vec2 d{std::cos(angleDeg * kDeg), std::sin(angleDeg * kDeg)};
    float t = 1e30f;
    // Directions almost parallel to an edge skip it. At 90 degrees the cosine comes out as a tiny
    // non-zero number; from a corner, dividing by it could give t = 0 and pin the ray to its
    // start.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * std::max(0.0f, t);
}

// A fan from the centre over the part of the rectangle swept from `start` by `sweep` degrees.
void AddRadial(UIMesh& mesh, const Rect& r, Vec4 uv, Color color, Vec2 centre, float start, float sweep) {
    if (std::abs(sweep) < 1e-4f || r.width <= 0 || r.height <= 0) return;
    std::vector<Vec2> points;
    // The outline runs from the exit at the start angle through the corners passed to the exit at
    // the end angle, so the fan follows the rectangle's border rather than an arc.
    points.push_back(RayExit(r, centre, start));
    // Corners met along the sweep, in sweep order.
    struct Corner {
        float along;
        Vec2 p;
    };
    std::vector<Corner> corners;
    const Vec2 cs[4] = {r.Min(), {r.xMin(), r.yMax()}, r.Max(), {r.xMax(), r.yMin()}};
    for (const Vec2& p : cs) {
        const Vec2 d = p - centre;
        // With a 90 degree fill the centre is itself a corner, which has no direction from the
        // centre.
        if (glm::length(d) < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) / kDeg;
        // Degrees travelled from `start` in the direction of the sweep. With start 90 and sweep
        // -90, a corner at 45 degrees is 45 along and kept, while one at -135 is 225 along and
        // dropped.
        float along = sweep > 0 ? a - start : start - a;
        // fmod keeps the sign of its input, so -90 needs the added 360 and the second fmod to
        // become 270.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        // Corners at either end of the sweep are left out, since the two ray exits already supply
        // those points.
        if (along > 1e-4f && along < std::abs(sweep) - 1e-4f) corners.push_back({along, p});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (const auto& c : corners) points.push_back(c.p);
    points.push_back(RayExit(r, centre, start + sweep));
    const auto centreIndex = mesh.AddVertex({centre, UvAt(r, uv, centre), color});
    std::uint32_t prev = mesh.AddVertex({points[0], UvAt(r, uv, points[0]), color});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::uint32_t next = mesh.AddVertex({points[i], UvAt(r, uv, points[i]), color});
        // A negative sweep visits the points clockwise; swapping two indices keeps the same
        // winding for both directions.
        if (sweep > 0)
            mesh.AddTriangle(centreIndex, prev, next);
        else
            mesh.AddTriangle(centreIndex, next, prev);
        prev = next;
    }
}

}  // namespace

void Image::Changed() {
    SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // The preferred size depends on the sprite, so layout is marked along with the mesh.
    SetAllDirty();
}
void Image::SetType(Type type) {
    type_ = type;
    Changed();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Changed();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    Changed();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.2 on a full image causes no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    Changed();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    Changed();
}
void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    Changed();
}
void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    Changed();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    // Kept above zero because the border sizes are divided by it.
    pixelsPerUnitMultiplier_ = std::max(0.01f, m);
    Changed();
}
void Image::SetFlipX(bool flip) {
    flipX_ = flip;
    Changed();
}
void Image::SetFlipY(bool flip) {
    flipY_ = flip;
    Changed();
}

Vec2 Image::SpritePixelSize() const {
    if (!sprite_) return {0, 0};
    return {sprite_->Rect().width, sprite_->Rect().height};
}

void Image::SetNativeSize() {
    if (!sprite_ || !GetRectTransform()) return;
    RectTransform* r = GetRectTransform();
    // Brings the anchors together first, so that the size delta alone sets the size instead of
    // adding to a stretched span.
    r->SetAnchorMax(r->AnchorMin());
    r->SetSizeDelta(SpritePixelSize());
}

float Image::PreferredWidth() const {
    if (!sprite_) return 0;
    // A sliced image can stretch its middle, so it asks only for its two borders: 12 + 12 pixels
    // with a multiplier of 2 give 12.
    return type_ == Type::Sliced ? (sprite_->border.x + sprite_->border.z) / pixelsPerUnitMultiplier_ : SpritePixelSize().x;
}

float Image::PreferredHeight() const {
    if (!sprite_) return 0;
    return type_ == Type::Sliced ? (sprite_->border.y + sprite_->border.w) / pixelsPerUnitMultiplier_ : SpritePixelSize().y;
}

void Image::AddSliced(UIMesh& mesh, ui::Rect r, Color color) const {
    // Two border sizes are in use: `bPx` in sprite pixels for the uv cuts, and `b` in rectangle
    // units for the positions. Scaling `b` therefore resizes the drawn border but still shows all
    // of its pixels.
    const Vec4 bPx = sprite_->border;
    Vec4 b = bPx / pixelsPerUnitMultiplier_;
    // Borders larger than the rectangle shrink together.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // Both sides take the same factor: borders of 30 and 10 in a rectangle 20 wide become 15 and
    // 5, which leaves the middle column with no width.
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const PixelRect& pr = sprite_->Rect();
    const float tw = static_cast<float>(std::max(1, sprite_->GetTexture() ? sprite_->GetTexture()->Width() : 1));
    const float th = static_cast<float>(std::max(1, sprite_->GetTexture() ? sprite_->GetTexture()->Height() : 1));
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const float us[4] = {pr.x / tw, (pr.x + bPx.x) / tw, (pr.x + pr.width - bPx.z) / tw, (pr.x + pr.width) / tw};
    const float vs[4] = {pr.y / th, (pr.y + bPx.y) / th, (pr.y + pr.height - bPx.w) / th, (pr.y + pr.height) / th};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Drops cells with no area, such as a missing border or a middle squeezed out by the
            // borders.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            Vec4 quv{us[x], vs[y], us[x + 1], vs[y + 1]};
            if (flipX_) {
                // Mirrors u about the middle of the sprite's range, so the leftmost edge starts at
                // `us[3]`. The flip is done per cell here because this method doesn't use the
                // swapped uv of OnPopulateMesh.
                quv.x = us[0] + us[3] - us[x];
                quv.z = us[0] + us[3] - us[x + 1];
            }
            if (flipY_) {
                quv.y = vs[0] + vs[3] - vs[y];
                quv.w = vs[0] + vs[3] - vs[y + 1];
            }
            mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, quv, color);
        }
    }
}

void Image::OnPopulateMesh(UIMesh& mesh) {
    ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    const Color color = GetColor();
    Vec4 uv = sprite_ ? OuterUv(*sprite_) : Vec4(0, 0, 1, 1);
    if (flipX_) std::swap(uv.x, uv.z);
    if (flipY_) std::swap(uv.y, uv.w);
    mesh.BeginPart({sprite_ ? sprite_->GetTexture() : nullptr, -1});

    if (preserveAspect_ && sprite_ && type_ != Type::Sliced) {
        const Vec2 size = SpritePixelSize();
        if (size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0) {
            const float spriteRatio = size.x / size.y;
            const float rectRatio = r.width / r.height;
            const Vec2 pivot = GetRectTransform()->Pivot();
            // A sprite wider than the rectangle keeps the full width and loses height, otherwise
            // the reverse. The pivot shares out the slack: 200 x 100 in a 100 x 100 rectangle with
            // pivot y 0.5 gives height 50, moved up by 25.
            if (spriteRatio > rectRatio) {
                const float h = r.width / spriteRatio;
                r.y += (r.height - h) * pivot.y;
                r.height = h;
            } else {
                const float w = r.height * spriteRatio;
                r.x += (r.width - w) * pivot.x;
                r.width = w;
            }
        }
    }

    // Without a border there is nothing to slice, so a Sliced image falls through to the plain
    // quad at the end.
    const bool sliced = sprite_ && sprite_->border != Vec4(0);
    if (type_ == Type::Sliced && sliced) {
        AddSliced(mesh, r, color);
        return;
    }

    if (type_ == Type::Filled) {
        // An empty fill leaves the part begun above without any triangles.
        if (fillAmount_ <= 0) return;
        const float f = fillAmount_;
        switch (fillMethod_) {
            case FillMethod::Horizontal: {
                ui::Rect part = r;
                part.width = r.width * f;
                // Origin 1 fills from the right, other values from the left: 0.25 of a rectangle
                // 200 wide at x = 0 covers 150 to 200.
                if (fillOrigin_ == 1) part.x = r.xMax() - part.width;
                // A bordered sprite is sliced into the narrowed rectangle, so its far border moves
                // with the fill instead of being cut off.
                if (sliced) {
                    AddSliced(mesh, part, color);
                    return;
                }
                // Measured against the full rectangle, so the fill uncovers the picture rather
                // than squeezing it: 0.25 from the left shows the first quarter of u.
                const Vec2 a = UvAt(r, uv, part.Min()), b = UvAt(r, uv, part.Max());
                mesh.AddRect(part.Min(), part.Max(), {a.x, a.y, b.x, b.y}, color);
                return;
            }
            case FillMethod::Vertical: {
                ui::Rect part = r;
                part.height = r.height * f;
                if (fillOrigin_ == 1) part.y = r.yMax() - part.height;
                if (sliced) {
                    AddSliced(mesh, part, color);
                    return;
                }
                const Vec2 a = UvAt(r, uv, part.Min()), b = UvAt(r, uv, part.Max());
                mesh.AddRect(part.Min(), part.Max(), {a.x, a.y, b.x, b.y}, color);
                return;
            }
            case FillMethod::Radial90: {
                // Origins run bottom left, top left, top right, bottom right. `kLow` holds the
                // lower angle of the quadrant that faces into the rectangle from each corner.
                static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                static const float kLow[4] = {0, -90, 180, 90};
                // The setter stores the origin unchecked, so it is limited here before it indexes
                // the tables.
                const int o = std::clamp(fillOrigin_, 0, 3);
                const Vec2 c{r.x + r.width * kCorner[o].x, r.y + r.height * kCorner[o].y};
                const float sweep = 90.0f * f;
                // Clockwise means falling angles, so it starts from the quadrant's upper end: at
                // half fill from the bottom left it covers 90 down to 45, and the other direction
                // 0 up to 45.
                if (fillClockwise_)
                    AddRadial(mesh, r, uv, color, c, kLow[o] + 90.0f, -sweep);
                else
                    AddRadial(mesh, r, uv, color, c, kLow[o], sweep);
                return;
            }
            case FillMethod::Radial180: {
                // Centre on an edge; the half plane is [low, low + 180].
                static const Vec2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                // Origins run bottom, left, top, right; each range opens from its edge into the
                // rectangle.
                static const float kLow[4] = {0, -90, 180, 90};
                const int o = std::clamp(fillOrigin_, 0, 3);
                const Vec2 c{r.x + r.width * kCentre[o].x, r.y + r.height * kCentre[o].y};
                const float sweep = 180.0f * f;
                if (fillClockwise_)
                    AddRadial(mesh, r, uv, color, c, kLow[o] + 180.0f, -sweep);
                else
                    AddRadial(mesh, r, uv, color, c, kLow[o], sweep);
                return;
            }
            case FillMethod::Radial360: {
                // Origins run bottom, right, top, left. From the top, clockwise at 0.25, the sweep
                // goes from 90 to 0 degrees and uncovers the top right quarter.
                static const float kStart[4] = {-90, 0, 90, 180};
                const int o = std::clamp(fillOrigin_, 0, 3);
                const float sweep = 360.0f * f;
                AddRadial(mesh, r, uv, color, r.Center(), kStart[o], fillClockwise_ ? -sweep : sweep);
                return;
            }
        }
    }

    // Reached by Simple images and by Sliced ones without a border or sprite.
    mesh.AddRect(r.Min(), r.Max(), uv, color);
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetAllDirty();
}

void RawImage::SetUvRect(Rect uv) {
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_ || !GetRectTransform()) return;
    RectTransform* r = GetRectTransform();
    r->SetAnchorMax(r->AnchorMin());
    // Counts only the part of the texture shown: a uv width of 0.5 on a 256 pixel texture gives
    // 128.
    r->SetSizeDelta({static_cast<float>(texture_->Width()) * uvRect_.width, static_cast<float>(texture_->Height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    const ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    mesh.BeginPart({texture_, -1});
    // The uv rectangle is stored as origin and size, but the quad takes two corners: x 0.25 with
    // width 0.5 becomes u 0.25 to 0.75.
    mesh.AddRect(r.Min(), r.Max(), {uvRect_.x, uvRect_.y, uvRect_.xMax(), uvRect_.yMax()}, GetColor());
}

// ---- Template properties ----

void Image::DescribeProperties(UIProperties<Image>& p) {
    Graphic::DescribeProperties(p);
    p.Call("sprite", &Image::SetSprite);
    p.Enum<Image::Type>("type", {"Simple", "Sliced", "Filled"}, [](Image& i, Image::Type v) { i.SetType(v); });
    p.Enum<Image::FillMethod>("fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                              [](Image& i, Image::FillMethod v) { i.SetFillMethod(v); });
    // These go through the setters rather than straight to the fields, so template values are
    // clamped and mark the mesh dirty like any others.
    p.Call("fillOrigin", &Image::SetFillOrigin).Call("fillAmount", &Image::SetFillAmount).Call("fillClockwise", &Image::SetFillClockwise);
    p.Call("fillCenter", &Image::SetFillCenter).Call("preserveAspect", &Image::SetPreserveAspect);
    p.Call("pixelsPerUnitMultiplier", &Image::SetPixelsPerUnitMultiplier);
}

void RawImage::DescribeProperties(UIProperties<RawImage>& p) {
    Graphic::DescribeProperties(p);
    // The four numbers are read as x, y, width and height, not as two corners.
    p.With<Vec4>("uvRect", [](RawImage& i, Vec4 v) { i.SetUvRect({v.x, v.y, v.z, v.w}); });
}

}  // namespace zel::engine::ui
