/*
 * Keeps the table's entries as one flat list, in which a group is a start entry and an end entry
 * around its members, and answers lookups by position, pointer, serial number and name from it.
 * Name lookups for a dependency go from the nearest group outwards. The list controller calls back
 * into the table as its delegate, so removals and undo steps begun in the list take the table's
 * own paths. The document is optional, and its undo manager is reached through it, so steps must
 * be dropped before the document is let go.
 */
#include "app/Model/DataTable/DataDocumentTable.h"

#include "platform/Pasteboard/Pasteboard.h"

#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedColumns.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using datatable::asColumn;

DataDocumentTable::DataDocumentTable(KRDocumentLink* document) : document_(document) {
    KRComputedColumns::registerKinds();
    KRLinkedColumns::registerKinds();
    // A static's initialiser runs once per process, so the updater is set with the first table and
    // not again for later ones.
    static const bool fileColumns = [] {
        setFileColumnsUpdater([](DataDocumentTable& table) { KRDataColumnGroupFromFile::updateFileColumns(table); });
        return true;
    }();
    (void)fileColumns;
    KRGroupDataLink::install();
    columnController_ = VQDraggableViewsController::initWithDelegate(this);
    rowNumberColumn_ = KRDataColumnNumber::createEmptyFor(document);
    // Added to the empty list, so it gets position 0. The selection, grouping and kind changes
    // rely on that when they leave out position 0.
    columnController_->addControllerToEnd(rowNumberColumn_);
}

// Scheduled work and undo steps refer to this table, so both go before its members do. Columns are
// shared and may outlive the table, which is why their document is cleared, and the list
// controller loses its pointer back.
DataDocumentTable::~DataDocumentTable() {
    cancelScheduledWork();
    if (platform::UndoManager* undo = undoManager()) undo->removeAllActionsWithTarget(this);
    for (AmbrelColumn* c : allColumns()) c->setDocument(nullptr);
    columnController_->setDelegate(nullptr);
}

void DataDocumentTable::cancelScheduledWork() {
    if (syncToken_) platform::RunLoop::main().cancel(syncToken_);
    if (expressionsToken_) platform::RunLoop::main().cancel(expressionsToken_);
    if (exportTimer_) platform::RunLoop::main().cancel(exportTimer_);
    // A token of 0 means nothing is scheduled. The pending flags are cleared with the tokens, so
    // the two keep telling the same story.
    syncToken_ = expressionsToken_ = exportTimer_ = 0;
    syncPending_ = expressionsPending_ = false;
}

void DataDocumentTable::setDocument(KRDocumentLink* document) {
    if (document == document_) return;
    if (!document) {
        cancelScheduledWork();
        // Must come before document_ changes: undoManager() goes through it and would give null
        // afterwards, leaving steps for this table with the old document.
        if (platform::UndoManager* undo = undoManager()) undo->removeAllActionsWithTarget(this);
    }
    document_ = document;
    // Each column holds its own pointer to the document, so all of them have to follow the
    // table's.
    for (AmbrelColumn* c : allColumns()) c->setDocument(document);
    clearColumnCache();
}

// Null without a document, so callers check the result before they use it.
platform::UndoManager* DataDocumentTable::undoManager() const {
    return document_ ? document_->documentUndoManager() : nullptr;
}

// A table without a document may be changed; just a read-only document forbids it.
bool DataDocumentTable::allowChange() { return !document_ || !document_->isReadOnly(); }

void DataDocumentTable::registerUndo(std::function<void(DataDocumentTable&)> step) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    // The table is the target, which lets its steps be removed together by that target. Without an
    // undo manager the step is dropped and the change itself still stands.
    undo->registerUndoWithTarget(this, [this, step = std::move(step)] { step(*this); });
}

void DataDocumentTable::setActionName(const std::string& name) {
    // Undo steps call the table's methods again, and those may set names of their own; ignoring
    // them keeps the name of the user's action.
    if (platform::UndoManager* undo = undoManager(); undo && !undo->isUndoing() && !undo->isRedoing())
        undo->setActionName(name);
}

void DataDocumentTable::notify(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) {
    if (document_) document_->sendNotice(notice, send);
}

// ---- the column list ------------------------------------------------------------------

int64_t DataDocumentTable::numberOfColumns() { return columnController_->numberOfControllers(); }

// Group starts and ends and the row number column are included. The result is a separate vector,
// so the list may change while a caller walks it.
std::vector<AmbrelColumn*> DataDocumentTable::allColumns() {
    std::vector<AmbrelColumn*> out;
    out.reserve(columnController_->controllers().size());
    for (const auto& e : columnController_->controllers())
        if (AmbrelColumn* c = asColumn(e.get())) out.push_back(c);
    return out;
}

// Gives whatever column object stands there, group starts and ends too; columnNumber() is the
// stricter one.
AmbrelColumn* DataDocumentTable::entryAt(int64_t position) {
    if (position < 0 || position >= numberOfColumns()) return nullptr;
    return asColumn(columnController_->controllers()[size_t(position)].get());
}

AmbrelColumn* DataDocumentTable::columnNumber(int64_t position) {
    // The not-found index is tested here, before the upper bound, so that passing on a failed
    // search gives null without a message; another position past the end posts one.
    if (position < 0 || position == kNotFound) return nullptr;
    if (position >= numberOfColumns()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    AmbrelColumn* c = entryAt(position);
    // A group's start or end is no data column, so its position gives null, without a message.
    return c && c->collapserType() == 0 ? c : nullptr;
}

AmbrelColumn* DataDocumentTable::groupAtColumnNumber(int64_t position) {
    AmbrelColumn* c = entryAt(position);
    if (!c || c->collapserType() != 1) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    return c;
}

int64_t DataDocumentTable::indexOfColumn(const AmbrelColumn* column) {
    if (!column) return kNotFound;
    // Compared as entries, without a cast per entry: asked once per column
    // of a change, it runs over tables of tens of thousands of columns.
    const VQDraggableEntry* entry = column;
    const auto& list = columnController_->controllers();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == entry) return int64_t(i);
    return kNotFound;
}

std::optional<int64_t> DataDocumentTable::locationOfColumn(const KRColumnLink* column) {
    if (!column) return std::nullopt;
    const auto& list = columnController_->controllers();
    // Both sides are compared as KRColumnLink pointers. An entry that is no column casts to null,
    // which cannot match because a null column was turned away above.
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<const KRColumnLink*>(asColumn(list[i].get())) == column) return int64_t(i);
    return std::nullopt;
}

// Gives a share in the ownership for a plain pointer, so a holder can keep the column alive after
// the list lets it go.
DataDocumentTable::ColumnPtr DataDocumentTable::sharedColumn(const AmbrelColumn* column) {
    for (const auto& e : columnController_->controllers())
        if (asColumn(e.get()) == column) return std::dynamic_pointer_cast<AmbrelColumn>(e);
    return nullptr;
}

AmbrelColumn* DataDocumentTable::columnWithSerialNumber(int64_t serial) {
    AmbrelColumn* found = nullptr;
    int matches = 0;
    // The walk goes on after a match in order to count them. When two columns have the number, a
    // message is posted and the later one is returned.
    for (AmbrelColumn* c : allColumns()) {
        if (c->hasColumnSerialNumber() && c->columnSerialNumber() == serial) {
            found = c;
            ++matches;
        }
    }
    if (matches > 1) VQMessageCenter::seriousErrorMessage("Two columns with the same serial number.");
    return found;
}

std::vector<AmbrelColumn*> DataDocumentTable::dataColumnsFromIndexSet(const IndexSet& positions) {
    std::vector<AmbrelColumn*> out;
    for (int64_t p : positions)
        if (AmbrelColumn* c = entryAt(p)) out.push_back(c);
    return out;
}

AmbrelColumn* DataDocumentTable::columnWithName(const std::string& name) {
    // Built at the first question and kept until clearColumnCache(). It holds plain pointers and
    // copies of the names, so it must be cleared when a column leaves or is renamed.
    if (!nameCache_) {
        nameCache_.emplace();
        for (AmbrelColumn* c : allColumns()) {
            if (c->collapserType() != 0) continue;
            auto n = c->name();
            // emplace() does not replace an entry, so of two columns with the same name the first
            // in the list is found.
            if (n && !n->empty()) nameCache_->emplace(*n, c);
        }
    }
    auto it = nameCache_->find(name);
    return it == nameCache_->end() ? nullptr : it->second;
}

void DataDocumentTable::clearColumnCache() {
    nameCache_.reset();
    // The same changes that make the names old also affect which group a column belongs to.
    hierarchyOutOfDate_ = true;
}

std::map<std::string, AmbrelColumn*> DataDocumentTable::columnsByNameAllowStrings(bool allowStrings) {
    std::map<std::string, AmbrelColumn*> out;
    // Counts the groups around the current entry, since just the top level is wanted: a start,
    // column "a", an end and column "b" give "b" alone. The depth stops at 0, so a stray end does
    // not hide what follows.
    int64_t depth = 0;
    for (AmbrelColumn* c : allColumns()) {
        if (c->collapserType() == 1) ++depth;
        if (c->collapserType() == 2) depth = depth > 0 ? depth - 1 : 0;
        if (c->collapserType() != 0 || depth > 0 || !datatable::hasValues(*c)) continue;
        if (c->isStringColumn() && !allowStrings) continue;
        auto n = c->name();
        if (n && !n->empty()) out.emplace(*n, c);
    }
    return out;
}

// Visits columns from the asker's own group outwards. The name lookups that use it take the first
// match, so this order decides which of several columns with one name is meant.
void DataDocumentTable::forEachColumnVisibleFrom(const KRDependencyBase* asker,
                                                 const std::function<void(AmbrelColumn*)>& visit) {
    auto offer = [&](AmbrelColumn* c) {
        if (c && c->collapserType() == 0) visit(c);
    };
    const AmbrelColumn* self = dynamic_cast<const AmbrelColumn*>(asker);
    // An asker that is no column, or one that is not in this table, has no parents and is offered
    // the whole table.
    const int64_t at = self ? indexOfColumn(self) : kNotFound;
    std::vector<AmbrelColumn*> parents = at == kNotFound ? std::vector<AmbrelColumn*>() : allParentsFor(self);
    // Its own group with everything nested in it; the whole table at the top level.
    if (parents.empty()) {
        for (AmbrelColumn* c : allColumns()) offer(c);
        return;
    }
    // The last parent is the nearest group. With three parents the loop after this visits indexes
    // 1 and 0, from near to far.
    for (int64_t p : columnsInsideCollapser(parents.back())) offer(entryAt(p));
    // Then the direct members of each enclosing group, nearest first, and the top level.
    for (size_t i = parents.size() - 1; i-- > 0;)
        for (AmbrelColumn* c : columnsAtLevel(parents[i])) offer(c);
    int64_t depth = 0;
    for (AmbrelColumn* c : allColumns()) {
        // The depth is raised for each start, nested or not. A start at the top level gets past
        // this line, but the depth is 1 by then, so the test below does not offer it.
        if (c->collapserType() == 1 && depth++ > 0) continue;
        if (c->collapserType() == 2) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (depth == 0) offer(c);
    }
}

namespace {
bool offeredByName(AmbrelColumn& c, bool allowStrings) {
    return datatable::hasValues(c) && (allowStrings || !c.isStringColumn());
}
}  // namespace

std::vector<std::pair<std::string, KRColumnLink*>> DataDocumentTable::columnsByNameVisibleFromAllowStrings(
    const KRDependencyBase* asker, bool allowStrings) {
    std::vector<std::pair<std::string, KRColumnLink*>> out;
    // Keeps the first column of each name, which is the nearest one; farther columns with that
    // name are hidden by it.
    std::set<std::string> seen;
    forEachColumnVisibleFrom(asker, [&](AmbrelColumn* c) {
        // Tested before the name is noted, so a text column that is not wanted does not hide a
        // number column of the same name farther out.
        if (!offeredByName(*c, allowStrings)) return;
        auto n = c->name();
        if (n && !n->empty() && seen.insert(*n).second) out.emplace_back(*n, c);
    });
    return out;
}

KRColumnLink* DataDocumentTable::columnVisibleFromWithName(const KRDependencyBase* asker, const std::string& name,
                                                           bool allowStrings) {
    // Only the columns of that name are asked their kind.
    AmbrelColumn* found = nullptr;
    if (name.empty()) return nullptr;
    forEachColumnVisibleFrom(asker, [&](AmbrelColumn* c) {
        // The walk cannot be stopped from here, so after a match the remaining visits return at
        // once. The first match is the nearest, which agrees with the list of names above.
        if (found) return;
        auto n = c->name();
        if (n && *n == name && offeredByName(*c, allowStrings)) found = c;
    });
    return found;
}

std::vector<std::pair<std::string, KRColumnLink*>> DataDocumentTable::namesVisibleFrom(const KRDependencyBase* asker) {
    std::vector<std::pair<std::string, KRColumnLink*>> out;
    std::set<std::string> seen;
    // No test of kind here: a nearer column takes the name even if it has no values to offer.
    forEachColumnVisibleFrom(asker, [&](AmbrelColumn* c) {
        auto n = c->name();
        if (n && !n->empty() && seen.insert(*n).second) out.emplace_back(*n, c);
    });
    return out;
}

// ---- the list's owner -----------------------------------------------------------------

bool DataDocumentTable::answersListOperation(VQListDelegateOperation operation) const {
    // The list asks here which calls its delegate answers. The default is no, so a newly handled
    // operation has to be added to these cases.
    switch (operation) {
        case VQListDelegateOperation::EntriesMovedFromTo:
        case VQListDelegateOperation::AllowChange:
        case VQListDelegateOperation::ControllerRemoveController:
        case VQListDelegateOperation::ReplacedEntry:
        case VQListDelegateOperation::DocumentUndoManager:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::HitSpaceBar:
        case VQListDelegateOperation::ControllerForDragAndDrop:
            return true;
        default:
            return false;
    }
}

void DataDocumentTable::hitSpaceBarInController(VQDraggableViewsController&) {
    platform::NotificationCenter::defaultCenter().post(kToggleQuickLookNotification, this);
}

namespace {
DataDocumentTable::AddressDropMaker& addressDropMaker() {
    // One maker serves all tables. As a static inside a function it is made at first use, so
    // setting it does not depend on the start-up order of other globals.
    static DataDocumentTable::AddressDropMaker maker;
    return maker;
}
}  // namespace

void DataDocumentTable::setAddressDropMaker(AddressDropMaker maker) { addressDropMaker() = std::move(maker); }

std::vector<DataDocumentTable::ColumnPtr> DataDocumentTable::columnsForDroppedAddress(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    // A text of blanks, no maker set or a read-only document each give no columns, and the drop
    // then adds nothing.
    if (first == std::string::npos || !addressDropMaker() || (document_ && document_->isReadOnly())) return {};
    // Both ends are included, hence the + 1: in " ab " first is 1 and last is 2, a length of 2.
    const std::string address = text.substr(first, last - first + 1);
    // One address, nothing else: no line breaks or blanks inside.
    if (address.find_first_of(" \t\r\n") != std::string::npos) return {};
    // rfind() with position 0 tests just the start of the text. The comparison is exact, so a
    // scheme in capitals is not taken.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return {};
    return addressDropMaker()(document_, address);
}

std::vector<VQEntryPtr> DataDocumentTable::controllerForDragAndDrop(VQDraggableViewsController&,
                                                                    const VQViewListDrop& drop) {
    std::vector<VQEntryPtr> entries;
    if (!drop.pasteboard) return entries;
    const std::optional<std::string> text = drop.pasteboard->stringForType(platform::Pasteboard::kStringType);
    if (!text) return entries;
    for (const ColumnPtr& column : columnsForDroppedAddress(*text)) entries.push_back(column);
    return entries;
}

VQEntryPtr DataDocumentTable::controllerForPropertyList(VQDraggableViewsController&,
                                                        const VQEntryDescription& description) {
    return datatable::columnFromSnapshot(description, document_);
}

void DataDocumentTable::removeEntryFromViewController(const VQEntryPtr&, VQDraggableViewsController&) {}

void DataDocumentTable::entriesMovedFromTo(VQDraggableViewsController&, const std::vector<int32_t>&,
                                           const std::vector<int32_t>&) {
    // A move made by the user needs the follow-up for a changed list; while changingList_ is set
    // it is left out here.
    if (!changingList_) afterColumnListChanged();
}

bool DataDocumentTable::controllerRemoveController(VQDraggableViewsController& controller, const VQEntryPtr& entry) {
    if (&controller != columnController_.get()) return false;
    AmbrelColumn* c = asColumn(entry.get());
    // The answer is true although nothing is taken out, so the row number column keeps its place.
    if (!c || c->isRowNumberColumn()) return true;
    int64_t at = indexOfColumn(c);
    // Removal takes the table's own path, with the same argument for undo, instead of being done
    // by the list.
    if (at != kNotFound) takeColumnAt(at, true);
    return true;
}

// The list's own steps (moves, property changes) are kept with the table as
// their target, so that they go with the table's other steps when it leaves
// its document.
void DataDocumentTable::undoForDragControllerActionArgument(VQDraggableViewsController& controller,
                                                            const std::string& action,
                                                            const VQListUndoArgument& argument) {
    if (&controller != columnController_.get()) return;
    // The action and its argument are copied into the step, which outlives this call. The
    // controller is reached through the table when the step runs.
    registerUndo([action, argument](DataDocumentTable& t) { t.columnController_->performListAction(action, argument); });
}

// Start and end must come in pairs around one user action, as the document is told of both.
void DataDocumentTable::userActionStartedForDragController(VQDraggableViewsController&) {
    if (document_) document_->startingAnUndoStream();
}

void DataDocumentTable::userActionEndedForDragController(VQDraggableViewsController&) {
    if (document_) document_->endingAnUndoStream();
}

// ---- fonts ----------------------------------------------------------------------------

std::shared_ptr<const platform::GraphicsFont> DataDocumentTable::tableFont() {
    // Made once and shared by all tables.
    static const std::shared_ptr<const platform::GraphicsFont> font = platform::GraphicsFont::userFont(11);
    return font;
}

std::shared_ptr<const platform::GraphicsFont> DataDocumentTable::boldTableFont() {
    // Derived from the plain font, so the two match in face and size. Without a plain font this is
    // null, and being static it stays null for the life of the process.
    static const std::shared_ptr<const platform::GraphicsFont> font =
        tableFont() ? tableFont()->convertTraits(true, false) : nullptr;
    return font;
}
