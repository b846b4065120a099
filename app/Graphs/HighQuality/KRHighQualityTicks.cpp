/*
 * Chooses the tick marks for a magnified stretch of an axis, using what the axis's information
 * dictionary says about how its ticks were first made. recompute picks one of four routes (dates,
 * ready-made labels, linear, logarithmic), and each route gets the visible values, with the drawn
 * length where it computes new ticks. Ticks that were listed explicitly are only filtered to the
 * window, while automatic ones are computed afresh. The result carries the same information
 * dictionary as its source, so it can go through recompute again.
 */
#include "app/Graphs/HighQuality/KRHighQualityTicks.h"

#include <cmath>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

namespace KRHighQualityTicks {
namespace {
// A missing key and an entry that is not a number both give the fallback, so callers cannot tell
// the two apart.
double numberOr(const VQDictionary& information, const std::string& key, double fallback) {
    const VQValue* value = information.find(key);
    const VQNumber* number = value ? VQAsNumber(*value) : nullptr;
    return number ? number->doubleValue() : fallback;
}

// Both ends count as inside, so a tick exactly on the edge of the window is kept. NaN and
// infinities are rejected.
bool within(double v, double vmin, double vmax) { return std::isfinite(v) && v >= vmin && v <= vmax; }

// The finite values of one list of a "Locations" dictionary within [vmin, vmax].
VQAxis::List valuesWithin(const VQDictionary& locations, const char* key, double vmin, double vmax, bool positive) {
    VQAxis::List kept;
    const VQValue* value = locations.find(key);
    auto list = value && std::holds_alternative<std::shared_ptr<VQList>>(*value)
                    ? std::get<std::shared_ptr<VQList>>(*value)
                    : nullptr;
    // An absent key or an entry of another kind gives an empty list, so a dictionary with only
    // "Major" yields no minor ticks.
    if (!list) return kept;
    for (const auto& item : list->items)
        if (const VQNumber* n = VQAsNumber(item)) {
            const double v = n->doubleValue();
            if (within(v, vmin, vmax) && (!positive || v > 0)) kept.push_back(v);
        }
    return kept;
}

VQAxis::Ptr dateTicks(const VQDictionary& information, double vmin, double vmax, double length) {
    auto date = KRDateAxis::withMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
        vmin, vmax, length, numberOr(information, "MinDistance", 40), VQBoundingRangeCreateInvalid(), true, 100);
    if (!date) return nullptr;
    double rmin = vmin, rmax = vmax;
    if (const VQValue* r = information.find("Range"))
        if (auto range = std::dynamic_pointer_cast<VQContainerRange>(VQAsContainer(*r))) {
            rmin = range->minV();
            rmax = range->maxV();
        }
    // The test uses the full range, not the window, and falls back to the window only without a
    // usable "Range". With a range of 0 to 259200 and a window 3600 wide, the second line stays,
    // so zooming in does not change the layout.
    if (rmax - rmin < 86400) date->removeSecondLine();
    return date;
}

VQAxis::Ptr labelledTicks(const VQAxis& axis, double vmin, double vmax) {
    VQAxis::List positions, major, minor;
    VQAxis::Labels labels;
    const auto& given = axis.labelPositions();
    const auto& texts = axis.labelValues();
    // Position and text are pushed as a pair, since they are matched by index. The shorter list
    // ends the loop, and no new labels are made however far the axis is magnified.
    if (given && texts)
        for (size_t i = 0; i < given->size() && i < texts->size(); ++i)
            if (within((*given)[i], vmin, vmax)) {
                positions.push_back((*given)[i]);
                labels.push_back((*texts)[i]);
            }
    if (axis.majorTickMarks())
        for (double v : *axis.majorTickMarks())
            if (within(v, vmin, vmax)) major.push_back(v);
    if (axis.minorTickMarks())
        for (double v : *axis.minorTickMarks())
            if (within(v, vmin, vmax)) minor.push_back(v);
    return VQAxis::initWithMajorLabelPositionsLabelsMinor(major, positions, labels, minor);
}

VQAxis::Ptr linearTicks(const VQDictionary& information, const VQValue* locations, double vmin, double vmax,
                        double length, const Spacing& spacing) {
    // A dictionary settles the matter: its filtered lists are returned even when both are empty,
    // without falling back to automatic ticks.
    if (locations)
        if (auto dictionary = VQAsDictionary(*locations))
            return VQAxis::initWithMajorMinor(valuesWithin(*dictionary, "Major", vmin, vmax, false),
                                              valuesWithin(*dictionary, "Minor", vmin, vmax, false));
    VQAxis::Ptr axis;
    if (locations)
        axis = VQAxis::linearAxisFrom(*locations, vmin, vmax, length, spacing.givenMajor, spacing.givenMinor);
    // Locations that gave no axis fall through to the automatic ticks below.
    if (axis) return axis;
    double distance = 0;
    if (spacing.automaticMajor) {
        distance = *spacing.automaticMajor;
    } else {
        // Values far from zero need wider gaps for their longer labels.
        const double ratio = std::log10((std::fabs(vmin) + std::fabs(vmax)) / (vmax - vmin));
        // For 1000 to 1010 the ratio is log10(2010 / 10), about 2.3, so k is 3 and the gap grows
        // to 5/3 of "Gap"; for 0 to 10 it is 0 and the gap stays. A window of zero width makes the
        // ratio infinite or NaN, which must not reach the integer cast, so k is then 0.
        const int k = std::isfinite(ratio) ? static_cast<int>(std::ceil(ratio)) : 0;
        const double gap = numberOr(information, "Gap", 0);
        distance = k < 2 ? gap : gap * (k + 2) / 3;
    }
    return VQAxis::linearAxis(vmin, vmax, length, distance);
}

VQAxis::Ptr logarithmicTicks(const VQValue* locations, double vmin, double vmax, double length, const Spacing& spacing,
                             double minDistance) {
    if (locations)
        if (auto dictionary = VQAsDictionary(*locations))
            return VQAxis::initWithMajorMinor(valuesWithin(*dictionary, "Major", vmin, vmax, true),
                                              valuesWithin(*dictionary, "Minor", vmin, vmax, true));
    VQAxis::Ptr axis;
    if (locations) axis = VQAxis::logarithmicAxisFrom(*locations, vmin, vmax, length, spacing.givenMajor);
    if (axis) return axis;
    // An automatic spacing from the caller wins; without one, the "MinDistance" that recompute
    // read is used.
    return VQAxis::logarithmicAxis(vmin, vmax, length, spacing.automaticMajor.value_or(minDistance), 0);
}
}  // namespace

std::optional<std::pair<double, double>> fullRange(const VQAxis& axis) {
    const auto& information = axis.information();
    const VQValue* value = information ? information->find("Range") : nullptr;
    auto range = value ? std::dynamic_pointer_cast<VQContainerRange>(VQAsContainer(*value)) : nullptr;
    if (!range) return std::nullopt;
    return std::make_pair(range->minV(), range->maxV());
}

VQAxis::Ptr recompute(const VQAxis& axis, double vmin, double vmax, double length, const Spacing& spacing) {
    const auto& information = axis.information();
    if (!information) return nullptr;
    const VQValue* locations = information->find("Locations");
    VQAxis::Ptr ticks;
    // Only the presence of the key counts, not its value. The order matters too: a date axis takes
    // this route even when it has label values, and labelled axes never reach the "Linear" test.
    if (information->contains("Is Date"))
        ticks = dateTicks(*information, vmin, vmax, length);
    else if (axis.labelValues())
        ticks = labelledTicks(axis, vmin, vmax);
    else if (numberOr(*information, "Linear", 1) != 0)
        ticks = linearTicks(*information, locations, vmin, vmax, length, spacing);
    else
        ticks = logarithmicTicks(locations, vmin, vmax, length, spacing, numberOr(*information, "MinDistance", 0));
    // Sharing the dictionary keeps "Range" at the full extent of the axis, so fullRange gives the
    // same answer for the new ticks as for the old ones.
    if (ticks) ticks->setInformation(information);
    return ticks;
}

}  // namespace KRHighQualityTicks
