#pragma once
// One running game: the loaded scene's objects, the objects that survive scene changes, and the
// services every component reaches (time, log, random numbers, delayed calls, routines, and the
// facilities added as Services: physics, tweens, input, audio, drawing). Nothing is global, so a
// test can run two worlds side by side.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

// The components of one registered type, in creation order; null where removed until the next
// compaction.
struct ComponentBucket {
    const TypeInfo* type = nullptr;
    std::vector<Component*> members;
    size_t live = 0;  // members not null
};

// Why a loaded object is refused: the component and field at fault, and the reason.
struct LoadRefusal {
    std::string component, field, message;
};

// Ignoring one loses the error of a file that was refused, and its roots.
struct [[nodiscard]] LoadResult {
    bool ok = false;
    std::string error;  // file, object path, component and field of the first fault
    std::vector<GameObject*> roots;
};

class World {
  public:
    World(Project project, Assets assets);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TypeRegistry& types() { return types_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Invoker& invoker() { return invoker_; }
    RoutineScheduler& routines() { return routines_; }
    Assets& assets() { return assets_; }
    const Project& project() const { return project_; }

    // One service of a type per world: a second one is a programming error found on the first
    // start.
    template <class S, class... A>
    S& AddService(A&&... args) {
        if (serviceByType_.count(typeid(S))) {
            std::fprintf(stderr, "a second service of type %s\n", typeid(S).name());
            std::abort();
        }
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        services_.push_back(std::move(s));
        serviceByType_[typeid(S)] = &ref;
        return ref;
    }
    // The service of type S (the exact type it was added as), or nullptr.
    template <class S>
    S* GetService() const {
        auto it = serviceByType_.find(typeid(S));
        return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // State shared by every instance of a type for the whole run, where a component would otherwise
    // keep a static (the one live service, the ground band, the scene to load next). Created on
    // first use; lives as long as the world, across scene changes.
    template <class T>
    T& Shared() {
        auto it = shared_.find(typeid(T));
        if (it == shared_.end())
            it = shared_.emplace(typeid(T), std::shared_ptr<void>(std::make_shared<T>())).first;
        return *static_cast<T*>(it->second.get());
    }

    // ---- Objects
    // A new active object in the scene, last root or last child of `parent`.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The object (a root) stays when the scene changes.
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<Transform*>& roots() const { return roots_; }
    // "Root/Child/Grandchild" by exact names; the first match at each level.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    std::string PathOf(const GameObject* object) const;
    size_t ObjectCount() const { return objects_.size(); }

    // The single instance of a type among active objects of the scene (the first one created).
    // Looks only at the components of the types that are a T (each type's components are kept
    // apart), so it costs their number, not that of every component in the scene.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        Component* first = nullptr;
        for (const ComponentBucket* b : BucketsOf<T>())
            for (Component* c : b->members)
                if (Findable(c)) {
                    if (!first || c->updateIndex_ < first->updateIndex_) first = c;
                    break;
                }
        return first ? As<T>(first) : nullptr;
    }
    // Every one, in creation order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        const std::vector<const ComponentBucket*>& buckets = BucketsOf<T>();
        std::vector<Component*> found;
        for (const ComponentBucket* b : buckets)
            for (Component* c : b->members)
                if (Findable(c)) found.push_back(c);
        if (buckets.size() > 1)
            std::sort(found.begin(), found.end(), [](const Component* a, const Component* b) {
                return a->updateIndex_ < b->updateIndex_;
            });
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(As<T>(c));
        return out;
    }
    // Changes whenever a component is added to or removed from any object.
    uint32_t componentsVersion() const { return componentsVersion_; }
    // Changes whenever an object may have become active or inactive in the hierarchy, or is
    // marked for destruction.
    uint32_t liveVersion() const { return liveVersion_; }
    // Changes whenever any object gets a new parent.
    uint64_t parentChanges() const { return parentChanges_; }
    // Every live component in creation order (the update order).
    template <class F>
    void ForEachComponent(F&& f) const {
        for (Component* c : components_)
            if (c && !c->destroyPending_) f(*c);
    }

    // ---- Scenes and templates
    // Loads now, replacing every object that does not survive scene changes. All or nothing: on a
    // fault nothing changes and the result says why.
    LoadResult LoadSceneNow(int buildIndex);
    LoadResult LoadSceneNow(const std::string& nameOrFile);
    // At the end of this frame. A scene that fails to load leaves an error line and the main menu.
    void RequestScene(int buildIndex);
    void RequestScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }
    // Copies a template under `parent` (or as a root). nullptr and an error line on a fault.
    GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
    // Builds objects from JSON object data under `parent`: used by tests and tools.
    LoadResult InstantiateJson(const Json& objects, const std::string& sourceName,
                               Transform* parent = nullptr);

    // ---- The frame (see the frame order in the engine notes of each service)
    void Frame(float realDelta);
    // One frame of `dt` repeated until `seconds` of game time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    // ---- For the scene loader and services
    GameObject& NewDetachedObject(std::string name);
    Component* NewComponent(GameObject& object, const TypeInfo& type);
    void Commit(const std::vector<GameObject*>& roots, Transform* parent, bool validate);
    void Discard(const std::vector<GameObject*>& roots);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);
    std::vector<Transform*>& rootList() { return roots_; }
    // Run on every object a scene or template file builds, before any of it is placed; a refusal
    // refuses the whole file with the loader's message. The engine installs the physics one
    // (shapes Box2D can compute with).
    using LoadCheck = std::function<std::optional<LoadRefusal>(const GameObject&)>;
    void AddLoadCheck(LoadCheck check) { loadChecks_.push_back(std::move(check)); }
    const std::vector<LoadCheck>& loadChecks() const { return loadChecks_; }

  private:
    // Checks that the object store, the component lists, the type buckets and the handle table
    // agree (asserting builds only, after each frame).
    void ValidateBookkeeping() const;
    // Which buckets hold components that are a T: worked out once per bucket and query type.
    struct TypeQuery {
        std::vector<const ComponentBucket*> matches;
        // Buckets that were empty when first looked at, so not yet told apart; looked at again
        // once some empty bucket has had a component added.
        std::vector<const ComponentBucket*> undecided;
        size_t scanned = 0;  // buckets_ looked at
        uint32_t refills = 0;
    };
    template <class T>
    const std::vector<const ComponentBucket*>& BucketsOf() const {
        static const size_t slot = NewQuerySlot();
        if (slot < queries_.size() && queries_[slot]) {
            const TypeQuery& q = *queries_[slot];
            if (q.scanned == buckets_.size() &&
                (q.undecided.empty() || q.refills == bucketRefills_))
                return q.matches;
        }
        return MatchingBuckets(slot, GameObject::TypeTag<T>(), [](const Component& c) {
            return dynamic_cast<const T*>(&c) != nullptr;
        });
    }
    // A number for each type asked for, the same in every world.
    static size_t NewQuerySlot();
    const std::vector<const ComponentBucket*>& MatchingBuckets(
        size_t slot, const void* tag, bool (*test)(const Component&)) const;
    static bool Findable(const Component* c) {
        return c && !c->destroyPending_ && c->owner_->inScene_ && c->owner_->activeInHierarchy();
    }
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    void RefreshComponent(Component& c);
    void RunStarts();
    void UpdateAll();
    void TearDown(GameObject& object);
    void TearDownComponent(Component& c);
    void FreeObject(GameObject& object);
    void ForgetComponent(Component& c);
    void CompactComponents();
    void SweepDestroyed();
    void ApplyPendingScene();
    LoadResult LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                             int buildIndex);
    void UnloadScene();

    Project project_;
    std::vector<LoadCheck> loadChecks_;
    Assets assets_;
    TypeRegistry types_;
    Time time_;
    Log log_;
    Random random_;
    HandleTable handles_;
    Invoker invoker_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceByType_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order; null where removed until compaction
    std::vector<Component*> updaters_;    // the same, only types with an Update
    size_t nullComponents_ = 0;
    std::vector<std::unique_ptr<ComponentBucket>> buckets_;  // in order of each type's first one
    std::unordered_map<const TypeInfo*, ComponentBucket*> bucketOfType_;
    uint32_t bucketRefills_ = 0;  // counts buckets going from empty to not
    mutable std::vector<std::unique_ptr<TypeQuery>> queries_;  // by query slot
    uint32_t componentsVersion_ = 1;
    uint32_t liveVersion_ = 1;
    uint64_t parentChanges_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int updating_ = 0;
    float fixedAccumulator_ = 0;

    std::string sceneName_;
    int buildIndex_ = -1;
    bool scenePending_ = false;
    int pendingIndex_ = -1;
    std::string pendingName_;
};

template <class T>
T* GameObject::AddComponent() {
    const TypeInfo* type = world_.types().Find<T>();
    if (!type) {
        world_.log().Error("AddComponent: type not registered");
        return nullptr;
    }
    return static_cast<T*>(AddComponent(*type));
}

}  // namespace clover
