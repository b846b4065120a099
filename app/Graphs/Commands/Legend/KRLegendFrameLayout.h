#pragma once
// The geometry of a legend's frame: the spacing of its rows from the font,
// the size of a sample, the size of the frame and its corner inside the
// plot. Pure arithmetic, so both legend commands share it.
#include <cstdint>
#include <optional>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

struct KRLegendSpacing {
    double betweenLines = 0;      // L, the line space
    double heightOfGraphic = 0;   // g = 0.85 L
    double belowLastGraphic = 0;  // b, also above the first graphic
    double belowLastLine = 0;     // l: the text's cap middle level with the sample's middle
};

namespace KRLegendFrameLayout {

// From the line space L, the cap height C and the space below the baseline B.
KRLegendSpacing spacing(double L, double C, double B);
// The sample (width, height) at device-pixel factor s; (0, 0) when not finite.
struct Size {
    double width = 0, height = 0;
};
Size sizeOfIcon(const KRLegendSpacing& spacing, int32_t legendSizeTag, double s);
// The frame for `columns` columns of `columnWidth`, `rows` rows and
// `titleLines` title lines; (0, 0) for a missing or non-finite width.
Size sizeOfFrame(const KRLegendSpacing& spacing, std::optional<double> columnWidth, int64_t columns, int64_t rows,
                 int64_t titleLines, double s);
// The frame's lower-left corner inside the graph region G for a corner tag
// (1 upper right, 2 upper left, 3 lower left, 4 lower right) and the offset
// (ox, oy) inwards; none for another corner.
std::optional<_Point2D> cornerPlacement(const VQRect& G, int32_t corner, _Point2D offset, Size frame);
// round(v s) / s, halves away from zero; v itself for a factor that is not positive.
double onPixels(double v, double s);

}  // namespace KRLegendFrameLayout
