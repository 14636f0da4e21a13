#pragma once
// A scene object: name, tag, layer, active flag, one transform and its components. Owned by its
// World; code keeps Ref<GameObject> across frames.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace clover {

class Component;
class World;
struct TypeInfo;

class GameObject : public Entity {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy has been called; the object disappears at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    // Survives scene changes (the services).
    bool persistent() const { return persistent_; }
    // The template this object is a copy of, when it was copied while playing (World::Instantiate).
    const std::string& prefabName() const { return prefabName_; }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            // Whether a component type is a T is worked out once per type and kept with it.
            for (auto& c : components_)
                if (IsA(*c, TypeTag<T>(),
                        [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; }))
                    return static_cast<T*>(c.get());
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Self first, then descendants depth-first; active objects only unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.children())
            if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that describes it.
    // Returns how many components took it.
    int SendMessage(std::string_view operation, const Value& arg = {});

    Ref<GameObject> ref() { return Ref<GameObject>(this); }

  private:
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    static bool IsA(const Component& c, const void* tag, bool (*test)(const Component&));
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in an active scene tree
    bool destroyPending_ = false;
    bool persistent_ = false;
    std::string prefabName_;
    bool inScene_ = false;   // false while a load is still building it
    size_t storeIndex_ = 0;  // position in the world's object store
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace clover
