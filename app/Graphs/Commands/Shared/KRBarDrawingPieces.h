#pragma once
// What the bar-drawing commands share when they draw: an outline given in
// data coordinates mapped onto the screen, and the grain of the two-colour
// noise their "Noise Size" menu names.
#include <cstdint>
#include <memory>
#include <utility>
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/Container/VQColor.h"

class DoubleArray;
class VQ1DAdezDrawingInfo;
class VQContainerPath2D;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingPathFromObj;
class VQDrawingStyleFont;
struct VQMultiLineTextOptions;

// The outline's plot mapped to the screen, cut to the graph region and
// simplified within the tolerance when asked; none for an empty array or
// when nothing is left.
std::shared_ptr<VQContainerPath2D> KRReducedBarOutline(const DoubleArray& outline, const VQ1DAdezDrawingInfo& info,
                                                       double tolerance, bool simplify);

// The finished drawing: the bars cut to the axis region (drawn through a
// layer into pixels), with the labels, when there are any, cut the same way
// and laid over them; its frame is the graph region.
std::shared_ptr<VQDrawingGroup> KRBarsWithLabels(const std::shared_ptr<VQDrawingGroup>& bars,
                                                 const std::shared_ptr<VQDrawingGroup>& labels,
                                                 const VQ1DAdezDrawingInfo& info);

// The half-length of an error bar's cap, as a factor of the bar's width, by
// the "Error Style" tag of the bar kinds: none for the styles without caps.
double KRBarErrorCapFactor(int32_t errorStyle);

// (horizontal, vertical) alignment of a bar's label moved off the bar by a
// shift of sign +1 or -1, or left on it (0): 0 left, 1 right, 2 centred; 0
// top, 1 middle, 2 baseline. Rotation tags 2 and 3 turn the text by a quarter
// either way.
std::pair<int, int> KRBarLabelAlignment(bool alongX, int32_t rotationTag, int shift);
// A bar's label `node` (the text drawn at `point` with these options) that
// runs past an end of the value range [vMin + inset, vMax - inset] drawn
// again at that end, aligned as a label shifted towards the inside; the
// label as it was when it fits, or when it cannot be drawn again.
std::shared_ptr<VQDrawingBasic> KRBarLabelKeptInside(const std::shared_ptr<VQDrawingBasic>& node,
                                                     const std::string& text, _Point2D point,
                                                     const std::shared_ptr<VQDrawingStyleFont>& font,
                                                     const VQMultiLineTextOptions& options, bool alongX, int32_t rotationTag,
                                                     double vMin, double vMax, double inset);

struct KRBarNoise {
    double weight, grain;
    // Tags 2 and 3 are the coarser grains; any other tag the finest.
    static KRBarNoise forSizeTag(int32_t tag);
    // The noise of one fill, cut by the crop: one texture per bar rectangle
    // of the shape (a segment of another length ends them), or one over the
    // crop's bounds for an area; each inside the graph region, on whole
    // pixels, the foreground (black without one) over black.
    std::shared_ptr<VQDrawingGroup> fillFor(const DoubleArray& shape, bool area,
                                            const std::shared_ptr<VQDrawingPathFromObj>& crop,
                                            const VQ1DAdezDrawingInfo& info,
                                            const std::optional<VQColor>& foreground) const;
};
