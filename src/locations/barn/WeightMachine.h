#pragma once
// The weighing machine: a trigger spot that keeps the items dropped on it (each sits with the
// bottom of its picture on the top of the machine's own rectangle, its plate) and a readout that
// its button counts up quickly from 0 and then shows the weight: 25 for every child of the
// machine's object, taken when the button is pressed. So the machine's object carries its plate
// picture and collider itself; the readout and the button are its siblings.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;
class Text;
struct UiRect;

class WeightMachine : public Component {
  public:
    Ref<Text> weightText;
    Ref<DragAndDropBrimlo> tempDrag;  // the scene's drag-and-drop controller, found at creation

    static constexpr float kWeightPerChild = 25.0f;
    static constexpr int kCountSteps = 20;      // the readout counts 0, 1, … before the weight
    static constexpr float kSettleTime = 0.3f;  // seconds for an item to sit down on the plate

    static void Describe(TypeBuilder<WeightMachine>& b);

    void Awake() override;
    void OnTriggerStay2D(Collider2D& other) override;
    // The machine's button: each press starts its own count; earlier ones run on beside it.
    void Weighting();

  private:
    // The object's rectangle in world units.
    static UiRect Bounds(const Transform& t);
    Routine StartCalculatingWeigth();
    void Show(float value);
};

}  // namespace clover
