/*
 * Emits particles and steps them through their lives. Play and Stop only set flags; the work
 * happens in Simulate, which first ages and moves the live particles and then emits new ones, so a
 * particle born in a step is not moved until the next. Emit is the one place where particles are
 * created, and it enforces maxParticles. World-space particles get the system's transform baked in
 * at birth, while local ones are mapped later through ParticleToWorld.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace clover {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
    b.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("speedRandomness", &ParticleSystem::speedRandomness)
        .Field("direction", &ParticleSystem::direction)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    playing_ = true;
    // A running cycle keeps its time and owed fraction. A one-shot that has finished emitting but
    // still has live particles does get past this and starts a new cycle.
    if (emitting_) return;
    emitting_ = true;
    // The burst waits for the next Simulate, which supplies the random numbers.
    burstPending_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
    burstPending_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

Affine2 ParticleSystem::ParticleToWorld() const {
    return simulationSpace == ParticleSpace::Local ? transform().WorldMatrix() : Affine2{};
}

void ParticleSystem::OnEnable() {
    if (Animator* animator = world().GetService<Animator>()) animator->Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (Animator* animator = world().GetService<Animator>()) animator->Remove(*this);
    // Once removed from the Animator the system is no longer stepped, so leftover particles would
    // hang frozen; they are dropped along with the emission state.
    Stop();
    Clear();
}

void ParticleSystem::Emit(int count, Random& random) {
    // Only the free room is filled: with maxParticles 1000 and 995 alive, a request for 20 yields
    // 5. The other 15 are lost, not owed. A negative maxParticles counts as 0.
    count = std::min(count, std::max(0, maxParticles) - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Affine2 toWorld;
    float scale = 1;
    if (simulationSpace == ParticleSpace::World) {
        toWorld = transform().WorldMatrix();
        // The square root of the determinant gives one scale for both axes: scaling by 2 and 8
        // gives 4. The absolute value keeps a mirrored system from producing the root of a
        // negative number.
        scale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    }
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = direction;
        // The spread is split evenly to both sides: direction 90 with a spread of 30 gives angles
        // from 75 to 105.
        if (spreadAngle != 0) angle += random.Range(-0.5f, 0.5f) * spreadAngle;
        float speed = startSpeed;
        if (speedRandomness > 0) speed *= 1 - Clamp(speedRandomness, 0, 1) * random.Value();
        p.lifetime = startLifetime;
        if (lifetimeRandomness > 0)
            p.lifetime *= 1 - Clamp(lifetimeRandomness, 0, 1) * random.Value();
        Vec2 at{};
        if (shapeRadius > 0) {
            // The square root spreads births evenly over the disc's area. Half the radius encloses
            // a quarter of the area, so a value of 0.25 maps to half the radius; without the root,
            // particles would crowd the centre.
            float r = shapeRadius * std::sqrt(random.Value());
            float a = random.Range(0.0f, 360.0f) * kDegToRad;
            at = {r * std::cos(a), r * std::sin(a)};
        }
        Vec2 v = Vec2{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)} * speed;
        if (simulationSpace == ParticleSpace::World) {
            at = toWorld.Apply(at);
            v = toWorld.ApplyVector(v);
            p.scale = scale;
        }
        p.position = at;
        p.velocity = v;
        p.size = startSize * p.scale;
        p.rotation = startRotation;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt, Random& random) {
    // Age and move the live particles.
    if (!particles_.empty()) {
        std::erase_if(particles_, [&](Particle& p) {
            p.age += dt;
            // Testing for death first keeps the fraction below under 1 and keeps a lifetime of 0
            // from reaching the division.
            if (p.age >= p.lifetime) return true;
            // Gravity is given in the system's units, so the scale taken at birth converts it for
            // world-space particles. The new velocity is then used for this step's move.
            p.velocity += gravity * (p.scale * dt);
            p.position += p.velocity * dt;
            p.rotation += rotationSpeed * dt;
            const float f = p.age / p.lifetime;
            // Size is recomputed from the fraction of life spent, not accumulated: from 20 to 40
            // at half life it is 30, times the birth scale.
            p.size = Lerp(startSize, endSize, f) * p.scale;
            p.color = {Lerp(startColor.r, endColor.r, f), Lerp(startColor.g, endColor.g, f),
                       Lerp(startColor.b, endColor.b, f), Lerp(startColor.a, endColor.a, f)};
            return false;
        });
    }
    if (!emitting_) {
        // A one-shot plays until its last particle is gone.
        if (playing_ && particles_.empty()) playing_ = false;
        return;
    }
    // This comes before the duration check, so a one-shot with no duration still fires its burst
    // and then stops emitting.
    if (burstPending_) {
        burstPending_ = false;
        Emit(burstCount, random);
    }
    if (duration <= 0) {
        if (!looping) {
            emitting_ = false;
            return;
        }
        // With no duration there are no cycles, just a steady rate. At 10 per second and a step of
        // 0.25 s the debt is 2.5: two particles are born and 0.5 carries over to the next step.
        emitDebt_ += rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n, random);
        return;
    }
    // Emit over this frame's part of each cycle; a frame may end one cycle and begin the next.
    float left = dt;
    // With duration 5, cycle time 4.9 and a step of 0.3, the first pass covers 0.1 and ends the
    // cycle, and the second spends 0.2 in the next one. The guard bounds the work when the
    // duration is tiny compared with the step; time left after 1000 passes is dropped.
    for (int guard = 0; left > 0 && emitting_ && guard < 1000; ++guard) {
        const float step = std::min(left, duration - cycleTime_);
        emitDebt_ += std::max(0.0f, rateOverTime) * step;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n, random);
        cycleTime_ += step;
        left -= step;
        // The small tolerance ends the cycle even if rounding leaves the sum just short of the
        // duration.
        if (cycleTime_ >= duration - 1e-6f) {
            if (looping) {
                cycleTime_ = 0;
                Emit(burstCount, random);
            } else {
                // playing_ stays set here; a later step clears it when no particles are left.
                emitting_ = false;
            }
        }
    }
}

}  // namespace clover
