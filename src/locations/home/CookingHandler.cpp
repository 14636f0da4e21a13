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
    if (DragAndDropBrimlo* d = item.drag.Get()) d->recenetDropObject = {};
    item.RemoveGravity();
    Transform& t = item.transform();
    t.SetParent(&o.transform(), true);
    if (Tweens* tweens = world().GetService<Tweens>()) {
        Ref<CookingHandler> spot(this);
        Ref<GameObject> pan = item.gameObject().ref();
        tweens->MoveLocal(t, Vec2{0, 0}, 0.5f).OnComplete([spot, pan] {
            if (spot && pan) spot->PanArrived(*pan);
        });
    }
}

}  // namespace clover
