#pragma once
// The rules the tick computations of VQAxis share: choosing a step of 1, 2
// or 5 times a power of ten, placing the first tick and counting, writing the
// major values, and laying minor ticks between them.
#include <vector>

namespace vqaxis {

enum class StepKind { Linear, Integer, Money };

// 10^k as e^(k·ln 10): a step can differ from the exact power in its last
// bits, which the snapping of the values absorbs.
double PowerOfTenByExp(int k);

struct Step {
    double step;
    int mantissa;  // 1, 2 or 5
};
// The step rule from a target step: at most 17 intervals on [min, max].
Step ChooseStep(double target, double min, double max, StepKind kind);

// The first tick at or above min (a multiple of the step).
double FirstTick(double min, double step);

// How the count may grow the step: not at all, while more than 1000
// intervals remain (linear, integer), or while 1000 or more do (money).
enum class Thinning { None, Above1000, From1000 };
// The number of major ticks from `first`; the step may be multiplied by ten
// on the way. Negative when the range runs backwards.
long CountTicks(double first, double& step, double max, Thinning thinning);

// first + i·step for i < count (at most `cap`), snapped to 0 when within a
// thousandth of a step, and to an integer when snapIntegers and within a
// thousandth of a step of one.
std::vector<double> MajorValues(double first, double step, long count, long cap, bool snapIntegers);

// Minor ticks: D − 1 before the first tick and D − 1 after each major tick,
// each sub apart, kept where keep(v, before) says.
template <class Keep>
std::vector<double> MinorValues(double first, double step, long count, int D, double sub, Keep keep) {
    std::vector<double> out;
    if (sub == 0 || D < 2) return out;
    for (int j = D - 1; j >= 1; --j) {
        double v = first - j * sub;
        if (keep(v, true)) out.push_back(v);
    }
    for (long i = 0; i < count; ++i)
        for (int j = 1; j < D; ++j) {
            double v = first + static_cast<double>(i) * step + j * sub;
            if (keep(v, false)) out.push_back(v);
        }
    return out;
}

// The drawing length of a step s on an axis of length L over [min, max].
inline double Density(double s, double min, double max, double L) { return s / (max - min) * L; }

}  // namespace vqaxis
