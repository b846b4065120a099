// Linear, integer and money ticks: a step of 1, 2 or 5 times a power of ten.
#include <cmath>

#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Drawing/Support/VQAxisTickRules.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace vqaxis;

namespace {

constexpr long kMaxTicks = 20000;

// Minor ticks strictly inside (min − step/1000, max + step/1000).
std::optional<VQAxis::List> minorsBetween(double first, double step, long count, int D, double sub, double min,
                                          double max) {
    const double lo = min - 0.001 * step, hi = max + 0.001 * step;
    auto minors = MinorValues(first, step, count < kMaxTicks ? count : kMaxTicks, D, sub,
                              [&](double v, bool) { return lo < v && v < hi; });
    // An empty result becomes nullopt, so callers see absent minor ticks rather than an empty
    // list.
    if (minors.empty()) return std::nullopt;
    return minors;
}

}  // namespace

VQAxis::Ptr VQAxis::linearAxis(double min, double max, double L, double dMaj, double dMin) {
    return initLinear(min, max, L, dMaj, dMin);
}

VQAxis::Ptr VQAxis::linearIntegerAxis(double min, double max, double L, double dMaj) {
    return initLinearInteger(min, max, L, dMaj);
}

VQAxis::Ptr VQAxis::initLinear(double min, double max, double L, double dMaj, double dMin) {
    auto a = std::make_shared<VQAxis>();
    // A distance of 0 would be a divisor in the tick computation, so the new axis is returned
    // before any ticks are computed.
    if (dMaj == 0) return a;
    a->computeLinearTicks(min, max, L, dMaj, dMin);
    a->powersOfTen_ = false;
    return a;
}

VQAxis::Ptr VQAxis::initLinearInteger(double min, double max, double L, double dMaj) {
    auto a = std::make_shared<VQAxis>();
    if (dMaj == 0) return a;
    a->computeLinearIntegerTicks(min, max, L, dMaj);
    a->powersOfTen_ = false;
    return a;
}

void VQAxis::computeLinearTicks(double min, double max, double L, double dMaj, double dMin) {
    // Cleared before any check, so an early return leaves empty lists and not the ticks of a
    // previous call.
    major_ = List();
    minor_ = List();
    if (max < min) {
        VQMessageCenter::addMessage("max < min");
        powersOfTen_ = false;
        return;
    }
    // The step that would fill the available slots exactly: 0 to 100 with L = 400 and dMaj = 60
    // has 6 slots, so about 16.7. When L is shorter than dMaj there are no slots, the division
    // gives no finite number, and the test below leaves the axis without ticks.
    const double target = (max - min) / std::floor(L / dMaj);
    if (L < 0 || dMaj < 0 || target == 0 || !std::isfinite(target)) return;
    Step s = ChooseStep(target, min, max, StepKind::Linear);
    double step = s.step;
    const double first = FirstTick(min, step);
    // The step is too small against the size of the ends for neighbouring ticks to be told apart
    // reliably as doubles, so a single tick in the middle stands for the range.
    if (std::fabs(step / (std::fabs(min) + std::fabs(max))) < 1e-15) {
        major_ = List{(min + max) / 2};
        return;
    }
    long N = CountTicks(first, step, max, Thinning::Above1000);
    if (N < 0 || step <= 0) {
        VQMessageCenter::seriousErrorMessage("Negative");
        return;
    }
    major_ = MajorValues(first, step, N, kMaxTicks, true);
    auto density = [&](double v) { return Density(v, min, max, L); };
    int D = 0;
    double sub = 0;
    // The mantissa decides the subdivision, so minor ticks also fall on round values: a step of 20
    // is halved to 10 and one of 50 is cut into fifths of 10. Other steps get tenths where there
    // is room, otherwise halves.
    if (s.mantissa == 2) {
        sub = step / 2;
        D = dMin > density(sub) ? 0 : 2;
    } else if (s.mantissa == 5) {
        sub = step / 5;
        D = dMin > density(sub) ? 0 : 5;
    } else if (density(step) > 60 && density(step / 10) >= dMin && std::fabs(density(step / 10)) >= 1) {
        sub = step / 10;
        D = 10;
    } else {
        sub = step / 2;
        D = 2;
    }
    minor_ = D ? minorsBetween(first, step, N, D, sub, min, max) : std::nullopt;
}

void VQAxis::computeLinearIntegerTicks(double min, double max, double L, double dMaj) {
    major_ = List();
    minor_ = List();
    // Rounded up so that the step asked for is at least 1: a range of 3 with 7 slots gives 0.43
    // and becomes 1.
    const double target = std::ceil((max - min) / std::floor(L / dMaj));
    if (L < 0 || dMaj < 0 || !(target > 0) || !std::isfinite(target)) return;
    Step s = ChooseStep(target, min, max, StepKind::Integer);
    double step = s.step;
    const double first = FirstTick(min, step);
    long N = CountTicks(first, step, max, Thinning::Above1000);
    if (N < 0) N = 0;
    major_ = MajorValues(first, step, N, kMaxTicks, false);
    const double density = Density(step, min, max, L);
    int D = 0;
    // Subdivides only where step / D stays a whole number: 2 in halves, 5 in fifths and 10 in
    // tenths all give 1, while a step of 1 gets no minor ticks.
    if (s.mantissa == 2)
        D = step < 2 ? 0 : 2;
    else if (s.mantissa == 5)
        D = step < 5 ? 0 : 5;
    else if (density > 60)
        D = step < 10 ? 0 : 10;
    else
        D = step <= 1 ? 0 : 2;
    minor_ = D ? minorsBetween(first, step, N, D, step / D, min, max) : std::nullopt;
}

VQAxis::Ptr VQAxis::currencyAxis(double min, double max, double L, double dMaj, double dMin,
                                 const std::shared_ptr<VQCurrencyFormatter>& formatter) {
    // Without a formatter the axis behaves as if cents were shown.
    const bool cents = formatter ? formatter->drawCents() : true;
    double target = (max - min) / std::floor(L / dMaj);
    // The negated comparison also turns away NaN, which an empty range without slots produces.
    if (!(target > 0) || !std::isfinite(target) || L < 0 || dMaj < 0) return createEmpty();
    // Keeps the requested step at or above the smallest amount shown, a cent or a whole unit: 0 to
    // 0.05 in 10 slots asks for 0.005 and is raised to 0.01.
    target = std::max(target, cents ? 0.01 : 1.0);
    Step s = ChooseStep(target, min, max, StepKind::Money);
    double step = s.step;
    const double first = FirstTick(min, step);
    long N = CountTicks(first, step, max, Thinning::From1000);
    if (N < 0) N = 0;
    List major = MajorValues(first, step, N, kMaxTicks, true);
    auto density = [&](double v) { return Density(v, min, max, L); };
    int D;
    if (s.mantissa == 2)
        D = 2;
    else if (s.mantissa == 5)
        D = 5;
    else
        D = density(step) > 60 && std::fabs(density(step / 10)) >= dMin ? 10 : 2;
    // Minor ticks are never spaced finer than 0.01, whatever the subdivision; a step of 0.05 in
    // fifths just reaches that limit.
    double sub = std::max(step / D, 0.01);
    std::optional<List> minor = minorsBetween(first, step, N, D, sub, min, max);
    Labels labels;
    // One label per major tick, in the same order. Without a formatter, std::to_string writes six
    // decimals, so 5 reads 5.000000.
    for (double v : major) labels.push_back(formatter ? formatter->convertNumber(v) : std::to_string(v));
    return initWithMajorLabelsMinor(major, labels, minor);
}
