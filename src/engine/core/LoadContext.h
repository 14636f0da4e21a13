#pragma once
// What a field codec needs while scene data is read: where it is (for the one error message of a
// failed load), deferred reference resolution (references may point forward), and asset checks.

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AssetRef.h"

namespace clover {

class GameObject;

class LoadContext {
  public:
    virtual ~LoadContext() = default;

    // Records the first fault with the current location; always returns false.
    virtual bool Fail(const std::string& message) = 0;
    // `value` is a path from the scene (or template) root, "#id", or null. `assign` runs once every
    // object exists; it gets nullptr for null and returns false (after calling Fail) to refuse.
    virtual bool DeferObjectRef(const nlohmann::json& value,
                                std::function<bool(GameObject*, LoadContext&)> assign) = 0;
    virtual bool CheckAsset(AssetKind kind, const std::string& name) = 0;

    // The field being read, with array indices and record fields: "sounds[3].clip".
    std::string fieldPath;
};

class DumpContext {
  public:
    virtual ~DumpContext() = default;
    virtual std::string PathOf(const GameObject* object) const = 0;
};

}  // namespace clover
