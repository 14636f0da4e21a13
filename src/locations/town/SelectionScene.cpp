/*
 * Runs the bus stop: every frame it matches the sign to the carousel's middle shape and turns the
 * wind fan. The choice is stored nowhere else than in the child order of `shapesParent`: child 1
 * is the chosen colour, and its object name is what the sign and the call button look up. Stepping
 * the carousel reorders those children, so the sign follows at the next Update. The fan button
 * sets a flag, from which Update ramps the speed up or down.
 */
#include "locations/town/SelectionScene.h"

#include <array>

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "locations/town/BusRide.h"

namespace clover {

namespace {
// A step given per frame, at 60 frames a second.
constexpr float kFramesPerSecond = 60;
}  // namespace

void SelectionScene::Describe(TypeBuilder<SelectionScene>& b) {
    b.Field("windFan", &SelectionScene::windFan)
        .Field("shapesParent", &SelectionScene::shapesParent)
        .Field("buses", &SelectionScene::buses)
        .Field("busSign", &SelectionScene::busSign)
        .Property<bool>(
            "rotateFan", [](const SelectionScene& s) { return s.rotateFan_; },
            [](SelectionScene& s, bool v) { s.rotateFan_ = v; })
        .Property<float>(
            "fanSpeed", [](const SelectionScene& s) { return s.fanSpeed_; },
            [](SelectionScene& s, float v) { s.fanSpeed_ = v; })
        .Op("FanBtnClicked", &SelectionScene::FanBtnClicked)
        .Op("NextPreviousBtnClicked", &SelectionScene::NextPreviousBtnClicked)
        .Op("CallBus", &SelectionScene::CallBus)
        .Op("ShapeClicked", &SelectionScene::ShapeClicked);
}

// Runs every frame, so SetActive is called just for a sign child whose state has to change.
// Without exactly three shapes there is no sure middle one and the sign stays as it was.
void SelectionScene::ShowChosenOnSign() {
    GameObject* sign = busSign.Get();
    GameObject* parent = shapesParent.Get();
    if (!sign || !parent || parent->transform().childCount() != 3) return;
    const std::string& chosen = parent->transform().GetChild(1)->gameObject().name();
    for (Transform* bus : sign->transform().children()) {
        GameObject& b = bus->gameObject();
        if (b.activeSelf() != (b.name() == chosen)) b.SetActive(b.name() == chosen);
    }
}

void SelectionScene::Update() {
    ShowChosenOnSign();
    const float dt = world().time().deltaTime();
    // The speed changes by 1 per second, so a fan at rest needs about 5 s to reach -5. At 60
    // frames a second that turns it 5 degrees a frame, at 120 it is 2.5.
    if (rotateFan_) {
        if (fanSpeed_ > kFullSpeed) fanSpeed_ -= dt;
    } else if (fanSpeed_ < 0) {
        fanSpeed_ += dt;
    } else {
        // Coasting can end a fraction above zero; such a speed counts as rest here, or the fan
        // would creep backwards for good.
        return;
    }
    if (GameObject* fan = windFan.Get()) {
        Transform& t = fan->transform();
        t.SetLocalRotationZ(
            std::fmod(t.localRotationZ() + fanSpeed_ * kFramesPerSecond * dt, 360.0f));
    }
}

void SelectionScene::FanBtnClicked() {
    AudioManager* audio = AudioManager::Instance(world());
    if (audio) audio->Play("Clicked");
    // The flag flips even without an audio manager. The propeller sound stops at once, while the
    // blades coast on in Update.
    bool wasOn = rotateFan_;
    rotateFan_ = !rotateFan_;
    if (!audio) return;
    if (wasOn)
        audio->Stop("PropellerWings");
    else
        audio->Play("PropellerWings");
}

void SelectionScene::NextPreviousBtnClicked(bool next) {
    GameObject* parent = shapesParent.Get();
    if (!parent) return;
    Transform& p = parent->transform();
    if (p.childCount() != 3) {
        world().log().Error("SelectionScene: the shapes' parent holds {} shapes, not 3",
                            p.childCount());
        return;
    }
    // Pointers and places are taken before anything moves, because the steps below change both the
    // child indices and the positions.
    std::array<Transform*, 3> s{p.GetChild(0), p.GetChild(1), p.GetChild(2)};
    std::array<Vec3, 3> place{s[0]->localPosition(), s[1]->localPosition(), s[2]->localPosition()};
    auto put = [](Transform* t, Vec3 at) { t->SetLocalPosition(Vec3(at.x, at.y, 0)); };
    if (next) {
        put(s[0], place[1]);
        put(s[1], place[2]);
        put(s[2], place[0]);
        // Child order follows the places: s2, s0, s1.
        s[0]->SetSiblingIndex(s[0]->GetSiblingIndex() + 1);
        s[1]->SetSiblingIndex(s[1]->GetSiblingIndex() + 1);
        // This move settles the order: the two above lead from s0, s1, s2 through s1, s0, s2 and
        // back, and s2 going to the front gives s2, s0, s1.
        s[2]->SetSiblingIndex(0);
    } else {
        put(s[2], place[1]);
        put(s[1], place[0]);
        put(s[0], place[2]);
        // s1, s2, s0.
        s[2]->SetSiblingIndex(s[2]->GetSiblingIndex() - 1);
        s[1]->SetSiblingIndex(s[1]->GetSiblingIndex() - 1);
        s[0]->SetSiblingIndex(2);
    }
    for (int i = 0; i < 3; ++i) {
        // The children are already reordered, so index 1 is the new middle shape.
        float k = i == 1 ? 1.0f : kSideScale;
        p.GetChild(i)->SetLocalScale(Vec3(k, k, 0));
    }
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("BusCallBtn");
}

void SelectionScene::ShapeClicked(std::string colour) {
    GameObject* parent = shapesParent.Get();
    if (!parent || parent->transform().childCount() != 3) return;
    for (int i = 0; i < 3; ++i) {
        if (parent->transform().GetChild(i)->gameObject().name() != colour) continue;
        if (i == 1) {
            if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
        } else {
            // Next carries child 0 to the middle and previous carries child 2 there, so one step
            // is enough from either side.
            NextPreviousBtnClicked(i == 0);
        }
        return;
    }
}

void SelectionScene::CallBus() {
    GameObject* parent = shapesParent.Get();
    const std::string* name = parent && parent->transform().childCount() >= 2
                                  ? &parent->transform().GetChild(1)->gameObject().name()
                                  : nullptr;
    // The index must match the order of `buses`; a missing or unknown name gives -1 and so no
    // chosen bus.
    const int index = !name               ? -1
                      : *name == "Purple" ? 0
                      : *name == "Yellow" ? 1
                      : *name == "Red"    ? 2
                                          : -1;
    GameObject* chosen = index >= 0 && index < static_cast<int>(buses.size())
                             ? buses[static_cast<size_t>(index)].Get()
                             : nullptr;
    // One bus at the stop at a time: a new colour sends the one there on its way (the ride's
    // doing), the same colour or a bus still driving in only answers.
    for (const Ref<GameObject>& b : buses)
        if (GameObject* bus = b.Get(); bus && bus->activeInHierarchy()) {
            BusRide* ride = gameObject().GetComponent<BusRide>();
            // Without a ride, or when it returns false, the call ends with the standing bus left
            // as it is.
            if (!ride || !ride->MakeWayFor(chosen)) return;
            break;
        }
    if (!name) return;
    world().log().Trace("{} Bus Comming ", *name);
    if (chosen) chosen->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("BusArrival");
}

}  // namespace clover
