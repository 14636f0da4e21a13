/*
 * Moves an object between two x bounds and mirrors it at each end. Direction lives in two places,
 * the left/right flags and the sign of the x scale, and Update moves only while they agree; a
 * mismatch is handled like reaching a bound. Taps change the running state, speed, direction or
 * sound, and Update picks up the first three on its next run.
 */
#include "locations/town/MoveLeftRight.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace clover {

void MoveLeftRight::Describe(TypeBuilder<MoveLeftRight>& b) {
    b.Field("Left_X_Pos", &MoveLeftRight::Left_X_Pos)
        .Field("Right_X_Pos", &MoveLeftRight::Right_X_Pos)
        .Field("tempScale", &MoveLeftRight::tempScale)
        .Field("MovingSpeed", &MoveLeftRight::MovingSpeed)
        .Field("tyre1", &MoveLeftRight::tyre1)
        .Field("tyre2", &MoveLeftRight::tyre2)
        .Field("Smoke", &MoveLeftRight::Smoke)
        .Field("left", &MoveLeftRight::left)
        .Field("right", &MoveLeftRight::right)
        .Field("isStart", &MoveLeftRight::isStart)
        .Field("_clickedSpeed", &MoveLeftRight::_clickedSpeed)
        .Field("carHorn", &MoveLeftRight::carHorn)
        .Field("playhorn", &MoveLeftRight::playhorn)
        .Op("StartCar", &MoveLeftRight::StartCar)
        .Op("PlayCarHorn", &MoveLeftRight::PlayCarHorn)
        .Op("PlayCrabSound", &MoveLeftRight::PlayCrabSound)
        .Op("AquraimClicked", &MoveLeftRight::AquraimClicked)
        .Op("SetDefaultValue", &MoveLeftRight::SetDefaultValue)
        .Op("ChangeDirection", &MoveLeftRight::ChangeDirection);
}

void MoveLeftRight::Start() {
    // Saves the configured speed as the base, so later boosts have a value to add to and return
    // to.
    _clickedSpeed = MovingSpeed;
}

void MoveLeftRight::Turn() {
    tempScale = -tempScale;
    Transform& t = transform();
    Vec3 s = t.localScale();
    t.SetLocalScale(Vec3{tempScale, s.y, s.z});
}

void MoveLeftRight::Update() {
    if (!isStart) return;
    const float dt = world().time().deltaTime();
    for (const Ref<GameObject>& tyre : {tyre1, tyre2})
        if (GameObject* w = tyre.Get()) {
            Transform& wt = w->transform();
            // The remainder keeps the angle below a full turn: 359 plus a step of 5 gives 4.
            wt.SetLocalRotationZ(
                std::fmod(wt.localEulerAngles().z + kTyreDegreesPerSecond * dt, 360.0f));
        }
    Transform& t = transform();
    if (left) {
        Vec3 p = t.localPosition();
        // A positive x scale means the picture faces left. Both conditions must hold to move; if
        // either fails, the object turns instead of stepping.
        if (t.localScale().x > 0 && p.x > Left_X_Pos) {
            t.SetLocalPosition(Vec3{p.x - MovingSpeed * dt, p.y, p.z});
        } else {
            left = false;
            right = true;
            Turn();
        }
    }
    // Not an else: after a turn at the left bound this runs in the same frame. With a left bound
    // of -500, x at -501 and speed 300, a 60th of a second brings it to -496 at once.
    if (right) {
        Vec3 p = t.localPosition();
        if (t.localScale().x < 0 && p.x < Right_X_Pos) {
            t.SetLocalPosition(Vec3{p.x + MovingSpeed * dt, p.y, p.z});
        } else {
            left = true;
            right = false;
            Turn();
        }
    }
}

void MoveLeftRight::StartCar() {
    isStart = !isStart;
    ParticleSystem* smoke = Smoke.Get();
    // Movement has already been toggled, so an object without smoke still drives; the engine sound
    // is reached only when smoke is set.
    if (!smoke) return;
    const bool tractor = gameObject().name() == "Tractor";
    AudioManager* audio = AudioManager::Instance(world());
    if (isStart) {
        smoke->Play();
        if (tractor && audio) audio->Play("Tractor");
    } else {
        smoke->Stop();
        if (tractor && audio) audio->Stop("Tractor");
    }
}

bool MoveLeftRight::SoundMuted() const {
    const AudioManager* audio = AudioManager::Instance(world());
    return audio && audio->isSoundMute;
}

void MoveLeftRight::PlayCarHorn() {
    const bool wasOn = playhorn;
    playhorn = !playhorn;
    AudioSource* horn = carHorn.Get();
    if (wasOn) {
        CancelInvoke("PlayCarHorn");
        if (horn) horn->Stop();
    } else {
        if (horn && !SoundMuted()) horn->Play();
        // The method schedules itself: the call 5 s later finds `playhorn` true and takes the stop
        // branch. A tap before that cancels the pending call, which would otherwise start the horn
        // again.
        Invoke("PlayCarHorn", kHornSeconds);
    }
}

void MoveLeftRight::PlayCrabSound() {
    const bool wasOn = playhorn;
    playhorn = !playhorn;
    AudioSource* horn = carHorn.Get();
    if (!horn) return;
    if (wasOn) {
        horn->Stop();
    } else if (!SoundMuted()) {
        horn->Play();
    }
}

void MoveLeftRight::AquraimClicked() {
    // Adds to the base and not to the current speed, so repeated taps do not pile up: from 300 it
    // is 500 after one tap or three. Cancelling the pending reset restarts the 5 s.
    MovingSpeed = _clickedSpeed + kSpeedUp;
    CancelInvoke("SetDefaultValue");
    Invoke("SetDefaultValue", kBoostSeconds);
}

void MoveLeftRight::SetDefaultValue() {
    MovingSpeed = _clickedSpeed;
}

void MoveLeftRight::ChangeDirection() {
    const bool wasLeft = left;
    // Flags and scale sign flip together, because Update would turn the object straight back if
    // they disagreed.
    left = !wasLeft;
    right = wasLeft;
    tempScale = -tempScale;
    Transform& t = transform();
    Vec3 s = t.localScale();
    t.SetLocalScale(Vec3{tempScale, s.y, 0});
}

}  // namespace clover
