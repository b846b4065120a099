#pragma once
// The legend sample of a command drawn as a line with markers (the line plot
// and the polar plot): the fill as the lower half of the rectangle, a
// stretch of the line through its middle (cut away under a marker that lets
// it show through) and one marker at the centre, the centre on a pixel
// centre. With an information dictionary, the rectangle becomes a
// double-click region of the command.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColorSelectorController;
class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMarkerCaller;
class KRMenuInputController;
class VQDrawingGroup;
class VQDrawingInfo;

struct KRLegendLineSample {
    KRLegendLineSample(KRLineStyleInputController& lineStyle, KRFillStyleInputController& fillStyle)
        : line(lineStyle), fill(fillStyle) {}
    // The sample of a command drawn with these settings; a double click on
    // it opens the command of the serial number.
    static KRLegendLineSample ofSettings(KRLineStyleInputController& lineStyle, KRFillStyleInputController& fillStyle,
                                         const KRMenuInputController& fillMethod,
                                         const KRMenuInputController& pointStyle, KRColorSelectorController& pointColor,
                                         double pointSize, int64_t serial, const KRMarkerCaller* caller);

    KRLineStyleInputController& line;
    KRFillStyleInputController& fill;
    // Fill orientation: true for fill methods below 10.
    bool fillAlongX = true;
    int32_t markerType = 1;
    std::optional<VQColor> markerColor;
    double markerSize = 0;
    int64_t controller = 0;  // the serial number of the command a double click opens
    const KRMarkerCaller* caller = nullptr;

    // The sample in `rect` at scale `s`; the line and fill carry the
    // information's axis mapping when it has one.
    std::shared_ptr<VQDrawingGroup> draw(const VQRect& rect, const VQDrawingInfo* info, double s,
                                         platform::PropertyList* information) const;
};
