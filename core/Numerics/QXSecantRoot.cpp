#include "core/Numerics/QXSecantRoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Point {
    double t, g;
};

// Widens [lo, hi] (with g(lo) < 0 < g(hi) sought) by doubling away from the
// side the root lies on. False with `root` set when a value settles it early
// (an exact zero, a NaN, or a root out of range).
bool widen(const std::function<double(double)>& g, Point& lo, Point& hi, double& root) {
    for (int step = 0; step < 2100; ++step) {
        if (std::isnan(lo.g) || std::isnan(hi.g)) return root = kNaN, false;
        if (lo.g == 0) return root = lo.t, false;
        if (hi.g == 0) return root = hi.t, false;
        if (lo.g < 0 && hi.g > 0) return true;
        if (hi.g < 0) {  // the root lies above
            if (std::isinf(hi.t)) return root = kInfinity, false;
            lo = hi;
            hi.t = hi.t <= 0 ? 1 : hi.t * 2;
            hi.g = g(hi.t);
        } else {  // both above: the root lies below
            if (std::isinf(lo.t)) return root = -kInfinity, false;
            hi = lo;
            lo.t = lo.t >= 0 ? -1 : lo.t * 2;
            lo.g = g(lo.t);
        }
    }
    return root = kNaN, false;
}

}  // namespace

double QXSecantRoot(const std::function<double(double)>& g, const QXSecantRule& rule) {
    Point lo{0, g(0)}, hi{1, g(1)};
    double root = kNaN;
    if (!widen(g, lo, hi, root)) return root;
    Point a = lo, b = hi;  // the last two iterates
    for (int step = 0; step < rule.maximumSteps; ++step) {
        double t = (a.t * b.g - a.g * b.t) / (b.g - a.g);
        if (!(t > lo.t && t < hi.t)) t = lo.t + (hi.t - lo.t) / 2;
        const Point c{t, g(t)};
        if (std::isnan(c.g)) return kNaN;
        if (c.g == 0) return c.t;
        (c.g < 0 ? lo : hi) = c;
        const double scale = std::max(1.0, std::fabs(c.t));
        if (std::fabs(b.t - c.t) <= rule.tolerance * scale) return (b.t + c.t) / 2;
        if (hi.t - lo.t <= rule.tolerance * scale) return lo.t + (hi.t - lo.t) / 2;
        a = b, b = c;
    }
    return rule.unsettledIsNaN ? kNaN : (a.t + b.t) / 2;
}
