#pragma once
// A value that changes over a voice's lifetime: a constant, or breakpoints joined by straight lines
// (or by exponential segments for frequencies, so a sweep sounds even to the ear).

#include <utility>
#include <vector>

namespace clover::sfx {

class Curve {
  public:
    Curve() = default;
    explicit Curve(double constant) : points_{{0.0, constant}} {}
    // Points are (seconds, value) in ascending time; at least one point.
    Curve(std::vector<std::pair<double, double>> points, bool exponential);

    // Before the first point the first value holds; after the last point the last value holds.
    double At(double seconds) const;
    bool IsConstant() const { return points_.size() <= 1; }
    double First() const { return points_.front().second; }
    double LastTime() const { return points_.back().first; }
    Curve Scaled(double factor) const;

  private:
    std::vector<std::pair<double, double>> points_{{0.0, 0.0}};
    bool exponential_ = false;
};

}  // namespace clover::sfx
