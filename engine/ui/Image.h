#pragma once
// A sprite drawn in the rectangle: simple (stretched, or fitted with `preserveAspect`), sliced
// (nine-slice by the sprite's borders) or filled (cut by `fillAmount` along a direction or round
// a centre). Its preferred size is the sprite's pixel size. A sprite with borders filled along a
// direction is drawn nine-sliced in its filled part, so a pill-shaped bar keeps its round ends.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace zel::engine {
class Sprite;
}

namespace zel::engine::ui {

template <class C>
class UIProperties;

class Image : public Graphic, public ILayoutElement {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Image>& p);
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 edges
    // Bottom 0, Left 1 (Radial360: Right 1), Top 2, Right 3 (Radial360: Left 3).

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);
    // Scales the sprite's borders in sliced mode.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip);
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip);

    // The sprite's pixel size, (0, 0) without a sprite.
    Vec2 SpritePixelSize() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    void Changed();
    void AddSliced(UIMesh& mesh, Rect r, Color color) const;
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
    bool flipX_ = false;
    bool flipY_ = false;
};

// A texture drawn in the rectangle with a uv rectangle.
class RawImage : public Graphic {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<RawImage>& p);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // (x, y, width, height) in 0..1 of the texture.
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);
    void SetNativeSize();

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace zel::engine::ui
