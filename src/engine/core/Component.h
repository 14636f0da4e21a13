#pragma once
// Base of every behaviour. The World calls the lifecycle hooks; data reaches a component only
// through the fields and operations its type describes (see TypeRegistry).

#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace clover {

class Collider2D;
class World;
struct ComponentBucket;
struct TypeInfo;

class Component : public Entity {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

    // Lifecycle. Awake: the first time the object is active. OnEnable/OnDisable: each time the
    // component starts or stops taking part. Start: before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Runs once after loading, before Awake: checks settings and writes error lines only.
    virtual void OnValidate() {}

    // Physics callbacks, on the step in which they happen; `other` is the other collider.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionStay2D(Collider2D& /*other*/) {}
    // A press on this object's collider.
    virtual void OnMouseDown() {}

    // The place is being left (or the game closed) and is about to be collected for the last time:
    // finish at once whatever the component has under way that a routine, a delayed call or its
    // Update would have finished, as if the child had waited (a button or collider switched off
    // for a moment is switched on again, a machine's work is done). Its routines and delayed calls
    // go with the scene; the place's tweens are completed by the settler around this call.
    virtual void Settle() {}

    // Delayed calls of this component's described operations, in scaled seconds.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float interval);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    // A delayed call of `operation` still waiting happens now, once (for Settle); false if none
    // was waiting.
    bool InvokeNow(std::string_view operation);

    // Timed routines owned by this component: stopped with it, never resumed once it is disabled,
    // deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    size_t updateIndex_ = 0;   // position in the world's component list
    size_t updaterIndex_ = 0;  // position in the world's update list (types with an Update)
    ComponentBucket* bucket_ = nullptr;  // the world's list of the components of this type
    size_t bucketIndex_ = 0;             // position in it
};

}  // namespace clover
