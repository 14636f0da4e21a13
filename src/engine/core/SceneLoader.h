#pragma once
// Builds objects from scene or template data, detached from the running scene, so that a fault
// anywhere leaves nothing behind. The World commits the result (placing it and running the
// creation batch) only when the whole file is good.
//
// An object: {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "size",
// "pivot", "prefab", "components": [{"type": "...", "enabled": bool, field: value …}],
// "children": [...]}. A scene file is {"objects": [...]}; a template file is {"object": {...}}.
// References: "#id" or a path of names from the file's roots ("Canvas/Items/Apple"), or null.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace clover {

class SceneLoader {
  public:
    enum class Kind { Scene, Template };
    // Objects inside objects (a template's own levels count where it is placed), and templates
    // inside templates: far past any real scene, short of the stack.
    static constexpr int kMaxObjectDepth = 100;
    static constexpr int kMaxTemplateDepth = 16;

    explicit SceneLoader(World& world) : world_(world) {}
    LoadResult Build(const Json& data, const std::string& fileName, Kind kind);

  private:
    struct Scope {
        std::string file;
        std::vector<GameObject*> roots;
        std::map<std::string, GameObject*> ids;
    };
    struct Pending {
        Scope* scope;
        Json value;
        std::function<bool(GameObject*, LoadContext&)> assign;
        std::string objectPath, component, field;
    };
    class Context;

    LoadResult BuildGuarded(const Json& data, const std::string& fileName, Kind kind);
    // `depth`: templates around this object; `level`: objects around it.
    GameObject* BuildObject(const Json& j, Scope& scope, GameObject* parent,
                            const std::string& parentPath, int depth, int level);
    bool ApplyTransform(const Json& j, GameObject& o, Scope& scope);
    bool ApplyComponents(const Json& list, GameObject& o, bool overrideExisting, Scope& scope);
    GameObject* BuildTemplate(const std::string& name, int depth, int level);
    bool Fail(const std::string& message);
    GameObject* Resolve(const Scope& scope, const std::string& ref) const;

    World& world_;
    std::deque<Scope> scopes_;
    std::vector<Pending> pending_;
    std::vector<Ref<GameObject>> created_;  // every object made, for discarding on a fault
    std::string error_;
    // Where we are, for the message of the first fault.
    std::string file_, objectPath_, component_;
    std::string fieldPath_;
};

}  // namespace clover
