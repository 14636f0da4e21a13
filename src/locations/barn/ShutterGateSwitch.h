#pragma once
// One of the shutter gate's two controls in the barn: a tap (through its MyButton) raises the gate
// when `opens` is set and lowers it otherwise.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ShutterGateSwitch : public Component {
  public:
    bool opens = true;

    static void Describe(TypeBuilder<ShutterGateSwitch>& b) {
        b.Field("opens", &ShutterGateSwitch::opens).Op("Pressed", &ShutterGateSwitch::Pressed);
    }

    void Pressed();
};

}  // namespace clover
