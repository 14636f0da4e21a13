/*
 * Switches the house's appliances and keeps their moving parts going. Most taps read the present
 * state from the thing itself (a playing effect, an enabled picture, a flame's alpha), flip it and
 * match the sound to it; the fan and the clock use flags that Update reads each frame. Start
 * rebuilds running taps and lit stoves from the values it finds. Food in a pan shows by two
 * routes, a stove lit under a standing pan or a pan put on a lit stove, and both end in
 * FadeInFood.
 */
#include "locations/home/HomeInterior.h"

#include <utility>

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

namespace {
// Clockwise turns, degrees per second (4, 3 and 0.25 degrees a frame at 60 frames a second).
constexpr float kFanDegreesPerSecond = -240;
constexpr float kMinuteHandDegreesPerSecond = -180;
// The minute hand goes round in 2 s and this one in 24 s, which keeps the 12 to 1 ratio of a real
// clock.
constexpr float kHourHandDegreesPerSecond = -15;
constexpr float kPianoSeconds = 5;
constexpr float kStoveSeconds = 0.3f;
constexpr float kKnobOnDegrees = -90;
constexpr float kFoodFadeSeconds = 1;

void Turn(GameObject* o, float degrees) {
    // Adds to the present angle, so a part that was stopped goes on from where it stood.
    if (o) o->transform().SetLocalRotationZ(o->transform().localRotationZ() + degrees);
}

void PlaySound(World& w, const char* name, bool play) {
    AudioManager* audio = AudioManager::Instance(w);
    if (!audio) return;
    if (play) {
        audio->Play(name);
    } else {
        audio->Stop(name);
    }
}

// Flips a running particle effect and the named sound with it.
void FlipWater(World& w, ParticleSystem* water) {
    if (!water) return;
    // Read before the flip: the sound call at the end needs the old state to work out the new one.
    const bool running = water->IsPlaying();
    if (running) {
        water->Stop();
    } else {
        water->Play();
    }
    PlaySound(w, "Water", !running);
}
}  // namespace

// StopPianao is listed as an operation because Invoke and InvokeNow ask for it by this name; the
// strings have to stay the same in all three places.
void HomeInterior::Describe(TypeBuilder<HomeInterior>& b) {
    b.Field("exuastFan", &HomeInterior::exuastFan)
        .Field("clockBigNiddle", &HomeInterior::clockBigNiddle)
        .Field("clockSmallNiddle", &HomeInterior::clockSmallNiddle)
        .Field("lcd", &HomeInterior::lcd)
        .Field("fireParent", &HomeInterior::fireParent)
        .Field("pianaoBtn", &HomeInterior::pianaoBtn)
        .Field("stoveFire", &HomeInterior::stoveFire)
        .Field("stoveBtn", &HomeInterior::stoveBtn)
        .Field("panPoints", &HomeInterior::panPoints)
        .Field("stoveSmoke", &HomeInterior::stoveSmoke)
        .Field("pianaoParticle", &HomeInterior::pianaoParticle)
        .Field("tapWater", &HomeInterior::tapWater)
        .Field("bathTapWater", &HomeInterior::bathTapWater)
        .Field("startExuast", &HomeInterior::startExuast)
        .Field("clockWorking", &HomeInterior::clockWorking)
        .Field("isTapRunning", &HomeInterior::isTapRunning)
        .Field("isBathTapRunning", &HomeInterior::isBathTapRunning)
        .Keep("isTapRunning", "isBathTapRunning")
        .Op("ExuastFanClicked", &HomeInterior::ExuastFanClicked)
        .Op("ClockBtnClicked", &HomeInterior::ClockBtnClicked)
        .Op("PianaoBtnClicked", &HomeInterior::PianaoBtnClicked)
        .Op("StopPianao", &HomeInterior::StopPianao)
        .Op("LcdBtnClicked", &HomeInterior::LcdBtnClicked)
        .Op("ActivateFire", &HomeInterior::ActivateFire)
        .Op("TapButtonClicked", &HomeInterior::TapButtonClicked)
        .Op("BathTapButtonClicked", &HomeInterior::BathTapButtonClicked)
        .Op("StoveClicked", &HomeInterior::StoveClicked);
}

void HomeInterior::Start() {
    for (auto [running, water] :
         {std::pair{isTapRunning, tapWater.Get()}, std::pair{isBathTapRunning, bathTapWater.Get()}})
        if (running && water && !water->IsPlaying()) {
            water->Play();
            PlaySound(world(), "Water", true);
        }
    for (size_t n = 0; n < stoveFire.size(); ++n) {
        // Alpha alone tells a lit stove. One left at 0.4, whether it was fading in or out, comes
        // back fully lit: flame 1, knob at -90 degrees, smoke playing. At 0 it is left as it is.
        if (!ValidStove(static_cast<int>(n)) || stoveFire[n]->color.a <= 0) continue;
        stoveFire[n]->color.a = 1;
        stoveBtn[n]->transform().SetLocalEulerAngles({0, 0, kKnobOnDegrees});
        stoveSmoke[n]->Play();
    }
}

void HomeInterior::Update() {
    const float dt = world().time().deltaTime();
    if (startExuast) Turn(exuastFan.Get(), kFanDegreesPerSecond * dt);
    if (clockWorking) {
        Turn(clockBigNiddle.Get(), kMinuteHandDegreesPerSecond * dt);
        Turn(clockSmallNiddle.Get(), kHourHandDegreesPerSecond * dt);
    }
}

void HomeInterior::Settle() {
    InvokeNow("StopPianao");
}

void HomeInterior::ExuastFanClicked() {
    startExuast = !startExuast;
    PlaySound(world(), "ExahustFan", startExuast);
}

void HomeInterior::ClockBtnClicked() {
    clockWorking = !clockWorking;
    PlaySound(world(), "Clock", clockWorking);
}

void HomeInterior::PianaoBtnClicked() {
    // The button rests until StopPianao, so a second tap cannot start another 5 s wait while the
    // first is pending.
    if (MyButton* b = pianaoBtn.Get()) b->SetEnabled(false);
    if (ParticleSystem* p = pianaoParticle.Get()) p->Play();
    PlaySound(world(), "Piano", true);
    Invoke("StopPianao", kPianoSeconds);
}

void HomeInterior::StopPianao() {
    if (MyButton* b = pianaoBtn.Get()) b->SetEnabled(true);
    if (ParticleSystem* p = pianaoParticle.Get()) p->Stop();
    PlaySound(world(), "Piano", false);
}

void HomeInterior::LcdBtnClicked() {
    if (GameObject* screen = lcd.Get(); screen && screen->transform().childCount() > 0) {
        const Image* first = screen->transform().GetChild(0)->gameObject().GetComponent<Image>();
        // The first picture decides for all of them, which brings mixed ones into line: with the
        // first on and the second off, a tap turns both off. A first child without an Image counts
        // as off.
        const bool show = !(first && first->enabled());
        for (Transform* child : screen->transform().children())
            if (Image* img = child->gameObject().GetComponent<Image>()) img->SetEnabled(show);
    }
    // Plays on switching off as well as on.
    PlaySound(world(), "TV", true);
}

void HomeInterior::ActivateFire() {
    GameObject* fire = fireParent.Get();
    if (!fire || fire->transform().childCount() == 0) return;
    const ParticleSystem* first =
        fire->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>();
    // The first child stands for the whole fire, so it has to carry an effect; without one this is
    // false on every tap and the flames are only ever started.
    const bool burning = first && first->IsPlaying();
    for (Transform* child : fire->transform().children()) {
        ParticleSystem* p = child->gameObject().GetComponent<ParticleSystem>();
        if (!p) continue;
        if (burning) {
            p->Stop();
        } else {
            p->Play();
        }
    }
    PlaySound(world(), "FireBurining", !burning);
}

void HomeInterior::TapButtonClicked() {
    FlipWater(world(), tapWater.Get());
    // Taken from the effect after the flip, because this flag is what is kept between visits and
    // what Start reads to run the water again.
    if (ParticleSystem* water = tapWater.Get()) isTapRunning = water->IsPlaying();
}

void HomeInterior::BathTapButtonClicked() {
    FlipWater(world(), bathTapWater.Get());
    if (ParticleSystem* water = bathTapWater.Get()) isBathTapRunning = water->IsPlaying();
}

// A stove counts only when its flame, knob and smoke are all there; callers index the three lists
// without further checks. The pan point is not required, so a stove without one can still be lit.
// Each size is tested before its element is read, and a negative n fails before the wrapped index
// is used.
bool HomeInterior::ValidStove(int n) const {
    const size_t i = static_cast<size_t>(n);
    return n >= 0 && i < stoveFire.size() && stoveFire[i] && i < stoveBtn.size() && stoveBtn[i] &&
           i < stoveSmoke.size() && stoveSmoke[i];
}

bool HomeInterior::IsStoveOn(int n) const {
    return ValidStove(n) && stoveFire[static_cast<size_t>(n)]->color.a > 0;
}

void HomeInterior::StoveClicked(int stoveNumber) {
    PlaySound(world(), "StoveKnob", true);
    if (!ValidStove(stoveNumber)) {
        world().log().Error("HomeInterior: no stove {}", stoveNumber);
        return;
    }
    const size_t n = static_cast<size_t>(stoveNumber);
    Tweens* tweens = world().GetService<Tweens>();
    if (!tweens) return;
    Image& flame = *stoveFire[n];
    Transform& knob = stoveBtn[n]->transform();
    ParticleSystem& smoke = *stoveSmoke[n];
    // Any alpha above 0 counts as lit, so a tap at 0.5 takes the switching-off branch even while
    // the flame is still fading in.
    if (flame.color.a > 0) {
        tweens->Fade(flame, 0, kStoveSeconds);
        tweens->RotateLocal(knob, {0, 0, 0}, kStoveSeconds);
        smoke.Stop();
        return;
    }
    tweens->Fade(flame, 1, kStoveSeconds);
    tweens->RotateLocal(knob, {0, 0, kKnobOnDegrees}, kStoveSeconds);
    smoke.Play();
    // ValidStove does not look at panPoints, so its size is tested here.
    if (n < panPoints.size())
        if (GameObject* point = panPoints[n].Get(); point && point->transform().childCount() > 0)
            FadeInFood(point->transform().GetChild(0)->gameObject());
}

// Compares identity, not position or name. If a point were listed twice, the lower index would be
// returned.
int HomeInterior::StoveOfPanPoint(const GameObject& point) const {
    for (size_t i = 0; i < panPoints.size(); ++i)
        if (panPoints[i].Get() == &point) return static_cast<int>(i);
    return -1;
}

void HomeInterior::PanPlaced(int stoveNumber, GameObject& pan) {
    // An index of -1 or one past the end counts as off, so the pan just stands there.
    if (IsStoveOn(stoveNumber)) FadeInFood(pan);
}

// The food is the Image on the pan's first child; a pan without a child or without that Image is
// left alone. The fade goes to full alpha and nothing here takes it back, so food once shown stays
// shown when the stove is turned off.
void HomeInterior::FadeInFood(GameObject& pan) {
    if (pan.transform().childCount() == 0) return;
    Image* food = pan.transform().GetChild(0)->gameObject().GetComponent<Image>();
    if (!food) return;
    if (Tweens* tweens = world().GetService<Tweens>()) tweens->Fade(*food, 1, kFoodFadeSeconds);
}

}  // namespace clover
