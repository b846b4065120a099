/*
 * Turns a numeric width into text of six significant digits for "Width Field", so 0.123456789 is
 * entered as 0.123457.
 */
#include "app/Services/MBSources/Commands/MBHistogramCommand.h"

#include "shared/Support/DataStorage/VQAsciiFormat.h"

void MBHistogramCommand::setSmoothGaussianWidthValue(double value) {
    setStringForEntry(VQAsciiFormat::formatG(value, 6), "Width Field");
}
