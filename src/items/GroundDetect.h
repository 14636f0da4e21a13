#pragma once
// The item body that every draggable object carries. It remembers the item's home (parent, local
// position, scale), keeps its ground state, lets a loose item fall until it reaches the scene's
// ground band, brings back items that left the scene, keeps a resting item at rest and shows the
// shadow when an item comes to rest lower than before. It hands the rest on by concern: solid
// contacts to SpotContacts, overlaps to DropRules (and through them to the places' reactions), the
// belt to BeltRide.
//
// The item's collider, 2D body and image sit on the item's own object; an optional first child
// tagged "Shadow" carries its shadow image.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/ItemHolder.h"
#include "items/ItemType.h"

namespace clover {

class Body2D;
class Collider2D;
class DragAndDropBrimlo;
class FridgeColliderController;
class GroundLimits;
class Image;
class ShelfColliderController;

class GroundDetect : public Component {
  public:
    ItemType itemType = ItemType::itemNotDefine;
    bool isGrounded = true;
    bool isFridgeItem = false;
    bool characterCheck = false;  // characters: the no-ground zones apply
    bool canCutLog = false;
    bool canCookOnStove = false;
    // A clamped item stays under its own parent while dragged, inside this local rectangle.
    bool clampPos = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    Ref<ShelfColliderController> myShelf;
    Ref<FridgeColliderController> myfridgeShelf;
    Ref<ItemHolder> pickedBy;  // the character's holder spot that holds the item
    Vec3 myLocalScale{1, 1, 1};
    Vec3 myInitinalPos{};  // home place (local)
    Ref<GameObject> myInitialParent;
    Vec2 tempPosition{};  // last resting world position, for the shadow rule
    Ref<DragAndDropBrimlo> drag;
    bool conveirBeltMovement = false;
    bool oneTimeConvair = false;
    Vec2 tempPos{};
    bool printPos = false;
    bool juiceWorkingStart = false;

    static void Describe(TypeBuilder<GroundDetect>& b);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(Collider2D& other) override;
    void OnCollisionStay2D(Collider2D& other) override;
    // Reactions of a just-dropped item to what it overlaps (bins, machines, spots), and of a
    // dragged juice glass over a drum.
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Spots that take the item: trigger, no gravity, at rest where it is.
    void RemoveGravity();
    // Lets the item fall again and re-places it in the draw order.
    void AddGravity();
    void MakeIstriggerCollider();
    // Home at once, then grows back to its scale over 0.5 s after 2 s (or `_time` seconds).
    void RegenerateAfterBin();
    void RegenerateAfterBin_Custum(int _time);
    // The hammer's clip event at the end of its work on a log (see LogCutting).
    void AnimationCompleted_CutLogInHalf();
    // The hammer's clip event at the end of its work on a brick in the shop (see ToolMaking).
    void AnimationCompleted_MakeTool();
    // A juice glass: fills its juice layer (the image of its first child) with juice `index` while
    // `juiceWorkingStart` is set, or stops the fill where it stands when it is not (the glass's
    // DragOverReaction does the work).
    void JuiceLayerWorking(int index);

    // The item's pieces on its own object (nullptr when absent).
    Body2D* body() const;
    Collider2D* collider() const;
    // The first child's image when that child is tagged "Shadow".
    Image* ShadowImage() const;
    void StopMoving();  // gravity scale 0, velocity zero
    // Collider off, into `into` keeping the world position, then a hop onto its first child.
    void JumpInto(GameObject& into);
    // Among the free items by height (the drag-and-drop controller's draw order).
    void PlaceInDrawOrder();

  private:
    void Regenerate(float delay, bool recordScale);
    void FlyOutRecovery(float floorY);
    void KeepResting();
    void SlipThroughIfStuck();
    void ForgetSpotsLeft();

    static constexpr float kStuckSpeed = 0.05f;  // world units per second
    static constexpr float kStuckTime = 0.2f;    // seconds stopped in the air before slipping
    float stuckSeconds_ = 0;
    // Where it came to rest in the band, while its collider is still solid (the 0.03 s before it
    // becomes a trigger): a solid spot reaching down into the band must not shove it up meanwhile.
    struct Landing {
        bool pending = false;
        Vec3 at{};  // local position
        Ref<GameObject> parent;
    } landing_;

    // body() and collider() as last looked up, good while no component anywhere comes or goes.
    mutable Body2D* body_ = nullptr;
    mutable Collider2D* collider_ = nullptr;
    mutable uint32_t piecesVersion_ = 0;
    // The body's motion version when its velocity was last seen (or made) zero while resting.
    mutable bool stillKnown_ = false;
    uint32_t stillAt_ = 0;
    // The last look at the item's height while it rests: the transform's world version then, and
    // what it was compared with (the floor, the height it last rested at).
    struct AboveFloor {
        bool known = false;
        uint32_t at = 0;
        const Transform* floor = nullptr;
        uint32_t floorAt = 0;
    } aboveFloor_;
    struct DropChecked {
        bool known = false;
        uint32_t at = 0;
        float fromY = 0;
    } dropChecked_;
    void FindPieces() const;
    void TractorRule();
};

}  // namespace clover
