// The current graph and what the strip of thumbnails needs of the graph
// list: which graphs it shows, the graph count and blue dot of each group
// row, and the coalesced rebuild. A document without a window keeps the
// strip's state all the same, so the rows read the same in every mode.
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void AmbrelDocument::selectGraphNumber(int64_t index, bool force) {
    if (index < 0 || index >= numberOfGraphs()) {
        VQMessageCenter::seriousErrorMessage("Can't select this graph");
        return;
    }
    DataDocumentDrawingProtocol* entry = graphs_[size_t(index)].get();
    if (!entry->drawsInCanvas()) {
        VQMessageCenter::seriousErrorMessage("Can't select this graph type");
        return;
    }
    if (!force && entry == current_) return;
    current_ = entry;
    performSelectorOnAllListeners(KRDocumentNotice::UpdateViewIfNeeded, &KRDocumentListener::updateViewIfNeeded);
    updateAllOutOfDateMenus();
    updateListOfGraphsIfNeeded();
    updateBlueDotInGroup();
}

namespace {

// A graph that came into the list since the drawing area was last measured
// (a new graph, a pasted or dragged copy) has no size of its own yet: it takes
// the one every other graph is drawn at, the drawing area's, so that its card
// has a picture and its layout the others'. Without a window no graph has one.
void sizeNewGraphsAsTheOthers(const std::vector<KRGraphEntryPtr>& graphs) {
    std::optional<std::pair<double, double>> size;
    std::vector<DataDocumentDrawing*> unsized;
    for (const KRGraphEntryPtr& entry : graphs) {
        auto* graph = entry->drawsInCanvas() ? dynamic_cast<KRGraphEntry*>(entry.get()) : nullptr;
        DataDocumentDrawing* drawing = graph ? graph->drawing() : nullptr;
        if (!drawing) continue;
        const auto [w, h] = drawing->drawingViewSize();
        if (w > 0 && h > 0)
            size = size.value_or(std::pair<double, double>{w, h});
        else
            unsized.push_back(drawing);
    }
    if (!size) return;
    for (DataDocumentDrawing* drawing : unsized) drawing->setDrawingViewSize(size->first, size->second);
}

}  // namespace

void AmbrelDocument::updateListOfGraphs() {
    if (startedAnUndoStream_) {
        setListOfGraphsNeedsToBeUpdated();
        return;
    }
    listOfGraphsPending_ = false;
    ++listOfGraphsRebuilds_;
    sizeNewGraphsAsTheOthers(graphs_);
    updateGraphCount();
    updateBlueDotInGroup();
    performSelectorOnAllListeners(KRDocumentNotice::UpdateListOfGraphs, &KRDocumentListener::updateListOfGraphs);
}

void AmbrelDocument::updateListOfGraphsIfNeeded() {
    if (!listOfGraphsPending_) return;
    const bool inStream = startedAnUndoStream_;
    startedAnUndoStream_ = false;  // a pending rebuild runs now, also inside a stream
    updateListOfGraphs();
    startedAnUndoStream_ = inStream;
}

std::vector<DataDocumentDrawingProtocol*> AmbrelDocument::graphsCurrentlyInThumbnailView() const {
    std::vector<DataDocumentDrawingProtocol*> shown;
    for (int64_t i = 0; i < numberOfGraphs(); ++i) {
        DataDocumentDrawingProtocol* entry = graphs_[size_t(i)].get();
        if (entry->drawsInCanvas()) shown.push_back(entry);
        if (auto* group = dynamic_cast<KRGraphGroupOpen*>(entry); group && !group->isOpen()) i = endOfGroupAt(i) - 1;
    }
    return shown;
}

void AmbrelDocument::updateGraphCount() {
    std::vector<int32_t> counts(1, 0);
    std::vector<KRGraphGroupOpen*> open;
    for (const KRGraphEntryPtr& entry : graphs_) {
        const std::string type = entry->entryType();
        if (auto* group = dynamic_cast<KRGraphGroupOpen*>(entry.get())) {
            open.push_back(group);
            counts.push_back(0);
        } else if (type == "Group Close") {
            if (open.empty()) continue;
            const int32_t count = counts.back();
            open.back()->setGraphCountInGroup(count);
            open.pop_back();
            counts.pop_back();
            counts.back() += count;
        } else if (entry->drawsInCanvas()) {
            ++counts.back();
        }
    }
}

void AmbrelDocument::updateBlueDotInGroup() {
    auto at = locationOfGraphOrGroup(current_);
    if (!at) return;
    std::set<int64_t> holding;
    for (int64_t i = *at; i >= 0; --i) {
        const std::string type = graphs_[size_t(i)]->entryType();
        if (type == "Group Open") holding.insert(graphs_[size_t(i)]->serialNumber());
        if (type == "Group Close" && i > 0) {
            // Past the whole group that closes here: the current graph is not in it.
            int level = 1;
            while (--i >= 0 && level > 0) {
                const std::string t = graphs_[size_t(i)]->entryType();
                if (t == "Group Close") ++level;
                if (t == "Group Open") --level;
            }
            ++i;
        }
    }
    for (const KRGraphEntryPtr& entry : graphs_)
        if (auto* group = dynamic_cast<KRGraphGroupOpen*>(entry.get())) group->showBlueDotFor(holding);
}

void AmbrelDocument::toggledOpenState(KRGraphGroupOpen*) {
    setListOfGraphsNeedsToBeUpdated();
    updateListOfGraphsIfNeeded();
}

void AmbrelDocument::pressedTheBlueButton() {
    for (KRGraphGroupOpen* g = graphGroupParentFor(current_); g; g = graphGroupParentFor(g)) g->setOpen(true);
    updateListOfGraphsIfNeeded();
}

void AmbrelDocument::stopThumbnailRedraw() {
    thumbnailRedrawStopped_ = true;
    performSelectorOnAllListeners(KRDocumentNotice::StopThumbnailRedraw, &KRDocumentListener::stopThumbnailRedraw);
}

void AmbrelDocument::startThumbnailRedraw() {
    thumbnailRedrawStopped_ = false;
    performSelectorOnAllListeners(KRDocumentNotice::StartThumbnailRedraw, &KRDocumentListener::startThumbnailRedraw);
}
