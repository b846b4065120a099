/*
 * Turns a line-spacing choice and a font style into the distances for stacking text lines.
 */
#include "app/Graphs/Commands/Shared/KRLineSpacing.h"

#include <cmath>

#include "shared/Quartz/VQDrawingStyleFont.h"

KRLineSpacing KRLineSpacing::spacingInformationSpacingTagExact(const VQDrawingStyleFont& style, int32_t tag,
                                                                       double exact) {
    double L = 0;
    switch (tag) {
        case 1: L = style.lineHeight(); break;
        case 2: L = 0.8 * style.lineHeight(); break;
        case 3: L = 1.2 * style.lineHeight(); break;
        case 4: L = std::round(exact); break;
        default: break;
    }
    // Catches infinite or NaN heights: font size 12 gives 17. An unknown tag leaves 0, which is
    // finite and stays.
    if (!std::isfinite(L)) L = std::round(1.4 * style.fontSize());
    return KRLineSpacing{L, style.spaceAbove(), style.capHeight(), style.spaceBelow()};
}
