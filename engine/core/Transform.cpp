/*
 * Maintains a tree of transforms whose local pose is the source and whose world pose is a cache
 * derived from it. Setters, including those taking world values, end up writing local values and
 * marking the subtree dirty; getters call Refresh, which recomputes ancestors before descendants.
 * Re-parenting and sibling moves edit the child lists and also raise the change counters that
 * outside caches compare. Path lookup walks the same child lists, by name or by template id.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zel::engine {

void Transform::MarkDirty() {
    // Relies on the subtree of a dirty transform being dirty already. Several changes between two
    // reads therefore walk the subtree once and raise worldVersion_ once.
    if (worldDirty_) return;
    worldDirty_ = true;
    inverseDirty_ = true;
    ++worldVersion_;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::NoteSubtreeChanged() {
    for (Transform* t = this; t; t = t->parent_) ++t->subtreeRevision_;
}

void Transform::Refresh() const {
    // A clean transform has only clean ancestors, so this one flag is enough to trust the cache.
    if (!worldDirty_) return;
    // Translation * rotation * scale, composed directly: the rotation's columns scaled, the
    // translation as the last column.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    if (parent_) {
        // The parent must be current before its matrix is used; cleaning it first also keeps a
        // clean transform from sitting below a dirty one.
        parent_->Refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPose(Vec3 position, Quat rotation, Vec3 scale) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    localScale_ = scale;
    LocalChanged();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

const Mat4& Transform::WorldToLocalMatrix() const {
    Refresh();
    // The inverse has its own flag, so its cost falls only on callers that ask for it after a
    // change.
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

std::uint64_t Transform::WorldVersion() const {
    // Reading cleans the transform, so the next change counts again.
    Refresh();
    return worldVersion_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(Vec3 world) {
    // Undoes the parent's whole world matrix: under an unrotated parent at x = 10 with scale 2,
    // world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    LocalChanged();
}

Quat Transform::Rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    world = glm::normalize(world);
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing stops
    // rounding drift from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
    LocalChanged();
}

Vec3 Transform::LossyScale() const {
    Refresh();
    return lossyScale_;
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * math::AngleAxis(degrees, axis));
        LocalChanged();
    } else {
        SetRotation(math::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - Position();
    // A target this close gives no usable direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 1)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // IsChildOf looks at every depth, so a grandchild is refused as parent too. A null parent is
    // allowed and detaches the transform.
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Activity and world pose are read before any link changes, since afterwards they would
    // reflect the new parent.
    bool wasActive = owner_.IsActiveInHierarchy();
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The old chain is counted here, while it is still known; the call after linking counts
        // this transform and the new chain.
        parent_->NoteSubtreeChanged();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Detaching to no parent leaves the object in the scene it had.
        owner_.scene_ = parent_->owner_.scene_;
    }
    NoteSubtreeChanged();
    ++revision_;
    ++hierarchyRevision_;
    owner_.RefreshHierarchyActivity();
    // Needed even when the local values stay: the same local pose under another parent gives
    // another world pose.
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
        // Divides out the new parent's scale: world scale 6 under a parent scale of 3 gives local
        // 2. An axis the parent flattens to 0 gets 0 instead of a division by zero.
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0, parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        LocalChanged();
    }
    // Comes last, so that whatever the engine does in response sees the final parent and pose.
    if (Engine::HasCurrent()) Engine::Get().ActivationChanged(owner_, wasActive);
}

Transform* Transform::Find(std::string_view path) const { return const_cast<Transform*>(FindPath(path)); }

const Transform* Transform::FindPath(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return this;
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (head.starts_with('#')) {
        // The root of a template instance searches the ids of the instance it opens; other
        // transforms search the one they belong to.
        const std::uint32_t scope = OpensTemplateScope() ? OpensTemplateScope() : TemplateScope();
        const Transform* found = FindId(head.substr(1), scope);
        // Only the first object with the id is tried. Named segments below differ: if the first
        // "a" has no "b", "a/b" goes on to the next sibling named "a".
        return found ? found->FindPath(rest) : nullptr;
    }
    for (const Transform* child : children_)
        if (child->owner_.Name() == head)
            if (const Transform* found = child->FindPath(rest)) return found;
    return nullptr;
}

const Transform* Transform::FindId(std::string_view id, std::uint32_t scope) const {
    // Objects given just a scope have an empty id and would otherwise match.
    if (id.empty()) return nullptr;
    for (const Transform* child : children_) {
        if (child->identity_ && child->identity_->scope == scope && child->identity_->id == id) return child;
        // Descends into children of other scopes as well, because objects of the wanted scope may
        // sit beneath them.
        if (const Transform* found = child->FindId(id, scope)) return found;
    }
    return nullptr;
}

Transform::TemplateIdentity& Transform::Identity() {
    if (!identity_) identity_ = std::make_unique<TemplateIdentity>();
    return *identity_;
}

void Transform::SetTemplateId(std::string id, std::uint32_t scope) {
    TemplateIdentity& identity = Identity();
    identity.id = std::move(id);
    identity.scope = scope;
}

void Transform::SetTemplateScope(std::uint32_t scope) {
    // Scope 0 is already the answer for an object without an identity, so none is allocated for
    // it.
    if (identity_ || scope) Identity().scope = scope;
}

void Transform::SetOpensTemplateScope(std::uint32_t scope) { Identity().opens = scope; }

const std::string& Transform::TemplateId() const {
    static const std::string none;
    return identity_ ? identity_->id : none;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions with this transform taken out. Moving A in A, B, C to 2 gives B,
    // C, A; SetAsLastSibling passes 3, which is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++hierarchyRevision_;
    parent_->NoteSubtreeChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->ChildCount());
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here, and null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace zel::engine
