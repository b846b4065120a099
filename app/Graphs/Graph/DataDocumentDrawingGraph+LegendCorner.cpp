// A legend the graph places itself follows the data: before each layout it
// takes, of the four corners inside the plot, the one where its frame covers
// the least of what the other commands draw (a tie keeps the corner it has,
// then the order upper right, upper left, lower left, lower right). The
// frames of the other legends count as covered wherever they lie: those the
// user placed, and those placed like it that come before it in the list
// (which, placed first, keep their corners), so two legends added from the
// menus take corners of their own. Where even that corner covers some of
// it, the legend goes right of the plot if it covers nothing there (below
// the x axis it would share the axis title's room), at its top, or failing
// that its bottom or middle. Its background is never changed: what it covers is
// hidden or shown as the user's fill says.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {
// The legend's mark (its key in the legend's stored list).
constexpr const char* kPlacedOffTheData = "Placed Off The Data";
// The drawn point size of the probes over a frame, and the most probes a
// frame takes: a larger frame (a legend of a huge font) is probed more
// coarsely, so that placing it stays quick.
constexpr double kProbeStep = 2;
constexpr double kMostProbes = 40000;
// "Graph Position" inside the plot and right of it; "Vertical Position" at the top.
constexpr int32_t kInside = 1, kRightOfPlot = 4, kTop = 1, kMiddle = 2, kBottom = 3;

bool overlaps(const VQRect& a, const VQRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// How many probes of the rectangle, kProbeStep apart, land on any of the drawings.
int64_t probesCovered(const VQRect& r, const std::vector<VQDrawingBasic::Ptr>& drawings) {
    std::vector<VQDrawingBasic::Ptr> near;
    for (const auto& d : drawings)
        if (overlaps(d->boundingRectangle(), r)) near.push_back(d);
    if (near.empty() || !(r.width * r.height < 1e30)) return 0;
    const double step = std::max(kProbeStep, std::sqrt(r.width * r.height / kMostProbes));
    int64_t covered = 0;
    for (double y = r.y + step / 2; y < r.y + r.height; y += step)
        for (double x = r.x + step / 2; x < r.x + r.width; x += step)
            for (const auto& d : near)
                if (d->hitTestForPointScale({x, y}, 1)) {
                    ++covered;
                    break;
                }
    return covered;
}

// How many probes of the rectangle, kProbeStep apart, land inside any of the frames.
int64_t probesInside(const VQRect& r, const std::vector<VQRect>& frames) {
    int64_t inside = 0;
    for (const VQRect& f : frames) {
        if (!overlaps(f, r)) continue;
        const double x0 = std::max(r.x, f.x), x1 = std::min(r.x + r.width, f.x + f.width);
        const double y0 = std::max(r.y, f.y), y1 = std::min(r.y + r.height, f.y + f.height);
        inside += int64_t(std::max(0.0, x1 - x0) / kProbeStep) * int64_t(std::max(0.0, y1 - y0) / kProbeStep);
    }
    return inside;
}

KRButtonInputController* markOf(DataDrawingCommand& command);

// A layout at scale 1, what the commands other than the legends draw in it
// and the frames of the legends this one keeps clear of.
struct Trial {
    std::shared_ptr<KRGraphLayout> layout;
    std::vector<VQDrawingBasic::Ptr> drawn;
    std::vector<VQRect> otherLegends;
};

bool isLegend(const KRDrawingCommand& command) { return command.type().find("Legend") != std::string::npos; }

// Whether the legend keeps clear of the other: one the user placed, or one
// placed off the data before it.
bool keepsClearOf(KRDrawingCommand& other, bool otherComesFirst) {
    const KRButtonInputController* mark = markOf(other);
    return !(mark && mark->selected()) || otherComesFirst;
}

std::optional<Trial> trialLayout(DataDocumentDrawingGraph& graph, const KRDrawingCommand& legend, KRSize size) {
    Trial trial{graph.prepareForGraph(size, 1, false, nullptr, nullptr), {}, {}};
    if (!trial.layout || !trial.layout->valid) return std::nullopt;
    KRClickRegions regions;
    const auto& list = graph.commandList();
    bool beforeLegend = true;
    for (size_t k = static_cast<size_t>(graph.whereDrawingCommandsStart().value_or(list.size())); k < list.size(); ++k) {
        auto* other = dynamic_cast<KRDrawingCommand*>(list[k].get());
        if (other == &legend) beforeLegend = false;
        if (!other || other == &legend || other->exclude() || other->hide()) continue;
        const bool legendFrame = isLegend(*other);
        if (legendFrame && !keepsClearOf(*other, beforeLegend)) continue;
        const auto info = DataDocumentDrawingGraph::layoutInfoFor(*trial.layout, *other);
        const auto drawing = info ? other->drawingObjectForScale(info, 1, regions, nullptr) : nullptr;
        if (!drawing) continue;
        if (!legendFrame)
            trial.drawn.push_back(drawing);
        else if (!drawing->isEmpty())
            trial.otherLegends.push_back(drawing->boundingRectangle());
    }
    return trial;
}

// The probes the legend's frame, as it is set now, covers in the trial; -1 without a frame.
int64_t coveredIn(const Trial& trial, KRDrawingCommand& legend) {
    KRClickRegions regions;
    const auto info = DataDocumentDrawingGraph::layoutInfoFor(*trial.layout, legend);
    const auto frame = info ? legend.drawingObjectForScale(info, 1, regions, nullptr) : nullptr;
    if (!frame || frame->isEmpty()) return -1;
    const VQRect box = frame->boundingRectangle();
    return probesCovered(box, trial.drawn) + probesInside(box, trial.otherLegends);
}

KRMenuInputController* menuOf(DataDrawingCommand& legend, const char* name) {
    return dynamic_cast<KRMenuInputController*>(legend.objectWithName(name));
}

KRButtonInputController* markOf(DataDrawingCommand& command) {
    return dynamic_cast<KRButtonInputController*>(command.objectWithName(kPlacedOffTheData));
}

// Sets the flag for the lifetime of the guard (trial layouts place nothing).
struct Placing {
    bool& flag;
    const bool was;
    explicit Placing(bool& f) : flag(f), was(f) { flag = true; }
    ~Placing() { flag = was; }
};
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
    if (!own) return -1;
    const Placing placing(placingLegends_);
    const int64_t passes = layoutPasses_;
    const std::optional<Trial> trial = trialLayout(*this, *own, size);
    layoutPasses_ = passes;
    return trial ? coveredIn(*trial, *own) : -1;
}

void DataDocumentDrawingGraph::placeLegendOffTheData(DataDrawingCommand& legend, KRSize size) {
    auto* own = dynamic_cast<KRDrawingCommand*>(&legend);
    KRMenuInputController *where = menuOf(legend, "Graph Position"), *corner = menuOf(legend, "Position"),
                          *side = menuOf(legend, "Vertical Position");
    if (!own || !where || !corner) return;
    const int32_t wasWhere = where->whichTagSelected(), wasCorner = corner->whichTagSelected();
    if (wasWhere != kInside && wasWhere != kRightOfPlot) return;
    const int32_t wasSide = side ? side->whichTagSelected() : 0;
    const Placing placing(placingLegends_);
    const int64_t passes = layoutPasses_;

    where->setTagNoNotification(kInside);
    int32_t best = 0;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    if (const std::optional<Trial> inside = trialLayout(*this, *own, size)) {
        // The corner it has comes first, so that it keeps it on a tie.
        for (int32_t c : {wasWhere == kInside ? wasCorner : 1, 1, 2, 3, 4}) {
            corner->setTagNoNotification(c);
            const int64_t covered = coveredIn(*inside, *own);
            if (covered >= 0 && covered < fewest) {
                fewest = covered;
                best = c;
            }
        }
    }
    corner->setTagNoNotification(wasCorner);
    // No corner free: right of the plot, at its top, bottom or middle (the
    // place it has first), the first where it covers nothing.
    if (best != 0 && fewest > 0 && side) {
        where->setTagNoNotification(kRightOfPlot);
        side->setTagNoNotification(kTop);
        if (const std::optional<Trial> trial = trialLayout(*this, *own, size))
            for (int32_t s : {wasWhere == kRightOfPlot ? wasSide : kTop, kTop, kBottom, kMiddle}) {
                side->setTagNoNotification(s);
                if (coveredIn(*trial, *own) == 0) {
                    layoutPasses_ = passes;
                    return;
                }
            }
    }
    layoutPasses_ = passes;
    if (side) side->setTagNoNotification(wasSide);
    if (best == 0) {
        // No frame anywhere: the placement stays as it was.
        where->setTagNoNotification(wasWhere);
        return;
    }
    where->setTagNoNotification(kInside);
    corner->setTagNoNotification(best);
}

void DataDocumentDrawingGraph::followLegendsOffTheData(KRSize size) {
    if (placingLegends_) return;
    std::vector<std::shared_ptr<DataDrawingCommand>> marked;
    const auto& list = commandList();
    for (size_t k = static_cast<size_t>(whereDrawingCommandsStart().value_or(list.size())); k < list.size(); ++k)
        if (const KRButtonInputController* mark = list[k] ? markOf(*list[k]) : nullptr; mark && mark->selected())
            marked.push_back(list[k]);
    for (const auto& legend : marked) placeLegendOffTheData(*legend, size);
}

void DataDocumentDrawingGraph::placeNewLegendOffTheData(DataDrawingCommand& legend) {
    KRButtonInputController* mark = markOf(legend);
    if (!mark) return;
    mark->setSelectionRecordUndo(true, false);
    auto [width, height] = drawingViewSize();
    if (width <= 0 || height <= 0) std::tie(width, height) = std::pair{kSizeWithoutView.width, kSizeWithoutView.height};
    placeLegendOffTheData(legend, KRSize{width, height});
}
