// The box plot's extents for the axes, read from what the cache cycle of
// the data step stored (never from the values), and its categories.
#include <cmath>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"

namespace {

// A bound that the cache did not store enters the interval arithmetic below as 0.
double orZero(const std::optional<double>& v) { return v.value_or(0); }

// The smaller of p and q where p may be NaN.
double lowerOf(double p, double q) { return std::isnan(p) ? q : std::fmin(p, q); }
// fmin and fmax return the other operand when one is NaN, so these two helpers give NaN only when
// both p and q are NaN.
double upperOf(double p, double q) { return std::isnan(p) ? q : std::fmax(p, q); }

}  // namespace

// The axis that carries the locations gets locationExtent and the other gets valueExtent. Only the
// linearity of the axis asked about is passed on, with a flag telling whether that axis is x.
VQBoundingRange KRBoxCommand::domainRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    return locationsAlongX() ? locationExtent(xLinear, true) : valueExtent(xLinear, true);
}

VQBoundingRange KRBoxCommand::valueRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    return locationsAlongX() ? valueExtent(yLinear, false) : locationExtent(yLinear, false);
}

VQBoundingRange KRBoxCommand::valueExtent(bool linear, bool alongX) const {
    const int32_t T = boxType();
    if (T == kInterval) {
        const KRBoxIntervalExtents& iv = overall_.intervals;
        const bool byMedian = intervalPointOption_->whichTagSelected() == 1;
        // P and Q are the smallest and largest point drawn over the groups: the medians when tag 1
        // is selected, the means for every other tag.
        const double P = orZero(byMedian ? iv.medianMin : iv.meanMin), Q = orZero(byMedian ? iv.medianMax : iv.meanMax);
        const double lowest = orZero(iv.intervalMin), highest = orZero(iv.intervalMax);
        double lower, upper;
        if (linear) {
            // The extent has to hold both the points and the intervals: points from 2 to 8 with
            // intervals from 3 to 9 give 2 to 9.
            lower = lowerOf(P, lowest);
            upper = upperOf(Q, highest);
        } else {
            // On a logarithmic axis a point widens the extent only if it is positive. With P = -1
            // and lowest = 2 the lower end stays 2; with P = 0.5 it becomes 0.5. A missing
            // interval minimum counts as 0, which ends in the invalid range.
            lower = P > 0 && P < lowest ? P : lowest;
            upper = Q > highest && Q > 0 ? Q : highest;
            if (lower <= 0) return VQBoundingRangeCreateInvalid();
        }
        return lower > upper ? VQBoundingRangeCreateInvalid() : VQBoundingRangeCreate(lower, upper);
    }
    if (T == kHistogram || T == kProbabilityHistogram)
        return linear ? histogramRanges_.range : histogramRanges_.aboveZero;
    if (linear) {
        if (T == kBoxAndWhisker || T == kPoints) return groups_.valueRange;
        // This test relies on the order of the kind constants from kViolin to kSmoothDownCounts.
        // The pad is three smoothing windows, so a window of 2 asks for a pad of 6.
        if (T >= kViolin && T <= kSmoothDownCounts) return VQBoundingRangePad(groups_.valueRange, 3 * overall_.window);
        return VQBoundingRangeCreateInvalid();
    }
    // No pad is applied on a logarithmic axis, where subtracting one could take the lower end to
    // zero or below. The upward smooth kinds have such an extent only when their values run along
    // x.
    if (T == kBoxAndWhisker || T == kPoints || T == kViolin || T == kViolinCounts) return groups_.valueRangeAboveZero;
    if ((T == kSmoothUp || T == kSmoothUpCounts) && alongX) return groups_.valueRangeAboveZero;
    return VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRBoxCommand::locationExtent(bool linear, bool alongX) const {
    const double offset = offsetForBins_->number().value_or(0);
    // An offset that is unset or not finite counts as 0, whereas a width that is unset, not finite
    // or not positive makes the whole extent invalid.
    const double o = std::isfinite(offset) ? offset : 0;
    const double w = width_->number().value_or(NAN);
    if (!std::isfinite(w) || w <= 0) return VQBoundingRangeCreateInvalid();
    const int32_t T = boxType();
    const int32_t cap = intervalEndCap_->whichTagSelected();
    auto make = [](double a, double b) { return VQBoundingRangeCreate(a, b); };
    const bool symmetric = T == kBoxAndWhisker || T == kPoints || T == kViolin || T == kViolinCounts;

    // Without value lists there is a single box at the location typed in the settings. An unset
    // location becomes NaN here and is caught by the finite test.
    if (!hasValueLists_) {
        const std::optional<double> where = location_->number();
        const double p = where ? *where + o : NAN;
        if (!std::isfinite(p)) return VQBoundingRangeCreateInvalid();
        if (symmetric) {
            if (linear) return make(p - w / 2, p + w / 2);
            // The lower end is found by ratio: p = 10 and w = 4 give 10 / 1.2 = 8.33 and 12, both
            // a factor of 1.2 from p. So it stays above zero even when w / 2 is larger than p.
            return p <= 0 ? VQBoundingRangeCreateInvalid() : make(p / (1 + w / (2 * p)), p + w / 2);
        }
        const bool up = T == kHistogram || T == kProbabilityHistogram || T == kSmoothUp || T == kSmoothUpCounts;
        const bool down = T == kSmoothDown || T == kSmoothDownCounts;
        if (up || down) {
            if (!linear && p <= 0) return VQBoundingRangeCreateInvalid();
            // These kinds grow to one side of their location: with p = 10 and w = 4, up covers 10
            // to 14 and down covers 6 to 10.
            return up ? make(p, p + w) : make(p - w, p);
        }
        if (T == kInterval) {
            // The end cap decides the side that is widened. For p = 10 and w = 4, cap 1 gives 10
            // to 10, cap 2 gives 6 to 10, cap 3 gives 10 to 14 and cap 4 gives 8 to 12.
            switch (cap) {
                case 1: return make(p, p);
                case 2: return make(p - w, p);
                case 3: return make(p, p + w);
                case 4: return make(p - w / 2, p + w / 2);
                default: break;
            }
        }
        return VQBoundingRangeCreateInvalid();
    }

    const VQBoundingRange R = linear ? groups_.locationRange : groups_.locationRangeAboveZero;
    if (!R.couldBeFound) return R;
    const double L = R.minR, H = R.maxR;
    // On a linear axis, locations from 10 to 30 with offset 1 and width 4 give 9 to 33.
    if (symmetric) return linear ? make(L + o - w / 2, H + o + w / 2) : make(L / (1 + w / (2 * L)), H + w / 2);
    if (T == kHistogram || T == kProbabilityHistogram) return make(L + o, H + o + w);
    if (T == kSmoothUp || T == kSmoothUpCounts) return linear ? make(L + o, H + o + w) : make(L, H + w / 2);
    if (T == kSmoothDown || T == kSmoothDownCounts) return linear ? make(L + o - w, H + o) : make(L - w / 2, H);
    if (T == kInterval) {
        // On a logarithmic x axis the caps do not widen the extent.
        if (cap >= 2 && cap <= 4 && !linear && alongX) return make(L + o, H + o);
        switch (cap) {
            case 1: return make(L + o, H + o);
            case 2: return make(L + o - w, H + o);
            case 3: return make(L + o, H + o + w);
            case 4: return make(L + o - w / 2, H + o + w / 2);
            default: return R;
        }
    }
    return VQBoundingRangeCreateInvalid();
}

bool KRBoxCommand::xIsCategories() const { return groups_.categoryNames.has_value() && locationsAlongX(); }
bool KRBoxCommand::yIsCategories() const { return groups_.categoryNames.has_value() && !locationsAlongX(); }

// The names are returned whichever axis holds the locations; xIsCategories and yIsCategories tell
// which axis they belong to.
std::optional<platform::PropertyList> KRBoxCommand::xCategoryInfo() const {
    if (!groups_.categoryNames) return std::nullopt;
    platform::PropertyList::Array items;
    for (const std::string& name : *groups_.categoryNames) items.push_back(platform::PropertyList::string(name));
    return platform::PropertyList::array(std::move(items));
}

// Groups without a category, or with an empty one, are skipped, so a position in this list need
// not match a position in groups_.entries. Repeated texts are kept.
std::vector<std::string> KRBoxCommand::entriesForScheme() const {
    std::vector<std::string> texts;
    for (const KRBoxGroupEntry& entry : groups_.entries)
        if (entry.category && !entry.category->empty()) texts.push_back(*entry.category);
    return texts;
}
