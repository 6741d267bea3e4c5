#pragma once
// A smooth path through control points (a Catmull-Rom spline in the object's space, open or
// closed) measured by length, and the followers that ride it: a follower's percentage (0..1) is
// the share of the path's length from its start, and setting it moves the follower's object there.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zel::engine {

class SplineFollower;

class SplinePath : public Component {
public:
    // Control points in the object's space; the path passes through every one.
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    bool Closed() const { return closed_; }
    // A closed path runs from the last point back to the first.
    void SetClosed(bool closed);

    // The point and direction of travel at a share of the length (clamped to 0..1; wrapped for a
    // closed path), in world space. Without points: the object's position; with one: that point.
    Vec3 EvaluatePosition(double percent) const;
    Vec3 EvaluateDirection(double percent) const;
    // Length in the object's space.
    float Length() const;

    // Followers on this path, in the order they joined; the first one is what the zoom track takes.
    SplineFollower* FirstFollower() const;
    std::vector<SplineFollower*> Followers() const;

    // Grows with every change of the points or the closed flag.
    std::uint64_t Version() const { return version_; }

private:
    friend class SplineFollower;
    void Rebuild() const;
    Vec3 LocalAt(double percent) const;
    Vec3 Segment(int segment, float t) const;
    int SegmentCount() const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::uint64_t version_ = 1;
    std::vector<WeakRef<SplineFollower>> followers_;
    // Cumulative length at evenly spaced parameters of every segment, rebuilt on change.
    mutable std::vector<float> table_;
    mutable std::uint64_t tableVersion_ = 0;
};

// Rides a path: its percentage places the object (position, and rotation along the path when asked).
class SplineFollower : public Component {
public:
    ~SplineFollower() override;

    SplinePath* Path() const { return path_.Get(); }
    // Joins the path (leaving the old one) and moves to the current percentage on it.
    void SetPath(SplinePath* path);

    double GetPercent() const { return percent_; }
    // Clamped to 0..1; moves the object at once.
    void SetPercent(double percent);

    // Whether the object also turns to face along the path (off: only its position follows).
    bool applyRotation = false;

    // Places the object at the current percentage (after the path changed).
    void Apply();

private:
    WeakRef<SplinePath> path_;
    double percent_ = 0;
};

}  // namespace zel::engine
