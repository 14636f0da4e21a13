/*
 * Puts a pan dropped on a free burner into place and lets its food show. The drop step parents the
 * pan to the burner and starts a half-second slide to the burner's origin; when the slide ends,
 * the pan is handed to HomeInterior, which looks at that stove's flame. The burner keeps no state
 * of its own: having a child is what marks it as taken.
 */
#include "locations/home/CookingHandler.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "locations/home/HomeInterior.h"

namespace clover {

void CookingHandler::PanArrived(GameObject& pan) {
    HomeInterior* home = world().FindObjectOfType<HomeInterior>();
    if (!home) return;
    const int stove = home->StoveOfPanPoint(gameObject());
    if (stove >= 0) home->PanPlaced(stove, pan);
}

void CookingHandler::ReactToDrop(GroundDetect& item, Collider2D& other) {
    GameObject& o = other.gameObject();
    if (&o != &gameObject() || !item.canCookOnStove || o.transform().childCount() > 0) return;
    // A pan's handle reaches over the next burner: of the free burners beside each other, the pan
    // goes onto the one it is nearest (that one's own step takes it).
    const Vec2 at = item.transform().position().xy();
    // The strictly nearer burner wins: with free ones 30 and 50 units away, the one at 50 returns
    // from the loop below.
    const float here = (o.transform().position().xy() - at).Length();
    if (const Transform* stoveT = o.transform().parent())
        for (const Transform* s : stoveT->children())
            if (s != &o.transform() && s->childCount() == 0 &&
                s->gameObject().activeInHierarchy() &&
                s->gameObject().GetComponent<CookingHandler>() &&
                (s->position().xy() - at).Length() < here)
                return;
    if (DragAndDropBrimlo* d = item.drag.Get()) d->recenetDropObject = {};
    item.RemoveGravity();
    Transform& t = item.transform();
    t.SetParent(&o.transform(), true);
    if (Tweens* tweens = world().GetService<Tweens>()) {
        Ref<CookingHandler> spot(this);
        Ref<GameObject> pan = item.gameObject().ref();
        // Either object may be gone when the slide ends, so both are tested again.
        tweens->MoveLocal(t, Vec2{0, 0}, 0.5f).OnComplete([spot, pan] {
            if (spot && pan) spot->PanArrived(*pan);
        });
    }
}

}  // namespace clover
