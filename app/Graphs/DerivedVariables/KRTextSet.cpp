/*
 * Keeps a set of checked texts over the sorted unique texts of a text column. The checks are
 * stored apart from the entries, and the included set is the part of them that the column
 * currently holds. Entries are refreshed on demand when the column's serial number differs from
 * the one they were built for. Changes to single checks, from the table, the row's boxes, a graph
 * click or undo, meet in changeChecks, which records the reverse step, drops the cached included
 * set and tells the clients. The row's check boxes are then brought in line with the stored
 * checks.
 */
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Anything but an array gives an empty list, and array items that are not texts are left out.
std::vector<std::string> textsOf(const platform::PropertyList& array) {
    std::vector<std::string> out;
    if (array.isArray())
        for (const auto& t : array.asArray())
            if (t.isString()) out.push_back(t.asString());
    return out;
}

platform::PropertyList arrayOf(const std::vector<std::string>& texts) {
    platform::PropertyList a = platform::PropertyList::array();
    for (const auto& t : texts) a.push(platform::PropertyList::string(t));
    return a;
}

// changeChecks records the first four names as undo steps, so a name changed here must change
// there too.
const KROperationTable<KRTextSetFromColumn>& operations() {
    static const KROperationTable<KRTextSetFromColumn> table{
        {"selectEntry:", [](KRTextSetFromColumn& s, const platform::PropertyList& a) { s.selectEntry(a.asString()); }},
        {"deselectEntry:", [](KRTextSetFromColumn& s, const platform::PropertyList& a) { s.deselectEntry(a.asString()); }},
        {"addChecksTo:", [](KRTextSetFromColumn& s, const platform::PropertyList& a) { s.addChecksTo(textsOf(a)); }},
        {"removeChecksFrom:",
         [](KRTextSetFromColumn& s, const platform::PropertyList& a) { s.removeChecksFrom(textsOf(a)); }},
        // A click in a graph toggles the clicked row's text.
        {"toggleCheck:",
         [](KRTextSetFromColumn& s, const platform::PropertyList& a) {
             // An argument that is no text becomes nullopt, which toggleCheck reports without
             // changing a check.
             s.toggleCheck(a.isString() ? std::optional<std::string>(a.asString()) : std::nullopt);
         }},
    };
    return table;
}
}  // namespace

// These base versions report a message and do nothing else; a usable kind of set overrides both.
std::set<std::string> KRTextSet::includedSet() {
    VQMessageCenter::addMessage(std::nullopt);
    return {};
}

void KRTextSet::toggleCheck(const std::optional<std::string>&) { VQMessageCenter::addMessage(std::nullopt); }

// ---- creation ----

std::shared_ptr<KRTextSetFromColumn> KRTextSetFromColumn::createTextSetFromColumnFor(KRDocumentLink* document) {
    auto set = std::make_shared<KRTextSetFromColumn>();
    set->setDocument(document);
    set->finishConnections();
    return set;
}

std::shared_ptr<KRTextSetFromColumn> KRTextSetFromColumn::createFor(KRDocumentLink* document,
                                                                    const platform::PropertyList& list) {
    // The connections are made before the list is read, so the column selector already exists when
    // the base class fills in saved settings.
    auto set = createTextSetFromColumnFor(document);
    set->fillFromPropertyList(list);
    return set;
}

void KRTextSetFromColumn::finishConnections() {
    // The selector is made once, even if this runs again. Other methods use column_ without a
    // test, so this must run before them.
    if (!column_) {
        column_ = std::make_shared<KRColumnSelectorController>();
        column_->setAllowStrings(true);
        connectWithName(column_, "Column");
    }
    KRTextSet::finishConnections();
}

bool KRTextSetFromColumn::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ColumnSelectorAllowColumn || KRTextSet::answers(question);
}

// Answers 1 to accept the column and 0 to refuse it, with the reason filled in only for a refusal.
int32_t KRTextSetFromColumn::columnSelectorAllowColumnReason(KRColumnSelectorController&, KRColumnLink& column,
                                                             std::string& reason) {
    if (column.isStringColumn()) return 1;
    reason = "Has to be a text column";
    return 0;
}

bool KRTextSetFromColumn::columnSelectorAllowVariableReason(KRColumnSelectorController&, KRColumnLink& column,
                                                            std::string&) {
    return column.isStringColumn();
}

// A chosen column is enough: a set with nothing checked is still valid.
bool KRTextSetFromColumn::localValidity() const { return column_->somethingSelected(); }

// ---- the entries ----

void KRTextSetFromColumn::makeSureContentIsUpToDate() {
    reloadTable_ = false;
    KRColumnLink* c = column_->selectedColumn();
    const int64_t serial = c ? c->serialNumber() : 0;
    if (serial == entriesSerial_) return;
    std::optional<KRColumnUniqueTexts> unique = c ? c->uniqueTextsView() : std::nullopt;
    entries_ = unique ? unique->texts : std::vector<std::string>();
    KRParameterStringFromMenu::sortNaturally(entries_);
    entrySet_ = std::set<std::string>(entries_.begin(), entries_.end());
    entriesSerial_ = serial;
    selectedRows_.clear();  // the rows now show other texts
    // The included set was built against the old entries, and the new version number lets clients
    // notice the change even though no check was touched.
    included_.reset();
    updateVersionNumber();
}

const std::vector<std::string>& KRTextSetFromColumn::entries() {
    makeSureContentIsUpToDate();
    return entries_;
}

// With A, B and X checked and a column holding A, B and C, the answer is A and B. X stays checked
// and counts again once the column holds it. The result is cached until checks or entries change.
std::set<std::string> KRTextSetFromColumn::includedSet() {
    makeSureContentIsUpToDate();
    if (!included_) {
        included_.emplace();
        for (const std::string& t : checked_)
            if (entrySet_.count(t)) included_->insert(t);
    }
    return *included_;
}

// The refresh comes first because it can itself raise the version; reading the number alone could
// miss a changed column.
int64_t KRTextSetFromColumn::currentVersionNumber() {
    makeSureContentIsUpToDate();
    return versionNumber();
}

void KRTextSetFromColumn::setDocument(KRDocumentLink* document) {
    selection_.follow(document);
    KRTextSet::setDocument(document);
}

void KRTextSetFromColumn::selectRowsInTable(const std::vector<int64_t>& rows) {
    // entries() may clear selectedRows_ during a refresh, so it runs before the new selection is
    // built. With 3 entries, the rows 2, 2, 9 and -1 leave only row 2.
    const int64_t count = static_cast<int64_t>(entries().size());
    selectedRows_.clear();
    for (int64_t r : rows)
        if (r >= 0 && r < count && std::find(selectedRows_.begin(), selectedRows_.end(), r) == selectedRows_.end())
            selectedRows_.push_back(r);
    if (!selectedRows_.empty()) selection_.selectionStarted();
}

// ---- checking ----

void KRTextSetFromColumn::changeChecks(const std::vector<std::string>& texts, bool check, bool openStream) {
    const auto body = [&] {
        if (texts.size() == 1 && openStream)
            recordUndoWithSelectorArgument(check ? "deselectEntry:" : "selectEntry:", platform::PropertyList::string(texts[0]));
        else
            recordUndoWithSelectorArgument(check ? "removeChecksFrom:" : "addChecksTo:", arrayOf(texts));
        for (const std::string& t : texts) {
            if (check) checked_.insert(t);
            else checked_.erase(t);
        }
        // The cache is dropped before the clients are told, so that one asking for includedSet in
        // response gets the new checks. Without clients only the version number moves.
        included_.reset();
        if (hasClients()) thisControllerChanged();
        else updateVersionNumber();
    };
    if (openStream) insideUndoStream(body);
    else body();
    reloadTable_ = true;
}

void KRTextSetFromColumn::toggleCheck(const std::optional<std::string>& text) {
    if (!text) {
        VQMessageCenter::seriousErrorMessage("entryName==nil");
        return;
    }
    // The new state is the opposite of the stored one, whether or not the column holds the text at
    // present.
    changeChecks({*text}, !checked_.count(*text), true);
}

void KRTextSetFromColumn::selectEntry(const std::string& text) { changeChecks({text}, true, false); }

void KRTextSetFromColumn::deselectEntry(const std::string& text) { changeChecks({text}, false, false); }

void KRTextSetFromColumn::addChecksTo(const std::vector<std::string>& texts) { changeChecks(texts, true, false); }

void KRTextSetFromColumn::removeChecksFrom(const std::vector<std::string>& texts) { changeChecks(texts, false, false); }

bool KRTextSetFromColumn::userMayEdit() {
    if (documentIsReadOnly()) return false;
    if (isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return false;
    }
    return true;
}

// Collects the texts of the given rows whose check state equals the argument; no rows means all
// rows. With entries a, b and c and only b checked, an empty selection and false give a and c.
// Rows out of range are dropped.
std::vector<std::string> KRTextSetFromColumn::gatherRows(const std::vector<int64_t>& selectedRows, bool checked) {
    const std::vector<std::string>& all = entries();
    std::vector<int64_t> rows = selectedRows;
    if (rows.empty())
        for (int64_t r = 0; r < static_cast<int64_t>(all.size()); ++r) rows.push_back(r);
    std::vector<std::string> gathered;
    for (int64_t r : rows)
        if (r >= 0 && r < static_cast<int64_t>(all.size()) && (checked_.count(all[static_cast<size_t>(r)]) > 0) == checked)
            gathered.push_back(all[static_cast<size_t>(r)]);
    return gathered;
}

void KRTextSetFromColumn::addChecks(const std::vector<int64_t>& selectedRows) {
    if (!userMayEdit()) return;
    const std::vector<std::string> gathered = gatherRows(selectedRows, false);
    // The whole batch is one undo step, and nothing is recorded when every row is checked already.
    if (!gathered.empty()) insideUndoStream([&] { changeChecks(gathered, true, false); });
}

void KRTextSetFromColumn::removeChecks(const std::vector<int64_t>& selectedRows) {
    if (!userMayEdit()) return;
    const std::vector<std::string> gathered = gatherRows(selectedRows, true);
    if (!gathered.empty()) insideUndoStream([&] { changeChecks(gathered, false, false); });
}

void KRTextSetFromColumn::overwriteContentFromColumn(KRColumnLink* column) {
    if (!column || !column->isStringColumn()) {
        VQMessageCenter::seriousErrorMessage("Didn't select a text column");
        return;
    }
    column_->setSelectedColumnWithoutUndo(column);
    // The column's texts join the checks already held, so all its entries start out included.
    if (std::optional<KRColumnUniqueTexts> unique = column->uniqueTextsView())
        checked_.insert(unique->texts.begin(), unique->texts.end());
    // Needed even if the column is the same as before: the refresh would then return early and
    // keep the old included set.
    included_.reset();
    reloadTable_ = true;
}

// ---- the table ----

int64_t KRTextSetFromColumn::numberOfRowsInTableView() { return static_cast<int64_t>(entries().size()); }

std::optional<platform::PropertyList> KRTextSetFromColumn::objectValueForRow(const std::string& tableColumn, int64_t row) {
    const std::vector<std::string>& all = entries();
    if (row < 0 || row >= static_cast<int64_t>(all.size())) {
        VQMessageCenter::addMessage(std::nullopt);
        return std::nullopt;
    }
    const std::string& text = all[static_cast<size_t>(row)];
    // Only the "Include" column shows the check; any other column name gives the entry's text.
    if (tableColumn == "Include") return platform::PropertyList::boolean(checked_.count(text) > 0);
    return platform::PropertyList::string(text);
}

void KRTextSetFromColumn::setCheckedForRow(bool check, int64_t row) {
    if (!userMayEdit()) return;
    const std::vector<std::string>& all = entries();
    if (row < 0 || row >= static_cast<int64_t>(all.size())) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    const std::string text = all[static_cast<size_t>(row)];
    // Asking for the state a row already has must stop here, or undoing the recorded step would
    // flip a check that was never changed.
    if ((checked_.count(text) > 0) == check) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    changeChecks({text}, check, true);
}

// ---- changes and saving ----

void KRTextSetFromColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Only marks the table as stale; the entries are rebuilt at the next view reset or when they
    // are next asked for.
    reloadTable_ = true;
    KRTextSet::entryChangedAlreadySentFor(supplier, visited);
}

void KRTextSetFromColumn::forceViewReset() {
    if (reloadTable_) makeSureContentIsUpToDate();
    reloadTable_ = false;
    // A column chosen or let go takes the red dot away or brings it.
    updateValidity();
    showChecksInRow();
}

std::vector<KRVariable::RowLine> KRTextSetFromColumn::rowLines() {
    std::vector<RowLine> lines{KRVariableSettingLines::setting(*this, "Column")};
    lines.push_back({"", KRVariableSettingLines::pushButton(*this, "Check All", "checkAll:")});
    lines.push_back({"", KRVariableSettingLines::pushButton(*this, "Uncheck All", "uncheckAll:")});
    // checkBoxes_ and entriesInRow_ are filled together, so index i means the same entry in both.
    // The copy of the entries later tells whether the laid-out lines still match the column.
    checkBoxes_.clear();
    entriesInRow_ = entries();
    for (const std::string& text : entriesInRow_) {
        auto box = KRVariableSettingLines::checkBox(*this, text, checked_.contains(text), "checkEntry:");
        checkBoxes_.push_back(box);
        lines.push_back({"", box});
    }
    return lines;
}

void KRTextSetFromColumn::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "checkAll:" || action == "uncheckAll:") {
        // The empty list stands for all rows, so the buttons ignore the selection in the table.
        if (action == "checkAll:") addChecks(std::vector<int64_t>{});
        else removeChecks(std::vector<int64_t>{});
        showChecksInRow();
        return;
    }
    if (action == "checkEntry:") {
        // The clicked box is found by identity, and its position is the row. Boxes that no longer
        // exist fail to lock and are passed over.
        for (size_t i = 0; i < checkBoxes_.size(); ++i)
            if (std::shared_ptr<platform::Button> box = checkBoxes_[i].lock(); box && box.get() == &sender) {
                setCheckedForRow(box->state() == platform::Button::kOn, static_cast<int64_t>(i));
                // If the edit was refused, for example in a locked set, this puts the clicked box
                // back to the stored state.
                showChecksInRow();
                return;
            }
        return;
    }
    KRTextSet::performAction(action, sender);
}

void KRTextSetFromColumn::showChecksInRow() {
    if (!row() || !row()->linesPlaced) return;
    // With unchanged entries only the states of the existing boxes are set; otherwise the lines
    // have to be laid out again.
    if (entries() == entriesInRow_) {
        for (size_t i = 0; i < checkBoxes_.size(); ++i)
            if (std::shared_ptr<platform::Button> box = checkBoxes_[i].lock())
                box->setState(checked_.contains(entriesInRow_[i]) ? platform::Button::kOn : platform::Button::kOff);
        return;
    }
    // Not inside the click of a box the new layout lets go.
    platform::RunLoop::main().perform([weak = weak_from_this()] {
        if (auto set = std::dynamic_pointer_cast<KRTextSetFromColumn>(weak.lock()))
            if (set->row() && set->entries() != set->entriesInRow_) set->placeRowLines();
    });
}

platform::PropertyList KRTextSetFromColumn::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRTextSet::propertyList(context);
    // All checks are saved, including those the present column lacks, in the set's sorted order.
    dict.set("Select", arrayOf(std::vector<std::string>(checked_.begin(), checked_.end())));
    return dict;
}

void KRTextSetFromColumn::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    // A dictionary without a "Select" array leaves the checks as they are, while an empty array
    // clears them.
    if (const platform::PropertyList* select = dictionary.get("Select"); select && select->isArray()) {
        const std::vector<std::string> texts = textsOf(*select);
        checked_ = std::set<std::string>(texts.begin(), texts.end());
        included_.reset();
    }
    reloadTable_ = true;
    KRTextSet::fillFromPropertyList(dictionary);
}

bool KRTextSetFromColumn::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRTextSet::answersOperation(operation);
}

bool KRTextSetFromColumn::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The set's own operations are tried first; the base class is asked only if the table did not
    // perform the operation.
    return operations().perform(*this, operation, argument) || KRTextSet::performOperation(operation, argument);
}
