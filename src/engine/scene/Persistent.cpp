/*
 * Awake asks the world to keep this object across scene loads.
 */
#include "engine/scene/Persistent.h"

#include "engine/core/World.h"

namespace clover {

void Persistent::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace clover
