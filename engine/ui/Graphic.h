#pragma once
// Base of everything a canvas draws: a colour, a material, whether pointer rays hit it, and a
// mesh in the graphic's own space that is rebuilt only when something it depends on changed.
// Mesh effects on the same object (outline, shadow, gradients) modify the mesh after it is built.
// A cross-fade multiplies the drawn colour without touching `color` (it runs on the UI tweens).

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Color.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMesh.h"

namespace zel::engine {
class Material;
}

namespace zel::engine::ui {

template <class C>
class UIProperties;

class Graphic : public UIBehaviour {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    // How the graphic tests the stencil written by the masks above it.
    enum class StencilMode {
        // Drawn only inside every mask above it.
        InsideMasks,
        // Drawn only outside the mask area (a cut-out: stencil comparison "not equal").
        OutsideMasks,
    };

    Color GetColor() const { return color_; }
    void SetColor(Color c);
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a);

    bool raycastTarget = true;

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);
    virtual StencilMode GetStencilMode() const { return StencilMode::InsideMasks; }
    // The material the renderer draws with (a subclass may hand out a modified copy). A material
    // whose integer "_StencilComp" is 6 (stencil comparison "not equal") draws outside the masks.
    virtual std::shared_ptr<Material> GetMaterialForRendering() const { return material_; }

    // Fades the drawn colour multiplier (not `color`) to the target over the duration; 0 or an
    // inactive object sets it at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color FadeColor() const { return fade_; }
    float FadeAlpha() const { return fade_.a; }
    bool IsFading() const { return fadeTween_.IsActive(); }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }
    // The mesh in the graphic's space with the effects applied, rebuilt when dirty.
    const UIMesh& GetMesh();
    // Grows with every rebuild of the mesh.
    std::uint64_t MeshVersion() const { return meshVersion_; }

    // Whether a point of the graphic's rectangle (own space) counts as a hit.
    virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // Fills the mesh; the base draws the rectangle in the colour.
    virtual void OnPopulateMesh(UIMesh& mesh);

private:
    Color color_{1, 1, 1, 1};
    Color fade_{1, 1, 1, 1};
    std::shared_ptr<Material> material_;
    TweenHandle fadeTween_;
    UIMesh mesh_;
    bool meshDirty_ = true;
    // Set once attached to its object (setters called from constructors must not reach it).
    bool created_ = false;
    std::uint64_t meshVersion_ = 0;
};

// A modifier of the mesh of the graphic on the same object.
class BaseMeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
    void OnEnabled() override { SetGraphicDirty(); }
    void OnDisabled() override { SetGraphicDirty(); }

protected:
    void SetGraphicDirty();
};

// A copy of the mesh drawn under it, moved by `effectDistance` and tinted `effectColor`.
class Shadow : public BaseMeshEffect {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    Color EffectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    Vec2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 d);
    // The copy multiplies its colour's alpha by the graphic's own vertex alpha.
    bool useGraphicAlpha = true;
    void ModifyMesh(UIMesh& mesh) override;

protected:
    // Adds one shifted, tinted copy of the mesh per offset, drawn under the mesh.
    void AddCopies(UIMesh& mesh, std::span<const Vec2> offsets);

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vec2 effectDistance_{1, -1};
};

// Four shifted copies around the mesh (the four diagonal directions).
class Outline final : public Shadow {
public:
    void ModifyMesh(UIMesh& mesh) override;
};

// A two-colour vertical gradient multiplied into the mesh: `top` at the rectangle's top edge,
// `bottom` at its bottom edge.
class VerticalGradient final : public BaseMeshEffect {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<VerticalGradient>& p);
    Color top{1, 1, 1, 1};
    Color bottom{1, 1, 1, 1};
    void ModifyMesh(UIMesh& mesh) override;
};

Color Multiply(Color a, Color b);

template <class P>
void Graphic::DescribeProperties(P& p) {
    p.Call("color", &Graphic::SetColor).Call("alpha", &Graphic::SetAlpha).Field("raycastTarget", &Graphic::raycastTarget);
}

template <class P>
void Shadow::DescribeProperties(P& p) {
    p.Call("color", &Shadow::SetEffectColor).Call("distance", &Shadow::SetEffectDistance).Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace zel::engine::ui
