/*
 * Replaces unusable export sizes with defaults and turns typed resolutions into bitmap scales
 * bounded above.
 */
#include "app/Foundation/Views/KRExportSize.h"

#include <algorithm>
#include <cmath>

#include "shared/VQExpression/Expression/VQExpression.h"

std::pair<double, double> KRDrawingSizeOrDefault(std::pair<double, double> size) {
    return {size.first > 0 ? size.first : 400, size.second > 0 ? size.second : 200};
}

double KRScaleFromDPI(const std::string& text, double fallback) {
    VQExprValue dpi = VQExpression::evaluateNumberFromString(text);
    if (!dpi.isNumber() || !std::isfinite(dpi.doubleValue())) return fallback;
    // 144 dpi gives 2; 72000 gives 1000, which the cap below lowers to 500.
    double scale = dpi.doubleValue() / 72.0;
    if (!(scale > 0)) return fallback;
    return std::min(scale, 500.0);
}
