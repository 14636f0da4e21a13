#include "locations/barn/BarnIndoor.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ShelfColliderController.h"
#include "locations/barn/FloorHome.h"

namespace clover {

// Only the three flags passed to Keep are carried over by this class, so Start has to work out the
// rest from the scene: the gate's height from the belt's collider, and the packed items from the
// inactive children of the belt.
void BarnIndoor::Describe(TypeBuilder<BarnIndoor>& b) {
    b.Field("shutterGate", &BarnIndoor::shutterGate)
        .Field("convairCollider", &BarnIndoor::convairCollider)
        .Field("conveyerWorking", &BarnIndoor::conveyerWorking)
        .Field("mouse", &BarnIndoor::mouse)
        .Field("isMilkPoured", &BarnIndoor::isMilkPoured)
        .Field("isBottleAvailable", &BarnIndoor::isBottleAvailable)
        .Field("milkFromMachine", &BarnIndoor::milkFromMachine)
        .Field("bottlePosition", &BarnIndoor::bottlePosition)
        .Field("showerParticles", &BarnIndoor::showerParticles)
        .Field("showerWheel", &BarnIndoor::showerWheel)
        .Field("dist", &BarnIndoor::dist)
        .Field("rotateWheel", &BarnIndoor::rotateWheel)
        .Field("rotateSpeed", &BarnIndoor::rotateSpeed)
        .Field("showerController", &BarnIndoor::showerController)
        .Field("trimmerParticles", &BarnIndoor::trimmerParticles)
        .Field("sheepHair", &BarnIndoor::sheepHair)
        .Field("sheepHair2", &BarnIndoor::sheepHair2)
        .Field("sheepHairPrefabs", &BarnIndoor::sheepHairPrefabs)
        .Field("generateSheepHair", &BarnIndoor::generateSheepHair)
        .Field("eggBtnPos", &BarnIndoor::eggBtnPos)
        .Field("chickBtnPos", &BarnIndoor::chickBtnPos)
        .Field("maskForEggs", &BarnIndoor::maskForEggs)
        .Field("eggPartice1", &BarnIndoor::eggPartice1)
        .Field("eggPartice2", &BarnIndoor::eggPartice2)
        .Field("chickPrefab", &BarnIndoor::chickPrefab)
        .Field("packingMachine", &BarnIndoor::packingMachine)
        .Field("packedItemReturn", &BarnIndoor::packedItemReturn)
        .Op("ShutterGateController", &BarnIndoor::ShutterGateController)
        .Op("ConveyerController", &BarnIndoor::ConveyerController)
        .Op("MouseBtnClicked", &BarnIndoor::MouseBtnClicked)
        .Op("PackMilkBottle", &BarnIndoor::PackMilkBottle)
        .Op("ShowerBtnClicked", &BarnIndoor::ShowerBtnClicked)
        .Op("GenerateSheepHair", &BarnIndoor::GenerateSheepHair)
        .Op("StartEggFetching", &BarnIndoor::StartEggFetching)
        // The press's two flags go with the bottle and the milk the child left there. A sheep left
        // shorn comes back shorn. The belt, the shower and the wool's regrowth start afresh on
        // every visit (their motion is not kept).
        .Keep("isMilkPoured", "isBottleAvailable", "generateSheepHair");
}

void BarnIndoor::Awake() {
    // Without this component on the barn the Ref stays empty, drag() returns null and
    // GenerateSheepHair makes no loose wool.
    if (DragAndDropBrimlo* d = GetComponent<DragAndDropBrimlo>()) drag_ = Ref<DragAndDropBrimlo>(d);
}

void BarnIndoor::Start() {
    if (GameObject* gate = shutterGate.Get())
        if (Collider2D* belt = convairCollider.Get()) {
            // The heights are the two end positions of ShutterGateController: 428 with the belt's
            // collider on, -11 with it off. Only y is set, so the gate keeps its own x and z.
            Vec3 p = gate->transform().localPosition();
            gate->transform().SetLocalPosition(Vec3{p.x, belt->enabled() ? 428.0f : -11.0f, p.z});
        }
    // Undoes whatever a fade in progress had left behind, so the mouse is visible and can be
    // tapped from the start.
    if (Image* m = mouse.Get()) {
        m->color.a = 1;
        if (Button* button = m->GetComponent<Button>()) button->SetEnabled(true);
    }
    if (generateSheepHair) {
        // Shorn when the child left: shorn again, and her wool grows back from the start.
        if (Image* second = sheepHair2.Get()) second->SetEnabled(false);
        if (GameObject* wool = sheepHair.Get()) wool->transform().SetLocalScale(Vec3{0, 0, 0});
        RegrowWool();
    } else if (Image* second = sheepHair2.Get()) {
        second->SetEnabled(true);
    }
    // An egg still under the mask was on its way when the barn was left, so it hatches at once.
    // The children are copied first because FinishHatching destroys each egg, which could change
    // the list being walked.
    if (GameObject* mask = maskForEggs.Get())
        for (Transform* egg : std::vector<Transform*>(mask->transform().children()))
            FinishHatching(egg->gameObject());
    if (GameObject* p = eggPartice1.Get()) p->SetActive(false);
    if (GameObject* p = eggPartice2.Get()) p->SetActive(false);
    if (Collider2D* belt = convairCollider.Get())
        for (Transform* t : std::vector<Transform*>(belt->transform().children()))
            if (GroundDetect* g = t->gameObject().GetComponent<GroundDetect>()) {
                // An inactive child of the belt is taken to be an item in the packing machine. Its
                // old return time is not kept, so it is entered as due now, and the next Update
                // brings it back.
                if (!t->gameObject().activeSelf()) {
                    packed_.push_back({t->gameObject().ref(), world().time().time()});
                } else {
                    // Riding again as soon as the belt runs.
                    g->oneTimeConvair = true;
                    g->conveirBeltMovement = true;
                }
            }
}

DragAndDropBrimlo* BarnIndoor::drag() const {
    return drag_.Get();
}

void BarnIndoor::Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play(sound);
}

void BarnIndoor::Stop(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Stop(sound);
}

void BarnIndoor::Update() {
    // `rotateSpeed` is degrees a frame at 60 frames a second; turned per second, the wheel takes
    // the same time at any frame rate.
    if (rotateWheel)
        if (GameObject* wheel = showerWheel.Get()) {
            // A rotateSpeed of 2 gives 2 * 60 = 120 degrees a second, so the two seconds of a
            // shower tap turn the wheel by about 240 degrees; -2 turns it as far the other way.
            Transform& t = wheel->transform();
            t.SetLocalRotationZ(t.localRotationZ() +
                                rotateSpeed * 60.0f * world().time().deltaTime());
        }
    if (!packed_.empty()) ReturnPackedItems();
}

void BarnIndoor::ShutterGateController(bool status) {
    Play("Clicked");
    GameObject* gate = shutterGate.Get();
    Tweens* tweens = world().GetService<Tweens>();
    if (!gate || !tweens) return;
    // A tap during a slide drops the running move, and the new one starts from wherever the gate
    // is.
    tweens->Kill(gate->transform());
    Play("ShutterGate");
    Ref<Collider2D> collider = convairCollider;
    tweens->MoveLocalY(gate->transform(), status ? 428.0f : -11.0f, 1.5f)
        .SetEase(Ease::Linear)
        .OnComplete([collider, status] {
            // The belt's collider changes only once the gate has arrived, so during the 1.5 s
            // slide it keeps its earlier state. Start reads this same collider to place the gate.
            if (Collider2D* c = collider.Get()) c->SetEnabled(status);
        });
}

void BarnIndoor::ConveyerController() {
    Play("Clicked");
    // Only the flag and the sound change here; this class does not move the items on the belt
    // itself.
    conveyerWorking = !conveyerWorking;
    if (conveyerWorking) {
        Play("Belt");
    } else {
        Stop("Belt");
    }
}

void BarnIndoor::MouseBtnClicked() {
    Image* image = mouse.Get();
    Tweens* tweens = world().GetService<Tweens>();
    if (!image || !tweens) return;
    // The button stays off until the mouse is fully back, so a second tap cannot start an
    // overlapping fade. With a hidden time of 3 s that is 0.3 + 3 + 0.3 = 3.6 s in all.
    if (Button* button = image->GetComponent<Button>()) button->SetEnabled(false);
    Play("MouseDisappear");
    Ref<Image> ref = mouse;
    World* w = &world();
    const float hidden = w->random().Range(2.0f, 5.0f);
    tweens->Fade(*image, 0.0f, 0.3f).OnComplete([ref, w, hidden] {
        Image* img = ref.Get();
        Tweens* tw = w->GetService<Tweens>();
        if (!img || !tw) return;
        // The delay is the time the mouse stays hidden. Its sound is tied to the start of this
        // fade, not to the moment the fade is set up.
        tw->Fade(*img, 1.0f, 0.3f)
            .SetDelay(hidden)
            .OnStart([w] {
                if (AudioManager* audio = AudioManager::Instance(*w)) audio->Play("MouseAppears");
            })
            .OnComplete([ref] {
                if (Image* i = ref.Get())
                    if (Button* button = i->GetComponent<Button>()) button->SetEnabled(true);
            });
    });
}

void BarnIndoor::PackMilkBottle() {
    Play("MilkPress");
    if (!isBottleAvailable || !isMilkPoured) return;
    isBottleAvailable = false;
    isMilkPoured = false;
    if (ParticleSystem* milk = milkFromMachine.Get()) milk->Play();
    Play("DrinkPouring");
    // The bottle on the plate: the spot holds one, and were there ever more, the one drawn on top
    // is the one the child sees fill.
    GameObject* holder = bottlePosition.Get();
    const int bottles = holder ? holder->transform().childCount() : 0;
    Transform* bottle = bottles > 0 ? holder->transform().GetChild(bottles - 1) : nullptr;
    Transform* level = bottle ? bottle->GetChild(0) : nullptr;
    Image* picture = level ? level->gameObject().GetComponent<Image>() : nullptr;
    Tweens* tweens = world().GetService<Tweens>();
    Ref<ParticleSystem> stream = milkFromMachine;
    World* w = &world();
    auto done = [stream, w] {
        if (ParticleSystem* milk = stream.Get()) milk->Stop();
        if (AudioManager* audio = AudioManager::Instance(*w)) audio->Stop("DrinkPouring");
    };
    if (!picture || !tweens) {
        world().log().Error("BarnIndoor: the bottle holder has no bottle with a milk picture");
        done();
        return;
    }
    tweens->Fill(*picture, 1.0f, 1.0f).OnComplete(done);
}

void BarnIndoor::ShowerBtnClicked() {
    Play("Clicked");
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    tweens->Kill(transform());
    showerController = !showerController;
    Image* dirt = dist.Get();
    // Drops the opposite fade, including one still waiting out its delay, so the new fade goes on
    // from the dirt's present alpha.
    if (dirt) tweens->Kill(*dirt);
    if (showerController) {
        if (ParticleSystem* water = showerParticles.Get()) water->Play();
        rotateSpeed = -2;
        // The dirt starts to fade after 2 s of water and is gone after 2 + 5 = 7 s. Once the
        // shower is off it waits 10 s and is fully back after 15 s.
        if (dirt) tweens->Fade(*dirt, 0.0f, 5.0f).SetDelay(2.0f);
        Play("Shower");
    } else {
        if (ParticleSystem* water = showerParticles.Get()) water->Stop();
        rotateSpeed = 2;
        if (dirt) tweens->Fade(*dirt, 1.0f, 5.0f).SetDelay(10.0f);
        Stop("Shower");
    }
    rotateWheel = true;
    Ref<BarnIndoor> self(this);
    // This two-second move serves as the clock for the wheel: Update keeps turning it until the
    // completion callback clears the flag.
    tweens->Move(transform(), Vec3{0, 0, 0}, 2.0f).OnComplete([self] {
        if (BarnIndoor* barn = self.Get()) barn->rotateWheel = false;
    });
}

void BarnIndoor::GenerateSheepHair() {
    if (Image* second = sheepHair2.Get()) second->SetEnabled(false);
    DragAndDropBrimlo* d = drag();
    GameObject* hair = sheepHair.Get();
    if (hair && d && d->ItemParent) {
        if (GameObject* wool = world().Instantiate(sheepHairPrefabs, &d->ItemParent->transform())) {
            Transform& t = wool->transform();
            t.SetPosition(hair->transform().position());
            t.SetLocalEulerAngles({0, 0, 0});
            t.SetAsFirstSibling();
            // The wool falls from here; its home (where the bin sends it back) is the floor under
            // the sheep, not her back.
            if (GroundDetect* g = wool->GetComponent<GroundDetect>()) HomeOnTheFloor(*g);
        }
    }
    RegrowWool();
    Play("Sheep");
}

void BarnIndoor::RegrowWool() {
    Tweens* tweens = world().GetService<Tweens>();
    if (tweens) {
        Ref<BarnIndoor> self(this);
        // The place keeps the sheep shorn and starts her regrowth again when the child comes
        // back: leaving does not grow it at once. The wait is found by a key of its own, not by
        // this transform, so the shower switch, which kills the wheel's turn, leaves it alone.
        tweens->MoveLocalX(transform(), 0.0f, 1.0f)
            .SetDelay(10.0f)
            .SetKey(this)
            .LastsAcrossVisits()
            .OnComplete([self] {
                BarnIndoor* barn = self.Get();
                Tweens* tw = barn ? barn->world().GetService<Tweens>() : nullptr;
                if (!tw) return;
                if (Image* second = barn->sheepHair2.Get()) {
                    second->transform().SetLocalScale(Vec3{0, 0, 0});
                    tw->Scale(second->transform(), Vec3{1, 1, 1}, 5.0f).LastsAcrossVisits();
                }
                GameObject* wool = barn->sheepHair.Get();
                if (!wool) return;
                tw->Scale(wool->transform(), Vec3{1, 1, 1}, 5.0f)
                    .LastsAcrossVisits()
                    .OnComplete([self] {
                        BarnIndoor* b = self.Get();
                        if (!b) return;
                        b->generateSheepHair = false;
                        if (Image* second = b->sheepHair2.Get()) second->SetEnabled(true);
                    });
            });
    }
}

void BarnIndoor::StartEggFetching() {
    GameObject* spot = eggBtnPos.Get();
    if (!spot || spot->transform().childCount() == 0) {
        // Nothing on the tray: the button still answers, a knock on the hatcher's lid.
        Play("Knock");
        return;
    }
    if (AudioManager* audio = AudioManager::Instance(world())) audio->PlaySingleShot("EggToChick");
    if (GameObject* p = eggPartice1.Get()) p->SetActive(true);
    if (GameObject* p = eggPartice2.Get()) p->SetActive(false);
    Transform& egg = *spot->transform().GetChild(0);
    if (GameObject* mask = maskForEggs.Get()) egg.SetParent(&mask->transform(), true);
    if (Collider2D* c = egg.gameObject().GetComponent<Collider2D>()) c->SetEnabled(false);
    egg.SetLocalPosition(Vec3{-160, -20, 0});
    if (egg.childCount() > 0)
        if (Image* look = egg.GetChild(0)->gameObject().GetComponent<Image>())
            look->color = Color{1, 1, 1, 0.5f};
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Ref<BarnIndoor> self(this);
    Ref<GameObject> eggRef = egg.gameObject().ref();
    // The travel is a tween of the egg's x owned by the egg object rather than of its transform:
    // an egg in the hatcher is not an item on its way somewhere, so a barn left now keeps it in
    // the hatcher (and hatches it on the next visit).
    Transform* t = &egg;
    tweens
        ->Float(
            egg.gameObject(), [t] { return t->localPosition().x; },
            [t](float x) {
                Vec3 p = t->localPosition();
                t->SetLocalPosition(Vec3{x, p.y, p.z});
            },
            160.0f, 3.0f)
        .OnComplete([self, eggRef] {
            BarnIndoor* barn = self.Get();
            GameObject* e = eggRef.Get();
            if (!barn || !e) return;
            barn->world().log().Trace("Egg Processing Completed");  // a normal event, not an error
            if (GameObject* p = barn->eggPartice1.Get()) p->SetActive(false);
            if (GameObject* p = barn->eggPartice2.Get()) p->SetActive(true);
            barn->FinishHatching(*e);
        });
}

// The chick out at the hatcher's end, the egg gone.
void BarnIndoor::FinishHatching(GameObject& egg) {
    World& w = world();
    if (GameObject* parent = chickBtnPos.Get()) {
        const Vec3 at{FreeChickPlace(), 0, 0};
        if (GameObject* chick = w.Instantiate(chickPrefab, &parent->transform())) {
            chick->transform().SetLocalPosition(at);
            if (GroundDetect* g = chick->GetComponent<GroundDetect>()) {
                g->myInitinalPos = at;
                g->tempPosition = chick->transform().position().xy();
            }
            // The burst of stars where this chick comes out.
            if (GameObject* burst = eggPartice2.Get()) {
                Transform& b = burst->transform();
                b.SetPosition(
                    Vec3{chick->transform().position().x, b.position().y, b.position().z});
            }
        }
    }
    w.Destroy(egg);
}

// Only the bottle taken off the press's plate frees the press; another bottle picked up elsewhere
// leaves it as it is.
void BarnIndoor::ItemPickedUp(DragAndDropBrimlo& drag, GameObject& item) {
    if (item.name() == "EmptyBottleForMilk" && bottlePosition &&
        drag.draggedObjectParentReferance == bottlePosition)
        isBottleAvailable = false;
}

// Chicks wait in a row beside the hatcher, each in its own place: the first place (counting out
// from `chickBtnPos`, right and left in turn) that no chick still waiting there stands on; when
// every place is taken they start again from the first.
float BarnIndoor::FreeChickPlace() const {
    const GameObject* parent = chickBtnPos.Get();
    if (!parent) return 0;
    const Transform& row = parent->transform();
    auto place = [](int i) {
        const int step = (i + 1) / 2;
        return static_cast<float>(i % 2 == 1 ? step : -step) * kChickSpacing;
    };
    for (int i = 0; i < kChickPlaces; ++i) {
        bool taken = false;
        for (int c = 0; c < row.childCount() && !taken; ++c)
            taken = std::abs(row.GetChild(c)->localPosition().x - place(i)) < kChickSpacing / 2;
        if (!taken) return place(i);
    }
    return place(row.childCount() % kChickPlaces);
}

void BarnIndoor::TakePackedItem(GameObject& item) {
    // Stores the moment of return, not a countdown: with a packedItemReturn of 6, an item taken at
    // 40 s is due at the first Update at or after 46 s. The item is not hidden here.
    packed_.push_back({item.ref(), world().time().time() + packedItemReturn});
    if (ShelfColliderController* machine = packingMachine.Get()) machine->PackingMachineWorking();
    Play("InMachine");
}

void BarnIndoor::ReturnPackedItems() {
    const double now = world().time().time();
    // Due items leave packed_ before any of them is woken, so code set off by SetActive or
    // RegenerateAfterBin cannot disturb the list while it is being walked. Entries whose item no
    // longer exists are dropped on the way.
    std::vector<Ref<GameObject>> due;
    std::erase_if(packed_, [&](const Packed& p) {
        if (!p.item) return true;
        if (p.at > now) return false;
        due.push_back(p.item);
        return true;
    });
    for (const Ref<GameObject>& ref : due) {
        GameObject* item = ref.Get();
        // An item that is already active needs no waking. Its entry has been removed all the same,
        // so it is not looked at again.
        if (!item || item->activeSelf()) continue;
        // Back home, growing from nothing.
        item->transform().SetLocalScale(Vec3{0, 0, 0});
        item->SetActive(true);
        if (GroundDetect* g = item->GetComponent<GroundDetect>()) {
            // These are the two flags Start sets for items riding the belt. They are cleared
            // before the item is sent home, so it does not come back as a rider.
            g->conveirBeltMovement = false;
            g->oneTimeConvair = false;
            g->RegenerateAfterBin();
        }
    }
}

}  // namespace clover
