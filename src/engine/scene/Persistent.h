#pragma once
// Marks a root object of the start scene as one that survives scene changes (the sound service,
// the advertising service). Its Awake keeps the object's root across loads. Playing another scene
// directly (--scene) first builds the start scene's roots that carry this marker, so the services
// exist as they would after the start scene.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Persistent : public Component {
  public:
    static constexpr const char* kTypeName = "Persistent";

    static void Describe(TypeBuilder<Persistent>& /*b*/) {}
    void Awake() override;
};

}  // namespace clover
