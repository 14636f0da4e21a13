/*
 * Prints physics details to the error stream and asserts nothing, so these tests show values
 * rather than pass judgement. Both read back log lines that start with "STAY" and print every
 * fourth one to keep the output short.
 */
#include <gtest/gtest.h>
#include "locations/farm/FarmScene.h"
using namespace clover;
using namespace clover::test;
TEST(Probe, Stay) {
    ItemFixture f(FarmScene(FarmItem("Ball", 300, -300), Bed("Bed", 0), R"("grownflowers": ["Apple"])"));
    f.Drag("Canvas/Items/Ball", {0, 0.1f});
    f.w.Seconds(2.0f);
    auto lines = LinesStartingWith(f.w.world(), "STAY");
    for (size_t i = 0; i < lines.size(); i += 4) std::cerr << lines[i] << "\n";
    std::cerr << lines.size() << "\n";
}
TEST(Probe, Fall) {
    ItemFixture f(FarmScene(FarmItem("Ball", 0, 300), Bed("Bed", 0), R"("grownflowers": ["Apple"])"));
    auto& g = f.Ground("Canvas/Items/Ball");
    // Farm items start as triggers without gravity, so the ball is made solid and given weight to
    // fall.
    g.collider()->SetTrigger(false);
    g.body()->SetGravityScale(1);
    g.isGrounded = false;
    auto* bc = f.Obj("Canvas/Bed").GetComponent<Collider2D>();
    // The bed spans world y -1.6 to -0.4, so of these points only -0.5, -0.7 and -1 lie inside it.
    for (float y : {0.0f, -0.5f, -0.7f, -1.0f, -2.0f, -5.0f, -50.0f}) std::cerr << "bed has " << y << " " << bc->OverlapPoint({0, y}) << "\n";
    for (int i = 0; i < 30; ++i) { f.w.Frames(2); std::cerr << "y " << g.transform().position().y << " v " << g.body()->velocity().y << " awake " << g.body()->IsAwake() << "\n"; }
    auto lines = LinesStartingWith(f.w.world(), "STAY");
    for (size_t i = 0; i < lines.size(); i += 4) std::cerr << lines[i] << "\n";
}
