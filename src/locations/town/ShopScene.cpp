/*
 * Works the shop's bread machine, cart and juice drums. The bake and the cart ride are tweens
 * whose callbacks finish the job later, and a drum's stream is stopped by a routine. Start sorts
 * the juice objects into drums and glasses; while a stream plays, Update uses those lists to start
 * filling the glasses that stand under it. Callbacks hold a Ref to the shop and look everything up
 * again, since objects may be gone by then.
 */
#include "locations/town/ShopScene.h"

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "items/GroundDetect.h"
#include "locations/town/BreadMaker.h"
#include "locations/town/JuiceHandler.h"

namespace clover {

// `drums_` and `glasses_` are left out of the registration because Start finds them in the world.
void ShopScene::Describe(TypeBuilder<ShopScene>& b) {
    b.Field("breadMachine", &ShopScene::breadMachine)
        .Field("breadMachineGate", &ShopScene::breadMachineGate)
        .Field("breadPrefab", &ShopScene::breadPrefab)
        .Field("breadPosition", &ShopScene::breadPosition)
        .Field("cartPoint", &ShopScene::cartPoint)
        .Field("isCartMoving", &ShopScene::isCartMoving)
        .Field("cart", &ShopScene::cart)
        .Field("toolPrefabs", &ShopScene::toolPrefabs)
        .Field("juiceParticles", &ShopScene::juiceParticles)
        .Op("StartBtnClicked", &ShopScene::StartBtnClicked)
        .Op("CartMovementController", &ShopScene::CartMovementController)
        .Op("JuiceDrumClicked", &ShopScene::JuiceDrumClicked);
}

namespace {

AudioManager* Audio(World& w) {
    return AudioManager::Instance(w);
}

}  // namespace

// A glass needs both a GroundDetect and "JuiceGlass" in its name. Anything else counts as a drum
// if it has an index of 0 or more and a collider, which marks its pouring spot. The search runs
// once, so juice objects made later are not in the lists.
void ShopScene::Start() {
    for (JuiceHandler* j : world().FindObjectsOfType<JuiceHandler>()) {
        GroundDetect* glass = j->GetComponent<GroundDetect>();
        if (glass && j->gameObject().name().find("JuiceGlass") != std::string::npos)
            glasses_.emplace_back(glass);
        else if (j->myIndex >= 0 && j->GetComponent<Collider2D>())
            drums_.emplace_back(j);
    }
}

void ShopScene::Update() {
    // A stream's position in `juiceParticles` is the drum index, and is matched with `myIndex`
    // below.
    for (size_t i = 0; i < juiceParticles.size(); ++i)
        if (const ParticleSystem* stream = juiceParticles[i].Get(); stream && stream->IsPlaying())
            FillStandingGlasses(static_cast<int>(i));
}

// A glass standing under a running tap takes its juice as a held one does (the fill asks for the
// stream again); a glass full of that juice already takes no more, so the pouring ends.
void ShopScene::FillStandingGlasses(int index) {
    for (const Ref<JuiceHandler>& d : drums_) {
        const JuiceHandler* drum = d.Get();
        const Collider2D* pour = drum ? drum->GetComponent<Collider2D>() : nullptr;
        if (!pour || drum->myIndex != index || !pour->isActiveAndEnabled()) continue;
        for (const Ref<GroundDetect>& ref : glasses_) {
            GroundDetect* glass = ref.Get();
            // The glass is tested by the single point of its own position, so touching the pouring
            // spot with an edge is not enough. One that is already filling is passed over.
            if (!glass || !glass->isGrounded || glass->juiceWorkingStart ||
                !glass->gameObject().activeInHierarchy() ||
                !pour->OverlapPoint(glass->transform().position().xy()))
                continue;
            const JuiceHandler* own = glass->GetComponent<JuiceHandler>();
            // The glass's first child carries the juice picture; its sprite tells which juice is
            // inside and its fill amount how much.
            const Transform* first = glass->transform().GetChild(0);
            const Image* layer = first ? first->gameObject().GetComponent<Image>() : nullptr;
            if (!own || !layer) continue;
            // For index 2, a glass showing juice 2 at 0.6 goes on to be filled, at 1 it is
            // skipped, and one full of juice 0 is filled again with juice 2.
            if (layer->enabled() && own->LayerIndexOf(layer->sprite) == index &&
                layer->fillAmount >= 1)
                continue;
            // Set before the fill starts, so that the next frames do not start it again while the
            // flag stands.
            glass->juiceWorkingStart = true;
            glass->JuiceLayerWorking(index);
        }
    }
}

void ShopScene::StartBtnClicked() {
    World& w = world();
    w.log().Trace("Start Btn Clicked");
    AudioManager* audio = Audio(w);
    if (audio) {
        audio->Play("BakingMachinButton");
        audio->Play("BackingMachine");
    }
    BreadMaker* machine = breadMachine.Get();
    // The smoke doubles as the mark of a running bake: it plays from the press until the gate is
    // fully open, and a press in between only makes the sounds.
    ParticleSystem* smoke = machine ? machine->smoke.Get() : nullptr;
    if (smoke && smoke->IsPlaying()) return;  // a bake is under way
    Tweens* tweens = w.GetService<Tweens>();
    Image* gate = breadMachineGate.Get();
    if (!tweens || !gate) return;
    if (gate->fillAmount < 1) {
        // Ends a fill still acting on the gate, which would otherwise pull against the closing
        // one.
        tweens->Kill(*gate);
        tweens->Fill(*gate, 1.0f, kGateClose);
    }
    if (smoke) smoke->Play();
    if (audio) audio->Play("BackingMachine");
    Ref<ShopScene> self(this);
    // Counted from the press: the gate is shut by 0.3 s, starts to open at 2.5 s and is fully open
    // at 3 s.
    tweens->Fill(*gate, 0.0f, kGateOpen)
        .SetDelay(kBakeWait)
        .OnStart([self] {
            ShopScene* shop = self.Get();
            BreadMaker* m = shop ? shop->breadMachine.Get() : nullptr;
            GameObject* place = shop ? shop->breadPosition.Get() : nullptr;
            // With no bread available the machine still smokes and opens, just without a loaf.
            if (!m || !place || !m->isBreadAvailable) return;
            if (GameObject* loaf =
                    shop->world().Instantiate(shop->breadPrefab, &place->transform()))
                loaf->transform().SetLocalPosition(kLoafPlace);
            // Uses up the ingredient, so the next bake gives a loaf only if the flag is set again.
            m->isBreadAvailable = false;
        })
        .OnComplete([self] {
            ShopScene* shop = self.Get();
            if (!shop) return;
            BreadMaker* m = shop->breadMachine.Get();
            if (ParticleSystem* s = m ? m->smoke.Get() : nullptr) s->Stop();
            if (AudioManager* a = Audio(shop->world())) a->Stop("BackingMachine");
            // Every loaf still in the machine can be taken now, not only the oldest one: a loaf
            // left there would otherwise stay behind the new one out of the child's reach.
            if (GameObject* place = shop->breadPosition.Get())
                for (Transform* loaf : place->transform().children())
                    if (Collider2D* c = loaf->gameObject().GetComponent<Collider2D>())
                        c->SetEnabled(true);
        });
}

void ShopScene::CartMovementController(int index) {
    if (isCartMoving) return;
    World& w = world();
    GameObject* c = cart.Get();
    // Index 1 picks point 0; 0, 2 or any other index picks point 1.
    const size_t at = index == 1 ? 0 : 1;
    GameObject* target = at < cartPoint.size() ? cartPoint[at].Get() : nullptr;
    Tweens* tweens = w.GetService<Tweens>();
    if (!c || !target || !tweens) return;
    // Set only after every lookup has succeeded: an early return past this line would leave the
    // cart locked, as only the tween's end clears it.
    isCartMoving = true;
    if (AudioManager* audio = Audio(w)) {
        audio->Play("Clicked");
        audio->Play("Cart");
    }
    Ref<ShopScene> self(this);
    const bool up = index == 1;
    // The target's local position can be used as it is because cart and points share a parent.
    tweens->MoveLocal(c->transform(), target->transform().localPosition(), kCartRide)
        .OnComplete([self, up] {
            ShopScene* shop = self.Get();
            if (!shop) return;
            shop->isCartMoving = false;
            shop->world().log().Trace("{}", up ? "UpCompleted" : "Down Completed");
            if (AudioManager* a = Audio(shop->world())) a->Stop("Cart");
        });
}

// The pouring sound plays for any index, but only one within `juiceParticles` starts a stream.
void ShopScene::JuiceDrumClicked(int index) {
    if (AudioManager* audio = Audio(world())) audio->PlaySingleShot("DrinkPouring");
    if (index < 0 || index >= static_cast<int>(juiceParticles.size())) return;
    Ref<ParticleSystem> stream = juiceParticles[static_cast<size_t>(index)];
    if (ParticleSystem* ps = stream.Get()) ps->Play();
    StartRoutine(StopJuiceAfter(stream));
}

// Each call stops the stream 2 s after it: a later call while an earlier one waits is cut short
// by the earlier one.
Routine ShopScene::StopJuiceAfter(Ref<ParticleSystem> stream) {
    // The Ref is passed by value so that it lives on in the routine across the wait. With calls at
    // 0 s and 1.5 s, the stream stops at 2 s, half a second after the second call.
    co_await WaitSeconds{kPourTime};
    if (ParticleSystem* ps = stream.Get()) ps->Stop();
}

}  // namespace clover
