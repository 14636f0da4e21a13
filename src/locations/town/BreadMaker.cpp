#include "locations/town/BreadMaker.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/GroundDetect.h"

namespace clover {

// A wheat bag goes into the bread machine: it hops in and shrinks away, the machine has wheat for
// its next loaf, and the bag is back home 15 s later.
void BreadMaker::ReactToDrop(GroundDetect& item, Collider2D& other) {
    if (&other.gameObject() != &gameObject() ||
        item.gameObject().name().find("Wheat Bag") == std::string::npos)
        return;
    item.JumpInto(gameObject());
    Ref<GroundDetect> self(&item);
    Ref<BreadMaker> into(this);
    if (Tweens* tweens = world().GetService<Tweens>())
        tweens->Scale(item.transform(), 0.0f, 1.5f).OnComplete([self, into] {
            if (BreadMaker* m = into.Get()) m->isBreadAvailable = true;
            if (GroundDetect* g = self.Get()) g->RegenerateAfterBin_Custum(15);
        });
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("InMachine");
}

}  // namespace clover
