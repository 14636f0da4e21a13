/*
 * Ends one hammering by swapping the struck piece for a new tool, or by backing out. The piece and
 * its spot are read from the hammer's parent chain, so the hammer must still hang where it worked.
 * Both outcomes stop the clip and its sound and release the hammer through one helper; only the
 * success path destroys the piece.
 */
#include "items/ToolMaking.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/HammerWork.h"
#include "items/ShelfColliderController.h"
#include "items/ToolMakingPlace.h"

namespace clover {

namespace {

// The hammer loose under the free items again, upright and falling.
void DropBack(GroundDetect& hammer) {
    Transform& h = hammer.transform();
    const DragAndDropBrimlo* drag = hammer.drag.Get();
    if (GameObject* items = drag ? drag->ItemParent.Get() : nullptr)
        h.SetParent(&items->transform(), true);
    hammer.isGrounded = false;
    if (Body2D* b = hammer.body()) b->SetGravityScale(1);
    h.SetRotationZ(0);
}

// A hammer at work on this spot's piece.
bool HammerAtWork(Transform& spot) {
    // An empty spot has no first child and counts as not at work.
    Transform* piece = spot.GetChild(0);
    return piece && HammerWork::HammerOn(*piece);
}

}  // namespace

void ToolMaking::MakeTool(GroundDetect& hammer) {
    World& w = hammer.world();
    w.log().Trace("Making Tool");
    Transform& h = hammer.transform();
    if (Animation* clip = hammer.GetComponent<Animation>()) clip->Stop();
    AudioManager* audio = AudioManager::Instance(w);
    if (audio) audio->Stop("HammerHit");

    const ToolMakingPlace* shop = w.FindObjectOfType<ToolMakingPlace>();
    Transform* brick = h.parent();
    Transform* spotT = brick ? brick->parent() : nullptr;
    ShelfColliderController* spot =
        spotT ? spotT->gameObject().GetComponent<ShelfColliderController>() : nullptr;
    // The first-child test also rejects a brick that is on the spot but no longer its leading
    // piece.
    if (!shop || !spot || spotT->GetChild(0) != brick) {
        w.log().Trace("Making Tool: the hammer has left its brick");
        DropBack(hammer);
        // The parent chain may no longer lead to the spot this hammer worked on, so every spot is
        // checked. Those where another hammer is still working keep their collider off. Dropping
        // this hammer first takes it off its brick before that check.
        for (ShelfColliderController* s : w.FindObjectsOfType<ShelfColliderController>())
            if (Collider2D* c = s->GetComponent<Collider2D>();
                c && !c->enabled() && !HammerAtWork(s->transform()))
                c->SetEnabled(true);
        return;
    }

    if (audio) audio->Play("Happy");
    // Only hidden for now: the brick still serves as the parent for creating the tool.
    if (Image* picture = brick->gameObject().GetComponent<Image>()) picture->SetEnabled(false);
    if (Collider2D* c = spot->GetComponent<Collider2D>()) c->SetEnabled(true);
    if (ParticleSystem* magic = spot->magicParticle.Get()) magic->Play();

    if (GameObject* tool = w.Instantiate(shop->ToolTemplate(), brick)) {
        Transform& t = tool->transform();
        t.SetParent(spotT, true);
        t.SetLocalPosition(Vec3{0, 0, 0});
        t.SetRotationZ(0);
        // The tool was created under the brick, which goes now: its home is the spot it stands on.
        if (GroundDetect* g = tool->GetComponent<GroundDetect>()) {
            g->myShelf = spot;
            g->myInitialParent = spotT->gameObject().ref();
            g->myInitinalPos = Vec3{0, 0, 0};
        }
    }
    // The hammer is still the brick's child here, and destroying the brick would take its children
    // along, so it moves out first.
    DropBack(hammer);
    w.Destroy(brick->gameObject());
}

}  // namespace clover
