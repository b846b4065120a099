// The hover bubble of a Cartesian graph: the nearest item of the drawn
// commands, found with the drawing informations of the last layout.
#include <limits>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Graphs/Graph/KRHoverSearch.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Settings/Settings.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The application's hover switch, as it keeps it in the settings (on until
// switched off).
bool hoverToolOn() {
    // A missing setting, or one holding something other than a bool, counts as on; a stored false
    // is the one value that switches hovering off.
    const auto on = platform::Settings::value("Hover On");
    return !on || !std::holds_alternative<bool>(*on) || std::get<bool>(*on);
}

// The drawing information of a command's axes in the last layout; none when
// there was no layout or its axes are not in it.
std::shared_ptr<VQ1DAdezDrawingInfo> infoOf(const std::shared_ptr<KRDrawingInfoMatrix>& infos, DataDrawingCommand& c) {
    const int64_t i = c.whichXAxis(), j = c.whichYAxis();
    // The matrix is indexed by x axis first (bounded by m) and y axis second (bounded by n). The
    // bounds are tested here because a command can name an axis that the last layout did not have.
    if (!infos || i < 0 || j < 0 || i >= infos->m() || j >= infos->n()) return nullptr;
    return infos->objectAtIJ(i, j);
}

}  // namespace

std::optional<KRHoverResult> DataDocumentDrawingGraph::hoverInfoFor(KRDrawingView& view, _Point2D point, double scale,
                                                                    _Point2D shift) {
    std::vector<DataDrawingCommand*> commands;
    for (const auto& c : commandsThatAreNotHiddenOrExcluded()) commands.push_back(c.get());
    // This copy shares ownership, so the matrix outlives the search even if a new layout replaces
    // the member meanwhile.
    auto infos = lastDrawingInfos_;
    auto infoFor = [&infos](DataDrawingCommand& c) { return infoOf(infos, c); };
    const platform::PropertyList best =
        KRHoverSearch::bestAnswer(commands, infoFor, point, scale > 0 ? scale : 1);
    if (!best.isDictionary()) return std::nullopt;
    const auto at = KRHoverSearch::pointOfAnswer(best);
    if (!at) return std::nullopt;
    const platform::PropertyList* info = best.get("Info");
    if (!info) {
        VQMessageCenter::addMessage(std::nullopt);
        return std::nullopt;
    }
    const auto& screen = view.screenPlacement();
    // The answer's point is in unscaled graph coordinates, so it is scaled and shifted into the
    // view first. With scale 2 and shift 10, x = 100 becomes 210 in the view, and that is what the
    // view converts to the screen.
    _Point2D anchor = view.convertPointToScreen({at->x * scale + shift.x, at->y * scale + shift.y});
    double width = std::numeric_limits<double>::infinity();
    if (screen) {
        // The bubble is kept within a width counted from zero, so the anchor must be relative to
        // the screen's own origin: on a screen starting at x = 1440, an anchor at 1500 becomes 60.
        // Without a known screen the width stays infinite.
        anchor = {anchor.x - screen->screenFrame.x, anchor.y - screen->screenFrame.y};
        width = screen->screenFrame.width;
    }
    auto bubble = KRHoverSearch::bubble(anchor, info->asString(), width);
    if (!bubble) return std::nullopt;
    KRHoverResult result{bubble, std::nullopt};
    if (const platform::PropertyList* serial = best.get("Serial")) result.serial = serial->asString();
    return result;
}

// Gathers the answers of every command inside the magnified area and draws one bubble for each
// usable answer. A graph point p appears at (p - a) * m + c. The result is null when no command
// answers, but it can be an empty group when no answer yields a bubble.
VQDrawingGroup::Ptr DataDocumentDrawingGraph::hoverForLoupe(KRDrawingView&, double m, _Point2D a, _Point2D c,
                                                            const VQRect& k) {
    if (!hoverToolOn() || !(m > 0)) return nullptr;
    // The inverse of the mapping used for the bubbles below. With m = 4, a.x = 100 and c.x = 50, a
    // left edge k.x = 10 becomes 90 in the graph, and a width of 80 becomes 20.
    const VQRect area{(k.x - c.x) / m + a.x, (k.y - c.y) / m + a.y, k.width / m, k.height / m};
    std::vector<platform::PropertyList> entries;
    const auto commands = commandsThatAreNotHiddenOrExcluded();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        auto* command = dynamic_cast<KRDrawingCommand*>(it->get());
        const std::shared_ptr<VQ1DAdezDrawingInfo> info = command ? infoOf(lastDrawingInfos_, *command) : nullptr;
        if (!info) continue;
        const VQRect inside = VQDrawingRectIntersection(info->axisRect(), area);
        // Written as a negation so that a NaN size is skipped along with an empty one.
        if (!(inside.width > 0) || !(inside.height > 0)) continue;
        const platform::PropertyList answers = command->hoverInfoInside(inside, m, *info);
        if (answers.isArray())
            for (const platform::PropertyList& one : answers.asArray()) entries.push_back(one);
    }
    if (entries.empty()) return nullptr;
    auto group = VQDrawingGroup::create();
    for (const platform::PropertyList& entry : entries) {
        const std::optional<_Point2D> p = KRHoverSearch::pointOfAnswer(entry);
        if (!p) continue;
        const platform::PropertyList* info = entry.get("Info");
        const _Point2D q{(p->x - a.x) * m + c.x, (p->y - a.y) * m + c.y};
        // The loupe's bubbles are kept inside no width.
        if (auto bubble = KRHoverSearch::bubble(q, info ? info->asString() : std::string(),
                                                std::numeric_limits<double>::infinity()))
            for (size_t i = 0; i < bubble->count(); ++i) group->addObject(bubble->objectAtIndex(i));
    }
    return group;
}
