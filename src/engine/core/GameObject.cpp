/*
 * Keeps an object's layer and active state, and reaches its components by type or by operation
 * name. Creating a component and reacting to a changed active flag are handed to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace clover {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.OnActiveChanged(*this);
}

// Reads the parent's stored flag without walking the tree, so a parent must be refreshed before
// its children.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : inScene_;
    activeInHierarchy_ = activeSelf_ && parentActive && inScene_;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    return world_.NewComponent(*this, type);
}

int GameObject::SendMessage(std::string_view operation, const Value& arg) {
    int taken = 0;
    // A handler may add or remove components; walk a snapshot.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& r : snapshot) {
        Component* c = r.Get();
        // Checked at each component's turn, so one that an earlier handler destroyed or disabled
        // is skipped.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (const OperationInfo* op = c->type().FindOperation(operation)) {
            if (op->call(*c, arg)) {
                ++taken;
            } else {
                world_.log().Error("SendMessage \"{}\" to {} on \"{}\": argument {} does not fit",
                                   operation, c->type().name, name_, ValueToString(arg));
            }
        }
    }
    return taken;
}

// The first answer for a type and tag is stored with the type and reused for its other components;
// a component without a type is tested on each call.
bool GameObject::IsA(const Component& c, const void* tag, bool (*test)(const Component&)) {
    const TypeInfo* type = c.type_;
    if (!type) return test(c);
    for (const auto& [t, yes] : type->isA)
        if (t == tag) return yes;
    const bool yes = test(c);
    type->isA.emplace_back(tag, yes);
    return yes;
}

}  // namespace clover
