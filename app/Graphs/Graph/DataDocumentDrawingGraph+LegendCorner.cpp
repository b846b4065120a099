// A legend added inside the plot takes, of the four corners, the one where
// its frame covers the least of what the other commands draw (ties keep
// the order upper right, upper left, lower left, lower right). Where even
// that corner covers some of it, the legend goes right of the plot; where
// that covers some too, the new frame has no background, so that it hides
// nothing the user did not ask it to.
#include <algorithm>
#include <limits>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {
// The drawn point size of the probes over a frame.
constexpr double kProbeStep = 2;

// How many probes of the rectangle, kProbeStep apart, land on any of the drawings.
int64_t probesCovered(const VQRect& r, const std::vector<VQDrawingBasic::Ptr>& drawings) {
    int64_t covered = 0;
    for (double y = r.y + kProbeStep / 2; y < r.y + r.height; y += kProbeStep)
        for (double x = r.x + kProbeStep / 2; x < r.x + r.width; x += kProbeStep)
            for (const auto& d : drawings)
                if (d->hitTestForPointScale({x, y}, 1)) {
                    ++covered;
                    break;
                }
    return covered;
}
}  // namespace

std::shared_ptr<VQ1DAdezDrawingInfo> DataDocumentDrawingGraph::layoutInfoFor(const KRGraphLayout& layout,
                                                                           const DataDrawingCommand& command) {
    const auto& infos = layout.drawingInfos;
    const int64_t i = command.whichXAxis(), j = command.whichYAxis();
    if (!infos || i < 0 || j < 0 || i >= infos->m() || j >= infos->n()) return nullptr;
    return infos->objectAtIJ(i, j);
}

int64_t DataDocumentDrawingGraph::pointsUnderLegend(DataDrawingCommand& legend, KRSize size) {
    auto* own = dynamic_cast<KRDrawingCommand*>(&legend);
    const std::shared_ptr<KRGraphLayout> layout = prepareForGraph(size, 1, false, nullptr, nullptr);
    if (!own || !layout || !layout->valid) return -1;
    std::vector<VQDrawingBasic::Ptr> drawn;
    KRClickRegions regions;
    const auto& list = commandList();
    for (size_t k = static_cast<size_t>(whereDrawingCommandsStart().value_or(list.size())); k < list.size(); ++k) {
        auto* other = dynamic_cast<KRDrawingCommand*>(list[k].get());
        if (!other || other == own || other->type().find("Legend") != std::string::npos) continue;
        if (auto info = layoutInfoFor(*layout, *other))
            if (auto drawing = other->drawingObjectForScale(info, 1, regions, nullptr)) drawn.push_back(drawing);
    }
    const auto info = layoutInfoFor(*layout, legend);
    const auto frame = info ? own->drawingObjectForScale(info, 1, regions, nullptr) : nullptr;
    if (!frame || frame->isEmpty()) return -1;
    return probesCovered(frame->boundingRectangle(), drawn);
}

void DataDocumentDrawingGraph::placeNewLegendOffTheData(DataDrawingCommand& legend) {
    auto* where = dynamic_cast<KRMenuInputController*>(legend.objectWithName("Graph Position"));
    auto* corner = dynamic_cast<KRMenuInputController*>(legend.objectWithName("Position"));
    if (!where || !corner || where->whichTagSelected() != 1) return;
    auto [width, height] = drawingViewSize();
    if (width <= 0 || height <= 0) std::tie(width, height) = std::pair{kSizeWithoutView.width, kSizeWithoutView.height};
    const KRSize size{width, height};
    const int32_t first = corner->whichTagSelected();
    int32_t best = first;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (int32_t c : {first, 1, 2, 3, 4}) {
        corner->setTagNoNotification(c);
        const int64_t covered = pointsUnderLegend(legend, size);
        if (covered >= 0 && covered < fewest) {
            fewest = covered;
            best = c;
        }
    }
    corner->setTagNoNotification(first);
    if (best != first) corner->setTagRecordUndo(best, false);
    if (fewest == 0 || fewest == std::numeric_limits<int64_t>::max()) return;
    // No corner is free: right of the plot, at its top, if it covers nothing there.
    auto* side = dynamic_cast<KRMenuInputController*>(legend.objectWithName("Vertical Position"));
    if (side) {
        const int32_t sideWas = side->whichTagSelected();
        where->setTagNoNotification(4);
        side->setTagNoNotification(1);
        const int64_t covered = pointsUnderLegend(legend, size);
        where->setTagNoNotification(1);
        side->setTagNoNotification(sideWas);
        if (covered == 0) {
            where->setTagRecordUndo(4, false);
            side->setTagRecordUndo(1, false);
            return;
        }
    }
    if (auto* background = dynamic_cast<KRFillStyleInputController*>(legend.objectWithName("Background")))
        background->fillStyle().setTagRecordUndo(KRFillStyleInputController::kNothing, false);
}
