#pragma once
// A Box2D AABB query that collects every fixture it meets into `out` (cleared first).

#include <box2d/box2d.h>

#include <vector>

namespace clover::detail {

class CollectFixtures : public b2QueryCallback {
  public:
    explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

  private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace clover::detail
