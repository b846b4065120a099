// Angle ticks: multiples and fractions of π with typeset labels, and degrees.
#include <cmath>
#include <numbers>

#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool near(double a, double b, double tolerance = 0.001) { return std::fabs(a - b) < tolerance; }
bool nearInteger(double a, double tolerance = 0.001) { return near(a, std::round(a), tolerance); }

std::shared_ptr<VQNumberFormatter> fancyListFormatter(const VQAxis::List& values) {
    auto f = VQNumberFormatter::formatterForListAfterScaleBy(values, 1);
    // Falls back to six digits when no formatter comes back for the list, so the settings below
    // have an object to work on.
    if (!f) f = VQNumberFormatter::createWithSignificantDigits(6);
    f->setFancyExponent(true);
    f->setUseUnicodeMinus(true);
    return f;
}

// The label of S·π for a step of π/denominator (denominator 0 for a step of 2π).
std::string radianLabel(double& S, int denominator, const VQNumberFormatter& fmt) {
    auto times = [&](double v, const char* suffix) { return fmt.convertNumber(v) + "\\pi" + suffix; };
    if (near(S, 0)) {
        // S is a reference: snapping it here also makes the caller place the tick at exactly 0,
        // not at a tiny rounding remainder.
        S = 0;
        return "0";
    }
    // With a step of 2π the multiples are even, so the special spellings for 1 and -1 below are
    // not needed.
    if (denominator == 0) return times(S, "");
    if (near(S, 1)) return "\\pi";
    const char* minusPi = denominator >= 4 ? "\\minus\\pi" : "-\\pi";
    if (near(S, -1)) return minusPi;
    switch (denominator) {
        case 1: return times(S, "");
        case 2:
            if (near(S, 0.5)) return "\\pi/2";
            if (near(S, -0.5)) return "-\\pi/2";
            // Halves are exact in binary, so the fraction test is reliable: S = 1.5 is not whole
            // and becomes 2·S = 3, giving 3\pi/2.
            return S - std::floor(S) <= 0.001 ? times(S, "") : times(2 * S, "/2");
        case 3:
            if (near(S, 1.0 / 3, 0.01)) return "\\pi/3";
            if (near(S, -1.0 / 3, 0.01)) return "-\\pi/3";
            // Thirds are not exact in binary, hence the wide tolerance. It cannot confuse two
            // ticks, since a third that is not whole lies about 0.33 from the nearest integer. S =
            // 4/3 gives 4\pi/3.
            return nearInteger(S, 0.1) ? times(S, "") : times(3 * S, "/3");
        case 4:
            if (near(S, 0.25)) return "\\pi/4";
            if (near(S, -0.25)) return "\\minus\\pi/4";
            if (near(S, 0.5)) return "\\pi/2";
            if (near(S, -0.5)) return "\\minus\\pi/2";
            // Whole, then half, then quarter: this order yields the reduced fraction. S = 1.5
            // stops at 3\pi/2 and never reaches 6\pi/4, while 0.75 falls through to 3\pi/4.
            if (nearInteger(S)) return times(S, "");
            if (nearInteger(2 * S)) return times(2 * S, "/2");
            return times(4 * S, "/4");
        default:
            if (near(S, 0.125)) return "\\pi/8";
            if (near(S, -0.125)) return "\\minus\\pi/8";
            if (near(S, 0.25)) return "\\pi/4";
            if (near(S, -0.25)) return "\\minus\\pi/4";
            if (near(S, 0.5)) return "\\pi/2";
            if (near(S, -0.5)) return "\\minus\\pi/2";
            if (nearInteger(S)) return times(S, "");
            if (nearInteger(2 * S)) return times(2 * S, "/2");
            if (nearInteger(4 * S)) return times(4 * S, "/4");
            return times(8 * S, "/8");
    }
}

// Linear ticks on the range in units of π, labelled as multiples of π.
VQAxis::Ptr radianFallback(double a, double b, double L, double dMaj, double dMin) {
    // The range arrives already divided by π, so the round steps are round multiples of π; each
    // tick is multiplied by π again before it is stored, while its label keeps the multiple.
    VQAxis linear;
    linear.computeLinearTicks(a, b, L, dMaj, dMin);
    VQAxis::List major, minor;
    VQAxis::Labels labels;
    const VQAxis::List values = linear.majorTickMarks().value_or(VQAxis::List());
    auto fmt = fancyListFormatter(values);
    for (double v : values) {
        major.push_back(v * kPi);
        if (near(v, 0))
            labels.push_back("0");
        else if (near(v, 1))
            labels.push_back("\\pi");
        else if (near(v, -1))
            labels.push_back("\\minus\\pi");
        else
            labels.push_back(fmt->convertNumber(v) + "\\pi");
    }
    for (double v : linear.minorTickMarks().value_or(VQAxis::List())) minor.push_back(v * kPi);
    return VQAxis::initWithMajorLabelsMinor(major, labels, minor);
}

}  // namespace

VQAxis::Ptr VQAxis::angleAxisRadians(double min, double max, double L, double dMaj, double dMin) {
    // Here a, b and w are in units of π, and n is how many major distances fit into the length L.
    // The branches below compare n with w to find the step. For 0 to 2π with L = 400 and dMaj =
    // 50, w = 2 and n = 8: 8 < 4 fails, 6.4 < 6.06 fails, 6.4 < 8 holds, so the step is π/3,
    // giving seven ticks about 67 units apart.
    const double a = min / kPi, b = max / kPi, w = b - a, n = L / dMaj;
    struct Row {
        double step, offset;  // offset 0: no minor ticks
        int denominator;
    } row;
    // Plain linear ticks take over when even steps of 2π would crowd, or when an end reaches
    // 1000π.
    if (n <= w / 2 || std::max(std::fabs(a), std::fabs(b)) >= 1000) return radianFallback(a, b, L, dMaj, dMin);
    double start;
    if (n < w) {
        row = {2, 1, 0};
        start = 2 * std::floor(a / 2);
    } else if (n < 2 * w) {
        row = {1, 0.5, 1};
        start = std::floor(a);
    } else if (0.8 * n < w / 0.33) {
        row = {0.5, 0.25, 2};
        start = std::floor(2 * a) / 2;
    } else if (0.8 * n < 4 * w) {
        row = {1.0 / 3, 0, 3};
        start = std::floor(3 * a) / 3;
    } else if (0.7 * n < 8 * w) {
        row = {0.25, 0.125, 4};
        start = std::floor(4 * a) / 4;
    } else if (0.7 * n < 16 * w) {
        row = {0.125, 0, 8};
        start = std::floor(8 * a) / 8;
    } else {
        return radianFallback(a, b, L, dMaj, dMin);
    }
    auto fmt = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(6, true);
    List major, minor;
    Labels labels;
    for (long i = 0;; ++i) {
        // Computed from the index rather than by repeated addition, so rounding errors do not pile
        // up along the axis.
        double S = start + static_cast<double>(i) * row.step;
        if (!(S < b + 0.00001)) break;
        if (S >= a) {
            std::string label = radianLabel(S, row.denominator, *fmt);
            major.push_back(S * kPi);
            labels.push_back(label);
        }
        // Tried even when S itself lies before the range, because start is rounded down: with a =
        // 0.3 and step 1, S = 0 is skipped but its minor tick at 0.5 is kept.
        if (row.offset != 0) {
            double m = S + row.offset;
            if (a <= m && m <= b) minor.push_back(m * kPi);
        }
    }
    return initWithMajorLabelsMinor(major, labels, minor);
}

VQAxis::Ptr VQAxis::angleAxisDegrees(double min, double max, double L, double dMaj, double dMin) {
    const double g = L / dMaj, h = L / dMin, w = max - min;
    // Returns the first, and so finest, minor step whose ticks lie more than dMin apart. The
    // fallback passed in is the major step itself, which ends up giving no minor ticks.
    auto finer = [&](std::initializer_list<double> choices, double otherwise) {
        for (double l : choices)
            if (h > w / l) return l;
        return otherwise;
    };
    // M is the major and l the minor step in degrees. For 0 to 360 with L = 600, dMaj = 60 and
    // dMin = 10, g = 10 lies between 8 and 12, so M = 45; h = 60 is too small for 5 (72) but
    // enough for 15 (24), so l = 15.
    double M = 0, l = 0;
    if (g <= w / 360) {
    } else if (g < w / 180) {
        M = 360;
        l = finer({90}, 360);
    } else if (g < w / 90) {
        M = 180;
        l = finer({15, 30, 45, 90}, 180);
    } else if (g < w / 45) {
        M = 90;
        l = finer({15, 30, 45}, 90);
    } else if (g < w / 30) {
        M = 45;
        l = finer({5, 15}, 45);
    } else if (g < w / 15) {
        M = 30;
        l = finer({5, 15}, 30);
    } else if (g < w / 5) {
        M = 15;
        l = finer({5}, 15);
    }
    List major, minor;
    // M stays 0 when even steps of 360 would crowd or when the range is too narrow for steps of
    // 15; ordinary linear ticks serve both cases.
    if (M == 0) {
        VQAxis linear;
        linear.computeLinearTicks(min, max, L, dMaj, dMin);
        major = linear.majorTickMarks().value_or(List());
        minor = linear.minorTickMarks().value_or(List());
    } else {
        // The slack keeps a tick that sits on an end of the range but misses it by rounding.
        const double lo = min - 0.0001 * M, hi = max + 0.0001 * M;
        for (long i = 0;; ++i) {
            double v = std::floor(min / M) * M + static_cast<double>(i) * M;
            if (!(v < hi)) break;
            if (v > lo) major.push_back(v);
        }
        for (long i = 0;; ++i) {
            double v = std::floor(min / l) * l + static_cast<double>(i) * l;
            if (!(v < hi)) break;
            // Drops minor ticks that coincide with a major one. This relies on each l offered
            // above dividing its M.
            double r = std::fabs(std::remainder(v, M));
            if (v > lo && r > 0.001 * l) minor.push_back(v);
        }
    }
    auto fmt = fancyListFormatter(major);
    Labels labels;
    for (double v : major) labels.push_back(fmt->convertNumber(v) + "\\degree");
    return initWithMajorLabelsMinor(major, labels, minor);
}
