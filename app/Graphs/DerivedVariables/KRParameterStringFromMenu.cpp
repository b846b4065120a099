/*
 * Keeps a list of texts and the index of the chosen one, and offers that text to its dependents as
 * the parameter's value. Edits from the pop-up, the entry fields, columns or undo follow one path:
 * record the old state, change entries_ and currentNumber_, call recreateMenu to bring index and
 * controls into line, then announce. Each way of replacing or removing entries leaves at least
 * one, possibly empty, because the index arithmetic needs it. The same two keys, "Text Values" and
 * "Selection", carry the state for undo and for saving.
 */
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"

#include <algorithm>
#include <set>

#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The mask test that compares each row's text with a text variable.
constexpr int32_t kTextEqualsVariableTest = 14;
// Maps operation names to methods. Undo records made by textSelected name "changeValueState:", so
// this key must stay equal to the string used there.
const KROperationTable<KRParameterStringFromMenu>& operations() {
    static const KROperationTable<KRParameterStringFromMenu> table{
        {"changeValueState:",
         [](KRParameterStringFromMenu& p, const platform::PropertyList& a) { p.changeValueState(a); }},
    };
    return table;
}

// Merges the columns' texts in order of first appearance: {b, a} and {a, c} give b, a, c. Null
// columns and columns without unique texts are passed over.
std::vector<std::string> uniqueTextsOf(const std::vector<KRColumnLink*>& columns) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (KRColumnLink* c : columns) {
        const std::optional<KRColumnUniqueTexts> unique = c ? c->uniqueTextsView() : std::nullopt;
        if (!unique) continue;
        for (const std::string& t : unique->texts)
            if (seen.insert(t).second) out.push_back(t);
    }
    return out;
}

// Each non-empty name once, in natural order: columns B, A, B give "A, B". The pointers must not
// be null, which maskColumns ensures.
std::string joinedNames(const std::vector<KRColumnLink*>& columns) {
    std::vector<std::string> names;
    for (KRColumnLink* c : columns)
        if (!c->name().empty() && std::find(names.begin(), names.end(), c->name()) == names.end())
            names.push_back(c->name());
    KRParameterStringFromMenu::sortNaturally(names);
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}
}  // namespace

// Only sets the document; finishConnections is left to the caller.
std::shared_ptr<KRParameterStringFromMenu> KRParameterStringFromMenu::createStringMenuFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterStringFromMenu>();
    p->setDocument(document);
    return p;
}

void KRParameterStringFromMenu::sortNaturally(std::vector<std::string>& texts) {
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return MBSortStringColumnSupport::compareNatural(a, b) < 0;
    });
}

// An index outside the list gives an empty text, so callers need no range check.
std::string KRParameterStringFromMenu::valueOfString() const {
    return currentNumber_ >= 0 && currentNumber_ < static_cast<int64_t>(entries_.size())
               ? entries_[static_cast<size_t>(currentNumber_)]
               : std::string();
}

void KRParameterStringFromMenu::announce() {
    if (hasClients()) thisControllerChanged();
}

// ---- choosing ----

void KRParameterStringFromMenu::setStringRecordUndo(const std::optional<std::string>& text, bool recordUndo) {
    // Chooses by exact text, the first match if there are duplicates. No text, an unknown text or
    // the current choice changes nothing and records nothing.
    if (!text) return;
    const auto at = std::find(entries_.begin(), entries_.end(), *text);
    if (at == entries_.end()) return;
    const int64_t index = at - entries_.begin();
    if (index == currentNumber_) return;
    // Recorded while currentNumber_ still holds the old choice; afterwards the old index would be
    // lost.
    if (recordUndo) recordFullState();
    currentNumber_ = index;
    if (popUp_) popUp_->selectItemAtIndex(static_cast<int>(index));
    announce();
}

// Runs after the user has picked, so the control already shows the new item while currentNumber_
// still has the old one.
void KRParameterStringFromMenu::textSelected(platform::PopUpButton& sender) {
    const int index = sender.indexOfSelectedItem();
    if (documentIsReadOnly() || index < 0 || index == currentNumber_) return;
    if (isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        // A locked parameter keeps its value, so the pop-up is set back to match it.
        sender.selectItemAtIndex(static_cast<int>(currentNumber_));
        return;
    }
    insideUndoStream([&] {
        // Only the selection is recorded, not the texts; setValueState leaves the entries alone
        // when a state has none.
        recordUndoWithSelectorArgument("changeValueState:", currentSelectionState());
        currentNumber_ = index;
        announce();
    });
}

// ---- undo states ----

platform::PropertyList KRParameterStringFromMenu::currentSelectionState() const {
    platform::PropertyList state = platform::PropertyList::dictionary();
    state.set("Selection", platform::PropertyList::integer(currentNumber_));
    return state;
}

platform::PropertyList KRParameterStringFromMenu::currentValueState() const {
    // The selection state plus all texts, in list order, so that the saved index still points at
    // the right entry.
    platform::PropertyList state = currentSelectionState();
    platform::PropertyList texts = platform::PropertyList::array();
    for (const std::string& t : entries_) texts.push(platform::PropertyList::string(t));
    state.set("Text Values", texts);
    return state;
}

void KRParameterStringFromMenu::changeValueState(const platform::PropertyList& state) {
    // Records the state being replaced first, so that this change can itself be reversed.
    recordFullState();
    setValueState(state);
}

void KRParameterStringFromMenu::setValueState(const platform::PropertyList& state) {
    // Compared by text at the end, not by index: going from {a, b} with b chosen to {b} with index
    // 0 moves the index but not the value, so dependents are not told.
    const std::string before = valueOfString();
    if (const platform::PropertyList* texts = state.get("Text Values"); texts && texts->isArray()) {
        entries_.clear();
        // An item that is not a string becomes an empty entry instead of being dropped, which
        // keeps later indexes in place.
        for (const auto& t : texts->asArray()) entries_.push_back(t.isString() ? t.asString() : std::string());
        if (entries_.empty()) entries_.emplace_back();
    }
    // Only the lower bound is applied here; recreateMenu caps an index past the end. It therefore
    // has to run before valueOfString is compared.
    if (const platform::PropertyList* selection = state.get("Selection"))
        currentNumber_ = std::max<int64_t>(0, selection->asInteger(0));
    recreateMenu();
    if (valueOfString() != before) announce();
}

// ---- filling ----

void KRParameterStringFromMenu::overwriteContentFromColumn(KRColumnLink* column) {
    if (!column) return;
    if (!column->isStringColumn()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    std::vector<std::string> texts = uniqueTextsOf({column});
    // A column with no texts leaves the old list as it is, with no undo record.
    if (texts.empty()) return;
    recordFullState();
    // The texts stay in the column's own order, unlike fillFromTexts, which sorts them.
    entries_ = std::move(texts);
    currentNumber_ = 0;
    recreateMenu();
    announce();
}

// Adds texts to the list or replaces it. The texts are expected to be free of duplicates, as
// uniqueTextsOf delivers them; only clashes with existing entries are removed, and only when
// appending.
void KRParameterStringFromMenu::fillFromTexts(std::vector<std::string> texts, bool append) {
    if (documentIsReadOnly()) return;
    if (append)
        std::erase_if(texts, [&](const std::string& t) {
            return std::find(entries_.begin(), entries_.end(), t) != entries_.end();
        });
    // Nothing new to add, or nothing to replace the list with, ends here, so a replacement can't
    // empty the menu.
    if (texts.empty()) return;
    insideUndoStream([&] {
        recordFullState();
        // Sorting comes before the cut, so the texts kept are the first kMaxAddedTexts in natural
        // order. Existing entries are not sorted along with them.
        sortNaturally(texts);
        if (texts.size() > kMaxAddedTexts) {
            texts.resize(kMaxAddedTexts);
            KRFloatingAlert::createAlertWithStringForView(kTooMany, nullptr);
        }
        if (!append) entries_.clear();
        // Added at the end, so when appending the current index still means the same text. When
        // replacing, the index number is kept and recreateMenu caps it: index 5 with three new
        // entries becomes 2.
        entries_.insert(entries_.end(), texts.begin(), texts.end());
        recreateMenu();
        announce();
    });
}

void KRParameterStringFromMenu::insertUniqueTextLabels(const std::vector<KRColumnLink*>& columns) {
    fillFromTexts(uniqueTextsOf(columns), true);
}

void KRParameterStringFromMenu::setUniqueTextLabels(const std::vector<KRColumnLink*>& columns) {
    fillFromTexts(uniqueTextsOf(columns), false);
}

// Finds the text columns that this parameter is compared with in masks, by going from each
// dependent selector to the mask line it sits in and on to that line's column. A column used in
// several masks appears several times; uniqueTextsOf and joinedNames both drop the repeats.
std::vector<KRColumnLink*> KRParameterStringFromMenu::maskColumns() const {
    std::vector<KRColumnLink*> columns;
    const KRNodeSet* readers = clients();
    if (!readers) return columns;
    for (KRDependencyBase* reader : readers->members()) {
        auto* selector = dynamic_cast<KRVariableSelectorController*>(reader);
        auto* line = selector ? dynamic_cast<KRMaskInputControllerSingleEntry*>(selector->usedInside()) : nullptr;
        // For other mask tests the column's texts say nothing about which entries would be useful
        // here.
        if (!line || line->maskType().whichTagSelected() != kTextEqualsVariableTest) continue;
        KRColumnLink* column = line->maskColumn().selectedColumn();
        if (column && !column->isRowNumberColumn() && column->isStringColumn()) columns.push_back(column);
    }
    return columns;
}

// ---- the entries table ----

bool KRParameterStringFromMenu::userMayEdit() {
    // A read-only document refuses silently, a locked parameter with an alert. Call this only when
    // an edit is really being tried.
    if (documentIsReadOnly()) return false;
    if (isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return false;
    }
    return true;
}

// The row just past the end reads as empty, which is what the "New entry" field shows.
std::string KRParameterStringFromMenu::objectValueForRow(int64_t row) const {
    return row >= 0 && row < static_cast<int64_t>(entries_.size()) ? entries_[static_cast<size_t>(row)] : std::string();
}

// Row entries_.size() stands for a new entry and is accepted; anything beyond is ignored, as is
// any call during an undo.
void KRParameterStringFromMenu::setObjectValueForRow(const std::string& text, int64_t row) {
    if (isUndoing() || !userMayEdit() || row < 0 || row > static_cast<int64_t>(entries_.size())) return;
    const bool extraRow = row == static_cast<int64_t>(entries_.size());
    // An empty new entry or an unchanged text ends here, so leaving a field untouched makes no
    // undo step.
    if (extraRow ? text.empty() : entries_[static_cast<size_t>(row)] == text) return;
    insideUndoStream([&] {
        recordFullState();
        if (extraRow) {
            entries_.push_back(text);
        } else {
            // Empty entries are trimmed only from the end, and one entry always stays. Clearing b
            // in {a, b, c} leaves {a, "", c}; clearing c after that leaves {a}.
            entries_[static_cast<size_t>(row)] = text;
            while (entries_.size() > 1 && entries_.back().empty()) entries_.pop_back();
        }
        recreateMenu();
        announce();
    });
}

void KRParameterStringFromMenu::deleteTableSelection(const std::vector<int64_t>& rows) {
    if (!userMayEdit()) return;
    // The set removes repeated rows and sorts them, and both the count and the erasing below rely
    // on that.
    std::set<int64_t> selected;
    for (int64_t r : rows)
        if (r >= 0 && r < static_cast<int64_t>(entries_.size())) selected.insert(r);
    if (selected.empty()) return;
    insideUndoStream([&] {
        recordFullState();
        // Counts the deleted rows up to and including the current one, which is how far the index
        // must move. With index 3, deleting row 1 gives 2 and the same text; deleting rows 1 and 3
        // gives 1, the nearest surviving entry before it.
        const int64_t before = std::count_if(selected.begin(), selected.end(), [&](int64_t r) { return r <= currentNumber_; });
        // From the highest row down, as erasing a low row first would shift the rows still to be
        // erased.
        for (auto r = selected.rbegin(); r != selected.rend(); ++r) entries_.erase(entries_.begin() + *r);
        currentNumber_ = std::max<int64_t>(0, currentNumber_ - before);
        if (entries_.empty()) entries_.emplace_back();
        recreateMenu();
        announce();
    });
}

// Brings the index, the pop-up and the entry fields into line with entries_, so it must follow
// every change of the list and come before announce.
void KRParameterStringFromMenu::recreateMenu() {
    const int64_t count = static_cast<int64_t>(entries_.size());
    // Done even without a pop-up, since the value depends on it. The list must not be empty, or
    // the index would become -1.
    if (currentNumber_ >= count) currentNumber_ = count - 1;
    if (!popUp_) return;
    platform::Menu& menu = *popUp_->menu();
    for (int64_t i = 0; i < count; ++i) {
        const std::string& title = entries_[static_cast<size_t>(i)];
        // Existing items are retitled in place; only the difference in length is added here or
        // removed after the loop.
        if (i < menu.numberOfItems()) {
            auto item = menu.itemAtIndex(static_cast<int>(i));
            if (item->title() != title) item->setTitle(title);
        } else {
            menu.addItem(platform::MenuItem::create(title));
        }
    }
    while (menu.numberOfItems() > count) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    popUp_->selectItemAtIndex(static_cast<int>(currentNumber_));
    showEntriesInRow();
}

std::vector<KRVariable::RowLine> KRParameterStringFromMenu::rowLines() {
    if (popUp_) popUp_->setAccessibilityLabel("Choice");
    std::vector<RowLine> lines{{"Choice", popUp_}};
    entryFields_.clear();
    // One pass more than there are entries, for the "New entry" field.
    for (size_t i = 0; i <= entries_.size(); ++i) {
        const auto row = static_cast<int64_t>(i);
        // The callback holds the row number and receives the variable as an argument, so it keeps
        // no pointer to this object or to an entry that may move.
        auto field = KRVariableSettingLines::entryField(*this, objectValueForRow(row), [row](KRVariable& v, const std::string& text) {
            auto& menu = static_cast<KRParameterStringFromMenu&>(v);
            // Clearing the field of an existing entry deletes that entry, as long as another
            // remains. Other edits, including clearing the only entry, go on to
            // setObjectValueForRow.
            if (text.empty() && row < static_cast<int64_t>(menu.entries_.size()) && menu.entries_.size() > 1)
                menu.deleteTableSelection({row});
            else
                menu.setObjectValueForRow(text, row);
            // Also needed after a refused edit, for example on a locked parameter, so that the
            // field can return to the stored text.
            menu.showEntriesInRow();
        });
        const std::string title = i < entries_.size() ? "Entry " + std::to_string(i + 1) : "New entry";
        field->setAccessibilityLabel(title);
        // Held weakly here; the row's lines own the fields, so each one must be locked before use.
        entryFields_.push_back(field);
        lines.push_back({title, field});
    }
    return lines;
}

void KRParameterStringFromMenu::showEntriesInRow() {
    if (!row() || !row()->linesPlaced) return;
    // With the right number of fields only their texts are refreshed. A field being edited is left
    // alone, so that the user's typing is not overwritten.
    if (entryFields_.size() == entries_.size() + 1) {
        for (size_t i = 0; i < entryFields_.size(); ++i)
            if (std::shared_ptr<platform::TextField> field = entryFields_[i].lock();
                field && !field->isEditing() && field->stringValue() != objectValueForRow(static_cast<int64_t>(i)))
                field->setStringValue(objectValueForRow(static_cast<int64_t>(i)));
        return;
    }
    // Not inside the edit of a field the new layout lets go.
    platform::RunLoop::main().perform([weak = weak_from_this()] {
        // By the time this runs the variable may be gone, or an earlier queued call may have
        // placed the lines already; hence the weak pointer and the second look at the count.
        if (auto menu = std::dynamic_pointer_cast<KRParameterStringFromMenu>(weak.lock()))
            if (menu->row() && menu->entryFields_.size() != menu->entries_.size() + 1) menu->placeRowLines();
    });
}

// ---- gear menu ----

std::shared_ptr<platform::Menu> KRParameterStringFromMenu::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    const std::vector<KRColumnLink*> columns = maskColumns();
    const std::string names = joinedNames(columns);
    // Without a mask column the item is shown but has no action. With columns that have no name it
    // gets the action under the same plain title, and the "Set to" item is left out.
    if (columns.empty()) {
        menu->addItem(platform::MenuItem::create("Use unique values from mask column"));
    } else {
        menu->addItem(platform::MenuItem::createWithAction(
            names.empty() ? "Use unique values from mask column" : "Add unique values from " + names, this,
            "insertUniqueTextLabelsFromMask:"));
        if (!names.empty())
            menu->addItem(platform::MenuItem::createWithAction("Set to unique values from " + names, this,
                                                               "setUniqueTextLabelsFromMask:"));
    }
    addExportItems(*menu);
    addClientSupplierMenus(*menu);
    return menu;
}

void KRParameterStringFromMenu::performAction(const std::string& action, platform::ActionSender& sender) {
    // The mask columns are looked up again here, not taken from the menu, so the masks as they are
    // now decide.
    if (action == "insertUniqueTextLabelsFromMask:") return insertUniqueTextLabels(maskColumns());
    if (action == "setUniqueTextLabelsFromMask:") return setUniqueTextLabels(maskColumns());
    // Tried before the base class; it returns true once it has dealt with the action, including
    // when nothing was exported.
    if (performExportAction(action, sender)) return;
    if (action == "textSelected:") {
        if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&sender)) textSelected(*popUp);
        return;
    }
    KRParameterController::performAction(action, sender);
}

// ---- the row, saving ----

void KRParameterStringFromMenu::finishConnections() {
    KRParameterController::finishConnections();
    // Without a pop-up this only brings the index into range.
    recreateMenu();
}

void KRParameterStringFromMenu::containingView() {
    // Has to be asked before the base call, after which a view may exist either way.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (!fresh || popUp_) return;
    popUp_ = std::make_shared<platform::PopUpButton>();
    popUp_->setTarget(this);
    // This string comes back through performAction, which passes the pop-up on to textSelected.
    popUp_->setAction("textSelected:");
    recreateMenu();
}

void KRParameterStringFromMenu::disconnectUI() {
    // The pop-up is also handed out in rowLines and may outlive this reset, so its target is
    // cleared first.
    if (popUp_) popUp_->setTarget(nullptr);
    popUp_.reset();
    KRParameterController::disconnectUI();
}

platform::PropertyList KRParameterStringFromMenu::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRParameterController::propertyList(context);
    // Uses the same state as undo, so both formats stay alike. The two dereferences below are
    // valid because currentValueState sets both keys.
    const platform::PropertyList state = currentValueState();
    dict.set("Text Values", *state.get("Text Values"));
    dict.set("Selection", *state.get("Selection"));
    return dict;
}

// Reads saved values without an undo record and without announcing. A missing or empty text list
// keeps the entries already there.
void KRParameterStringFromMenu::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    if (const platform::PropertyList* texts = dictionary.get("Text Values");
        texts && texts->isArray() && !texts->asArray().empty()) {
        entries_.clear();
        for (const auto& t : texts->asArray()) entries_.push_back(t.isString() ? t.asString() : std::string());
    }
    const platform::PropertyList* selection = dictionary.get("Selection");
    const int64_t count = static_cast<int64_t>(entries_.size());
    // clamp needs count to be at least 1. With three entries a stored 7 becomes 2, and a missing
    // selection becomes 0.
    currentNumber_ = std::clamp<int64_t>(selection ? selection->asInteger(0) : 0, 0, count - 1);
    recreateMenu();
}

bool KRParameterStringFromMenu::answersOperation(const std::string& operation) const {
    // Must agree with performOperation: the own table first, then the base.
    return operations().contains(operation) || KRParameterController::answersOperation(operation);
}

bool KRParameterStringFromMenu::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base is asked only if the own table did not handle the operation, so no operation runs
    // twice.
    return operations().perform(*this, operation, argument) ||
           KRParameterController::performOperation(operation, argument);
}
