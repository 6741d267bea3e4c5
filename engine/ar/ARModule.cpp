/*
 * Turns a scripted list of planes into tracked plane objects and answers ray casts from screen
 * points against them. The surroundings are one process-wide state that each plane manager reads
 * every frame, counting frames per plane until the set number is reached and a child object with
 * an ARPlane is made. A ray cast takes the camera from the session origin and the planes from the
 * manager, both on its own object, and finds nothing when one is missing. A plane's position in
 * the simulated list ties its frame count to its sourceIndex.
 */
#include "engine/ar/ARModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"

namespace zel::engine::ar {
namespace {

struct SimulationState {
    std::vector<SimulatedPlane> planes;
    int detectionFrames = 1;
    CameraPermission permission = CameraPermission::NotDetermined;
};

SimulationState& Sim() {
    static SimulationState state;
    return state;
}

}  // namespace

int ARSimulation::AddPlane(SimulatedPlane plane) {
    Sim().planes.push_back(std::move(plane));
    return static_cast<int>(Sim().planes.size()) - 1;
}
const std::vector<SimulatedPlane>& ARSimulation::Planes() { return Sim().planes; }
// At least 1: with 0, the first check in OnFrame would hold for a plane not yet seen and skip it
// for good.
void ARSimulation::SetDetectionFrames(int frames) { Sim().detectionFrames = std::max(frames, 1); }
int ARSimulation::DetectionFrames() { return Sim().detectionFrames; }
void ARSimulation::SetCameraPermission(CameraPermission permission) { Sim().permission = permission; }
CameraPermission ARSimulation::GetCameraPermission() { return Sim().permission; }
void ARSimulation::Reset() { Sim() = SimulationState{}; }

void ARSessionComponent::Reset() {
    for (ARPlaneManager* manager : Engine::Get().FindAll<ARPlaneManager>(true)) manager->ClearTrackables();
}

void ARSessionOrigin::OnCreated() {
    // A camera set beforehand is kept; otherwise the first child whose search yields one ends the
    // loop.
    if (!camera) {
        for (Transform* child : GetTransform().Children()) {
            if ((camera = child->GetGameObject().GetComponentInChildren<Camera>(true))) break;
        }
    }
}

Vec3 ARPlane::Normal() const { return GetTransform().Up(); }

// Even-odd rule: each edge crossed on the way from p towards +x flips the answer, so the winding
// does not matter. For a square from -0.5 to 0.5 and p = (0, 0), just the edge at x = 0.5 lies to
// the right: one flip, inside.
bool ARPlane::ContainsLocal(Vec2 p) const {
    const std::size_t n = boundary.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = boundary[i], b = boundary[j];
        // On an edge: inside.
        const Vec2 ab = b - a, ap = p - a;
        const float cross = ab.x * ap.y - ab.y * ap.x;
        const float len2 = glm::dot(ab, ab);
        // The cross product is the distance from the edge's line times the edge's length, so the
        // tolerance grows with the edge: length 2 allows 4e-6, which is 2e-6 off the line. The dot
        // products keep p between the two ends.
        if (std::abs(cross) <= 1e-6f * std::max(len2, 1e-12f) && glm::dot(ap, ab) >= 0 && glm::dot(ap, ab) <= len2) return true;
        // A level edge fails this test, so the division below has no zero divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::vector<ARPlane*> ARPlaneManager::trackables() const {
    std::vector<ARPlane*> out;
    out.reserve(planes_.size());
    for (const auto& plane : planes_)
        if (ARPlane* p = plane.Get()) out.push_back(p);
    return out;
}

int ARPlaneManager::trackablesCount() const {
    return static_cast<int>(std::count_if(planes_.begin(), planes_.end(), [](const auto& p) { return static_cast<bool>(p); }));
}

void ARPlaneManager::ClearTrackables() {
    for (auto& plane : planes_)
        if (ARPlane* p = plane.Get()) Objects::Destroy(&p->GetGameObject());
    planes_.clear();
    seenFrames_.clear();
}

void ARPlaneManager::OnFrame() {
    const auto& planes = ARSimulation::Planes();
    if (seenFrames_.size() < planes.size()) seenFrames_.resize(planes.size(), 0);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        if (seenFrames_[i] >= ARSimulation::DetectionFrames()) continue;
        // With 3 detection frames, counts 1 and 2 stop here and 3 makes the plane; after that the
        // line above skips it.
        if (++seenFrames_[i] < ARSimulation::DetectionFrames()) continue;
        GameObject* object = MakePlaneObject();
        // A local pose under the origin, whose scale thus turns metres into scene units.
        object->GetTransform().SetLocalPose(planes[i].pose.position, planes[i].pose.rotation, Vec3(1));
        auto* plane = object->AddComponent<ARPlane>();
        plane->trackableId = nextId_++;
        plane->boundary = planes[i].boundary;
        plane->sourceIndex = static_cast<int>(i);
        ApplyOutlineMesh(*plane);
        planes_.emplace_back(plane);
    }
}

void ARPlaneManager::OnDestroyed() { planes_.clear(); }

GameObject* ARPlaneManager::MakePlaneObject() {
    TemplateRegistry& templates = Engine::Get().Templates();
    // A template name that is not registered ends in a bare object, just as an empty one does.
    GameObject* object = !planeTemplate.empty() && templates.Has(planeTemplate) ? templates.Instantiate(planeTemplate, &GetTransform()) : nullptr;
    if (!object) object = Objects::Create("ARPlane", &GetTransform());
    object->SetName("ARPlane " + std::to_string(nextId_));
    return object;
}

void ARPlaneManager::ApplyOutlineMesh(ARPlane& plane) {
    auto* filter = plane.GetGameObject().GetComponent<MeshFilter>();
    if (!filter || plane.boundary.size() < 3) return;
    auto mesh = std::make_shared<Mesh>("ARPlane outline");
    std::vector<Vec3> vertices;
    vertices.reserve(plane.boundary.size());
    for (Vec2 p : plane.boundary) vertices.push_back({p.x, 0, p.y});
    std::vector<std::uint32_t> triangles;
    // A fan around corner 0: four corners give (0, 1, 2) and (0, 2, 3).
    for (std::uint32_t i = 1; i + 1 < vertices.size(); ++i) triangles.insert(triangles.end(), {0, i, i + 1});
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    filter->SetSharedMesh(mesh);
}

bool ARRaycastManager::Raycast(Vec2 screenPoint, std::vector<ARRaycastHit>& hits, TrackableType types) const {
    hits.clear();
    const auto* origin = GetGameObject().GetComponent<ARSessionOrigin>();
    const auto* manager = GetGameObject().GetComponent<ARPlaneManager>();
    if (!origin || !origin->camera || !manager) return false;
    const Ray ray = origin->camera->ScreenPointToRay(screenPoint);
    for (ARPlane* plane : manager->trackables()) {
        const Transform& t = plane->GetTransform();
        const Vec3 normal = plane->Normal();
        const float facing = glm::dot(ray.direction, normal);
        // The ray runs along the plane: there is no single point to hit, and the division would
        // blow up.
        if (std::abs(facing) < 1e-6f) continue;
        const float distance = glm::dot(t.Position() - ray.origin, normal) / facing;
        if (distance < 0) continue;
        const Vec3 point = ray.GetPoint(distance);
        bool take = HasFlag(types, TrackableType::PlaneInfinite);
        if (!take && HasFlag(types, TrackableType::PlaneWithinPolygon)) {
            // The outline is in the plane's own unscaled x/z, so the scene point is taken back
            // there first.
            const Vec3 local = t.InverseTransformPoint(point);
            take = plane->ContainsLocal({local.x, local.z});
        }
        if (take) hits.push_back({Pose{point, t.Rotation()}, distance, plane});
    }
    // Stable, so planes at the same distance keep the order in which they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
    return !hits.empty();
}

}  // namespace zel::engine::ar
