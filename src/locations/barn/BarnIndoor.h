#pragma once
// The barn's scene controller. So far only the two switches that items read: whether the conveyor
// belt runs and whether the empty milk bottle waits on its spot; the barn's machines come with the
// barn scene.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BarnIndoor : public Component {
public:
    bool conveyerWorking = false;
    bool isBottleAvailable = false;

    static void Describe(TypeBuilder<BarnIndoor>& b) {
        b.Field("conveyerWorking", &BarnIndoor::conveyerWorking)
            .Field("isBottleAvailable", &BarnIndoor::isBottleAvailable);
    }
};

}  // namespace clover
