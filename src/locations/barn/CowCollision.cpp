#include "locations/barn/CowCollision.h"

#include <string>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "items/ItemCategories.h"
#include "locations/barn/BarnIndoor.h"

namespace clover {

namespace {

// The sound entry whose playing the milking point checks: the milk flowing into the bucket.
constexpr size_t kMilkFlowEntry = 13;
// Level change per second while filling or pouring (0..1).
constexpr float kMilkRate = 0.4f;
// Wool scale lost per second while the trimmer works.
constexpr float kShearRate = 0.2f;

// Matches a part of the name, case included, so numbered or copied items still pass.
bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Gives null when the first child or its image is absent, so callers test the result before use.
Image* MilkPicture(GameObject& bucket) {
    Transform* first = bucket.transform().GetChild(0);
    return first ? first->gameObject().GetComponent<Image>() : nullptr;
}

Transform* Stream(GameObject& bucket) {
    return bucket.transform().GetChild(1);
}

ParticleSystem* StreamParticles(GameObject& bucket) {
    Transform* s = Stream(bucket);
    return s ? s->gameObject().GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void CowCollision::Describe(TypeBuilder<CowCollision>& b) {
    b.Field("tempColor", &CowCollision::tempColor)
        .Field("mainScript", &CowCollision::mainScript)
        .Field("tempDrag", &CowCollision::tempDrag)
        .Field("tempScale", &CowCollision::tempScale)
        .Field("playSound", &CowCollision::playSound);
}

// Finds the barn by type and the drag controller on the barn's own object. Without a barn both
// references stay empty, and the handlers test for that.
void CowCollision::Awake() {
    if (BarnIndoor* barn = world().FindObjectOfType<BarnIndoor>()) {
        mainScript = Ref<BarnIndoor>(barn);
        if (DragAndDropBrimlo* d = barn->GetComponent<DragAndDropBrimlo>())
            tempDrag = Ref<DragAndDropBrimlo>(d);
        // The wool as it is now: a trimmer that only brushes a woolly sheep makes no wool.
        if (GameObject* hair = barn->sheepHair.Get())
            tempScale = hair->transform().localScale().xy();
    }
}

void CowCollision::OnTriggerEnter2D(Collider2D& other) {
    GameObject& item = other.gameObject();
    World& w = world();
    w.log().Trace("Enter");
    const std::string& spot = gameObject().name();
    if (item.CompareTag(ItemCategories::kBucketTag)) {
        if (Image* milk = MilkPicture(item)) tempColor = milk->color;
        if (spot != "MilkPouringPoint") {
            playSound = true;
        } else if (tempColor.a > 0) {
            Transform& bucket = item.transform();
            Transform* stream = Stream(item);
            // Tipped towards the press, the stream on the side that faces it.
            if (transform().position().x > bucket.position().x) {
                bucket.SetLocalEulerAngles({0, 0, -40});
                if (stream) {
                    stream->SetLocalPosition(Vec3{47.2f, 78, 0});
                    stream->SetLocalEulerAngles({-154, -90, -90});
                }
            } else {
                bucket.SetLocalEulerAngles({0, 0, 40});
                if (stream) {
                    stream->SetLocalPosition(Vec3{-46.4f, 78, 0});
                    stream->SetLocalEulerAngles({400, -90, -90});
                }
            }
            if (ParticleSystem* ps = StreamParticles(item)) ps->Play();
            if (BarnIndoor* barn = mainScript.Get()) barn->isMilkPoured = true;
            playSound = true;
        }
    }
    if (spot == "TrimmerCollider" && Contains(item.name(), "Trimmer") && Held(item))
        StartShearing(item);
}

void CowCollision::OnTriggerStay2D(Collider2D& other) {
    GameObject& item = other.gameObject();
    World& w = world();
    const std::string& spot = gameObject().name();
    const float step = w.time().deltaTime();
    AudioManager* audio = AudioManager::Instance(w);
    BarnIndoor* barn = mainScript.Get();

    if (spot == "MilkPoint" && item.CompareTag(ItemCategories::kBucketTag)) {
        if (tempColor.a < 1) {
            tempColor.a += kMilkRate * step;
            if (Image* milk = MilkPicture(item)) milk->color = tempColor;
            if (playSound && audio) {
                audio->Play("Cow");
                audio->Play("DrinkFlow");
                playSound = false;
            }
        } else if (audio && audio->IsEntryPlaying(kMilkFlowEntry)) {
            audio->Stop("DrinkFlow");
        }
    } else if (spot == "MilkPouringPoint" && item.CompareTag(ItemCategories::kBucketTag)) {
        ParticleSystem* ps = StreamParticles(item);
        if (tempColor.a > 0) {
            tempColor.a -= kMilkRate * step;
            if (Image* milk = MilkPicture(item)) milk->color = tempColor;
            if (ps && !ps->IsPlaying()) ps->Play();
            if (playSound && audio) {
                audio->Play("Water");
                playSound = false;
            }
        } else {
            if (ps && ps->IsPlaying()) ps->Stop();
            if (audio) audio->Stop("Water");
        }
    }

    DragAndDropBrimlo* d = tempDrag.Get();
    if (d && d->recenetDropObject.Get() == &item) {
        // One bottle on the plate at a time: the spot looks at what it holds (a pressed bottle
        // that stays there leaves the flag down but the plate taken).
        if (spot == "BottlePoint" && item.name() == "EmptyBottleForMilk" && barn &&
            transform().childCount() == 0) {
            w.log().Trace("Bottle");
            TakeItem(item);
            SlideHome(item);
            barn->isBottleAvailable = true;
        } else if (spot == "EggBtn" && Contains(item.name(), "Egg") &&
                   transform().childCount() == 0) {
            TakeItem(item);
            SlideHome(item);
        }
    }

    // Only a trimmer in the child's hand shears: one let go over the sheep ends its pass there
    // (it may lie on the floor inside her spot for as long as it likes).
    if (spot == "TrimmerCollider" && Contains(item.name(), "Trimmer") && barn) {
        if (!Held(item)) {
            if (shearing_.Get() == &item) EndShearing();
        } else if (GameObject* hair = barn->sheepHair.Get()) {
            if (shearing_.Get() != &item) StartShearing(item);
            Vec3 s = hair->transform().localScale();
            if (s.x > 0) {
                tempScale = {s.x - kShearRate * step, s.y - kShearRate * step};
                hair->transform().SetLocalScale(Vec3{tempScale.x, tempScale.y, 0});
            }
        }
    }
}

void CowCollision::OnTriggerExit2D(Collider2D& other) {
    GameObject& item = other.gameObject();
    const std::string& spot = gameObject().name();
    AudioManager* audio = AudioManager::Instance(world());
    // The milk stops flowing with the bucket gone, full or not; it starts again when it comes back.
    if (spot == "MilkPoint" && item.CompareTag(ItemCategories::kBucketTag) && audio)
        audio->Stop("DrinkFlow");
    if (spot == "MilkPouringPoint" && item.CompareTag(ItemCategories::kBucketTag)) {
        item.transform().SetLocalEulerAngles({0, 0, 0});
        if (ParticleSystem* ps = StreamParticles(item)) ps->Stop();
        if (audio) audio->Stop("Water");
    }
    if (spot == "TrimmerCollider" && shearing_.Get() == &item) EndShearing();
}

bool CowCollision::Held(const GameObject& item) const {
    const DragAndDropBrimlo* d = tempDrag.Get();
    return d && d->draggedObject.Get() == &item;
}

void CowCollision::StartShearing(GameObject& trimmer) {
    BarnIndoor* barn = mainScript.Get();
    GameObject* hair = barn ? barn->sheepHair.Get() : nullptr;
    if (!hair || hair->transform().localScale().x <= 0) return;
    shearing_ = trimmer.ref();
    // The pass starts from the wool as it is now, whatever an earlier pass left in `tempScale`.
    tempScale = hair->transform().localScale().xy();
    if (ParticleSystem* clippings = barn->trimmerParticles.Get()) {
        clippings->transform().SetParent(&trimmer.transform(), true);
        clippings->transform().SetLocalPosition(Vec3{0, 100, 0});
        clippings->Play();
    }
}

// The trimmer left the sheep or was let go: the clippings go back beside her, and a pass that left
// the wool short gives one loose wool item.
void CowCollision::EndShearing() {
    shearing_.Reset();
    BarnIndoor* barn = mainScript.Get();
    if (!barn) return;
    if (ParticleSystem* clippings = barn->trimmerParticles.Get()) {
        clippings->transform().SetParent(transform().parent(), true);
        clippings->Stop();
    }
    if (tempScale.x < 0.2f && !barn->generateSheepHair) {
        barn->generateSheepHair = true;
        barn->GenerateSheepHair();
    }
}

// Hands the item from physics to the spot; each component is optional. Gravity and speed are
// zeroed and the body made kinematic so that physics does not pull against the slide that follows.
void CowCollision::TakeItem(GameObject& item) {
    Transform& t = item.transform();
    t.SetParent(&transform(), true);
    if (Collider2D* c = item.GetComponent<Collider2D>()) c->SetTrigger(true);
    if (Body2D* body = item.GetComponent<Body2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
        body->SetBodyType(BodyType2D::Kinematic);
    }
    if (GroundDetect* g = item.GetComponent<GroundDetect>()) g->isGrounded = true;
}

// Call after TakeItem: the target is local, so zero means the spot's own position only once the
// item is its child. Without the tween service the item is not moved.
void CowCollision::SlideHome(GameObject& item) {
    if (Tweens* tweens = world().GetService<Tweens>())
        tweens->MoveLocal(item.transform(), Vec3{0, 0, 0}, 0.2f);
}

}  // namespace clover
