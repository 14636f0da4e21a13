#pragma once
// The point and ray picks over Box2D's fixtures (see Physics2D.h for the order they report in).
// They read the records as they are: the caller syncs first.

#include <cstdint>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/Records.h"

namespace clover::detail {

class Queries {
  public:
    Queries(World& world, b2World& box2d, Records& records)
        : world_(world), box2d_(box2d), r_(records) {}

    [[nodiscard]] std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                                    uint32_t layerMask);
    [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask);
    [[nodiscard]] bool Contains(uint32_t slot, Vec2 point) const;

  private:
    bool Queryable(const ShapeRec& s, uint32_t layerMask) const;

    World& world_;
    b2World& box2d_;
    Records& r_;
};

}  // namespace clover::detail
