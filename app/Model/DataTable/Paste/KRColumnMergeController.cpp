/*
 * Takes a request to write input columns into table columns from its first filtering to the final
 * overwrite. A request either writes at once, when the names fit, or chooses starting connections
 * and opens the sheet; the menu actions then edit the connections or swap the targets until a
 * merge or a cancel ends it. The connection map holds positions in inputDataColumns_ and
 * affectedDataColumns_, so a change to either list must clear or translate the map. A merge also
 * stores its choice by names, and the next request with the same names starts from it.
 */
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using PL = platform::PropertyList;

// Markers stay in the lists with groups but are kept out of the ordinary lists, so no connection
// can refer to one. c must not be null.
bool isMarker(const AmbrelColumn* c) { return c->collapserType() == 1 || c->collapserType() == 2; }

// Keeps order and duplicates, so two lists compare equal only when the same names stand at the
// same positions.
PL namesList(const std::vector<std::string>& names) {
    PL list = PL::array();
    for (const auto& n : names) list.push(PL::string(n));
    return list;
}
}  // namespace

namespace {
constexpr const char* kToolKey = "Column Merge";
}  // namespace

// Unlike mergeControllerOf this creates nothing; a tool of another class under the key also gives
// null.
const KRColumnMergeController* KRColumnMergeController::existingMergeControllerOf(const DataDocumentTable& table) {
    return dynamic_cast<const KRColumnMergeController*>(table.tool(kToolKey));
}

void KRColumnMergeController::install() {
    DataDocumentTable::setColumnMerger([](DataDocumentTable& table, const std::vector<ColumnPtr>& inputs,
                                          const IndexSet& rows, const std::vector<AmbrelColumn*>& targets) {
        return mergeControllerOf(table).askWithInputColumnsRowNumbersInsertIntoColumns(inputs, rows, targets);
    });
}

KRColumnMergeController& KRColumnMergeController::mergeControllerOf(DataDocumentTable& table) {
    if (auto* existing = dynamic_cast<KRColumnMergeController*>(table.tool(kToolKey))) return *existing;
    return static_cast<KRColumnMergeController&>(table.setTool(kToolKey, std::make_unique<KRColumnMergeController>(table)));
}

KRColumnMergeController::~KRColumnMergeController() {
    graphicView_.setDelegate(nullptr);
    // Each list still filled adds its own bit: 33 means 1 + 32, the inputs with markers and the
    // input box records. clearTemporary empties all six, so the message points to a controller
    // destroyed before its sheet was ended.
    const int flags = (inputDataAndGroupColumns_.empty() ? 0 : 1) + (inputDataColumns_.empty() ? 0 : 2) +
                      (affectedDataAndGroupColumns_.empty() ? 0 : 4) + (affectedDataColumns_.empty() ? 0 : 8) +
                      (infoForOutputColumns_.empty() ? 0 : 16) + (infoForInputColumns_.empty() ? 0 : 32);
    if (flags) VQMessageCenter::seriousErrorMessage("Didn't clean up the merge controller properly (" + std::to_string(flags) + ")");
}

// Markers pass whatever their lock state, so that the group structure survives the filter;
// ordinary columns must be modifiable, unlocked and not the row number column.
std::vector<AmbrelColumn*> KRColumnMergeController::editableColumnsFrom(const std::vector<AmbrelColumn*>& columns) const {
    std::vector<AmbrelColumn*> out;
    for (AmbrelColumn* c : columns)
        if (c && (isMarker(c) || (c->canBeModified() && !c->isLocked() && !c->isRowNumberColumn()))) out.push_back(c);
    return out;
}

std::vector<AmbrelColumn*> KRColumnMergeController::stripGroupEntries(const std::vector<AmbrelColumn*>& columns) {
    std::vector<AmbrelColumn*> out;
    for (AmbrelColumn* c : columns)
        if (c && !isMarker(c)) out.push_back(c);
    return out;
}

std::vector<std::string> KRColumnMergeController::inputNames() const {
    std::vector<std::string> out;
    for (const auto& c : inputDataColumns_) out.push_back(c->displayName());
    return out;
}

std::vector<std::string> KRColumnMergeController::targetNames() const {
    std::vector<std::string> out;
    for (AmbrelColumn* c : affectedDataColumns_) out.push_back(c->displayName());
    return out;
}

// Sets both target lists together but leaves the connections alone; the caller has to clear or
// translate them, since their positions refer to the old list.
void KRColumnMergeController::setTargets(const std::vector<AmbrelColumn*>& withMarkers) {
    affectedDataAndGroupColumns_ = withMarkers;
    affectedDataColumns_ = stripGroupEntries(withMarkers);
}

// ---- opening ---------------------------------------------------------------------------------

bool KRColumnMergeController::askWithInputColumnsRowNumbers(const std::vector<ColumnPtr>& inputs, const IndexSet& rows) {
    const std::vector<AmbrelColumn*> targets =
        table_.dataColumnsFromIndexSet(table_.displayedColumnIndexesExceptRowNumber());
    // Only a column that could be modified but is locked refuses the request. One that cannot be
    // modified at all is filtered out later by editableColumnsFrom.
    for (AmbrelColumn* c : targets)
        if (c->canBeModified() && c->isLocked()) {
            KRFloatingAlert::createAlertWithStringForView("One of the columns is locked", nullptr);
            return false;
        }
    return askWithInputColumnsRowNumbersInsertIntoColumns(inputs, rows, targets);
}

bool KRColumnMergeController::askWithInputColumnsRowNumbersInsertIntoColumns(const std::vector<ColumnPtr>& inputs,
                                                                            const IndexSet& rows,
                                                                            const std::vector<AmbrelColumn*>& targets) {
    // Checked before any state changes, so a refused request leaves an open sheet as it was.
    if (rows.empty()) {
        VQMessageCenter::seriousErrorMessage("Asked to input columns with indices==empty");
        return false;
    }
    connectionInformation_.clear();
    inputDataAndGroupColumns_.clear();
    inputDataColumns_.clear();
    for (const ColumnPtr& c : inputs) {
        if (!c) continue;
        if (isMarker(c.get())) {
            inputDataAndGroupColumns_.push_back(c);
        } else if (c->isNumberColumn() || c->isStringColumn()) {
            inputDataAndGroupColumns_.push_back(c);
            inputDataColumns_.push_back(c);
        }
    }
    rowIndices_ = rows;
    // Kept apart from the current targets: enclosingGroup still needs the first ones after the
    // menu has switched to other columns.
    initialColumnList_ = editableColumnsFrom(targets);
    setTargets(initialColumnList_);

    // The counts must agree, and an input without a name fits any target at its position. Inputs
    // "A", "" fit targets "A", "B", but not "B", "A".
    const auto namesFit = [&](const std::vector<AmbrelColumn*>& list) {
        if (list.size() != inputDataColumns_.size()) return false;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string name = inputDataColumns_[i]->displayName();
            if (!name.empty() && name != list[i]->displayName()) return false;
        }
        return true;
    };
    // At once: the inputs fit the editable targets by position and name ...
    if (namesFit(affectedDataColumns_)) {
        std::vector<ColumnPtr> sources = inputDataColumns_;
        // The overwrite reads affectedDataColumns_ by reference, so the lists may be cleared only
        // afterwards.
        overwrite(affectedDataColumns_, sources);
        clearTemporary();
        return true;
    }
    // ... or the targets asked for, where they are editable.
    const std::vector<AmbrelColumn*> asked = stripGroupEntries(targets);
    // Here the uneditable targets still count for the match, and their inputs are then skipped.
    // With inputs A, B, C and targets A, B, C where B is locked, the first test fails at 2 against
    // 3; this one fits, and only A and C are written.
    if (namesFit(asked)) {
        std::vector<AmbrelColumn*> into;
        std::vector<ColumnPtr> sources;
        for (size_t i = 0; i < asked.size(); ++i)
            if (std::find(affectedDataColumns_.begin(), affectedDataColumns_.end(), asked[i]) != affectedDataColumns_.end()) {
                into.push_back(asked[i]);
                sources.push_back(inputDataColumns_[i]);
            }
        overwrite(into, sources);
        clearTemporary();
        return true;
    }
    // A remembered choice goes first, then equal names, then column order if the counts agree.
    // Each later way is tried only while there is no connection yet.
    connectionInformation_ = cachedConnections();
    if (connectionInformation_.empty()) connectByFirstName();
    if (connectionInformation_.empty() && canConnectOneToOne()) connectOneToOne();
    open_ = true;
    overlay_ = VQDrawingGroup::create();
    graphicView_.setDelegate(this);
    graphicView_.setDrawInUpperRight(true);
    recreateImage();
    // The top left corner first.
    scrollRectToVisible(VQRect{0, rectForBackground_.height - 10, 10, 10});
    return true;
}

std::map<size_t, size_t> KRColumnMergeController::cachedConnections() const {
    const PL in = namesList(inputNames()), out = namesList(targetNames());
    const auto& entries = cachedLists_.asArray();
    // Read from the back, because mergeAction appends the newest choice. The first entry with both
    // name lists equal decides: if its connections turn out unusable, the result is empty and
    // older entries are not tried.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const PL* input = it->get("Input");
        const PL* output = it->get("Output");
        if (!input || !output || !(*input == in) || !(*output == out)) continue;
        std::map<size_t, size_t> found;
        std::set<size_t> taken;
        const PL* connections = it->get("Connections");
        if (!connections || !connections->isDictionary()) return {};
        for (const auto& [key, value] : connections->entries()) {
            size_t i = 0;
            // The whole key must be a number within the inputs: with 3 inputs "2" is taken, while
            // "2x" and "3" discard the entire choice.
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), i);
            // A stored choice that does not fit these lists, or that gives one
            // target two inputs, is not used.
            if (error != std::errc() || end != key.data() + key.size() || i >= inputCount()) return {};
            if (!value.isInteger() || value.asInteger() < 0 || size_t(value.asInteger()) >= targetCount()) return {};
            if (!taken.insert(size_t(value.asInteger())).second) return {};
            found[i] = size_t(value.asInteger());
        }
        return found;
    }
    return {};
}

// ---- connections -----------------------------------------------------------------------------

bool KRColumnMergeController::connectInputToTarget(size_t input, size_t target) {
    if (input >= inputCount() || target >= targetCount()) return false;
    // Only another input holding the target refuses the connection; an input that already has a
    // different target simply moves to the new one.
    for (const auto& [i, j] : connectionInformation_)
        if (j == target && i != input) return false;
    connectionInformation_[input] = target;
    redrawConnections();
    return true;
}

void KRColumnMergeController::removeConnectionOfInput(size_t input) {
    connectionInformation_.erase(input);
    redrawConnections();
}

void KRColumnMergeController::removeAllConnections() {
    connectionInformation_.clear();
    redrawConnections();
}

void KRColumnMergeController::redrawConnections() {
    // Without a picture, as while the first connections are chosen for a newly opened sheet, only
    // the map changes.
    if (!connectingLines_) return;
    updateConnectingLines();
    recreateGraphic();
}

void KRColumnMergeController::connectOneToOne() {
    // Tested here as well as in the menu, because equal counts are what keep every i below a valid
    // target position.
    if (!canConnectOneToOne()) return;
    connectionInformation_.clear();
    for (size_t i = 0; i < inputCount(); ++i) connectionInformation_[i] = i;
    redrawConnections();
}

void KRColumnMergeController::connectByFirstName() {
    std::map<std::string, size_t> firstTarget;
    // emplace keeps the first position for a repeated name, and unnamed targets are left out, so
    // unnamed inputs find no match.
    for (size_t j = 0; j < targetCount(); ++j) {
        const std::string name = affectedDataColumns_[j]->displayName();
        if (!name.empty()) firstTarget.emplace(name, j);
    }
    for (size_t i = 0; i < inputCount(); ++i) {
        auto it = firstTarget.find(inputDataColumns_[i]->displayName());
        if (it == firstTarget.end()) continue;
        connectInputToTarget(i, it->second);  // refused when an earlier input took that target
    }
}

void KRColumnMergeController::connectByName() {
    connectionInformation_.clear();
    std::map<std::string, std::vector<size_t>> targetsByName;
    for (size_t j = 0; j < targetCount(); ++j) targetsByName[affectedDataColumns_[j]->displayName()].push_back(j);
    // Counts how many targets of each name are already given out. Inputs A, B, A with targets A,
    // A, B give 0 to 0, 1 to 2 and 2 to 1; inputs beyond the last target of their name stay
    // unconnected. Empty names are paired in the same way.
    std::map<std::string, size_t> used;
    for (size_t i = 0; i < inputCount(); ++i) {
        const std::string name = inputDataColumns_[i]->displayName();
        const auto& candidates = targetsByName[name];
        size_t& k = used[name];
        if (k < candidates.size()) connectionInformation_[i] = candidates[k++];
    }
    redrawConnections();
}

void KRColumnMergeController::retarget(const std::vector<AmbrelColumn*>& withMarkers) {
    // Connections whose target is still among the new targets keep it, at its new position.
    std::map<size_t, AmbrelColumn*> kept;
    // The columns must be looked up before setTargets replaces the list the positions refer to. If
    // input 0 goes to C in A, B, C and the new targets are B, C, its connection changes from 2 to
    // 1; if C were gone, it would be dropped.
    for (const auto& [i, j] : connectionInformation_) kept[i] = affectedDataColumns_[j];
    setTargets(withMarkers);
    connectionInformation_.clear();
    for (const auto& [i, column] : kept) {
        auto at = std::find(affectedDataColumns_.begin(), affectedDataColumns_.end(), column);
        if (at != affectedDataColumns_.end()) connectionInformation_[i] = size_t(at - affectedDataColumns_.begin());
    }
    if (open_) recreateImage();
}

void KRColumnMergeController::useAllColumns() {
    const std::vector<AmbrelColumn*> all = editableColumnsFrom(table_.allColumns());
    // With no ordinary editable column in the table the present targets stay.
    if (!stripGroupEntries(all).empty()) retarget(all);
}

void KRColumnMergeController::useDisplayedColumns() {
    // A locked column among the shown ones is just left out here, whereas
    // askWithInputColumnsRowNumbers refuses the request.
    retarget(editableColumnsFrom(table_.dataColumnsFromIndexSet(table_.displayedColumnIndexesExceptRowNumber())));
}

AmbrelColumn* KRColumnMergeController::enclosingGroup() const {
    const std::vector<AmbrelColumn*> ordinary = stripGroupEntries(initialColumnList_);
    if (ordinary.empty()) return nullptr;
    return table_.firstCommonAncestorFor(ordinary);
}

void KRColumnMergeController::importIntoAncestor() {
    AmbrelColumn* group = enclosingGroup();
    if (!group) return;
    retarget(editableColumnsFrom(table_.dataColumnsFromIndexSet(table_.columnsInsideCollapser(group))));
}

// ---- merging ---------------------------------------------------------------------------------

void KRColumnMergeController::mergeAction() {
    if (!open_) return;
    std::vector<ColumnPtr> sources;
    std::vector<AmbrelColumn*> into;
    PL connections = PL::dictionary();
    // sources and into run in parallel: the input at each place is written to the target at the
    // same place. Keys are stored as text, which cachedConnections parses back into positions.
    for (const auto& [i, j] : connectionInformation_) {
        sources.push_back(inputDataColumns_[i]);
        into.push_back(affectedDataColumns_[j]);
        connections.set(std::to_string(i), PL::integer(int64_t(j)));
    }
    PL entry = PL::dictionary({{"Input", namesList(inputNames())},
                               {"Output", namesList(targetNames())},
                               {"Connections", std::move(connections)}});
    PL::Array kept;
    bool replaced = false;
    // An earlier choice for the same two name lists is dropped, so the new one replaces it and
    // moves to the end as the newest. With four other choices kept, adding it makes five and the
    // oldest, at the front, goes.
    for (const PL& old : cachedLists_.asArray()) {
        const PL* in = old.get("Input");
        const PL* out = old.get("Output");
        if (!replaced && in && out && *in == *entry.get("Input") && *out == *entry.get("Output")) {
            replaced = true;
            continue;
        }
        kept.push_back(old);
    }
    kept.push_back(std::move(entry));
    while (kept.size() > kRememberedChoices) kept.erase(kept.begin());
    cachedLists_ = PL::array(std::move(kept));
    if (!into.empty()) overwrite(into, sources);
    sheetEnded();
}

void KRColumnMergeController::overwrite(const std::vector<AmbrelColumn*>& targets, const std::vector<ColumnPtr>& sources) {
    table_.endEditing();
    KRTableImporter importer(table_);
    auto written = importer.performOverwriteRowsOverwriteColumnsWithColumns(rowIndices_, targets, sources);
    // Without a result from the importer the row selection stays as it was.
    if (!written) return;
    // Exactly 10000 rows are still selected; from 10001 on the selection is cleared.
    if (written->size() > kMostRowsSelected) table_.selectRowIndexes({});
    else table_.selectRowIndexes(*written);
}

void KRColumnMergeController::setFromPropertyList(const PL& list) {
    // Anything but an array is ignored, since the readers of cachedLists_ go through it as an
    // array.
    if (list.isArray()) cachedLists_ = list;
}

// Resetting the layers also disarms what depends on them: redrawConnections returns without
// connectingLines_, and the drag steps stop without overlay_. The remembered choices and
// initialColumnList_ are kept.
void KRColumnMergeController::clearTemporary() {
    open_ = false;
    inputDataAndGroupColumns_.clear();
    inputDataColumns_.clear();
    affectedDataAndGroupColumns_.clear();
    affectedDataColumns_.clear();
    infoForInputColumns_.clear();
    infoForOutputColumns_.clear();
    backgroundGroup_.reset();
    connectingLines_.reset();
    overlay_.reset();
}

// The common end of merging and cancelling. It also drops the first targets, which are plain
// pointers to table columns, and takes the picture off the view.
void KRColumnMergeController::sheetEnded() {
    clearTemporary();
    initialColumnList_.clear();
    graphicView_.setGraphic(nullptr);
}
