#pragma once
// The ride from the bus stop. Once a called bus has driven in and stands at the stop, it rocks
// gently to be tapped: its door shows the places to ride to over it. Choosing one closes them, the
// bus drives away with its wheels turning (its leave clip ends by hiding it), and the chosen place
// opens through the loading screen when the bus has gone.
//
// Reads SelectionScene's buses on the same object; the buses' Animation holds `arriveClip`
// (played when a bus is shown) and `leaveClip`.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class SelectionScene;

class BusRide : public Component {
  public:
    Ref<GameObject> placesPanel;  // hidden until the door of a standing bus is tapped
    std::string arriveClip = "BusArrive";
    std::string leaveClip = "BusLeave";
    float rideSeconds = 2.0f;  // from the door closing to the loading screen

    static void Describe(TypeBuilder<BusRide>& b);

    void Awake() override;
    void Update() override;

    // Bound to each bus: shows the places while a bus stands at the stop.
    void DoorClicked();
    void ClosePlaces();
    // Bound to the places' buttons: the build index of the place.
    void RideTo(int buildIndex);
    void Depart();

    GameObject* standingBus() const { return standing_.Get(); }
    bool riding() const { return target_ >= 0; }

  private:
    GameObject* ActiveBus() const;

    Ref<SelectionScene> selection_;
    Ref<GameObject> standing_;
    int target_ = -1;
};

}  // namespace clover
