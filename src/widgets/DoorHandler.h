#pragma once
// A set of doors, each an open and a closed picture of which exactly one is active. A click on a
// door (its index comes with the control, e.g. a MyButton message) swaps them and plays the
// door's sound: the fridge's for a label containing "Fridge", the bathroom door's for any other.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

struct Doors {
    std::string Id;
    Ref<Image> open;
    Ref<Image> close;

    static void Describe(RecordBuilder<Doors>& b) {
        b.Field("Id", &Doors::Id).Field("open", &Doors::open).Field("close", &Doors::close);
    }
};

class DoorHandler : public Component {
  public:
    std::vector<Doors> doors;

    static void Describe(TypeBuilder<DoorHandler>& b) {
        b.Field("doors", &DoorHandler::doors).Op("DoorClicked", &DoorHandler::DoorClicked);
    }

    void DoorClicked(int ind);
};

}  // namespace clover
