// The definitions list: the document's draggable list of variables, schemes,
// text blocks and group markers. Entries are inserted after the one the
// user looks at, deleted and moved with undo; every change rebuilds the
// table of parameter names. An insertion is undone by deleting the place it
// took; a deletion by re-creating an equal entry from its stored form at the
// same place (a new object).
#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "app/Model/Variables/Kinds/KRFontStyle.h"
#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableCollapserOpen.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Gives null for an empty pointer and for an entry that is not a KRVariable, so callers test the
// result before using it.
KRVariable* asVariable(const VQEntryPtr& entry) { return dynamic_cast<KRVariable*>(entry.get()); }

// A parameter of a kind chosen by its stored "Type"; none when no module of
// this program registered that kind.
std::shared_ptr<KRVariable> parameterOfType(KRDocumentLink* document, const std::string& type) {
    // A null result passes on to the callers, which either report it or hand it to an insertion
    // that ignores null.
    return KRVariableRegistry::shared().makeParameter(type, document);
}

}  // namespace

// ---- the list's owner ----

class AmbrelDocument::DefinitionsDelegate : public VQDraggableViewsControllerDelegate {
public:
    // Keeps a plain reference: the delegate is owned by the document it serves and must not be
    // used after it.
    explicit DefinitionsDelegate(AmbrelDocument& document) : document_(document) {}
    std::string delegateClassName() const override { return "AmbrelDocument"; }
    // Operations without a case here are declined through the default branch, so a newly supported
    // one needs its own case.
    bool answersListOperation(VQListDelegateOperation operation) const override {
        switch (operation) {
            case VQListDelegateOperation::EntriesWereAdded:
            case VQListDelegateOperation::EntriesWereRemoved:
            case VQListDelegateOperation::EntriesMoved:
            case VQListDelegateOperation::AllowChange:
            case VQListDelegateOperation::DocumentUndoManager:
            case VQListDelegateOperation::CanRemoveEntries:
                return true;
            default:
                return false;
        }
    }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController&, const VQEntryDescription& description) override {
        // Returning null drops this one entry with a message, while the rest of the list can still
        // be read.
        if (!description.plist.isDictionary()) {
            VQMessageCenter::addMessage("An entry of the definitions list is damaged (not a dictionary); it was left out.");
            return nullptr;
        }
        return KRVariableRegistry::controllerForPropertyList(&document_, description.plist);
    }
    // An entry that leaves the list leaves the document: its links go, and
    // those who show parameters or schemes hear that it went.
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) override {
        KRVariable* v = asVariable(entry);
        if (!v) return;
        // The link is cut before the notice goes out, so an observer that receives the variable
        // must not expect to reach the document through it. The caller's shared pointer keeps the
        // object alive meanwhile.
        v->setDocument(nullptr);
        // Parameters are tested first, then colour schemes. An entry that is neither leaves
        // without a notice, and the null pointer says so.
        const char* notice = dynamic_cast<KRParameterController*>(v) ? "MBRemovedParameter"
                             : dynamic_cast<KRColorScheme*>(v)       ? "MBRemovedColorScheme"
                                                                     : nullptr;
        if (notice) platform::NotificationCenter::defaultCenter().post(notice, v);
    }
    // A locked variable stays: a beep for it, and nothing of the lot goes.
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries, VQDraggableViewsController&) override {
        // A read-only document refuses silently; the beep is kept for a locked entry.
        if (document_.isReadOnly()) return false;
        for (const VQEntryPtr& e : entries)
            if (KRVariable* v = asVariable(e); v && v->isLocked()) {
                platform::Application::beep();
                return false;
            }
        return true;
    }
    void entriesWereAddedToViewController(const std::vector<VQEntryPtr>& entries, VQDraggableViewsController&) override {
        // Entries that already belong to this document are skipped, because the insertion methods
        // link an entry before they hand it to the list.
        for (const VQEntryPtr& e : entries)
            if (KRVariable* v = asVariable(e); v && v->document() != &document_) v->setDocument(&document_);
        // Additions stop at marking the names. The document's inserting methods call
        // definitionsListChanged() themselves, which does the view reset and the wider notice.
        document_.names_.markOutOfDate();
    }
    void entriesWereRemovedFromViewController(VQDraggableViewsController&) override {
        // The names are marked first, so that work set off by parameterListChanged() does not take
        // the old table as current.
        document_.names_.markOutOfDate();
        document_.parameterListChanged();
        document_.recalculateKeyViewLoop();
    }
    // Moves may carry entries into or out of groups: their full names change.
    void entriesMoved(VQDraggableViewsController&) override {
        document_.names_.markOutOfDate();
        document_.performSelectorOnAllListeners(KRDocumentNotice::ParameterVariablesMightHaveChanged,
                                                &KRDocumentListener::parameterVariablesMightHaveChanged);
        document_.recalculateKeyViewLoop();
    }
    bool allowChange() override { return !document_.isReadOnly(); }
    platform::UndoManager* documentUndoManager() override { return document_.documentUndoManager(); }

private:
    AmbrelDocument& document_;
};

void AmbrelDocument::makeDefinitionsList() {
    // The list receives a bare pointer, so the shared pointer in the member is what keeps the
    // delegate alive while the list uses it.
    definitionsDelegate_ = std::make_shared<DefinitionsDelegate>(*this);
    definedObjects_ = VQDraggableViewsController::initWithDelegate(definitionsDelegate_.get());
}

void AmbrelDocument::closeDefinitionsList() {
    if (!definedObjects_) return;
    // The entries go while the delegate is still set, so that callbacks made during the removal
    // can reach it. Clearing the delegate first would leave entries linked to the document.
    definedObjects_->removeAllControllers();
    definedObjects_->setDelegate(nullptr);
}

// Returns shared owners, for callers that must keep entries alive while the list changes;
// definedVariables() gives bare pointers for brief use.
std::vector<std::shared_ptr<KRVariable>> AmbrelDocument::definitions() const {
    std::vector<std::shared_ptr<KRVariable>> list;
    for (const VQEntryPtr& e : definedObjects_->controllers())
        if (auto v = std::dynamic_pointer_cast<KRVariable>(e)) list.push_back(std::move(v));
    return list;
}

// Entries that are not variables are skipped, so a position in this vector is not a list index.
// Use indexOfVariable() for places to insert, move or delete.
std::vector<KRVariable*> AmbrelDocument::definedVariables() const {
    std::vector<KRVariable*> list;
    for (const VQEntryPtr& e : definedObjects_->controllers())
        if (KRVariable* v = asVariable(e)) list.push_back(v);
    return list;
}

std::vector<KRVariableLink*> AmbrelDocument::definedObjects() {
    std::vector<KRVariableLink*> list;
    for (KRVariable* v : definedVariables()) list.push_back(v);
    return list;
}

// Appends without an undo step, a view reset or a notice to listeners, unlike
// insertDefinitionAfter(). Null is ignored.
void AmbrelDocument::addDefinition(std::shared_ptr<KRVariable> variable) {
    if (!variable) return;
    variable->setDocument(this);
    definedObjects_->addControllerToEnd(variable);
    names_.markOutOfDate();
}

// ---- finding ----

int64_t AmbrelDocument::howManyVariables() const { return definedObjects_->numberOfControllers(); }

// Null means either an index outside 0 to count - 1 or an entry that is not a variable. Callers
// use this as their range check.
KRVariable* AmbrelDocument::variableNumber(int64_t index) const {
    if (index < 0 || index >= howManyVariables()) return nullptr;
    return asVariable(definedObjects_->controllers()[size_t(index)]);
}

std::optional<int64_t> AmbrelDocument::indexOfVariable(const KRVariable* entry) const {
    // A null entry is treated as not found, and the list's own marker for that becomes an empty
    // optional, so it can't slip into index arithmetic.
    const int64_t at = entry ? definedObjects_->indexOfController(entry) : VQDraggableViewsController::kNotFound;
    if (at == VQDraggableViewsController::kNotFound) return std::nullopt;
    return at;
}

std::optional<int64_t> AmbrelDocument::indexOfVariableLastPosition(const KRVariable* entry, int64_t hint) const {
    // The hint spares a search when the entry has not moved, and a stale hint falls back to the
    // search. The null test matters: an out-of-range hint yields null, which would otherwise equal
    // a null entry and return the bad hint.
    if (entry && variableNumber(hint) == entry) return hint;
    return indexOfVariable(entry);
}

// One visible selected entry is the answer, unless it is the start of a closed group. In the other
// cases the last selected entry in list order is taken, which may lie inside a closed group. Null
// means that nothing is selected.
KRVariable* AmbrelDocument::userIsLookingAtVariable() const {
    const VQDraggableViewsController& list = *definedObjects_;
    if (list.howManySelected() == 0) return nullptr;
    // The selected entries that are shown: not inside a closed group.
    const auto& selected = list.selectedControllers();
    std::vector<VQEntryPtr> visible;
    for (int64_t i = 0; i < list.numberOfControllers(); ++i) {
        const VQEntryPtr& e = list.controllers()[size_t(i)];
        // The marker itself is tested before its group is skipped, so a selected closed group
        // still counts as visible.
        if (std::find(selected.begin(), selected.end(), e) != selected.end()) visible.push_back(e);
        if (e->collapserType() == 1 && !e->collapserOpen()) {
            const VQListRange group = list.rangeOfGroupForController(e.get());
            // Jumps to the group's last entry, and the loop's increment then leaves the group. A
            // range at 2 with length 4 sets i to 5, and the walk goes on at 6. An empty range must
            // not get here, because it would move the index backwards.
            if (group.length > 0) i = group.location + group.length - 1;
        }
    }
    // Selecting a closed group may select its hidden members too; then one entry is visible but
    // the last selected is a member. That is why this case goes on to the full selection below.
    const bool closedStart = visible.size() == 1 && visible.front()->collapserType() == 1 && !visible.front()->collapserOpen();
    if (visible.size() == 1 && !closedStart) return asVariable(visible.front());
    auto all = list.selectedControllersInIncreasingOrder();
    return all && !all->empty() ? asVariable(all->back()) : nullptr;
}

// ---- inserting ----

void AmbrelDocument::definitionsListChanged() {
    // The view is reset and the names are marked before listeners are told, so that those who
    // answer by reading the list or looking up a name don't meet the earlier state.
    definedObjects_->forceViewReset();
    names_.markOutOfDate();
    parameterListChanged();
}

// The common path for undoable insertions: append, move to the wanted place, register the undo,
// then refresh. Without a place the entry stays at the end. The entry must not be null, which the
// callers check.
void AmbrelDocument::insertDefinitionAfter(const std::shared_ptr<KRVariable>& entry, std::optional<int64_t> place) {
    entry->setDocument(this);
    definedObjects_->addControllerToEnd(entry);
    const int64_t appended = howManyVariables() - 1;
    int64_t at = appended;
    if (place) {
        // With five entries and place 1, the new one is appended at 5 and moved to min(2, 5) = 2.
        // With place 4 the result is 5, where it already is. The minimum keeps an overly large
        // place from pointing past the end.
        at = std::min(*place + 1, appended);
        definedObjects_->moveEntryOldPlaceNewPlace(appended, at);
    }
    // Registered after the move, because the undo deletes by index and needs the place where the
    // entry ended up, not the one where it was appended.
    registerDocumentUndo("deleteParameterNumber:", platform::PropertyList::integer(at));
    definitionsListChanged();
}

void AmbrelDocument::addVariableAfterSelection(const std::shared_ptr<KRVariable>& entry) {
    if (!entry) return;
    // Stays empty when nothing is selected, and the entry then goes to the end. A closed group
    // gets no special treatment here, unlike in addVariableAfterSelectionPutAfter().
    std::optional<int64_t> last;
    if (auto selected = definedObjects_->selectedControllersInIncreasingOrderWith(nullptr, false);
        selected && !selected->empty())
        last = indexOfVariable(asVariable(selected->back()));
    insertDefinitionAfter(entry, last);
}

void AmbrelDocument::addVariableAfterSelectionPutAfter(const std::shared_ptr<KRVariable>& entry, KRVariable* after) {
    if (!entry) return;
    // A null or unlisted entry gives no place, which means the end of the list. A place also
    // proves that the pointer below is not null.
    std::optional<int64_t> place = indexOfVariable(after);
    // After a closed group as a whole; into an open one as its first member.
    if (place && after->collapserType() == 1 && !after->toggleIsOpen()) {
        const VQListRange range = definedObjects_->rangeOfGroupForController(after);
        // Moves the place from the marker to the group's last entry. A range at 3 with length 4
        // gives 6, so the new entry lands at 7, below the group.
        if (range.length > 0) place = range.location + range.length - 1;
    }
    insertDefinitionAfter(entry, place);
}

void AmbrelDocument::addVariableAfter(const std::shared_ptr<KRVariable>& entry, KRVariable* after) {
    if (!entry) return;
    std::optional<int64_t> place = indexOfVariable(after);
    // A null "after" means the end, but one that is not in the list cancels the insertion. Nothing
    // is reported; createNamed() notices by looking the entry up afterwards.
    if (after && !place) return;
    insertDefinitionAfter(entry, place);
}

// ---- deleting and moving ----

void AmbrelDocument::deleteParameterNumber(int64_t number) {
    KRVariable* entry = variableNumber(number);
    if (!entry) return;
    // The stored form is taken while the entry is still in the list and linked, since removal cuts
    // its link to the document.
    platform::PropertyList stored = entry->propertyList(platform::PropertyList());
    // An entry without a stored form could not be brought back by undo, so the deletion stops
    // here, before anything has changed.
    if (stored.isNone()) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Property", std::move(stored));
    record.set("Location", platform::PropertyList::integer(number));
    // The record holds what addParameterValue() reads: the entry's stored form under "Property"
    // and its index under "Location".
    registerDocumentUndo("addParameterValue:", std::move(record));
    // A copy of the shared pointer, not a reference into the list: the object has to survive its
    // own removal.
    VQEntryPtr keep = definedObjects_->controllers()[size_t(number)];
    // False because the undo step is already registered above; a second one would bring the entry
    // back twice.
    definedObjects_->removeControllerRecordUndo(keep, false);
    definitionsListChanged();
}

void AmbrelDocument::deleteParameter(KRVariable* entry) {
    // An entry that is null or not in the list is ignored.
    if (auto at = indexOfVariable(entry)) deleteParameterNumber(*at);
}

void AmbrelDocument::addParameterValue(const platform::PropertyList& record) {
    const platform::PropertyList* stored = record.get("Property");
    if (!stored) return;
    // The registry may return null for a stored form it can't turn into an entry; then the list
    // stays as it is.
    std::shared_ptr<KRVariable> entry = KRVariableRegistry::controllerForPropertyList(this, *stored);
    if (!entry) return;
    entry->setDocument(this);
    const platform::PropertyList* location = record.get("Location");
    if (location && location->isNumber()) {
        // The place is clamped because the list may be shorter than when the record was made:
        // location 9 in a list of four becomes 4, the end. The last argument asks the list to
        // record the undo, so none is registered here.
        definedObjects_->insertControllerIntoPositionRecordUndo(
            entry, std::clamp<int64_t>(location->asInteger(), 0, howManyVariables()), true);
        // Dependencies are connected once the entry is in the list, in this branch and in the one
        // below, so that links are made from its final position in the document.
        entry->establishDependencyConnections();
        definitionsListChanged();
    } else {
        // A record without a usable location appends instead. insertDefinitionAfter() registers
        // the undo and refreshes the list, so neither is repeated here.
        insertDefinitionAfter(entry, std::nullopt);
        entry->establishDependencyConnections();
    }
}

void AmbrelDocument::moveVariableOldPlaceNewPlace(int64_t from, int64_t to) {
    // Both numbers must name existing variables. With four entries the highest target is 3; the
    // place past the end, which an insertion may use, is refused.
    if (!variableNumber(from) || !variableNumber(to) || isReadOnly()) return;
    definedObjects_->moveFromTo(from, to);
    names_.markOutOfDate();
    parameterListChanged();
}

// ---- the user's actions ----

namespace {
// The keys typed next go into a new entry's name field, its text selected:
// the field takes its window's focus now if the list shows the entry's row,
// else as soon as the list has laid its rows out.
bool focusNameField(KRVariable& entry) {
    // False from this function means that the focus was not set, which typeNameAtOnce() takes as
    // the sign to try again later.
    const std::shared_ptr<platform::TextField>& field = entry.nameField();
    if (!field) return false;
    // Selected even if the field can't take the focus yet, so the name is already marked when it
    // is shown.
    field->selectText();
    std::shared_ptr<platform::Window> window = field->window();
    // Without an open window, or inside a hidden view, the field could not receive keys.
    if (!window || window->isClosed() || field->isHiddenOrHasHiddenAncestor()) return false;
    // The row in sight first, below the last when the list is full: a field
    // scrolled out of the list takes no keys on the screen.
    if (KRVariable::Row* row = entry.row(); row && row->view) row->view->scrollRectToVisible(row->view->bounds());
    window->makeFirstResponder(field.get());
    field->beginEditing();
    // Selected again after editing has begun, so that the first key typed replaces the whole name
    // even if the change of focus moved the selection.
    field->selectText();
    return true;
}

void typeNameAtOnce(const std::shared_ptr<KRVariable>& entry) {
    if (focusNameField(*entry)) return;
    // One later attempt is queued, with no further retry. It holds a weak pointer because the
    // entry may be deleted or its insertion undone before the run loop gets there, and a pending
    // task should not keep it alive.
    platform::RunLoop::main().perform([weak = std::weak_ptr<KRVariable>(entry)] {
        if (std::shared_ptr<KRVariable> shown = weak.lock()) focusNameField(*shown);
    });
}
}  // namespace

KRVariable* AmbrelDocument::addDefinitionWithUndo(const std::string& actionName, const std::shared_ptr<KRVariable>& entry,
                                                  bool afterLookedAt) {
    if (!entry) return nullptr;
    // Opened before the list is changed and held until the function returns, so insertion, focus
    // and action name fall within one stream.
    StreamScope stream(*this);
    if (afterLookedAt)
        addVariableAfterSelectionPutAfter(entry, userIsLookingAtVariable());
    else
        addVariableAfterSelection(entry);
    // The list lays its rows out now, the new row's name field with it.
    if (definedObjects_->viewListDefined()) definedObjects_->forceViewReset();
    // Comes after the layout, when the new row's field can be in a window. Called earlier, it
    // would more often have to wait for the run loop.
    typeNameAtOnce(entry);
    // Set after the insertion has registered its undo step, so that the name goes with that step.
    setActionNameForUndo(actionName);
    return entry.get();
}

namespace {
// The kinds of entry the definitions list adds, in the order the menus offer
// them; each action's undo name is also its menu title.
struct DefinitionKind {
    // The key that performDefinitionAction() looks up. The table below fills these fields by
    // position, so their order must match its rows.
    const char* action;
    const char* undoName;
    // Makes the entry without inserting it. It may return null when the registry has no such kind.
    std::function<std::shared_ptr<KRVariable>(AmbrelDocument&)> make;
    // Opens the entry before insertion; the t-test rows set it.
    bool opened = false;
    // True places the entry by userIsLookingAtVariable(), with a closed group kept whole; false
    // puts it right after the last selected entry.
    bool afterLookedAt = true;
    // The Data menu's submenu that lists the kind; none: the menu itself.
    const char* submenu = nullptr;
};

constexpr const char* kFromData = "Add Variable from Data";
constexpr const char* kTTests = "Add t-Test";

std::function<std::shared_ptr<KRVariable>(AmbrelDocument&)> parameterKind(const char* type) {
    // The closure keeps the pointer and not a copy of the text, so pass literals or constants that
    // live as long as the table does.
    return [type](AmbrelDocument& d) { return parameterOfType(&d, type); };
}

// Built on the first call and kept for the rest of the program, so references into it stay valid.
// The document is an argument of each maker, which lets all documents share one table.
const std::vector<DefinitionKind>& definitionKinds() {
    using Made = std::shared_ptr<KRVariable>;
    static const std::vector<DefinitionKind> kinds = {
        {"addParameterField:", "Add Numerical Parameter", [](AmbrelDocument& d) -> Made { return KRParameterValue::createValueFor(&d); }},
        {"addParameterSlider:", "Add Slider Variable", [](AmbrelDocument& d) -> Made { return KRParameterSlider::createSliderFor(&d); }},
        {"addParameterDate:", "Add Date Variable", [](AmbrelDocument& d) -> Made { return KRParameterDate::createDateFor(&d); }},
        {"addParameterString:", "Add Text Variable", [](AmbrelDocument& d) -> Made { return KRParameterString::createStringFor(&d); }},
        {"addParameterComment:", "Add Variable Comment", [](AmbrelDocument& d) -> Made { return KRVariableTextBlock::createEmptyFor(&d); }},
        {"addColorScheme:", "Add Color Scheme", [](AmbrelDocument& d) -> Made { return KRColorScheme::createColorSchemeFor(&d); }, false, false},
        {"addMarkerScheme:", "Add Marker Scheme", [](AmbrelDocument& d) -> Made { return KRMarkerScheme::createMarkerSchemeFor(&d); }, false, false},
        {"addFontStyle:", "Add Font Style", [](AmbrelDocument& d) -> Made { return KRFontStyle::createFontStyleFor(&d); }, false, false},
        {"addColorRamp:", "Add Color Ramp", [](AmbrelDocument& d) -> Made { return KRColorRampVariable::createColorRampFor(&d); }, false, false},
        {"addParameterNumberExpression:", "Add Number Expression", parameterKind("Number Expression"), false, true, kFromData},
        {"addParameterNumberFromColumn:", "Add Number from Column", parameterKind("Value from Column"), false, true, kFromData},
        {"addParameterTextFromColumn:", "Add Text from Column", parameterKind("Text from Column"), false, true, kFromData},
        {"addParameterNumberFromCommand:", "Add Number from Command", parameterKind("Value from Command"), false, true, kFromData},
        {"addParameterNumberFromDataGroup:", "Add Data Group Number", parameterKind(KRVariableRegistry::kNumberFromDataGroup), false, true, kFromData},
        {"addParameterStringFromDataGroup:", "Add Data Group Text", parameterKind(KRVariableRegistry::kTextFromDataGroup), false, true, kFromData},
        {"addParameterTwoSampleTTest:", "Add two sample t-Test", parameterKind("Two sample t-Test"), true, true, kTTests},
        {"addParameterOneSampleTTest:", "Add one sample t-Test", parameterKind("One sample t-Test"), true, true, kTTests},
        {"addParameterPairedTTest:", "Add paired t-Test", parameterKind("Paired t-Test"), true, true, kTTests},
        {"addParameterStringMenu:", "Add Text Menu Variable", parameterKind("String from Menu")},
        {"addParameterCurrentTime:", "Add Current Time", parameterKind("Current Time")},
        {"addTextSetFromCommand:", "Add Text Set",
         [](AmbrelDocument& d) {
             // Goes through makeVariableOfType() with an empty dictionary instead of
             // makeParameter(), so the entry starts without stored settings.
             return KRVariableRegistry::shared().makeVariableOfType("Text Set from Column", &d,
                                                                    platform::PropertyList::dictionary());
         },
         false, false},
    };
    return kinds;
}
}  // namespace

std::vector<AmbrelDocument::DefinitionItem> AmbrelDocument::definitionItems() {
    std::vector<DefinitionItem> items;
    for (const DefinitionKind& kind : definitionKinds())
        items.push_back({kind.undoName, kind.action, kind.submenu ? kind.submenu : ""});
    // The group is added by hand because it inserts two entries and so has no row in the table.
    // performDefinitionAction() handles the same action string separately, and the two must agree.
    items.push_back({"Add Variable Group", "addParameterGroup:", ""});
    return items;
}

KRVariable* AmbrelDocument::performDefinitionAction(const std::string& action) {
    if (isReadOnly()) return nullptr;
    if (action == "addParameterGroup:") return addParameterGroup();
    const std::vector<DefinitionKind>& kinds = definitionKinds();
    // Compares the text, not the pointers, because one side is a std::string.
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const DefinitionKind& k) { return action == k.action; });
    if (kind == kinds.end()) return nullptr;
    std::shared_ptr<KRVariable> entry = kind->make(*this);
    // The action is known but its kind could not be made, so the user gets a message. An unknown
    // action returns null silently.
    if (!entry) {
        VQMessageCenter::addMessage("This kind of variable is not available in this program (" + std::string(kind->action) + ")");
        return nullptr;
    }
    if (kind->opened) entry->setOpen(true);
    return addDefinitionWithUndo(kind->undoName, entry, kind->afterLookedAt);
}

// Adds a start and an end marker and, when there is a selection, moves them around its contiguous
// run. Without a selection the empty group stays at the end of the list.
KRVariable* AmbrelDocument::addParameterGroup() {
    if (isReadOnly()) return nullptr;
    StreamScope stream(*this);
    // Taken before the markers are added, so they can't become part of the run. It holds shared
    // pointers rather than indices.
    std::vector<VQEntryPtr> run;
    if (auto selected = definedObjects_->selectedControllersInIncreasingOrderWith(nullptr, false);
        selected && !selected->empty())
        run = definedObjects_->contiguousControllersBasedOn(*selected);
    auto start = KRVariableCollapserOpen::createEmptyFor(this);
    start->setOpen(true);
    auto end = KRVariableCollapserClose::createEmptyFor(this);
    // Both markers are appended, start before end, which leaves the indices of the run unchanged
    // for the moves below.
    insertDefinitionAfter(start, std::nullopt);
    insertDefinitionAfter(end, std::nullopt);
    if (platform::UndoManager* m = undoManager()) m->setActionName("Add Group");
    if (!run.empty()) {
        const int64_t o = definedObjects_->indexOfController(run.front().get());
        const int64_t w = definedObjects_->indexOfController(run.back().get());
        // Checks that both ends are still listed and in order before the markers are moved around
        // them.
        if (o != VQDraggableViewsController::kNotFound && w != VQDraggableViewsController::kNotFound && w >= o) {
            // The start takes the place of the run's first entry and pushes the run down by one.
            // In a list of eight with the run at 2 to 4, the markers are at 8 and 9; moving 8 to 2
            // shifts the run to 3 to 5.
            moveVariableOldPlaceNewPlace(*indexOfVariable(start.get()), o);
            // The run's last entry is now at w + 1, so the end marker belongs at w + 2. In the
            // same example w is 4 and the marker moves from 9 to 6, just below the run. Swapping
            // the two moves would make this offset wrong.
            moveVariableOldPlaceNewPlace(*indexOfVariable(end.get()), w + 2);
        }
    }
    definedObjects_->forceViewReset();
    // Editing is set up after the reset, when the start marker's row can exist in its final place.
    start->setUpForEditing();
    return start.get();
}

// ---- creators after the selection ----

KRVariable* AmbrelDocument::insertedAfterSelection(const std::shared_ptr<KRVariable>& entry) {
    // Null is ignored by the insertion and returned as null. Unlike addDefinitionWithUndo(), this
    // sets no action name and moves no focus.
    addVariableAfterSelection(entry);
    return entry.get();
}

// Despite its name, this and its siblings insert after the last selected entry; the end is used
// when nothing is selected.
KRVariable* AmbrelDocument::addNewColorSchemeToEnd() { return insertedAfterSelection(KRColorScheme::createColorSchemeFor(this)); }

KRVariable* AmbrelDocument::addNewColorRampToEnd() { return insertedAfterSelection(KRColorRampVariable::createColorRampFor(this)); }

KRVariable* AmbrelDocument::addNewMarkerSchemeToEnd() { return insertedAfterSelection(KRMarkerScheme::createMarkerSchemeFor(this)); }

// Also the other kinds a variable setting offers to create ("Color Ramp",
// "Text", "Text Menu", "Text Set from Column").
KRVariableLink* AmbrelDocument::addNewSchemeOfTypeToEnd(const std::string& type) {
    if (type == KRColorScheme::kType) return addNewColorSchemeToEnd();
    if (type == KRMarkerScheme::kType) return addNewMarkerSchemeToEnd();
    if (type == KRColorMapDiscrete::kType) return addNewDiscreteColorMapToEnd();
    if (type == KRColorRampVariable::kType) return addNewColorRampToEnd();
    if (type == "Text") return addNewStringToEnd();
    // The offered name differs from the registered type, so "Text Menu" is translated to "String
    // from Menu" here.
    if (type == "Text Menu") return insertedAfterSelection(parameterOfType(this, "String from Menu"));
    if (type == "Text Set from Column")
        return insertedAfterSelection(KRVariableRegistry::shared().makeVariableOfType(
            "Text Set from Column", this, platform::PropertyList::dictionary()));
    // An unknown type inserts nothing.
    return nullptr;
}

KRVariable* AmbrelDocument::addNewFontStyleToEnd() { return insertedAfterSelection(KRFontStyle::createFontStyleFor(this)); }

KRVariable* AmbrelDocument::addNewDiscreteColorMapToEnd() { return insertedAfterSelection(KRColorMapDiscrete::createColorMapDiscreteFor(this)); }

KRVariable* AmbrelDocument::addNewStringToEnd() { return insertedAfterSelection(KRParameterString::createStringFor(this)); }

// ---- named entries ----

KRVariable* AmbrelDocument::createNamed(const std::shared_ptr<KRVariable>& entry, const std::string& name,
                                        KRVariable* after, bool recordName) {
    if (!entry) return nullptr;
    // The name is set before the insertion, which then marks the table of names out of date, so
    // the next lookup takes the new name into account.
    if (recordName)
        entry->setNameField(name);
    else
        entry->setVariableName(name);
    addVariableAfter(entry, after);
    // The lookup tells whether addVariableAfter() really inserted the entry. If "after" was not in
    // the list, the caller gets null instead of a pointer to an object about to be destroyed.
    return indexOfVariable(entry.get()) ? entry.get() : nullptr;
}

KRVariable* AmbrelDocument::createNumberSlider(const std::string& name, KRVariable* after) {
    return createNamed(KRParameterSlider::createSliderFor(this), name, after, true);
}

KRVariable* AmbrelDocument::createNumberVariable(const std::string& name, KRVariable* after) {
    return createNamed(KRParameterValue::createValueFor(this), name, after, true);
}

KRVariable* AmbrelDocument::createNumberFromCommandVariable(const std::string& name, KRVariable* after) {
    return createNamed(parameterOfType(this, "Value from Command"), name, after, true);
}

KRVariable* AmbrelDocument::createCurrentTimeVariable(const std::string& name, KRVariable* after) {
    return createNamed(parameterOfType(this, "Current Time"), name, after, true);
}

KRVariable* AmbrelDocument::createNumberFromColumnVariable(const std::string& name, KRVariable* after) {
    // Passes false, so the name is set through setVariableName(); the other creators here use
    // setNameField().
    return createNamed(parameterOfType(this, "Value from Column"), name, after, false);
}

KRVariable* AmbrelDocument::createTextFromColumnVariable(const std::string& name, KRVariable* after) {
    return createNamed(parameterOfType(this, "Text from Column"), name, after, true);
}
