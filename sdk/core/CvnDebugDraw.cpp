/*
 * Turns boxes and box sweeps into line segments and hands each one to a single process-wide
 * callback. A box is built from a centre and half extents, optionally rotated, and stores only its
 * front corners. The drawing calls read the eight world-space corners from it and send pairs of
 * them through DrawLine, the one place that calls the callback. The two sweep calls first work out
 * where the moved box stands, then reuse the plain box drawing.
 */
#include "sdk/core/CvnDebugDraw.h"

#include <mutex>

namespace Corvana::Debugging {

namespace {
CvnDebugDraw::LineSink& Sink() {
    static CvnDebugDraw::LineSink sink;
    return sink;
}
}  // namespace

// Half extents (1, 2, 3) give a front top left of (-1, 2, -3); its negation (1, -2, 3) is the back
// bottom right.
CvnDebugDraw::Box::Box(Vec3 o, Vec3 h)
    : localFrontTopLeft(-h.x, h.y, -h.z),
      localFrontTopRight(h.x, h.y, -h.z),
      localFrontBottomLeft(-h.x, -h.y, -h.z),
      localFrontBottomRight(h.x, -h.y, -h.z),
      origin(o) {}

CvnDebugDraw::Box::Box(Vec3 o, Vec3 h, Quat orientation) : Box(o, h) { Rotate(orientation); }

// Turning four corners is enough: the back ones are read as negations, and a rotation of -v equals
// the negated rotation of v. Calls add up, since each one turns the corners already stored.
void CvnDebugDraw::Box::Rotate(Quat orientation) {
    localFrontTopLeft = orientation * localFrontTopLeft;
    localFrontTopRight = orientation * localFrontTopRight;
    localFrontBottomLeft = orientation * localFrontBottomLeft;
    localFrontBottomRight = orientation * localFrontBottomRight;
}

CvnDebugDraw::LineSink CvnDebugDraw::SetLineSink(LineSink sink) {
    LineSink previous = std::move(Sink());
    // Assigned only after the old callback has been moved out, as a moved-from std::function has
    // no specified content.
    Sink() = std::move(sink);
    return previous;
}

void CvnDebugDraw::DrawLine(Vec3 from, Vec3 to, Color color, float duration) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (Sink()) Sink()(from, to, color, duration);
}

void CvnDebugDraw::DrawBox(const Box& b, Color color, float duration) {
    DrawLine(b.frontTopLeft(), b.frontTopRight(), color, duration);
    DrawLine(b.frontTopRight(), b.frontBottomRight(), color, duration);
    DrawLine(b.frontBottomRight(), b.frontBottomLeft(), color, duration);
    DrawLine(b.frontBottomLeft(), b.frontTopLeft(), color, duration);
    DrawLine(b.backTopLeft(), b.backTopRight(), color, duration);
    DrawLine(b.backTopRight(), b.backBottomRight(), color, duration);
    DrawLine(b.backBottomRight(), b.backBottomLeft(), color, duration);
    DrawLine(b.backBottomLeft(), b.backTopLeft(), color, duration);
    DrawLine(b.frontTopLeft(), b.backTopLeft(), color, duration);
    DrawLine(b.frontTopRight(), b.backTopRight(), color, duration);
    DrawLine(b.frontBottomRight(), b.backBottomRight(), color, duration);
    DrawLine(b.frontBottomLeft(), b.backBottomLeft(), color, duration);
}

void CvnDebugDraw::DrawBox(Vec3 origin, Vec3 halfExtents, Quat orientation, Color color, float duration) {
    DrawBox(Box(origin, halfExtents, orientation), color, duration);
}

void CvnDebugDraw::DrawBoxCastBox(Vec3 origin, Vec3 halfExtents, Quat orientation, Vec3 direction, float distance,
                                  Color color, float duration) {
    // Unit length makes the distance count in world units: direction (0, 0, 2) with distance 5
    // moves the end box by 5, not 10.
    direction = zel::engine::math::Normalize(direction);
    Box start(origin, halfExtents, orientation);
    Box end(origin + direction * distance, halfExtents, orientation);
    DrawLine(start.backBottomLeft(), end.backBottomLeft(), color, duration);
    DrawLine(start.backBottomRight(), end.backBottomRight(), color, duration);
    DrawLine(start.backTopLeft(), end.backTopLeft(), color, duration);
    DrawLine(start.backTopRight(), end.backTopRight(), color, duration);
    DrawLine(start.frontTopLeft(), end.frontTopLeft(), color, duration);
    DrawLine(start.frontTopRight(), end.frontTopRight(), color, duration);
    DrawLine(start.frontBottomLeft(), end.frontBottomLeft(), color, duration);
    DrawLine(start.frontBottomRight(), end.frontBottomRight(), color, duration);
    DrawBox(start, color, 0);
    DrawBox(end, color, 0);
}

void CvnDebugDraw::DrawBoxCastOnHit(Vec3 origin, Vec3 halfExtents, Quat orientation, Vec3 direction, float hitDistance,
                                    Color color) {
    DrawBox(CastCenterOnCollision(origin, direction, hitDistance), halfExtents, orientation, color, 0);
}

CvnDebugDraw::Vec3 CvnDebugDraw::CastCenterOnCollision(Vec3 origin, Vec3 direction, float hitDistance) {
    // Normalising a zero vector would divide by zero and spread NaN into every corner.
    if (glm::length(direction) <= 1e-5f) return origin;
    return origin + glm::normalize(direction) * hitDistance;
}

CvnDebugDraw::Vec3 CvnDebugDraw::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Quat rotation) {
    // The rotation acts about zero, so the pivot is subtracted first and added back afterwards.
    return pivot + rotation * (point - pivot);
}

}  // namespace Corvana::Debugging
