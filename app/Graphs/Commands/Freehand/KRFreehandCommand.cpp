// The settings of the Freehand command, its stored rows, the numbers read
// from their texts, the row operations with their undo steps and the
// point table's data source.
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"

#include <cmath>
#include <limits>
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
using PL = platform::PropertyList;
// Stands for a coordinate that is missing or could not be read, so an entry can exist for a row
// without a valid point.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

KRMenuDescription lineMenu() {
    static const auto m = KRMenuOf({
        {"None", 1}, KRMenuEntry::separator(), {"", 2}, {"", 3}, {"", 4}, KRMenuEntry::separator(), {"", 5}, {"", 6},
        {"", 7}, KRMenuEntry::separator(), {"", 8}, {"", 9}, {"", 10}});
    return m;
}

// The editor's backdrop: a tag t shows it under a white veil of opacity 1 − t/100.
KRMenuDescription backgroundMenu() {
    static const auto m = KRMenuOf({{"No Backdrop", 1}, KRMenuEntry::separator(), {"Faint Backdrop", 25},
                                    {"Half Backdrop", 50}, {"Full Backdrop", 100}});
    return m;
}

// The two numbers of a text, or none.
std::optional<std::array<double, 2>> pairOf(const PL* text) {
    // The text is evaluated as an expression and must give exactly two numbers: "0.5,1" gives 0.5
    // and 1, while "3" or "1,2,3" gives none. A missing text counts as unreadable too.
    if (!text || !text->isString()) return std::nullopt;
    const std::optional<std::vector<double>> n =
        KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(text->asString()));
    if (!n || n->size() != 2) return std::nullopt;
    return std::array<double, 2>{(*n)[0], (*n)[1]};
}

// Sets or clears the red mark of a cell.
void mark(PL& row, const std::string& key, bool valid) {
    // The mark is a further key in the row itself, such as "XY_Invalid". Its presence alone
    // counts, so a valid text removes the key instead of setting it to false.
    if (valid)
        row.remove(key + "_Invalid");
    else
        row.set(key + "_Invalid", PL::boolean(true));
}

// Looks at the three text keys only. A row that holds nothing but marks therefore counts as empty,
// and removeEmptyTail can drop it.
bool hasAnyKey(const PL& row) {
    for (const char* key : KRFreehandCommand::kTableKeys)
        if (row.get(key)) return true;
    return false;
}

// Only the three texts of a row, without its marks.
PL storedRow(const PL& row) {
    // Used for rows going to the file and into undo steps as well as for rows coming in, which
    // keeps the marks and any foreign keys out of both. The marks are worked out again from the
    // texts.
    PL out = PL::dictionary();
    for (const char* key : KRFreehandCommand::kTableKeys)
        if (const PL* v = row.get(key); v && v->isString()) out.set(key, *v);
    return out;
}

// Packs a row and its index in the form that addAMapLine and replaceMapLine read. The texts are
// copied, so the row may be changed or erased afterwards.
PL lineArgument(const PL& row, int64_t index) {
    PL a = PL::dictionary();
    a.set("Object", storedRow(row));
    a.set("Number", PL::integer(index));
    return a;
}

std::optional<int64_t> indexOf(const PL* number) {
    if (!number || !number->isNumber()) return std::nullopt;
    const double v = number->asReal();
    // Checked before the cast, since converting a double that does not fit an integer is
    // undefined. Negative values are refused, and a fraction is cut off: 2.7 becomes 2.
    if (!std::isfinite(v) || v < 0 || v > 1e9) return std::nullopt;
    return static_cast<int64_t>(v);
}
}  // namespace

KRFreehandCommand::KRFreehandCommand() = default;
KRFreehandCommand::~KRFreehandCommand() {
    // A panel's views held elsewhere must not ask a command that is gone.
    if (panelExists()) disconnectUI();
}

std::shared_ptr<KRFreehandCommand> KRFreehandCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRFreehandCommand>(graph);
}

void KRFreehandCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    // The only control here that is kept if it already exists; the ones below are replaced by new
    // ones with their starting values.
    if (!magnificationChoice_) magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    fillStyle_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing,
                                                              VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 1));
    xRange_ = std::make_shared<KRRangeInputController>("0,1");
    yRange_ = std::make_shared<KRRangeInputController>("0,1");
    whatAClickDoes_ = std::make_shared<KRSegmentedInputController>(1);
    backgroundOption_ = std::make_shared<KRMenuInputController>(1);
}

void KRFreehandCommand::finishConnections() {
    // A missing line style means that the controls have not been made yet. The lines below use
    // them without a check, so they must exist from here on.
    if (!lineStyle_) createForCommandLine();
    fillStyle_->setSharedMenuDescription(KRCommandMenus::fillMenu());
    connectWithName(lineStyle_, "Line Style");
    // After connecting: the line style makes its type menu then, with the default line chosen.
    lineStyle_->setSharedMenuDescription(lineMenu());
    connectWithName(fillStyle_, "Fill Style");
    connectWithName(xRange_, "X Range");
    connectWithName(yRange_, "Y Range");
    // Stored only: a click in the editor always places a point or starts a stroke.
    whatAClickDoes_->setSegments({{"Add Points", 1}});
    connectWithName(whatAClickDoes_, "What click does");
    backgroundOption_->setSharedMenuDescription(backgroundMenu());
    connectWithName(backgroundOption_, "Background");
    KRDrawingCommand::finishConnections();
}

// Decides how far a changed setting reaches. The two ranges and the backdrop only make the
// editor's drawing stale, the click choice not even that, and all four stop here. Line style, fill
// style and everything else go on to the base class.
void KRFreehandCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The editor's ranges, the stored click choice and the backdrop do not change the graph's drawing.
    if (supplier && (supplier == xRange_.get() || supplier == yRange_.get() || supplier == backgroundOption_.get()))
        markEditorOutOfDate();
    if (supplier && (supplier == xRange_.get() || supplier == yRange_.get() || supplier == whatAClickDoes_.get() ||
                     supplier == backgroundOption_.get()))
        return;
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// ---- stored form ----

PL KRFreehandCommand::rowsAsList() const {
    PL rows = PL::array();
    for (const PL& row : tableContent_) rows.push(storedRow(row));
    return rows;
}

PL KRFreehandCommand::propertyList(const PL& saveInformation) {
    PL list = KRDrawingCommand::propertyList(saveInformation);
    // The rows are added only if the base class returned a dictionary that can hold them.
    if (list.isDictionary()) list.set("Entries", rowsAsList());
    return list;
}

void KRFreehandCommand::fillFromPropertyListDataFile(const PL& list, VQDataStorage* file) {
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    const PL* entries = list.isDictionary() ? list.get("Entries") : nullptr;
    // Without a list of entries the present rows stay as they are. The old rows are cleared only
    // after this check.
    if (!entries || !entries->isArray()) return;
    tableContent_.clear();
    for (const PL& element : entries->asArray())
        if (element.isDictionary()) tableContent_.push_back(storedRow(element));
    // Only the numbers are read anew here: filling from a file records no undo step and does not
    // report a change.
    recomputeTableEntries();
}

// ---- entries ----

void KRFreehandCommand::recomputeTableEntries() {
    // Reads the texts of all rows into numbers and renews the marks of bad cells. There is exactly
    // one entry per row, at the same index, and the table's choice and the selected point rely on
    // that.
    std::vector<KRFreehandEntry> entries;
    entries.reserve(tableContent_.size());
    bool previousValid = false;
    for (size_t i = 0; i < tableContent_.size(); ++i) {
        PL& row = tableContent_[i];
        KRFreehandEntry e{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, static_cast<int64_t>(i)};
        const auto xy = pairOf(row.get("XY"));
        mark(row, "XY", xy.has_value());
        if (xy) e.x = (*xy)[0], e.y = (*xy)[1];
        // A bad point right after a good one is a break: its handles are not read.
        if (xy || !previousValid) {
            const auto before = pairOf(row.get("Before")), after = pairOf(row.get("After"));
            mark(row, "Before", before.has_value());
            mark(row, "After", after.has_value());
            if (before) e.bx = (*before)[0], e.by = (*before)[1];
            if (after) e.ax = (*after)[0], e.ay = (*after)[1];
        }
        previousValid = xy.has_value();
        entries.push_back(e);
    }
    // The new entries are in place before the editor is marked and the panel refreshed, so a
    // redraw started by either finds the new numbers.
    tableEntries_ = std::move(entries);
    markEditorOutOfDate();
    panelFollowsRows();
}

void KRFreehandCommand::setSelectedPoint(int64_t index) {
    // Any index outside the entries becomes -1, no selection, so callers may pass a clicked row or
    // a failed search without checking it.
    const int64_t chosen = index >= 0 && index < static_cast<int64_t>(tableEntries_.size()) ? index : -1;
    // This early return also stops the table and the editor from passing the same selection back
    // and forth.
    if (chosen == selectedPoint_) return;
    graphUpToDate_ = false;
    selectedPoint_ = chosen;
    redrawEditor();
}

// ---- row operations ----

void KRFreehandCommand::changedRows() {
    // The common end of the row operations. The numbers are read first, so that whoever hears of
    // the change already finds the new entries.
    recomputeTableEntries();
    reportChanged();
}

void KRFreehandCommand::reportChanged() {
    // An excluded command tells nobody, although its own entries and panel have been brought up to
    // date by then.
    if (exclude()) return;
    // Its clients hear of it, and the graph draws it anew.
    thisControllerChanged();
    entryChanged(this);
}

// Drops rows without texts from the end only. An empty row between two points stays, because it
// breaks the line there: a point, an empty row, a point and two empty rows leave three rows.
void KRFreehandCommand::removeEmptyTail() {
    while (!tableContent_.empty() && !hasAnyKey(tableContent_.back())) tableContent_.pop_back();
}

// Inserts a row at the given index and first fills up a list that is too short with empty rows.
// This lets it undo a removal that also took the empty tail: from A, empty, B, removing B leaves
// only A, and adding B at 2 restores all three.
void KRFreehandCommand::addAMapLine(const PL& argument) {
    const PL* object = argument.get("Object");
    const std::optional<int64_t> at = indexOf(argument.get("Number"));
    if (!object || !object->isDictionary() || !at) return;
    const size_t index = static_cast<size_t>(*at);
    while (tableContent_.size() < index) tableContent_.push_back(PL::dictionary());
    tableContent_.insert(tableContent_.begin() + static_cast<std::ptrdiff_t>(index), storedRow(*object));
    // Inserting shifts the later rows, so the old index could now mean another point.
    selectedPoint_ = -1;
    recordUndoFor(*this, "removeAPointLine:", PL::integer(*at));
    changedRows();
}

void KRFreehandCommand::removeAPointLine(const PL& number) {
    const std::optional<int64_t> at = indexOf(&number);
    if (!at || *at >= static_cast<int64_t>(tableContent_.size())) {
        VQMessageCenter::addMessage(std::string());
        return;
    }
    const auto it = tableContent_.begin() + static_cast<std::ptrdiff_t>(*at);
    // The step must be recorded before the erase, while the row can still be read. Its opposite is
    // addAMapLine with the same index.
    recordUndoFor(*this, "addAMapLine:", lineArgument(*it, *at));
    tableContent_.erase(it);
    removeEmptyTail();
    selectedPoint_ = -1;
    changedRows();
}

// Exchanges the texts of one row and is its own opposite: the undo step carries the old row to the
// same operation. An index past the end is reached by adding empty rows, which also brings back a
// last row that was dropped when it became empty.
void KRFreehandCommand::replaceMapLine(const PL& argument) {
    const PL* object = argument.get("Object");
    const std::optional<int64_t> at = indexOf(argument.get("Number"));
    if (!object || !object->isDictionary() || !at) return;
    const size_t index = static_cast<size_t>(*at);
    while (tableContent_.size() <= index) tableContent_.push_back(PL::dictionary());
    recordUndoFor(*this, "replaceMapLine:", lineArgument(tableContent_[index], *at));
    tableContent_[index] = storedRow(*object);
    removeEmptyTail();
    changedRows();
}

// Works like replaceMapLine, but the texts and the index "Which" share one dictionary and the row
// must already exist. An index out of range is reported and changes nothing.
void KRFreehandCommand::resetPointInfo(const PL& argument) {
    const std::optional<int64_t> at = indexOf(argument.get("Which"));
    if (!at || *at >= static_cast<int64_t>(tableContent_.size())) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return;
    }
    PL& row = tableContent_[static_cast<size_t>(*at)];
    // A copy, so the old texts survive the assignment below. storedRow leaves "Which" out again
    // when the step is carried out.
    PL old = storedRow(row);
    old.set("Which", PL::integer(*at));
    recordUndoFor(*this, "resetPointInfo:", old);
    row = storedRow(argument);
    changedRows();
}

void KRFreehandCommand::setMapList(const PL& rows) {
    if (!rows.isArray()) return;
    // The whole former list goes into the undo step, so it has to be taken before the rows are
    // cleared. Elements that are not dictionaries are skipped, and later rows move up.
    recordUndoFor(*this, "setMapList:", rowsAsList());
    tableContent_.clear();
    for (const PL& row : rows.asArray())
        if (row.isDictionary()) tableContent_.push_back(storedRow(row));
    changedRows();
}

namespace {
// Links the operation names to the methods. The names given to recordUndoFor in this file must all
// stand here, or the step could not be carried out. The table is made once, on first use.
const KROperationTable<KRFreehandCommand>& rowOperations() {
    static const KROperationTable<KRFreehandCommand> table{
        {"addAMapLine:", [](KRFreehandCommand& c, const PL& a) { c.addAMapLine(a); }},
        {"removeAPointLine:", [](KRFreehandCommand& c, const PL& a) { c.removeAPointLine(a); }},
        {"replaceMapLine:", [](KRFreehandCommand& c, const PL& a) { c.replaceMapLine(a); }},
        {"resetPointInfo:", [](KRFreehandCommand& c, const PL& a) { c.resetPointInfo(a); }},
        {"setMapList:", [](KRFreehandCommand& c, const PL& a) { c.setMapList(a); }},
    };
    return table;
}
}  // namespace

bool KRFreehandCommand::answersOperation(const std::string& operation) const {
    return rowOperations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRFreehandCommand::performOperation(const std::string& operation, const PL& argument) {
    // The base class is asked only when the table here did not perform the operation.
    return rowOperations().perform(*this, operation, argument) || KRDrawingCommand::performOperation(operation, argument);
}

// ---- the point table ----

std::string KRFreehandCommand::objectValueForColumnRow(const std::string& column, int64_t row) const {
    // A row equal to the count is allowed and gives an empty text; the table's empty last row and
    // the cells for a new point depend on it.
    if (row < 0 || row >= static_cast<int64_t>(tableContent_.size())) return {};
    const PL* v = tableContent_[static_cast<size_t>(row)].get(column);
    return v && v->isString() ? v->asString() : std::string();
}

bool KRFreehandCommand::cellIsInvalid(const std::string& column, int64_t row) const {
    if (row < 0 || row >= static_cast<int64_t>(tableContent_.size())) return false;
    return tableContent_[static_cast<size_t>(row)].get(column + "_Invalid") != nullptr;
}

// Stores a text typed in the table or in a cell under it. A row below the count is changed, the
// row equal to the count is added, and anything beyond is ignored.
void KRFreehandCommand::setObjectValueForColumnRow(const std::string& text, const std::string& column, int64_t row) {
    const int64_t count = static_cast<int64_t>(tableContent_.size());
    // While an undo step runs, a cell that ends its editing must not write its text back into the
    // rows or record a step of its own.
    if (isUndoing() || row < 0 || row > count) return;
    if (column != "XY" && column != "Before" && column != "After") return;
    // Lives until the method returns, so the undo step recorded in either branch falls within it.
    KRUndoStreamScope stream(document());
    if (row == count) {
        if (text.empty()) return;
        PL fresh = PL::dictionary();
        fresh.set(column, PL::string(text));
        tableContent_.push_back(fresh);
        // With three rows before, the new one has index 3, and removing row 3 undoes the addition.
        recordUndoFor(*this, "removeAPointLine:", PL::integer(row));
    } else {
        PL& cells = tableContent_[static_cast<size_t>(row)];
        const std::string old = objectValueForColumnRow(column, row);
        // Ending an edit without a change leaves no undo step behind and causes no redraw.
        if (text == old) return;
        // The row is copied into the step before cells is changed, as cells refers to the stored
        // row itself.
        recordUndoFor(*this, "replaceMapLine:", lineArgument(cells, row));
        if (text.empty())
            cells.remove(column);
        else
            cells.set(column, PL::string(text));
    }
    // Clearing the only text of the last row removes that row. The recorded replaceMapLine adds it
    // again on undo.
    removeEmptyTail();
    changedRows();
}

// Rows are flagged first and removed afterwards, so the order of the indexes, repeats and values
// out of range do no harm. Of four rows, the list 3, 1, 1 leaves rows 0 and 2.
void KRFreehandCommand::deleteTableRows(const std::vector<int64_t>& rows) {
    std::vector<bool> drop(tableContent_.size(), false);
    bool any = false;
    for (int64_t r : rows)
        if (r >= 0 && r < static_cast<int64_t>(drop.size())) drop[static_cast<size_t>(r)] = any = true;
    if (!any) return;
    // One step with the full list restores all the removed rows together, at their old places.
    recordUndoFor(*this, "setMapList:", rowsAsList());
    std::vector<PL> kept;
    for (size_t i = 0; i < tableContent_.size(); ++i)
        if (!drop[i]) kept.push_back(tableContent_[i]);
    tableContent_ = std::move(kept);
    // The rows that are kept may have moved up, so an old index no longer names the same point.
    selectedPoint_ = -1;
    changedRows();
}
