#pragma once
// One limb part of the dress a character wears: the slot it shows and the character's image for it.

#include <string>

#include "characters/DressPartsName.h"
#include "engine/core/Codec.h"
#include "engine/ui/Image.h"

namespace clover {

struct ClothParts {
    std::string id;  // a label; the load check writes the slot's member name here
    DressPartsName dressPartsName = DressPartsName::NotSet;
    Ref<Image> dressPartImage;

    static void Describe(RecordBuilder<ClothParts>& b) {
        b.Field("id", &ClothParts::id)
            .Field("dressPartsName", &ClothParts::dressPartsName)
            .Field("dressPartImage", &ClothParts::dressPartImage);
    }
};

}  // namespace clover
