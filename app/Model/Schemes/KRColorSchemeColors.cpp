/*
 * Converts colours by way of their red, green, blue and alpha components, and scales alpha for the
 * schemes' opacity.
 */
#include "app/Model/Schemes/KRColorSchemeColors.h"

#include <algorithm>

VQColor KRColorConvertedToRGB(const VQColor& color) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    return VQColor::calibratedRGB(r, g, b, a);
}

VQColor KRColorConvertedToCMYK(const VQColor& color) {
    // Returned as it is, because going through red, green and blue would lose its own split into
    // inks.
    if (color.isCMYK()) return color;
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    // Black is what the strongest component lacks: 0.5, 0.25, 0 gives k = 0.5, then cyan 0,
    // magenta 0.5 and yellow 1.
    const double k = 1 - std::max({r, g, b});
    // Pure black would make the divisor 1 - k zero.
    if (k >= 1) return VQColor::cmyk(0, 0, 0, 1, a);
    return VQColor::cmyk((1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k, a);
}

VQColor KRColorConvertedToGrayscale(const VQColor& color) {
    double r, g, b, a;
    color.getColorComponents(r, g, b, a);
    return VQColor::calibratedWhite(0.299 * r + 0.587 * g + 0.114 * b, a);
}

VQColor KRColorWithAlphaFactor(const VQColor& color, double factor) {
    if (factor == 1) return color;
    return color.withAlpha(color.alpha() * factor);
}
