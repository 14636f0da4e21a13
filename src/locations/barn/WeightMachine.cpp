#include "locations/barn/WeightMachine.h"

#include <fmt/format.h>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Text.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover {

void WeightMachine::Describe(TypeBuilder<WeightMachine>& b) {
    b.Field("weightText", &WeightMachine::weightText)
        .Field("tempDrag", &WeightMachine::tempDrag)
        .Op("Weighting", &WeightMachine::Weighting);
}

void WeightMachine::Awake() {
    tempDrag = world().FindObjectOfType<DragAndDropBrimlo>();
}

void WeightMachine::OnTriggerStay2D(Collider2D& other) {
    const DragAndDropBrimlo* d = tempDrag.Get();
    GameObject& item = other.gameObject();
    if (!d || d->draggedObject || d->recenetDropObject.Get() != &item) return;
    World& w = world();
    w.log().Trace("Start Weight");
    // The drop is not claimed: while the item stays the latest drop on the plate this repeats on
    // every step, and each time it settles at the plate's height again.
    item.transform().SetParent(&transform(), true);
    other.SetTrigger(true);
    if (Body2D* body = item.GetComponent<Body2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    if (GroundDetect* g = item.GetComponent<GroundDetect>()) g->isGrounded = true;
    // It sits down on the plate: the bottom of its picture on the top of the machine's. A seat
    // under way, or an item already at that height, is left alone: restarted on every step the
    // item would never come to rest, and a place keeps no item in motion.
    Transform& t = item.transform();
    const float y = Bounds(transform()).max.y + (t.position().y - Bounds(t).min.y);
    if (Tweens* tweens = w.GetService<Tweens>();
        tweens && !tweens->IsTweening(t) && std::abs(t.position().y - y) > 1e-3f)
        tweens->MoveY(t, y, kSettleTime);
}

UiRect WeightMachine::Bounds(const Transform& t) {
    return UiRect::Around(t.sizeDelta(), t.pivot()).Through(t.WorldMatrix());
}

void WeightMachine::Weighting() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Weighing");
    StartRoutine(StartCalculatingWeigth());
}

// Digits only, rounded to two decimals: 25 → "25", 1.5 → "1.5".
void WeightMachine::Show(float value) {
    if (Text* t = weightText.Get()) t->text = fmt::format("{}", std::round(value * 100.0) / 100.0);
}

Routine WeightMachine::StartCalculatingWeigth() {
    float weight = 0;
    // The children are counted before the first wait, so items added during the count-up do not
    // alter this run's result. Two children show 0 to 19 and then 50; none shows 0 at once.
    const int children = transform().childCount();
    if (children == 0) {
        Show(weight);
        co_return;
    }
    weight = static_cast<float>(children) * kWeightPerChild;
    int counter = 0;
    do {
        co_await WaitSeconds{0.001f};
        Show(static_cast<float>(counter));
        ++counter;
    } while (counter < kCountSteps);
    Show(weight);
}

}  // namespace clover
