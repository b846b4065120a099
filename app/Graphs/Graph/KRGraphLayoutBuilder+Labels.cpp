// The room of turned x labels: once the axes have their extents the labels
// are laid out as they will be drawn, and the margins are placed again where
// they reach deeper below (or higher above) the axis, or further left or
// right, than the page and the room kept for them allow.
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphLayoutBuilder.h"

namespace {
VQBoundingRange rangeBoundsOf(const VQContainerRange::Ptr& r) {
    return r && !r->isEmpty() ? VQBoundingRangeCreate(r->minV(), r->maxV()) : VQBoundingRangeCreateInvalid();
}

// The request the drawing pass makes for the labels of x axis i (the main
// axis by its settings, a split axis by its own); false where the user set
// the labels' room exactly.
bool labelRequestFor(DataDrawingCommand* controller, KRAxisLabelRequest& q) {
    auto take = [&q](const auto& axis) {
        if (axis.xLabelRoomIsExact()) return false;
        q.rotation = axis.xLabelRotation();
        q.prefix = axis.xPrefixString();
        q.suffix = axis.xSuffixString();
        return true;
    };
    if (auto* main = dynamic_cast<KRAxisSettings*>(controller)) return take(*main);
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(controller)) return take(*split);
    return false;
}
}  // namespace

bool KRGraphLayoutBuilder::turnedLabelsNeedMoreRoom() {
    if (!style_) return false;
    const double pad = 0.2 * numberFontSize();
    bool more = false;
    turned_.depth.resize(static_cast<size_t>(nX_ + 1), 0);
    for (int64_t i = 0; i <= nX_; ++i) {
        const auto k = static_cast<size_t>(i);
        KRLayoutAxis& x = xAxis(i);
        KRAxisLabelRequest q;
        if (!x.shouldDrawLabels() || !labelRequestFor(graph_.xAxisController(i), q)) continue;
        const bool above = i != 0 && L_.joinX;
        auto info = std::make_shared<VQ1DAdezDrawingInfo>();
        if (!fillDrawingInfo(*info, i, 0).first) continue;
        const bool twoLines = k < xTwoLines_.size() && xTwoLines_[k];
        const VQAxis::Ptr ticks = x.computeTicksForRange(rangeBoundsOf(L_.xRanges[k]), twoLines, L_.xWidth[k]);
        q.labelsAboveOrRight = above;
        q.drawTicks = x.shouldDrawTickMarks();
        q.spaceForTicks = !style_->ticksAreInside();
        q.range = rangeBoundsOf(L_.xRanges[k]);
        q.axisPosition = L_.yLocationsForGrid[k];
        q.startEdge = L_.xStart[k];
        q.endEdge = L_.xStart[k] + L_.xWidth[k];
        if (!ticks || style_->angleOfXLabels(ticks, *info, q) == 0) {
            if (!turned_.measured && depthOfTurnedXLabels(i, above) != 0) more = true;
            if (!turned_.measured) turned_.depth[k] = 0;
            continue;
        }
        const auto labels = style_->calculateXAxis(ticks, info, q, {});
        if (!labels || labels->count() == 0) continue;
        const VQRect box = labels->boundingRectangle();
        const double depth = above ? box.y + box.height - q.axisPosition : q.axisPosition - box.y;
        // The first measure replaces the estimate; later ones only add to it,
        // so that the passes come to rest.
        const double kept = depthOfTurnedXLabels(i, above);
        if (turned_.measured ? depth > kept + 0.01 : std::fabs(depth - kept) > 0.01) more = true;
        turned_.depth[k] = turned_.measured ? std::max(turned_.depth[k], depth) : depth;
        if (box.x < pad) {
            turned_.left += pad - box.x;
            more = true;
        }
        if (box.x + box.width > W_ - pad) {
            turned_.right += box.x + box.width - (W_ - pad);
            more = true;
        }
    }
    if (drawnAroundThePlotNeedsMoreRoom(pad)) more = true;
    turned_.measured = true;
    return more;
}

bool KRGraphLayoutBuilder::drawnAroundThePlotNeedsMoreRoom(double pad) {
    bool more = false;
    for (const auto& command : graph_.commandsThatAreNotExcluded()) {
        auto* c = dynamic_cast<KRDrawingCommand*>(command.get());
        if (!c) continue;
        auto info = std::make_shared<VQ1DAdezDrawingInfo>();
        const int64_t i = std::clamp<int64_t>(c->whichXAxis(), 0, nX_), j = std::clamp<int64_t>(c->whichYAxis(), 0, nY_);
        fillDrawingInfo(*info, i, j);
        const std::optional<VQRect> box = c->extentAroundThePlot(info);
        if (!box) continue;
        // Each side's shortfall joins the room kept there: the plot moves
        // away from that edge and what is drawn beside it with it.
        auto add = [&more](double& room, double shortfall) {
            if (shortfall <= 0.01) return;
            room += shortfall;
            more = true;
        };
        add(turned_.left, pad - box->x);
        add(turned_.right, box->x + box->width - (W_ - pad));
        add(turned_.below, pad - box->y);
        add(turned_.above, box->y + box->height - (H_ - pad));
    }
    return more;
}
