/*
 * Answers point and ray queries on the Box2D world in terms of colliders. Both follow one pattern:
 * a Box2D callback collects raw fixtures, their slots lead to shape records, Queryable filters by
 * layer and active state, and the rest is sorted for the caller. Raycast builds on
 * OverlapPointAll, so colliders around the ray's origin come first in its result.
 */
#include "engine/physics/detail/Queries.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/CollectFixtures.h"

namespace clover::detail {

namespace {

struct RayHit {
    // Held for the length of one Raycast call; fraction is the share of the ray covered at the
    // hit, from 0 to 1.
    b2Fixture* fixture;
    b2Vec2 point, normal;
    float fraction;
};

class CollectRayHits : public b2RayCastCallback {
  public:
    explicit CollectRayHits(std::vector<RayHit>& out) : out_(out) { out_.clear(); }
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        out_.push_back({f, point, normal, fraction});
        return 1;  // keep going: every hit along the whole ray
    }

  private:
    std::vector<RayHit>& out_;
};

}  // namespace

bool Queries::Queryable(const ShapeRec& s, uint32_t layerMask) const {
    const int layer = s.object->layer();
    // The ignore-raycast layer is refused even if the mask includes it. With mask 8, layer 3
    // passes since 8 >> 3 is 1, and layer 2 fails since 8 >> 2 is 2, whose lowest bit is 0.
    return s.id != 0 && layer != Physics2D::kIgnoreRaycastLayer && ((layerMask >> layer) & 1u) &&
           s.object->activeInHierarchy();
}

// False for a shape without a fixture or on a disabled body.
bool Queries::Contains(uint32_t slot, Vec2 point) const {
    const ShapeRec& s = r_.shapes[slot];
    return s.fixture && r_.bodies[s.body].body->IsEnabled() &&
           s.fixture->TestPoint({point.x, point.y});
}

namespace {

// Position in the draw order: sibling indices from the root down.
void DrawPath(const World& world, const GameObject& o, std::vector<int>& out) {
    out.clear();
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const auto& list = t->parent() ? t->parent()->children() : world.roots();
        auto it = std::find(list.begin(), list.end(), t);
        out.push_back(static_cast<int>(it - list.begin()));
    }
    // The walk went from the object up, so the child at index 0 of the root at index 2 gave {0,
    // 2}; reversed it is {2, 0}, which compares root first.
    std::reverse(out.begin(), out.end());
}

}  // namespace

std::vector<Collider2D*> Queries::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    // The small margin just gives the broad query a box with some size; TestPoint on the exact
    // point decides below.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    std::vector<b2Fixture*> found;
    CollectFixtures cb(found);
    box2d_.QueryAABB(&cb, box);
    struct Entry {
        uint32_t slot;
        std::vector<int> path;
    };
    std::vector<Entry> inside;
    for (b2Fixture* f : found) {
        const uint32_t sh = SlotOf(f);
        if (!Queryable(r_.shapes[sh], layerMask) || !f->TestPoint(p)) continue;
        Entry e{sh, {}};
        DrawPath(world_, *r_.shapes[sh].object, e.path);
        inside.push_back(std::move(e));
    }
    // Topmost first; colliders of one object in the order they were added.
    std::sort(inside.begin(), inside.end(), [this](const Entry& x, const Entry& y) {
        // Vectors compare element by element, and a longer one beats its own prefix: {2, 0} comes
        // before {2}, so a child precedes its parent, and both precede {1, 5}.
        if (x.path != y.path) return y.path < x.path;
        return r_.shapes[x.slot].id < r_.shapes[y.slot].id;
    });
    std::vector<Collider2D*> out;
    out.reserve(inside.size());
    for (const Entry& e : inside) out.push_back(r_.shapes[e.slot].collider);
    return out;
}

std::vector<RaycastHit2D> Queries::Raycast(Vec2 origin, Vec2 direction, float distance,
                                           uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : OverlapPointAll(origin, layerMask)) hits.push_back({c, origin, {}, 0});
    const Vec2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance stops here too. What is left is the colliders
    // at the origin.
    if (!(distance > 0) || dir == Vec2{}) return hits;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * distance, origin.y + dir.y * distance);
    // A tiny distance can vanish in rounding: 1000 plus 0.000001 is still 1000 as a float, and
    // Box2D does not accept a ray without length.
    if (b2DistanceSquared(p1, p2) <= 0) return hits;
    std::vector<RayHit> found;
    CollectRayHits cb(found);
    box2d_.RayCast(&cb, p1, p2);
    std::sort(found.begin(), found.end(),
              [](const RayHit& x, const RayHit& y) { return x.fraction < y.fraction; });
    // Fixed before ray hits are appended, so the search below looks just at the colliders holding
    // the origin, which are already listed at distance 0.
    const size_t containers = hits.size();
    for (const RayHit& h : found) {
        const ShapeRec& s = r_.shapes[SlotOf(h.fixture)];
        if (!Queryable(s, layerMask)) continue;
        bool already = false;
        for (size_t i = 0; i < containers && !already; ++i)
            already = hits[i].collider == s.collider;
        if (already) continue;
        // A fraction of 0.25 on a ray of distance 8 gives 2. The hits were sorted beforehand, so
        // they are appended nearest first.
        hits.push_back(
            {s.collider, {h.point.x, h.point.y}, {h.normal.x, h.normal.y}, h.fraction * distance});
    }
    return hits;
}

}  // namespace clover::detail
