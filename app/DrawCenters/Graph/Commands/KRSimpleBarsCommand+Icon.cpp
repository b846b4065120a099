// The 32 x 32 icon of the simple bars command: three bar rows of three
// categories in the command's bar type and spacing, each row in its solid
// colour, with the outline when a line is drawn. Redrawn when marked changed.
#include <cmath>

#include "app/DrawCenters/Graph/Commands/KRSimpleBarsCommand.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Each value list becomes one row; its size is read before the move, because a vector that has
// been moved from can no longer be relied on for its length.
KRSimpleBarsValues sample(std::vector<double> numbers) {
    KRSimpleBarsValues v;
    v.maxIndex = static_cast<int64_t>(numbers.size());
    v.numbers = std::move(numbers);
    return v;
}

// Gives null for an empty area and when no plot or path comes back, so callers test the node
// before styling it.
std::shared_ptr<VQDrawingPathFromObj> nodeOf(const DoubleArray& a, const VQ1DAdezDrawingInfo& info) {
    if (a.IsEmpty()) return nullptr;
    auto plot = VQContainerPlot1D::createFromObject(Plot1D(a, false));
    auto path = plot ? plot->pathVersion(info) : nullptr;
    return path ? VQDrawingPathFromObj::createFromPath(path) : nullptr;
}

}  // namespace

KRSimpleBarsCommand::Group KRSimpleBarsCommand::updateIcon() {
    // The finished group is handed out again until the changed flag is set, so whatever alters the
    // look of the bars has to set that flag to be seen here.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    const int32_t type = barType();
    std::vector<std::vector<double>> rows = {{3, 5, 2}, {2, 1, 3}, {1, 2, 1}};
    if (percentageType(type))
        for (size_t j = 0; j < 3; ++j) {
            // The total is taken before any row of the column is overwritten. The first column, 3
            // + 2 + 1 = 6, becomes 50, 33.3 and 16.7.
            const double total = rows[0][j] + rows[1][j] + rows[2][j];
            for (auto& r : rows) r[j] = r[j] / total * 100;
        }
    const std::vector<KRSimpleBarsValues> values = {sample(rows[0]), sample(rows[1]), sample(rows[2])};
    KRSimpleBarsGeometryInput in;
    in.barType = type;
    in.W = combineWidthValue(), in.B = betweenBarsValue();
    in.rawW = in.W, in.rawB = in.B;
    in.maxValueOverall = 3;
    // Only a pointer to the local list is stored, so the list must stay alive until the shapes are
    // built.
    in.values = &values;
    const KRSimpleBarsShapes shapes = KRSimpleBarsBuildShapes(in);
    // Rows 0 to 2 sit at 1 to 3; values from 0 to the tallest bar or stack fill the square.
    const double top = stackedFamily(type) ? (percentageType(type) ? 100 : 10) : 5;
    VQ1DAdezDrawingInfo info;
    // Types below 10 place the rows along x and measure the values on y; the others swap the two,
    // and shift and scale swap with them.
    const bool alongX = type < 10;
    info.setXLinearShiftScale(alongX ? -0.5 : 0, alongX ? 32 / 3.0 : 32 / top);
    info.setYLinearShiftScale(alongX ? 0 : -0.5, alongX ? 32 / top : 32 / 3.0);
    info.setGraphRegion(VQRect{0, 0, 32, 32});
    icon_ = VQDrawingGroup::createWithCapacity(4);
    for (size_t i = 0; i < shapes.areas.size(); ++i)
        if (auto node = nodeOf(shapes.areas[i], info)) {
            node->shouldFillCurve();
            // The colour goes by the position in the area list, so an area that is skipped does
            // not shift the colours of those after it.
            node->setCurveStyle(VQDrawingStyleCurve::color(fillColorForNumber(static_cast<int64_t>(i)), true));
            icon_->addObject(node);
        }
    // An outline 5 wide is drawn 2 wide here, as the icon is only 32 points across; a width of 0
    // or less adds no outline.
    const double width = std::min(outlineWidth(), 2.0);
    if (width > 0 && shapes.outlineClosed)
        if (auto node = nodeOf(*shapes.outlineClosed, info)) {
            node->setCurveStyle(VQDrawingStyleCurve::color(lineColor_->color(), false)->changeLineWidth(width));
            icon_->addObject(node);
        }
    return icon_;
}
