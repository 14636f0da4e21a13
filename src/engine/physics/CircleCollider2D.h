#pragma once
// A circle around the collider's offset. The radius is in the transform's own units and grows with
// the larger of the two world scale factors.

#include "engine/physics/Collider2D.h"

namespace clover {

class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CircleCollider2D>& b);

  private:
    float radius_ = 0.5f;
};

}  // namespace clover
