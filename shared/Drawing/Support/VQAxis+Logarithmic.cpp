// Logarithmic ticks: decades, or 1, 2, 5 (or every digit) within a decade.
#include <cmath>

#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterScientific.h"

namespace {

bool divisible(int k, int n) { return ((k % n) + n) % n == 0; }

// 10^k computed exactly where the value allows, unlike the linear steps.
double exactPowerOfTen(int k) { return std::pow(10.0, k); }

std::shared_ptr<VQNumberFormatterBase> fancy(std::shared_ptr<VQNumberFormatterBase> f) {
    if (f) {
        f->setFancyExponent(true);
        f->setUseUnicodeMinus(true);
    }
    return f;
}

}  // namespace

VQAxis::Ptr VQAxis::logarithmicAxis(double min, double max, double L, double dMaj, double dMin) {
    if (!(min > 0) || !(max > 0) || !std::isfinite(min) || !std::isfinite(max)) return nullptr;
    return initLogarithmic(min, max, L, dMaj, dMin);
}

VQAxis::Ptr VQAxis::initLogarithmic(double min, double max, double L, double dMaj, double dMin) {
    auto a = std::make_shared<VQAxis>();
    const double pd = L / std::log10(max / min);
    const int kmin = static_cast<int>(std::floor(std::log10(min)));
    const int kmax = static_cast<int>(std::floor(std::log10(max)));
    a->powersOfTen_ = true;
    List major, minor;
    auto scientific = [&]() {
        if (kmin < -3 || kmax >= 4) a->formatter_ = fancy(VQNumberFormatterScientific::formatterForList(major));
    };
    auto inWindow = [&](double v, double below, double above) { return v >= below * min && v <= above * max; };

    if (dMaj > pd) {
        // Decades closer than the major distance: every n-th decade.
        int interval = 50;
        for (int n : {2, 3, 5, 10, 20})
            if (n * pd > dMaj) {
                interval = n;
                break;
            }
        const int minorDivisor = interval >= 20 ? 10 : 1;
        for (int k = kmin; k <= kmax; ++k) {
            double v = exactPowerOfTen(k);
            if (!inWindow(v, 0.999, 1.001)) continue;
            if (divisible(k, interval))
                major.push_back(v);
            else if (divisible(k, minorDivisor))
                minor.push_back(v);
        }
        scientific();
    } else if (max < 6 * min) {
        // Less than about 0.8 decade: linear ticks, a little sparser.
        a->computeLinearTicks(min, max, L, 1.6 * dMaj, dMin / 5);
        a->powersOfTen_ = false;
        return a;
    } else {
        const double t1 = 0.04575749056067514 * pd;  // the gap between 9·10^k and 10^(k+1)
        const double t3 = 0.3010299956639812 * pd;   // the gap between 10^k and 2·10^k
        auto each = [&](std::initializer_list<double> digits, double below, double above, List& into, double offset) {
            for (int k = kmin; k <= kmax; ++k)
                for (double j : digits) {
                    double v = (j + offset) * exactPowerOfTen(k);
                    if (inWindow(v, below, above)) into.push_back(v);
                }
        };
        // Labelled digits need the major distance between their closest
        // neighbours (9 and 10, or 1 and 2); the minor distance only
        // decides which unlabelled ticks lie between them.
        const bool everyDigit = t1 > dMin && t1 >= dMaj;
        const bool oneTwoFive = !everyDigit && t3 > 2 * dMin && t3 >= dMaj;
        if (everyDigit) {
            each({1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.9999, 1.0001, major, 0);
            if (0.022276394711152208 * pd > dMin) each({1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.9999, 1.0001, minor, 0.5);
        } else if (oneTwoFive) {
            each({1, 2, 5}, 0.9999, 1.0001, major, 0);
            if (t1 > dMin / 2) each({3, 4, 6, 7, 8, 9}, 0.9999, 1.0001, minor, 0);
        } else {
            each({1}, 0.999, 1.001, major, 0);
            if (t3 > dMin) each({2, 3, 4, 5, 6, 7, 8, 9}, 0.999, 1.001, minor, 0);
            scientific();
        }
        if (everyDigit || oneTwoFive) {
            a->formatter_ = fancy(VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(6, true));
            a->powersOfTen_ = false;
        }
    }
    a->major_ = major;
    a->minor_ = minor;
    return a;
}
