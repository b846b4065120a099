// The tick sets of the polar axes: theta in degrees or radians around the
// circumference, r linear (spaced for its labels) or logarithmic.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

// The font size from which the tick distances and labels are scaled. Outside a drawing, or without
// a style sheet, it is 12, which makes the f / 12 factors below equal to 1.
double KRAxisSettingsPolar::axisFontSize() const {
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    return style ? style->numberFontSize() : 12;
}

double KRAxisSettingsPolar::boxLineWidth() const {
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    return style ? style->boxLineWidth() : 0.5;
}

// Ticks are spaced along the circumference, so a larger circle gets more of them. With a 12 point
// font major ticks aim at 40 points apart; a radius of 100 gives a length of about 628. Minor
// ticks keep at least four line widths between them. Any other periodicity gives null, which
// callers must expect.
VQAxis::Ptr KRAxisSettingsPolar::computeThetaAxisTicksRadius(double radius, double) const {
    const double f = axisFontSize(), w = boxLineWidth();
    const double length = 2 * std::numbers::pi * radius;
    const double major = 40 * f / 12, minor = std::max(4 * f / 12, 4 * w);
    switch (periodicity_->whichTagSelected()) {
        case 1: return VQAxis::angleAxisDegrees(0, 360, length, major, minor);
        case 2: return VQAxis::angleAxisRadians(0, 2 * std::numbers::pi, length, major, minor);
        default: return nullptr;
    }
}

VQAxis::Ptr KRAxisSettingsPolar::computeRAxisTicks(const VQBoundingRange& range, double drawingWidth) const {
    return computeRAxisTicksLinear(range, rLinear(), drawingWidth, 0);
}

namespace {
// The longest label of the major ticks, in characters, as the r labels would print.
long widestLabel(const VQAxis& axis, bool decimalComma) {
    // Both formatters are built once and kept, since this runs for each linear tick computation.
    // They differ only in the decimal separator.
    static const auto plain = [] {
        auto f = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(13, true);
        f->setUseUnicodeMinus(true);
        return f;
    }();
    static const auto comma = [] {
        auto f = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(13, true);
        f->setUseUnicodeMinus(true);
        f->setDecimalSeparatorIsAComma(true);
        return f;
    }();
    const auto& formatter = decimalComma ? comma : plain;
    long n = 0;
    if (const auto& major = axis.majorTickMarks())
        for (double t : *major) {
            const std::string text = formatter->convertNumber(t);
            // Characters, not bytes: the minus sign takes three bytes.
            long chars = 0;
            // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are
            // skipped. A minus sign followed by 10 is five bytes but counts as 3.
            for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
            n = std::max(n, chars);
        }
    return n;
}
}  // namespace

VQAxis::Ptr KRAxisSettingsPolar::computeRAxisTicksLinear(const VQBoundingRange& range, bool linear,
                                                         double drawingWidth, double fontSize) const {
    // This early result carries no information dictionary, unlike the ones returned at the end.
    if (!range.couldBeFound || range.isEmpty) return VQAxis::createEmpty();
    const double a = range.minR, b = range.maxR;
    auto information = VQDictionary::create();
    information->set("Range", std::static_pointer_cast<VQContainer>(VQContainerRange::createWithMinMax(a, b)));
    double f = fontSize, minorFloor = 4;
    // A font size of 0 means the style's font, with a minor tick floor that follows the box line
    // width; an explicit size keeps the fixed floor of 4.
    if (f == 0) {
        f = axisFontSize();
        minorFloor = 4 * boxLineWidth();
    }
    const double m = std::max(4 * f / 12, minorFloor);
    information->set("Linear", VQNumber::integer(linear ? 1 : 0));
    VQAxis::Ptr ticks;
    if (linear) {
        const int digits = VQAxis::howManyDigitsForTickMarksInRange(a, b);
        double g = 30 * f / 12;
        // Long numbers need more room from the start: at 12 points the gap is 30, and four digits
        // make it 30 * 1.2 * 4 / 3 = 48.
        if (digits >= 4) g *= 1.2 * digits / 3;
        const double base = g;
        ticks = VQAxis::linearAxis(a, b, drawingWidth, g, m);
        // A short axis may get fewer than two major ticks, which shows no scale, so the gap
        // shrinks step by step until two appear. From 30 it goes to 20, 15, about 11.1 and about
        // 9.7; the result of the last try is kept whatever it holds.
        for (double retry : {base / 1.5, base * 0.5, base / 2.7, base / 3.1}) {
            if (ticks && ticks->howManyMajorTickMarks() > 1) break;
            g = retry;
            ticks = VQAxis::linearAxis(a, b, drawingWidth, g, m);
        }
        const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
        const long n = ticks ? widestLabel(*ticks, style && style->decimalSeparatorIsAComma()) : 0;
        // Allows 0.6 of the font size per character. Five characters at 12 points need 36, so a
        // gap of 30 is widened to 36 and the ticks are computed again. This comes after the
        // retries, so room for the labels wins over the number of ticks.
        const double needed = f * 6 * double(n) / 12 * 1.2;
        if (needed > g) {
            ticks = VQAxis::linearAxis(a, b, drawingWidth, needed, m);
            g = needed;
        }
        // Records the gap that produced the final ticks, after shrinking or widening, not the one
        // first asked for.
        information->set("Gap", VQNumber::real(g));
    } else {
        information->set("MinDistance", VQNumber::real(40 * f / 12));
        ticks = VQAxis::logarithmicAxis(a, b, drawingWidth, 40 * f / 12, m);
    }
    // An empty axis replaces a failed one, so that there is still an object to carry the
    // information and the caller does not get null.
    if (!ticks) {
        VQMessageCenter::addMessage(std::nullopt);
        ticks = std::make_shared<VQAxis>();
    }
    ticks->setInformation(information);
    return ticks;
}
