// The refreshes the table owes the grid, the expression columns and the
// data sources: requests are coalesced into one run on the main run loop,
// and a caller that needs the result now performs a pending one at once.
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// One updater for all tables, empty until setFileColumnsUpdater is called.
DataDocumentTable::FileColumnsUpdater& fileColumnsUpdater() {
    static DataDocumentTable::FileColumnsUpdater updater;
    return updater;
}
}  // namespace

KRDataTableTool* DataDocumentTable::tool(const std::string& key) const {
    // Looked up with find, since indexing the map would add an empty entry for an unknown key.
    auto it = tools_.find(key);
    return it == tools_.end() ? nullptr : it->second.get();
}

// The table owns the tool. Setting a key again destroys the earlier tool, so references to it must
// not be kept; the tool given must not be null, as it is dereferenced on return.
KRDataTableTool& DataDocumentTable::setTool(const std::string& key, std::unique_ptr<KRDataTableTool> tool) {
    auto& slot = tools_[key];
    slot = std::move(tool);
    return *slot;
}

void DataDocumentTable::setFileColumnsUpdater(FileColumnsUpdater updater) {
    fileColumnsUpdater() = std::move(updater);
}

// The search is marked as changed on every call, but only the first call queues a run; later ones
// join it until it has been performed.
void DataDocumentTable::syncDataTable() {
    searchChanged();
    if (syncPending_) return;
    syncPending_ = true;
    syncToken_ = platform::RunLoop::main().performAfterDelay([this] { performDataTableSync(); },
                                                             platform::RunLoop::Clock::duration::zero(), this);
}

void DataDocumentTable::performDataTableSync() {
    if (!syncPending_) return;
    // Cleared before the work starts, so a request made during the refresh queues a new run
    // instead of being lost. The cancel below matters when a caller performs the sync directly:
    // the queued run is then no longer needed.
    syncPending_ = false;
    if (syncToken_) platform::RunLoop::main().cancel(syncToken_);
    syncToken_ = 0;
    recomputeNumberOfRows();
    applySearchIfNeeded();
    ++gridRefreshes_;
    gridNeedsRedraw_ = false;
    if (dataTableController_) {
        dataTableController_->tableNeedsToBeUpdated();
        updateDataTableView();
        dataTableController_->numberOfRowsMightHaveChanged();
    }
    for (AmbrelColumn* c : allColumns()) c->updateAllColumnMenus();
    notify(KRDocumentNotice::UpdateAllColumnMenus, [](KRDocumentListener& l) { l.updateAllColumnMenus(); });
    if (document_ && !document_->commandLine()) document_->updateAllOutOfDateMenus();
}

void DataDocumentTable::updateDataTableView() {
    if (dataTableController_) dataTableController_->updateTableContent(allColumns());
}

void DataDocumentTable::doubleClickedOnColumnForEditing(AmbrelColumn* column) {
    if (!column) return;
    if (document_) document_->openParameterDrawer();
    selectColumnInList(column);
}

void DataDocumentTable::updateColumnExpressions() {
    if (expressionsPending_) return;
    expressionsPending_ = true;
    expressionsToken_ = platform::RunLoop::main().performAfterDelay(
        [this] { performUpdateColumnExpressions(); }, platform::RunLoop::Clock::duration::zero(), this);
}

void DataDocumentTable::performUpdateColumnExpressions() {
    if (!expressionsPending_) return;
    expressionsPending_ = false;
    if (expressionsToken_) platform::RunLoop::main().cancel(expressionsToken_);
    expressionsToken_ = 0;
    bool any = false;
    // The update stands left of the or, so every column is updated even after one has reported a
    // change.
    for (AmbrelColumn* c : allColumns()) any = c->updateColumnExpression() || any;
    if (any) recomputeNumberOfRows();
    if (document_) document_->updateGraphicWhenPossible();
}

// Walks the columns in order with two stacks: the groups now open and those among them that are
// data sources. A column is offered just the sources that enclose it. With source group A around
// plain group B, a column in B sees A, and so does one after B's end; after A's end the list is
// empty.
void DataDocumentTable::updateDataSources() {
    std::vector<AmbrelColumn*> open;
    std::vector<AmbrelColumn*> sources;
    std::vector<AmbrelColumn*> changed;
    for (AmbrelColumn* c : allColumns()) {
        switch (c->collapserType()) {
            case 1:
                open.push_back(c);
                if (c->isDataSource()) sources.push_back(c);
                break;
            case 2:
                if (open.empty()) break;
                // The innermost open group is on the sources stack only if it is a source, and
                // then it is the last one there.
                if (!sources.empty() && sources.back() == open.back()) sources.pop_back();
                open.pop_back();
                break;
            default:
                if (c->updateBasedOnDataSources(sources)) changed.push_back(c);
        }
    }
    if (changed.empty()) return;
    columnsChanged(changed);
    syncDataTable();
}

void DataDocumentTable::checkTableConsistency() {
    if (!groupsAreBalanced()) VQMessageCenter::seriousErrorMessage("Unmatched column group in the data table");
    if (!hierarchyOutOfDate_) return;
    if (fileColumnsUpdater()) fileColumnsUpdater()(*this);
    // Cleared after the updater has run, so a mark set by the updater's own changes does not call
    // for another pass.
    hierarchyOutOfDate_ = false;
}

void DataDocumentTable::updateDataTableIfNeeded() {
    if (!gridNeedsRedraw_) return;
    gridNeedsRedraw_ = false;
    ++gridRefreshes_;
    if (dataTableController_) dataTableController_->redrawAllColumns();
}

void DataDocumentTable::redrawDataColumn(AmbrelColumn* column) {
    // A pending sync updates the whole grid anyway.
    if (syncPending_) return;
    const int64_t position = indexOfColumn(column);
    if (position == kNotFound) return;
    gridNeedsRedraw_ = true;
    if (dataTableController_) dataTableController_->redrawColumn(position);
}
