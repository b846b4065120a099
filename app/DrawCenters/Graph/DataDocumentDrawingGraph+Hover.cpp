// The hover bubble of a Cartesian graph: the nearest item of the drawn
// commands, found with the drawing informations of the last layout.
#include <limits>

#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/DrawCenters/Graph/KRHoverSearch.h"
#include "app/Views/KRDrawingView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::optional<KRHoverResult> DataDocumentDrawingGraph::hoverInfoFor(KRDrawingView& view, _Point2D point, double scale,
                                                                    _Point2D shift) {
    std::vector<DataDrawingCommand*> commands;
    for (const auto& c : commandsThatAreNotHiddenOrExcluded()) commands.push_back(c.get());
    // A copy of the pointer to the last layout's informations; before any layout it may be null,
    // and every lookup then answers null.
    auto infos = lastDrawingInfos_;
    auto infoFor = [&infos](DataDrawingCommand& c) -> std::shared_ptr<VQ1DAdezDrawingInfo> {
        const int64_t i = c.whichXAxis(), j = c.whichYAxis();
        // A command whose axis numbers lie outside the grid of informations gets null, not an
        // access out of range.
        if (!infos || i < 0 || j < 0 || i >= infos->m() || j >= infos->n()) return nullptr;
        return infos->objectAtIJ(i, j);
    };
    const platform::PropertyList best =
        KRHoverSearch::bestAnswer(commands, infoFor, point, scale > 0 ? scale : 1);
    if (!best.isDictionary()) return std::nullopt;
    const auto at = KRHoverSearch::pointOfAnswer(best);
    if (!at) return std::nullopt;
    const platform::PropertyList* info = best.get("Info");
    // An answer that has a point but no text is reported as an error, whereas finding no answer at
    // all is an ordinary result.
    if (!info) {
        VQMessageCenter::addMessage(std::nullopt);
        return std::nullopt;
    }
    const auto& screen = view.screenPlacement();
    _Point2D anchor = view.convertPointToScreen({at->x * scale + shift.x, at->y * scale + shift.y});
    // Without a known screen the bubble's width has no limit.
    double width = std::numeric_limits<double>::infinity();
    if (screen) {
        // Made relative to the screen's origin: an anchor at 2100 on a screen that starts at 1920
        // becomes 180.
        anchor = {anchor.x - screen->screenFrame.x, anchor.y - screen->screenFrame.y};
        width = screen->screenFrame.width;
    }
    auto bubble = KRHoverSearch::bubble(anchor, info->asString(), width);
    if (!bubble) return std::nullopt;
    KRHoverResult result{bubble, std::nullopt};
    // The serial is optional; without one the bubble is still shown.
    if (const platform::PropertyList* serial = best.get("Serial")) result.serial = serial->asString();
    return result;
}
