#pragma once
// The game's side of keeping places: a place is a scene with a drag-and-drop controller; free
// items and characters (everything with an item body) keep their place in it; an item being
// dragged, falling or tweening is in mid-motion and keeps its last resting state instead.

#include "engine/save/PlaceSave.h"
#include "engine/save/WorldSaver.h"

namespace clover {

class World;

class PlaceKeeping {
  public:
    static PlaceSavePolicy Policy(World& world);
    static bool IsPlace(World& world);
    // Adds the WorldSaver service to `world`, writing the way given.
    static void Install(World& world, WorldSaver::Writer writer = WorldSaver::Writer::Thread);
};

}  // namespace clover
