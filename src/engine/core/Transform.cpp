/*
 * Keeps an object's place in the tree and derives its world pose from local values on demand.
 * Setters that move an object go through Changed, which marks it and its subtree dirty; the next
 * read through Pose or worldVersion calls Refresh, which composes the parent's pose with the local
 * values. The scheme rests on one rule: below a dirty transform everything is dirty, so marking
 * may stop there. World setters convert their input to local values through the parent's pose, and
 * reparenting also edits the sibling lists and tells the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace clover {

// Pose on the parent refreshes it first if needed, so the recursion climbs only to the nearest
// clean ancestor. Angles are added without wrapping: 270 under a parent at 180 gives 450.
void Transform::Refresh() const {
    const Affine2 local = LocalMatrix();
    if (!parent_) {
        pose_.m = local;
        pose_.z = localPosition_.z;
        pose_.scale = localScale_;
        pose_.rotZ = localEuler_.z;
    } else {
        const WorldPose& p = parent_->Pose();
        pose_.m = p.m * local;
        // Depth is scaled by the parent but not rotated: local z 3 under a parent at z 5 with z
        // scale 2 gives 11.
        pose_.z = p.z + p.scale.z * localPosition_.z;
        pose_.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y,
                       p.scale.z * localScale_.z};
        pose_.rotZ = p.rotZ + localEuler_.z;
    }
    worldDirty_ = false;
}

// A dirty transform was already counted in worldVersion_ and nobody has read its pose since, so a
// second bump would tell readers nothing.
void Transform::InvalidateWorld() {
    if (worldDirty_) return;
    // Iterative: a deep or wide subtree costs no stack.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->worldDirty_ = true;
        ++t->worldVersion_;
        for (Transform* c : t->children_)
            if (!c->worldDirty_) stack.push_back(c);
    }
}

// The local version is bumped even when the pose is already dirty, because it counts local changes
// only. A childless transform is marked directly, which avoids allocating the stack.
void Transform::Changed() {
    ++version_;
    if (worldDirty_) return;
    if (children_.empty()) {
        worldDirty_ = true;
        ++worldVersion_;
        return;
    }
    InvalidateWorld();
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;  // the same value is no change: nothing to redo or redraw
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    if (e == localEuler_) return;  // the same value is no change: nothing to redo or redraw
    localEuler_ = e;
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;  // the same value is no change: nothing to redo or redraw
    localScale_ = s;
    Changed();
}
void Transform::SetSizeDelta(Vec2 s) {
    if (s == size_) return;  // the same value is no change: nothing to redo or redraw
    size_ = s;
    // Size does not enter the pose, so only the local version moves and the cached world values
    // stay valid.
    ++version_;
}
void Transform::SetPivot(Vec2 p) {
    if (p == pivot_) return;  // the same value is no change: nothing to redo or redraw
    pivot_ = p;
    ++version_;
}

Affine2 Transform::LocalMatrix() const {
    // Most transforms are never turned: no sine and cosine for them.
    if (localEuler_.z == 0.0f)
        return {localScale_.x, 0, 0, localScale_.y, localPosition_.x, localPosition_.y};
    return Affine2::TRS(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
}

Affine2 Transform::WorldMatrix() const {
    return Pose().m;
}

Vec3 Transform::position() const {
    const WorldPose& w = Pose();
    return {w.m.tx, w.m.ty, w.z};
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    // The point goes through the inverse of the parent's matrix, and z undoes the formula in
    // Refresh. With a parent z scale near zero the division is skipped and the plain difference is
    // stored.
    const WorldPose& pw = parent_->Pose();
    Vec2 xy = pw.m.Inverse().Apply(world.xy());
    float z = std::fabs(pw.scale.z) > 1e-9f ? (world.z - pw.z) / pw.scale.z : world.z - pw.z;
    SetLocalPosition(Vec3(xy, z));
}

float Transform::rotationZ() const {
    return Pose().rotZ;
}

void Transform::SetRotationZ(float worldZ) {
    float parentZ = parent_ ? parent_->rotationZ() : 0.0f;
    SetLocalRotationZ(worldZ - parentZ);
}

Vec3 Transform::lossyScale() const {
    return Pose().scale;
}

// Roots have no parent to list them, so their order lives in the world's root list.
std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : owner_.world().rootList();
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        owner_.world().log().Error("SetParent: \"{}\" cannot become a child of its own descendant",
                                   owner_.name());
        return;
    }
    // Reading the pose now also leaves this transform clean, so InvalidateWorld below does not
    // return early and reaches the whole subtree.
    const WorldPose before = Pose();
    // A detached root is in no list until it is committed, so there is nothing to remove it from.
    const bool listed = owner_.inScene_ || parent_;
    if (listed) {
        auto& list = SiblingList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = newParent;
    if (parent_ || owner_.inScene_) SiblingList().push_back(this);
    if (keepWorld) {
        const WorldPose p = parent_ ? parent_->Pose() : WorldPose{};
        Vec2 xy = p.m.Inverse().Apply({before.m.tx, before.m.ty});
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        // The fields are written directly so that the move counts as one version step. World z 10
        // under a parent at z 4 with z scale 2 becomes local z 3.
        localPosition_ = {xy.x, xy.y, div(before.z - p.z, p.scale.z)};
        localScale_ = {div(before.scale.x, p.scale.x), div(before.scale.y, p.scale.y),
                       div(before.scale.z, p.scale.z)};
        localEuler_.z = before.rotZ - p.rotZ;
    }
    ++version_;
    InvalidateWorld();
    // The new parent may be inactive, so the world must work out again which components are live.
    owner_.world().OnParentChanged(owner_);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    // Removing first means the index counts the other siblings: of four, index 9 is clamped to 3
    // and lands last.
    list.erase(it);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    ++version_;
}

// Each level takes the first child with the name and never goes back to try a namesake. An empty
// path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* at = this;
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        nameOrPath =
            slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace clover
