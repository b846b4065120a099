// Axis ranges: values to include, padding with snapping to simple decimal
// values, calendar and angle boundaries, cropping and the axis kinds.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "core/Support/QXCheckedConversion.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Fractions of a power of ten, tried from coarse to fine by both snapping methods, so that a limit
// gets as few digits as its window allows.
const double kSteps[5] = {0.5, 0.1, 0.05, 0.01, 0.005};

// A step number: within the 32-bit range, 0 for what is not finite.
int64_t toIndex(double v) { return std::isfinite(v) ? QXClampToInt32(v) : 0; }
}  // namespace

// ---- snapping ----

double KRAxisSettings::snapBelowWithMinimumMaximumWidth(double a, double b, double w) {
    // Searches the window from a, the farthest limit allowed, to c, which keeps at least 5% of the
    // width w clear of b. Loops run upward, so the hit farthest from the data wins. With a = 8.15,
    // b = 14 and w = 39, c is 12.05 and the result is 10.
    const double c = b - 0.05 * w;
    // The decimal magnitude of b, 10 for 14. For b = 0 the logarithm is minus infinity and the
    // power becomes 0, which the next line catches before anything is divided by a step of zero.
    const double e = std::pow(10.0, std::floor(std::log10(std::fabs(b))));
    if (!std::isfinite(e) || e == 0) return a;
    for (int i = 1; i <= 9; ++i)
        if (a <= i * e && i * e <= c) return i * e;
    for (double fraction : kSteps) {
        const double step = e * fraction;
        const int64_t last = toIndex(std::ceil(c / step));
        // The index bounds are rounded outward by up to one step, so a multiple on the edge of the
        // window isn't lost to rounding; the comparison on v decides. For positive a, b below 10 *
        // e and the smallest step of 0.005 * e keep k to about 2000.
        for (int64_t k = toIndex(std::floor(a / step)); k <= last; ++k) {
            const double v = static_cast<double>(k) * step;
            if (a <= v && v <= c) return v;
        }
    }
    // No simple value fits when the width is small against the magnitude. For 1000 to 1001 the
    // window is 999.85 to 999.95, which holds no multiple of 5, so the plain padded limit 999.85
    // is returned.
    return a;
}

// The counterpart for limits above the data: the window runs from f, 5% of w beyond a, up to b.
// Both loops count downward, so the largest fitting multiple is found first, apart from the
// special choices made for the leading digit.
double KRAxisSettings::snapAboveWithMinimumMaximumWidth(double a, double b, double w) {
    const double f = a + 0.05 * w;
    const double e = std::pow(10.0, std::floor(std::log10(std::fabs(b))));
    if (!std::isfinite(e) || e == 0) return b;
    for (int i = 9; i >= 1; --i) {
        if (!(f <= i * e && i * e <= b)) continue;
        // A window reaching from below 2.5 * e to above 7.5 * e takes the rounder 5 * e. Called
        // from padRange with b = a + 0.15 * w, f is (2a + b) / 3 and thus below 5 * e, so that
        // value still lies in the window. With a = 2 and w = 40, b is 8 and the result is 5.
        if (i >= 3) return a < 2.5 * e && b > 7.5 * e ? 5 * e : i * e;
        // Leaves 2 * e to the finer steps, which start with halves of e and can find 2.5 * e
        // first: b = 2.7 may give 2.5, while b = 2.4 gives 2.
        if (i == 2) break;
        // Half of e is preferred when e would leave much empty space, and it needs just 2%
        // clearance instead of 5%. With a = 2 and w = 70, b is 12.5 and f is 5.5; 5 still clears
        // 3.4, so 5 is returned instead of 10.
        return b / a > 5 && e / 2 >= a + 0.02 * w && b > e / 2 ? e / 2 : e;
    }
    for (double fraction : kSteps) {
        const double step = e * fraction;
        const int64_t last = toIndex(std::floor(f / step));
        for (int64_t k = toIndex(std::ceil(b / step)); k >= last; --k) {
            const double v = static_cast<double>(k) * step;
            if (f <= v && v <= b) return v;
        }
    }
    return b;
}

// ---- calendar and angle rounding ----

std::pair<double, double> KRAxisSettings::roundDateRange(double min, double max) {
    // Fields ending in 1 belong to min, those ending in 2 to max. The seconds are not kept apart
    // because the boundaries below are built on whole minutes or coarser, except in the last
    // branch, which works on min and max directly.
    int32_t y1, m1, d1, h1, mi1, y2, m2, d2, h2, mi2;
    double s;
    ConvertTimeToYearMonthDayHourMinuteSecond(&y1, &m1, &d1, &h1, &mi1, &s, min);
    ConvertTimeToYearMonthDayHourMinuteSecond(&y2, &m2, &d2, &h2, &mi2, &s, max);
    auto T = [](int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t mi = 0) {
        return ComputeSecondsSinceJan1st1970(y, m, d, h, mi, 0);
    };
    // The first day of the month after max, with December carried into January of the next year.
    auto nextMonth = [&] { return m2 == 12 ? T(y2 + 1, 1, 1) : T(y2, m2 + 1, 1); };
    // The width in seconds picks the calendar grid. The branches go from the widest range to the
    // narrowest, so each test relies on the earlier ones having failed, and their order must stay
    // descending.
    const double W = max - min;
    double a, b;
    if (W > 15778800000.0) {
        a = T(50 * static_cast<int32_t>(std::floor(y1 / 50.0)), 1, 1);
        // The extra year keeps data from anywhere within a boundary year inside the range: a max
        // in June 2300 gives 46 * 50 = 2300, and the axis ends on 1 January 2301.
        b = T(50 * static_cast<int32_t>(std::ceil(y2 / 50.0)) + 1, 1, 1);
    } else if (W > 6311520000.0) {
        a = T(10 * static_cast<int32_t>(std::floor(y1 / 10.0)), 1, 1);
        b = T(10 * static_cast<int32_t>(std::ceil(y2 / 10.0)) + 1, 1, 1);
    } else if (W > 189345600) {
        a = T(y1, 1, 1);
        b = T(y2 + 1, 1, 1);
    } else if (W > 94672800) {
        // Starts on the first of January, March, June or September at or before min; the end uses
        // the next such month after max. April 2001 to November 2004 becomes 1 March 2001 to 1
        // January 2005.
        a = T(y1, m1 <= 2 ? 1 : m1 <= 5 ? 3 : m1 <= 8 ? 6 : 9, 1);
        b = m2 <= 2 ? T(y2, 3, 1) : m2 <= 5 ? T(y2, 6, 1) : m2 <= 8 ? T(y2, 9, 1) : T(y2 + 1, 1, 1);
    } else if (W > 25920000) {
        a = T(y1, m1, 1);
        b = nextMonth();
    } else if (W > 7776000) {
        a = d2 < 10 && m1 >= 2 ? T(y1, m1 - 1, 15) : T(y1, m1, 1);
        b = m2 == 12 ? T(y2 + 1, 1, 1) : d2 > 11 ? nextMonth() : T(y2, m2, 15);
    } else if (W > 2160000) {
        if (d1 <= 4) {
            a = T(y1, m1, 1);
        } else {
            // Starts on day 1, 6, 11 and so on, then goes three days further back if min is less
            // than two days away. A min early on the 17th gives the 16th and then the 13th. Day 5
            // maps to day 1, four days away, so the start stays within the month.
            a = T(y1, m1, 5 * ((d1 - 1) / 5) + 1);
            if (min - a < 172800) a -= 259200;
        }
        // Sending days from 26 on to the next month keeps the computed day below at 28 or less,
        // which exists in February too. Day 25 gives 5 * 4 + 8 = 28. A max at midnight on the
        // first needs no further room and ends right there.
        if (d2 >= 26)
            b = nextMonth();
        else if (d2 == 1)
            b = max <= T(y2, m2, 1) ? T(y2, m2, 1) : T(y2, m2, 9);
        else
            b = T(y2, m2, 5 * ((d2 - 1) / 5) + 8);
    } else if (W > 864000) {
        a = d1 < 3 ? T(y1, m1, 1) : T(y1, m1, d1 % 2 == 1 ? d1 : d1 - 1);
        if (d2 >= 29)
            b = nextMonth();
        else if (d2 == 1)
            b = max <= T(y2, m2, 1) ? T(y2, m2, 1) : T(y2, m2, 2);
        else
            b = T(y2, m2, 2 * (d2 / 2) + 2);
    } else if (W > 345600) {
        a = T(y1, m1, d1);
        b = T(y2, m2, d2) + 86400;
    } else if (W > 144000) {
        a = T(y1, m1, d1);
        // Less than four hours before min moves the start back to noon of the previous day. The
        // gap is then still under 16 hours, so the next line can't undo the move.
        if (min - a < 14400) a -= 43200;
        if (min - a > 57600) a += 43200;
        b = T(y2, m2, d2) + 86400;
        // Pulls the end back to noon when more than 16 hours would stay empty: a max at 05:00 is
        // 19 hours from the following midnight, so the axis ends at 12:00.
        if (b - max > 57600) b -= 43200;
    } else if (W > 72000) {
        a = T(y1, m1, d1, 3 * (h1 / 3), 0);
        // Adds another three hours when min is less than an hour from the grid, so 09:30 starts at
        // 06:00. The test on h1 keeps a min just after midnight from pulling in the previous day,
        // and the test on h2 does the same for the day after max.
        if (h1 > 0 && std::fabs(a - min) < 3600) a -= 10800;
        b = T(y2, m2, d2, 3 * (h2 / 3), 0) + 10800;
        if (std::fabs(b - max) < 3600 && h2 <= 20) b += 10800;
    } else if (W > 21600) {
        a = T(y1, m1, d1, h1, 0);
        if (h1 > 0 && std::fabs(a - min) < 1800) a -= 3600;
        b = T(y2, m2, d2, h2, 0) + 3600;
        if (std::fabs(b - max) < 1800 && h2 <= 22) b += 3600;
    } else if (W > 7200) {
        a = T(y1, m1, d1, h1, 0);
        // Moves the start onto the half hour, and the next line steps back again if that is too
        // close. For 10:40 the start goes from 10:00 to 10:30, only ten minutes away, and returns
        // to 10:00.
        if (min - a > 1800) a += 1800;
        if (std::fabs(a - min) < 900 && (h1 > 0 || mi1 >= 30)) a -= 1800;
        b = T(y2, m2, d2, h2, 0) + 1800;
        if (b < max) b += 1800;
        if (std::fabs(b - max) < 900 && (h2 < 23 || mi2 <= 28)) b += 1800;
    } else if (W > 3600) {
        a = T(y1, m1, d1, h1, 0);
        // At most three quarter-hour steps, which lead from the full hour to its last quarter; the
        // matching loop for b ends at the next full hour.
        for (int i = 0; i < 3 && min - a > 900; ++i) a += 900;
        if (std::fabs(a - min) < 300 && (h1 > 0 || mi1 >= 15)) a -= 900;
        b = T(y2, m2, d2, h2, 0) + 900;
        for (int i = 0; i < 3 && b < max; ++i) b += 900;
        if (std::fabs(b - max) < 300 && (h2 < 23 || mi2 <= 43)) b += 900;
    } else if (W > 1200) {
        a = T(y1, m1, d1, h1, 5 * (mi1 / 5));
        if (std::fabs(a - min) < 50 && (h1 > 0 || mi1 >= 5)) a -= 300;
        b = T(y2, m2, d2, h2, 5 * (mi2 / 5)) + 300;
        if (std::fabs(b - max) < 50 && (h2 < 23 || mi2 <= 53)) b += 300;
    } else if (W > 600) {
        a = T(y1, m1, d1, h1, 2 * (mi1 / 2));
        if (std::fabs(a - min) < 30 && (h1 > 0 || mi1 >= 2)) a -= 60;
        b = T(y2, m2, d2, h2, 2 * (mi2 / 2)) + 120;
        if (std::fabs(b - max) < 30 && (h2 < 23 || mi2 <= 56)) b += 60;
        // An exact even minute would leave the full two minutes free. With max at 10:04:00 the end
        // is 10:06, 120 seconds away, and is pulled back to 10:05.
        if (std::fabs(b - max) > 119) b -= 60;
    } else if (W > 60) {
        a = T(y1, m1, d1, h1, mi1);
        if (std::fabs(a - min) < 15 && (h1 > 0 || mi1 > 0)) a -= 60;
        b = T(y2, m2, d2, h2, mi2) + 60;
        if (std::fabs(b - max) < 15 && (h2 < 23 || mi2 <= 58)) b += 60;
    } else {
        // For a minute or less the margin is 15% of the width, widened outward to whole seconds.
        a = std::floor(min - 0.15 * W);
        b = std::ceil(max + 0.15 * W);
    }
    return {a, b};
}

std::optional<std::pair<double, double>> KRAxisSettings::roundAngleRange(double min, double max, double width) {
    // The farther a limit lies from zero, the coarser its step: pi, then pi/2, then pi/4. A result
    // of 0 means the limit is too near zero to be rounded this way. The negative side switches to
    // the larger steps sooner than the positive one.
    auto stepFor = [](double v) -> double {
        if (v < -2 * kPi) return kPi;
        if (v < -0.4 * kPi) return kPi / 2;
        if (v < -0.1 * kPi) return kPi / 4;
        if (v > 2 * kPi) return kPi;
        if (v > 0.8 * kPi) return kPi / 2;
        if (v > 0.2 * kPi) return kPi / 4;
        return 0;
    };
    std::optional<double> top, bottom;
    // The small tolerance keeps a limit that is already a multiple, apart from rounding error,
    // from jumping a whole step. A max of 5 uses pi/2: 5 / 1.571 is about 3.18, rounded up to 4,
    // which gives 2 pi.
    if (double s = stepFor(max); s != 0)
        top = s * std::ceil(max / s - 0.00001);
    else if (max < 0 && max > -0.1 * width)
        top = 0;
    else if (max == 0)
        top = 0;
    if (double s = stepFor(min); s != 0)
        bottom = s * std::floor(min / s + 0.00001);
    else if (min == 0)
        bottom = 0;
    else if (min > 0 && min < 0.1 * width)
        bottom = 0;
    // Both ends must be settled or neither is used. For 0 to 0.5 the bottom is 0 but the top has
    // no step, so padRange goes on to its decimal snapping.
    if (!top || !bottom) return std::nullopt;
    return std::make_pair(*bottom, *top);
}

// ---- padding ----

VQBoundingRange KRAxisSettings::padRange(const VQBoundingRange& range, bool xAxis, int32_t padType,
                                         int32_t tickChoice, bool isLogarithmic, bool isDateAxis) {
    VQBoundingRange r = range;
    const double min = range.minR, max = range.maxR, D = max - min;
    switch (padType) {
        case kPadSnapToZero:
            // A zero width would make the divisions below meaningless. Zero is pulled in when it
            // lies within a fifth of the width: 10 to 110 becomes 0 to 110, while 30 to 110 stays,
            // as 30 / 80 is 0.375.
            if (isLogarithmic || D == 0) return r;
            if (min >= 0 && min / D < 0.2) r.minR = 0;
            if (max <= 0 && max / D > -0.2) r.maxR = 0;
            return r;
        case kPad5Percent:
        case kPad10Percent: {
            const double p = padType == kPad5Percent ? 0.05 : 0.1;
            // On a logarithmic axis the padding is a share of the ratio, so both margins look
            // equally wide. At 5%, 1 to 1000 becomes about 0.708 to 1413.
            if (isLogarithmic) {
                r.minR = min * std::pow(max / min, -p);
                r.maxR = max * std::pow(max / min, p);
                return r;
            }
            r.minR = min - p * D;
            r.maxR = max + p * D;
            // Padding must not carry one-signed data across zero: at 10%, 2 to 42 starts at 0
            // instead of -2. Dates are exempt, as their zero is just a moment in 1970.
            if (!isDateAxis) {
                if (min >= 0 && r.minR < 0) r.minR = 0;
                if (max <= 0 && r.maxR > 0) r.maxR = 0;
            }
            return r;
        }
        case kPadNiceValue:
            break;
        default:
            return r;
    }
    if (isDateAxis && !isLogarithmic) {
        auto [a, b] = roundDateRange(min, max);
        r.minR = a;
        r.maxR = b;
        return r;
    }
    if (tickChoice == kTicksCategories && !isLogarithmic) {
        // Categories sit at whole numbers. For 1 to 5 the x axis gets 0.25 to 5.75, the y axis 0.5
        // to 5.5.
        const double a = xAxis ? -0.25 : -0.5, b = xAxis ? 0.25 : 0.5;
        r.minR = std::floor(min + a) + b;
        r.maxR = std::ceil(max + b) + a;
        if (min >= 0 && r.minR < 0) r.minR = 0;
        return r;
    }
    if (tickChoice == kTicksCategories) {
        r.minR = std::pow(10.0, std::floor(std::log10(std::fabs(min)) - 0.25) + 0.25);
        if (std::log10(std::fabs(min)) >= 0 && r.minR < 1) r.minR = 0.1;
        r.maxR = std::pow(10.0, std::ceil(std::log10(std::fabs(max)) + 0.25) - 0.25);
        return r;
    }
    // The rounding works in radians, so degrees are converted before and back afterwards. Without
    // a rounded pair, control falls through to the snapping below.
    if ((tickChoice == kTicksAngles || tickChoice == kTicksAnglesDegrees) && !isLogarithmic) {
        const double toRadians = tickChoice == kTicksAnglesDegrees ? 0.017453292519943295 : 1;
        if (auto rounded = roundAngleRange(min * toRadians, max * toRadians, D)) {
            r.minR = rounded->first / toRadians;
            r.maxR = rounded->second / toRadians;
            return r;
        }
    }
    double w, I;
    if (isLogarithmic) {
        if (min == max) {
            w = min / 2;
            I = 2 * max;
        } else {
            w = min * std::pow(max / min, -0.15);
            I = max * std::pow(max / min, 0.15);
        }
    } else {
        // A single value has no width, so its own size serves as one, or 1 for zero: 5 yields 4.25
        // to 5.75.
        double N = D != 0 ? D : std::fabs(min) != 0 ? std::fabs(min) : 1;
        const double O = 0.002 * D;
        // An end that crosses zero by less than 0.2% of the width is left alone. For -0.1 to 100
        // the start stays at -0.1, since the snapping window is then empty and hands the limit
        // back.
        w = min < 0 && std::fabs(min) < O ? min : min - 0.15 * N;
        I = max > 0 && max < O ? max : max + 0.15 * N;
        if (w < 0 && min >= 0) w = 0;
        if (I > 0 && max <= 0) I = 0;
    }
    // Without a positive width there is nothing to snap to. Data that is just 0 has both limits
    // held at 0 by the sign rules above, so the axis becomes -1 to 1.
    if (!(max > min)) {
        if (w == I) {
            r.minR = w - 1;
            r.maxR = I + 1;
        } else {
            r.minR = w;
            r.maxR = I;
        }
        return r;
    }
    // Both helpers expect positive numbers, so a negative end is mirrored, which swaps below and
    // above, and the result is negated again. For 14 to 53 the limits are 10 and 55.
    r.minR = w < 0 ? -snapAboveWithMinimumMaximumWidth(-min, -w, D)
                   : w > 0 ? snapBelowWithMinimumMaximumWidth(w, min, D) : 0;
    r.maxR = I > 0 ? snapAboveWithMinimumMaximumWidth(max, I, D)
                   : I < 0 ? -snapBelowWithMinimumMaximumWidth(-I, -max, D) : 0;
    return r;
}

// ---- the axes of this command ----

bool KRAxisSettings::xLinear() const {
    const int32_t t = x_.linOrLog->whichTagSelected();
    // Tags 1 and 2 are linear and logarithmic, 3 and 4 the same in reverse. Another tag makes all
    // three queries false for that axis.
    return t == 1 || t == 3;
}
bool KRAxisSettings::xLogarithmic() const {
    const int32_t t = x_.linOrLog->whichTagSelected();
    return t == 2 || t == 4;
}
bool KRAxisSettings::xReversed() const {
    const int32_t t = x_.linOrLog->whichTagSelected();
    return t == 3 || t == 4;
}
bool KRAxisSettings::yLinear() const {
    const int32_t t = y_.linOrLog->whichTagSelected();
    return t == 1 || t == 3;
}
bool KRAxisSettings::yLogarithmic() const {
    const int32_t t = y_.linOrLog->whichTagSelected();
    return t == 2 || t == 4;
}
bool KRAxisSettings::yReversed() const {
    const int32_t t = y_.linOrLog->whichTagSelected();
    return t == 3 || t == 4;
}
int32_t KRAxisSettings::xTickChoice() const { return x_.ticksChoice->whichTagSelected(); }
int32_t KRAxisSettings::yTickChoice() const { return y_.ticksChoice->whichTagSelected(); }

// Asks the commands of the drawing that are not excluded and lie on axis number 0, and stops at
// the first that passes the test. Outside a drawing the answer is false, so the axis kinds below
// then come out as false too.
bool KRAxisSettings::anyCommandOnAxis(bool xAxis, bool (DataDrawingCommand::*test)() const) const {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return false;
    for (const auto& c : graph->commandsThatAreNotExcluded()) {
        if ((xAxis ? c->whichXAxis() : c->whichYAxis()) != 0) continue;
        if (((*c).*test)()) return true;
    }
    return false;
}

void KRAxisSettings::selectXCategoryColumn(KRColumnLink* column) {
    x_.ticksChoice->setTagRecordUndo(kTicksCategories, true);
    x_.categories->setSelectedColumn(column);
}
void KRAxisSettings::selectYCategoryColumn(KRColumnLink* column) {
    y_.ticksChoice->setTagRecordUndo(kTicksCategories, true);
    y_.categories->setSelectedColumn(column);
}
void KRAxisSettings::selectAutomaticXAxis() { x_.ticksChoice->setTagRecordUndo(kTicksAutomatic, true); }
void KRAxisSettings::selectAutomaticYAxis() { y_.ticksChoice->setTagRecordUndo(kTicksAutomatic, true); }

// Covers categories that come from the commands. It is false when the user picked categories
// explicitly, which callers must check through the tick choice, as padXIfNeeded does.
bool KRAxisSettings::xIsCategoryAxis() const {
    return xTickChoice() == kTicksAutomatic && anyCommandOnAxis(true, &DataDrawingCommand::xIsCategories);
}
bool KRAxisSettings::yIsCategoryAxis() const {
    return yTickChoice() == kTicksAutomatic && anyCommandOnAxis(false, &DataDrawingCommand::yIsCategories);
}
bool KRAxisSettings::xIsDateAxis() const {
    return !xLogarithmic() && anyCommandOnAxis(true, &DataDrawingCommand::xUsesDateAxis);
}
bool KRAxisSettings::yIsDateAxis() const {
    return !yLogarithmic() && anyCommandOnAxis(false, &DataDrawingCommand::yUsesDateAxis);
}
// One command asking for whole numbers is enough, but a single command on the axis that requires
// fractions overrules it.
bool KRAxisSettings::xIsIntegerAxis() const {
    return xTickChoice() == kTicksAutomatic && anyCommandOnAxis(true, &DataDrawingCommand::xWantsIntegerAxis) &&
           !anyCommandOnAxis(true, &DataDrawingCommand::requiresXFloatAxis);
}
bool KRAxisSettings::yIsIntegerAxis() const {
    return yTickChoice() == kTicksAutomatic && anyCommandOnAxis(false, &DataDrawingCommand::yWantsIntegerAxis) &&
           !anyCommandOnAxis(false, &DataDrawingCommand::requiresYFloatAxis);
}

VQBoundingRange KRAxisSettings::padXIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    int32_t choice = xTickChoice();
    // The menu has one entry for angles, so degrees are told apart here, and automatic ticks on
    // category data are padded like chosen categories.
    if (choice == kTicksAngles && x_.degreeOrRad->whichTagSelected() == 2) choice = kTicksAnglesDegrees;
    if (choice == kTicksAutomatic && xIsCategoryAxis()) choice = kTicksCategories;
    return padRange(range, true, x_.pad->whichTagSelected(), choice, xLogarithmic(), isDateAxis);
}

VQBoundingRange KRAxisSettings::padYIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    int32_t choice = yTickChoice();
    if (choice == kTicksAngles && y_.degreeOrRad->whichTagSelected() == 2) choice = kTicksAnglesDegrees;
    if (choice == kTicksAutomatic && yIsCategoryAxis()) choice = kTicksCategories;
    return padRange(range, false, y_.pad->whichTagSelected(), choice, yLogarithmic(), isDateAxis);
}

VQBoundingRange KRAxisSettings::includeRange(const AxisFields& a, bool logarithmic) const {
    auto values = a.include->numbers();
    std::optional<double> low, high;
    if (values)
        for (double v : *values) {
            // Values a logarithmic axis can't show are skipped instead of spoiling the range: 10,
            // 0 and -5 give 10 to 10. With no usable value the range is invalid.
            if (!std::isfinite(v) || (logarithmic && v <= 0)) continue;
            low = low ? std::min(*low, v) : v;
            high = high ? std::max(*high, v) : v;
        }
    return low ? VQBoundingRangeCreate(*low, *high) : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRAxisSettings::includeXRange() const { return includeRange(x_, xLogarithmic()); }
VQBoundingRange KRAxisSettings::includeYRange() const { return includeRange(y_, yLogarithmic()); }
VQBoundingRange KRAxisSettings::cropXRange(const VQBoundingRange& range) const {
    return VQBoundingRangeIntersection(range, currentXCroppingRange());
}
VQBoundingRange KRAxisSettings::cropYRange(const VQBoundingRange& range) const {
    return VQBoundingRangeIntersection(range, currentYCroppingRange());
}

// ---- fixed aspect ratio ----

bool KRAxisSettings::tweakWidthAndHeightBasedOnRanges(const std::vector<Span>& xRanges, double& xWidth,
                                                      const std::vector<Span>& yRanges, double& yHeight) const {
    // A single scale is needed for each direction, so an axis split into several spans is refused,
    // as is a mix of linear and logarithmic.
    if (!aspectRatio1_->selected() || xRanges.size() > 1 || yRanges.size() > 1 || xLinear() != yLinear()) return false;
    auto ratio = specifyRatio_->number();
    if (!ratio || !(*ratio > 0) || !std::isfinite(*ratio)) return false;
    const double r = *ratio;
    double Sy = 2, Sx = 2;
    if (!yRanges.empty() && !yRanges[0].empty) Sy = yRanges[0].max != yRanges[0].min ? yRanges[0].max - yRanges[0].min : 2;
    if (!xRanges.empty()) Sx = xRanges[0].max != xRanges[0].min ? xRanges[0].max - xRanges[0].min : 2;
    const double X = xWidth, Y = yHeight;
    // The ratio is the length of one y unit over that of one x unit, and the side with room to
    // spare shrinks. For 400 by 300 with both spans 10 and ratio 1, 0.75 is below 1, so the width
    // becomes 300. No side is set below 4.
    if (r > (Y / Sy) / (X / Sx))
        xWidth = std::max(4.0, Y * Sx / (Sy * r));
    else
        yHeight = std::max(4.0, X * r * Sy / Sx);
    return true;
}

bool KRAxisSettings::tweakRangesForXRanges(std::vector<Span>& xRanges, double xWidth, std::vector<Span>& yRanges,
                                           double yHeight) const {
    if (!aspectRatio1_->selected() || x_.pad->whichTagSelected() != kPadNiceValue ||
        y_.pad->whichTagSelected() != kPadNiceValue || xLinear() != yLinear() || xRanges.empty() || yRanges.empty())
        return false;
    auto ratio = specifyRatio_->number();
    if (!ratio || !(*ratio > 0) || !std::isfinite(*ratio) || xRanges[0].empty || yRanges[0].empty) return false;
    const VQBoundingRange cx = currentXCroppingRange(), cy = currentYCroppingRange();
    // A direction cropped at both ends has no freedom left to grow, so the spans are kept as they
    // are.
    if ((std::isfinite(cx.minR) && std::isfinite(cx.maxR)) || (std::isfinite(cy.minR) && std::isfinite(cy.maxR)))
        return false;
    const double r = *ratio;
    Span& xs = xRanges[0];
    Span& ys = yRanges[0];
    if (xLinear()) {
        const double Sx = xs.max - xs.min, Sy = ys.max - ys.min;
        const double px = xWidth / Sx, py = yHeight / Sy;
        // Here the ranges grow instead of the drawing shrinking. With 400 by 300, both spans 10
        // and ratio 1, x has 40 per unit against 30 for y, so x grows to 10 * 400 / 300, about
        // 13.3.
        const bool growX = px > py / r;
        Span& g = growX ? xs : ys;
        const VQBoundingRange& crop = growX ? cx : cy;
        const double S = g.max - g.min;
        const double Snew = growX ? r * Sy * xWidth / yHeight : Sx * yHeight / (xWidth * r);
        const double E = Snew - S;
        // An end at zero stays there and the other takes all the growth. Otherwise growth is split
        // evenly, unless a crop limit stops one end; the opposite end then makes up the rest.
        if (g.min == 0) {
            g.max = Snew;
        } else if (g.max == 0) {
            g.min = -Snew;
        } else if (std::isfinite(crop.minR)) {
            g.min = std::max(crop.minR, g.min - E / 2);
            g.max = g.min + Snew;
        } else if (std::isfinite(crop.maxR)) {
            g.max = std::min(crop.maxR, g.max + E / 2);
            g.min = g.max - Snew;
        } else {
            g.min -= E / 2;
            g.max += E / 2;
        }
    } else {
        const double Lx = std::log(xs.max / xs.min), Ly = std::log(ys.max / ys.min);
        const bool growX = xWidth / Lx > yHeight / Ly;
        Span& g = growX ? xs : ys;
        const VQBoundingRange& crop = growX ? cx : cy;
        const double K = growX ? std::exp(Ly * xWidth / yHeight) : std::exp(Lx * yHeight / xWidth);
        // K is the new ratio of max to min, and N shares the growth evenly on the logarithmic
        // scale. For 1 to 100 and K = 1000, N is about 3.16 and the span becomes 0.316 to 316.
        const double N = std::sqrt(g.min * K / g.max);
        if (std::isfinite(crop.minR)) {
            g.min = std::max(crop.minR, g.min / N);
            g.max = K * g.min;
        } else if (std::isfinite(crop.maxR)) {
            g.max = std::min(crop.maxR, g.max * N);
            g.min = g.max / K;
        } else {
            g.min /= N;
            g.max *= N;
        }
    }
    // False doesn't mean the spans are untouched: at this point one has been recomputed whatever
    // the ratio, and true is reported just for a ratio of 1.
    return r == 1;
}
