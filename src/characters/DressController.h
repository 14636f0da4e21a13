#pragma once
// A dress item: lies folded (its first child's image), shows unfolded (its own image) while
// dragged or on the dummy, and holds the sprites a character of one kind shows when wearing it.
// A character it is dropped on swaps dresses with it (CharacterController::ChangeDress).

#include "characters/CharacterType.h"
#include "characters/DressPartsName.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/CarryReaction.h"

namespace clover {

class Image;

// The sprites of one dress as a dress item holds them.
struct DressLook {
    SpriteRef body;
    SpriteRef handLeftU, handLeftL, handRightU, handRightL;
    SpriteRef legLeftU, legLeftL, legRightU, legRightL;
    SpriteRef unfolded;
    SpriteRef folded;

    // The limb sprite of a slot; nullptr for NotSet.
    SpriteRef* Slot(DressPartsName slot);
};

class DressController : public Component, public CarryReaction {
  public:
    CharacterType dressOfCharacter = CharacterType::notDefine;
    SpriteRef body;
    SpriteRef handLeftU;
    SpriteRef handLeftL;
    SpriteRef handRightU;
    SpriteRef handRightL;
    SpriteRef legLeftU;
    SpriteRef legLeftL;
    SpriteRef legRightU;
    SpriteRef legRightL;
    Ref<Image> myImage;    // own image: the unfolded look
    Ref<Image> foldImage;  // first child's image: the folded look
    SpriteRef myImageSprite;
    SpriteRef foldImageSprite;

    static void Describe(TypeBuilder<DressController>& b);

    void Start() override;
    // The dress check: every sprite set, and named with "body", "upper" or "lower" as its slot is.
    void OnValidate() override;

    // The limb sprite of a slot (upper parts for LeftHand … RightLeg, lower for …L); nullptr for
    // NotSet.
    const SpriteRef* Slot(DressPartsName slot) const;
    // Becomes the dress `look`: both looks shown at their native sizes.
    void TakeOn(const DressLook& look);

    // Unfolded while carried, at the size dresses are carried at, and off the dummy it was on;
    // folded again when dropped.
    void PickedUp(DragAndDropBrimlo& drag) override;
    void Dropped(DragAndDropBrimlo& drag) override;
};

}  // namespace clover
