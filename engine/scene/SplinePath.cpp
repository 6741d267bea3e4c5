/*
 * Turns a share of a path's length into a world-space point or heading and places followers there.
 * A query reduces the share with Share, looks it up in a table of cumulative lengths and evaluates
 * one spline segment at the parameter found. The table is filled lazily from const queries and is
 * tied to version_, so a setter just raises that counter. Path and follower refer to each other
 * weakly, and the follower's code keeps both ends in step. A changed path does not move its
 * followers; Apply has to be called for that.
 */
#include "engine/scene/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace zel::engine {

namespace {

// Samples per segment of the length table; enough that the share of the length is off by well
// under a percent on the gentle curves of a camera track.
constexpr int kSamplesPerSegment = 32;

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 this gives p1 and at t = 1 it gives p2; the slopes there are (p2 - p0) / 2 and (p3
    // - p1) / 2, so neighbouring segments join without a kink.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void SplinePath::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ++version_;
}

void SplinePath::SetClosed(bool closed) {
    closed_ = closed;
    ++version_;
}

int SplinePath::SegmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // Four points give three segments when open and four when closed, the extra one leading back
    // to the first point.
    return closed_ ? n : n - 1;
}

Vec3 SplinePath::Segment(int segment, float t) const {
    const int n = static_cast<int>(points_.size());
    // An open path repeats its end points; a closed one wraps round.
    auto at = [&](int i) {
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 4, i = -1 gives -1, then 3, the last point. Needs at least one point.
        if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
        return points_[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

void SplinePath::Rebuild() const {
    // version_ starts at 1 and tableVersion_ at 0, so the first query builds the table.
    if (tableVersion_ == version_) return;
    tableVersion_ = version_;
    // Cleared before the early return, so that Length gives 0 once the points are gone.
    table_.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    table_.reserve(static_cast<std::size_t>(segments * kSamplesPerSegment + 1));
    table_.push_back(0);
    float total = 0;
    Vec3 previous = Segment(0, 0);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = Segment(s, static_cast<float>(k) / kSamplesPerSegment);
            // Adds up straight chords between samples; the entry for step k of segment s lands at
            // s * 32 + k.
            total += glm::length(p - previous);
            table_.push_back(total);
            previous = p;
        }
    }
}

float SplinePath::Length() const {
    Rebuild();
    return table_.empty() ? 0.0f : table_.back();
}

Vec3 SplinePath::LocalAt(double percent) const {
    if (points_.size() == 1) return points_.front();
    Rebuild();
    // Callers rule out an empty path and a single point has returned above, so there is at least
    // one segment and the table holds 33 entries or more.
    const float total = table_.back();
    const std::size_t samples = table_.size() - 1;
    std::size_t index = 0;
    float local = 0;
    if (total > 0) {
        const float target = static_cast<float>(percent) * total;
        // The first sample whose length reaches the target, and how far into it.
        const auto it = std::lower_bound(table_.begin() + 1, table_.end(), target);
        // Steps back from the sample found to the start of its interval; the cap covers a search
        // that ran off the end. With lengths 0, 1, 3 and target 2 the search finds entry 2, so
        // index is 1 and local (2 - 1) / 2 = 0.5.
        index = std::min<std::size_t>(static_cast<std::size_t>(it - table_.begin()) - 1, samples - 1);
        const float span = table_[index + 1] - table_[index];
        local = span > 0 ? std::clamp((target - table_[index]) / span, 0.0f, 1.0f) : 0.0f;
    } else {
        // Every point in one place: the parameter is the share.
        const double at = std::clamp(percent, 0.0, 1.0) * static_cast<double>(samples);
        // At a share of 1 the cap keeps the last interval and local becomes 1, the path's end.
        index = std::min<std::size_t>(static_cast<std::size_t>(at), samples - 1);
        local = static_cast<float>(at - static_cast<double>(index));
    }
    const int segment = static_cast<int>(index) / kSamplesPerSegment;
    // Index 40 with local 0.5 is segment 1 at t = (8 + 0.5) / 32, about 0.266.
    const float t = (static_cast<float>(index % kSamplesPerSegment) + local) / kSamplesPerSegment;
    return Segment(segment, t);
}

namespace {

double Share(double percent, bool closed) {
    if (!std::isfinite(percent)) return 0;
    if (closed) {
        // 1.25 becomes 0.25 and -0.25 becomes 0.75.
        const double wrapped = percent - std::floor(percent);
        // 1 stays the end of the loop rather than wrapping to its start.
        return (percent > 0 && wrapped == 0) ? 1.0 : wrapped;
    }
    return std::clamp(percent, 0.0, 1.0);
}

}  // namespace

Vec3 SplinePath::EvaluatePosition(double percent) const {
    const Transform& t = GetTransform();
    if (points_.empty()) return t.Position();
    return t.TransformPoint(LocalAt(Share(percent, closed_)));
}

Vec3 SplinePath::EvaluateDirection(double percent) const {
    const Transform& t = GetTransform();
    if (SegmentCount() == 0 || Length() <= 0) return t.Forward();
    // A central difference, one-sided at the ends of an open path.
    constexpr double kStep = 1e-3;
    const double p = Share(percent, closed_);
    double a = p - kStep, b = p + kStep;
    if (!closed_) {
        a = std::max(0.0, a);
        b = std::min(1.0, b);
    }
    // Taken between world-space points, so the object's rotation and scale count. On a closed path
    // Share carries the step over the seam: p = 0 compares 0.999 with 0.001.
    const Vec3 d = t.TransformPoint(LocalAt(Share(b, closed_))) - t.TransformPoint(LocalAt(Share(a, closed_)));
    const Vec3 n = math::Normalize(d);
    return n == Vec3(0) ? t.Forward() : n;
}

SplineFollower* SplinePath::FirstFollower() const {
    for (const WeakRef<SplineFollower>& f : followers_)
        if (SplineFollower* follower = f.Get()) return follower;
    return nullptr;
}

std::vector<SplineFollower*> SplinePath::Followers() const {
    std::vector<SplineFollower*> out;
    for (const WeakRef<SplineFollower>& f : followers_)
        if (SplineFollower* follower = f.Get()) out.push_back(follower);
    return out;
}

SplineFollower::~SplineFollower() {
    if (SplinePath* path = path_.Get()) std::erase(path->followers_, WeakRef<SplineFollower>(this));
}

void SplineFollower::SetPath(SplinePath* path) {
    // Leaving first keeps a single entry per follower; setting the same path again moves it to the
    // end of the list.
    if (SplinePath* old = path_.Get()) std::erase(old->followers_, WeakRef<SplineFollower>(this));
    path_ = path;
    if (path) path->followers_.emplace_back(this);
    Apply();
}

void SplineFollower::SetPercent(double percent) {
    // Clamped for closed paths too: 1.25 stops at the end here, while EvaluatePosition would wrap
    // it to 0.25.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
    Apply();
}

void SplineFollower::Apply() {
    const SplinePath* path = path_.Get();
    if (!path) return;
    Transform& t = GetTransform();
    t.SetPosition(path->EvaluatePosition(percent_));
    if (applyRotation) t.SetRotation(math::LookRotation(path->EvaluateDirection(percent_)));
}

}  // namespace zel::engine
