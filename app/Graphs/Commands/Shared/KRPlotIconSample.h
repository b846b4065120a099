#pragma once
// The 32 × 32 icon of a command drawn as a line with markers (the line plot
// and the polar plot), the same sample shapes for both: the common icon
// background, the fill (the area under a sample line, or the band between
// it and a second line), the sample line (cut away under the markers where
// they let it show through), three markers, and two sample label texts
// when only labels are drawn.
#include <cstdint>
#include <memory>
#include <optional>

#include "shared/Support/Misc/Container/VQColor.h"

class KRFillStyleInputController;
class KRMarkerCaller;
class VQDrawingGroup;
class VQDrawingStyleCurve;
class VQDrawingStyleFont;

struct KRPlotIconSample {
    explicit KRPlotIconSample(KRFillStyleInputController& fillStyle) : fill(fillStyle) {}

    KRFillStyleInputController& fill;
    // Fill orientation and shape: along x for fill methods below 10; the band
    // when such a fill has a "Between" column.
    bool fillAlongX = true;
    bool between = false;
    // The line's style (joins already chosen), or none when no line is drawn.
    std::shared_ptr<VQDrawingStyleCurve> line;
    std::optional<VQColor> lineColor;
    double lineWidth = 0;
    int64_t markerType = 1;
    std::optional<VQColor> markerColor;
    double markerSize = 0;
    // A label column is chosen; its font for the sample texts.
    bool labelsChosen = false;
    std::shared_ptr<VQDrawingStyleFont> labelFont;
    const KRMarkerCaller* caller = nullptr;

    std::shared_ptr<VQDrawingGroup> draw() const;
};
