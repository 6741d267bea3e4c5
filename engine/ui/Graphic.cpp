/*
 * Keeps a graphic's mesh cached and rebuilds it on demand. Setters and rectangle changes only
 * raise the dirty flag; the next GetMesh call clears it, lets OnPopulateMesh fill the mesh, runs
 * the enabled mesh effects over the result and raises the version. Effects raise the same flag on
 * their graphic when they change. The cross-fade value is kept apart from the vertex colours, so a
 * running fade never causes a rebuild. Layout changes take another path, to the UISystem.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    // The colour is baked into the vertices, so a new one needs a rebuild.
    SetVerticesDirty();
}

void Graphic::SetAlpha(float a) {
    Color c = color_;
    c.a = a;
    SetColor(c);
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // Stops the earlier fade first, as two running tweens would both write `fade_`.
    fadeTween_.Kill();
    // Starts from the present multiplier so that channels not selected keep it: an alpha fade to 0
    // from (1, 0.5, 0.5, 1) ends at (1, 0.5, 0.5, 0).
    Color end = fade_;
    if (useRGB) {
        end.r = target.r;
        end.g = target.g;
        end.b = target.b;
    }
    if (useAlpha) end.a = target.a;
    if (duration <= 0 || !GetGameObject().IsActiveInHierarchy()) {
        fade_ = end;
        return;
    }
    // Both lambdas hold a raw `this`, so the tween must not outlive the graphic; OnDestroyed kills
    // it.
    fadeTween_ = Tweens::To<Color>([this] { return fade_; }, [this](Color c) { fade_ = c; }, end, duration)
                     .SetEase(Ease::Linear)
                     .SetUpdate(ignoreTimeScale)
                     .SetTarget(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::SetVerticesDirty() { meshDirty_ = true; }

void Graphic::SetLayoutDirty() {
    if (!created_) return;
    if (UISystem* system = UISystem::Find())
        if (RectTransform* r = GetRectTransform()) system->MarkLayoutForRebuild(r);
}

const UIMesh& Graphic::GetMesh() {
    if (!meshDirty_) return mesh_;
    // Cleared before the build, so a SetVerticesDirty call made while the mesh is being filled is
    // kept for the next GetMesh.
    meshDirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    // Each effect works on the output of the one before, so order matters: a gradient that follows
    // a shadow tints the shadow's copies too.
    for (BaseMeshEffect* e : GetGameObject().GetComponents<BaseMeshEffect>())
        if (e->IsEnabled()) e->ModifyMesh(mesh_);
    ++meshVersion_;
    return mesh_;
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
    const ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    mesh.BeginPart({});
    mesh.AddRect(r.Min(), r.Max(), {0, 0, 1, 1}, color_);
}

void Graphic::OnCreated() {
    // Must be set before SetAllDirty, or SetLayoutDirty would return early.
    created_ = true;
    SetAllDirty();
}

void Graphic::OnEnabled() {
    GetTransform().NoteSubtreeChanged();
    SetAllDirty();
}

void Graphic::OnDisabled() {
    GetTransform().NoteSubtreeChanged();
    SetLayoutDirty();
}

void Graphic::OnDestroyed() {
    fadeTween_.Kill();
    GetTransform().NoteSubtreeChanged();
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

// ---- Effects ----

void BaseMeshEffect::SetGraphicDirty() {
    if (auto* g = GetGameObject().GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(Color c) {
    effectColor_ = c;
    SetGraphicDirty();
}

void Shadow::SetEffectDistance(Vec2 d) {
    effectDistance_ = d;
    SetGraphicDirty();
}

// With 4 vertices, 6 indices and one offset the mesh ends with 8 vertices and 12 indices: the
// copy's triangles on vertices 4 to 7, then the original's on 0 to 3.
void Shadow::AddCopies(UIMesh& mesh, std::span<const Vec2> offsets) {
    // Each part draws its copies first, then its own triangles over them.
    const std::size_t vertexCount = mesh.vertices.size();
    // Built apart from `mesh.indices`, because every part still reads its old range from there.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size() * (offsets.size() + 1));
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        for (std::size_t i = 0; i < vertexCount; ++i) {
            UIVertex v = mesh.vertices[i];
            v.position += offsets[k];
            Color c = effectColor_;
            if (useGraphicAlpha) c.a *= v.color.a;
            v.color = c;
            mesh.vertices.push_back(v);
        }
    }
    for (UIMesh::Part& part : mesh.parts) {
        const auto first = static_cast<std::uint32_t>(indices.size());
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            // Copy k lies k + 1 blocks of `vertexCount` after the originals.
            const auto shift = static_cast<std::uint32_t>(vertexCount * (k + 1));
            for (std::uint32_t i = 0; i < part.indexCount; ++i) indices.push_back(mesh.indices[part.firstIndex + i] + shift);
        }
        for (std::uint32_t i = 0; i < part.indexCount; ++i) indices.push_back(mesh.indices[part.firstIndex + i]);
        part.firstIndex = first;
        part.indexCount = static_cast<std::uint32_t>(indices.size()) - first;
    }
    mesh.indices = std::move(indices);
}

void Shadow::ModifyMesh(UIMesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.indices.empty()) return;
    const Vec2 offsets[1] = {effectDistance_};
    AddCopies(mesh, offsets);
}

void Outline::ModifyMesh(UIMesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.indices.empty()) return;
    const Vec2 d = EffectDistance();
    const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(mesh, offsets);
}

void VerticalGradient::ModifyMesh(UIMesh& mesh) {
    if (!IsActiveAndEnabled() || mesh.vertices.empty()) return;
    const ui::Rect r = GetRectTransform() ? GetRectTransform()->GetRect() : ui::Rect{};
    for (UIVertex& v : mesh.vertices) {
        // For a rectangle from y = -50 with height 100, a vertex at y = 0 gets t = 0.5. Clamping
        // gives vertices pushed outside by another effect the colour of the nearest edge.
        const float t = r.height > 0 ? std::clamp((v.position.y - r.y) / r.height, 0.0f, 1.0f) : 0.0f;
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t, bottom.b + (top.b - bottom.b) * t,
                      bottom.a + (top.a - bottom.a) * t};
        v.color = Multiply(v.color, c);
    }
}

// ---- Template properties ----

void VerticalGradient::DescribeProperties(UIProperties<VerticalGradient>& p) { p.Field("top", &VerticalGradient::top).Field("bottom", &VerticalGradient::bottom); }

}  // namespace zel::engine::ui
