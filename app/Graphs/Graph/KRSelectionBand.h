#pragma once
// The band a cropping drag selects on a Cartesian graph, drawn as
// translucent blue rectangles over every axis it crosses. The ends of the
// band, clipped to the graph region of the axes the drag began in, are
// written back for the mouse-up handler.
#include <memory>
#include <optional>

#include "shared/Classes/PointRecords.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

// The graph's current selection while a cropping drag runs ("I", "J",
// "Mouse Now", "X Start", "Y Start", "Crop X", "Crop Y" read; "Crop Min X",
// "Crop Max X", "Crop Min Y", "Crop Max Y" written, in drawing coordinates).
struct KRCurrentSelection {
    long i = 0, j = 0;            // the x and y axis the drag began in
    _Point2D mouseNow{0, 0};      // drawing coordinates
    double xStart = 0, yStart = 0;  // data coordinates where the drag began
    bool cropX = false, cropY = false;
    std::optional<double> cropMinX, cropMaxX, cropMinY, cropMaxY;
};

class KRSelectionBand {
public:
    using InfoMatrix = VQObjectMatrix<VQ1DAdezDrawingInfo>;

    // The rectangles of the band (capacity 10), or none when the last layout
    // has no drawing information for the drag's axes. With joined axes of
    // the crossed direction one rectangle covers them; stacked ones get one
    // rectangle each, clipped to their own graph region. xInfoCount and
    // yInfoCount are the lengths of the last per-axis information lists.
    static VQDrawingGroup::Ptr create(KRCurrentSelection& selection, const InfoMatrix* lastInfos, long xInfoCount,
                                      long yInfoCount, bool joinX, bool joinY);

private:
    static std::shared_ptr<VQ1DAdezDrawingInfo> infoAt(const InfoMatrix& infos, long i, long j);
};
