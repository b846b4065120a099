// The graph selector's strip as a model: the document's list laid out from
// left to right, a thumbnail per graph shown, a header per group and an end
// per open group, narrower and lower the deeper a group lies, with a band
// behind each open group. The strip's closed groups are its own.
#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRGraphSelectorCloseView.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Settings/InputControllers/KRGraphSelectorOpenView.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// One set of parts serves the strips of all selectors. Being a static inside the function, it
// exists from the first call on, whichever of setStripParts and stripParts comes first.
KRGraphStripParts& parts() {
    static KRGraphStripParts p;
    return p;
}

// The search starts at the superview, so a scroll view passed in does not find itself, and the
// nearest enclosing one wins.
platform::ScrollView* enclosingScrollView(const platform::View& view) {
    for (platform::View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<platform::ScrollView*>(v)) return scroll;
    return nullptr;
}

// Leaves a view alone when its frame is already right, so a rebuild that changes nothing sets no
// frames.
void placeView(platform::View& view, const platform::GraphicsRect& frame) {
    const platform::GraphicsRect now = view.frame();
    if (now.x != frame.x || now.y != frame.y || now.width != frame.width || now.height != frame.height)
        view.setFrame(frame);
}
}  // namespace

void KRGraphSelectorController::setStripParts(KRGraphStripParts p) { parts() = std::move(p); }
const KRGraphStripParts& KRGraphSelectorController::stripParts() { return parts(); }

KRGraphSelectorController::~KRGraphSelectorController() = default;

// A strip that is null or outside a scroll view is turned away before anything changes, so the
// previous one stays in use. Nothing is laid out here; the entries appear with the next
// rebuildStrip.
void KRGraphSelectorController::setListOfGraphViews(std::shared_ptr<platform::View> strip) {
    platform::ScrollView* scroll = strip ? enclosingScrollView(*strip) : nullptr;
    if (!scroll) return;
    // The platform's scrollers take room of their own beside the strip.
    const double height = scroll->height() - 15;
    if (strip->height() != height) strip->setFrameSize(strip->width(), height);
    listOfGraphViews_ = std::move(strip);
}

void KRGraphSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRGraphSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // Must come before disconnectUI, which would empty and release the very strip that is to be
    // moved.
    if (from == this) return;
    disconnectUI();
    // The move leaves the other selector without a strip, so its rebuildStrip returns at once.
    // This selector's maps are empty by now, so the rebuild makes its own views and swaps out
    // those still in the strip.
    listOfGraphViews_ = std::move(from->listOfGraphViews_);
    rebuildStrip();
}

void KRGraphSelectorController::disconnectUI() {
    if (listOfGraphViews_) {
        // Looping over a copy keeps the iteration valid while each removal changes the strip's own
        // list.
        const std::vector<std::shared_ptr<platform::View>> shown = listOfGraphViews_->subviews();
        for (const std::shared_ptr<platform::View>& v : shown) v->removeFromSuperview();
    }
    listOfGraphViews_.reset();
    thumbnails_.clear();
    headers_.clear();
    ends_.clear();
    bands_.clear();
}

void KRGraphSelectorController::updateListOfGraphs() {
    // Raised before the attempt, because rebuildStrip returns early without a strip or during
    // another rebuild; the flag then lets updateViewIfNeeded make up for it.
    stripNeedsRebuild_ = true;
    rebuildStrip();
}

void KRGraphSelectorController::updateViewIfNeeded() {
    if (stripNeedsRebuild_) rebuildStrip();
}

// Finds just what the last rebuild placed: a graph inside a closed group has no thumbnail and
// gives null.
KRGraphThumbnail* KRGraphSelectorController::thumbnailForSerialNumber(int64_t serialNumber) const {
    const auto it = thumbnails_.find(serialNumber);
    return it == thumbnails_.end() ? nullptr : it->second.get();
}

KRGraphSelectorOpenView* KRGraphSelectorController::headerForSerialNumber(int64_t serialNumber) const {
    const auto it = headers_.find(serialNumber);
    return it == headers_.end() ? nullptr : it->second.get();
}

// Counts through nested groups, open or closed, but not their markers: start, graph, start, graph,
// end, end gives 2 for the outer group.
int32_t KRGraphSelectorController::graphsInGroup(int64_t opener) {
    int32_t graphs = 0;
    for (int64_t i = opener + 1, end = pastGroupEnd(opener); i < end; ++i)
        if (const auto e = entryAt(i); e && e->kind == 0) ++graphs;
    return graphs;
}

// Moves the selection mark without a new layout; with no chosen graph, any marked thumbnail loses
// its mark.
void KRGraphSelectorController::markThumbnails() {
    KRGraphLink* chosen = selectedGraph();
    for (const auto& [serial, thumbnail] : thumbnails_) {
        const bool selected = chosen && thumbnail->graph() == chosen;
        if (thumbnail->selected() != selected) thumbnail->setSelected(selected);
    }
}

void KRGraphSelectorController::rebuildStrip() {
    // Calls made below may lead back here, and a nested run would work on half-moved maps.
    // Returning before the flag is cleared keeps the request pending.
    if (!listOfGraphViews_ || currentlyUpdating_) return;
    currentlyUpdating_ = true;
    stripNeedsRebuild_ = false;
    platform::View& strip = *listOfGraphViews_;
    const double stripHeight = strip.height();
    // Called for its effect: it corrects a stored position that no longer matches the chosen
    // graph.
    checkedPosition();
    const std::vector<StripEntry> entries = stripEntries();
    // Views still needed pass from the old maps into these. What stays behind in the old maps is
    // released when they are replaced at the end.
    std::map<int64_t, std::unique_ptr<KRGraphThumbnail>> thumbnails;
    std::map<int64_t, std::shared_ptr<KRGraphSelectorOpenView>> headers;
    std::map<int64_t, std::shared_ptr<KRGraphSelectorCloseView>> ends;
    std::vector<std::shared_ptr<platform::View>> placed;
    std::vector<double> bandStarts;
    bands_.clear();
    bool made = false;
    double x = 0;
    for (const StripEntry& e : entries) {
        // Each level costs 7 points up to 42, reached at depth 6: depth 2 gives 14, depth 9 still
        // 42.
        const double indent = std::min(7.0 * e.depth, 42.0);
        const double height = stripHeight - indent;
        std::shared_ptr<platform::View> view;
        double width = 0;
        if (e.info.kind == 0) {
            KRGraphLink* graph = graphAt(e.position);
            if (!graph || !parts().makeThumbnail) continue;
            auto it = thumbnails_.find(e.info.serialNumber);
            std::unique_ptr<KRGraphThumbnail> thumbnail;
            // The serial number alone is not enough: the click callback holds the graph's pointer,
            // so a different graph object needs a new thumbnail.
            if (it != thumbnails_.end() && it->second->graph() == graph) {
                thumbnail = std::move(it->second);
            } else {
                // The selector owns the thumbnail and the thumbnail gets this callback, so a
                // strong pointer could keep both alive forever. With the weak one, a click after
                // the selector is gone does nothing.
                std::weak_ptr<KRDependencyBase> self = weak_from_this();
                thumbnail = parts().makeThumbnail(*graph, [self, graph] {
                    if (auto me = std::static_pointer_cast<KRGraphSelectorController>(self.lock()))
                        me->clickedOnGraph(graph);
                });
                made = true;
            }
            if (!thumbnail) continue;
            if (thumbnail->selected() != e.selected) thumbnail->setSelected(e.selected);
            const platform::GraphicsSize size = thumbnail->drawingSize();
            // Takes the full strip height, since thumbnailWidth subtracts the indent for the depth
            // itself.
            width = thumbnailWidth(size.width, size.height, stripHeight, e.depth);
            view = thumbnail->thumbnailView();
            thumbnails[e.info.serialNumber] = std::move(thumbnail);
        } else if (e.info.kind == 1) {
            std::shared_ptr<KRGraphSelectorOpenView>& header = headers[e.info.serialNumber];
            if (auto it = headers_.find(e.info.serialNumber); it != headers_.end()) header = it->second;
            if (!header) {
                header = std::make_shared<KRGraphSelectorOpenView>();
                header->setInsideSerialNumber(this, e.info.serialNumber);
                made = true;
            }
            header->setNumberInList(e.position);
            header->setGroupName(e.info.name);
            header->setHowManyGraphsInGroup(graphsInGroup(e.position));
            header->setOpen(e.isOpen);
            // Read after name, count and open state are set, in case the width depends on them.
            width = header->width();
            view = header;
            // Open groups form a stack, the innermost last. A closed group pushes nothing, as
            // stripEntries leaves out its end too. A header at 100 that is 60 wide starts its band
            // at 152.
            if (e.isOpen) bandStarts.push_back(x + width - 8);
        } else {
            std::shared_ptr<KRGraphSelectorCloseView>& end = ends[e.info.serialNumber];
            if (auto it = ends_.find(e.info.serialNumber); it != ends_.end()) end = it->second;
            if (!end) {
                end = std::make_shared<KRGraphSelectorCloseView>();
                end->setFrameSize(KRGraphSelectorCloseView::kWidth, stripHeight);
                made = true;
            }
            end->setInsideSerialNumber(this, e.info.serialNumber);
            end->setNumberInList(e.position);
            // The end closes the innermost open band; one without a start finds the stack empty
            // and adds none. Its depth is the group's own, so one more is the depth of the
            // members. With the start at 152 and the end at 300, the band runs from 152 to 305.
            if (!bandStarts.empty()) {
                bands_.push_back({bandStarts.back(), x + 5, e.depth + 1, {0, 0, 0, 1}});
                bandStarts.pop_back();
            }
            width = end->width();
            view = end;
        }
        // A group's end is placed at its own depth: 7 points lower and taller
        // than the entries inside the group.
        placeView(*view, {x, indent, width, height});
        placed.push_back(view);
        x += width;
        if (e.info.kind == 0) thumbnails[e.info.serialNumber]->checkForUpdate();
    }
    // Passed on even when empty, so that closing the last open group reaches the strip as well.
    if (parts().setBands) parts().setBands(strip, bands_);
    const size_t before = strip.subviews().size();
    // If nothing was made, all placed views come from the previous layout, so an equal count means
    // the same set and new frames are enough. Otherwise the subviews are replaced as a whole, in
    // list order.
    if (made || before != placed.size()) {
        const std::vector<std::shared_ptr<platform::View>> shown = strip.subviews();
        for (const std::shared_ptr<platform::View>& v : shown) v->removeFromSuperview();
        for (const std::shared_ptr<platform::View>& v : placed) strip.addSubview(v);
        strip.setNeedsDisplay();
    }
    if (strip.width() != x + 3) strip.setFrameSize(x + 3, strip.height());
    thumbnails_ = std::move(thumbnails);
    headers_ = std::move(headers);
    ends_ = std::move(ends);
    // Has to follow the exchange of the maps, because it goes through headers_.
    updateBlueDotInGroup();
    currentlyUpdating_ = false;
}

void KRGraphSelectorController::updateBlueDotInGroup() {
    const std::set<int64_t> around = groupsAroundSelection();
    for (const auto& [serial, header] : headers_) header->showBlueDotFor(around);
}

// The header supplies just its serial number; its open state is set from the selector's set of
// closed groups during the rebuild.
void KRGraphSelectorController::toggleChanged(KRGraphSelectorOpenView& header) {
    toggleGroup(header.serialNumber());
    rebuildStrip();
}

// A group hidden inside a closed one has no header to update; its name is read from the list once
// a rebuild shows it.
void KRGraphSelectorController::groupNameChanged(int64_t groupSerialNumber, const std::string& name) {
    if (KRGraphSelectorOpenView* header = headerForSerialNumber(groupSerialNumber)) header->setGroupName(name);
}

void KRGraphSelectorController::updateGraphFor(KRGraphLink& graph) {
    for (const auto& [serial, thumbnail] : thumbnails_)
        if (thumbnail->graph() == &graph) thumbnail->updateGraphic();
    // Does not depend on a thumbnail: the owner hears of the change even when the chosen graph
    // lies in a closed group.
    if (&graph == selectedGraph()) thisControllerChanged();
}

std::shared_ptr<VQDrawingGroup> KRGraphSelectorController::selectedGraphImage(double width, double height) {
    KRGraphLink* chosen = selectedGraph();
    for (const auto& [serial, thumbnail] : thumbnails_)
        if (chosen && thumbnail->graph() == chosen) return thumbnail->contentForThumbnail(width, height);
    return nullptr;
}
