#pragma once
// A picture that drives (or swims) back and forth between two bounds of its local x once started:
// the yard's tractor, the bus stop's cars, a crab, aquarium pictures. It turns back at each bound
// by mirroring: the artwork faces left at a positive x scale (`tempScale`), right at the negated
// one. The wheels turn while it moves; the smoke (and, for the "Tractor", its engine sound) runs
// while it moves. The horn or crab sound plays on the object's own audio source.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AudioSource;
class ParticleSystem;

class MoveLeftRight : public Component {
  public:
    float Left_X_Pos = 0;
    float Right_X_Pos = 0;
    float tempScale = 1;      // the x scale shown; its sign flips at every turn
    float MovingSpeed = 300;  // local units per second
    Ref<GameObject> tyre1;
    Ref<GameObject> tyre2;
    Ref<ParticleSystem> Smoke;
    bool left = true;  // exactly one of left and right is true
    bool right = false;
    bool isStart = false;
    float _clickedSpeed = 0;  // the base speed a speed-up returns to
    Ref<AudioSource> carHorn;
    bool playhorn = false;

    // Wheels turn a fixed 300 degrees a second, whichever way the vehicle goes (the mirroring
    // makes them roll the right way).
    static constexpr float kTyreDegreesPerSecond = 300;
    static constexpr float kHornSeconds = 5;
    static constexpr float kSpeedUp = 200;
    static constexpr float kBoostSeconds = 5;

    static void Describe(TypeBuilder<MoveLeftRight>& b);

    void Start() override;
    void Update() override;

    void StartCar();
    // On for up to 5 s, or off at a second tap.
    void PlayCarHorn();
    void PlayCrabSound();
    // 200 faster for 5 s after the last tap.
    void AquraimClicked();
    void SetDefaultValue();
    void ChangeDirection();

  private:
    void Turn();
    // The horn follows the sound service's mute switch like every other sound.
    bool SoundMuted() const;
};

}  // namespace clover
