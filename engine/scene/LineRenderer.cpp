/*
 * Stores a polyline's points and styling and reports the box and matrix to draw it with. A setter
 * that takes effect ends in Changed, which raises the version even when the new value equals the
 * old, so a reader can compare Version to notice edits. Points are kept as given: switching
 * between world and object space reinterprets them and converts nothing.
 */
#include "engine/scene/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zel::engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0; shrinking cuts points from the end and keeps the rest.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), Vec3(0));
    Changed();
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
    Changed();
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("line '" + Name() + "': position " + std::to_string(index) + " of " + std::to_string(PositionCount()) +
                   " does not exist");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
    Changed();
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vec3(0);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetUseWorldSpace(bool world) {
    useWorldSpace_ = world;
    Changed();
}

void LineRenderer::SetLoop(bool loop) {
    loop_ = loop;
    Changed();
}

void LineRenderer::SetAlignment(LineAlignment alignment) {
    alignment_ = alignment;
    Changed();
}

void LineRenderer::SetStartColor(Color c) {
    startColor_ = c;
    Changed();
}

void LineRenderer::SetEndColor(Color c) {
    endColor_ = c;
    Changed();
}

void LineRenderer::SetColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
    Changed();
}

void LineRenderer::SetStartWidth(float w) {
    startWidth_ = w;
    Changed();
}

void LineRenderer::SetEndWidth(float w) {
    endWidth_ = w;
    Changed();
}

void LineRenderer::SetWidths(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
    Changed();
}

void LineRenderer::SetWidthMultiplier(float m) {
    widthMultiplier_ = m;
    Changed();
}

std::optional<Bounds> LineRenderer::LocalBounds() const {
    if (positions_.size() < 2) return std::nullopt;
    // Starting from a real point keeps the origin out of the box when the line lies far from it.
    Vec3 lo = positions_.front(), hi = positions_.front();
    for (const Vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // Absolute values let negative widths still grow the box: widths 0.5 and -2 with multiplier 3
    // expand it by 2 * 3 = 6.
    b.Expand(std::max(std::abs(startWidth_), std::abs(endWidth_)) * std::abs(widthMultiplier_));
    return b;
}

// World-space points are already placed, so the object's transform must not be applied on top.
Mat4 LineRenderer::DrawMatrix() const { return useWorldSpace_ ? Mat4(1) : Renderer::DrawMatrix(); }

}  // namespace zel::engine
