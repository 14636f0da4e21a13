#pragma once
// A rectangle centred on the collider's offset, `size` in the transform's own units.

#include "engine/physics/Collider2D.h"

namespace clover {

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<BoxCollider2D>& b);

  private:
    Vec2 size_{1, 1};
};

}  // namespace clover
