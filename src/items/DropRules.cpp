#include "items/DropRules.h"

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "items/BeltRide.h"
#include "items/BinColliderHandler.h"
#include "items/DragAndDropBrimlo.h"
#include "items/DragOverReaction.h"
#include "items/DropReaction.h"
#include "items/GroundDetect.h"
#include "items/ShelfColliderController.h"

namespace clover {

namespace {

// The reactions a place adds at `stage`: the other object's, then the item's own.
void PlaceReactions(GroundDetect& item, DropReaction::Stage stage, Collider2D& other) {
    for (GameObject* on : {&other.gameObject(), &item.gameObject()})
        for (DropReaction* r : on->GetComponents<DropReaction>())
            if (r->stage() == stage) r->ReactToDrop(item, other);
}

}  // namespace

void DropRules::Overlap(GroundDetect& item, Collider2D& other) {
    DragAndDropBrimlo* d = item.drag.Get();
    if (d && d->recenetDropObject.Get() == &item.gameObject()) {
        DropIntoBin(item, other);
        PlaceReactions(item, DropReaction::Stage::AfterBin, other);
        if (!HammerOnShelfSpot(item, other)) return;
        IntoPackingBox(item, other.gameObject());
        PlaceReactions(item, DropReaction::Stage::AfterPackingBox, other);
        BeltRide::RideOnto(item, other.gameObject());
        PlaceReactions(item, DropReaction::Stage::AfterBelt, other);
    }
    // A juice glass reacts while it is dragged.
    DraggedOver(item, other.gameObject(), true);
}

void DropRules::OverlapEnded(GroundDetect& item, Collider2D& other) {
    BeltRide::Left(item, other.gameObject());
    if (!item.drag) return;
    DraggedOver(item, other.gameObject(), false);
}

void DropRules::DraggedOver(GroundDetect& item, GameObject& other, bool entering) {
    const DragAndDropBrimlo* d = item.drag.Get();
    if (!d || d->draggedObject.Get() != &item.gameObject()) return;
    for (DragOverReaction* r : item.gameObject().GetComponents<DragOverReaction>())
        r->DraggedOver(item, other, entering);
}

// Into the bin: a jump to the bin's first child, shrinking away, then home again 2 s later. A
// dollar note stays in the bin.
void DropRules::DropIntoBin(GroundDetect& item, Collider2D& other) {
    GameObject& bin = other.gameObject();
    if (!bin.GetComponent<BinColliderHandler>()) return;
    World& w = item.world();
    Transform& t = item.transform();
    if (Collider2D* c = item.collider()) c->SetEnabled(false);
    item.RemoveGravity();
    t.SetParent(&bin.transform(), true);
    Tweens* tweens = w.GetService<Tweens>();
    if (tweens && bin.transform().childCount() > 0)
        tweens->JumpLocal(t, bin.transform().GetChild(0)->localPosition(), 50, 1, 1.0f);
    if (AudioManager* audio = AudioManager::Instance(w)) audio->Play("Bin");
    if (!tweens) return;
    Ref<GroundDetect> self(&item);
    tweens->Scale(t, 0.0f, 1.5f).OnComplete([self] {
        GroundDetect* g = self.Get();
        if (g && g->gameObject().name().find("DollarNote_") == std::string::npos)
            g->RegenerateAfterBin();
    });
}

// A hammer dropped on a busy shelf spot holding a log or brick starts working it: it hangs on the
// piece and plays its clip, whose last event cuts the log (or, in the shop, makes a tool).
bool DropRules::HammerOnShelfSpot(GroundDetect& item, Collider2D& other) {
    GameObject& o = other.gameObject();
    ShelfColliderController* shelf = o.GetComponent<ShelfColliderController>();
    if (!shelf || !shelf->isBusy || o.transform().childCount() == 0) return true;
    GameObject& piece = o.transform().GetChild(0)->gameObject();
    const std::string& pieceName = piece.name();
    const bool workable =
        pieceName.find("Log") != std::string::npos || pieceName.find("Brick") != std::string::npos;
    if (workable && item.canCutLog) {
        Animation* clip = item.GetComponent<Animation>();
        if (!clip) return false;
        World& w = item.world();
        w.log().Trace("FoundLog");
        other.SetEnabled(false);
        if (DragAndDropBrimlo* d = item.drag.Get()) d->recenetDropObject.Reset();
        item.RemoveGravity();
        item.transform().SetParent(&piece.transform(), true);
        clip->Play();
        if (AudioManager* audio = AudioManager::Instance(w)) audio->Play("HammerHit");
    }
    return true;
}

// Goods dropped on the packing machine's busy spot slide into its box and start the machine (a
// hammer on a log or brick there is the hammering check's).
void DropRules::IntoPackingBox(GroundDetect& item, GameObject& spot) {
    ShelfColliderController* shelf = spot.GetComponent<ShelfColliderController>();
    if (!shelf || !shelf->isBusy || spot.name().find("Packing") == std::string::npos) return;
    Transform* box = spot.transform().GetChild(0);
    if (!box) return;
    const std::string& boxName = box->gameObject().name();
    if (item.canCutLog &&
        (boxName.find("Log") != std::string::npos || boxName.find("Brick") != std::string::npos))
        return;
    if (DragAndDropBrimlo* d = item.drag.Get()) d->recenetDropObject.Reset();
    item.RemoveGravity();
    Transform& t = item.transform();
    t.SetParent(box, true);
    Tweens* tweens = item.world().GetService<Tweens>();
    if (!tweens) return;
    Ref<ShelfColliderController> machine(shelf);
    tweens->MoveLocal(t, Vec2{0, 0}, 0.5f).OnComplete([machine] {
        if (ShelfColliderController* m = machine.Get()) m->PackingMachineWorking();
    });
}

}  // namespace clover
