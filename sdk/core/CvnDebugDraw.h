#pragma once
// Oriented boxes and swept boxes drawn as debug lines, seen only in development views. The lines
// go to a replaceable sink; without one (a headless run) they are dropped.

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Corvana::Debugging {

class CvnDebugDraw {
public:
    using Vec3 = zel::engine::Vec3;
    using Quat = zel::engine::Quat;
    using Color = zel::engine::Color;
    using LineSink = std::function<void(Vec3 from, Vec3 to, Color color, float duration)>;

    // A box by its four front corners relative to its centre; the back corners are the negated
    // opposite front corners.
    struct Box {
        Vec3 localFrontTopLeft{0}, localFrontTopRight{0}, localFrontBottomLeft{0}, localFrontBottomRight{0};
        Vec3 origin{0};

        Box() = default;
        // Half extents (hx, hy, hz); the front face is the -z face.
        Box(Vec3 origin, Vec3 halfExtents);
        Box(Vec3 origin, Vec3 halfExtents, Quat orientation);
        // Rotates the four front corners about the centre.
        void Rotate(Quat orientation);

        Vec3 localBackTopLeft() const { return -localFrontBottomRight; }
        Vec3 localBackTopRight() const { return -localFrontBottomLeft; }
        Vec3 localBackBottomLeft() const { return -localFrontTopRight; }
        Vec3 localBackBottomRight() const { return -localFrontTopLeft; }
        Vec3 frontTopLeft() const { return origin + localFrontTopLeft; }
        Vec3 frontTopRight() const { return origin + localFrontTopRight; }
        Vec3 frontBottomLeft() const { return origin + localFrontBottomLeft; }
        Vec3 frontBottomRight() const { return origin + localFrontBottomRight; }
        Vec3 backTopLeft() const { return origin + localBackTopLeft(); }
        Vec3 backTopRight() const { return origin + localBackTopRight(); }
        Vec3 backBottomLeft() const { return origin + localBackBottomLeft(); }
        Vec3 backBottomRight() const { return origin + localBackBottomRight(); }
    };

    // Replaces where lines go; an empty sink drops them. Returns the previous one.
    static LineSink SetLineSink(LineSink sink);

    // The 12 edges: the front face, the back face, then the four joining edges.
    static void DrawBox(const Box& box, Color color, float duration);
    static void DrawBox(Vec3 origin, Vec3 halfExtents, Quat orientation, Color color, float duration);
    // Start and end boxes joined corner to corner (with the duration); both boxes for one frame.
    static void DrawBoxCastBox(Vec3 origin, Vec3 halfExtents, Quat orientation, Vec3 direction, float distance,
                               Color color, float duration);
    // The box where a sweep hit, for one frame.
    static void DrawBoxCastOnHit(Vec3 origin, Vec3 halfExtents, Quat orientation, Vec3 direction, float hitDistance,
                                 Color color);
    // origin + the normalised direction x the distance; the origin for a (near) zero direction.
    static Vec3 CastCenterOnCollision(Vec3 origin, Vec3 direction, float hitDistance);
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Quat rotation);

private:
    static void DrawLine(Vec3 from, Vec3 to, Color color, float duration);
};

}  // namespace Corvana::Debugging
