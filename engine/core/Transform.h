#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// The world pose is cached: a change marks the transform and everything below it dirty, and the
// next read recomputes only the dirty chain, so items that do not move cost nothing per frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zel::engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        LocalChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        LocalChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        LocalChanged();
    }
    // Degrees, each in [0, 360).
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation_ = math::Euler(degrees);
        LocalChanged();
    }
    // Position, rotation and scale at once (one invalidation).
    void SetLocalPose(Vec3 position, Quat rotation, Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    // Product of the scales up the chain (rotation ignored).
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * math::Right(); }
    Vec3 Up() const { return Rotation() * math::Up(); }
    Vec3 Forward() const { return Rotation() * math::Forward(); }

    // About an own axis: rotation = rotation * q; about a world axis: rotation = q * rotation.
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = math::Up());

    // Cached; recomputed after this transform or an ancestor changed.
    const Mat4& LocalToWorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    // Grows whenever the world pose may have changed (a change here or above); a reader that kept
    // the value it last saw knows whether to look again.
    std::uint64_t WorldVersion() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    Transform* Parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    // The one path resolver (screens, template references, animation curves): "a/b/c" names
    // children step by step (among same-named siblings the first whose rest of the path resolves);
    // empty segments are skipped, so "" is this transform itself. A segment "#id" is the first
    // object below, in child order, that the template this transform belongs to (or, for the root
    // of a template instance, the template it is the root of) gave that id; ids of templates nested
    // deeper are found through their own roots ("#page/#content").
    Transform* Find(std::string_view path) const;

    // Template-local ids, set by UI templates as they build: the id, the template instance the
    // object belongs to, and the instance it is the root of (0: none).
    void SetTemplateId(std::string id, std::uint32_t scope);
    void SetTemplateScope(std::uint32_t scope);
    void SetOpensTemplateScope(std::uint32_t scope);
    const std::string& TemplateId() const;
    std::uint32_t TemplateScope() const { return identity_ ? identity_->scope : 0; }
    std::uint32_t OpensTemplateScope() const { return identity_ ? identity_->opens : 0; }
    // A scope number no template instance has used yet.
    static std::uint32_t NewTemplateScope() { return ++lastTemplateScope_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* Root();
    bool IsChildOf(const Transform* other) const;

    // Change counters, so that caches of poses (UI layout, draw data) notice changes without a
    // callback: Revision grows with every change of this transform's own local pose or parent (not
    // with changes above it); HierarchyRevision with every re-parenting or sibling move anywhere.
    std::uint32_t Revision() const { return revision_; }
    static std::uint64_t HierarchyRevision() { return hierarchyRevision_; }
    static void NoteHierarchyChanged() { ++hierarchyRevision_; }
    // Grows whenever what lies below this transform changes its make-up: a child added, removed or
    // moved among its siblings anywhere below, an object below switched on or off, or a change a
    // component notes (NoteSubtreeChanged). Poses do not count.
    std::uint64_t SubtreeRevision() const { return subtreeRevision_; }
    // Counts a change of make-up at this transform, for it and every transform above it.
    void NoteSubtreeChanged();

private:
    friend class GameObject;
    friend class Engine;
    // Marks this transform and its subtree dirty; a dirty transform's subtree is dirty already.
    void MarkDirty();
    // This transform's own local pose changed.
    void LocalChanged() {
        ++revision_;
        MarkDirty();
    }
    void Refresh() const;
    const Transform* FindPath(std::string_view path) const;
    const Transform* FindId(std::string_view id, std::uint32_t scope) const;

    // Held apart: few objects carry an id.
    struct TemplateIdentity {
        std::string id;
        std::uint32_t scope = 0;
        std::uint32_t opens = 0;
    };
    TemplateIdentity& Identity();

    GameObject& owner_;
    std::unique_ptr<TemplateIdentity> identity_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    // World-pose cache. Invariant: when a transform is dirty, so is everything below it.
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable Mat4 localToWorld_{1};
    mutable Mat4 worldToLocal_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 lossyScale_{1};
    mutable std::uint64_t worldVersion_ = 0;
    std::uint32_t revision_ = 0;
    std::uint64_t subtreeRevision_ = 0;
    static inline std::uint64_t hierarchyRevision_ = 0;
    static inline std::uint32_t lastTemplateScope_ = 0;
};

}  // namespace zel::engine
