#pragma once
// The barn's controller. It runs the barn's machines, each started by a control of the scene: the
// shutter gate, the conveyor belt, the mouse that hides when tapped, the milk press, the shower
// with its wheel and the dirt that washes off, the regrowth of the sheep's wool and the egg
// hatcher. It also holds the flags the cow and sheep spots, the drag-and-drop controller and the
// item body share:
// - `conveyerWorking`: flipped only by ConveyerController; read every frame by BeltMoving and by
//   items riding the belt.
// - `isMilkPoured`: raised by the pouring spot; `isBottleAvailable`: raised by the bottle spot,
//   cleared when the empty bottle is picked up. A press consumes both.
// - `generateSheepHair`: raised by the shearing spot before it calls GenerateSheepHair, cleared
//   here when the wool has grown back.
// It sits on the same object as the scene's DragAndDropBrimlo and takes its ItemParent from there.
//
// Both waits (the wheel's 2 s turn, the wool's 11 s pause) are tweens of this object's own
// transform. The shower switch kills the wheel's and starts it again; the wool's is found by a key
// of its own, so a shower in the middle of it leaves the regrowth alone.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/ItemBelt.h"
#include "items/PickUpWatcher.h"

namespace clover {

class Collider2D;
class DragAndDropBrimlo;
class Image;
class ParticleSystem;
class ShelfColliderController;

class BarnIndoor : public Component, public ItemBelt, public PickUpWatcher {
  public:
    Ref<GameObject> shutterGate;
    Ref<Collider2D> convairCollider;  // on when the gate is fully open, off when fully closed
    bool conveyerWorking = false;
    Ref<Image> mouse;  // with a Button on the same object
    bool isMilkPoured = false;
    bool isBottleAvailable = false;
    Ref<ParticleSystem> milkFromMachine;
    Ref<GameObject> bottlePosition;  // child 0: the bottle; its child 0: the milk (a filled image)
    Ref<ParticleSystem> showerParticles;
    Ref<GameObject> showerWheel;
    Ref<Image> dist;  // dirt on the animals, washed off by the shower
    Ref<ParticleSystem> trimmerParticles;
    Ref<GameObject> sheepHair;  // its local scale is the wool's size
    Ref<Image> sheepHair2;
    PrefabRef sheepHairPrefabs;
    bool generateSheepHair = false;
    Ref<GameObject> eggBtnPos;  // the hatcher's egg spot; child 0 is the egg to hatch
    Ref<GameObject> chickBtnPos;
    Ref<GameObject> maskForEggs;
    Ref<GameObject> eggPartice1;
    Ref<GameObject> eggPartice2;
    PrefabRef chickPrefab;
    // The packing machine at the belt's end (its shelf spot), run when the belt delivers an item.
    Ref<ShelfColliderController> packingMachine;
    // Seconds before an item that rode off the belt's end comes home again.
    float packedItemReturn = 4.0f;

    static void Describe(TypeBuilder<BarnIndoor>& b);

    void Awake() override;
    // A barn put back as the child left it starts whole: the gate where its belt says, the mouse
    // out, an egg that was in the hatcher hatched, items the packing machine had on their way home.
    void Start() override;
    void Update() override;

    // true opens (raises) the gate, false closes (lowers) it; a move in progress is reversed.
    void ShutterGateController(bool status);
    void ConveyerController();
    void MouseBtnClicked();
    void PackMilkBottle();
    void ShowerBtnClicked();
    void GenerateSheepHair();
    void StartEggFetching();
    // An item that rode off the end of the belt into the packing machine: it is packed, and
    // `packedItemReturn` seconds later it comes back home.
    void TakePackedItem(GameObject& item) override;
    bool BeltRunning() const override { return conveyerWorking; }
    // The empty milk bottle taken off the press's plate frees the press.
    void ItemPickedUp(DragAndDropBrimlo& drag, GameObject& item) override;

    DragAndDropBrimlo* drag() const;
    bool rotateWheelNow() const { return rotateWheel; }
    float rotateSpeedNow() const { return rotateSpeed; }
    bool showerOn() const { return showerController; }

    static constexpr float kChickSpacing = 140.0f;  // local units between two waiting chicks
    static constexpr int kChickPlaces = 7;

  private:
    // The shorn sheep's wait and the wool growing back.
    void RegrowWool();
    // Local x under `chickBtnPos` for the next chick.
    float FreeChickPlace() const;

    void Play(const char* sound);
    void Stop(const char* sound);
    void ReturnPackedItems();
    void FinishHatching(GameObject& egg);

    bool rotateWheel = false;
    float rotateSpeed = 0;  // degrees a frame at 60 frames a second
    bool showerController = false;
    Ref<DragAndDropBrimlo> drag_;
    struct Packed {
        Ref<GameObject> item;
        double at;  // game time it comes back
    };
    std::vector<Packed> packed_;
};

}  // namespace clover
