/*
 * Keeps one column of a data table chosen for a setting and decides which kinds of column that
 * setting takes. The choice is held twice: as a position, whichColumnSelected_, and as the column
 * itself, selectedColumn_, which is connected as a supplier. Methods that change the position
 * first let go of the held column, then look up the new one. Reading a stored setting notes what
 * was named; establishDependencyConnections has to follow, with the table in place, to find the
 * column. Changes go out through the owner, thisControllerChanged and a menu rebuild requested
 * from the document.
 */
#include "app/Settings/InputControllers/KRColumnSelectorController.h"

#include <cstdio>
#include <limits>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Foundation/SerialRemap/KRDocumentSaveScope.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// A raised flag means updateMenu has handed this pointer to the document for a later rebuild. The
// document has to be told that it is gone, or it would be left with a dangling pointer.
KRColumnSelectorController::~KRColumnSelectorController() {
    if (menuNeedsToBeUpdated_)
        if (KRDocumentLink* doc = KRDependencyBase::document()) doc->columnMenuGone(this);
}

// ---- The table ---------------------------------------------------------------------

KRDataTableLink* KRColumnSelectorController::table() {
    KRDocumentLink* doc = document();
    return doc ? doc->table() : nullptr;
}

// Gives null for a position outside the table, including kNothing, and when there is no table.
// Callers can therefore pass a stored or computed position without testing its range first.
KRColumnLink* KRColumnSelectorController::entryAt(int64_t position) {
    KRDataTableLink* t = table();
    if (!t || position < 0 || position >= t->numberOfColumns()) return nullptr;
    return t->entryAtPosition(position);
}

// Gives kNothing both for a null column and for one the table doesn't have, so a result of 0 or
// more is a real position.
int64_t KRColumnSelectorController::positionOf(KRColumnLink* column) {
    KRDataTableLink* t = table();
    if (!t || !column) return kNothing;
    std::optional<int64_t> p = t->locationOfColumn(column);
    return p ? *p : kNothing;
}

// ---- The filter --------------------------------------------------------------------

void KRColumnSelectorController::shouldAllowStringColumns() {
    if (allowStrings_) return;
    allowStrings_ = true;
    updateMenu();
}

// The cached verdict on the held column depends on this flag, so it is dropped before the menu is
// marked for a rebuild.
void KRColumnSelectorController::setAllowStrings(bool flag) {
    if (allowStrings_ == flag) return;
    allowStrings_ = flag;
    selectedColumnIsAllowedUpToDate_ = false;
    updateMenu();
}

void KRColumnSelectorController::shouldAllowVariableColumns() {
    if (allowVariable_) return;
    allowVariable_ = true;
    updateMenu();
}

void KRColumnSelectorController::shouldAllowRowNumberColumn() {
    allowRowNumberColumn_ = true;
    selectedColumnIsAllowedUpToDate_ = false;
    updateMenu();
}

void KRColumnSelectorController::dontAllowDateColumns() { setAllowDates(false); }

void KRColumnSelectorController::setAllowDates(bool flag) {
    allowDates_ = flag;
    selectedColumnIsAllowedUpToDate_ = false;
    updateMenu();
}

// Besides number columns this shuts out the row number column, even where
// shouldAllowRowNumberColumn was called, because allowColumnReason tests banNumerical_ first. Text
// columns then pass whatever allowStrings_ says.
void KRColumnSelectorController::dontAllowNumberColumns() {
    banNumerical_ = true;
    selectedColumnIsAllowedUpToDate_ = false;
    updateMenu();
}

// The tests run from the special kinds to the general ones, and the first that applies decides.
// Row number and variable columns are settled before the owner's general question and the type
// flags are reached. The reason may be null; it is written on the refusals decided here, while the
// owner fills it in for its own answers.
bool KRColumnSelectorController::allowColumnReason(KRColumnLink& column, std::string* reason) {
    std::string ignored;
    std::string& why = reason ? *reason : ignored;
    if (column.isRowNumberColumn()) {
        if (banNumerical_) {
            why = "Don't allow the row column";
            return false;
        }
        if (!allowRowNumberColumn_) why = "The row numbers can not be used here";
        return allowRowNumberColumn_;
    }
    if (column.isVariableColumn()) {
        if (!allowVariable_) {
            why = "This is a variable";
            return false;
        }
        // Allowing variables as a kind is not enough: the owner must judge the individual
        // variable. With no owner to answer, the column is refused.
        if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ColumnSelectorAllowVariable))
            return o->columnSelectorAllowVariableReason(*this, column, why);
        VQMessageCenter::seriousErrorMessage("Need to overwrite columnSelector:allowVariable:reason:");
        return false;
    }
    // The owner's answer has three outcomes: 1 accepts the column at once, overriding the flags
    // below, -1 leaves the decision to those flags, and any other value refuses it.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ColumnSelectorAllowColumn)) {
        int32_t answer = o->columnSelectorAllowColumnReason(*this, column, why);
        if (answer == 1) return true;
        if (answer != -1) return false;
    }
    if (banNumerical_) {
        if (column.isStringColumn()) return true;
        why = "Needs to be a text column";
        return false;
    }
    if (!allowDates_ && column.isDateColumn()) {
        why = "Don't allow dates";
        return false;
    }
    // Reached when numbers are not banned. With allowStrings_ set, whatever got this far passes;
    // without it, the column has to be a number column.
    if (allowStrings_ || column.isNumberColumn()) return true;
    why = "Needs to be a numerical column";
    return false;
}

// ---- Queries -----------------------------------------------------------------------

KRColumnLink* KRColumnSelectorController::selectedColumn() {
    if (whichColumnSelected_ < 0) return nullptr;
    KRColumnLink* c = selectedColumn_;
    // With no column held, the position is looked up in the table and the verdict worked out
    // afresh. It is not cached, since the cache describes the held column.
    if (!c) {
        KRDataTableLink* t = table();
        c = t && whichColumnSelected_ < t->numberOfColumns() ? t->columnNumber(whichColumnSelected_) : nullptr;
        if (!c) return nullptr;
        std::string reason;
        return allowColumnReason(*c, &reason) ? c : nullptr;
    }
    // Judging a column can involve asking the owner, so the verdict is kept until something clears
    // the flag, such as a changed filter, a new column or a changed column type.
    if (!selectedColumnIsAllowedUpToDate_) {
        std::string reason;
        selectedColumnIsAllowedCached_ = allowColumnReason(*c, &reason);
        selectedColumnIsAllowedUpToDate_ = true;
    }
    return selectedColumnIsAllowedCached_ ? c : nullptr;
}

int64_t KRColumnSelectorController::locationOfSelectedColumn() {
    KRColumnLink* c = selectedColumn();
    return c ? positionOf(c) : kNothing;
}

// 0 stands for no usable column, whether nothing is chosen or the chosen column is refused.
int64_t KRColumnSelectorController::serialNumberForSelectedColumn() {
    KRColumnLink* c = selectedColumn();
    return c ? c->serialNumber() : 0;
}

// Reports the position, after mending it if the held column has moved. Unlike selectedColumn() it
// tests the type flags alone and doesn't ask the owner. With no column held, the stored position
// is returned without a type test.
int64_t KRColumnSelectorController::whichColumnSelected() {
    if (whichColumnSelected_ < 0 || !selectedColumn_) return whichColumnSelected_ < 0 ? kNothing : whichColumnSelected_;
    KRColumnLink& c = *selectedColumn_;
    // The held column is the authority and the position follows it. If the column was chosen at 4
    // and an earlier one has since gone, entry 4 is another column, positionOf gives 3, and 3 is
    // stored. A column not found in the table leaves the old position standing.
    if (entryAt(whichColumnSelected_) != &c) {
        int64_t p = positionOf(&c);
        if (p >= 0) whichColumnSelected_ = p;
    }
    bool fails = (c.isRowNumberColumn() && !allowRowNumberColumn_) || (c.isDateColumn() && !allowDates_) ||
                 (banNumerical_ && !c.isStringColumn()) ||
                 (c.isVariableColumn() ? !allowVariable_ : (!allowStrings_ && !c.isNumberColumn()));
    return fails ? kNothing : whichColumnSelected_;
}

// A command that directly contains this controller is taken first; otherwise an owner that can
// answer is asked, and null means there is no command.
KRCommandLink* KRColumnSelectorController::usedInsideCommand() {
    if (auto* command = dynamic_cast<KRCommandLink*>(usedInside())) return command;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::UsedInsideCommand);
    return o ? o->usedInsideCommand() : nullptr;
}

std::string KRColumnSelectorController::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("Column Selector (") + address + ") used inside " +
           (usedInside() ? usedInside()->className() : std::string("Nothing"));
}

bool KRColumnSelectorController::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::ColumnSelectorAllowColumn:
        case KROwnerQuestion::ColumnSelectorAllowVariable:
        case KROwnerQuestion::NewColumnSelected:
        case KROwnerQuestion::UserSelectedANewColumn:
            return true;
        default:
            return KRInputController::answers(question);
    }
}

// ---- Holding the column ------------------------------------------------------------

void KRColumnSelectorController::holdColumn(KRColumnLink* column) {
    selectedColumn_ = column;
    // The same object seen as a dependency node. If the column is not one, this is null and no
    // connection is made.
    selectedNode_ = dynamic_cast<KRDependencyBase*>(column);
    selectedColumnIsAllowedUpToDate_ = false;
    if (selectedNode_) connectAsSupplier(selectedNode_);
}

// Lets go of the column but leaves whichColumnSelected_ alone, so callers that want no selection
// must reset it themselves. The members are cleared before disconnecting, which is why the node is
// copied first.
void KRColumnSelectorController::disconnectHeldColumn() {
    KRDependencyBase* node = selectedNode_;
    selectedColumn_ = nullptr;
    selectedNode_ = nullptr;
    selectedColumnIsAllowedUpToDate_ = false;
    if (node) disconnectAsSupplier(node);
}

// When nothing is held, a column that arrives as a supplier becomes the selection, and its
// position is taken from the table. With a column already held, the node is just passed to the
// base class.
void KRColumnSelectorController::addSupplier(KRDependencyBase* node) {
    KRInputController::addSupplier(node);
    if (!node || selectedColumn_) return;
    auto* column = dynamic_cast<KRColumnLink*>(node);
    if (!column) return;
    selectedColumn_ = column;
    selectedNode_ = node;
    whichColumnSelected_ = positionOf(column);
}

// The position is kept, so selectedColumn() afterwards falls back to looking the column up by
// number.
void KRColumnSelectorController::removeSupplier(KRDependencyBase* node) {
    KRInputController::removeSupplier(node);
    selectedColumn_ = nullptr;
    selectedNode_ = nullptr;
    selectedColumnIsAllowedUpToDate_ = false;
}

// Turns the position into a held, connected column. The owner is told of the outcome even when it
// is no column. Any earlier column must have been released already, since holdColumn overwrites
// the pointers.
void KRColumnSelectorController::setSelectedColumnFromWhichColumn() {
    if (whichColumnSelected_ >= 0) {
        KRDataTableLink* t = table();
        KRColumnLink* c = t && whichColumnSelected_ < t->numberOfColumns() ? t->columnNumber(whichColumnSelected_)
                                                                           : nullptr;
        KRDependencyBase* node = dynamic_cast<KRDependencyBase*>(c);
        bool circular = false;
        // A column that is this controller, or already has it somewhere among its suppliers, would
        // close a loop in the dependency graph once connected. Such a choice is dropped to
        // kNothing.
        if (node) {
            KRVisitedSet known(20);
            circular = node == this || node->doesObjectExistAsSupplierKnownResponsesFrom(this, known);
        }
        if (!c || circular) {
            whichColumnSelected_ = kNothing;
        } else {
            holdColumn(c);
        }
    }
    selectedColumnIsAllowedUpToDate_ = false;
    updateViews();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NewColumnSelected)) o->newColumnSelected(*this);
}

// ---- Setting the selection ---------------------------------------------------------

void KRColumnSelectorController::setStartingSelection(int64_t index) {
    if (index == std::numeric_limits<int64_t>::max()) {
        VQMessageCenter::seriousErrorMessage("Invalid column number.");
        return;
    }
    KRDataTableLink* t = table();
    int64_t count = t ? t->numberOfColumns() : 0;
    if (index < kNothing || index >= count) return;
    // -1 is accepted from callers but not stored: kNothing is the one value used for no selection.
    if (index == -1) {
        VQMessageCenter::seriousErrorMessage("Setting this to -2");
        index = kNothing;
    }
    // The table exists here, because an index of 0 or more passes the count test above only when
    // there is one.
    if (index >= 0 && !t->columnNumber(index)) index = kNothing;  // a group start or end
    whichColumnSelected_ = index;
    updateViews();
    disconnectHeldColumn();
    setSelectedColumnFromWhichColumn();
    updateMenu();
}

void KRColumnSelectorController::setSelectedColumnWithoutUndo(KRColumnLink* column) {
    setStartingSelection(column ? positionOf(column) : kNothing);
}

// The path for a deliberate change. Choosing the position already stored does nothing, so it adds
// no undo record and announces no change.
void KRColumnSelectorController::setSelectionRecordUndo(int64_t index, bool recordUndo) {
    if (index == whichColumnSelected_) return;
    // A choice replaces what the stored reference named.
    storedPosition_.reset();
    lostReason_.reset();
    unreadable_.reset();
    updateViews();
    // Has to come before the assignment below, as it is the old position that undo must bring
    // back.
    if (recordUndo) recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichColumnSelected_));
    whichColumnSelected_ = static_cast<int32_t>(index);
    updateMenu();
    KRDocumentLink* doc = document();
    // During reading just the position is noted. The table may not be complete yet, so no column
    // is looked up or connected and no change is announced.
    if (doc && doc->beingRead()) return;
    disconnectHeldColumn();
    setSelectedColumnFromWhichColumn();
    thisControllerChanged();
}

void KRColumnSelectorController::setSelectedColumn(KRColumnLink* column) {
    setSelectionRecordUndo(column ? positionOf(column) : kNothing, true);
}

// ---- Group paths -------------------------------------------------------------------

std::vector<std::string> KRColumnSelectorController::groupPathOf(int64_t position) {
    std::vector<std::string> names;
    for (int64_t i = position - 1; i >= 0; --i) {
        KRColumnLink* e = entryAt(i);
        if (!e) continue;
        if (e->collapserType() == 1) {
            names.insert(names.begin(), e->name());
        } else if (e->collapserType() == 2) {
            // A closed sibling group: skip back to its start.
            int depth = 1;
            // The depth is tested before i is lowered, so the loop stops with i on the start of
            // the closed group, and the outer loop goes on with the entry before it. For y in the
            // example, i goes from the end at 3 to the start of B at 1, and B is not added.
            while (depth > 0 && --i >= 0) {
                KRColumnLink* s = entryAt(i);
                if (!s) continue;
                if (s->collapserType() == 2) ++depth;
                if (s->collapserType() == 1) --depth;
            }
        }
    }
    return names;
}

// Writes several ways to find the column again: its serial number, its group path and its name. A
// column outside any group gets no "Group Hierarchy" key. A null column adds nothing.
void KRColumnSelectorController::addRobustReferenceToDictionary(KRColumnLink* column, platform::PropertyList& dictionary) {
    if (!column) return;
    dictionary.set("Serial", platform::PropertyList::integer(column->columnSerialNumber()));
    int64_t position = positionOf(column);
    if (position >= 0) {
        std::vector<std::string> path = groupPathOf(position);
        if (!path.empty()) {
            platform::PropertyList names = platform::PropertyList::array();
            for (auto& n : path) names.push(platform::PropertyList::string(n));
            dictionary.set("Group Hierarchy", std::move(names));
        }
    }
    std::string name = column->name();
    if (name.empty())
        VQMessageCenter::seriousErrorMessage("Name not set for column");
    else
        dictionary.set("Column Name", platform::PropertyList::string(name));
}

// Finds a column by name directly inside the group that the path leads to. Here depth is the index
// in path of the group name looked for next; an empty path finds nothing.
KRColumnLink* KRColumnSelectorController::resolveByGroupPath(const std::vector<std::string>& path,
                                                             const std::string& name) {
    KRDataTableLink* t = table();
    if (!t || path.empty()) return nullptr;
    int64_t count = t->numberOfColumns();
    size_t depth = 0;
    // Nested starts and ends are counted, so that the end reached belongs to the group that i was
    // on. If that end is missing, i finishes at count and the callers' loops stop.
    auto skipGroup = [&](int64_t& i) {  // i at a start: moves to its end
        int d = 1;
        while (d > 0 && ++i < count) {
            KRColumnLink* e = entryAt(i);
            if (!e) continue;
            if (e->collapserType() == 1) ++d;
            if (e->collapserType() == 2) --d;
        }
    };
    for (int64_t i = 0; i < count; ++i) {
        KRColumnLink* e = entryAt(i);
        if (!e) continue;
        int kind = e->collapserType();
        if (kind == 1) {
            // A group with another name is skipped whole, so a group B inside C is not mistaken
            // for the B inside A when the path is A, B.
            if (e->name() != path[depth]) {
                skipGroup(i);
                continue;
            }
            if (depth + 1 < path.size()) {
                ++depth;
                continue;
            }
            // The innermost group: scan its direct members.
            for (++i; i < count; ++i) {
                KRColumnLink* m = entryAt(i);
                if (!m) continue;
                if (m->collapserType() == 1) {
                    skipGroup(i);
                } else if (m->collapserType() == 2) {
                    // Leaves i on the end of the innermost group, and the outer loop then moves
                    // past it. Since depth was not raised on entering this group, its end must not
                    // lower it. A later sibling group with the same name is then tried as well.
                    break;
                } else if (m->name() == name) {
                    return m;
                }
            }
        } else if (kind == 2) {
            // An end at depth 0 closes a group that was never entered, so the search gives up. At
            // a greater depth it leaves the matched outer group, and its name is looked for again
            // further on.
            if (depth == 0) return nullptr;
            --depth;
        }
    }
    return nullptr;
}

// Tries the ways of naming a column from the most to the least specific: serial number, group path
// with name, position with name, then name alone. A later way is used when the earlier ones are
// absent or find nothing.
KRColumnLink* KRColumnSelectorController::resolveFromRobustReference(const platform::PropertyList& reference) {
    if (!reference.isDictionary()) return nullptr;
    KRDataTableLink* t = table();
    if (!t) return nullptr;
    const platform::PropertyList* columnName = reference.get("Column Name");
    std::optional<std::string> name =
        columnName && columnName->isString() ? std::optional(columnName->asString()) : std::nullopt;
    if (const platform::PropertyList* serial = reference.get("Serial"); serial && serial->isNumber()) {
        int64_t s = serial->asInteger();
        // While a serial number map is in force, the stored number is translated first; a number
        // without an entry in the map is used as it stands.
        if (KRPropertyListGroup::globalDefined())
            if (auto map = KRPropertyListGroup::global()) s = map->mapValueIfPossible(s).value_or(s);
        if (KRColumnLink* c = t->columnWithSerialNumber(s)) return c;
    }
    if (const platform::PropertyList* groups = reference.get("Group Hierarchy"); groups && groups->isArray() && name) {
        std::vector<std::string> path;
        for (const auto& g : groups->asArray()) path.push_back(g.asString());
        if (KRColumnLink* c = resolveByGroupPath(path, *name)) return c;
    }
    if (const platform::PropertyList* number = reference.get("Number"); number && number->isNumber()) {
        int64_t n = number->asInteger();
        // A negative position means that no column was chosen, so the search must not go on to
        // match by name.
        if (n < 0) return nullptr;
        if (name) {
            // The position counts only if the name there agrees. After columns have moved, the
            // number alone could point to a different column.
            KRColumnLink* e = entryAt(n);
            if (e && e->name() == *name) return e;
        }
    }
    if (name) {
        // With duplicate names, the first in table order wins. Group starts and ends carry names
        // too, so they are excluded.
        for (int64_t i = 0; i < t->numberOfColumns(); ++i) {
            KRColumnLink* e = entryAt(i);
            if (e && e->collapserType() == 0 && e->name() == *name) return e;
        }
    }
    return nullptr;
}

KRColumnLink* KRColumnSelectorController::resolveForeignReference(const platform::PropertyList& reference) {
    // Another process's serial numbers name other columns here: the group
    // path, then the position with the name, then the name alone.
    const platform::PropertyList* columnName = reference.get("Column Name");
    std::optional<std::string> name =
        columnName && columnName->isString() ? std::optional(columnName->asString()) : std::nullopt;
    if (const platform::PropertyList* groups = reference.get("Group Hierarchy"); groups && groups->isArray() && name) {
        std::vector<std::string> path;
        for (const auto& g : groups->asArray()) path.push_back(g.asString());
        if (KRColumnLink* c = resolveByGroupPath(path, *name)) return c;
    }
    // A reference of another writer may name its column without a position.
    const platform::PropertyList* number = reference.get("Number");
    const bool hasPosition = number && number->isNumber();
    if (hasPosition && number->asInteger() < 0) return nullptr;
    const int64_t n = hasPosition ? number->asInteger() : kNothing;
    KRColumnLink* atPosition = entryAt(n);
    // Without a name there is nothing to check the position against, so it is taken as it is,
    // provided that it is a column and not a group boundary.
    if (!name) return atPosition && atPosition->collapserType() == 0 ? atPosition : nullptr;
    if (atPosition && atPosition->collapserType() == 0 && atPosition->name() == *name) return atPosition;
    KRDataTableLink* t = table();
    for (int64_t i = 0; t && i < t->numberOfColumns(); ++i) {
        KRColumnLink* e = entryAt(i);
        if (!e || e->collapserType() != 0 || e->name() != *name) continue;
        // A note is left just when a stored position turned out to disagree. For "Mass" stored as
        // column 3, with "Time" now at 3 and "Mass" at 5, the column at 5 is returned and the note
        // names both places. A reference without a position has nothing to contradict.
        if (!hasPosition) return e;
        repointedNote_ = "named the column \"" + *name + "\" as column " + std::to_string(n) +
                         ", where the table now has " +
                         (atPosition && !atPosition->name().empty() ? "\"" + atPosition->name() + "\""
                                                                    : std::string("no column of that name")) +
                         "; it draws \"" + *name + "\", column " + std::to_string(i);
        return e;
    }
    return nullptr;
}

// Counts plain columns from position 1 on, leaving out the entry at 0 and the starts and ends of
// groups. The number can therefore be smaller than numberOfColumns() suggests.
int64_t KRColumnSelectorController::dataColumnCount() {
    KRDataTableLink* t = table();
    int64_t count = 0;
    for (int64_t i = 1; t && i < t->numberOfColumns(); ++i)
        if (KRColumnLink* e = entryAt(i); e && e->collapserType() == 0) ++count;
    return count;
}

// Words the failure by the best information stored. With a name "Mass" and position 7 it says that
// "Mass" (column 7) is not in the table. Without a name, it tells a position past the end from one
// that falls on something other than data. It reads storedPosition_, so that must still be set.
std::string KRColumnSelectorController::lostReasonFor(const platform::PropertyList* reference) {
    const platform::PropertyList* columnName = reference ? reference->get("Column Name") : nullptr;
    const int64_t n = storedPosition_.value_or(kNothing);
    if (columnName && columnName->isString())
        return "names the column \"" + columnName->asString() + "\"" +
               (n >= 0 ? " (column " + std::to_string(n) + ")" : std::string()) + ", which is not in the table";
    KRDataTableLink* t = table();
    if (!t || n >= t->numberOfColumns())
        return "names column " + std::to_string(n) + ", and the table has " + std::to_string(dataColumnCount());
    return "names column " + std::to_string(n) + ", which is not a column of data";
}

// Checks in order: a value that could not be read, no stored reference at all, a column that was
// not found, and last a column that was found but is refused. The result lacks a subject, so the
// caller can put the name of the setting in front.
std::optional<std::string> KRColumnSelectorController::storedReferenceProblem() {
    if (unreadable_) return unreadable_;
    if (!storedPosition_) return std::nullopt;
    if (whichColumnSelected_ == kNothing) return lostReason_;
    // A column of a kind the setting does not take stays chosen (the menu
    // shows it in red) and is not drawn: a column of texts for numbers.
    if (selectedColumn()) return std::nullopt;
    KRColumnLink* held = entryAt(whichColumnSelected_);
    if (!held || held->collapserType() != 0) return std::nullopt;
    std::string reason;
    allowColumnReason(*held, &reason);
    return "names the column \"" + held->name() + "\" (column " + std::to_string(whichColumnSelected_) +
           "), which it does not take" + (reason.empty() ? std::string() : ": " + reason);
}

// Hands the note over once; a second call gives nothing. The reset is needed because moving from
// an optional leaves it engaged, with a moved-from string inside.
std::optional<std::string> KRColumnSelectorController::takeRepointedNote() {
    std::optional<std::string> note = std::move(repointedNote_);
    repointedNote_.reset();
    return note;
}

// ---- Saving and linking ------------------------------------------------------------

platform::PropertyList KRColumnSelectorController::propertyList(const platform::PropertyList& context) {
    // Copies (the clipboard, undo records, cloned graphs) carry the robust
    // reference; a document being written the bare position, which means the
    // same in the process that reads it.
    const bool copy = context.isDictionary() ? context.contains("For a Dictionary")
                                             : context.isNone() && !KRDocumentSaveScope::active();
    if (!copy) return platform::PropertyList::integer(whichColumnSelected_ < 0 ? kNothing : whichColumnSelected_);
    platform::PropertyList reference = platform::PropertyList::dictionary();
    reference.set("Number", platform::PropertyList::integer(whichColumnSelected_ < 0 ? kNothing : whichColumnSelected_));
    // Uses the held column itself, not selectedColumn(), so a column the setting currently refuses
    // is still named in the copy. With none held, the dictionary contains just "Number".
    addRobustReferenceToDictionary(selectedColumn_, reference);
    return reference;
}

// Accepts 0 and up, and kNothing as the one negative value. Other negative numbers count as
// unreadable.
bool KRColumnSelectorController::isStoredPosition(const platform::PropertyList& value) {
    const std::optional<int64_t> n = KRStoredWholeNumber(value);
    return n && (*n >= 0 || *n == kNothing);
}

namespace {
// The stored forms a column setting reads: a position, or a dictionary with
// one; another writer's dictionary may name its column by name alone.
bool isReadableReference(const platform::PropertyList& value, bool foreign) {
    if (!value.isDictionary()) return KRColumnSelectorController::isStoredPosition(value);
    // A "Number" that is present decides alone: if it is malformed, a valid "Column Name" beside
    // it doesn't rescue the reference.
    if (const platform::PropertyList* number = value.get("Number"))
        return KRColumnSelectorController::isStoredPosition(*number);
    const platform::PropertyList* name = value.get("Column Name");
    return foreign && name && name->isString();
}
}  // namespace

// Records what a stored value names without looking it up in the table;
// establishDependencyConnections does that. All notes from an earlier reference are cleared first,
// so that storedReferenceProblem can't mix two references.
void KRColumnSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    // A list without this setting leaves it as it is, with what its last
    // stored reference named.
    if (value.isNone()) return;
    selectedColumnIsAllowedUpToDate_ = false;
    lostReason_.reset();
    repointedNote_.reset();
    storedPosition_.reset();
    unreadable_.reset();
    // Remembered here because the column is looked up later, when the scope may already have
    // ended.
    foreignReference_ = KRForeignListScope::active();
    if (!isReadableReference(value, foreignReference_)) {
        // Read as nothing, and said: never a column the value happens to come near.
        unreadable_ = KRUnreadableReference(value, "column");
        if (hasBeenEstablished_) disconnectHeldColumn();
        whichColumnSelected_ = kNothing;
        requestedInfo_.reset();
        requestedSerialNumber_.reset();
        viewsNeedToBeUpdated_ = true;
        return;
    }
    if (value.isNumber()) {
        // A bare position needs no lookup by name or serial number, so any pending request is
        // dropped. storedPosition_ is set for real positions only: a stored kNothing means that
        // nothing was chosen, and its absence is not a loss to report.
        int64_t n = value.asInteger();
        whichColumnSelected_ = n < 0 ? kNothing : n;
        if (n >= 0) storedPosition_ = n;
        viewsNeedToBeUpdated_ = true;
        requestedInfo_.reset();
        requestedSerialNumber_.reset();
        return;
    }
    if (!value.isDictionary()) return;
    // A controller already connected has to let go of its column and lower the flag, or
    // establishDependencyConnections would return at once and the new reference would never be
    // looked up.
    if (hasBeenEstablished_) {
        disconnectHeldColumn();
        whichColumnSelected_ = kNothing;
        hasBeenEstablished_ = false;
    }
    requestedInfo_ = value;
    const platform::PropertyList* number = value.get("Number");
    // For a foreign reference by name alone, storedPosition_ becomes kNothing instead of staying
    // empty. That marks that a column was named, so a failed lookup is still reported, without a
    // column number in the text.
    if (!number || !number->isNumber()) {
        // Another writer's reference by the column's name alone.
        if (const platform::PropertyList* name = value.get("Column Name");
            foreignReference_ && name && name->isString())
            storedPosition_ = kNothing;
        return;
    }
    int64_t n = number->asInteger();
    if (n >= 0) storedPosition_ = n;
    // A reference that names no column leaves nothing to look up by group or name.
    if (n == kNothing) requestedInfo_.reset();
    const platform::PropertyList* serial = value.get("Serial");
    requestedSerialNumber_ = serial && serial->isNumber() ? std::optional(serial->asInteger()) : std::nullopt;
    whichColumnSelected_ = n < 0 ? kNothing : n;
    viewsNeedToBeUpdated_ = true;
}

// Turns what setFromPropertyList noted into a connected column. It runs once until a new
// dictionary reference lowers the flag, and needs the document and its table, since without a
// table the selection becomes kNothing.
void KRColumnSelectorController::establishDependencyConnections() {
    if (hasBeenEstablished_) return;
    hasBeenEstablished_ = true;
    disconnectHeldColumn();
    // Copied because requestedInfo_ is cleared below, while lostReasonFor still needs the stored
    // name at the end.
    const std::optional<platform::PropertyList> reference = requestedInfo_;
    // Serial numbers from a foreign list are not consulted, so the requested one is discarded
    // along with the reference.
    if (requestedInfo_ && foreignReference_) {
        KRColumnLink* resolved = resolveForeignReference(*requestedInfo_);
        whichColumnSelected_ = resolved ? positionOf(resolved) : kNothing;
        requestedInfo_.reset();
        requestedSerialNumber_.reset();
    } else if (requestedInfo_ || requestedSerialNumber_) {
        KRColumnLink* resolved = requestedInfo_ ? resolveFromRobustReference(*requestedInfo_) : nullptr;
        if (requestedSerialNumber_) {
            int64_t p = resolved ? positionOf(resolved) : kNothing;
            if (!resolved) {
                KRDataTableLink* t = table();
                // A last attempt with the serial number exactly as stored, without the translation
                // that resolveFromRobustReference may have applied.
                KRColumnLink* same = t ? t->columnWithSerialNumber(*requestedSerialNumber_) : nullptr;
                p = same ? positionOf(same) : kNothing;
            }
            whichColumnSelected_ = p;
        } else {
            whichColumnSelected_ = kNothing;
        }
        requestedInfo_.reset();
        requestedSerialNumber_.reset();
    }
    KRDataTableLink* t = table();
    // Holds for bare positions too: one past the end of the table is dropped here, not kept for a
    // table that might grow.
    if (whichColumnSelected_ >= 0 && t && whichColumnSelected_ < t->numberOfColumns())
        setSelectedColumnFromWhichColumn();
    else
        whichColumnSelected_ = kNothing;
    // A reference named something and no column came of it. The reason is fixed now, while the
    // stored name is still at hand.
    if (storedPosition_ && whichColumnSelected_ == kNothing)
        lostReason_ = lostReasonFor(reference ? &*reference : nullptr);
    updateViews();
    updateMenu();
}

void KRColumnSelectorController::setDocument(KRDocumentLink* document) {
    documentNotices_.follow(document);
    if (!document) {
        // Leaving a document drops the pointers but keeps the position, from which a column can be
        // looked up again. The lowered flag lets updateMenu register with the next document, as it
        // does nothing while a rebuild is pending.
        selectedColumn_ = nullptr;
        selectedNode_ = nullptr;
        menuNeedsToBeUpdated_ = false;
    }
    KRInputController::setDocument(document);
    // Only columns of this document can be dropped on the pop-up.
    if (document && popUpMenu_) popUpMenu_->registerForDraggedTypes(dragTypes());
    // In a document that is already loaded, the position can be turned into a column right away.
    // During reading this is left to establishDependencyConnections.
    if (document && !selectedColumn_ && !(document->beingRead())) {
        setSelectedColumnFromWhichColumn();
        updateMenu();
    }
}

void KRColumnSelectorController::setUsedInside(KRDependencyBase* owner) {
    KRInputController::setUsedInside(owner);
    updateMenu();
}

// ---- Notices -----------------------------------------------------------------------

void KRColumnSelectorController::columnsWereReordered() {
    if (whichColumnSelected_ < 0 || !selectedColumn_) return;
    int64_t p = positionOf(selectedColumn_);
    if (p < 0) {
        VQMessageCenter::seriousErrorMessage(
            std::string("Error in updating column menu (not found).") +
            (usedInside() ? " usedInside = " + usedInside()->className() : std::string()));
        return;
    }
    whichColumnSelected_ = p;
}

// Called before the removal, so the positions still match the current numbering. Losing the chosen
// column clears the selection; if others go, the position isn't shifted here, and
// whichColumnSelected() mends it when next asked.
void KRColumnSelectorController::columnsWillBeRemoved(const std::set<int64_t>& positions) {
    if (whichColumnSelected_ < 0) return;
    updateMenu();
    int64_t old = whichColumnSelected_;
    if (positions.count(whichColumnSelected_)) {
        whichColumnSelected_ = kNothing;
        disconnectHeldColumn();
    }
    updateViews();
    // The selection was not kNothing on entry, so it is this call that cleared it. The old
    // position goes into the undo record, and the loss is announced.
    if (whichColumnSelected_ == kNothing) {
        recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(old));
        thisControllerChanged();
    }
}

// Moves the selection to the replacement when the held column is the one replaced. If the new
// column is not found in the table, the old position is kept.
void KRColumnSelectorController::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    KRInputController::replacedColumnWithColumn(oldColumn, newColumn);
    if (whichColumnSelected_ < 0) return;
    bool changed = false;
    if (oldColumn && selectedColumn_ == oldColumn) {
        disconnectHeldColumn();
        if (newColumn) {
            holdColumn(newColumn);
            int64_t p = positionOf(newColumn);
            if (p >= 0) whichColumnSelected_ = p;
        }
        changed = true;
    }
    // A setting without text columns also reports a change when its position no longer has a
    // number column, even if the replaced column was not the one it held.
    if (!allowStrings_) {
        KRDataTableLink* t = table();
        KRColumnLink* there = t && whichColumnSelected_ < t->numberOfColumns() ? t->columnNumber(whichColumnSelected_)
                                                                               : nullptr;
        if (!there || !there->isNumberColumn()) changed = true;
    }
    viewsNeedToBeUpdated_ = true;
    updateMenu();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NewColumnSelected)) o->newColumnSelected(*this);
    if (changed) thisControllerChanged();
}

void KRColumnSelectorController::columnChangedToString(int64_t position) {
    viewsNeedToBeUpdated_ = true;
    updateMenu();
    // Matters only to a setting that refuses text: its chosen column has just become unusable, so
    // the cached verdict is dropped and the change announced.
    if (position == whichColumnSelected_ && !allowStrings_) {
        selectedColumnIsAllowedUpToDate_ = false;
        thisControllerChanged();
    }
}

// A change to the chosen column itself is announced. For another column, the selection is just
// marked for a new check as long as its own column still suits the setting; otherwise a change is
// announced here too.
void KRColumnSelectorController::columnTypeMightHaveChanged(int64_t position) {
    viewsNeedToBeUpdated_ = true;
    if (whichColumnSelected_ < 0) return;
    if (position == whichColumnSelected_) {
        selectedColumnIsAllowedUpToDate_ = false;
        updateMenu();
        thisControllerChanged();
        return;
    }
    KRDataTableLink* t = table();
    KRColumnLink* there =
        t && whichColumnSelected_ < t->numberOfColumns() ? t->columnNumber(whichColumnSelected_) : nullptr;
    if (allowStrings_ || (there && there->isNumberColumn())) {
        updateValidityOfSelection();
    } else {
        updateMenu();
        thisControllerChanged();
    }
}

// Rebuilds the menu at once if a rebuild is pending, and does nothing to the menu otherwise.
void KRColumnSelectorController::forceColumnSelectorUpdate() {
    selectedColumnIsAllowedUpToDate_ = false;
    forceMenuUpdate();
}

// Switches to a column of the same name from the given map, preferring the one that shares the
// most enclosing groups. For x in B in A the keys are "x", then "B\nx", then "A\nB\nx". The search
// ends at the first missing key and keeps the last match, so without a plain "x" nothing changes.
void KRColumnSelectorController::changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) {
    KRColumnLink* c = selectedColumn();
    if (!c) return;
    std::string name = c->name();
    if (name.empty()) return;
    auto it = columns.find(name);
    if (it == columns.end()) return;
    KRColumnLink* candidate = it->second;
    std::string key = name;
    for (const std::string& group : [&] {
             std::vector<std::string> path = groupPathOf(positionOf(c));
             return std::vector<std::string>(path.rbegin(), path.rend());  // innermost first
         }()) {
        key = group + "\n" + key;
        auto found = columns.find(key);
        if (found == columns.end()) break;
        candidate = found->second;
    }
    // Goes through the recording setter, so the switch can be undone.
    setSelectedColumn(candidate);
}

// ---- Pop-up rebuilds ---------------------------------------------------------------

void KRColumnSelectorController::updateMenu() {
    if (menuNeedsToBeUpdated_ || !popUpMenu_) return;
    KRDocumentLink* doc = KRDependencyBase::document();
    if (!doc) return;
    menuNeedsToBeUpdated_ = true;
    doc->needToUpdateColumnMenu(this);
}

void KRColumnSelectorController::forceMenuUpdate() {
    if (menuNeedsToBeUpdated_) updateMenuContent();
}

void KRColumnSelectorController::updateValidityOfSelection() {
    selectedColumnIsAllowedUpToDate_ = false;
    updateMenu();
}


// ---- Undo --------------------------------------------------------------------------

namespace {
// Maps operation names in undo records to methods. The key must match the string given to
// recordUndoWithMethodArgument in this class, or the recorded step would not find its method here.
const KROperationTable<KRColumnSelectorController>& columnSelectorOperations() {
    static const KROperationTable<KRColumnSelectorController> table{
        {"setSelection:", [](KRColumnSelectorController& self, const platform::PropertyList& a) { self.setSelection(a); }},
    };
    return table;
}
}  // namespace

bool KRColumnSelectorController::answersOperation(const std::string& operation) const {
    return columnSelectorOperations().contains(operation) || KRInputController::answersOperation(operation);
}

// Operations of this class are tried first; a name it doesn't handle goes to the base class, in
// the same order as in answersOperation.
bool KRColumnSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return columnSelectorOperations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
