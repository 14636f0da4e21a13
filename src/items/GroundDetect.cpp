#include "items/GroundDetect.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/BeltRide.h"
#include "items/DragAndDropBrimlo.h"
#include "items/DragOverReaction.h"
#include "items/DropRules.h"
#include "items/FridgeColliderController.h"
#include "items/GroundLimits.h"
#include "items/ItemCategories.h"
#include "items/LogCutting.h"
#include "items/ShelfColliderController.h"
#include "items/SpotContacts.h"
#include "items/ToolMaking.h"

namespace clover {

void GroundDetect::Describe(TypeBuilder<GroundDetect>& b) {
    b.Field("itemType", &GroundDetect::itemType)
        .Field("isGrounded", &GroundDetect::isGrounded)
        .Field("isFridgeItem", &GroundDetect::isFridgeItem)
        .Field("characterCheck", &GroundDetect::characterCheck)
        .Field("canCutLog", &GroundDetect::canCutLog)
        .Field("canCookOnStove", &GroundDetect::canCookOnStove)
        .Field("clampPos", &GroundDetect::clampPos)
        .Field("minX", &GroundDetect::minX)
        .Field("maxX", &GroundDetect::maxX)
        .Field("minY", &GroundDetect::minY)
        .Field("maxY", &GroundDetect::maxY)
        .Field("myShelf", &GroundDetect::myShelf)
        .Field("myfridgeShelf", &GroundDetect::myfridgeShelf)
        .Field("pickedBy", &GroundDetect::pickedBy)
        .Field("myLocalScale", &GroundDetect::myLocalScale)
        .Field("myInitinalPos", &GroundDetect::myInitinalPos)
        .Field("myInitialParent", &GroundDetect::myInitialParent)
        .Field("tempPosition", &GroundDetect::tempPosition)
        .Field("drag", &GroundDetect::drag)
        .Field("conveirBeltMovement", &GroundDetect::conveirBeltMovement)
        .Field("oneTimeConvair", &GroundDetect::oneTimeConvair)
        .Field("tempPos", &GroundDetect::tempPos)
        .Field("printPos", &GroundDetect::printPos)
        .Field("juiceWorkingStart", &GroundDetect::juiceWorkingStart)
        .Keep("isGrounded", "myShelf", "myfridgeShelf", "pickedBy")
        .Op("RemoveGravity", &GroundDetect::RemoveGravity)
        .Op("AddGravity", &GroundDetect::AddGravity)
        .Op("MakeIstriggerCollider", &GroundDetect::MakeIstriggerCollider)
        .Op("RegenerateAfterBin", &GroundDetect::RegenerateAfterBin)
        .Op("RegenerateAfterBin_Custum", &GroundDetect::RegenerateAfterBin_Custum)
        .Op("AnimationCompleted_CutLogInHalf", &GroundDetect::AnimationCompleted_CutLogInHalf)
        .Op("AnimationCompleted_MakeTool", &GroundDetect::AnimationCompleted_MakeTool)
        .Op("JuiceLayerWorking", &GroundDetect::JuiceLayerWorking);
}

void GroundDetect::FindPieces() const {
    const uint32_t version = world().componentsVersion();
    if (version == piecesVersion_) return;
    piecesVersion_ = version;
    stillKnown_ = false;
    body_ = GetComponent<Body2D>();
    collider_ = GetComponent<Collider2D>();
}

Body2D* GroundDetect::body() const {
    FindPieces();
    return body_;
}
Collider2D* GroundDetect::collider() const {
    FindPieces();
    return collider_;
}

Image* GroundDetect::ShadowImage() const {
    const Transform& t = transform();
    if (t.childCount() == 0) return nullptr;
    GameObject& first = t.GetChild(0)->gameObject();
    return first.CompareTag(ItemCategories::kShadowTag) ? first.GetComponent<Image>() : nullptr;
}

void GroundDetect::StopMoving() {
    if (Body2D* b = body()) {
        b->SetGravityScale(0);
        b->SetVelocity({0, 0});
    }
}

void GroundDetect::Awake() {
    Transform& t = transform();
    myLocalScale = t.localScale();
    myInitinalPos = t.localPosition();
    myInitialParent = t.parent() ? t.parent()->gameObject().ref() : Ref<GameObject>();
    tempPosition = t.position().xy();
    drag = Ref<DragAndDropBrimlo>(world().FindObjectOfType<DragAndDropBrimlo>());
    if (t.parent())
        if (auto* shelf = t.parent()->gameObject().GetComponent<ShelfColliderController>()) {
            myShelf = Ref<ShelfColliderController>(shelf);
            shelf->isBusy = true;
        }
}

void GroundDetect::PlaceInDrawOrder() {
    if (DragAndDropBrimlo* d = drag.Get()) d->CheckChildIndexForDropItems(&gameObject());
}

void GroundDetect::Update() {
    World& w = world();
    Transform& t = transform();
    DragAndDropBrimlo* d = drag.Get();
    const bool dragged = d && d->draggedObject.Get() == &gameObject();

    if (!isGrounded && !dragged) {
        w.log().Trace("Ground Req :{}", gameObject().name());
        Vec3 p = t.position();
        if (characterCheck) {
            if (GroundLimits::OnGroundCheckChar(w, p)) {
                StopMoving();
                isGrounded = true;
                if (Collider2D* c = collider()) c->SetTrigger(true);
                PlaceInDrawOrder();
            }
        } else if (GroundLimits::OnGroundCheck(w, p)) {
            StopMoving();
            // In its parent's space: a scrolling room may move on meanwhile.
            landing_ = {true, t.localPosition(),
                        t.parent() ? t.parent()->gameObject().ref() : Ref<GameObject>()};
            Invoke("MakeIstriggerCollider", 0.03f);
            isGrounded = true;
            w.log().Trace("Yes Layering");
            PlaceInDrawOrder();
        }
        GroundLimits* limits = w.FindObjectOfType<GroundLimits>();
        if (limits && limits->lowerLeft && limits->upperRight) {
            Vec3 lower = limits->lowerLeft->transform().position();
            Vec3 upper = limits->upperRight->transform().position();
            p = t.position();
            if (p.y < lower.y) FlyOutRecovery(lower.y);
            p = t.position();
            if (p.x < lower.x) {
                w.log().Trace("Out From Left");
                t.SetPosition(Vec3{lower.x + 0.5f, p.y, p.z});
                PlaceInDrawOrder();
            } else if (p.x > upper.x) {
                w.log().Trace("Out From Right");
                t.SetPosition(Vec3{upper.x - 0.5f, p.y, p.z});
                PlaceInDrawOrder();
            }
        }
    }

    if (!isGrounded && !dragged) {
        SlipThroughIfStuck();
    } else {
        stuckSeconds_ = 0;
    }
    if (isGrounded && !dragged) KeepResting();
    ForgetSpotsLeft();

    if (isGrounded) {
        // The drop below the last height is looked at again only once the item has moved or that
        // height was set anew.
        const uint32_t at = t.worldVersion();
        if (!(dropChecked_.known && dropChecked_.at == at &&
              dropChecked_.fromY == tempPosition.y)) {
            dropChecked_ = {true, at, tempPosition.y};
            Vec2 now = t.position().xy();
            if (tempPosition.y - now.y > 0.1f) {
                StopMoving();
                Invoke("MakeIstriggerCollider", 0.03f);
                if (Image* shadow = ShadowImage()) {
                    w.log().Trace("Active Shadow");
                    shadow->SetEnabled(true);
                }
                tempPosition = now;
            }
        }
        TractorRule();
    }

    BeltRide::Step(*this);
    if (printPos) {
        Vec3 l = t.localPosition();
        w.log().Trace("Pos :({:.2f}, {:.2f}, {:.2f})", l.x, l.y, l.z);
    }
}

// Back on the floor line, at rest; made a trigger at once, so that an item thrown out again
// (which the shadow rule, finding no drop in height, would leave alone) never stays solid.
void GroundDetect::FlyOutRecovery(float floorY) {
    World& w = world();
    Transform& t = transform();
    Vec3 p = t.position();
    w.log().Trace("Fly Out from Scene");
    StopMoving();
    t.SetPosition(Vec3{p.x, floorY + 0.1f, p.z});
    if (Collider2D* c = collider()) c->SetTrigger(true);
    isGrounded = true;
    PlaceInDrawOrder();
}

// A resting free item stays where it rests: a push from a solid falling item is taken back at
// once, and one pushed below the floor line anyway comes back onto it.
void GroundDetect::KeepResting() {
    DragAndDropBrimlo* d = drag.Get();
    Transform& t = transform();
    if (!d || !d->ItemParent || t.parent() != &d->ItemParent->transform()) return;
    // Its velocity is read again only once it may have changed since it was last seen at rest.
    if (Body2D* b = body(); b && b->bodyType() == BodyType2D::Dynamic &&
                            (!stillKnown_ || b->motionVersion() != stillAt_)) {
        if (b->velocity() != Vec2{0, 0}) StopMoving();
        stillKnown_ = true;
        stillAt_ = b->motionVersion();
    }
    const GroundLimits* limits = world().FindObjectOfType<GroundLimits>();
    if (!limits || !limits->lowerLeft) return;
    // Above the floor when last looked at, and neither it nor the floor has moved since.
    const Transform& floor = limits->lowerLeft->transform();
    const uint32_t at = t.worldVersion(), floorAt = floor.worldVersion();
    if (aboveFloor_.known && aboveFloor_.at == at && aboveFloor_.floor == &floor &&
        aboveFloor_.floorAt == floorAt)
        return;
    aboveFloor_.known = false;
    const float floorY = floor.position().y;
    if (t.position().y < floorY) {
        FlyOutRecovery(floorY);
        return;
    }
    aboveFloor_ = {true, at, &floor, floorAt};
}

// A loose free item that has stopped in the air lies on something solid that did not take it (a
// fridge shelf spot it does not fit, another loose item): it slips through and falls on to the
// floor. Items a spot holds as its children are left to the spot.
void GroundDetect::SlipThroughIfStuck() {
    Body2D* b = body();
    Collider2D* c = collider();
    const DragAndDropBrimlo* d = drag.Get();
    const bool free = d && d->ItemParent && transform().parent() == &d->ItemParent->transform();
    if (!free || !b || !c || !b->simulated() || b->bodyType() != BodyType2D::Dynamic ||
        b->velocity().Length() > kStuckSpeed) {
        stuckSeconds_ = 0;
        return;
    }
    stuckSeconds_ += world().time().deltaTime();
    if (stuckSeconds_ < kStuckTime) return;
    stuckSeconds_ = 0;
    c->SetTrigger(true);
    if (b->gravityScale() == 0) b->SetGravityScale(1);
}

// The spot an item was recorded on but has left by another way (a holder, the panel) is
// forgotten, so that a later pick-up of this item does not free a spot that holds something else
// by then.
void GroundDetect::ForgetSpotsLeft() {
    const Transform* parent = transform().parent();
    const GameObject* on = parent ? &parent->gameObject() : nullptr;
    if (ShelfColliderController* shelf = myShelf.Get(); shelf && on != &shelf->gameObject())
        myShelf.Reset();
    if (FridgeColliderController* fridge = myfridgeShelf.Get();
        fridge && on != &fridge->gameObject())
        myfridgeShelf.Reset();
}

void GroundDetect::TractorRule() {
    Transform& t = transform();
    if (gameObject().name() != "Tractor") return;
    GameObject* home = myInitialParent.Get();
    GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
    if (!home || parent == home) return;
    Vec3 l = t.localPosition();
    World& w = world();
    w.log().Trace("1. {} / ({:.2f}, {:.2f}, {:.2f})", gameObject().name(), l.x, l.y, l.z);
    if (l.x > -1136 && l.x < 500) {
        w.log().Trace("2. {} / ({:.2f}, {:.2f}, {:.2f})", gameObject().name(), l.x, l.y, l.z);
        if (l.y > -300) {
            w.log().Trace("3.Working : {}", gameObject().name());
            t.SetParent(&home->transform(), true);
            t.SetAsFirstSibling();
        }
    }
}

void GroundDetect::RemoveGravity() {
    if (Collider2D* c = collider()) c->SetTrigger(true);
    if (Body2D* b = body()) {
        b->SetBodyType(BodyType2D::Dynamic);
        b->SetGravityScale(0);
        b->SetVelocity({0, 0});
    }
    isGrounded = true;
}

void GroundDetect::AddGravity() {
    if (Collider2D* c = collider()) c->SetTrigger(true);
    if (Body2D* b = body()) {
        b->SetBodyType(BodyType2D::Dynamic);
        b->SetGravityScale(1);
    }
    isGrounded = false;
    DragAndDropBrimlo* d = drag.Get();
    if (!d || !d->ItemParent || d->ItemParent->transform().childCount() == 0) return;
    if (!d->recenetDropObject)
        d->recenetDropObject = d->ItemParent->transform().GetChild(0)->gameObject().ref();
    d->CheckChildIndexForDropItems(&gameObject());
}

void GroundDetect::MakeIstriggerCollider() {
    if (Collider2D* c = collider()) c->SetTrigger(true);
    if (!landing_.pending) return;
    landing_.pending = false;
    // Pushed while it was solid (out of a shelf spot's box that dips into the band): back where it
    // landed, unless it has been picked up or taken somewhere since.
    Transform& t = transform();
    const DragAndDropBrimlo* d = drag.Get();
    const bool dragged = d && d->draggedObject.Get() == &gameObject();
    GameObject* parent = t.parent() ? &t.parent()->gameObject() : nullptr;
    if (!isGrounded || dragged || parent != landing_.parent.Get()) return;
    if ((t.localPosition().xy() - landing_.at.xy()).Length() < 0.001f) return;
    t.SetLocalPosition(landing_.at);
    StopMoving();
    tempPosition = t.position().xy();
}

void GroundDetect::RegenerateAfterBin() {
    Regenerate(2.0f, false);
}

void GroundDetect::RegenerateAfterBin_Custum(int _time) {
    Regenerate(static_cast<float>(_time), true);
}

void GroundDetect::Regenerate(float delay, bool recordScale) {
    Transform& t = transform();
    if (GameObject* home = myInitialParent.Get()) {
        t.SetParent(&home->transform(), true);
        // Back on the shelf or fridge shelf spot it started on: the spot holds it again.
        auto* shelf = home->GetComponent<ShelfColliderController>();
        auto* fridge = home->GetComponent<FridgeColliderController>();
        if (shelf || fridge) SpotContacts::HeldBySpot(*this, *home, shelf, fridge);
    }
    t.SetLocalPosition(myInitinalPos);
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Ref<GroundDetect> self(this);
    tweens->Scale(t, myLocalScale, 0.5f).SetDelay(delay).OnComplete([self, recordScale] {
        GroundDetect* g = self.Get();
        if (!g) return;
        if (Collider2D* c = g->collider()) {
            c->SetEnabled(true);
            c->SetTrigger(true);
        }
        if (Image* shadow = g->ShadowImage()) shadow->SetEnabled(true);
        if (recordScale) g->myLocalScale = g->transform().localScale();
    });
}

// ---- Contacts and overlaps, handed on by concern.

void GroundDetect::OnCollisionEnter2D(Collider2D& other) {
    SpotContacts::Enter(*this, other);
}

void GroundDetect::OnCollisionStay2D(Collider2D& other) {
    SpotContacts::Stay(*this, other);
}

void GroundDetect::OnTriggerStay2D(Collider2D& other) {
    DropRules::Overlap(*this, other);
}

void GroundDetect::OnTriggerExit2D(Collider2D& other) {
    DropRules::OverlapEnded(*this, other);
}

void GroundDetect::JuiceLayerWorking(int index) {
    for (DragOverReaction* r : gameObject().GetComponents<DragOverReaction>())
        r->Work(*this, index);
}

void GroundDetect::AnimationCompleted_CutLogInHalf() {
    LogCutting::CutLogInHalf(*this);
}

void GroundDetect::AnimationCompleted_MakeTool() {
    ToolMaking::MakeTool(*this);
}

void GroundDetect::JumpInto(GameObject& into) {
    if (Collider2D* c = collider()) c->SetEnabled(false);
    RemoveGravity();
    Transform& t = transform();
    t.SetParent(&into.transform(), true);
    Tweens* tweens = world().GetService<Tweens>();
    if (Transform* first = into.transform().GetChild(0); first && tweens)
        tweens->JumpLocal(t, first->localPosition(), 50, 1, 1.0f);
}

}  // namespace clover
