// The multi-column plot's 32 x 32 list icon: the rows as zigzags stacked
// through the icon, each in its line colour with its markers, so that the
// icon shows how many rows there are and how they are drawn.
#include <algorithm>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

constexpr VQRect kPlotsIconFrame{0, 0, 32, 32};

}  // namespace

// Keeps the drawn icon until it is marked as changed. A change to what drawIcon reads shows up
// only after that mark is set.
std::shared_ptr<VQDrawingGroup> KRPlotsCommand::updateIcon() {
    if (iconMarkedChanged_ || !icon_) {
        iconMarkedChanged_ = false;
        icon_ = drawIcon();
    }
    return icon_;
}

std::shared_ptr<VQDrawingGroup> KRPlotsCommand::drawIcon() {
    const std::vector<RowPtr> all = rows();
    auto icon = VQDrawingGroup::create();
    icon->setGroupFrame(kPlotsIconFrame);
    // Returning here also keeps the divisions by the number of rows below away from zero.
    if (all.empty()) return icon;
    const double a = double(all.size());
    double s = thePointSize();
    // The markers of all rows together should take at most 24 units, but none shrinks below 2. Six
    // rows of size 8 would need 48 and get 4 each; twenty rows get 2, not 1.2.
    if (s > 2 && s * a > 24) s = std::max(2.0, 24 / a);
    KRPointsMarkers::Style line = lineStyle_->lineStyle(), outline = lineStyle_->lineStyleForPoint();
    double w = theLineWidth();
    // A wide line would fill the small icon.
    if (w > 3) {
        // The margins below are computed from w, so it has to change together with the two styles.
        w = 2;
        if (line) line = line->changeLineWidth(2);
        if (outline) outline = outline->changeLineWidth(2);
    }
    const bool lines = shouldDrawLines() && line;
    // The margins keep half the line width inside the frame: width 1 gives 2.5 and 29.5. Markers
    // on the first or last row need their own half size as well, so size 4 gives 3.5 and 28.5.
    double top = 2 + w / 2, bottom = 30 - w / 2;
    if (all.front()->whichPoint() >= 2) top = w / 2 + s / 2 + 1;
    if (all.back()->whichPoint() >= 2) bottom = 32 - s / 2 - w / 2 - 1;
    // The zigzag reaches from 2.5 * g to 26.5 * g below its origin, so base puts the first row's
    // peak at top and spacing puts the last row's low point at bottom. Two rows with top 2.5 and
    // bottom 29.5 have g = 0.5, base 1.25 and spacing 15; the last low point is 16.25 + 13.25 =
    // 29.5. A single row never uses its spacing.
    const double g = 1 / a, base = top - 2.5 * g;
    const double spacing = all.size() > 1 ? (bottom - base - 26.5 * g) / (a - 1) : 1;
    const bool transposed = !yAgainstX();
    for (size_t k = 0; k < all.size(); ++k) {
        KRPlotSingleController& row = *all[k];
        const double o = base + double(k) * spacing;
        std::vector<_Point2D> zigzag{{4, o + 2.5 * g}, {11.5, o + 22.5 * g}, {17.5, o + 12.5 * g},
                                     {24.5, o + 26.5 * g}, {28, o + 21 * g}};
        // Swapping the coordinates turns the stack on its side, so the rows run downwards next to
        // each other as in a plot of x against y.
        if (transposed)
            for (_Point2D& p : zigzag) std::swap(p.x, p.y);
        const std::optional<VQColor> color = row.lineColor();
        const int64_t type = row.whichPoint();
        std::shared_ptr<VQContainerPointCollection2D> markers;
        if (type >= 2) {
            // The markers sit on the five corners of the zigzag, after any swap, so they follow
            // the line in both orientations.
            ArrayOf<_Point2D> points(int64_t(zigzag.size()));
            for (size_t i = 0; i < zigzag.size(); ++i) points.Pointer()[i] = zigzag[i];
            markers = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
        }
        const std::optional<VQColor> fill = row.pointColor();
        KRPointsMarkers::Style fillStyle = VQDrawingStyleCurve::color(fill, true);
        if (lines) {
            auto path = VQPolylinePath(zigzag, false);
            path->setCurveStyle(line->overwriteColor(color));
            // The line stays out of markers that would let it show through.
            if (markers && KRPointsMarkers::typeHasFill(type) && (!fill || fill->alpha() < 1)) {
                auto cut = VQDrawingGroup::createWithDrawingObject(path);
                cut->setCrop(KRPointsMarkers::createCropForFillPoints(markers, type, s, nullptr, 1, kPlotsIconFrame, 1,
                                                                      this));
                icon->addObject(cut);
            } else {
                icon->addObject(path);
            }
        }
        // Markers are added after the row's line and before the next row, so later rows cover
        // earlier ones as in the plot's normal order.
        if (markers)
            if (auto drawn = KRPointsMarkers::createPoints(markers, type, s, nullptr, 1, true, true,
                                                           outline ? outline->overwriteColor(color) : nullptr,
                                                           fillStyle, kPlotsIconFrame, 1, this))
                icon->addObject(drawn);
    }
    return icon;
}
