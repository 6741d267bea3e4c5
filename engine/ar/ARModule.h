#pragma once
// The AR framework as scene components: a session, its origin (the root of the AR camera, whose
// scale sets how many scene units span one metre), plane detection with its tracked planes, and
// ray casts from screen points against those planes. No camera image or tracking runs here: the
// planes a device would detect come from ARSimulation, which tests and desktop runs script.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zel::engine {

class Camera;

namespace ar {

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// What a ray cast may hit (flags).
enum class TrackableType : unsigned {
    None = 0,
    // A detected plane, only within its outline.
    PlaneWithinPolygon = 1u << 0,
    // A detected plane, anywhere on its infinite extension.
    PlaneInfinite = 1u << 1,
};
constexpr TrackableType operator|(TrackableType a, TrackableType b) {
    return static_cast<TrackableType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(TrackableType set, TrackableType flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

enum class CameraPermission { NotDetermined = -1, Denied = 0, Authorized = 1 };

// A plane the simulated surroundings hold, in session space (metres, before the origin's scale).
struct SimulatedPlane {
    Pose pose;
    // The outline in the plane's own x/z, counter-clockwise or clockwise.
    std::vector<Vec2> boundary;
};

// The simulated surroundings: the planes a detecting session finds and the camera permission
// the platform answers. Process-wide, like the device it stands in for.
class ARSimulation {
public:
    // Returns the plane's index.
    static int AddPlane(SimulatedPlane plane);
    static const std::vector<SimulatedPlane>& Planes();
    // Frames a detecting plane manager takes to find a plane (default 1).
    static void SetDetectionFrames(int frames);
    static int DetectionFrames();
    static void SetCameraPermission(CameraPermission permission);
    static CameraPermission GetCameraPermission();
    // No planes, permission not determined, detection after one frame.
    static void Reset();
};

// The AR session: while enabled (and AR is available) the device tracks.
class ARSessionComponent : public Component {
public:
    // Drops what was tracked: every plane manager in the scene forgets its planes.
    void Reset();
};

// Root of the AR camera; the scale of its transform is the scene units per metre.
class ARSessionOrigin : public Component {
public:
    void OnCreated() override;
    // The AR camera: the first camera among the origin's children (found at creation; may be set).
    Camera* camera = nullptr;
};

// A detected plane, made by the plane manager as a child of the session origin.
class ARPlane : public Component {
public:
    std::uint64_t trackableId = 0;
    // The outline in the plane's own x/z (the plane's up is its normal).
    std::vector<Vec2> boundary;
    // Index of the simulated plane it tracks.
    int sourceIndex = -1;

    Vec3 Normal() const;
    // Whether a point in the plane's own x/z lies within the outline (a point on an edge counts as inside).
    bool ContainsLocal(Vec2 point) const;
};

// Plane detection on the session origin: while enabled, finds the surroundings' planes and
// keeps them as trackables.
class ARPlaneManager : public Component {
public:
    // The template each found plane's object is made from (empty: a bare object); when it has a
    // mesh filter, the filter gets the plane's outline as a flat mesh.
    std::string planeTemplate;

    void OnFrame() override;
    void OnDestroyed() override;

    // Tracked planes in the order found (a plane destroyed elsewhere drops out).
    std::vector<ARPlane*> trackables() const;
    int trackablesCount() const;
    // Destroys every tracked plane (a session reset); the surroundings' planes are found again.
    void ClearTrackables();

private:
    GameObject* MakePlaneObject();
    static void ApplyOutlineMesh(ARPlane& plane);

    std::vector<WeakRef<ARPlane>> planes_;
    // Frames each simulated plane has been in view while detecting.
    std::vector<int> seenFrames_;
    std::uint64_t nextId_ = 1;
};

struct ARRaycastHit {
    Pose pose;
    // Along the ray, in scene units.
    float distance = 0;
    ARPlane* trackable = nullptr;
};

// Ray casts from screen points through the AR camera against the tracked planes.
class ARRaycastManager : public Component {
public:
    // Fills `hits` (cleared first) nearest first; true when there is at least one. The hit's
    // rotation is the plane's.
    bool Raycast(Vec2 screenPoint, std::vector<ARRaycastHit>& hits, TrackableType types = TrackableType::PlaneWithinPolygon) const;
};

}  // namespace ar
}  // namespace zel::engine
