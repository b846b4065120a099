#pragma once
// The band of the tick labels of a cropped axis, kept with the drawing
// information of the drawing that placed it (an uncropped axis keeps
// none), and the slide of the crop when those labels are dragged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Cursor.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class KRDependencyBase;
class VQ1DAdezDrawingInfo;

class KRCropLabelBand {
public:
    // Keeps the band of a cropped axis; an uncropped one forgets both.
    void update(bool cropped, const std::shared_ptr<VQ1DAdezDrawingInfo>& info, const VQRect& band);
    // A press there may drag the crop.
    bool holds(_Point2D p) const;
    const std::shared_ptr<VQ1DAdezDrawingInfo>& info() const { return info_; }
    const VQRect& rect() const { return rect_; }

    // One move of a label drag: the direction named by the drag record's
    // "Which Axis", the band's drawing information, and the data values at
    // "Starts At" (S) and at the pointer (C); none without them.
    struct Move {
        bool x;
        const VQ1DAdezDrawingInfo* info;
        double S, C;
    };
    static std::optional<Move> moveOf(const KRCropLabelBand& xBand, const KRCropLabelBand& yBand,
                                      const platform::PropertyList& dragRecord, _Point2D point);
    // What moveOf reads: the drag record (made a dictionary first) of a label
    // drag of axis `which` ("X" or "Y") starting at the point.
    static void startDragRecord(platform::PropertyList& dragRecord, const std::string& which, _Point2D point);
    // A press of the command's on the labels of axis `which`: the drag record
    // started when the command's document allows it an interactive change;
    // false over no such labels or when the document refuses.
    static bool startDrag(KRDependencyBase& command, const std::optional<std::string>& which,
                          platform::PropertyList& dragRecord, _Point2D point);
    // The pointer's shape over the labels of axis `which` ("X" or "Y") that a
    // press would drag: the arrows along that axis; none over no such labels.
    static std::optional<platform::Cursor> cursorOver(const std::optional<std::string>& which);
    // The point the next move starts at.
    static void moveDragRecordTo(platform::PropertyList& dragRecord, _Point2D point);
    // One move of the pointer in a label drag over the command's two bands:
    // a move along the dragged axis goes to `slide`, and the next move starts
    // at the point unless `slide` answers false (the crop could not follow).
    static void followDrag(const KRCropLabelBand& xBand, const KRCropLabelBand& yBand,
                           platform::PropertyList& dragRecord, _Point2D point,
                           const std::function<bool(const Move&)>& slide);

    // The crop [cmin, cmax] after the pointer moved from data value S to C
    // (the data follows the pointer), held inside the data range R; none
    // when it cannot stay inside or R has an infinite end.
    static std::optional<std::pair<double, double>> draggedCrop(double S, double C, double cmin, double cmax,
                                                                const VQBoundingRange& R, bool linear);
    // The ends moved outward to nice coordinates at the drawing's resolution.
    static std::pair<double, double> niceOutward(const VQ1DAdezDrawingInfo& info, bool x, double lo, double hi);

private:
    std::shared_ptr<VQ1DAdezDrawingInfo> info_;
    VQRect rect_;
};
