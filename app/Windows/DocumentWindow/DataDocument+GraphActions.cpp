// The Graph menu's actions on the current graph: the document's graph-list
// actions (duplicate, delete, move along the strip, group) and renaming,
// which edits the name on the graph's card in the strip.
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListActions.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"

namespace {
constexpr const char* kRename = "renameGraph:";
}  // namespace

KRViewOfGraph* DataDocument::currentGraphCard() const {
    DataDocumentDrawing* graph = document_.currentGraph();
    if (!graph || !graphStrip_ || !window_) return nullptr;
    std::shared_ptr<KRViewOfGraph> card = graphStrip_->graphsList().thumbnailForSerial(graph->serialNumber());
    // A strip hidden for a single graph shows no card to edit.
    if (!card || !card->isDescendantOf(window_->contentView().get()) || card->isHiddenOrHasHiddenAncestor())
        return nullptr;
    return card.get();
}

std::optional<bool> DataDocument::validateGraphListItem(const std::string& action) {
    if (action == kRename) return !document_.isReadOnly() && currentGraphCard() != nullptr;
    if (!KRGraphListActions::isAction(action)) return std::nullopt;
    return KRGraphListActions::canPerform(document_, action, document_.currentEntry());
}

bool DataDocument::performGraphListAction(const std::string& action) {
    if (action == kRename) {
        KRViewOfGraph* card = currentGraphCard();
        if (!card || document_.isReadOnly()) return false;
        card->scrollRectToVisible(card->bounds());
        card->startEditingNameSoon();
        return true;
    }
    return KRGraphListActions::isAction(action) &&
           KRGraphListActions::perform(document_, action, document_.currentEntry());
}
