/*
 * Passes a value through float, so 0.5 comes back unchanged and 0.1 as about 0.1000000015.
 */
#include "shared/Classes/VQSinglePrecision.h"

double VQSinglePrecision(double value) { return static_cast<double>(static_cast<float>(value)); }
