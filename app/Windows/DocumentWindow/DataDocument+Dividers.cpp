// The window's split views as the user sizes them: the layout pass that
// asks the splits' rules, the panes' least sizes, a new window's first
// arrangement once it is shown, and the dividers' positions the document keeps.
#include <cmath>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"

using platform::PropertyList;
using platform::SplitView;

namespace {

// Positions beyond this are no window's (a damaged or foreign file).
constexpr double kFarthestPosition = 1e5;

}  // namespace

DataDocumentSplit* DataDocument::splitOf(const SplitView& view) {
    for (DataDocumentSplit* split : {&top_, &forLeft_, &forCommands_})
        if (split->view.get() == &view) return split;
    return nullptr;
}

double DataDocument::constrainSplitPosition(SplitView& view, double proposed, size_t divider) {
    DataDocumentSplit* split = splitOf(view);
    // A divider the user places is where the panes are wanted from now on.
    if (split == &top_) tableWidthOwed_.reset();
    if (split == &forCommands_) commandsHeightOwed_.reset();
    return split ? constrainSplitPosition(*split, proposed, int64_t(divider)) : proposed;
}

bool DataDocument::resizeSubviewsWithOldSize(SplitView& view, platform::GraphicsSize oldSize) {
    DataDocumentSplit* split = splitOf(view);
    if (!split) return false;
    resizeSubviewsWithOldSize(*split, oldSize);
    return true;
}

void DataDocument::splitViewDidResizeSubviews(SplitView& view) {
    // A drag's step: the splits inside follow the pane that changed.
    if (&view == top_.view.get()) forCommands_.view->adjustSubviews();
    splitViewDidResizeSubviews();
    if (view.dividerDrags() > 0) noteDividerPositions();
    if (dividerMoved_) dividerMoved_();
}

void DataDocument::layOutSplits() {
    // The full-screen layout shows the panes elsewhere: the splits keep
    // their panes as they were for the window it comes back to.
    if (closingScript_ || inFullScreenMode_) return;
    for (DataDocumentSplit* split : {&top_, &forLeft_, &forCommands_}) split->view->adjustSubviews();
    // The document keeps the dividers as the window shows them, dragged or not.
    if (firstLayoutFinished_) noteDividerPositions();
}

void DataDocument::keepPanesUsable() {
    for (DataDocumentSplit* split : {&top_, &forLeft_, &forCommands_}) split->view->setDelegate(this);
    top_.view->setMinimumSize(0, kTablePaneMinimum);
    top_.view->setMinimumSize(1, kGraphPaneMinimumWidth);
    forCommands_.view->setMinimumSize(0, kCommandPaneMinimum);
    forCommands_.view->setMinimumSize(1, kGraphPaneMinimumHeight);
    forLeft_.view->setMinimumSize(0, kLeftTopMinimum);
    forLeft_.view->setMinimumSize(1, kLeftBottomMinimum);
}

void DataDocument::finishFirstLayout() {
    if (firstLayoutFinished_) return;
    firstLayoutFinished_ = true;
    setResizeGraphWithTopSplitView(graphFollowsWindow_);
    if (dividersRestored_) return;
    dividersRestored_ = true;
    restoreDividerPositions(document_.layoutValue(kDividerPositionsKey));
    noteDividerPositions();
}

PropertyList DataDocument::dividerPositions() const {
    PropertyList positions = PropertyList::dictionary();
    const std::pair<const char*, const DataDocumentSplit*> splits[] = {
        {"Main", &top_}, {"Commands", &forCommands_}, {"Left", &forLeft_}};
    for (const auto& [name, split] : splits)
        if (split->view->dividerCount() > 0)
            positions.set(name, PropertyList::real(split->view->positionOfDivider(0)));
    return positions;
}

void DataDocument::noteDividerPositions() { document_.setLayoutValue(kDividerPositionsKey, dividerPositions()); }

void DataDocument::restoreDividerPositions(const PropertyList* stored) {
    if (!stored || !stored->isDictionary()) return;
    // A copy: the layout pass notes the positions it leaves in the document, over the stored ones.
    const PropertyList positions = *stored;
    layOutSplits();
    const std::pair<const char*, DataDocumentSplit*> splits[] = {
        {"Main", &top_}, {"Commands", &forCommands_}, {"Left", &forLeft_}};
    for (const auto& [name, split] : splits) {
        const PropertyList* value = positions.get(name);
        if (!value || !value->isNumber()) continue;
        const double p = value->asReal();
        if (!std::isfinite(p) || p < 0 || p > kFarthestPosition) continue;
        // Within the limits of the window it comes back in (a smaller screen
        // narrows the graph first, never a pane under its least size).
        split->view->setPosition(std::round(p), 0);
        if (split == &top_) forCommands_.view->adjustSubviews();
    }
    splitViewDidResizeSubviews();
    noteDividerPositions();
}
