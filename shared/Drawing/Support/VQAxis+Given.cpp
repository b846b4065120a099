// Ticks from a step, a base value or a list of values that the user gives.
#include <algorithm>
#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Arrays/Storage/VQNumberOrder.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Drawing/Support/VQAxisTickRules.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/NumberList/VQContainerNumberList.h"

using namespace vqaxis;

namespace {

// What the first argument holds: a step or base value, a list, or neither.
struct Given {
    // Other is the initial kind, so a value that no branch recognises keeps it and linearAxisFrom
    // reports it. Nothing means a list without a usable value, which yields no axis and no
    // message.
    enum Kind { Nothing, Number, Values, Other } kind = Other;
    double number = 0;
    VQAxis::List values;
};

VQAxis::List valuesOf(const VQDoubleArrayContainer& a) {
    const double* p = a.constDoublePointer();
    return p ? VQAxis::List(p, p + a.length()) : VQAxis::List();
}

Given readGiven(const VQValue& value) {
    Given g;
    if (const VQNumber* n = VQAsNumber(value)) {
        g.kind = Given::Number;
        g.number = n->doubleValue();
        return g;
    }
    if (auto array = std::dynamic_pointer_cast<VQDoubleArrayContainer>(VQAsArrayContainer(value))) {
        g.kind = Given::Values;
        g.values = valuesOf(*array);
        return g;
    }
    if (auto list = std::dynamic_pointer_cast<VQContainerNumberList>(VQAsContainer(value))) {
        if (list->length() == 0) {
            g.kind = Given::Nothing;
        } else if (list->length() == 1) {
            // A list of one entry acts as a step or base value, not as a single tick; its minimum
            // is simply that entry. If there is none, the kind is Nothing.
            auto v = list->minimumValue();
            g.kind = v ? Given::Number : Given::Nothing;
            g.number = v.value_or(0);
        } else {
            g.kind = Given::Values;
            g.values = valuesOf(*list->doubleNumbers());
        }
    }
    return g;
}

}  // namespace

// The listed values within [min, max], sorted and each once; at most 100.
VQAxis::Ptr VQAxis::fromList(List values, double min, double max) {
    // Sorting must come first, because unique only removes equal neighbours.
    std::sort(values.begin(), values.end(), [](double a, double b) { return QXNaNLastLess(a, b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    List major;
    for (double v : values) {
        // Written as a negated test so that a NaN, which fails both comparisons, is skipped as
        // well.
        if (!(min <= v && v <= max)) continue;
        if (major.size() == 100) {
            VQMessageCenter::addMessage("Can't draw more than 100 numbers in an axis.");
            break;
        }
        major.push_back(v);
    }
    return createWithMajorMinor(major, std::nullopt);
}

VQAxis::Ptr VQAxis::linearAxisFrom(const VQValue& given, double min, double max, double L, double dMaj, double dMin) {
    Given g = readGiven(given);
    if (g.kind == Given::Other) VQMessageCenter::addMessage("Internal: Unexpected type for creating an Axis structure.");
    if (g.kind == Given::Values) return fromList(g.values, min, max);
    if (g.kind != Given::Number) return nullptr;
    const double s = g.number;
    if (!std::isfinite(s) || !std::isfinite(min) || !std::isfinite(max) || s == 0) return nullptr;

    // A step whose ticks would crowd closer than 0.7 of the major distance grows tenfold.
    double step = std::fabs(s);
    bool enlarged = false;
    for (;;) {
        // hi and lo are the last and first multiples of step in the range, with a little slack for
        // rounding at the ends. With step 1 on 0 to 100, L = 500 and dMaj = 50, ticks would be 5
        // apart, less than 35, so step becomes 10; then they are 50 apart and the loop ends. It
        // also ends once no two multiples fit.
        double hi = std::floor(max / step + 0.0001), lo = std::ceil(min / step - 0.0001);
        if (!(hi > lo && 0.7 * dMaj > L / (hi - lo))) break;
        step *= 10;
        enlarged = true;
    }
    const double first = FirstTick(min, step);
    long N = CountTicks(first, step, max, Thinning::None);
    List major = MajorValues(first, step, N, N > 0 ? N : 0, false);

    int D = 0;
    double sub = 0;
    // Splits step into a mantissa and a power of ten. A whole mantissa puts minor ticks at that
    // power: step 3 gets D = 3 with ticks 1 apart, and step 10 is halved to 5 because D would be
    // 1. They are omitted if the power's spacing in the drawing is below dMin.
    const double dec = std::pow(10.0, std::floor(std::log10(step)));
    const double mant = step / dec;
    if (std::isfinite(dec) && std::fabs(mant - std::round(mant)) < 0.001) {
        if (!(dMin > dec / (max - min) * L)) {
            D = static_cast<int>(std::round(mant));
            sub = dec;
            if (D == 1) {
                D = 2;
                sub = dec / 2;
            }
        }
    } else if (enlarged) {
        if (Density(step, min, max, L) > 40) {
            D = 10;
            sub = step / 10;
        } else {
            D = 2;
            sub = step / 2;
        }
    }
    std::optional<List> minor;
    if (D) {
        const double below = min - 0.001 * step, above = max + 0.001 * step;
        // The filter tests one end per value: the lower bound when the flag is set, otherwise the
        // upper one.
        minor = MinorValues(first, step, N > 0 ? N : 0, D, sub,
                            [&](double v, bool before) { return before ? v >= below : v < above; });
    }
    return createWithMajorMinor(major, minor);
}

VQAxis::Ptr VQAxis::logarithmicAxisFrom(const VQValue& given, double min, double max, double L, double dMaj) {
    Given g = readGiven(given);
    if (g.kind == Given::Values) return fromList(g.values, min, max);
    if (g.kind != Given::Number) return nullptr;
    const double c = g.number;
    // Logarithms need positive ends and a positive base value, so anything else gives no axis.
    if (!(min > 0) || !(max > 0) || !std::isfinite(min) || !std::isfinite(max)) return nullptr;
    if (!(c > 0) || !std::isfinite(c)) return nullptr;
    const double pd = L / std::log(max / min);
    // Decades are counted from c, not from 1. With c = 2 on 1 to 300, k runs from -1 to 2 and
    // gives 0.2, 2, 20 and 200; the range test below then drops 0.2.
    const int kmin = static_cast<int>(std::floor(std::log10(min / c)));
    const int kmax = static_cast<int>(std::floor(std::log10(max / c)));
    // Depending on the drawing length per unit of ln, a decade gets either the multiples 1 to 9 of
    // c or just the first.
    const bool everyDigit = pd * 0.10536051565782635 > dMaj;
    List major;
    for (int k = kmin; k <= kmax; ++k)
        for (int j = 1; j <= (everyDigit ? 9 : 1); ++j) {
            double v = c * j * std::pow(10.0, k);
            if (min <= v && v <= max) major.push_back(v);
        }
    auto axis = createWithMajorMinor(major, std::nullopt);
    // Powers of ten are marked only when the ticks really are such powers (c is 1, one per decade)
    // and the range starts below 0.001 or reaches 10000.
    if (!everyDigit && c == 1 && (kmin < -3 || kmax >= 4)) axis->setPowersOfTen(true);
    return axis;
}
