#pragma once
// The bus stop: a carousel of three coloured shapes stepped through with next and previous (the
// middle one is the chosen colour, drawn full size, the others at 0.7), a call button that brings
// the bus of that colour (one bus at the stop at a time: with a BusRide beside it, a call for a
// new colour sends the standing bus on its way), and a wind fan that spins up and coasts down.
//
// The fan's turn is a step of `fanSpeed` degrees per frame at 60 frames a second (so it turns as
// fast at 120 Hz): it grows by one degree a frame for every second the fan is on, to a little past
// -5, and shrinks back at the same rate once it is off.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class SelectionScene : public Component {
  public:
    Ref<GameObject> windFan;
    Ref<GameObject> shapesParent;        // exactly three children named "Purple", "Yellow", "Red"
    std::vector<Ref<GameObject>> buses;  // 0 purple, 1 yellow, 2 red; inactive at start
    // The stop's sign: of its children, named as the shapes, only the chosen colour's is shown.
    Ref<GameObject> busSign;

    static constexpr float kFullSpeed = -5;  // degrees per frame
    static constexpr float kSideScale = 0.7f;

    static void Describe(TypeBuilder<SelectionScene>& b);

    void Update() override;

    void FanBtnClicked();
    void NextPreviousBtnClicked(bool next);
    void CallBus();
    // A tap on a shape itself: a side one comes to the middle (as next or previous would bring
    // it), the middle one only answers with a click.
    void ShapeClicked(std::string colour);

    bool rotateFan() const { return rotateFan_; }
    float fanSpeed() const { return fanSpeed_; }

  private:
    // Shows the chosen colour's bus on the sign (a carousel put back by a saved visit included).
    void ShowChosenOnSign();

    bool rotateFan_ = false;
    float fanSpeed_ = 0;
};

}  // namespace clover
