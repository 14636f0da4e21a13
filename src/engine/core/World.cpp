/*
 * Builds, runs and tears down the objects of one world. Objects and components are created through
 * the world, woken by RefreshComponent, started by RunStarts and then updated by Frame, which also
 * calls the services in a fixed order. Destroys and scene requests are only recorded while the
 * frame runs and take effect at its end, so pointers held by running code are not cut off halfway.
 * Components sit in several index-linked lists; a removed one leaves a null there until
 * CompactComponents closes the gaps and renumbers the rest.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Assert.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneLoader.h"

namespace clover {

namespace {
// How many rounds of destroy handlers, and of starts that create more starters, one frame runs
// before the rest waits for the next frame.
constexpr int kDestroyRounds = 16;
constexpr int kStartRounds = 64;
}  // namespace

World::World(Project project, Assets assets)
    : project_(std::move(project)),
      assets_(std::move(assets)),
      invoker_(time_, log_),
      routines_(time_) {}

// Services hear of the end while the scene is whole, as in UnloadScene, but persistent objects go
// too. The roots are copied because FreeObject edits roots_ as it works.
World::~World() {
    for (auto& s : services_) s->OnSceneLeaving();
    for (auto& s : services_) s->OnSceneUnloading();
    // Tear down every object while the services still exist, then the services.
    std::vector<Transform*> roots = roots_;
    // Callbacks run for all roots before the first object is freed, so an OnDisable or OnDestroy
    // can still reach objects in other trees.
    for (Transform* r : roots) TearDown(r->gameObject());
    for (Transform* r : roots) FreeObject(r->gameObject());
    // Catches what the copied roots did not cover, such as detached objects or ones a handler
    // created during the teardown.
    objects_.clear();
    services_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::NewDetachedObject(std::string name) {
    // The object is owned by objects_ but is in neither roots_ nor the scene, so components added
    // to it stay asleep until Commit. storeIndex_ must equal its position in objects_, which lets
    // FreeObject remove it without a search.
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    handles_.Add(*obj);
    obj->storeIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    return *objects_.back();
}

// Registers the component with its object, the handle table and the world's lists before any
// callback runs. Awake may itself add components, so the bookkeeping has to be complete by then.
Component* World::NewComponent(GameObject& object, const TypeInfo& type) {
    CLOVER_ASSERT(&object.world_ == this);
    std::unique_ptr<Component> c = type.make();
    c->owner_ = &object;
    c->type_ = &type;
    handles_.Add(*c);
    Component* raw = c.get();
    object.components_.push_back(std::move(c));
    ++componentsVersion_;
    raw->updateIndex_ = components_.size();
    components_.push_back(raw);
    if (type.hasUpdate) {
        raw->updaterIndex_ = updaters_.size();
        updaters_.push_back(raw);
    }
    // One bucket per type, created on first use. Buckets are held by pointer and only ever
    // appended here, so queries can keep their addresses and remember how many they have scanned.
    ComponentBucket*& bucket = bucketOfType_[&type];
    if (!bucket) {
        buckets_.push_back(std::make_unique<ComponentBucket>());
        bucket = buckets_.back().get();
        bucket->type = &type;
    }
    // Going from no live members to one gives MatchingBuckets an instance to test, so queries that
    // could not decide about this type must look again.
    if (bucket->live++ == 0) ++bucketRefills_;
    raw->bucket_ = bucket;
    raw->bucketIndex_ = bucket->members.size();
    bucket->members.push_back(raw);
    // On an object already in the scene the component wakes at once if the object is active; on a
    // detached one this waits for Commit, when the whole tree is in place.
    if (object.inScene_) RefreshComponent(*raw);
    return raw;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    GameObject& o = NewDetachedObject(std::move(name));
    o.inScene_ = true;
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        // The pose was that of a root; under a parent it has to be composed anew.
        o.transform_.InvalidateWorld();
    } else {
        roots_.push_back(&o.transform_);
    }
    o.RefreshActiveInHierarchy();
    return o;
}

void World::Commit(const std::vector<GameObject*>& roots, Transform* parent, bool validate) {
    // Place the trees, then run the creation batch: OnValidate, then Awake and OnEnable of every
    // component in creation order, before any of them starts.
    std::vector<GameObject*> all;
    // Collects the tree depth first with parents ahead of their children, which sets the order of
    // the active refresh, OnValidate and Awake below.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.inScene_ = true;
        all.push_back(&o);
        for (Transform* c : o.transform_.children_) mark(c->gameObject());
    };
    for (GameObject* r : roots) {
        if (parent) {
            r->transform_.parent_ = parent;
            parent->children_.push_back(&r->transform_);
            r->transform_.InvalidateWorld();
        } else {
            roots_.push_back(&r->transform_);
        }
        mark(*r);
    }
    for (GameObject* o : all) o->RefreshActiveInHierarchy();
    if (validate)
        for (GameObject* o : all)
            for (auto& c : o->components_) c->OnValidate();
    // Refs are gathered before the first Awake because a callback may add components, which would
    // upset a loop over components_, or remove ones still waiting. Components added meanwhile are
    // woken by NewComponent instead.
    std::vector<Ref<Component>> batch;
    for (GameObject* o : all)
        for (auto& c : o->components_) batch.emplace_back(c.get());
    for (auto& r : batch)
        if (Component* c = r.Get()) RefreshComponent(*c);
}

// Frees trees that were built but never committed. They were never woken, so no OnDisable or
// OnDestroy is due.
void World::Discard(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) FreeObject(*r);
}

// Brings one component in line with its flags and its object's state; calling it again with
// nothing changed does nothing. Awake needs only an active object, so a disabled component on an
// active object gets Awake but not OnEnable.
void World::RefreshComponent(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.inScene_ || c.destroyPending_) return;
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may have disabled the component or deactivated the object.
    bool should = c.awoken_ && c.enabled_ && o.activeInHierarchy_ && !c.destroyPending_;
    if (should && !c.live_) {
        // Set before OnEnable so that a nested call sees the new state: a component that disables
        // itself in OnEnable gets its OnDisable right there. It is still queued for Start, but
        // RunStarts passes it over while it is not live.
        c.live_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(&c);
        }
    } else if (!should && c.live_) {
        c.live_ = false;
        c.OnDisable();
        // Routines end only when the object goes inactive; disabling just the component leaves
        // them running.
        if (!o.activeInHierarchy_) routines_.StopAll(c);
    }
}

void World::OnActiveChanged(GameObject& object) {
    ++liveVersion_;
    if (!object.inScene_) return;
    // Works in two passes: first the whole subtree gets its new flags, then callbacks run, so a
    // callback sees a consistent hierarchy. Only objects whose effective state flipped are listed;
    // a child switched off by its own flag stays out when its parent is switched on.
    std::vector<GameObject*> changed;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        bool before = o.activeInHierarchy_;
        o.RefreshActiveInHierarchy();
        if (before != o.activeInHierarchy_) changed.push_back(&o);
        for (Transform* c : o.transform_.children_) walk(c->gameObject());
    };
    walk(object);
    for (GameObject* o : changed) {
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.Get()) RefreshComponent(*c);
    }
}

void World::OnParentChanged(GameObject& object) {
    ++parentChanges_;
    // A new parent may be inactive where the old one was active, or the reverse, so the subtree's
    // effective state is worked out again.
    OnActiveChanged(object);
}

void World::OnEnabledChanged(Component& component) {
    RefreshComponent(component);
}

// Marks the whole subtree but queues only its top, since teardown and freeing descend from there.
// The memory stays valid until SweepDestroyed, and a second call on a marked object is ignored.
void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        ++liveVersion_;
        for (Transform* c : o.transform_.children_) mark(c->gameObject());
    };
    mark(object);
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    destroyComponents_.emplace_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    // The flag goes on the root because UnloadScene checks only roots; the whole tree around the
    // object therefore survives.
    root->persistent_ = true;
}

// OnDisable comes before OnDestroy, and a component that never woke gets neither. Routines and
// delayed calls are cancelled last so that those begun by these two callbacks go as well.
void World::TearDownComponent(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    c.destroyPending_ = true;
    routines_.StopAll(c);
    invoker_.CancelAll(c);
}

void World::TearDown(GameObject& object) {
    object.destroyPending_ = true;
    ++liveVersion_;
    for (auto& c : object.components_) TearDownComponent(*c);
    for (Transform* child : object.transform_.children_) TearDown(child->gameObject());
}

void World::ForgetComponent(Component& c) {
    // Each component is forgotten once, while it still sits where it says.
    CLOVER_ASSERT(c.updateIndex_ < components_.size() && components_[c.updateIndex_] == &c);
    CLOVER_ASSERT(!c.type_->hasUpdate ||
                  (c.updaterIndex_ < updaters_.size() && updaters_[c.updaterIndex_] == &c));
    CLOVER_ASSERT(c.bucket_ && c.bucketIndex_ < c.bucket_->members.size() &&
                  c.bucket_->members[c.bucketIndex_] == &c);
    // Slots are nulled rather than erased, because UpdateAll may be walking the list by index and
    // erasing would shift components it has yet to visit.
    if (c.updateIndex_ < components_.size() && components_[c.updateIndex_] == &c) {
        components_[c.updateIndex_] = nullptr;
        ++nullComponents_;
    }
    if (c.updaterIndex_ < updaters_.size() && updaters_[c.updaterIndex_] == &c)
        updaters_[c.updaterIndex_] = nullptr;
    if (ComponentBucket* b = c.bucket_;
        b && c.bucketIndex_ < b->members.size() && b->members[c.bucketIndex_] == &c) {
        b->members[c.bucketIndex_] = nullptr;
        --b->live;
    }
}

// Must not run during UpdateAll, whose indices would shift. Order is kept: members A, null, C
// become A, C, and C's index drops from 2 to 1.
void World::CompactComponents() {
    if (updating_ > 0) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateIndex_ = i;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updaterIndex_ = i;
    for (auto& b : buckets_) {
        // A list as long as its live count holds no nulls, so its indices are still right.
        if (b->members.size() == b->live) continue;
        std::erase(b->members, nullptr);
        for (size_t i = 0; i < b->members.size(); ++i) b->members[i]->bucketIndex_ = i;
    }
    nullComponents_ = 0;
}

// The counter is shared by all worlds, so a slot number means the same query in each of them; the
// query's results are still kept per world.
size_t World::NewQuerySlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Returns the buckets whose type answers to the tag. Each query remembers its decisions, so a
// later call looks only at buckets added since and, after a refill, at the undecided ones.
// Matching buckets may be empty or hold nulls.
const std::vector<const ComponentBucket*>& World::MatchingBuckets(
    size_t slot, const void* tag, bool (*test)(const Component&)) const {
    if (slot >= queries_.size()) queries_.resize(slot + 1);
    if (!queries_[slot]) queries_[slot] = std::make_unique<TypeQuery>();
    TypeQuery& q = *queries_[slot];
    // Whether a bucket's type is the one asked for, from the type's own answers or a member; an
    // empty bucket of a type never asked about cannot say.
    auto decide = [&](const ComponentBucket& b) -> std::optional<bool> {
        for (const auto& [t, yes] : b.type->isA)
            if (t == tag) return yes;
        for (const Component* c : b.members)
            if (c) return GameObject::IsA(*c, tag, test);
        return std::nullopt;
    };
    auto place = [&](const ComponentBucket& b) {
        std::optional<bool> yes = decide(b);
        if (!yes)
            q.undecided.push_back(&b);
        else if (*yes)
            q.matches.push_back(&b);
    };
    if (q.refills != bucketRefills_ && !q.undecided.empty()) {
        // The list is moved out first because place() may append to q.undecided again while this
        // loop runs.
        std::vector<const ComponentBucket*> again = std::move(q.undecided);
        q.undecided.clear();
        for (const ComponentBucket* b : again) place(*b);
    }
    q.refills = bucketRefills_;
    for (; q.scanned < buckets_.size(); ++q.scanned) place(*buckets_[q.scanned]);
    return q.matches;
}

// Frees an object and its subtree without further callbacks.
void World::FreeObject(GameObject& object) {
    CLOVER_ASSERT(object.storeIndex_ < objects_.size() &&
                  objects_[object.storeIndex_].get() == &object);
    // Each child removes itself from children_ as it is freed, which is what ends this loop.
    // Recursion also moves entries in objects_, so storeIndex_ is read only afterwards.
    while (!object.transform_.children_.empty())
        FreeObject(object.transform_.children_.back()->gameObject());
    // A detached root is not in roots_ either; the removal then finds nothing and does no harm.
    auto& list = object.transform_.parent_ ? object.transform_.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &object.transform_), list.end());
    for (auto& c : object.components_) {
        handles_.Remove(*c);
        ForgetComponent(*c);
    }
    ++componentsVersion_;
    handles_.Remove(object);
    size_t at = object.storeIndex_;
    if (at < objects_.size() && objects_[at].get() == &object) {
        // The last object fills the gap: freeing B from A, B, C, D leaves A, D, C, and D's
        // storeIndex_ changes from 3 to 1.
        if (at != objects_.size() - 1) {
            std::swap(objects_[at], objects_.back());
            objects_[at]->storeIndex_ = at;
        }
        objects_.pop_back();
    }
}

void World::SweepDestroyed() {
    // A destroy handler may destroy more; keep going until the queues are empty.
    for (int guard = 0;
         guard < kDestroyRounds && (!destroyComponents_.empty() || !destroyObjects_.empty());
         ++guard) {
        // The queue is moved out so that destroys requested by handlers collect in an empty one
        // and form the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            TearDownComponent(*c);
            // The owner is fetched now because erase_if below deletes the component and c can no
            // longer be read.
            GameObject& o = *c->owner_;
            handles_.Remove(*c);
            ForgetComponent(*c);
            std::erase_if(o.components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            ++componentsVersion_;
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        // All queued objects get their callbacks before any is freed. An object already freed
        // within another's subtree has lost its handle, so its Ref yields null in the second loop.
        for (auto& r : objs)
            if (GameObject* o = r.Get()) TearDown(*o);
        for (auto& r : objs)
            if (GameObject* o = r.Get()) FreeObject(*o);
    }
    // Destroy handlers that keep destroying more: what is left waits for the next frame.
    if (!destroyComponents_.empty() || !destroyObjects_.empty())
        log_.Error(
            "World: destroys still queued after {} rounds in one frame ({} objects, {} "
            "components wait for the next frame)",
            kDestroyRounds, destroyObjects_.size(), destroyComponents_.size());
    if (updating_ == 0 && nullComponents_ > 0) CompactComponents();
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Roots may share a name, so one that lacks the rest of the path does not end the search. For
    // "a/b/c", each root "a" is asked for "b/c".
    for (Transform* r : roots_) {
        if (r->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return &r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::string World::PathOf(const GameObject* object) const {
    if (!object) return {};
    std::string path = object->name();
    for (const Transform* p = object->transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
    // Components created by a Start start in the same pass.
    for (int guard = 0; guard < kStartRounds && !pendingStarts_.empty(); ++guard) {
        // Starts queued by a Start go into the emptied list and run in the next round.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared even when Start is skipped below; otherwise RefreshComponent could not queue
            // the component when it is enabled again.
            c->startQueued_ = false;
            if (c->started_ || c->destroyPending_) continue;
            if (!c->live_) continue;  // starts when it is next enabled
            c->started_ = true;
            c->Start();
        }
    }
    // Starts that keep creating components that start: the rest start next frame.
    if (!pendingStarts_.empty())
        log_.Error(
            "World: starts still pending after {} rounds in one frame ({} wait for the next "
            "frame)",
            kStartRounds, pendingStarts_.size());
}

void World::UpdateAll() {
    ++updating_;
    // The count is fixed up front, so components added by an Update wait for the next frame.
    // Access by index survives the list growing, and updating_ holds back compaction meanwhile.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->live_ && c->started_ && !c->destroyPending_) c->Update();
    }
    --updating_;
}

void World::Frame(float realDelta) {
    time_.BeginFrame(realDelta);
    for (auto& s : services_) s->OnPhase(FramePhase::Input);
    RunStarts();
    // Scaled time, so a time scale of 0 runs no physics steps. What is left over carries on: a
    // 0.05 s frame gives two steps and keeps 0.01 s.
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    // The small allowance lets a step run when rounding leaves the sum just below 0.02. Eight
    // steps cover 0.16 s; after a 0.25 s frame the remaining 0.09 s is dropped below.
    while (fixedAccumulator_ + 1e-6f >= Time::kFixedDeltaTime && steps < 8) {
        time_.SetInFixedStep(true);
        for (auto& s : services_) s->FixedStep();
        time_.SetInFixedStep(false);
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
    }
    // A frame far longer than 8 steps drops the rest instead of spiralling.
    if (steps == 8 && fixedAccumulator_ > Time::kFixedDeltaTime) {
        log_.Trace("World: a long frame: {:.3f} s of physics steps dropped", fixedAccumulator_);
        fixedAccumulator_ = 0;
    }
    for (auto& s : services_) s->OnPhase(FramePhase::Clicks);
    UpdateAll();
    invoker_.RunDue();
    routines_.RunDue();
    for (auto& s : services_) s->OnPhase(FramePhase::Tweens);
    for (auto& s : services_) s->OnPhase(FramePhase::Animate);
    for (auto& s : services_) s->OnPhase(FramePhase::Draw);
    routines_.RunEndOfFrame();
    for (auto& s : services_) s->OnPhase(FramePhase::EndOfFrame);
    // Runs after drawing and the end-of-frame routines, so objects destroyed this frame last until
    // then. The scene change follows, when no update loop is running; its new components start in
    // the next frame.
    SweepDestroyed();
    ApplyPendingScene();
#if CLOVER_ASSERTS_ON
    ValidateBookkeeping();
#endif
}

// Checks that each stored index, handle and live count agrees with the lists. A new list or index
// kept for components should be checked here too.
void World::ValidateBookkeeping() const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        const GameObject& o = *objects_[i];
        CLOVER_ASSERT(o.storeIndex_ == i);
        CLOVER_ASSERT(handles_.Get(o.HandleSlot(), o.HandleGeneration()) == &o);
    }
    size_t nulls = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        const Component* c = components_[i];
        if (!c) {
            ++nulls;
            continue;
        }
        CLOVER_ASSERT(c->updateIndex_ == i);
        CLOVER_ASSERT(handles_.Get(c->HandleSlot(), c->HandleGeneration()) == c);
        CLOVER_ASSERT(c->owner_ && &c->owner_->world_ == this);
        CLOVER_ASSERT(c->bucket_ && c->bucket_->type == c->type_ &&
                      c->bucket_->members[c->bucketIndex_] == c);
        CLOVER_ASSERT(!c->type_->hasUpdate ||
                      (c->updaterIndex_ < updaters_.size() && updaters_[c->updaterIndex_] == c));
    }
    CLOVER_ASSERT(nulls == nullComponents_);
    for (const auto& b : buckets_) {
        size_t live = 0;
        for (const Component* c : b->members) live += c != nullptr;
        CLOVER_ASSERT(live == b->live);
    }
}

void World::RunFor(float seconds, float dt) {
    // The small margin absorbs rounding: at time scale 1, one second at 0.02 takes 50 frames
    // rather than 51. The loop waits on scaled time, so both dt and the time scale must be above
    // zero.
    double end = time_.time() + seconds - 1e-6;
    while (time_.time() < end) Frame(dt);
}

// ---------------------------------------------------------------- scenes

void World::UnloadScene() {
    for (auto& s : services_) s->OnSceneLeaving();
    for (auto& s : services_) s->OnSceneUnloading();
    // Collected first because freeing edits roots_. A new scene that is built but not yet
    // committed is not among the roots and so is left alone.
    std::vector<Transform*> doomed;
    for (Transform* r : roots_)
        if (!r->gameObject().persistent_) doomed.push_back(r);
    for (Transform* r : doomed) TearDown(r->gameObject());
    for (Transform* r : doomed) FreeObject(r->gameObject());
    CompactComponents();
    destroyObjects_.clear();
    destroyComponents_.clear();
}

LoadResult World::LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                int buildIndex) {
    SceneLoader loader(*this);
    Json data;
    std::string error;
    if (!ReadJsonFile(file, JsonFileKind::Scene, data, error)) return {false, error, {}};
    // Build first, detached: a fault leaves the running scene untouched.
    LoadResult built = loader.Build(data, file.filename().string(), SceneLoader::Kind::Scene);
    if (!built.ok) return built;
    UnloadScene();
    // Set before Commit so that Awake and OnEnable already see the new scene's name and index.
    sceneName_ = sceneName;
    buildIndex_ = buildIndex;
    Commit(built.roots, nullptr, true);
    for (auto& s : services_) s->OnSceneLoaded();
    return built;
}

LoadResult World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(project_.buildList.size()))
        return {false, fmt::format("no scene at build index {}", buildIndex), {}};
    return LoadSceneNow(project_.buildList[static_cast<size_t>(buildIndex)]);
}

LoadResult World::LoadSceneNow(const std::string& nameOrFile) {
    std::filesystem::path file;
    std::string name = nameOrFile;
    // A name ending in .json is used as a path, with its stem as the scene name: "levels/a.json"
    // gives "a". Other names are looked up in the scenes folder.
    if (nameOrFile.size() > 5 && nameOrFile.ends_with(".json")) {
        file = nameOrFile;
        name = file.stem().string();
    } else {
        if (!Assets::IsSafeName(nameOrFile))
            return {false, fmt::format("no scene named \"{}\"", nameOrFile), {}};
        file = assets_.root() / "scenes" / (nameOrFile + ".json");
        // With an error code, a failing file system query returns false instead of throwing and is
        // reported as a missing scene.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            return {false, fmt::format("no scene named \"{}\"", nameOrFile), {}};
        if (!assets_.Inside(file))
            return {
                false, fmt::format("scene \"{}\" leads outside the assets folder", nameOrFile), {}};
    }
    return LoadSceneFile(file, name, project_.BuildIndexOf(name));
}

// Only one request is kept, so the last one before the end of the frame wins. The cleared name
// tells ApplyPendingScene to go by index.
void World::RequestScene(int buildIndex) {
    scenePending_ = true;
    pendingIndex_ = buildIndex;
    pendingName_.clear();
}

void World::RequestScene(const std::string& name) {
    scenePending_ = true;
    pendingIndex_ = -1;
    pendingName_ = name;
}

void World::ApplyPendingScene() {
    if (!scenePending_) return;
    // Cleared before loading, so a request made by the new scene's Awake survives and is applied
    // at the end of the next frame.
    scenePending_ = false;
    LoadResult r = pendingName_.empty() ? LoadSceneNow(pendingIndex_) : LoadSceneNow(pendingName_);
    if (r.ok) return;
    log_.Error("{}", r.error);
    // Falls back to the first scene of the build list, unless that was the index that just failed.
    if (pendingIndex_ != 0 && !project_.buildList.empty()) {
        LoadResult menu = LoadSceneNow(0);
        if (!menu.ok) log_.Error("{}", menu.error);
    }
}

GameObject* World::Instantiate(const PrefabRef& prefab, Transform* parent) {
    std::string error;
    const Json* data = assets_.Json(AssetKind::Prefab, prefab.name, &error);
    if (!data) {
        log_.Error("Instantiate: {}", error);
        return nullptr;
    }
    SceneLoader loader(*this);
    LoadResult built = loader.Build(*data, prefab.name + ".json", SceneLoader::Kind::Template);
    if (!built.ok) {
        log_.Error("Instantiate: {}", built.error);
        return nullptr;
    }
    // Templates skip OnValidate, unlike scenes and InstantiateJson. Awake and OnEnable run inside
    // this call, before prefabName_ is set on the roots.
    Commit(built.roots, parent, false);
    for (GameObject* r : built.roots) r->prefabName_ = prefab.name;
    // A template may have several roots; all are placed, but the caller gets only the first, or
    // null if there are none.
    return built.roots.empty() ? nullptr : built.roots.front();
}

LoadResult World::InstantiateJson(const Json& objects, const std::string& sourceName,
                                  Transform* parent) {
    SceneLoader loader(*this);
    LoadResult built = loader.Build(objects, sourceName, SceneLoader::Kind::Scene);
    // Nothing enters the scene when the build fails; the error is returned to the caller rather
    // than logged.
    if (built.ok) Commit(built.roots, parent, true);
    return built;
}

}  // namespace clover
