// Particle systems: bursts, rate, lifetimes, stopping, clearing, motion over life, and the two
// simulation spaces.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"

using namespace clover;

namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    // The settings are pasted into the component's JSON after a comma, so they must be at least
    // one member with no comma at the end. A second call replaces the world, which leaves
    // references from the first one dangling.
    ParticleSystem& Make(const std::string& settings) {
        std::string json = R"({"objects": [{"name": "Fx", "position": [1, 2], "components": [
            {"type": "ParticleSystem", )" +
                           settings + "}]}]}";
        w = std::make_unique<test::TestWorld>(json);
        return *w->Obj("Fx").GetComponent<ParticleSystem>();
    }
    std::unique_ptr<test::TestWorld> w;
};

}  // namespace

TEST_F(ParticlesTest, BurstOfAOneShotLivesItsLifetimeThenThePlayIsOver) {
    ParticleSystem& ps = Make(R"("looping": false, "duration": 0.2, "rateOverTime": 0,
                                 "burstCount": 12, "startLifetime": 0.45)");
    EXPECT_TRUE(ps.IsPlaying());  // plays on creation
    w->Frames(1, 0.1f);
    EXPECT_EQ(ps.Particles().size(), 12u);
    // Three frames on, the particles are 0.3 s old and alive, while the play time is well past the
    // 0.2 s cycle. Emitting and playing part here: a one-shot counts as playing until its last
    // particle is gone.
    w->Frames(3, 0.1f);
    EXPECT_EQ(ps.Particles().size(), 12u);
    EXPECT_FALSE(ps.IsEmitting());  // its 0.2 s cycle is over, no second burst
    EXPECT_TRUE(ps.IsPlaying());
    w->Frames(2, 0.1f);  // 0.5 s after their birth, past their 0.45 s
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticlesTest, RateEmitsEvenlyAndALoopBurstsEveryCycle) {
    ParticleSystem& ps =
        Make(R"("duration": 1, "rateOverTime": 10, "burstCount": 3, "startLifetime": 100,
                                 "maxParticles": 100)");
    w->Frames(4, 0.25f);  // one cycle: the burst, 10 by rate, and the next cycle's burst
    // 3 from the first burst, 10 by rate and 3 from the second burst.
    EXPECT_EQ(ps.Particles().size(), 16u);
    // Ten more cycles of 13 would bring 146, and with a lifetime of 100 s none dies, so only
    // maxParticles can hold the number at 100.
    w->Frames(40, 0.25f);
    EXPECT_EQ(ps.Particles().size(), 100u);  // capped
}

TEST_F(ParticlesTest, StopEndsEmissionAndLiveParticlesFinish) {
    ParticleSystem& ps = Make(R"("rateOverTime": 20, "startLifetime": 1)");
    w->Frames(4, 0.25f);
    const size_t live = ps.Particles().size();
    ASSERT_GT(live, 0u);
    ps.Stop();
    // After Stop the system is not playing even though particles are still alive, unlike a
    // one-shot that runs out by itself.
    EXPECT_FALSE(ps.IsPlaying());
    w->Frames(1, 0.25f);
    EXPECT_GT(ps.Particles().size(), 0u);
    EXPECT_LE(ps.Particles().size(), live);
    // 1.25 s after the stop in all, past the 1 s lifetime of even the youngest particle.
    w->Frames(4, 0.25f);
    EXPECT_TRUE(ps.Particles().empty());
    ps.Play();
    w->Frames(2, 0.25f);
    EXPECT_FALSE(ps.Particles().empty());
    // Clear removes the live particles and leaves the play going, the reverse of Stop.
    ps.Clear();
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticlesTest, ParticlesFlyFallGrowAndFade) {
    ParticleSystem& ps =
        Make(R"("playOnAwake": false, "looping": false, "rateOverTime": 0, "burstCount": 1,
        "startLifetime": 1, "startSpeed": 10, "direction": 0, "spreadAngle": 0, "gravity": [0, -20],
        "startSize": 10, "endSize": 30, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0],
        "rotationSpeed": 90)");
    EXPECT_FALSE(ps.IsPlaying());
    w->Frames(10);
    EXPECT_TRUE(ps.Particles().empty());
    ps.Play();
    // The frame of birth does not age the particle, so the two frames after it make exactly 0.5 s.
    w->Frames(1, 0.25f);  // born
    w->Frames(2, 0.25f);  // half its life
    ASSERT_EQ(ps.Particles().size(), 1u);
    const Particle& p = ps.Particles()[0];
    // Direction 0 with no spread is along x: 10 * 0.5 = 5. Gravity gives -20 * 0.5 = -10 of speed;
    // the height is tested only for its sign, as its value depends on how the steps are summed.
    EXPECT_NEAR(p.position.x, 5, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -10, 1e-4f);
    EXPECT_LT(p.position.y, 0);
    EXPECT_FLOAT_EQ(p.size, 20);
    EXPECT_FLOAT_EQ(p.color.r, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.rotation, 45);
}

TEST_F(ParticlesTest, LocalParticlesMoveWithTheSystemWorldOnesStayBehind) {
    for (const char* space : {"local", "world"}) {
        ParticleSystem& ps =
            Make(std::string(R"("rateOverTime": 0, "burstCount": 1, "startSpeed": 0,
            "startLifetime": 5, "simulationSpace": ")") +
                 space + "\"");
        // The scale is set before the first frame, in which the particle is born, because a world
        // particle takes its size from the scale at that moment: 20 * 2 = 40.
        w->Obj("Fx").transform().SetLocalScale({2, 2, 1});
        w->Frames(1);
        w->Obj("Fx").transform().SetLocalPosition(Vec3{10, 0, 0});
        w->Frames(1);
        ASSERT_EQ(ps.Particles().size(), 1u) << space;
        const Particle& p = ps.Particles()[0];
        // With no speed the particle stays at its birth point, so any shift seen here comes from
        // the system's move from (1, 2) to (10, 0).
        Vec2 seen = ps.ParticleToWorld().Apply(p.position);
        if (std::string(space) == "local") {
            EXPECT_EQ(seen, Vec2(10, 0));
            EXPECT_FLOAT_EQ(p.size, 20);  // drawn through the system's scale
        } else {
            EXPECT_EQ(seen, Vec2(1, 2));
            EXPECT_FLOAT_EQ(p.size, 40);  // the scale at birth
        }
    }
}

TEST_F(ParticlesTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
    ParticleSystem& ps = Make(R"("rateOverTime": 50)");
    w->Frames(10);
    // The particles are gone at once, with no frame needed in between.
    w->Obj("Fx").SetActive(false);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsPlaying());
    w->Frames(10);
    w->Obj("Fx").SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    w->Frames(10);
    EXPECT_FALSE(ps.Particles().empty());
}
