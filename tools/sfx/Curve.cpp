/*
 * Evaluates a breakpoint curve at a given time: it holds the end values outside the points and
 * interpolates between the two neighbours inside them.
 */
#include "Curve.h"

#include <algorithm>
#include <cmath>

namespace clover::sfx {

Curve::Curve(std::vector<std::pair<double, double>> points, bool exponential)
    : points_(std::move(points)), exponential_(exponential) {
    if (points_.empty()) points_.push_back({0.0, 0.0});
}

double Curve::At(double seconds) const {
    if (points_.size() == 1 || seconds <= points_.front().first) return points_.front().second;
    if (seconds >= points_.back().first) return points_.back().second;
    // The early returns guarantee a point on both sides. Where two points share a time, the search
    // passes both, so the curve jumps to the later value.
    auto next = std::upper_bound(points_.begin(), points_.end(), seconds,
                                 [](double t, const auto& p) { return t < p.first; });
    auto prev = next - 1;
    const double span = next->first - prev->first;
    const double x = span > 0.0 ? (seconds - prev->first) / span : 1.0;
    // A ratio needs positive ends; otherwise the segment is straight. Halfway from 100 to 400
    // gives 200 here, against 250 on a line.
    if (exponential_ && prev->second > 0.0 && next->second > 0.0) {
        return prev->second * std::pow(next->second / prev->second, x);
    }
    return prev->second + (next->second - prev->second) * x;
}

Curve Curve::Scaled(double factor) const {
    Curve scaled = *this;
    for (auto& p : scaled.points_) p.second *= factor;
    return scaled;
}

}  // namespace clover::sfx
