#pragma once
// What one drawing pass of a Cartesian graph passes from laying out to
// assembling: the caller's output information, the layout record (ranges,
// margins, where every x and y axis lies, the tick sets and one drawing
// information per pair of axes) and the drawing elements that axes and
// commands fill while they draw (click regions, the caller's cache).
//
// Coordinates are drawing points, origin at the lower left corner, y upward.
// Values per x axis have nX + 1 entries and values per y axis nY + 1, entry 0
// being the main axis.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRClickRegion.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQRect.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Support/Misc/VQObjectMatrix.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"

class KRCallerCache;

// The caller's wishes for one pass, read from its optional dictionary.
struct KROutputInfo {
    // "PDF", "EPS", "Print" lay out resolution independent at scale 40 with
    // resolution factor 4; "SVG", "QXG", "Image" and none lay out like the screen.
    std::optional<std::string> destination;
    bool retina = false;        // "Retina" present: resolution factor 2
    double finalScale = 1;      // "Final scale"
    bool forThumbnail = false;  // "For thumbnail" present
    bool presentation = false;  // "Presentation"
    std::optional<std::string> presentationFrame;  // "Presentation Frame"
    std::optional<double> bitmapScale;    // "Bitmap Scale": the export's pixels per point
    platform::PropertyList raw;           // the dictionary as given (empty when none)

    static KROutputInfo fromPropertyList(const platform::PropertyList* info);
    bool isResolutionIndependent() const {
        return destination && (*destination == "EPS" || *destination == "PDF" || *destination == "Print");
    }
    // Vector outputs: their embedded bitmaps are drawn at no less than 300 per inch.
    bool isVector() const { return isResolutionIndependent() || (destination && *destination == "SVG"); }
};

using KRDrawingInfoMatrix = VQObjectMatrix<VQ1DAdezDrawingInfo>;
using KRDrawingInfoArray = VQObjectArray<VQ1DAdezDrawingInfo>;

// The information handed to every command and tick computation of a pass
// ("Hit Rects", "Double Click", "Caller Cache", "Drawing Infos"). Emptied at
// the start of every pass.
struct KRDrawingElements {
    bool prepared = false;  // the pass got as far as the tick computation
    KRClickRegions regions;  // "Hit Rects" and "Double Click"
    KRCallerCache* callerCache = nullptr;  // the caller's, not owned
    std::shared_ptr<KRDrawingInfoMatrix> drawingInfos;

    void clear() { *this = KRDrawingElements{}; }
};

// The layout record: the contract between preparing and assembling.
struct KRGraphLayout {
    std::optional<platform::PropertyList> forThumbnail;  // "For thumbnail"
    std::optional<platform::PropertyList> outputInfo;    // "Output Info"
    KROutputInfo output;                       // the same, read
    bool destinationIsResolutionIndependent = false;
    double scale = 1;            // before the resolution factor
    double resolutionFactor = 1; // 1, 2 (retina) or 4 (vector destinations)
    double pixelScale() const { return scale * resolutionFactor; }
    // Pixels per point of embedded bitmaps: a vector output's "Bitmap Scale"
    // but at least 300 per inch; a bitmap output's (or the screen's) own
    // pixels; never more than 20 per point.
    double bitmapScale() const;

    std::optional<VQRect> drawRect;     // (0, 0, W, H)
    std::optional<VQRect> graphRegion;  // the plotting area of all axes

    std::vector<VQAxis::Ptr> xTickMarks, yTickMarks;
    double yPositionOfTitle = 0;
    std::vector<double> xLocationsForGrid;  // per y axis: x of its axis line
    std::vector<double> yLocationsForGrid;  // per x axis: y of its axis line
    std::vector<double> xStart, xWidth;     // per x axis
    std::vector<double> yStart, yHeight;    // per y axis
    std::vector<uint8_t> xSideOnRight;      // per y axis: 1 when drawn on the right
    std::vector<uint8_t> ySideOnTop;        // per x axis: 1 when drawn on top
    double tickMarkAndNumberSpaceLeft = 0;
    double maximumTickNumberSpaceOnRight = 0;
    double tickMarkAndNumberSpaceBelow = 0;
    double tickMarkAndNumberSpaceAbove = 0;
    std::vector<VQContainerRange::Ptr> xRanges, yRanges;
    bool xTitleOnAdditionalAxis = false, xLabelsOnAdditionalAxis = false;
    bool yTitleOnAdditionalAxis = false, yLabelsOnAdditionalAxis = false;
    std::shared_ptr<KRDrawingInfoMatrix> drawingInfos;  // (nX + 1) x (nY + 1)
    std::shared_ptr<KRDrawingInfoArray> xInfos, yInfos; // entries may be none
    double spaceToPadLeft = 0, spaceToPadRight = 0, spaceToPadAbove = 0, spaceToPadBelow = 0;
    bool stackX = true, joinX = false, stackY = true, joinY = false;
    bool mirrorXTicks = false, mirrorYTicks = false;
    bool valid = false;  // "Valid": present only when the layout succeeded

    int64_t numberOfXAxes() const { return static_cast<int64_t>(xStart.size()); }
    int64_t numberOfYAxes() const { return static_cast<int64_t>(yStart.size()); }
    std::shared_ptr<VQ1DAdezDrawingInfo> drawingInfo(int64_t i, int64_t j) const {
        if (!drawingInfos || i < 0 || j < 0 || i >= drawingInfos->m() || j >= drawingInfos->n()) return nullptr;
        return drawingInfos->objectAtIJ(i, j);
    }
};
