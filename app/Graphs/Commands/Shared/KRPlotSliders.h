#pragma once
// The floating sliders of the line plot's and the polar plot's numbers: the
// marker size from 2 to 40 in whole points, the error bars' size from 0.25
// to 10 (0.25, 0.5, then whole numbers), any other number from -20 to 20
// as proposed.
#include "shared/Classes/VQBoundingRange.h"

class KRNumberInputController;

struct KRPlotSliders {
    const KRNumberInputController* pointSize = nullptr;
    const KRNumberInputController* errorBarSize = nullptr;

    VQBoundingRange range(const KRNumberInputController& input) const;
    double value(const KRNumberInputController& input, double proposed) const;
};
