#pragma once
// What an item falling with a solid collider does when it touches something: a free shelf or
// fridge shelf spot takes it (a fridge spot only a fridge item), a table top stops it and it stands
// on top, a shelf board holds it. The item body hands its solid contacts here.

namespace clover {

class Collider2D;
class FridgeColliderController;
class GameObject;
class GroundDetect;
class ShelfColliderController;

class SpotContacts {
  public:
    static void Enter(GroundDetect& item, Collider2D& other);
    static void Stay(GroundDetect& item, Collider2D& other);
    // The item now rests on `spot` (a shelf or fridge shelf spot, or both): the spot is busy.
    static void HeldBySpot(GroundDetect& item, GameObject& spot, ShelfColliderController* shelf,
                           FridgeColliderController* fridge);

  private:
    static void TakeOntoSpot(GroundDetect& item, GameObject& spot, ShelfColliderController* shelf,
                             FridgeColliderController* fridge);
    static void StandOnTop(GroundDetect& item, const Collider2D& table);
};

}  // namespace clover
