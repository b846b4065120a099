/*
 * Answers one statistic, or one row's value, of the selected column. The column, property,
 * value-or-row and index inputs feed a single computation, whose result stays in valueOfVariable_
 * until dropValue clears it. Whether that number reads as a date is worked out separately, on
 * demand, and kept until the settings change. The displayed text needs both answers.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

std::shared_ptr<KRParameterNumberFromColumn> KRParameterNumberFromColumn::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterNumberFromColumn>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

const std::vector<std::pair<std::string, int>>& KRParameterNumberFromColumn::statisticTitles() {
    // The tags must match the Property enum, because the chosen tag goes straight into the
    // computation: "Value at row" is 8 here, and Row is 8 when counted from Sum = 1.
    static const std::vector<std::pair<std::string, int>> titles = {
        {"Sum", 1},           {"Maximum", 2},    {"Minimum", 3},       {"Range", 4},
        {"Mean", 5},          {"Median", 6},     {"Length", 7},        {"Value at row", 8},
        {"\u03C3 (population)", 9}, {"s (sample)", 10}, {"Standard error", 11}, {"Number of rows", 12},
        {"Sum of squares", 13}};
    return titles;
}

const std::vector<std::pair<std::string, int>>& KRParameterNumberFromColumn::valueOrIndexTitles() {
    static const std::vector<std::pair<std::string, int>> titles = {{"Value", 1}, {"Row", 2}};
    return titles;
}

std::vector<std::pair<std::string, int>> KRParameterNumberFromColumn::propertyTitles() const { return statisticTitles(); }

void KRParameterNumberFromColumn::connectMoreInputs() {
    valueOrIndex_ = std::make_shared<KRMenuInputController>(1);
    KRVariableSettingLines::titleChoices(*valueOrIndex_, valueOrIndexTitles());
    connectWithName(valueOrIndex_, "Value or Index");
}

void KRParameterNumberFromColumn::selectColumn(KRColumnLink* column, int32_t tag) {
    column_->setSelectedColumnWithoutUndo(column);
    if (tag >= 0) property_->setTagRecordUndo(tag, false);
    columnWasSetQuietly();
}

void KRParameterNumberFromColumn::recomputeValue() const {
    // Only a kept number ends the call here. When the last attempt gave none, the field is still
    // empty and the next request computes again.
    if (valueOfVariable_) return;
    const std::optional<double> index = whichIndex_->number();
    valueOfVariable_ = recomputeValueWithLock(this, column_->selectedColumn(), circularReference_,
                                              property_->whichTagSelected(), valueOrIndex_->whichTagSelected(), index,
                                              reasonWhyInvalid_);
}

double KRParameterNumberFromColumn::valueOfVariable() const {
    recomputeValue();
    return valueOfVariable_.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool KRParameterNumberFromColumn::statisticIsDate(KRColumnLink* column, int32_t tag, int32_t valueOrIndex) {
    // On a date column, Maximum with valueOrIndex 1 is a date, but with 2 it is a row number and
    // gives false. Range and the deviations are spans of time, so they are not dates either.
    return column && column->isDateColumn() &&
           (((tag == Maximum || tag == Minimum) && valueOrIndex == 1) || tag == Mean || tag == Median || tag == Row);
}

void KRParameterNumberFromColumn::settingsChanged() {
    // Asked when next wanted: a change is told while it is broadcast, when
    // no column may be asked what it holds.
    variableIsDate_.reset();
}

bool KRParameterNumberFromColumn::isDate() const {
    if (!variableIsDate_)
        variableIsDate_ = statisticIsDate(column_->selectedColumn(), property_->whichTagSelected(),
                                          valueOrIndex_->whichTagSelected());
    return *variableIsDate_;
}

void KRParameterNumberFromColumn::forceViewReset() {
    // The number is computed before the text is made, because valueOfVariable_ is read directly
    // here and does not fill itself.
    valueField_.show([this] {
        recomputeValue();
        return KRComputedValueField::numberText(valueOfVariable_, isDate());
    });
    updateValidity();
}
