// The second half of a drawing pass: the tree is assembled from the layout
// record, the margins are kept, and a pass to the graph's own view installs
// the cropping bands over cropped axes and hands the view the drawing.
// Also the queries on the last layout that the embedding interface forwards.
#include <chrono>
#include <cmath>
#include <limits>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRAxisFloaterAreas.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "app/Graphs/Graph/KRGraphAssembler.h"
#include "app/Graphs/Graph/KRGraphLayout.h"
#include "app/Graphs/Graph/KRGraphPassParts.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Quartz/VQDrawingGeometry.h"

// Assembles the drawing first and stores results afterwards, because the margins are known once
// the assembler has run. A pass with an invalid layout leaves the stored margins and the bands of
// the previous pass as they were, yet its result still goes to the view when one is asked for.
// With sendToDrawView false, or with no view attached, the drawing is returned and the view is
// left alone.
VQDrawingGroup::Ptr DataDocumentDrawingGraph::assembleGraphic(const KRGraphLayout& layout, bool sendToDrawView) {
    const bool timing = ifIShouldPrintTiming() || shouldPrintTimingResults();
    const auto started = std::chrono::steady_clock::now();

    KRGraphPassParts parts(*this, layout);
    const KRAssemblyInput input = parts.assemblyInput();
    KRGraphAssembler assembler(input, parts, sendToDrawView);
    VQDrawingGroup::Ptr result = assembler.assemble();
    if (layout.valid) {
        const auto& m = assembler.margins();
        setMargins(m.left, m.right, m.below, m.above);
    }
    if (sendToDrawView && drawView_) {
        if (layout.valid) installTrackingAreas(parts, input.drawRect);
        drawView_->setGraphic(result);
        // Told last, when the view already holds both the new bands and the new drawing.
        KRFloatingCroppingWindow::graphicChanged();
    }
    // Either switch turns reporting on, the graph's own or the embedding program's. The clock
    // started before the parts were built, so the figure also includes handing the drawing to the
    // view. A graph without a document reports serial number 0.
    if (timing && layout.valid) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const int64_t serial = document() ? document()->documentSerialNumber() : 0;
        platform::SystemLog::write("Computing graphic (" + std::to_string(serial) + ") = " + VQDrawingNumber(seconds) + " seconds");
    }
    return result;
}

// The old bands are cleared first; otherwise each pass would pile another set on the last. The
// caller has already checked that drawView_ is set.
void DataDocumentDrawingGraph::installTrackingAreas(const KRGraphPassParts& parts, const VQRect& drawRect) {
    drawView_->emptyMyTrackingAreas();
    auto areas = KRAxisFloaterAreas::areas(parts.axesSituation(), parts.floaterWanted(true), parts.floaterWanted(false),
                                           drawRect);
    for (const auto& a : areas) drawView_->addTrackingAreaWithRect(a.area, this, a.record);
}

// ---- queries on the last layout ----

namespace {

// Keeps two kinds of miss apart: outside is true when there is no list or the index is out of
// range, while a null result with outside false means an empty slot. With two axes, 0 and 1 are
// inside, -1 and 2 outside.
std::shared_ptr<VQ1DAdezDrawingInfo> lastInfo(const std::shared_ptr<KRDrawingInfoArray>& list, int axis, bool& outside) {
    outside = !list || axis < 0 || static_cast<uint64_t>(axis) >= list->count();
    return outside ? nullptr : list->objectAtIndex(static_cast<uint64_t>(axis));
}

}  // namespace

// An axis outside the last layout gives NaN, an axis with an empty slot gives 0, so a caller must
// test with isnan and not compare.
double DataDocumentDrawingGraph::convertXPointForAxis(double x, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastXInfos_, axis, outside);
    if (outside) return std::numeric_limits<double>::quiet_NaN();
    return info ? info->inverseTransformX(x) : 0;
}

double DataDocumentDrawingGraph::convertYPointForAxis(double y, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastYInfos_, axis, outside);
    if (outside) return std::numeric_limits<double>::quiet_NaN();
    return info ? info->inverseTransformY(y) : 0;
}

double DataDocumentDrawingGraph::convertToNiceXPointForAxis(double x, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastXInfos_, axis, outside);
    if (outside) return std::numeric_limits<double>::quiet_NaN();
    return info ? info->inverseTransformXNiceCoordinate(x) : 0;
}

double DataDocumentDrawingGraph::convertToNiceYPointForAxis(double y, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastYInfos_, axis, outside);
    if (outside) return std::numeric_limits<double>::quiet_NaN();
    return info ? info->inverseTransformYNiceCoordinate(y) : 0;
}

bool DataDocumentDrawingGraph::pointLiesInsideXAxis(_Point2D p, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastXInfos_, axis, outside);
    // One null test covers both kinds of miss, since an index outside the list also yields null.
    if (!info) return false;
    const VQRect& r = info->graphRegion();
    // Both edges count, and y is ignored: a region from x = 50 with width 200 accepts 50 and 250
    // at any height.
    return p.x >= r.x && p.x <= r.x + r.width;
}

bool DataDocumentDrawingGraph::pointLiesInsideYAxis(_Point2D p, int axis) const {
    bool outside = false;
    auto info = lastInfo(lastYInfos_, axis, outside);
    if (!info) return false;
    const VQRect& r = info->graphRegion();
    return p.y >= r.y && p.y <= r.y + r.height;
}
