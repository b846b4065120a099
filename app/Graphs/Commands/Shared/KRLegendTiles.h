#pragma once
// The icons every command that gives a custom legend its rows draws there: a
// rounded square of one colour and a single marker. They read nothing but
// their arguments.
#include <cstdint>
#include <memory>
#include <optional>

#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRFillStyleInputController;
class VQDrawingBasic;
class VQDrawingGroup;
class VQDrawingPathFromObj;
class VQDrawingStyleCurve;

class KRLegendTiles {
public:
    // One closed loop along the rectangle's edges, without style: the crop
    // of a fill laid out over the rectangle, so the fill ends at its edges.
    static std::shared_ptr<VQDrawingPathFromObj> colorTilePath(const VQRect& rect);
    // A square as high as the rectangle, centred in it, with corners of a
    // fifth of its side, filled with the colour; with a border style, a
    // group of the square and its outline. None for no colour or a colour
    // whose alpha is 0.
    static std::shared_ptr<VQDrawingBasic> solidColorTile(const VQRect& rect, const std::optional<VQColor>& color,
                                                          const std::shared_ptr<VQDrawingStyleCurve>& border = nullptr);
    // One marker of the type at the centre of the frame, no larger than 1.2
    // times the frame's height; an empty group for type 1 (no marker) and
    // below. A fill colour that is absent or transparent gives no fill. The
    // scale changes nothing: the legend drawing is magnified as a whole.
    static std::shared_ptr<VQDrawingGroup> singleMarkerWithType(int64_t type, const VQRect& frame,
                                                                const std::optional<VQColor>& lineColor,
                                                                double lineWidth, const std::optional<VQColor>& fillColor,
                                                                double pointSize, double scale);
    // The rows "Line Color" and "Fill Color" of a command's custom legend:
    // the rectangle in the colour; the fill's colour, or its pattern,
    // gradient or image laid over the rectangle and cropped to it (none for
    // a fill that is not set).
    static std::shared_ptr<VQDrawingGroup> colorRectangle(const VQRect& rect, const std::optional<VQColor>& color);
    static std::shared_ptr<VQDrawingGroup> fillRectangle(const VQRect& rect, KRFillStyleInputController& fill);
};
