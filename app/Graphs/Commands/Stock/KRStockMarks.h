#pragma once
// The marks of stock records inside a window, shared by the stock drawing
// and its magnified redraw: low-high segments, open and close ticks, and
// the candlestick boxes split into rising and falling loops. The callers
// decide how data maps to the drawing and which records and ticks count.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

struct KRStockRecords;
class VQDrawingGroup;

struct KRStockMarkInput {
    const KRStockRecords* records = nullptr;
    std::function<double(double)> mapX, mapY;  // data to drawing
    double xmin = 0, xmax = 0;                 // records with a date in [xmin, xmax] are looked at
    // Whether a record is left out by its low and high (data and mapped).
    std::function<bool(double low, double high, double YL, double YH)> skip;
    // Whether a tick of an open or close value (data, mapped) is drawn.
    std::function<bool(double value, double Y)> tickAllowed;
    double lineLo = 0, lineHi = 0;  // the low-high line is kept within these mapped y
    std::function<bool(double X)> lineAt = [](double) { return true; };
    int32_t drawingType = 1;  // 2: open-high-low-close bars; any other: candlesticks
    int32_t k = 1;            // 3: marks fixed in points; any other: wd data units wide
    double t = 4, wd = 86400, sw = 1;
};

struct KRStockMarks {
    std::vector<std::array<double, 4>> segments;
    KRPolylineCollector rising, falling;
};

KRStockMarks KRStockBuildMarks(const KRStockMarkInput& in);
// The segments with the outline style, then each loop list filled and
// outlined (rising first); none without segments.
std::shared_ptr<VQDrawingGroup> KRStockAssembleMarks(const KRStockMarks& marks, const VQDrawingStyleCurve::Ptr& outline,
                                                     const VQDrawingStyleCurve::Ptr& risingFill,
                                                     const VQDrawingStyleCurve::Ptr& fallingFill);
