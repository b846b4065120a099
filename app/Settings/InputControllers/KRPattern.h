#pragma once
// A hatch pattern: evenly spaced parallel lines in a foreground colour over
// an optional background. The last decimal digit of the type is the
// direction: 1 "\", 2 "/", 3 both diagonals, 4 horizontal, 5 vertical, 6
// horizontal and vertical; 0 and 7 to 9 draw only the background. Tags 1 to
// 6 (and any outside 10 to 29) are 7 points apart, 11 to 16 are 4 apart, 21
// to 26 are 2 apart; diagonal spacings are multiplied by the square root of
// 2 and rounded, so the distance across the lines stays close.
//
// A value: made afresh for every drawing and never changed.
#include <cstdint>
#include <memory>
#include <optional>

#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRPattern {
public:
    using Ptr = std::shared_ptr<const KRPattern>;
    // The most lines one pattern drawing holds; a finer lattice over a
    // larger area is drawn with the spacing widened until it fits.
    static constexpr int64_t kMaximumLines = 20000;
    static constexpr double kMaximumLineWidth = 300;

    // The spacing follows from the tag; the type is stored as tag modulo 10.
    KRPattern(std::optional<VQColor> background, std::optional<VQColor> foreground, double lineWidth, int64_t tag);
    // All five kept as given; the type is reduced only when drawing.
    KRPattern(std::optional<VQColor> background, std::optional<VQColor> foreground, double lineWidth, int64_t type,
              double spacing);
    static Ptr createPattern(std::optional<VQColor> background, std::optional<VQColor> foreground, double lineWidth,
                             int64_t tag);
    static Ptr createPatternWithSpacing(std::optional<VQColor> background, std::optional<VQColor> foreground,
                                        double lineWidth, int64_t type, double spacing);
    // The spacing of a tag before the diagonal adjustment: 7, 4 or 2.
    static double spacingForTag(int64_t tag);

    const std::optional<VQColor>& foreground() const { return foreground_; }
    const std::optional<VQColor>& background() const { return background_; }
    double lineWidth() const { return lineWidth_; }
    double patternSpacing() const { return patternSpacing_; }
    int64_t patternType() const { return patternType_; }

    // The drawing that covers the rectangle (its lines reach one lattice
    // step beyond it; cropping is the owner's): the background rectangle,
    // then one path of all lines. None when both colours are transparent
    // or missing, or for a rectangle that is not finite.
    VQDrawingGroup::Ptr patternGraphicForRect(const VQRect& rect) const;

private:
    std::optional<VQColor> foreground_;
    std::optional<VQColor> background_;
    double lineWidth_;
    double patternSpacing_;
    int64_t patternType_;
};
