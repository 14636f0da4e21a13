#pragma once
// The house's appliances, each switched on and off by a tap on its control (a MyButton or a UI
// button bound to the operation below): the kitchen's exhaust fan, the clock, the piano (plays for
// 5 s, its control resting meanwhile), the television (its screen's children are its pictures),
// the fire (each child of the fire carries a flame effect), the kitchen tap, the bath tap and the
// stoves. Stove n is flame n, knob n, pan point n and smoke n; its flame's alpha is its state.
//
// The fan and the clock hands turn at fixed speeds in degrees per second (clockwise).

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "widgets/MyButton.h"

namespace clover {

class HomeInterior : public Component {
  public:
    Ref<GameObject> exuastFan;
    Ref<GameObject> clockBigNiddle;
    Ref<GameObject> clockSmallNiddle;
    Ref<GameObject> lcd;
    Ref<GameObject> fireParent;
    Ref<MyButton> pianaoBtn;
    std::vector<Ref<Image>> stoveFire;
    std::vector<Ref<GameObject>> stoveBtn;
    std::vector<Ref<GameObject>> panPoints;
    std::vector<Ref<ParticleSystem>> stoveSmoke;
    Ref<ParticleSystem> pianaoParticle;
    Ref<ParticleSystem> tapWater;
    Ref<ParticleSystem> bathTapWater;
    bool startExuast = false;       // run time
    bool clockWorking = false;      // run time
    bool isTapRunning = false;      // the kitchen tap left running (kept between visits)
    bool isBathTapRunning = false;  // the bath tap left running (kept between visits)

    static void Describe(TypeBuilder<HomeInterior>& b);

    // A house put back as the child left it: the taps left running run again and a lit stove is
    // whole (flame, knob and smoke), whatever moment of its turn it was left at.
    void Start() override;

    void Update() override;
    // The piano's tune ends at once: its button is on again.
    void Settle() override;

    void ExuastFanClicked();
    void ClockBtnClicked();
    void PianaoBtnClicked();
    void LcdBtnClicked();
    void ActivateFire();
    void TapButtonClicked();
    void BathTapButtonClicked();
    void StoveClicked(int stoveNumber);

    // Whether stove n is on (or fading in or out).
    bool IsStoveOn(int stoveNumber) const;
    // The stove whose pan point is `point`, or -1.
    int StoveOfPanPoint(const GameObject& point) const;
    // A pan that has just come to stand on stove n's pan point: on a lit stove its food shows.
    void PanPlaced(int stoveNumber, GameObject& pan);

  private:
    void StopPianao();
    void FadeInFood(GameObject& pan);
    bool ValidStove(int n) const;
};

}  // namespace clover
