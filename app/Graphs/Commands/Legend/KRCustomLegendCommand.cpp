// The custom legend: its entry list, the rows the entries give, the stored
// form with the older "Color Legend" converted, undo keys and selection.
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"

#include <charconv>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntrySources.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using PL = platform::PropertyList;

namespace {

// Heads the undo key of an entry, followed by its place counted from 0: "Line-0" is the first
// entry. findKeyFor writes such keys and targetForKey reads them.
constexpr std::string_view kLinePrefix = "Line-";

// One row of an entry as the legend frame lists it.
class SubEntry : public KRLegendItem {
public:
    // The row keeps a reference to its entry and a pointer to the legend's click list, so it must
    // not outlive either of them.
    SubEntry(KRCustomLegendCommandEntry& entry, int64_t index, std::vector<KRClickRegion>* clicks)
        : entry_(entry), index_(index), clicks_(clicks) {
        // This call also fills responsible_, so it stands in the body: in the initializer list it
        // would run before responsible_ gets its nullptr, which would then wipe the result.
        name_ = entry.nameForLegend(index, &responsible_);
    }
    std::string legendName() const override { return name_; }
    KRDependencyBase* legendDoubleClickController() const override { return responsible_; }
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo*, double scale,
                                                   const PL&) override {
        // The icon's click regions go into the list shared by the legend's rows, which
        // computeDrawingObjectForScale hands on once the drawing is done.
        std::shared_ptr<VQDrawingBasic> icon = entry_.imageForLegend(index_, rect, scale, clicks_);
        if (!icon) return nullptr;
        // The caller expects a group: an icon that already is one is returned as it stands,
        // another is wrapped in a group of one, and no icon gives no group.
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(icon)) return group;
        auto group = VQDrawingGroup::createWithCapacity(1);
        group->addObject(icon);
        return group;
    }

private:
    KRCustomLegendCommandEntry& entry_;
    int64_t index_;
    std::vector<KRClickRegion>* clicks_;
    std::string name_;
    KRInputController* responsible_ = nullptr;
};

}  // namespace

// The entry list is not made here but in finishConnections, which is why the methods below allow
// for a null entries_.
KRCustomLegendCommand::KRCustomLegendCommand() = default;

// The list holds this legend as its delegate. Clearing that keeps a list that is still held
// elsewhere from calling a destroyed legend.
KRCustomLegendCommand::~KRCustomLegendCommand() {
    if (entries_) entries_->setDelegate(nullptr);
}

void KRCustomLegendCommand::finishConnections() {
    // A second call keeps the list, and with it the entries, that the first one made. The list is
    // there before the base class finishes its own connections.
    if (!entries_) entries_ = VQDraggableViewsController::initWithDelegate(this);
    KRLegendCommand::finishConnections();
}

// ---- the entries ----

std::vector<KRCustomLegendCommand::EntryPtr> KRCustomLegendCommand::entries() const {
    // The result is a vector of its own, so a caller can walk through it while the list itself
    // changes. Before the list exists it is empty.
    return entries_ ? VQEntriesOfType<KRCustomLegendCommandEntry>(entries_.get()) : std::vector<EntryPtr>();
}

// The names are those stored under an entry's "Type". A name that matches none of the tests, the
// empty one included, gives a variable entry; controllerForPropertyList relies on this for an
// entry stored without a type.
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::createEntryForType(const std::string& type,
                                                                          KRCustomLegendCommand* legend) {
    using E = KRCustomLegendCommandEntry;
    if (type == "Command") return E::createNewFor<KRCustomLegendCommandEntryCommand>(legend);
    if (type == "Marker") return E::createNewFor<KRCustomLegendCommandEntryMarker>(legend);
    if (type == "Color") return E::createNewFor<KRCustomLegendCommandEntryColor>(legend);
    if (type == "Pattern") return E::createNewFor<KRCustomLegendCommandEntryPattern>(legend);
    if (type == "Title") return E::createNewFor<KRCustomLegendCommandEntryTitle>(legend);
    return E::createNewFor<KRCustomLegendCommandEntryVariable>(legend);
}

// The number of controllers is the place after the last one, so the entry goes to the end. It
// makes its connections once it is in the list. Callers open the undo stream around this and
// report the change afterwards.
void KRCustomLegendCommand::appendEntry(const EntryPtr& entry) {
    entries_->insertControllerIntoPositionRecordUndo(entry, entries_->numberOfControllers(), true);
    entry->establishDependencyConnections();
}

// The cards are laid out later, from the run loop, and calls made before then share one refresh,
// so several reports in a row cost little.
void KRCustomLegendCommand::reportChange() {
    entryChanged(nullptr);
    // The cards follow the list (their numbers), where they are shown.
    refreshEntryViews();
}

// Gives null, with nothing changed, before the list exists or when the document is read-only; a
// legend without a document can still take an entry. The change is reported after the undo stream
// is closed, as in removeLine.
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addEntryOfType(const std::string& type) {
    KRDocumentLink* doc = document();
    if (!entries_ || (doc && doc->isReadOnly())) return nullptr;
    startingAnUndoStream();
    EntryPtr entry = createEntryForType(type, this);
    appendEntry(entry);
    adjustView();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Entry");
    endingAnUndoStream();
    reportChange();
    return entry;
}

std::vector<std::string> KRCustomLegendCommand::storedReferenceProblems() {
    std::vector<std::string> problems = KRLegendCommand::storedReferenceProblems();
    int64_t place = 0;
    for (const EntryPtr& entry : entries()) {
        // The place counts from 1 and advances before the null test, so the number in the message
        // stays the entry's place in the list. A problem of the second entry starts with "its
        // entry 2".
        ++place;
        if (!entry) continue;
        for (const std::string& problem : KRStoredReferenceProblemsOf(*entry))
            problems.push_back("its entry " + std::to_string(place) + " " + problem);
    }
    return problems;
}

KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addCommmandEntry() { return addEntryOfType("Command"); }
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addMarkerEntry() { return addEntryOfType("Marker"); }
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addColorEntry() { return addEntryOfType("Color"); }
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addVariableEntry() { return addEntryOfType("Variable"); }
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addPatternEntry() { return addEntryOfType("Pattern"); }
KRCustomLegendCommand::EntryPtr KRCustomLegendCommand::addTitleEntry() { return addEntryOfType("Title"); }

void KRCustomLegendCommand::removeLine(KRCustomLegendCommandEntry& entry) {
    if (!entries_) return;
    const int64_t at = entries_->indexOfController(&entry);
    // An entry that is not in this list is ignored. Both checks are needed, because the place is
    // used as an index on the next line.
    if (at < 0 || at == VQDraggableViewsController::kNotFound) return;
    // This pointer keeps the entry alive until the end of the method. The list may hold the last
    // other reference to it, and the steps after the removal still use it.
    const EntryPtr keep = entries()[size_t(at)];
    startingAnUndoStream();
    // The entry stops being a supplier of the legend before it leaves the list, and loses its
    // document afterwards. addedEntryToController sets up both again when undo puts the entry
    // back.
    disconnectAsSupplier(keep.get());
    entries_->removeControllerRecordUndo(keep, true);
    keep->setDocument(nullptr);
    adjustView();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove Entry");
    endingAnUndoStream();
    reportChange();
}

void KRCustomLegendCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // These strings must match the actions given to the pop-up items and buttons letter for
    // letter, "addCommmandEntry:" included. An action that differs falls through to the base class
    // and adds nothing here.
    static const std::vector<std::pair<std::string, std::string>> adds = {
        {"addCommmandEntry:", "Command"}, {"addMarkerEntry:", "Marker"},   {"addColorEntry:", "Color"},
        {"addVariableEntry:", "Variable"}, {"addPatternEntry:", "Pattern"}, {"addTitleEntry:", "Title"}};
    for (const auto& [name, type] : adds)
        if (action == name) {
            addEntryOfType(type);
            return;
        }
    KRLegendCommand::performAction(action, sender);
}

// ---- rows ----

int64_t KRCustomLegendCommand::numberOfLegendEntries() const {
    int64_t n = 0;
    // A negative count is taken as 0, so counts of 3, -1 and 2 give 5. This agrees with
    // controllersByColumn, whose loop makes no row for a negative count.
    for (const EntryPtr& entry : entries()) n += std::max<int64_t>(0, entry->numberOfLegendEntries());
    return n;
}

// Builds one SubEntry for each row of each entry, in list order, and spreads them over the
// columns. The rows refer to the entries and to iconClicks_, so the result is meant for use while
// the legend and its entries stay as they are.
std::vector<KRLegendCommand::Column> KRCustomLegendCommand::controllersByColumn() const {
    std::vector<Element> rows;
    for (const EntryPtr& entry : entries()) {
        const int64_t n = entry->numberOfLegendEntries();
        for (int64_t i = 0; i < n; ++i) rows.push_back({std::make_shared<SubEntry>(*entry, i, &iconClicks_)});
    }
    std::vector<Column> columns = spreadOverColumns(rows, numberOfColumns(), 1);
    // Without rows the frame is still drawn, empty.
    if (columns.empty()) columns.resize(static_cast<size_t>(numberOfColumns()));
    return columns;
}

std::shared_ptr<VQDrawingGroup> KRCustomLegendCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                   KRDrawingScratch& scratch) {
    // The rows add to this list while the base class draws. It is emptied first so that regions
    // left from another pass are not reported with this drawing.
    iconClicks_.clear();
    std::shared_ptr<VQDrawingGroup> drawn = KRLegendCommand::computeDrawingObjectForScale(info, scratch);
    // This has to follow the base class's drawing, since the icons' regions are not known until
    // the rows have been drawn.
    scratch.regions.doubleClick.insert(scratch.regions.doubleClick.end(), iconClicks_.begin(), iconClicks_.end());
    iconClicks_.clear();
    return drawn;
}

// ---- storage ----

PL KRCustomLegendCommand::propertyList(const PL& saveInformation) {
    PL list = KRLegendCommand::propertyList(saveInformation);
    // A base result that is not a dictionary has no place for the entries and is returned
    // unchanged.
    if (!list.isDictionary() || !entries_) return list;
    PL stored = PL::array();
    // The array follows the list's order, which is the order in which the rows appear and in which
    // reading builds the entries again.
    for (const EntryPtr& entry : entries()) stored.push(entry->propertyList(saveInformation));
    list.set("Entries", std::move(stored));
    return list;
}

// Turns a stored "Color Legend" into a "Custom Legend" with one variable entry and returns other
// input unchanged. For example, "Legend Name" A and "Color Scheme" B become "Legend Title" A and
// an entry whose "Variable" has the type "Color Scheme" and the location B. The work is done on a
// copy, so the old keys stay in it beside the new ones.
PL KRCustomLegendCommand::convertColorLegend(const PL& stored) {
    const PL* type = stored.isDictionary() ? stored.get("Type") : nullptr;
    if (!type || !type->isString() || type->asString() != "Color Legend") return stored;
    PL list = stored;
    list.set("Type", PL::string("Custom Legend"));
    // A key the old legend lacks is left out, so its setting keeps the default.
    for (const auto& [from, to] : {std::pair{"Legend Name", "Legend Title"}, std::pair{"Column Width", "Width"},
                                   std::pair{"Border", "Border Style"}})
        if (const PL* value = stored.get(from)) {
            list.set(to, *value);
        } else {
            // The copy may already hold a value under the new name; it is dropped, so that just
            // the old key decides the setting.
            list.remove(to);
        }
    PL variable = PL::dictionary();
    variable.set("Type", PL::string("Color Scheme"));
    if (const PL* scheme = stored.get("Color Scheme")) variable.set("Location", *scheme);
    PL entry = PL::dictionary();
    entry.set("Type", PL::string("Variable"));
    // Without a stored scheme the entry is still made, but it gets no "Variable" and so keeps its
    // own default.
    if (stored.get("Color Scheme")) entry.set("Variable", std::move(variable));
    PL entries = PL::array();
    entries.push(std::move(entry));
    list.set("Entries", std::move(entries));
    return list;
}

void KRCustomLegendCommand::fillFromPropertyListDataFile(const PL& stored, VQDataStorage* file) {
    // Returning here leaves the settings and the entries untouched.
    if (!stored.isDictionary()) {
        VQMessageCenter::addMessage("A stored custom legend is not a dictionary; it keeps its defaults.");
        return;
    }
    // The conversion comes first, because the check, the base class and the reading of the entries
    // below all look for the new key names.
    PL list = convertColorLegend(stored);
    // Values of the wrong kind are taken out of the list before the base class reads it, so the
    // settings concerned fall back to their defaults and the rest is still read.
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, list);
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored custom legend has settings that cannot be read (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    KRLegendCommand::fillFromPropertyListDataFile(list, file);
    const PL* stored_entries = list.get("Entries");
    // A legend stored without any "Entries" is accepted silently; the message is for a value that
    // is there but is not an array.
    if (stored_entries && !stored_entries->isArray())
        VQMessageCenter::addMessage("The entries of a stored custom legend are not a list; it has none.");
    if (entries_) {
        // The present entries let go of the document before the list is filled anew.
        for (const EntryPtr& entry : entries()) entry->setDocument(nullptr);
        PL kept = PL::array();
        if (stored_entries && stored_entries->isArray()) {
            for (const PL& one : stored_entries->asArray()) {
                if (one.isDictionary()) {
                    // One damaged entry costs only itself: the others keep their order and move
                    // up. Of three entries with a damaged second, the third becomes the second.
                    kept.push(one);
                } else {
                    VQMessageCenter::addMessage("A stored custom legend entry is not a dictionary; it is left out.");
                }
            }
        }
        // The list is filled even when nothing was kept, so a legend stored without entries ends
        // up with none.
        entries_->fillFromPropertyList(kept);
    }
    adjustView();
}

VQEntryPtr KRCustomLegendCommand::controllerForPropertyList(VQDraggableViewsController&,
                                                            const VQEntryDescription& description) {
    const PL* type = description.plist.isDictionary() ? description.plist.get("Type") : nullptr;
    // The entry's class must be settled before its settings are read, so the type is looked up
    // first. A type that is absent or not a string is passed as an empty name, which gives a
    // variable entry.
    EntryPtr entry = createEntryForType(type && type->isString() ? type->asString() : std::string(), this);
    entry->setFromPropertyList(description.plist);
    return entry;
}

// ---- undo keys ----

std::optional<std::string> KRCustomLegendCommand::findKeyFor(const KRDependencyBase& object) {
    const std::vector<EntryPtr> all = entries();
    // The key names a place and not a particular entry: the third entry is "Line-2", and after a
    // move the same key can mean another one.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &object) return std::string(kLinePrefix) + std::to_string(i);
    return KRLegendCommand::findKeyFor(object);
}

KRDependencyBase* KRCustomLegendCommand::targetForKey(const std::string& key) {
    // The base class is asked first, so a key it knows is not tried as an entry's.
    if (KRDependencyBase* found = KRLegendCommand::targetForKey(key)) return found;
    if (key.compare(0, kLinePrefix.size(), kLinePrefix) != 0) return nullptr;
    int64_t n = 0;
    const char* digits = key.data() + kLinePrefix.size();
    const auto [end, error] = std::from_chars(digits, key.data() + key.size(), n);
    // Text that gives no number, as in "Line-x", counts as 0 and leads to the first entry, as does
    // a number too large for n. Digits followed by other text are read up to that text.
    if (error != std::errc() || end == digits) n = 0;
    const std::vector<EntryPtr> all = entries();
    // With an empty list even place 0 is out of range, so the message and the null result cover
    // that case too.
    if (n < 0 || n >= static_cast<int64_t>(all.size())) {
        VQMessageCenter::addMessage(std::string(kIndexOutOfRange));
        return nullptr;
    }
    return all[size_t(n)].get();
}

void KRCustomLegendCommand::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                                const VQListUndoArgument& argument) {
    // The list's own undo step is packed into a property list and recorded as an operation of the
    // legend. On undo it comes back through performOperation and the table below to
    // sendToController, which carries it out on the list.
    recordUndoFor(*this, "sendToController:", KRConstantRows::undoRecord(action, argument));
}

void KRCustomLegendCommand::sendToController(const PL& record) {
    if (entries_) KRConstantRows::perform(*entries_, record);
}

namespace {
const KROperationTable<KRCustomLegendCommand>& entryOperations() {
    // One table serves all custom legends, which is why its functions get the legend as an
    // argument and capture nothing.
    static const KROperationTable<KRCustomLegendCommand> table{
        {"sendToController:", [](KRCustomLegendCommand& self, const PL& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

bool KRCustomLegendCommand::answersOperation(const std::string& operation) const {
    // This asks the same table and then the same base class as performOperation. The two must stay
    // alike, or an operation could be promised and not carried out.
    return entryOperations().contains(operation) || KRLegendCommand::answersOperation(operation);
}

bool KRCustomLegendCommand::performOperation(const std::string& operation, const PL& argument) {
    return entryOperations().perform(*this, operation, argument) || KRLegendCommand::performOperation(operation, argument);
}

// ---- document and selection ----

void KRCustomLegendCommand::setDocument(KRDocumentLink* document) {
    // The entries get the document before the legend itself does. They are connected as suppliers
    // only for a real document; with null they just let go of the old one.
    for (const EntryPtr& entry : entries()) {
        entry->setDocument(document);
        if (document) connectAsSupplier(entry.get());
    }
    selection_.follow(document);
    KRLegendCommand::setDocument(document);
}

void KRCustomLegendCommand::establishDependencyConnections() {
    // The legend's own connections are made before those of its entries.
    KRLegendCommand::establishDependencyConnections();
    for (const EntryPtr& entry : entries()) entry->establishDependencyConnections();
}

void KRCustomLegendCommand::drawingCommandsWereReordered() {
    KRLegendCommand::drawingCommandsWereReordered();
    for (const EntryPtr& entry : entries()) entry->drawingCommandsWereReordered();
}

void KRCustomLegendCommand::selectionInside(VQDraggableViewsController&) { selection_.selectionStarted(); }

// ---- the entry list's delegate ----

bool KRCustomLegendCommand::answersListOperation(VQListDelegateOperation operation) const {
    // What the card list already answers stays answered; the cases below add the operations that
    // this legend handles itself.
    if (KRCardList::answersListOperation(operation)) return true;
    switch (operation) {
        case VQListDelegateOperation::EntriesWereAddedCreated:
        case VQListDelegateOperation::AddedEntry:
        case VQListDelegateOperation::EntriesWereRemoved:
        case VQListDelegateOperation::EntriesMoved:
        case VQListDelegateOperation::CanRemoveEntries:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded:
        case VQListDelegateOperation::SelectionInside:
        case VQListDelegateOperation::StartingASelect: return true;
        default: return false;
    }
}

// Undoes the document and supplier links of an entry that leaves the list. Entries of another
// class are passed over.
void KRCustomLegendCommand::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto legendEntry = std::dynamic_pointer_cast<KRCustomLegendCommandEntry>(entry)) {
        disconnectAsSupplier(legendEntry.get());
        legendEntry->setDocument(nullptr);
    }
}

void KRCustomLegendCommand::entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& added,
                                                                              VQDraggableViewsController&,
                                                                              bool created) {
    // Entries that were just created still need their connections, and they count as a change of
    // the legend. For others only the view is fitted to the list.
    if (created)
        for (const VQEntryPtr& entry : added)
            if (auto legendEntry = std::dynamic_pointer_cast<KRCustomLegendCommandEntry>(entry))
                legendEntry->establishDependencyConnections();
    adjustView();
    if (created) reportChange();
}

void KRCustomLegendCommand::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // An entry put back by undo comes without its legend, document and link.
    if (auto legendEntry = std::dynamic_pointer_cast<KRCustomLegendCommandEntry>(entry)) {
        // The entry gets its parent and its document before it is connected, so that a change it
        // reports from then on finds both in place.
        legendEntry->setParent(this);
        legendEntry->setUsedInside(this);
        legendEntry->setDocument(document());
        connectAsSupplier(legendEntry.get());
    }
    adjustView();
    reportChange();
}

// The entries after a removed one move up, and their cards show their numbers, so the report is
// needed for the cards as well as for the drawing.
void KRCustomLegendCommand::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    adjustView();
    reportChange();
}

// Moving entries changes the order of the legend's rows, so it is reported like an addition or a
// removal.
void KRCustomLegendCommand::entriesMoved(VQDraggableViewsController&) {
    adjustView();
    reportChange();
}
