/*
 * Gives each slider its range and snaps the proposed value, telling inputs apart by address; a
 * pointer left null matches no input.
 */
#include "app/Graphs/Commands/Shared/KRPlotSliders.h"

#include <cmath>

VQBoundingRange KRPlotSliders::range(const KRNumberInputController& input) const {
    if (&input == errorBarSize) return VQBoundingRangeCreate(0.25, 10);
    if (&input == pointSize) return VQBoundingRangeCreate(2, 40);
    return VQBoundingRangeCreate(-20, 20);
}

double KRPlotSliders::value(const KRNumberInputController& input, double proposed) const {
    if (&input == errorBarSize) {
        // So 0.3 gives 0.25, 0.6 gives 0.5 and 0.8 rounds to 1.
        if (proposed < 0.35) return 0.25;
        if (proposed < 0.75) return 0.5;
        return std::round(proposed);
    }
    if (&input == pointSize) return std::round(proposed);
    return proposed;
}
