#pragma once
// The ride from the bus stop. A called bus drives in and stops at the shelter; tapped while it
// drives in, it pulls up there at once with a toot. Standing at the stop it rocks gently to be
// tapped: its door shows the places to ride to over it. Choosing one closes them, the bus drives
// away with its wheels turning (its leave clip ends by hiding it), and the chosen place's loading
// screen comes while it drives off.
//
// A call for another colour sends the standing bus on its way and brings the chosen one; a call
// for the bus that is there already, or while one drives in, is answered by that bus with a toot
// (and a hop, when it stands).
//
// Reads SelectionScene's buses on the same object; the buses' Animation holds `arriveClip`
// (played when a bus is shown) and `leaveClip`.

#include <string>
#include <vector>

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
    float rideSeconds = 0.5f;  // from the door closing to the loading screen

    static void Describe(TypeBuilder<BusRide>& b);

    void Awake() override;
    void Update() override;

    // Bound to each bus: shows the places while a bus stands at the stop; a bus driving in pulls
    // up at once.
    void DoorClicked();
    void ClosePlaces();
    // Bound to the places' buttons: the build index of the place.
    void RideTo(int buildIndex);
    void Depart();

    // Asked by the call button while a bus is out: true when the way is clear for `chosen` (the
    // bus standing at the stop, another one, has been sent on its way). Otherwise the bus there
    // answers the call and nothing else comes.
    bool MakeWayFor(GameObject* chosen);

    GameObject* standingBus() const { return standing_.Get(); }
    bool riding() const { return target_ >= 0; }

  private:
    // The bus at the stop or driving in to it (not one sent away).
    GameObject* BusHere() const;
    bool Leaving(const GameObject& bus) const;
    void Stand(GameObject& bus);
    void Toot(GameObject& bus);

    Ref<SelectionScene> selection_;
    Ref<GameObject> standing_;
    Vec3 standAt_{};                        // where it stopped: a hop lands there again
    std::vector<Ref<GameObject>> leaving_;  // sent away by a call for another colour
    int target_ = -1;
};

}  // namespace clover
