#pragma once
// Running filters: RBJ biquads and one-pole filters, and the stage that drives one recipe filter
// (its frequency may move over time, so coefficients are refreshed every few samples).

#include "Recipe.h"

namespace clover::sfx {

class Biquad {
  public:
    void SetLowpass(double freq, double q);
    void SetHighpass(double freq, double q);
    // Peak gain 1 at the centre frequency.
    void SetBandpass(double freq, double q);
    double Process(double x);

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

class FilterStage {
  public:
    // `period`, when above 0, makes the frequency curves repeat (seconds), for loops.
    FilterStage(const Filter& filter, double period);
    // `seconds` is the time within the voice.
    double Process(double x, double seconds);

  private:
    void Refresh(double seconds);

    const Filter& filter_;
    double period_;
    int countdown_ = 0;
    Biquad biquad_[3];
    double onePoleCoeff_ = 1.0;
    double onePoleState_ = 0.0;
};

}  // namespace clover::sfx
