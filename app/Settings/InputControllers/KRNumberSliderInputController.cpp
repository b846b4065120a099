/*
 * Keeps a number between two bounds and shows it in up to two sliders, a value field and a range
 * field, all held weakly. The number, its bounds and the two texts are stored here, and the
 * controls are refreshed from them. User actions enter through performAction, are checked by
 * userMayChange and end in thisControllerChanged. Undo works on snapshots of the whole value
 * state: a typed change records one before it alters anything, while a drag hands its snapshot to
 * the end of the gesture.
 */
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
constexpr const char* kActionName = "Slider Change";

// A missing key, a value of another type, NaN and infinity all read as no number, so callers need
// a single test.
std::optional<double> finiteNumber(const platform::PropertyList& list, const char* key) {
    const platform::PropertyList* v = list.get(key);
    if (!v || !v->isNumber() || !std::isfinite(v->asReal())) return std::nullopt;
    return v->asReal();
}
std::optional<std::string> stringAt(const platform::PropertyList& list, const char* key) {
    const platform::PropertyList* v = list.get(key);
    return v && v->isString() ? std::optional<std::string>(v->asString()) : std::nullopt;
}
// Accepts a number for a truth value as well, 0 being false; other types count as missing.
std::optional<bool> flag(const platform::PropertyList& list, const char* key) {
    const platform::PropertyList* v = list.get(key);
    if (!v) return std::nullopt;
    if (v->isBoolean()) return v->asBool();
    if (v->isNumber()) return v->asReal() != 0;
    return std::nullopt;
}
void release(platform::ActionSender* control, platform::ControlTarget* self) {
    // Clears the target just while it is still this input. A control that another input has taken
    // over meanwhile keeps its new target.
    if (control && control->target() == self) control->setTarget(nullptr);
}
}  // namespace

// The bounds are stored even when they form no range; the controls are then disabled. The value is
// taken as given, without being moved into the bounds.
KRNumberSliderInputController::KRNumberSliderInputController(double min, double max, double value,
                                                             std::optional<std::string> valueString)
    : currentSliderValue_(value),
      // Bounds fixed at creation are valid when they are a range.
      sliderIsValid_(std::isfinite(min) && std::isfinite(max) && min < max),
      minSliderValue_(min),
      maxSliderValue_(max),
      contentOfValue_(std::move(valueString)) {}

// Controls point back to this input as their target and may outlive it, so they are detached here.
// The mini slider needs its own call because disconnectUI leaves it connected.
KRNumberSliderInputController::~KRNumberSliderInputController() {
    connectToMiniSlider(nullptr);
    disconnectUI();
}

// ---- Value and bounds ------------------------------------------------------------

double KRNumberSliderInputController::clamped(double value) const {
    // std::clamp requires the lower bound not to exceed the upper. Written as a negation, the test
    // also catches a NaN bound; in both cases the value passes unchanged.
    if (!(minSliderValue_ <= maxSliderValue_)) return value;
    return std::clamp(value, minSliderValue_, maxSliderValue_);
}

std::string KRNumberSliderInputController::formatted(double value) {
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(3);
    return formatter->convertNumber(value);
}

std::string KRNumberSliderInputController::shownValueText() const {
    return contentOfValue_ ? *contentOfValue_ : formatted(currentSliderValue_);
}

// Field and stored text are set together, so that a later valueChanged with the same text finds
// nothing new. The text has three significant digits, while currentSliderValue_ keeps its full
// precision.
void KRNumberSliderInputController::showValueText(double value) {
    std::string shown = formatted(value);
    if (auto field = valueField_.lock()) field->setStringValue(shown);
    contentOfValue_ = std::move(shown);
}

// Brings the bounds and the value into both sliders. A slider being dragged is passed as the
// exception, so it is left as the user has it while the other one follows.
void KRNumberSliderInputController::showInSliders(platform::Slider* except) {
    for (auto s : {slider_.lock(), miniSlider_.lock()}) {
        if (!s || s.get() == except) continue;
        s->setMinValue(minSliderValue_);
        s->setMaxValue(maxSliderValue_);
        s->setDoubleValue(currentSliderValue_);
    }
}

void KRNumberSliderInputController::enableControls() {
    if (auto s = slider_.lock()) s->setEnabled(sliderIsValid_);
    if (auto s = miniSlider_.lock()) s->setEnabled(sliderIsValid_);
    if (auto f = valueField_.lock()) f->setEnabled(sliderIsValid_);
}

// Sets the value as a change that others are told about and that can be undone. A value that is
// not finite is dropped before anything is recorded; with bounds 0 and 10, a value of 12 becomes
// 10.
void KRNumberSliderInputController::setNumberRecordUndo(double value, bool recordUndo) {
    if (!std::isfinite(value)) return;
    if (recordUndo) recordUndoWithMethodArgument("changeValueState:", currentValueState());
    currentSliderValue_ = clamped(value);
    showInSliders();
    showValueText(currentSliderValue_);
    thisControllerChanged();
}

// The quiet form of setNumberRecordUndo: the same clamping and display, but no undo step and no
// announcement.
void KRNumberSliderInputController::setDoubleValue(double value) {
    if (!std::isfinite(value)) return;
    currentSliderValue_ = clamped(value);
    showInSliders();
    showValueText(currentSliderValue_);
}

void KRNumberSliderInputController::setMinValue(double value) {
    // While a range field is connected its text determines the bounds, so bounds set by the
    // program are ignored.
    if (range_.lock()) return;
    minSliderValue_ = value;
    showInSliders();
}

void KRNumberSliderInputController::setMaxValue(double value) {
    if (range_.lock()) return;
    maxSliderValue_ = value;
    showInSliders();
}

// Takes a text of two finite numbers in rising order as the new bounds and moves the value inside.
// With a value of 5, "10,20" makes it 10, while "0,8" changes the bounds alone. Any other text,
// such as "3,1", is kept as typed, leaves bounds and value as they were and disables the controls.
void KRNumberSliderInputController::setRangeStringRecordUndo(const std::string& rangeText, bool recordUndo) {
    if (recordUndo) recordUndoWithMethodArgument("changeValueState:", currentValueState());
    valueOfRange_ = rangeText;
    std::optional<std::vector<double>> numbers =
        KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(rangeText));
    const bool valid = numbers && numbers->size() == 2 && std::isfinite((*numbers)[0]) &&
                       std::isfinite((*numbers)[1]) && (*numbers)[0] < (*numbers)[1];
    const bool wasValid = sliderIsValid_;
    bool moved = false;
    if (valid) {
        // The value to keep inside the new range is the slider's (the input's without one).
        auto s = slider_.lock();
        const double v = s ? s->doubleValue() : currentSliderValue_;
        minSliderValue_ = (*numbers)[0];
        maxSliderValue_ = (*numbers)[1];
        const double c = std::clamp(v, minSliderValue_, maxSliderValue_);
        currentSliderValue_ = c;
        showInSliders();
        if (c != v) {
            showValueText(c);
            moved = true;
        }
    }
    sliderIsValid_ = valid;
    if (wasValid != sliderIsValid_) enableControls();
    // Announced last, when bounds, value and validity agree, and just when the value itself had to
    // move.
    if (moved) thisControllerChanged();
}

// ---- Value state and undo -----------------------------------------------------------

platform::PropertyList KRNumberSliderInputController::currentValueState() const {
    platform::PropertyList state = platform::PropertyList::dictionary();
    if (valueOfRange_) state.set("Range", platform::PropertyList::string(*valueOfRange_));
    state.set("Min", platform::PropertyList::real(minSliderValue_));
    state.set("Max", platform::PropertyList::real(maxSliderValue_));
    state.set("Slider Value", platform::PropertyList::real(currentSliderValue_));
    if (contentOfValue_) state.set("Value String", platform::PropertyList::string(*contentOfValue_));
    if (auto s = slider_.lock()) state.set("Enabled", platform::PropertyList::boolean(s->isEnabled()));
    state.set("Slider Is Valid", platform::PropertyList::boolean(sliderIsValid_));
    return state;
}

void KRNumberSliderInputController::setValueState(const platform::PropertyList& state) {
    std::optional<double> min = finiteNumber(state, "Min"), max = finiteNumber(state, "Max");
    // Bounds are taken as a pair or not at all, so that one from the snapshot is never combined
    // with one from the present state.
    if (min && max) {
        minSliderValue_ = *min;
        maxSliderValue_ = *max;
    }
    if (auto value = finiteNumber(state, "Slider Value")) currentSliderValue_ = *value;
    showInSliders();
    contentOfValue_ = stringAt(state, "Value String");
    if (auto field = valueField_.lock(); field && contentOfValue_) field->setStringValue(*contentOfValue_);
    valueOfRange_ = stringAt(state, "Range");
    if (auto field = range_.lock(); field && valueOfRange_ && field->stringValue() != *valueOfRange_)
        field->setStringValue(*valueOfRange_);
    if (auto enabled = flag(state, "Enabled")) {
        if (auto s = slider_.lock()) s->setEnabled(*enabled);
        if (auto s = miniSlider_.lock()) s->setEnabled(*enabled);
    }
    // Comes after the slider's saved enabled state and, when the validity changes, overrides it
    // for both sliders and the value field.
    if (auto valid = flag(state, "Slider Is Valid"); valid && *valid != sliderIsValid_) {
        sliderIsValid_ = *valid;
        enableControls();
    }
    thisControllerChanged();
}

// Records the present state before restoring the given one, so that undoing registers its own
// opposite, which is what redo needs.
void KRNumberSliderInputController::changeValueState(const platform::PropertyList& state) {
    recordUndoWithMethodArgument("changeValueState:", currentValueState());
    setValueState(state);
}

bool KRNumberSliderInputController::answersOperation(const std::string& operation) const {
    return operation == "changeValueState:" || KRInputController::answersOperation(operation);
}

bool KRNumberSliderInputController::performOperation(const std::string& operation,
                                                     const platform::PropertyList& argument) {
    if (operation == "changeValueState:") {
        // The operation counts as handled even when the argument is no dictionary; the state then
        // stays as it is.
        if (argument.isDictionary()) changeValueState(argument);
        return true;
    }
    return KRInputController::performOperation(operation, argument);
}

// ---- The user's changes ---------------------------------------------------------------

bool KRNumberSliderInputController::userMayChange(platform::View* control) {
    const bool readOnly = documentIsReadOnly();
    if (!readOnly && allowChangeToUI()) return true;
    showInSliders();
    if (auto field = valueField_.lock(); field && contentOfValue_) field->setStringValue(*contentOfValue_);
    if (auto field = range_.lock(); field && valueOfRange_) field->setStringValue(*valueOfRange_);
    if (!readOnly) KRFloatingAlert::createAlertWithStringForViewWidth("Locked", control, 70);
    return false;
}

template <class F>
void KRNumberSliderInputController::asUserChange(F&& change) {
    const bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    change();
    if (!opened) return;
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kActionName);
    endingAnUndoStream();
}

void KRNumberSliderInputController::sliderChanged(platform::Slider& sender) {
    const double v = sender.doubleValue();
    KRDocumentLink* doc = document();
    // A slider can send its action without having moved; that must not make an undo step, so just
    // the animation timer is considered.
    if (v == currentSliderValue_) {
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    if (!userMayChange(&sender)) return;
    // Copied before anything changes. The copy travels with the callback, because by the end of
    // the gesture the state from before is gone.
    platform::PropertyList before = currentValueState();
    scheduleEndOfGesture([before](KRInputController& self) {
        static_cast<KRNumberSliderInputController&>(self).mouseWasReleased(before);
    });
    if (valueField_.lock()) showValueText(v);
    currentSliderValue_ = v;
    showInSliders(&sender);
    // Brackets the announcement alone, and has to be switched off again before the graphic is
    // updated.
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
    if (doc) doc->updateGraphicNowIfNeeded();
}

// Records the state from before the drag as an undo step of its own, so that undoing it goes back
// to where the drag began and not to a position in between.
void KRNumberSliderInputController::mouseWasReleased(const platform::PropertyList& stateBefore) {
    startingAnUndoStream();
    recordUndoWithMethodArgument("changeValueState:", stateBefore);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kActionName);
    endingAnUndoStream();
}

// Takes the text of the value field. With bounds 0 and 10, typing 12 stores 10 and the field then
// shows the corrected value. The comparison at the start keeps an unchanged text, sent again when
// the field is left, from becoming a change.
void KRNumberSliderInputController::valueChanged(platform::TextField& field) {
    const std::string typed = field.stringValue();
    if (contentOfValue_ == typed) return;
    if (!userMayChange(&field)) return;
    asUserChange([&] {
        // Has to come before contentOfValue_ is assigned, or the snapshot would hold the new text.
        recordUndoWithMethodArgument("changeValueState:", currentValueState());
        contentOfValue_ = typed;
        VQExprValue r = VQExpression::evaluateNumberFromString(typed);
        // NaN is refused because it cannot be clamped. Infinity passes and ends at a bound when
        // the bounds are in order.
        if (r.isNumber() && !std::isnan(r.doubleValue())) {
            currentSliderValue_ = clamped(r.doubleValue());
            showInSliders();
            showValueText(currentSliderValue_);
        }
        // A text that is no number stays in the field; the value is kept.
        thisControllerChanged();
    });
}

void KRNumberSliderInputController::rangeChanged(platform::TextField& field) {
    const std::string typed = field.stringValue();
    if (valueOfRange_ == typed) return;
    if (!userMayChange(&field)) return;
    // The inner call records its undo into the stream opened here, so the step carries the
    // slider's action name.
    asUserChange([&] { setRangeStringRecordUndo(typed, true); });
}

// Routes a control's action by its name. The names must match those given in adoptSlider,
// adoptValueField and adoptRangeField, and a sender of the wrong type is ignored.
void KRNumberSliderInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "sliderChanged:") {
        if (auto* s = dynamic_cast<platform::Slider*>(&sender)) sliderChanged(*s);
    } else if (action == "valueChanged:" || action == "rangeChanged:") {
        auto* field = dynamic_cast<platform::TextField*>(&sender);
        if (!field) return;
        if (action == "valueChanged:")
            valueChanged(*field);
        else
            rangeChanged(*field);
    }
}

// ---- Controls ----------------------------------------------------------------------------

void KRNumberSliderInputController::setSlider(const std::shared_ptr<platform::Slider>& slider) {
    slider_ = slider;
    if (!slider) return;
    slider->setFrameSize(slider->width(), std::max(17.0, slider->height()));
    // Here the slider's own value becomes the setting's when the input is used inside another
    // object; connectSlider goes the other way and writes the setting's value into the slider.
    if (usedInside()) currentSliderValue_ = slider->doubleValue();
}

void KRNumberSliderInputController::connectSlider(const std::shared_ptr<platform::Slider>& slider) {
    // The setting's value shown, where a panel's slider brings its own.
    slider_ = slider;
    if (slider) adoptSlider(*slider);
}

// A slider sends its values here and shows the setting's bounds, value and validity.
void KRNumberSliderInputController::adoptSlider(platform::Slider& slider) {
    slider.setTarget(this);
    slider.setAction("sliderChanged:");
    showInSliders();
    slider.setEnabled(sliderIsValid_);
}

// Either slider may be the one held down, so the gesture lasts as long as one of them is tracking.
bool KRNumberSliderInputController::gestureGoesOn() const {
    for (const auto& s : {slider_.lock(), miniSlider_.lock()})
        if (s && s->isTracking()) return true;
    return false;
}

void KRNumberSliderInputController::connectToMiniSlider(const std::shared_ptr<platform::Slider>& slider) {
    // The old slider is released first, so connecting the same one again still leaves it with this
    // input as target. A null slider just disconnects.
    if (auto old = miniSlider_.lock()) release(old.get(), this);
    miniSlider_ = slider;
    if (slider) adoptSlider(*slider);
}

// The field must not be null. As target the input receives the finished text, as delegate the
// notices about editing.
void KRNumberSliderInputController::adoptValueField(const std::shared_ptr<platform::TextField>& field) {
    valueField_ = field;
    field->setTarget(this);
    field->setAction("valueChanged:");
    field->setDelegate(this);
}

void KRNumberSliderInputController::adoptRangeField(const std::shared_ptr<platform::TextField>& field) {
    range_ = field;
    field->setTarget(this);
    field->setAction("rangeChanged:");
    field->setDelegate(this);
}

void KRNumberSliderInputController::setValueField(const std::shared_ptr<platform::TextField>& field) {
    if (field) adoptValueField(field);
}

void KRNumberSliderInputController::setRangeField(const std::shared_ptr<platform::TextField>& field) {
    if (field) adoptRangeField(field);
}

// Moves the slider and both fields from another input to this one, whose own value, texts and
// validity they then show. The other input's mini slider stays where it is.
void KRNumberSliderInputController::takeControls(KRNumberSliderInputController& from) {
    if (auto s = from.slider_.lock()) {
        // The other input forgets each control before it is adopted here, so it can no longer
        // write into it or detach it later.
        from.slider_.reset();
        slider_ = s;
        s->setTarget(this);
        s->setAction("sliderChanged:");
        s->setFrameSize(s->width(), std::max(17.0, s->height()));
        showInSliders();
    }
    if (auto field = from.valueField_.lock()) {
        from.valueField_.reset();
        adoptValueField(field);
        if (contentOfValue_)
            field->setStringValue(*contentOfValue_);
        else
            contentOfValue_ = KRInputSupport::gFormat(currentSliderValue_);
    }
    if (auto field = from.range_.lock()) {
        from.range_.reset();
        adoptRangeField(field);
        if (valueOfRange_) field->setStringValue(*valueOfRange_);
    }
    enableControls();
}

void KRNumberSliderInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRNumberSliderInputController*>(other);
    // A null argument fails the cast as well and is reported like a wrong type.
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from != this) takeControls(*from);
}

void KRNumberSliderInputController::disconnectUI() {
    if (auto s = slider_.lock()) release(s.get(), this);
    for (auto field : {valueField_.lock(), range_.lock()}) {
        if (!field) continue;
        release(field.get(), this);
        // The delegate is checked separately from the target, since another object may have taken
        // one of the two.
        if (field->delegate() == this) field->setDelegate(nullptr);
    }
    slider_.reset();
    valueField_.reset();
    range_.reset();
}

void KRNumberSliderInputController::setDocument(KRDocumentLink* document) {
    if (!document) {
        if (auto s = slider_.lock()) release(s.get(), this);
        if (auto f = valueField_.lock()) release(f.get(), this);
    }
    KRInputController::setDocument(document);
}

std::shared_ptr<platform::Window> KRNumberSliderInputController::window() const {
    if (auto field = range_.lock()) return field->window();
    auto s = slider_.lock();
    return s ? s->window() : nullptr;
}

// ---- Editing -----------------------------------------------------------------------------

void KRNumberSliderInputController::controlTextDidBeginEditing(platform::TextField& field) {
    // Editing should be registered once; a second beginning is reported and not counted, with a
    // text that tells the input's own fields from others.
    if (haveStartedEditing()) {
        const bool ours = &field == valueField_.lock().get() || &field == range_.lock().get();
        VQMessageCenter::seriousErrorMessage(ours ? "Slider - Why" : "Slider - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRNumberSliderInputController::controlTextDidChange(platform::TextField& field) {
    // Registers the editing if no beginning was reported. Just the first change gets past this
    // test, so the text colour is reset once per editing.
    if (haveStartedEditing()) return;
    field.setDefaultTextColor();
    registerEditing();
}

void KRNumberSliderInputController::controlTextDidEndEditing(platform::TextField&) { endEditingRegistration(); }

// Treats the value field's text as if its action had been sent. If it equals the stored text,
// valueChanged returns at once and no undo step appears.
bool KRNumberSliderInputController::commitEditing() {
    if (auto field = valueField_.lock()) valueChanged(*field);
    endEditingRegistration();
    return true;
}

void KRNumberSliderInputController::discardEditing() { KRInputController::discardEditing(); }

// ---- Saved form ----------------------------------------------------------------------------

platform::PropertyList KRNumberSliderInputController::propertyList(const platform::PropertyList& context) {
    // The dictionary whenever there is a range text to keep, so that it is
    // not lost when no range field is shown (as in the batch mode).
    if (!range_.lock() && !valueOfRange_) return platform::PropertyList::real(currentSliderValue_);
    platform::PropertyList list = KRInputController::propertyList(context);
    if (valueOfRange_) list.set("Range", platform::PropertyList::string(*valueOfRange_));
    list.set("Min", platform::PropertyList::real(minSliderValue_));
    list.set("Max", platform::PropertyList::real(maxSliderValue_));
    list.set("Slider Value", platform::PropertyList::real(currentSliderValue_));
    // Saves the validity of the range and not the state of a control, so the result does not
    // depend on whether a slider is connected.
    list.set("Enabled", platform::PropertyList::boolean(sliderIsValid_));
    if (contentOfValue_) list.set("Value", platform::PropertyList::string(*contentOfValue_));
    return list;
}

// Reads both forms without recording undo or announcing a change. Numbers that are not finite are
// ignored, and the saved value is taken without clamping.
void KRNumberSliderInputController::setFromPropertyList(const platform::PropertyList& value) {
    // Either form is read, whichever controls are connected: a document
    // saved with the panel open keeps its value when it is read without it.
    if (value.isNumber()) {
        if (!std::isfinite(value.asReal())) return;
        currentSliderValue_ = value.asReal();
        if (auto s = slider_.lock()) s->setDoubleValue(currentSliderValue_);
        return;
    }
    if (!value.isDictionary()) return;
    KRInputController::setFromPropertyList(value);
    if (auto range = stringAt(value, "Range")) {
        valueOfRange_ = range;
        if (auto field = range_.lock()) field->setStringValue(*range);
    }
    if (auto shown = stringAt(value, "Value")) {
        contentOfValue_ = shown;
        if (auto field = valueField_.lock()) field->setStringValue(*shown);
    }
    std::optional<double> min = finiteNumber(value, "Min"), max = finiteNumber(value, "Max");
    // The range and value texts have been taken by now. The slider value and the validity belong
    // with the saved bounds, so they are not read without them.
    if (!min || !max) return;  // bounds that are missing or not finite keep the input's own
    minSliderValue_ = *min;
    maxSliderValue_ = *max;
    if (auto v = finiteNumber(value, "Slider Value")) currentSliderValue_ = *v;
    showInSliders();
    // "Enabled" is the range's validity as it was saved.
    if (auto enabled = flag(value, "Enabled")) {
        sliderIsValid_ = *enabled;
        enableControls();
    }
}
