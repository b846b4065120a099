/*
 * Turns the inputs a line owns into one optional number, which the line keeps in valueOfVariable_.
 * Constructors register their inputs through addInput, and the base class then finds and saves
 * them by key. The caller hands computeValue the numbers of the earlier lines; kinds with a number
 * input pass that map on, so a typed expression can use those names, and the others ignore it.
 * Column statistics go through one shared helper into KRParameterNumberFromColumn. Two kinds avoid
 * repeated work: the command line returns its kept number until its own inputs change, and the
 * integral compares the serial numbers of its columns.
 */
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpressionLines.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <algorithm>
#include <limits>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"

namespace {
// NaN is a number that is present but has no meaning, such as the length when no column is chosen.
// An empty optional differs from it: convertNumberPutInto turns that into empty text, while NaN
// goes to the formatter.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<KRColumnSelectorController> numberColumnSelector() {
    return std::make_shared<KRColumnSelectorController>();
}

// The column variables' statistic, with the line as the owner
// of the re-entry guard; the line shows neither the circular flag nor the error.
std::optional<double> statistic(const void* line, KRColumnSelectorController& column, int32_t property,
                                int32_t valueOrIndex, std::optional<double> index) {
    bool circular = false;
    std::optional<std::string> error;
    return KRParameterNumberFromColumn::recomputeValueWithLock(line, column.selectedColumn(), circular, property,
                                                               valueOrIndex, index, error);
}
}  // namespace

// ---- statistic ----

KRParameterNumberFromExpression_Column::KRParameterNumberFromExpression_Column()
    : column_(numberColumnSelector()),
      property_(std::make_shared<KRMenuInputController>(1)),
      valueOrIndex_(std::make_shared<KRMenuInputController>(1)),
      whichIndex_(std::make_shared<KRNumberInputController>("1")) {
    KRVariableSettingLines::titleChoices(*property_, KRParameterNumberFromColumn::statisticTitles());
    KRVariableSettingLines::titleChoices(*valueOrIndex_, KRParameterNumberFromColumn::valueOrIndexTitles());
    // Each key is both the name used to look the input up and the key of its saved setting.
    // Renaming one makes fillFromPropertyList miss the setting in documents saved earlier, and the
    // input then keeps its initial content.
    addInput("Column", column_);
    addInput("Property", property_);
    addInput("Value or Index", valueOrIndex_);
    addInput("Which Index", whichIndex_);
}

void KRParameterNumberFromExpression_Column::selectColumn(KRColumnLink* column, int32_t tag) {
    column_->setSelectedColumnWithoutUndo(column);
    // A negative tag leaves the statistic menu as it stands, so a caller can change the column
    // alone.
    if (tag >= 0) property_->setTagRecordUndo(tag, false);
    valueOfVariable_.reset();
}

std::optional<double> KRParameterNumberFromExpression_Column::computeValue(const Values& values) {
    // The index is worked out first, with the values of the earlier lines in reach, and is passed
    // on even when it is empty. Both menus are read at each call, so no former choice is reused.
    valueOfVariable_ = statistic(this, *column_, property_->whichTagSelected(), valueOrIndex_->whichTagSelected(),
                                 whichIndex_->numberOverwriteParameters(&values));
    return valueOfVariable_;
}

bool KRParameterNumberFromExpression_Column::variableIsDate() const {
    return KRParameterNumberFromColumn::statisticIsDate(column_->selectedColumn(), property_->whichTagSelected(),
                                                        valueOrIndex_->whichTagSelected());
}

// ---- length ----

KRParameterNumberFromExpression_ColumnLength::KRParameterNumberFromExpression_ColumnLength()
    : column_(numberColumnSelector()) {
    // Counting entries needs no numbers, so text columns are accepted here, unlike in the other
    // kinds.
    column_->shouldAllowStringColumns();
    addInput("Column", column_);
}

void KRParameterNumberFromExpression_ColumnLength::selectColumn(KRColumnLink* column, int32_t) {
    column_->setSelectedColumnWithoutUndo(column);
    valueOfVariable_.reset();
}

std::optional<double> KRParameterNumberFromExpression_ColumnLength::computeValue(const Values&) {
    KRColumnLink* c = column_->selectedColumn();
    // The count is howManyEntries as it stands, with no regard to which rows are included.
    valueOfVariable_ = c ? static_cast<double>(c->howManyEntries()) : kNaN;
    return valueOfVariable_;
}

// ---- value at a row ----

KRParameterNumberFromExpression_RowFromColumn::KRParameterNumberFromExpression_RowFromColumn()
    : column_(numberColumnSelector()), whichIndex_(std::make_shared<KRNumberInputController>("1")) {
    addInput("Column", column_);
    addInput("Which Index", whichIndex_);
}

void KRParameterNumberFromExpression_RowFromColumn::selectColumn(KRColumnLink* column) {
    column_->setSelectedColumnWithoutUndo(column);
    valueOfVariable_.reset();
}

std::optional<double> KRParameterNumberFromExpression_RowFromColumn::computeValue(const Values& values) {
    // Same path as the column statistic, but with the fixed statistic Row and a fixed 1 where the
    // other kind reads its two menus. Only the column and the index can vary.
    valueOfVariable_ =
        statistic(this, *column_, KRParameterNumberFromColumn::Row, 1, whichIndex_->numberOverwriteParameters(&values));
    return valueOfVariable_;
}

bool KRParameterNumberFromExpression_RowFromColumn::variableIsDate() const {
    KRColumnLink* c = column_->selectedColumn();
    // Without a column the test stops at the null pointer and the answer is false.
    return c && c->isDateColumn();
}

// ---- command ----

KRParameterNumberFromExpression_Command::KRParameterNumberFromExpression_Command()
    : command_(std::make_shared<KRDrawingCommandSelector>()), parameter_(std::make_shared<KRDynamicMenuInputController>()) {
    // The selector is opened to all commands here; commandSelectorShouldAllow then narrows the
    // choice to those with a named value.
    command_->shouldAllowAllCommands();
    command_->shouldAllowCircular();
    addInput("Command", command_);
    addInput("Parameter", parameter_);
}

void KRParameterNumberFromExpression_Command::selectCommandParameter(KRCommandLink* command, const std::string& name) {
    // The command goes in before the name, because the name is one of the values that this command
    // offers. The check of the name is requested only once both are in place.
    command_->selectThisCommandRecordUndo(command, false);
    parameter_->setSelectedEntry(name);
    parameter_->shouldCheckSelection();
    valueOfVariable_.reset();
    variableIsDate_ = false;
}

const std::string& KRParameterNumberFromExpression_Command::valueName() const { return parameter_->selectedEntry(); }

bool KRParameterNumberFromExpression_Command::answers(KROwnerQuestion question) const {
    switch (question) {
        // The line says yes to these three questions because it overrides the matching handlers
        // below. A handler added later needs its question listed here too, or the base class
        // decides the answer.
        case KROwnerQuestion::CommandSelectorShouldAllow:
        case KROwnerQuestion::NewCommandSelected:
        case KROwnerQuestion::NamesForDynamicMenu:
            return true;
        default:
            return KRParameterNumberFromExpression_Base::answers(question);
    }
}

bool KRParameterNumberFromExpression_Command::commandSelectorShouldAllow(KRDrawingCommandSelector&,
                                                                         KRCommandLink& command) {
    // One non-empty name is enough. A command offering an empty name and "Slope" is allowed; one
    // offering only empty names, or none, is not.
    const std::vector<std::string> names = command.numericalValueNames();
    return std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
}

std::optional<std::vector<std::string>> KRParameterNumberFromExpression_Command::namesForDynamicMenu(
    KRDynamicMenuInputController&) {
    KRCommandLink* command = command_->selectedCommand();
    // Without a command the menu gets an empty list, not an empty optional, so the line still
    // answers the question.
    return command ? command->numericalValueNames() : std::vector<std::string>();
}

void KRParameterNumberFromExpression_Command::newCommandSelectedPreviousSelection(KRDrawingCommandSelector&,
                                                                                  KRCommandLink*) {
    parameter_->checkSelection();
}

void KRParameterNumberFromExpression_Command::updateDrawingCommandMenus() { command_->updateMenu(); }

void KRParameterNumberFromExpression_Command::establishDependencyConnections() {
    // The check is requested before the base class connects the inputs, so it is already pending
    // when the connections are made.
    parameter_->shouldCheckSelection();
    KRParameterNumberFromExpression_Base::establishDependencyConnections();
}

void KRParameterNumberFromExpression_Command::entryChangedAlreadySentFor(KRDependencyBase* supplier,
                                                                         KRVisitedSet& visited) {
    // Only the command or the value's name make the kept number stale.
    const std::optional<double> kept = valueOfVariable_;
    const bool ownInput = supplier == command_.get() || supplier == parameter_.get();
    if (ownInput) parameter_->shouldCheckSelection();
    // The base class clears valueOfVariable_ whatever the supplier, which is why the number was
    // copied before this call. With a kept 4.2, a change from elsewhere ends with 4.2 again, while
    // one from the command or the name menu ends with no number. The date flag describes the
    // dropped number, so it goes with it.
    KRParameterNumberFromExpression_Base::entryChangedAlreadySentFor(supplier, visited);
    if (ownInput) variableIsDate_ = false;
    else valueOfVariable_ = kept;
}

std::optional<double> KRParameterNumberFromExpression_Command::computeValue(const Values&) {
    // While a number is kept the command is not asked again. A failed attempt keeps nothing, so
    // the next call tries once more.
    if (valueOfVariable_) return valueOfVariable_;
    KRCommandLink* command = command_->selectedCommand();
    const std::string& name = parameter_->selectedEntry();
    // An empty name means no value is chosen. The result is then an empty optional, not NaN, and
    // the value field stays blank.
    if (!command || name.empty()) return std::nullopt;
    const std::optional<platform::PropertyList> answer = command->numericalValueFor(name);
    if (!answer || !answer->isDictionary()) return std::nullopt;
    if (const platform::PropertyList* number = answer->get("Number"); number && number->isNumber())
        valueOfVariable_ = number->asReal();
    // Only the presence of the key counts; its value is not read. The flag is set even when the
    // dictionary has no usable "Number".
    variableIsDate_ = answer->contains("Is Date");
    return valueOfVariable_;
}

// ---- sub-expression ----

KRParameterNumberFromExpression_Expression::KRParameterNumberFromExpression_Expression()
    : expression_(std::make_shared<KRNumberInputController>("0")) {
    addInput("Expression", expression_);
}

std::optional<double> KRParameterNumberFromExpression_Expression::computeValue(const Values& values) {
    // The result replaces the former one even when it is empty, so an expression that gives no
    // number also clears the kept value.
    valueOfVariable_ = expression_->numberOverwriteParameters(&values);
    return valueOfVariable_;
}

// ---- integral ----

KRParameterNumberFromExpression_Integral::KRParameterNumberFromExpression_Integral()
    : xColumn_(numberColumnSelector()), yColumn_(numberColumnSelector()) {
    addInput("X Column", xColumn_);
    addInput("Y Column", yColumn_);
}

// Nothing is reset here, since computeValue notices other columns by their serial numbers.
void KRParameterNumberFromExpression_Integral::selectColumns(KRColumnLink* x, KRColumnLink* y) {
    xColumn_->setSelectedColumnWithoutUndo(x);
    yColumn_->setSelectedColumnWithoutUndo(y);
}

std::optional<double> KRParameterNumberFromExpression_Integral::computeValue(const Values&) {
    KRColumnLink* x = xColumn_->selectedColumn();
    KRColumnLink* y = yColumn_->selectedColumn();
    // A missing column counts as -1, while the stored numbers start at -2. The first call
    // therefore cannot match by accident, even with no columns chosen.
    const int64_t xSerial = x ? x->serialNumber() : -1, ySerial = y ? y->serialNumber() : -1;
    if (xSerial == serialNumberForXColumn_ && ySerial == serialNumberForYColumn_) {
        // A change message clears valueOfVariable_ but not valueForSerialNumber_, so the stored
        // sum is put back here without walking the rows again.
        valueOfVariable_ = valueForSerialNumber_.value_or(kNaN);
        return valueOfVariable_;
    }
    // Leaves before the stored sum and its serial numbers are touched, so going back to the same
    // unchanged columns finds them still valid.
    if (!x || !y) return kNaN;
    const KRColumnNumbers xs = x->numbersView(0), ys = y->numbersView(0);
    const KRColumnFlags xin = x->includedView(0), yin = y->includedView(0);
    if (!xs || !ys || !xin || !yin) return kNaN;
    // The shortest of all six lengths bounds the loop, so columns of different length, or a view
    // shorter than its column, are never read past their end.
    const int64_t n = std::min({x->howManyEntries(), y->howManyEntries(), xs.size(), ys.size(), xin.size(), yin.size()});
    double sum = 0;
    bool previousValid = false;
    for (int64_t i = 0; i < n; ++i) {
        const bool valid = xin[i] != 0 && yin[i] != 0;
        // Adds one trapezoid, width times mean height, only when this row and the one before are
        // both included. For x 0, 1, 3 and y 2, 4, 4 the parts are 1 * 6 * 0.5 = 3 and 2 * 8 * 0.5
        // = 8, together 11. Excluding the middle row gives 0, because gaps are not bridged. A
        // falling x makes its part negative.
        if (valid && previousValid) sum += (xs[i] - xs[i - 1]) * (ys[i] + ys[i - 1]) * 0.5;
        previousValid = valid;
    }
    // The sum and both serial numbers are stored together; the test at the top relies on them
    // describing the same state of the columns.
    valueOfVariable_ = valueForSerialNumber_ = sum;
    serialNumberForXColumn_ = xSerial;
    serialNumberForYColumn_ = ySerial;
    return valueOfVariable_;
}
