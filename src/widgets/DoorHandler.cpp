/*
 * Toggles one door of a list, chosen by index, and plays the matching sound.
 */
#include "widgets/DoorHandler.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void DoorHandler::DoorClicked(int ind) {
    if (ind < 0 || ind >= static_cast<int>(doors.size())) {
        world().log().Error("DoorHandler on \"{}\": no door {}", gameObject().name(), ind);
        return;
    }
    Doors& door = doors[static_cast<size_t>(ind)];
    GameObject* open = door.open ? &door.open->gameObject() : nullptr;
    GameObject* close = door.close ? &door.close->gameObject() : nullptr;
    // Read before either picture changes, since the swap and the sound both depend on the old
    // state. With no open picture the door counts as closed.
    const bool wasOpen = open && open->activeInHierarchy();
    if (open) open->SetActive(!wasOpen);
    if (close) close->SetActive(wasOpen);

    // The match is case-sensitive and may sit anywhere in the label.
    const bool fridge = door.Id.find("Fridge") != std::string::npos;
    const char* sound = wasOpen ? (fridge ? "FridgeClose" : "BathroomDoorClose")
                                : (fridge ? "FridgeOpen" : "BathroomDoorOpen");
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play(sound);
}

}  // namespace clover
