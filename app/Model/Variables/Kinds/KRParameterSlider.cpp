/*
 * Holds a number that can be dragged, typed as an expression, set by other code or restored by
 * undo, and keeps its forms in step: the text, the exact number, the number readers get and the
 * slider position. A setter changes the text and the exact number, calls setReturnValue to derive
 * what readers see, then, with the exception of setNumberValue, updates validity and passes the
 * change on to the document and the clients. A new range only raises shouldUpdateSlider_, and
 * forceViewReset later applies it to the control. The same class steps through its whole-number
 * values to export graphs, and saves both text and exact number.
 */
#include "app/Model/Variables/Kinds/KRParameterSlider.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Variables/KRPerValueExport.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Maps operation names to methods. The undo records made in this file name "changeValueState:", so
// that entry has to keep its spelling or undo would no longer find its method.
const KROperationTable<KRParameterSlider>& operations() {
    static const KROperationTable<KRParameterSlider> table{
        {"changeValueState:", [](KRParameterSlider& p, const platform::PropertyList& a) { p.changeValueState(a); }},
        {"setNumber:recordUndo:", [](KRParameterSlider& p, const platform::PropertyList& a) { p.setNumberRecordUndo(a.asReal(), true); }},
        {"setString:recordUndo:", [](KRParameterSlider& p, const platform::PropertyList& a) { p.setStringRecordUndo(a.asString(), true); }},
    };
    return table;
}

// Gives nothing when the text does not evaluate to a number. The error text is asked for only when
// the caller passes a place for it.
std::optional<double> evaluate(const std::string& text, std::string* error = nullptr) {
    VQExprValue r = error ? VQExpression::evaluateNumberFromStringErrorDescription(text, error)
                          : VQExpression::evaluateNumberFromString(text);
    if (!r.isNumber()) return std::nullopt;
    return r.doubleValue();
}

// Equal numbers, or both missing (NaN counts as missing).
bool same(std::optional<double> a, std::optional<double> b) {
    // NaN never equals itself, so a plain comparison would report a change each time the value
    // stays missing. Here an empty value and NaN are the same, 2 and 2 are the same, 2 and an
    // empty value are not.
    double x = a.value_or(kNaN), y = b.value_or(kNaN);
    return (std::isnan(x) && std::isnan(y)) || x == y;
}

// One saver shared by all sliders. It stays empty until setGraphSaver is called, and the export
// tests for that.
KRParameterSlider::GraphSaver& graphSaver() {
    static KRParameterSlider::GraphSaver saver;
    return saver;
}

// Opens the window in which changes are expected unless it is open already.
class ExpectedChanges {
public:
    // Remembers whether this object opened the window. A nested one finds it open and leaves it
    // so, and only the opener closes it, also when an exception leaves the scope.
    ExpectedChanges() : opened_(!KRDependencyBase::expectingChanges()) {
        if (opened_) KRDependencyBase::setShouldExpectChanges(true);
    }
    ~ExpectedChanges() {
        if (opened_) KRDependencyBase::setShouldExpectChanges(false);
    }

private:
    bool opened_;
};
}  // namespace

// Infinite limits mean that no range has been applied yet, so valueChanged finds no typed number
// outside them. The range setting itself starts as "0,1".
KRParameterSlider::KRParameterSlider()
    : minSliderValue_(-kInf),
      maxSliderValue_(kInf),
      integerOption_(std::make_shared<KRButtonInputController>(false)),
      sliderRange_(std::make_shared<KRRangeInputController>("0,1")) {}

// The controls are shared and can outlive this object while still pointing at it. The comparison
// with this leaves alone a control that has since been given another target or delegate.
KRParameterSlider::~KRParameterSlider() {
    if (slider_ && slider_->target() == this) slider_->setTarget(nullptr);
    if (valueField_ && valueField_->target() == this) valueField_->setTarget(nullptr);
    if (valueField_ && valueField_->delegate() == this) valueField_->setDelegate(nullptr);
}

std::shared_ptr<KRParameterSlider> KRParameterSlider::createSliderFor(KRDocumentLink* document) {
    auto slider = initForCommandLine();
    slider->setDocument(document);
    return slider;
}

std::string KRParameterSlider::description() const {
    return "Parameter slider \"" + name() + "\", range = \"" + valueOfRange() + "\", value = \"" + contentOfValue_ +
           "\"";
}

// The number readers get, after the integer option; NaN when the text gave no number.
double KRParameterSlider::valueOfVariable() const { return valueToReturn_.value_or(kNaN); }

// The number before the integer option: 2.7 where valueOfVariable gives 2.
double KRParameterSlider::rawValueOfVariable() const { return valueOfVariable_.value_or(kNaN); }

std::optional<std::string> KRParameterSlider::valueDescription() const {
    return "range \"" + valueOfRange() + "\", value \"" + contentOfValue_ + "\"" + (slider_ ? ", slider" : "") +
           (valueField_ ? ", value field" : "");
}

std::string KRParameterSlider::valueOfRange() const { return sliderRange_ ? sliderRange_->currentString() : std::string(); }

bool KRParameterSlider::restrictedToInteger() const { return integerOption_ && integerOption_->selected(); }

bool KRParameterSlider::localValidity() const { return valueOfVariable_.has_value() && sliderIsValid_; }

// A stored range error comes first, because it says more than the general messages after it.
std::optional<std::string> KRParameterSlider::whyIsThisInvalid() const {
    if (errorWhenEvaluatingRange_) return errorWhenEvaluatingRange_;
    if (!valueOfVariable_) return std::string("Could not evaluate the expression in the slider field.");
    if (!sliderIsValid_) return std::string("Slider range is invalid");
    return KRParameterController::whyIsThisInvalid();
}

// ---- internal steps ---------------------------------------------------------------------------

void KRParameterSlider::setReturnValue() {
    valueToReturn_ = valueOfVariable_;
    // Rounds down, not to the nearest: 2.7 gives 2 and -1.5 gives -2. An infinite value is passed
    // through as it is, and a missing one stays missing.
    if (restrictedToInteger() && valueOfVariable_ && std::isfinite(*valueOfVariable_))
        valueToReturn_ = std::floor(*valueOfVariable_);
}

void KRParameterSlider::setDateInfo() {
    std::string range = valueOfRange();
    size_t comma = range.find(',');
    // Needs exactly one comma with a date on each side; a second comma or none makes it a plain
    // number range.
    sliderIsDate_ = comma != std::string::npos && range.find(',', comma + 1) == std::string::npos &&
                    VQExpressionValue::isADate(range.substr(0, comma)) &&
                    VQExpressionValue::isADate(range.substr(comma + 1));
}

// Gives enough digits to tell apart positions within the range. For 0 to 1 the ratio is 1, its
// logarithm 0, and the result 3. For 1000 to 1001 the ratio is about 0.000999, which rounds up to
// 4 and gives 7, so that steps of 0.001 still show. Limits of 0 and 0, or infinite ones, give no
// usable ratio and fall back to 3.
int KRParameterSlider::significantDigits() const {
    double span = std::fabs(maxSliderValue_ - minSliderValue_);
    double scale = std::max(std::fabs(minSliderValue_), std::fabs(maxSliderValue_));
    double relative = span / scale;
    if (!std::isfinite(relative) || relative <= 0) return 3;
    return std::max(3, static_cast<int>(std::ceil(-std::log10(relative))) + 3);
}

// Picks the largest listed step that is smaller than a two-hundredth of the range. A span of
// 2592000 gives 12960 and so the step 10800; a span of 86400 gives 432 and so 60. The comparison
// is strict: exactly 60 gives 10.
double KRParameterSlider::dateStep() const {
    double d = std::fabs(maxSliderValue_ - minSliderValue_) / 200;
    const double steps[] = {86400, 43200, 10800, 3600, 600, 60, 10, 1, 0.1, 0.01};
    for (double step : steps)
        if (d > step) return step;
    return 0.001;
}

void KRParameterSlider::setValueFieldString() {
    auto formatter = VQNumberFormatter::createWithSignificantDigits(significantDigits());
    // Uses the number readers get, so setReturnValue has to run before this method; with the
    // integer option on, 2.7 is written as 2.
    contentOfValue_ = formatter->convertNumber(valueOfVariable());
    contentWasSet_ = true;
    if (valueField_) valueField_->setStringValue(contentOfValue_);
}

// The position is remembered even without a slider, so that one connected later can be given it.
// An equal position is not written again.
void KRParameterSlider::moveControlTo(double value) {
    currentSliderValue_ = value;
    if (slider_ && slider_->doubleValue() != value) slider_->setDoubleValue(value);
}

// Transfers the range setting to the limits kept here and to the control. The flag is cleared even
// when there is no slider to adjust; connectSlider calls this method again once one is there.
void KRParameterSlider::adjustSliderRange() {
    shouldUpdateSlider_ = false;
    if (!slider_ || !sliderRange_) return;
    VQBoundingRange r = sliderRange_->range();
    sliderIsDate_ = sliderRange_->rangeIsDates();
    // Both ends must be finite and in rising order, so "5,5" or a reversed range counts as
    // unusable. The limits kept here then go back to infinite, while the control keeps the ones it
    // had.
    bool usable = r.couldBeFound && std::isfinite(r.minR) && std::isfinite(r.maxR) && r.minR < r.maxR;
    if (!usable) {
        sliderEnabled_ = false;
        minSliderValue_ = -kInf;
        maxSliderValue_ = kInf;
        return;
    }
    sliderEnabled_ = true;
    // The exact value wins over the remembered position, so a value typed while the flag was
    // raised shows on the slider now.
    if (valueOfVariable_ && std::isfinite(*valueOfVariable_) && *valueOfVariable_ != currentSliderValue_)
        currentSliderValue_ = *valueOfVariable_;
    minSliderValue_ = r.minR;
    maxSliderValue_ = r.maxR;
    // The limits are set before the position, so that a position that lies only inside the new
    // range meets the new limits.
    if (slider_->minValue() != r.minR) slider_->setMinValue(r.minR);
    if (slider_->maxValue() != r.maxR) slider_->setMaxValue(r.maxR);
    if (slider_->doubleValue() != currentSliderValue_) slider_->setDoubleValue(currentSliderValue_);
}

void KRParameterSlider::forceViewReset() {
    if (shouldUpdateSlider_) adjustSliderRange();
}

// The window has to be open for the whole broadcast, which is why it is a local object that closes
// at the end of the scope.
void KRParameterSlider::broadcastInsideExpectedChanges() {
    ExpectedChanges window;
    if (hasClients()) thisControllerChanged();
}

// Brings everything up to date during a drag, in order of dependence: computed content, then data
// sources and column expressions, then views and menus, and the graphic after them. The table's
// own display comes last. A document without a table skips those steps.
void KRParameterSlider::quickRefresh() {
    KRDocumentLink* doc = document();
    if (!doc) return;
    KRDataTableLink* table = doc->table();
    doc->performUpdateContentThatNeedsComputation();
    if (table) {
        table->updateDataSources();
        table->performUpdateColumnExpressions();
    }
    doc->forceViewReset();
    doc->updateAllOutOfDateMenus();
    if (table) table->checkTableConsistency();
    doc->updateNonGeometricCommands();
    doc->updateGraphicNowIfNeeded();
    if (table) table->updateDataTableIfNeeded();
}

// After a value set from outside: readers, the document, formulas and graphs follow.
void KRParameterSlider::afterOutsideSet() {
    // Clients are told before the document, its columns and its graphic are updated, so those
    // steps run after the readers have heard of the new number.
    if (hasClients()) thisControllerChanged();
    KRDocumentLink* doc = document();
    if (!doc) return;
    doc->parameterValueChanged(this);
    if (KRDataTableLink* table = doc->table()) {
        table->performUpdateColumnExpressions();
        table->applySearchIfNeeded();
    }
    doc->updateGraphicNowIfNeeded();
}

// ---- dragging and typing ------------------------------------------------------------------------

void KRParameterSlider::sliderChanged() {
    if (!slider_) return;
    KRDocumentLink* doc = document();
    // The control has already moved when this is called, so a refused drag has to put it back to
    // the exact value.
    if (documentIsReadOnly() || isLocked()) {
        slider_->setDoubleValue(rawValueOfVariable());
        return;
    }
    // Kept to find out at the end whether readers see a different number, which is not the same as
    // the exact number having changed.
    std::optional<double> before = valueToReturn_;
    double p = slider_->doubleValue();
    double value;
    std::string text;
    if (sliderIsDate_) {
        double step = dateStep();
        // Snaps to a multiple of the step: with a step of 60, position 100 becomes 120.
        value = std::round(p / step) * step;
        text = VQNumberFormatter::convertFromDate(value);
    } else if (restrictedToInteger()) {
        // Takes the whole number below the position and moves it back inside the limits. For a
        // range of 0.5 to 3.7, position 0.6 gives 0, which is too low and becomes 1. For 0.2 to
        // 0.8, which holds no whole number, 0.5 gives 0, then 1, then 0 again, and the last line
        // settles on the lower limit 0.2.
        double b = std::floor(p);
        if (b < minSliderValue_) b += 1;
        if (b > maxSliderValue_) b -= 1;
        value = std::max(b, minSliderValue_);
        // Smaller whole numbers are written with all their digits. Larger ones are shortened to
        // the digits the range calls for, and the value is then read back from that text so that
        // the two agree.
        if (std::fabs(value) < 1e6) {
            text = VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(value);
        } else {
            auto formatter = VQNumberFormatter::createWithSignificantDigits(significantDigits());
            formatter->setExponentAfter(6);
            text = formatter->convertNumber(value);
            value = evaluate(text).value_or(value);
        }
    } else {
        // The value is taken from the rounded text, so the number used is the one shown: in the
        // range 0 to 1, position 0.123456 becomes 0.123. If the text does not evaluate, the
        // position itself is used.
        text = VQNumberFormatter::createWithSignificantDigits(significantDigits())->convertNumber(p);
        value = evaluate(text).value_or(p);
    }
    // Rounding maps many positions to one value, so most small movements may end here, with no
    // undo recorded and no reader told. With the integer option the control is still pulled onto
    // the whole number, and the animation timer still gets its call.
    if (valueOfVariable_ && value == *valueOfVariable_) {
        if (restrictedToInteger() && slider_->doubleValue() != value) moveControlTo(value);
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    // Has to be read before the fields below change, since mouseWasReleased records this state as
    // the one undo returns to.
    platform::PropertyList state = currentValueState();
    scheduleMouseRelease([this, state] { mouseWasReleased(state); });
    validityCheck();
    valueOfVariable_ = value;
    contentOfValue_ = text;
    contentWasSet_ = true;
    if (valueField_) valueField_->setStringValue(text);
    moveControlTo(value);
    setReturnValue();
    updateValidity();
    if (doc) doc->fireAnimationTimerIfNeeded(this);
    // The exact number can change while readers see no difference: with the integer option on and
    // 2.7 typed, a drag to 2 leaves them at 2. Then the views are refreshed but no client is told.
    if (isValid() && !same(before, valueToReturn_)) {
        if (doc) doc->parameterValueChanged(this);
        broadcastInsideExpectedChanges();
        quickRefresh();
    } else if (doc) {
        doc->updateNonGeometricCommands();
        doc->forceViewReset();
    }
}

void KRParameterSlider::mouseWasReleased(const platform::PropertyList& state) {
    // Records the state handed over when the release was scheduled, not the present one, which
    // already holds the dragged value.
    insideUndoStream([&] {
        cancelPendingMouseRelease();
        recordUndoWithSelectorArgument("changeValueState:", state);
        setActionName("Slider Change");
    });
}

void KRParameterSlider::valueChanged(platform::TextField& field) {
    if (!acceptUserEdit(field, contentOfValue_)) return;
    insideUndoStream([&] {
        // Recorded before the text is replaced, so that undo gets the old text and number.
        recordUndoWithSelectorArgument("changeValueState:", currentValueState());
        contentOfValue_ = field.stringValue();
        contentWasSet_ = true;
        std::optional<double> before = valueToReturn_;
        std::string error;
        // Text that does not evaluate is kept as typed, while the number becomes empty and the
        // reason, if there is one, is shown at the field.
        valueOfVariable_ = evaluate(contentOfValue_, &error);
        if (valueOfVariable_) {
            // A number outside the range only brings up a notice; it is still taken as the value.
            // With a range of 0 to 1, typing 5 gives 5.
            if (*valueOfVariable_ < minSliderValue_ || *valueOfVariable_ > maxSliderValue_)
                KRFloatingAlert::createAlertWithStringForView(kOutsideRange, &field);
            else
                KRFloatingAlert::removeAlert();
            shouldUpdateSlider_ = true;
        } else if (!error.empty()) {
            KRFloatingAlert::createAlertWithStringForView(error, &field);
        }
        setReturnValue();
        bool flipped = validityCheck();
        // When validityCheck reports a flip, this method sends no notice of its own; otherwise
        // readers hear only of a valid value that differs.
        if (!flipped && isValid() && (!same(before, valueToReturn_) || !valueOfVariable_)) {
            if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
            if (hasClients()) thisControllerChanged();
        }
        setActionName("Value Change");
    });
}

// Text still in the field goes through the same steps as a finished edit before the base class
// commits its own.
bool KRParameterSlider::commitEditing() {
    if (valueField_) valueChanged(*valueField_);
    return KRParameterController::commitEditing();
}

// ---- setters --------------------------------------------------------------------------------------

void KRParameterSlider::setValue(const std::optional<std::string>& text) {
    contentOfValue_ = text.value_or(std::string());
    contentWasSet_ = true;
    valueOfVariable_ = evaluate(contentOfValue_);
    // Text without a number puts the slider at 0, but the value itself stays missing and reads as
    // NaN.
    moveControlTo(valueOfVariable_.value_or(0));
    if (valueField_) valueField_->setStringValue(contentOfValue_);
    setReturnValue();
    updateValidity();
    // There is no comparison with the earlier number: setting the same valid text again updates
    // the readers again.
    if (isValid()) afterOutsideSet();
}

void KRParameterSlider::setValueStringRecordUndo(const std::string& text, bool recordUndo) {
    if (recordUndo) recordUndoWithSelectorArgument("changeValueState:", currentValueState());
    setValue(text);
}

// The order matters: the returned number is derived first, because the text is made from it.
// Unlike setNumber, this passes the change on only when the value is valid and readers would see
// another number.
void KRParameterSlider::setDoubleValue(double value) {
    std::optional<double> before = valueToReturn_;
    moveControlTo(value);
    valueOfVariable_ = value;
    setReturnValue();
    setValueFieldString();
    updateValidity();
    if (isValid() && !same(before, valueToReturn_)) afterOutsideSet();
}

// Tells the document and the clients on every call, also for an unchanged number, so a caller need
// not force an update.
void KRParameterSlider::setNumber(double number) {
    moveControlTo(number);
    valueOfVariable_ = number;
    setReturnValue();
    setValueFieldString();
    updateValidity();
    if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
    thisControllerChanged();
}

void KRParameterSlider::setNumberRecordUndo(double number, bool recordUndo) {
    if (recordUndo) recordUndoWithSelectorArgument("changeValueState:", currentValueState());
    setNumber(number);
}

// Changes the value, its text and the controls, but neither checks validity nor tells anyone; a
// caller that wants readers to follow has to pass the change on itself. For a date range, the
// value is snapped to dateStep as in a drag.
void KRParameterSlider::setNumberValue(double value) {
    if (sliderIsDate_) {
        double step = dateStep();
        valueOfVariable_ = std::round(value / step) * step;
        contentOfValue_ = VQNumberFormatter::convertFromDate(*valueOfVariable_);
    } else {
        valueOfVariable_ = value;
        contentOfValue_ = VQNumberFormatter::createWithSignificantDigits(significantDigits())->convertNumber(value);
    }
    contentWasSet_ = true;
    if (valueField_) valueField_->setStringValue(contentOfValue_);
    moveControlTo(value);
    setReturnValue();
}

void KRParameterSlider::setStringRecordUndo(const std::string& text, bool recordUndo) {
    // The same text again is no change. contentWasSet_ tells an empty text that was set from one
    // that never was, so setting an empty text the first time still goes through.
    if (contentWasSet_ && text == contentOfValue_) return;
    if (recordUndo) recordUndoWithSelectorArgument("changeValueState:", currentValueState());
    std::optional<double> before = valueToReturn_;
    contentOfValue_ = text;
    contentWasSet_ = true;
    if (valueField_) valueField_->setStringValue(text);
    valueOfVariable_ = evaluate(text);
    // Without a number or a valid range the slider stays where it was. Afterwards the position is
    // read back, so that the remembered one is what the control really holds.
    if (valueOfVariable_ && sliderIsValid_) {
        moveControlTo(*valueOfVariable_);
        if (slider_) currentSliderValue_ = slider_->doubleValue();
    }
    setReturnValue();
    bool flipped = validityCheck();
    if (!flipped && isValid() && !same(before, valueToReturn_)) {
        if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
        if (hasClients()) thisControllerChanged();
    }
}

void KRParameterSlider::setRangeStringRecordUndo(const std::string& text, bool recordUndo) {
    if (sliderRange_) sliderRange_->setRangeStringRecordUndo(text, recordUndo);
    // Whether the range holds dates is known at once, while the limits of the control wait for the
    // next forceViewReset.
    setDateInfo();
    shouldUpdateSlider_ = true;
}

platform::PropertyList KRParameterSlider::currentValueState() const {
    platform::PropertyList state = platform::PropertyList::dictionary();
    if (contentWasSet_) state.set("Value String", platform::PropertyList::string(contentOfValue_));
    if (valueOfVariable_) state.set("Value", platform::PropertyList::real(*valueOfVariable_));
    return state;
}

void KRParameterSlider::setValueState(const platform::PropertyList& state) {
    const platform::PropertyList* text = state.get("Value String");
    contentOfValue_ = text && text->isString() ? text->asString() : std::string();
    contentWasSet_ = true;
    if (valueField_) valueField_->setStringValue(contentOfValue_);
    // The number comes from the state and is not worked out from the text again, which would lose
    // the digits the text does not show. A state without a number makes the value missing.
    const platform::PropertyList* value = state.get("Value");
    if (value && value->isNumber())
        valueOfVariable_ = value->asReal();
    else
        valueOfVariable_.reset();
    if (valueOfVariable_) moveControlTo(*valueOfVariable_);
    setDateInfo();
    shouldUpdateSlider_ = true;
    setReturnValue();
    bool flipped = validityCheck();
    if (!flipped && isValid()) {
        if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
        if (hasClients()) thisControllerChanged();
    }
}

// Undo calls this too, through the operation table. Recording the present state before the old one
// is put back is what makes redo possible.
void KRParameterSlider::changeValueState(const platform::PropertyList& state) {
    recordUndoWithSelectorArgument("changeValueState:", currentValueState());
    setValueState(state);
}

// ---- export -----------------------------------------------------------------------------------------

std::optional<std::pair<int64_t, int64_t>> KRParameterSlider::exportValueRange() const {
    // Only a slider restricted to whole numbers has a countable set of values to export.
    if (!restrictedToInteger()) return std::nullopt;
    VQBoundingRange r = sliderRange_ ? sliderRange_->range() : VQBoundingRangeCreate(0, 0);
    if (!std::isfinite(r.minR) || !std::isfinite(r.maxR)) return std::nullopt;
    // Takes the whole numbers inside the range: 0.5 to 3.7 gives 1 to 3, and 0.2 to 0.8 gives 1 to
    // 0 and so nothing. The number of values is hi - lo + 1, hence the limit less one in the test,
    // which still lets exactly kMaxExportValues through.
    double lo = std::ceil(r.minR), hi = std::floor(r.maxR);
    if (hi < lo || hi - lo > kMaxExportValues - 1) return std::nullopt;
    return std::pair<int64_t, int64_t>(static_cast<int64_t>(lo), static_cast<int64_t>(hi));
}

std::string KRParameterSlider::exportFileName(const std::string& graphName, int64_t value) {
    std::string name = (graphName.empty() ? std::string("Untitled") : graphName) + " - " + std::to_string(value);
    // A slash would be read as a folder separator in the path, so a graph named "a/b" at value 3
    // becomes "a:b - 3".
    for (char& c : name)
        if (c == '/') c = ':';
    return name;
}

void KRParameterSlider::setGraphSaver(GraphSaver saver) { graphSaver() = std::move(saver); }

int KRParameterSlider::saveAllFiguresIntoFolderSettings(const std::vector<ExportGraph>& graphs,
                                                        const std::string& folder, const platform::PropertyList& settings) {
    std::optional<std::pair<int64_t, int64_t>> values = exportValueRange();
    if (!values) return 0;
    if (!graphSaver()) {
        VQMessageCenter::addMessage(std::string("Graphs cannot be exported in this build"));
        return 0;
    }
    // The loop overwrites both numbers, so they are put aside here and restored after it. The text
    // and the slider position are not touched in between.
    std::optional<double> raw = valueOfVariable_, returned = valueToReturn_;
    KRDocumentLink* doc = document();
    if (doc) doc->setSuppressMenuUpdateCallback(true);
    int written = 0;
    for (int64_t v = values->first; v <= values->second; ++v) {
        valueOfVariable_ = valueToReturn_ = static_cast<double>(v);
        // Clients have to hear of each value before the graphs are saved, or the files would show
        // the previous one.
        broadcastInsideExpectedChanges();
        for (const ExportGraph& g : graphs) {
            if (!g.graph) continue;
            std::string path = (std::filesystem::path(folder) / exportFileName(g.name, v)).string();
            // A graph that fails is reported and not counted, and the loop goes on: three values
            // of two graphs with one failure return 5.
            try {
                graphSaver()(*g.graph, path, settings);
                ++written;
            } catch (const std::exception& e) {
                VQMessageCenter::addMessageForException("Exporting " + path, e);
            }
        }
    }
    // The broadcast after restoring brings the clients back from the last exported value to the
    // user's own.
    valueOfVariable_ = raw;
    valueToReturn_ = returned;
    broadcastInsideExpectedChanges();
    if (doc) doc->setSuppressMenuUpdateCallback(false);
    return written;
}

std::shared_ptr<platform::Menu> KRParameterSlider::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    if (std::optional<std::pair<int64_t, int64_t>> values = exportValueRange()) {
        // Both ends are included: 1 to 3 makes 3 values.
        const size_t count = static_cast<size_t>(values->second - values->first + 1);
        KRDocumentLink* doc = document();
        KRPerValueExport::addItems(*menu, *this, *this, "values", count,
                                   {"exportAllGraphs:", "exportAllGraphs:", "exportAllGraphs:"},
                                   [doc](KRGraphLink& g) { return KRPerValueExport::listedAs(doc, g); });
    }
    addClientSupplierMenus(*menu);
    return menu;
}

void KRParameterSlider::exportAllGraphs(platform::ActionSender& sender) {
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    // The pointer form of any_cast gives null for an object of another type instead of throwing,
    // so a sender without a list of graphs ends the method quietly.
    const auto* list = item ? std::any_cast<std::vector<KRGraphLink*>>(&item->representedObject()) : nullptr;
    if (!list || list->empty()) return;
    KRDocumentLink* doc = document();
    std::vector<ExportGraph> graphs;
    for (KRGraphLink* g : *list) graphs.push_back({g, KRPerValueExport::listedAs(doc, *g).name});
    // The list is copied into the callback, since the local one is gone if the folder is chosen
    // after this method has returned.
    KRPerValueExport::chooseFolderThen(*this, [this, graphs](const std::string& folder, const platform::PropertyList& settings) {
        saveAllFiguresIntoFolderSettings(graphs, folder, settings);
    });
}

// ---- set-up, row and saving ----------------------------------------------------------------------

void KRParameterSlider::finishConnections() {
    KRParameterController::finishConnections();
    shouldUpdateSlider_ = true;
    setDateInfo();
    sliderIsValid_ = !errorWhenEvaluatingRange_;
    if (slider_) currentSliderValue_ = slider_->doubleValue();
    // A field that is already bound decides the text, replacing what was kept. Without one, a text
    // set earlier stays, and only a variable that never had any starts with "0".
    if (valueField_) {
        contentOfValue_ = valueField_->stringValue();
        contentWasSet_ = true;
        valueField_->setDelegate(this);
    } else if (!contentWasSet_) {
        contentOfValue_ = "0";
        contentWasSet_ = true;
    }
    // A slider attached again keeps its value.
    if (!valueOfVariable_ || slider_) valueOfVariable_ = currentSliderValue_;
    setReturnValue();
    // Looked up by name first, so that calling this method again does not connect the same setting
    // twice.
    if (!objectWithName("Integer")) connectWithName(integerOption_, "Integer");
    if (!objectWithName("Slider Range")) connectWithName(sliderRange_, "Slider Range");
    updateValidity();
}

void KRParameterSlider::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The returned number is derived again before the base class handles the change, so that
    // readers asking from there see the effect of the option.
    if (supplier == integerOption_.get()) setReturnValue();
    if (supplier == sliderRange_.get()) {
        shouldUpdateSlider_ = true;
        setDateInfo();
    }
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterSlider::containingView() {
    // Read before the base class call, which may create the view. Controls are made only on that
    // first occasion, and only where none has been connected from outside.
    bool fresh = !viewExists();
    KRParameterController::containingView();
    if (!fresh) return;
    if (!slider_) connectSlider(std::make_shared<platform::Slider>());
    if (!valueField_) connectValueField(std::make_shared<platform::TextField>());
    if (sliderRange_ && !sliderRange_->field()) connectRangeField(std::make_shared<platform::TextField>());
    if (integerOption_ && !integerOption_->button()) {
        auto box = std::make_shared<platform::Button>();
        box->setImageName("Check Box");  // a square, ticked while on
        integerOption_->connectButton(box);
    }
    // Comes after the controls exist, since without a slider the method returns before it applies
    // the range.
    adjustSliderRange();
}

std::vector<KRVariable::RowLine> KRParameterSlider::rowLines() {
    return {{"Value", valueField_},
            {"Slider", slider_},
            {"Range", sliderRange_ ? sliderRange_->field() : nullptr},
            {"Integer", integerOption_ ? integerOption_->button() : nullptr}};
}

bool KRParameterSlider::hasConnectedUI() const {
    return slider_ || valueField_ || (sliderRange_ && sliderRange_->field());
}

void KRParameterSlider::connectSlider(const std::shared_ptr<platform::Slider>& slider) {
    slider_ = slider;
    // A null pointer just forgets the slider; the control held before is not told, so its target
    // has to be cleared by other means such as disconnectAsTargetFor.
    if (!slider) return;
    slider->setTarget(this);
    slider->setAction("sliderChanged:");
    // A control bound shows the variable's range and value at once (a host's
    // own slider is in no row that would bring it up to date later).
    adjustSliderRange();
}

void KRParameterSlider::connectValueField(const std::shared_ptr<platform::TextField>& field) {
    valueField_ = field;
    if (!field) return;
    field->setTarget(this);
    field->setAction("valueChanged:");
    field->setDelegate(this);
    // Shows the kept text at once. Unlike finishConnections, which reads the text from the field,
    // connecting lets the variable's text win.
    field->setStringValue(contentOfValue_);
}

void KRParameterSlider::connectRangeField(const std::shared_ptr<platform::TextField>& field) {
    if (sliderRange_) sliderRange_->connectField(field);
}

// Lets go of the control only if it is one of the two held here; the pointers themselves stay
// until disconnectUI resets them.
void KRParameterSlider::disconnectAsTargetFor(platform::ActionSender& control) {
    if (slider_ && slider_.get() == &control) slider_->setTarget(nullptr);
    if (valueField_ && valueField_.get() == &control) {
        valueField_->setTarget(nullptr);
        if (valueField_->delegate() == this) valueField_->setDelegate(nullptr);
    }
}

void KRParameterSlider::disconnectUI() {
    // The targets are cleared while the pointers are still held, because a control that someone
    // else keeps would go on pointing here. Text, numbers and range stay, so the value remains
    // readable without a panel.
    if (slider_) disconnectAsTargetFor(*slider_);
    if (valueField_) disconnectAsTargetFor(*valueField_);
    slider_.reset();
    valueField_.reset();
    if (integerOption_) integerOption_->disconnectUI();
    if (sliderRange_) sliderRange_->disconnectUI();
    KRParameterController::disconnectUI();
}

platform::PropertyList KRParameterSlider::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRParameterController::propertyList(context);
    // The text keeps the expression as typed and "Exact Value" the number behind it. "Range Error"
    // is written only when there is an error, because its mere presence marks the range as invalid
    // on reading.
    if (contentWasSet_) dict.set("Value", platform::PropertyList::string(contentOfValue_));
    if (valueOfVariable_) dict.set("Exact Value", platform::PropertyList::real(*valueOfVariable_));
    if (errorWhenEvaluatingRange_) dict.set("Range Error", platform::PropertyList::string(*errorWhenEvaluatingRange_));
    return dict;
}

void KRParameterSlider::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    // A copy, because the older key has to be renamed before the base class reads the settings.
    platform::PropertyList read = dictionary;
    // Older documents saved the range under "Range".
    if (const platform::PropertyList* range = dictionary.get("Range")) read.set("Slider Range", *range);
    KRParameterController::fillFromPropertyList(read);
    if (const platform::PropertyList* text = read.get("Value"); text && text->isString() && text->asString() != contentOfValue_) {
        contentOfValue_ = text->asString();
        contentWasSet_ = true;
        if (valueField_) valueField_->setStringValue(contentOfValue_);
    }
    // The saved number; without one the value text gives it, so that a slider
    // saved without its number does not come back without a value.
    const platform::PropertyList* exact = read.get("Exact Value");
    if (exact && exact->isNumber())
        valueOfVariable_ = exact->asReal();
    else
        valueOfVariable_ = evaluate(contentOfValue_);
    shouldUpdateSlider_ = true;
    setDateInfo();
    // Cleared first, so that an error from an earlier state does not outlive a dictionary that has
    // none.
    errorWhenEvaluatingRange_.reset();
    sliderIsValid_ = true;
    if (const platform::PropertyList* error = read.get("Range Error")) {
        // An entry that is not a string still counts as an error and gets the general message.
        errorWhenEvaluatingRange_ = error->isString() ? error->asString() : std::string("Slider range is invalid");
        sliderIsValid_ = false;
        sliderEnabled_ = false;
    }
    // Needs the number and the integer option as read above, and comes before the validity update
    // so that whoever looks then finds the restored value.
    setReturnValue();
    updateValidity();
}

// The names must match those given to setAction when the controls are connected; an unknown one
// goes to the base class.
void KRParameterSlider::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "sliderChanged:") {
        sliderChanged();
    } else if (action == "valueChanged:") {
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) valueChanged(*field);
    } else if (action == "rangeChanged:") {
        VQMessageCenter::addMessage(std::nullopt);
    } else if (action == "exportAllGraphs:") {
        exportAllGraphs(sender);
    } else {
        KRParameterController::performAction(action, sender);
    }
}

bool KRParameterSlider::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRParameterController::answersOperation(operation);
}

bool KRParameterSlider::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is tried only when the table here did not perform the operation, so a name
    // listed in both runs once.
    return operations().perform(*this, operation, argument) ||
           KRParameterController::performOperation(operation, argument);
}
