#include "items/LogCutting.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/GroundLimits.h"
#include "items/LogCuttingPlace.h"
#include "items/ShelfColliderController.h"

namespace clover {

namespace {

// A loose item under the free items again, falling.
void Release(GroundDetect& item, GameObject* itemParent) {
    Transform& t = item.transform();
    if (itemParent) t.SetParent(&itemParent->transform(), true);
    item.isGrounded = false;
    if (Body2D* b = item.body()) b->SetGravityScale(1);
}

// A half's home is where it comes to rest below its jump, not the log it came from (which is
// gone): a half sent home from the bin must not reappear in the air or inside nothing.
void MakeHomeBelow(GroundDetect& half, GameObject* itemParent) {
    if (!itemParent) return;
    Transform& t = half.transform();
    const GroundBand& band = half.world().Shared<GroundBand>();
    Vec3 p = t.position();
    // Just inside the top of the ground band, where a straight fall stops.
    const float restY = std::min(p.y, band.upperRightLimit.y - 0.05f);
    Vec2 local = itemParent->transform().InverseTransformPoint(Vec2{p.x, restY});
    half.myInitialParent = itemParent->ref();
    half.myInitinalPos = Vec3{local.x, local.y, t.localPosition().z};
}

}  // namespace

void LogCutting::CutLogInHalf(GroundDetect& hammer) {
    World& w = hammer.world();
    Transform& h = hammer.transform();
    if (Animation* clip = hammer.GetComponent<Animation>()) clip->Stop();
    AudioManager* audio = AudioManager::Instance(w);
    if (audio) audio->Stop("HammerHit");

    const LogCuttingPlace* yard = w.FindObjectOfType<LogCuttingPlace>();
    Transform* log = h.parent();
    Transform* spotT = log ? log->parent() : nullptr;
    ShelfColliderController* spot =
        spotT ? spotT->gameObject().GetComponent<ShelfColliderController>() : nullptr;
    DragAndDropBrimlo* drag = hammer.drag.Get();
    GameObject* itemParent = drag ? drag->ItemParent.Get() : nullptr;
    if (!yard || !spot || yard->LogHalves().size() < 2) {
        // Nothing to split here: the hammer still drops back.
        w.log().Error("Log cutting: no yard controller, chopping spot or two log halves");
        Release(hammer, itemParent);
        h.SetRotationZ(0);
        return;
    }

    Transform* uncut = spotT->GetChild(0);
    if (uncut)
        if (Image* picture = uncut->gameObject().GetComponent<Image>()) picture->SetEnabled(false);

    // Each half starts under the log's first child with the template's own placement there, then
    // joins the log itself.
    Transform* birth = log->childCount() > 0 ? log->GetChild(0) : log;
    struct Half {
        Vec3 start, end;
    };
    const Half halves[2] = {{{2.4f, -22, 0}, {223, -150, 0}}, {{1.8f, -2.3f, 0}, {-223, -150, 0}}};
    Tweens* tweens = w.GetService<Tweens>();
    Ref<GameObject> parentRef = itemParent ? itemParent->ref() : Ref<GameObject>();
    Ref<GameObject> spotRef = spotT->gameObject().ref();
    for (int i = 0; i < 2; ++i) {
        GameObject* half = w.Instantiate(yard->LogHalves()[static_cast<size_t>(i)], birth);
        if (!half) continue;
        Transform& ht = half->transform();
        ht.SetParent(log, true);
        ht.SetLocalPosition(halves[i].start);
        ht.SetRotationZ(0);
        if (!tweens) continue;
        Ref<GameObject> halfRef = half->ref();
        const bool last = i == 1;
        tweens->JumpLocal(ht, halves[i].end, 100, 1, 0.5f)
            .OnComplete([halfRef, parentRef, spotRef, last] {
                GameObject* half = halfRef.Get();
                if (half)
                    if (GroundDetect* g = half->GetComponent<GroundDetect>()) {
                        Release(*g, parentRef.Get());
                        MakeHomeBelow(*g, parentRef.Get());
                    }
                if (!last) return;
                GameObject* spot = spotRef.Get();
                if (!spot) return;
                if (Transform* uncut = spot->transform().GetChild(0))
                    uncut->gameObject().world().Destroy(uncut->gameObject());
                if (Collider2D* c = spot->GetComponent<Collider2D>()) c->SetEnabled(true);
            });
    }

    Release(hammer, itemParent);
    spot->isBusy = false;
    if (Collider2D* c = spot->GetComponent<Collider2D>()) c->SetTrigger(false);
    h.SetRotationZ(0);
}

}  // namespace clover
