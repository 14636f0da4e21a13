#pragma once
// The dress a character wears: its two looks as an item, the body image that shows it on the trunk
// and the limb images (any order; a character need not have all eight slots).

#include <vector>

#include "characters/ClothParts.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Codec.h"
#include "engine/ui/Image.h"

namespace clover {

struct PlayerClothesData {
    SpriteRef dressOnePiece;  // unfolded look
    SpriteRef folding;        // folded look
    Ref<Image> body;
    std::vector<ClothParts> otherParts;

    static void Describe(RecordBuilder<PlayerClothesData>& b) {
        b.Field("dressOnePiece", &PlayerClothesData::dressOnePiece)
            .Field("folding", &PlayerClothesData::folding)
            .Field("body", &PlayerClothesData::body)
            .Field("otherParts", &PlayerClothesData::otherParts);
    }
};

}  // namespace clover
