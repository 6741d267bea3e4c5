#pragma once
// A polyline drawn as a ribbon: positions (in world space, or in the object's space), colours and
// widths from the start to the end of the line, optionally closed into a loop. The ribbon faces
// the camera (or lies in the object's xy plane); widths are in world units and colours and widths
// blend by the share of the line's length.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Renderer.h"

namespace zel::engine {

enum class LineAlignment {
    View,        // the ribbon turns to the camera
    TransformZ,  // the ribbon lies across the object's z axis
};

class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New positions are at the origin.
    void SetPositionCount(int count);
    const std::vector<Vec3>& Positions() const { return positions_; }
    // Replaces the positions (and their count).
    void SetPositions(std::span<const Vec3> positions);
    // Index outside 0..count-1: nothing happens (logged), or the origin is read.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    LineAlignment Alignment() const { return alignment_; }
    void SetAlignment(LineAlignment alignment);

    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetStartColor(Color c);
    void SetEndColor(Color c);
    void SetColors(Color start, Color end);
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetStartWidth(float w);
    void SetEndWidth(float w);
    void SetWidths(float start, float end);
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m);

    // Grows with every change of positions, colours, widths or modes.
    std::uint64_t Version() const { return version_; }

    std::optional<Bounds> LocalBounds() const override;
    RenderKind Kind() const override { return RenderKind::Line; }
    Mat4 DrawMatrix() const override;

private:
    void Changed() { ++version_; }
    std::vector<Vec3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    LineAlignment alignment_ = LineAlignment::View;
    Color startColor_{1, 1, 1, 1};
    Color endColor_{1, 1, 1, 1};
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    std::uint64_t version_ = 1;
};

}  // namespace zel::engine
