#pragma once
// Position, rotation, scale and rectangle of one object, and its place among its siblings. Local
// values are stored; world values are derived through the parent chain. The depth z is kept exactly
// as written and never decides the draw order (child order does).

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3(p, localPosition_.z)); }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    float localRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float z) { SetLocalEulerAngles({localEuler_.x, localEuler_.y, z}); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    // Rectangle size in this object's own units (canvas units under a canvas) and its pivot (0..1).
    Vec2 sizeDelta() const { return size_; }
    void SetSizeDelta(Vec2 s);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    void SetPosition(Vec2 world) { SetPosition(Vec3(world, position().z)); }
    // World rotation about z (degrees); the x and y angles of the chain are kept but not composed.
    float rotationZ() const;
    void SetRotationZ(float worldZ);
    // Product of the scales up the chain (rotation ignored, as a 2D game needs).
    Vec3 lossyScale() const;

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    Transform* parent() const { return parent_; }
    // keepWorld: the world position, rotation and scale stay as they were.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // An index at or past the end makes this the last child; a negative one the first.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Direct child by exact name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every local change of this transform; lets systems notice moves cheaply.
    uint32_t version() const { return version_; }
    // Bumped whenever the world pose may have changed: a local change of this transform or of an
    // ancestor, or a new parent. Reading it brings the cached world pose up to date.
    uint32_t worldVersion() const {
        if (worldDirty_) Refresh();
        return worldVersion_;
    }

  private:
    friend class World;
    friend class SceneLoader;
    // The world pose, composed from the root down and cached until this transform or an ancestor
    // changes. Clean transforms only have clean ancestors, so a dirty one has dirty descendants.
    struct WorldPose {
        Affine2 m;
        float z = 0;
        Vec3 scale{1, 1, 1};
        float rotZ = 0;  // degrees
    };
    const WorldPose& Pose() const {
        if (worldDirty_) Refresh();
        return pose_;
    }
    void Refresh() const;
    void Changed();
    // Marks this transform and its subtree for recomputing (stops at parts already marked).
    void InvalidateWorld();
    std::vector<Transform*>& SiblingList();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    // Next to the parent: what a per-frame "has it moved" check reads lies on one cache line.
    uint32_t version_ = 0;
    mutable uint32_t worldVersion_ = 0;
    mutable bool worldDirty_ = true;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    mutable WorldPose pose_;
};

}  // namespace clover
