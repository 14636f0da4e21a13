#pragma once
// A particle effect: sprites emitted from the object's position, flying out in a cone, pulled by
// gravity, growing or shrinking and changing colour over their life. Simulated in the Animate phase
// with the world's seeded random numbers; the renderer draws Particles().
//
// Units: speeds, sizes, gravity and the emission disc are in the system's own local units (canvas
// units under a Canvas). In local space the particles live in the system's frame and move with it;
// in world space they are placed in world units when born (the system's scale applied then) and
// stay behind when the system moves.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Random;

enum class ParticleSpace { Local, World };

template <>
struct EnumTraits<ParticleSpace> {
    static constexpr EnumMember members[] = {{"local", 0}, {"world", 1}};
};

struct Particle {
    Vec2 position;       // in the space ParticleToWorld() maps to world units
    Vec2 velocity;       // units per second, same space
    float size = 0;      // edge of the sprite's square, same space
    float rotation = 0;  // degrees
    Color color;
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float scale = 1;     // the system's scale at birth in world space, 1 in local space
};

class ParticleSystem : public Component {
  public:
    // ---- Emission
    bool playOnAwake = true;  // plays whenever the component is enabled
    bool looping = true;
    float duration = 5;       // seconds of one emission cycle; a one-shot emits for one cycle
    float rateOverTime = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at once at the start of every cycle
    int maxParticles = 1000;
    // ---- Each particle
    float startLifetime = 1;       // seconds
    float lifetimeRandomness = 0;  // 0..1: a particle's life is up to this fraction shorter
    float startSpeed = 100;        // units per second
    float speedRandomness = 0;     // 0..1: a particle is up to this fraction slower
    float direction = 90;          // degrees in the system's frame: 0 right, 90 up
    float spreadAngle = 30;        // degrees: full width of the cone around `direction`
    float shapeRadius = 0;         // particles are born anywhere on a disc of this radius
    Vec2 gravity{0, 0};            // units per second², in the system's frame
    float startSize = 20, endSize = 20;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    float startRotation = 0;  // degrees
    float rotationSpeed = 0;  // degrees per second
    SpriteRef sprite;         // none: a plain square of the particle's colour
    ParticleSpace simulationSpace = ParticleSpace::Local;

    static void Describe(TypeBuilder<ParticleSystem>& b);

    // Starts a new emission cycle (with its burst); nothing if it is emitting already. Live
    // particles stay.
    void Play();
    // Stops emitting; the live particles finish their lives.
    void Stop();
    // Removes every live particle at once.
    void Clear();
    // From Play until Stop; a one-shot also stops playing once its cycle is over and its last
    // particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& Particles() const { return particles_; }
    // Maps particle positions and sizes to world units: the system's world matrix in local
    // space, the identity in world space.
    Affine2 ParticleToWorld() const;

    // One step of `dt` seconds (the Animate phase).
    void Simulate(float dt, Random& random);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Emit(int count, Random& random);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the rate
};

}  // namespace clover
