// The invalidation of the pivot command's caches when a setting changes, the
// clear chain (grouping ⊃ values ⊃ order and data to draw ⊃ outlines) and the
// three update steps.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotMatrix.h"
#include "app/Graphs/Commands/Pivot/KRPivotOrder.h"
#include "app/Graphs/Commands/Pivot/KRPivotStatistics.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"

// ---- changes ----

bool KRPivotCommand::regroupFor(const Side& side, KRColumnSelectorController& chosen, KRDependencyBase* changed) const {
    // Changing the column itself is not tested here: updateMatrixStructure notices it through the
    // column's serial number.
    const KRColumnLink* column = chosen.selectedColumn();
    // With no column selected, the side's label for "nothing" is the one setting that regroups, so
    // edits to its other options leave the matrix alone.
    if (!column) return changed == side.nothingLabel.get();
    if (column->isStringColumn()) {
        const int32_t option = side.stringOption->whichTagSelected();
        // A secondary setting counts just while the option that reads it is selected. Editing
        // stringSpecifiedField under option 2 returns false and keeps the caches; switching to
        // option 3 later regroups through stringOption and picks up the edited text.
        return changed == side.stringOption.get() || (changed == side.stringSpecifiedField.get() && option == 3) ||
               ((changed == side.stringColumnLabel.get() || changed == side.stringColumnDisplay.get()) && option == 2);
    }
    if (column->isDateColumn())
        return changed == side.dateOption.get() || changed == side.monthDisplay.get() || changed == side.whichMonths.get();
    const int32_t option = side.numberOption->whichTagSelected();
    // The same rule holds for numbers: the specified list matters under option 7, the label and
    // display columns under 6, and the bin width under 2, 3 and 4. A new bin width under option 6
    // therefore costs no rebuild.
    return changed == side.numberOption.get() || (changed == side.numberSpecifiedList.get() && option == 7) ||
           ((changed == side.numberColumnLabel.get() || changed == side.numberColumnDisplay.get()) && option == 6) ||
           (changed == side.numberBinWidth.get() && option >= 2 && option <= 4);
}

void KRPivotCommand::checkOrderFor(const Side& side, KRColumnSelectorController& chosen, KRDependencyBase* changed,
                                   bool dropped) {
    // This mirrors the option 2 test in regroupFor but does not look at the column type, which is
    // tested separately further down.
    const bool keyColumns = (changed == side.stringColumnLabel.get() || changed == side.stringColumnDisplay.get()) &&
                            side.stringOption->whichTagSelected() == 2;
    // The order's selection is checked again when groups or values were dropped, when either
    // side's column changed, or when the text that defines the groups was edited. Both sides react
    // to a change of rows_ or columns_, since an order request also carries the labels of the
    // opposite side.
    if (!(dropped || changed == rows_.get() || changed == columns_.get() || changed == side.stringSpecifiedField.get() ||
          keyColumns))
        return;
    const KRColumnLink* column = chosen.selectedColumn();
    // Category orders apply to text columns alone; orderGroups skips number and date columns in
    // the same way.
    if (column && column->isStringColumn()) side.categoryOrder->shouldCheckSelection();
}

void KRPivotCommand::entryChangedAlreadySentFor(KRDependencyBase* changed, KRVisitedSet& visited) {
    // The click options do not influence any cached result, so both loops return before the
    // clearing below and before the base class handler.
    for (const auto& box : clickBoxes_)
        if (changed == box.get()) return updateClickOptionVisibility();
    for (const auto& variable : clickVariables_)
        if (changed == variable.get()) return;

    // Regrouping is decided from the settings as they stand now, so the option tags must already
    // hold their new values when this method runs.
    const bool regroup = regroupFor(rowSide_, *rows_, changed) || regroupFor(columnSide_, *columns_, changed);
    const bool reorder = changed == rowSide_.categoryOrder.get() || changed == columnSide_.categoryOrder.get();
    // A new order drops just the maps. The values survive, and the next updateValueCache still
    // calls orderGroups, which fills the maps again.
    if (reorder) clearRemapping();
    // The percentile counts just while that statistic is chosen. It has to be caught here because
    // updateValueCache compares the column serial and the statistic tag, and neither moves when
    // the percentile is edited.
    const bool values = changed == valueType_.get() || changed == textValueType_.get() ||
                        changed == countValueType_.get() ||
                        (changed == pForPercentile_.get() && valueType_->whichTagSelected() == KRPivotStatistics::kPercentile);
    // These settings alter how the finished numbers are arranged for drawing, so the matrix and
    // the computed values can stay.
    const bool data = changed == rowSide_.areCategories.get() || changed == columnSide_.areCategories.get() ||
                      changed == columnsOrRows_.get() || reorder;
    const bool outline = changed == barType_.get() || changed == combinedWidth_.get() || changed == betweenBars_.get() ||
                         changed == errorStyle_.get() || reorder;
    // Set for the two widest clears alone, this tells checkOrderFor that groups or values are
    // gone; a data or outline clear leaves it false.
    bool cleared = false;
    // The branches run from the widest clear to the narrowest. Each clear includes the narrower
    // ones, so the first match is enough, and testing a narrower case first would leave stale
    // results above it.
    if (regroup) {
        clearMatrixCache();
        cleared = true;
    } else if (values) {
        clearValueCache();
        cleared = true;
    } else if (data) {
        clearDataCache();
    } else if (outline) {
        clearOutlineCache();
    }
    checkOrderFor(rowSide_, *rows_, changed, cleared);
    checkOrderFor(columnSide_, *columns_, changed, cleared);
    // A new column clears nothing in this method. The views are adjusted to it now, and the next
    // update finds the different serial number and rebuilds.
    if (changed == rows_.get() || changed == columns_.get()) adjustViews();
    KRDrawingCommand::entryChangedAlreadySentFor(changed, visited);
}

// ---- the clear chain ----

void KRPivotCommand::clearMatrixCache() {
    // Resetting the serials is what forces the rebuild: updateMatrixStructure compares nothing
    // else, so a changed bin width or label would otherwise go unnoticed.
    rowSerial_ = colSerial_ = mSerial_ = -1;
    matrixOfStarts_.reset();
    matrixPlacement_.reset();
    // The layout is built from the matrix's indices and placement, so it must go with them.
    // clearValueCache leaves it in place, which lets a switch of statistic on the same column
    // reuse it.
    valueLayout_.reset();
    valueLayoutSerial_ = -1;
    rowsQuantized_.reset();
    columnsQuantized_.reset();
    rowLists_ = GroupLists{};
    columnLists_ = GroupLists{};
    indicesForMatrix_.reset();
    // Zero marks that there is no matrix, and noNumbersExplanation relies on that.
    howManyRowsWereUsedInMatrix_ = 0;
    dataTableUpToDate_ = false;
    clearValueCache();
}

void KRPivotCommand::clearValueCache() {
    // A missing value column also has serial -1, so in that case the recomputation depends on the
    // tag differing from the 0 stored in valueCountType_.
    valueSerial_ = -1;
    valueCountType_ = 0;
    valueCache_.reset();
    dataTableUpToDate_ = false;
    secondValueCache_.reset();
    valueRowsCache_.reset();
    valueColumnsCache_.reset();
    // An order may rest on the cells and margins, which orderGroups hands to KRPivotOrder, so it
    // cannot outlive the values it was derived from.
    clearRemapping();
    clearDataCache();
}

void KRPivotCommand::clearRemapping() {
    // The group labels and their values stay, since they belong to the matrix; just what follows
    // from a chosen order is dropped.
    for (GroupLists* lists : {&rowLists_, &columnLists_}) {
        lists->map.reset();
        lists->remapped.reset();
        lists->remappedDisplay.reset();
    }
}

void KRPivotCommand::clearDataCache() {
    dataToDraw_.reset();
    clearOutlineCache();
}

void KRPivotCommand::clearOutlineCache() {
    // The generation rises on every clear, even if no geometry was held, so code that remembers an
    // earlier number can tell that the outlines have been dropped since.
    ++outlineGeneration_;
    geometry_.reset();
}

// ---- the update sequence ----

void KRPivotCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

void KRPivotCommand::updateCacheXLinearYLinear(bool, bool) {
    // The order is fixed: the matrix supplies the indices for the values, and the values supply
    // the numbers to draw. Each step returns early if its input is missing or its result is still
    // current, so calling this repeatedly is cheap. The two axis arguments have no influence on
    // the caches.
    updateMatrixStructure();
    updateValueCache();
    updateDataToDraw();
    // An error kept by one of the steps has priority; setting the drawing problem regardless would
    // overwrite its explanation.
    if (!errorWhenQuantizing_ && !errorWhenComputingTable_ && !errorWhenCreatingGraphic_)
        setErrorExplanation(drawingProblem());
    // A shown result table follows the new result at once: the graph's redraw
    // may come after the document's pass over its commands.
    if (panel_ && !dataTableUpToDate_) updateDataTable();
}

std::optional<std::string> KRPivotCommand::noNumbersExplanation() const {
    KRColumnLink* column = values_->selectedColumn();
    // Text values, a missing matrix and a matrix made from no rows all fall outside this
    // explanation, which concerns number columns without numbers.
    if (!column || column->isStringColumn() || !indicesForMatrix_ || howManyRowsWereUsedInMatrix_ == 0) return std::nullopt;
    // Counts of the rows are drawn whatever their values hold.
    using S = KRPivotStatistics::Tag;
    const int32_t tag = valueType_->whichTagSelected();
    if (tag == S::kCount || tag == S::kMissing || tag == S::kDistinct || tag == S::kCountRowPercent ||
        tag == S::kCountColumnPercent)
        return std::nullopt;
    // No row landed in a cell, so the cause is not the content of the value column.
    const int64_t count = indicesForMatrix_->length();
    if (count == 0) return std::nullopt;
    const int32_t* rows = indicesForMatrix_->constIntPointer();
    const KRColumnNumbers values = column->numbersView(column->howManyEntries());
    // One finite value in a used row ends the search. The bounds test is needed because the matrix
    // length comes from the grouping columns: with 10 grouped rows and 6 values, indices 6 to 9
    // are passed over.
    for (int64_t k = 0; k < count; ++k)
        if (rows[k] >= 0 && rows[k] < values.size() && std::isfinite(values[rows[k]])) return std::nullopt;
    return KRNoNumbersExplanation(howManyRowsWereUsedInMatrix_, {column}, mask_->maskIsDefined() ? "inside its mask" : "");
}

KRPivotGroupingOptions KRPivotCommand::optionsFor(const Side& side) const {
    // Every option is copied, whatever the column's type, so the grouping code can choose those
    // that apply.
    KRPivotGroupingOptions o;
    o.nothingLabel = side.nothingLabel->stringValue();
    o.stringOption = side.stringOption->whichTagSelected();
    o.stringKeyColumn = side.stringColumnLabel->selectedColumn();
    o.stringTitleColumn = side.stringColumnDisplay->selectedColumn();
    o.stringSpecified = side.stringSpecifiedField->stringValue();
    o.numberOption = side.numberOption->whichTagSelected();
    o.binWidth = side.numberBinWidth->number();
    o.numberKeyColumn = side.numberColumnLabel->selectedColumn();
    o.numberTitleColumn = side.numberColumnDisplay->selectedColumn();
    o.numbersSpecified = side.numberSpecifiedList->numbers();
    o.dateOption = side.dateOption->whichTagSelected();
    // The month expression is evaluated just for option 3 with text present; otherwise whichMonths
    // keeps its default.
    if (o.dateOption == 3 && !side.whichMonths->stringValue().empty())
        o.whichMonths = KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(side.whichMonths->stringValue()));
    o.monthDisplay = side.monthDisplay->whichTagSelected();
    return o;
}

std::optional<KRPivotGrouping> KRPivotCommand::quantizeEntries(const KRColumnLink* column,
                                                               const VQCharacterArrayContainer* mask, int64_t n,
                                                               const Side& side) const {
    const KRPivotGroupingOptions options = optionsFor(side);
    // A side without a column goes through the same grouping function with null data, so
    // groupSides can treat both sides alike.
    if (!column) return KRPivotQuantize(nullptr, mask, n, options);
    const KRPivotColumnData data = KRPivotColumnData::of(*column, n);
    return KRPivotQuantize(&data, mask, n, options);
}

namespace {
KRPivotCommand::GroupLists listsOf(const KRPivotGrouping& grouping) {
    // The map and the remapped lists start out empty, because an order can be found only after the
    // values are computed.
    KRPivotCommand::GroupLists lists;
    lists.labels = grouping.labelStrings;
    lists.display = grouping.display;
    lists.values = grouping.labelValues;
    return lists;
}
}  // namespace

bool KRPivotCommand::groupSides(const KRColumnLink* rowColumn, const KRColumnLink* columnColumn, int64_t n,
                                const VQCharacterArrayContainer* mask) {
    // A failed side leaves no grouping (after the column side, neither side has one).
    const auto groupSide = [&](const KRColumnLink* column, const Side& side, std::optional<KRPivotGrouping>& grouping,
                               GroupLists& lists, const char* missing) {
        grouping = quantizeEntries(column, mask, n, side);
        // No result at all is an internal failure and is reported as such, while a result with an
        // error carries a text for the user.
        if (!grouping) {
            VQMessageCenter::seriousErrorMessage(missing);
            return false;
        }
        if (grouping->error) {
            errorWhenQuantizing_ = grouping->error;
            setErrorExplanation(errorWhenQuantizing_);
            grouping.reset();
            // If the column side reports an error, the finished row grouping is dropped as well,
            // so no half-built pair remains.
            rowsQuantized_.reset();
            return false;
        }
        lists = listsOf(*grouping);
        dataTableUpToDate_ = false;
        return true;
    };
    if (!groupSide(rowColumn, rowSide_, rowsQuantized_, rowLists_, "Should not happen (pivot m)")) return false;
    if (!groupSide(columnColumn, columnSide_, columnsQuantized_, columnLists_, "Should not happen (pivot)")) return false;
    clearRemapping();
    return true;
}

void KRPivotCommand::buildMatrix(int64_t n) {
    const int64_t K = rowLists_.count(), L = columnLists_.count();
    // Dividing the limit avoids overflow in K * L, and the tests for zero protect the division.
    // With a limit of 100 and L = 3, 100 / 3 is 33: K = 33 passes with 99 cells and K = 34 is
    // refused.
    if (K > 0 && L > 0 && K > KRPivotMatrix::kMaximumCells / L) {
        std::string text = kTooManyCells;
        // Each pass fills the first "%@" still left, so K goes into the first and L into the
        // second. The text must hold two of them, as replace throws when find returns npos.
        for (int64_t count : {K, L}) text.replace(text.find("%@"), 2, VQNumberFormatter::convertToLocalizedCount(count));
        errorWhenQuantizing_ = text;
        setErrorExplanation(errorWhenQuantizing_);
        return;
    }
    // A side without groups is no error: the matrix stays unset and updateValueCache returns at
    // once.
    if (K * L == 0) return;
    const std::shared_ptr<VQIntArrayContainer> rowMap = rowsQuantized_->map(), columnMap = columnsQuantized_->map();
    // Both maps need an entry for each of the n rows, since the build is told to handle n rows of
    // each.
    if (!rowMap || !columnMap || rowMap->length() < n || columnMap->length() < n) {
        VQMessageCenter::seriousErrorMessage("Invalid length for columns");
        errorWhenQuantizing_ = "Please report this error (invalid column length)";
        setErrorExplanation(errorWhenQuantizing_);
        return;
    }
    KRPivotMatrix matrix = KRPivotMatrix::build(rowMap, columnMap, n, K, L);
    matrixOfStarts_ = matrix.starts;
    indicesForMatrix_ = matrix.indices;
    matrixPlacement_ = matrix.placement;
    howManyRowsWereUsedInMatrix_ = n;
}

void KRPivotCommand::updateMatrixStructure() {
    KRColumnLink* rowColumn = rows_->selectedColumn();
    KRColumnLink* columnColumn = columns_->selectedColumn();
    const int64_t rs = rowColumn ? rowColumn->serialNumber() : -1;
    const int64_t cs = columnColumn ? columnColumn->serialNumber() : -1;
    const int64_t ms = mask_->serialNumber();
    // Returning before the errors are reset keeps an earlier explanation in force while nothing
    // has changed.
    if (rs == rowSerial_ && cs == colSerial_ && ms == mSerial_) return;
    clearMatrixCache();
    errorWhenQuantizing_.reset();
    errorWhenComputingTable_.reset();
    errorWhenCreatingGraphic_.reset();
    // The serials are stored after the clear, which sets them to -1, and before the build, so a
    // grouping that fails is not attempted again on each update.
    rowSerial_ = rs, colSerial_ = cs, mSerial_ = ms;
    if (!rowColumn && !columnColumn) return updateMatrixInfo();
    // With two columns the shorter one decides: 100 and 80 entries give 80 rows, so neither is
    // read past its end.
    int64_t n = rowColumn && columnColumn ? std::min(rowColumn->howManyEntries(), columnColumn->howManyEntries())
                : rowColumn            ? rowColumn->howManyEntries()
                                       : columnColumn->howManyEntries();
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (mask_->maskIsDefined()) {
        // The mask may change the number of rows, so this comes before the mask is computed with
        // that length.
        n = mask_->modifyNumberOfRows(n);
        mask = mask_->computeMaskWithLength(n);
        if (!mask) setErrorExplanation(std::nullopt);
    }
    if (groupSides(rowColumn, columnColumn, n, mask.get())) buildMatrix(n);
    updateMatrixInfo();
}

int32_t KRPivotCommand::statisticTag() {
    // Text, number and plain count each have their own menu, so the same tag may stand for
    // different statistics; the tag has meaning just together with the path.
    if (KRColumnLink* column = values_->selectedColumn())
        return column->isStringColumn() ? textValueType_->whichTagSelected() : valueType_->whichTagSelected();
    return countValueType_->whichTagSelected();
}

bool KRPivotCommand::statisticHasMargins() {
    const KRColumnLink* column = values_->selectedColumn();
    // A missing column means a plain count if nothing is selected, but a selection that no longer
    // names a column has no statistic and so no margins.
    if (!column && !values_->nothingSelected()) return false;
    const KRPivotStatistics::Path path = !column                   ? KRPivotStatistics::Path::Count
                                         : column->isStringColumn() ? KRPivotStatistics::Path::Text
                                                                    : KRPivotStatistics::Path::Number;
    return KRPivotStatistics::hasMargins(path, statisticTag());
}

void KRPivotCommand::updateValueCache() {
    if (!matrixOfStarts_ || !indicesForMatrix_) return;
    KRColumnLink* column = values_->selectedColumn();
    const int64_t serial = column ? column->serialNumber() : -1;
    const int32_t tag = statisticTag();
    if (serial != valueSerial_ || tag != valueCountType_) {
        clearValueCache();
        errorWhenComputingTable_.reset();
        errorWhenCreatingGraphic_.reset();
        // The tag is stored before the early return below. A selection naming no column then
        // matches on the next update, with serial -1 on both sides, and orderGroups stops at the
        // missing value cache.
        valueCountType_ = tag;
        // A selection that names no column (deleted, or no longer allowed) computes nothing.
        if (!column && !values_->nothingSelected()) return;
        const int64_t K = rowLists_.count(), L = columnLists_.count();
        // An empty percentile field becomes NAN, so the statistic receives no made-up number.
        const double p = pForPercentile_->number().value_or(NAN);
        std::optional<KRPivotValueColumn> source;
        if (column) source = KRPivotValueColumn::of(*column);
        const KRPivotStatistics::Path path = !column             ? KRPivotStatistics::Path::Count
                                             : source->isText    ? KRPivotStatistics::Path::Text
                                                                 : KRPivotStatistics::Path::Number;
        // The layout depends on the column and the matrix but not on the statistic, so it is
        // rebuilt for a new serial or after the matrix was cleared.
        if (path == KRPivotStatistics::Path::Number && (!valueLayout_ || valueLayoutSerial_ != serial)) {
            valueLayout_ = KRPivotStatistics::layOut(*source, indicesForMatrix_->constIntPointer(),
                                                     indicesForMatrix_->length(), matrixPlacement_.get());
            valueLayoutSerial_ = serial;
        }
        const KRPivotStatistics::Layout* layout = path == KRPivotStatistics::Path::Number ? &*valueLayout_ : nullptr;
        KRPivotValues values = KRPivotStatistics::compute(matrixOfStarts_->constIntPointer(),
                                                          indicesForMatrix_->constIntPointer(), K, L,
                                                          source ? &*source : nullptr, path, tag, p, layout);
        valueCache_ = values.values;
        secondValueCache_ = values.second;
        valueRowsCache_ = values.rowMargins;
        valueColumnsCache_ = values.columnMargins;
        // The grand total is refreshed just when margins exist; without valueRowsCache_,
        // valueRowsAndColumns_ may still hold an older result.
        if (valueRowsCache_) valueRowsAndColumns_ = values.total;
        dataTableUpToDate_ = false;
        valueSerial_ = serial;
    }
    // This runs even when the values were current, because a changed category order clears the
    // maps and leaves the values as they are.
    orderGroups();
}

void KRPivotCommand::orderGroups() {
    if (!valueCache_) return;
    // Being static, the empty list outlives the lambda, which returns a reference to it.
    static const std::vector<std::string> none;
    const auto labelsOf = [](const GroupLists& lists) -> const std::vector<std::string>& {
        return lists.labels ? *lists.labels : lists.display ? *lists.display : none;
    };
    const int64_t K = rowLists_.count(), L = columnLists_.count();
    for (bool rows : {true, false}) {
        GroupLists& lists = rows ? rowLists_ : columnLists_;
        const Side& side = rows ? rowSide_ : columnSide_;
        const KRColumnLink* column = (rows ? rows_ : columns_)->selectedColumn();
        // A side that already has a map keeps it, and sides without a text column stay in the
        // order of their grouping.
        if (lists.map || !column || !column->isStringColumn()) continue;
        KRPivotOrder::Request request;
        request.entry = side.categoryOrder->selectedEntry();
        request.valid = side.categoryOrder->isValid();
        request.rows = rows;
        request.cells = valueCache_->constDoublePointer();
        request.K = K, request.L = L;
        const auto& margins = rows ? valueRowsCache_ : valueColumnsCache_;
        // Some statistics have no margins, so the request may carry a null pointer here.
        request.margins = margins ? margins->constDoublePointer() : nullptr;
        request.otherLabels = &labelsOf(rows ? columnLists_ : rowLists_);
        request.labels = lists.labels ? static_cast<int64_t>(lists.labels->size()) : 0;
        std::optional<std::vector<int32_t>> order = KRPivotOrder::order(request);
        // Without an order the map stays empty, the labels keep their grouping order, and the next
        // update asks again.
        if (!order) continue;
        std::vector<std::string> remapped;
        // The order lists old positions in their new sequence: labels a, b, c with order 2, 0, 1
        // become c, a, b.
        for (int32_t g : *order) remapped.push_back((*lists.labels)[size_t(g)]);
        lists.map = std::move(order);
        lists.remapped = std::move(remapped);
    }
}

void KRPivotCommand::updateDataToDraw() {
    if (!valueCache_) {
        // Drawing data without values means that a clear skipped part of the chain, since
        // clearValueCache drops both.
        if (dataToDraw_) VQMessageCenter::addMessage("Didn't clear things properly");
        return;
    }
    if (dataToDraw_) return;
    errorWhenCreatingGraphic_.reset();
    KRPivotDataToDraw::Input input;
    input.values = valueCache_->constDoublePointer();
    input.second = secondValueCache_ ? secondValueCache_->constDoublePointer() : nullptr;
    input.K = rowLists_.count();
    input.L = columnLists_.count();
    input.seriesPerRow = columnsOrRows_->whichTagSelected() == 1;
    const auto side = [](const GroupLists& lists, const std::optional<KRPivotGrouping>& grouping) {
        KRPivotDataToDraw::SideLabels labels;
        labels.list = lists.labels;
        labels.display = lists.display;
        labels.remapped = lists.remapped;
        labels.remappedDisplay = lists.remappedDisplay;
        // An empty list of group values is passed as null, the same as a missing one.
        labels.values = lists.values && lists.values->length() > 0 ? lists.values : nullptr;
        // The map and the grouping are passed as pointers into this command's members, so those
        // must not be cleared or replaced while the input is in use.
        labels.map = lists.map ? &*lists.map : nullptr;
        labels.grouping = grouping ? &*grouping : nullptr;
        return labels;
    };
    input.rows = side(rowLists_, rowsQuantized_);
    input.columns = side(columnLists_, columnsQuantized_);
    dataToDraw_ = KRPivotDataToDraw::build(input, errorWhenCreatingGraphic_);
    if (errorWhenCreatingGraphic_) setErrorExplanation(errorWhenCreatingGraphic_);
}
