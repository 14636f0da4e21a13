#pragma once
// A boy or girl of the play scenes: a draggable object (it also carries a GroundDetect with
// `characterCheck`, a 2D body, a box collider, a clip animation and an image tree) that sits down
// on a chair spot or lies down on a bed spot when dropped there, goes back into the character panel
// when dropped on its grid, stands up again when picked, blinks, and swaps dresses with a fitting
// dress item dropped on it.
//
// While `isPanel` is set every overlap reaction is off (seating, lying, the grid, dresses,
// holders).

#include <string>
#include <vector>

#include "characters/CharacterType.h"
#include "characters/PlayerClothesData.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/CarryReaction.h"

namespace clover {

class Animation;
class BedColliderController;
class Body2D;
class BoxCollider2D;
class ChairColliderController;
class Collider2D;
class DragAndDropBrimlo;
class DressController;
class Image;

class CharacterController : public Component, public CarryReaction {
  public:
    // Settings.
    CharacterType character = CharacterType::notDefine;
    bool isPanel = true;
    Ref<Image> eye;  // shown and hidden by blinking
    std::string idleAnimName;
    std::string idleToSitAnimName;
    PlayerClothesData clothInfo;
    bool canChangeDress = false;  // a dress change is armed
    bool sitOnChair = false;      // placed on a chair or bed spot, until it stands up

    // Run-time state.
    Ref<GameObject> dressToChange;
    Ref<Collider2D> chairCollider;  // the spot collider switched off while placed
    Ref<ChairColliderController> chairScript;
    Ref<BedColliderController> bedScript;
    Ref<DragAndDropBrimlo> drag;
    Ref<Animation> myAnim;
    Ref<Body2D> myRb;
    Ref<BoxCollider2D> myCollider;
    Vec3 myScale{1, 1, 1};                       // the standing scale
    std::vector<Ref<GameObject>> surfParticles;  // carried with the scene data only

    static constexpr float kBlinkShown = 0.5f;   // seconds the eye image stays on
    static constexpr float kBlinkHidden = 1.5f;  // seconds it stays off
    static constexpr float kSettleTime = 0.3f;   // seconds of the tweens into and out of a seat

    static void Describe(TypeBuilder<CharacterController>& b);

    void Start() override;
    // A blink under way ends with the eyes open: a place left mid-blink keeps no shut eyes.
    void Settle() override;
    void OnValidate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void Blink();
    // Back to the standing state; run at every pick-up.
    void StandUp();
    // Picked up: off the panel or its seat, standing, at the size characters are carried at.
    void PickedUp(DragAndDropBrimlo& drag) override;

  private:
    // The swap with a dress item; only from the overlap step, and only while armed.
    void ChangeDress(DressController& newDress);
    void PutDownSwappedDress(DressController& dress);
    bool DropIsMine() const;
    void Place(Collider2D& spot);
    void PlayClip(const std::string& name);
};

}  // namespace clover
