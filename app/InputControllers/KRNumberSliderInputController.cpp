#include "app/InputControllers/KRNumberSliderInputController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/InputControllers/KRNumberListInputController.h"
#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

std::optional<double> numberOfKey(const platform::PropertyList& d, const char* key) {
    const platform::PropertyList* v = d.get(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asReal();
}

std::optional<std::string> textOfKey(const platform::PropertyList& d, const char* key) {
    const platform::PropertyList* v = d.get(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

}  // namespace

KRNumberSliderInputController::KRNumberSliderInputController(double minimum, double maximum, double value,
                                                             std::optional<std::string> valueText)
    : currentSliderValue_(value),
      // Bounds fixed at creation are a valid range; only a range text can make it invalid.
      sliderIsValid_(minimum < maximum),
      minSliderValue_(minimum),
      maxSliderValue_(maximum),
      contentOfValue_(valueText.value_or(std::string())) {}

KRNumberSliderInputController::~KRNumberSliderInputController() {
    cancelMouseRelease();
    connectToMiniSlider(nullptr);
    disconnectUI();
}

std::string KRNumberSliderInputController::format(double value) {
    return VQNumberFormatter::createWithSignificantDigits(3)->convertNumber(value);
}

double KRNumberSliderInputController::clamped(double value) const {
    if (!(minSliderValue_ <= maxSliderValue_)) return value;
    return std::clamp(value, minSliderValue_, maxSliderValue_);
}

void KRNumberSliderInputController::showInSliders(double value) {
    for (platform::Slider* s : {slider_.get(), miniSlider().get()})
        if (s) s->setDoubleValue(value);
}

void KRNumberSliderInputController::showInSliderBounds() {
    for (platform::Slider* s : {slider_.get(), miniSlider().get()}) {
        if (!s) continue;
        s->setMaxValue(maxSliderValue_);
        s->setMinValue(minSliderValue_);
        s->setDoubleValue(currentSliderValue_);
    }
}

// The headless controls have no enabled state of their own: the input's
// validity is what a view shows as enabled.
void KRNumberSliderInputController::enableControls(bool enabled) { sliderIsValid_ = enabled; }

// ---- value ----

void KRNumberSliderInputController::setNumberRecordUndo(double value, bool recordUndo) {
    if (!std::isfinite(value)) return;
    if (recordUndo) recordUndoWithMethodArgument("changeValueState:", currentValueState());
    setDoubleValue(value);
    if (valueField_) {
        valueField_->setStringValue(format(currentSliderValue_));
        contentOfValue_ = valueField_->stringValue();
    } else {
        contentOfValue_ = format(currentSliderValue_);
    }
    thisControllerChanged();
}

void KRNumberSliderInputController::setDoubleValue(double value) {
    if (!std::isfinite(value)) return;
    currentSliderValue_ = clamped(value);
    showInSliders(currentSliderValue_);
}

void KRNumberSliderInputController::setMinValue(double value) {
    if (range_) return;
    minSliderValue_ = value;
    showInSliderBounds();
}

void KRNumberSliderInputController::setMaxValue(double value) {
    if (range_) return;
    maxSliderValue_ = value;
    showInSliderBounds();
}

void KRNumberSliderInputController::setRangeStringRecordUndo(const std::string& text, bool recordUndo) {
    if (recordUndo) recordUndoWithMethodArgument("changeValueState:", currentValueState());
    valueOfRange_ = text;
    const std::optional<std::vector<double>> ends = KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(text));
    const double a = ends && ends->size() == 2 ? (*ends)[0] : NAN, b = ends && ends->size() == 2 ? (*ends)[1] : NAN;
    const bool valid = std::isfinite(a) && std::isfinite(b) && a < b;
    const bool wasValid = sliderIsValid_;
    bool moved = false;
    if (valid) {
        const double v = slider_ ? slider_->doubleValue() : currentSliderValue_;
        const double c = std::clamp(v, a, b);
        minSliderValue_ = a;
        maxSliderValue_ = b;
        currentSliderValue_ = c;
        showInSliderBounds();
        if (c != v) {
            moved = true;
            if (valueField_) valueField_->setStringValue(format(c));
            contentOfValue_ = format(c);
        }
    }
    if (valid != wasValid) enableControls(valid);
    if (moved) thisControllerChanged();
}

// ---- undo ----

platform::PropertyList KRNumberSliderInputController::currentValueState() const {
    platform::PropertyList state = platform::PropertyList::dictionary();
    if (!valueOfRange_.empty()) state.set("Range", platform::PropertyList::string(valueOfRange_));
    state.set("Min", platform::PropertyList::real(minSliderValue_));
    state.set("Max", platform::PropertyList::real(maxSliderValue_));
    state.set("Slider Value", platform::PropertyList::real(currentSliderValue_));
    if (!contentOfValue_.empty()) state.set("Value String", platform::PropertyList::string(contentOfValue_));
    if (slider_) state.set("Enabled", platform::PropertyList::boolean(sliderIsValid_));
    state.set("Slider Is Valid", platform::PropertyList::integer(sliderIsValid_ ? 1 : 0));
    return state;
}

void KRNumberSliderInputController::setValueState(const platform::PropertyList& state) {
    if (!state.isDictionary()) return;
    minSliderValue_ = numberOfKey(state, "Min").value_or(minSliderValue_);
    maxSliderValue_ = numberOfKey(state, "Max").value_or(maxSliderValue_);
    currentSliderValue_ = numberOfKey(state, "Slider Value").value_or(currentSliderValue_);
    showInSliderBounds();
    if (std::optional<std::string> text = textOfKey(state, "Value String")) {
        contentOfValue_ = *text;
        if (valueField_) valueField_->setStringValue(*text);
    }
    if (std::optional<std::string> text = textOfKey(state, "Range"); text && range_ && *text != range_->stringValue()) {
        valueOfRange_ = *text;
        range_->setStringValue(*text);
    }
    if (std::optional<double> valid = numberOfKey(state, "Slider Is Valid")) enableControls(*valid != 0);
    thisControllerChanged();
}

void KRNumberSliderInputController::changeValueState(const platform::PropertyList& state) {
    recordUndoWithMethodArgument("changeValueState:", currentValueState());
    setValueState(state);
}

namespace {
const KROperationTable<KRNumberSliderInputController>& sliderOperations() {
    static const KROperationTable<KRNumberSliderInputController> table{
        {"changeValueState:",
         [](KRNumberSliderInputController& self, const platform::PropertyList& a) { self.changeValueState(a); }},
    };
    return table;
}
}  // namespace

bool KRNumberSliderInputController::answersOperation(const std::string& operation) const {
    return sliderOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRNumberSliderInputController::performOperation(const std::string& operation,
                                                     const platform::PropertyList& argument) {
    return sliderOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// ---- actions ----

void KRNumberSliderInputController::scheduleMouseRelease(const platform::PropertyList& stateBefore) {
    if (haveAddedCallback_) return;
    haveAddedCallback_ = true;
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    platform::RunLoop::main().performAfterDelay(
        [self, this, stateBefore] {
            auto keep = self.lock();
            if (!keep) return;
            mouseWasReleased(stateBefore);
        },
        platform::RunLoop::Clock::duration::zero(), this);
}

void KRNumberSliderInputController::cancelMouseRelease() {
    if (!haveAddedCallback_) return;
    platform::RunLoop::main().cancelPrevious(this);
    haveAddedCallback_ = false;
}

void KRNumberSliderInputController::sliderChanged(platform::Slider& control) {
    const double v = control.doubleValue();
    KRDocumentLink* doc = document();
    if (v == currentSliderValue_) {
        if (doc) doc->fireAnimationTimerIfNeeded(this);
        return;
    }
    scheduleMouseRelease(currentValueState());
    if (valueField_) {
        valueField_->setStringValue(format(v));
        contentOfValue_ = valueField_->stringValue();
    }
    currentSliderValue_ = v;
    for (platform::Slider* s : {slider_.get(), miniSlider().get()})
        if (s && s != &control) s->setDoubleValue(v);
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
    if (doc) doc->updateGraphicNowIfNeeded();
}

void KRNumberSliderInputController::mouseWasReleased(const platform::PropertyList& stateBefore) {
    const bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    haveAddedCallback_ = false;
    recordUndoWithMethodArgument("changeValueState:", stateBefore);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Slider Change");
    if (opened) endingAnUndoStream();
}

void KRNumberSliderInputController::valueChanged(platform::TextField& field) {
    if (field.stringValue() == contentOfValue_) return;
    recordUndoWithMethodArgument("changeValueState:", currentValueState());
    contentOfValue_ = field.stringValue();
    const VQExprValue r = VQExpression::evaluateNumberFromString(contentOfValue_);
    if (r.isNumber() && std::isfinite(r.doubleValue())) {
        currentSliderValue_ = clamped(r.doubleValue());
        showInSliders(currentSliderValue_);
        field.setStringValue(format(currentSliderValue_));
        contentOfValue_ = field.stringValue();
    }
    thisControllerChanged();
}

void KRNumberSliderInputController::rangeChanged(platform::TextField& field) {
    if (field.stringValue() != valueOfRange_) setRangeStringRecordUndo(field.stringValue(), true);
}

void KRNumberSliderInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "sliderChanged:") {
        if (auto* s = dynamic_cast<platform::Slider*>(&sender)) sliderChanged(*s);
    } else if (action == "valueChanged:") {
        if (auto* f = dynamic_cast<platform::TextField*>(&sender)) valueChanged(*f);
    } else if (action == "rangeChanged:") {
        if (auto* f = dynamic_cast<platform::TextField*>(&sender)) rangeChanged(*f);
    }
}

bool KRNumberSliderInputController::commitEditing() {
    if (valueField_) valueChanged(*valueField_);
    return true;
}

// ---- controls ----

void KRNumberSliderInputController::setSlider(const std::shared_ptr<platform::Slider>& slider) {
    if (slider_ && slider_ != slider && slider_->target() == this) slider_->setTarget(nullptr);
    slider_ = slider;
    if (!slider_) return;
    slider_->setTarget(this);
    slider_->setAction("sliderChanged:");
    slider_->setMaxValue(maxSliderValue_);
    slider_->setMinValue(minSliderValue_);
    if (usedInside())
        currentSliderValue_ = slider_->doubleValue();
    else
        slider_->setDoubleValue(currentSliderValue_);
}

void KRNumberSliderInputController::setValueField(const std::shared_ptr<platform::TextField>& field) {
    if (valueField_ && valueField_ != field && valueField_->target() == this) valueField_->setTarget(nullptr);
    valueField_ = field;
    if (!valueField_) return;
    valueField_->setTarget(this);
    valueField_->setAction("valueChanged:");
    if (contentOfValue_.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", currentSliderValue_);
        contentOfValue_ = text;
    }
    valueField_->setStringValue(contentOfValue_);
}

void KRNumberSliderInputController::setRangeField(const std::shared_ptr<platform::TextField>& field) {
    if (range_ && range_ != field && range_->target() == this) range_->setTarget(nullptr);
    range_ = field;
    if (!range_) return;
    range_->setTarget(this);
    range_->setAction("rangeChanged:");
    if (!valueOfRange_.empty()) range_->setStringValue(valueOfRange_);
}

void KRNumberSliderInputController::connectToMiniSlider(const std::shared_ptr<platform::Slider>& slider) {
    if (auto old = miniSlider(); old && old != slider && old->target() == this) old->setTarget(nullptr);
    miniSlider_ = slider;
    if (!slider) return;
    slider->setTarget(this);
    slider->setAction("sliderChanged:");
    slider->setMaxValue(maxSliderValue_);
    slider->setMinValue(minSliderValue_);
    slider->setDoubleValue(currentSliderValue_);
}

void KRNumberSliderInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRNumberSliderInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    auto slider = std::move(from->slider_);
    auto value = std::move(from->valueField_);
    auto range = std::move(from->range_);
    from->disconnectUI();
    if (slider) {
        slider_ = slider;
        slider_->setTarget(this);
        slider_->setAction("sliderChanged:");
        showInSliderBounds();
    }
    if (value) setValueField(value);
    if (range) setRangeField(range);
}

void KRNumberSliderInputController::disconnectUI() {
    for (platform::ActionSender* c : std::initializer_list<platform::ActionSender*>{slider_.get(), valueField_.get(),
                                                                                  range_.get()})
        if (c && c->target() == this) c->setTarget(nullptr);
    slider_.reset();
    valueField_.reset();
    range_.reset();
}

void KRNumberSliderInputController::setDocument(KRDocumentLink* document) {
    if (!document)
        for (platform::ActionSender* c : std::initializer_list<platform::ActionSender*>{slider_.get(), valueField_.get()})
            if (c && c->target() == this) c->setTarget(nullptr);
    KRInputController::setDocument(document);
}

// ---- property list ----

platform::PropertyList KRNumberSliderInputController::propertyList(const platform::PropertyList& context) {
    if (!range_) return platform::PropertyList::real(currentSliderValue_);
    platform::PropertyList list = KRInputController::propertyList(context);
    if (!list.isDictionary()) list = platform::PropertyList::dictionary();
    if (!valueOfRange_.empty()) list.set("Range", platform::PropertyList::string(valueOfRange_));
    list.set("Min", platform::PropertyList::real(minSliderValue_));
    list.set("Max", platform::PropertyList::real(maxSliderValue_));
    list.set("Slider Value", platform::PropertyList::real(currentSliderValue_));
    list.set("Enabled", platform::PropertyList::boolean(sliderIsValid_));
    if (!contentOfValue_.empty()) list.set("Value", platform::PropertyList::string(contentOfValue_));
    return list;
}

void KRNumberSliderInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!range_) {
        // A stored value that is no finite number is not taken.
        if (!value.isNumber() || !std::isfinite(value.asReal())) return;
        currentSliderValue_ = value.asReal();
        if (slider_) slider_->setDoubleValue(currentSliderValue_);
        return;
    }
    if (!value.isDictionary()) return;
    if (std::optional<std::string> text = textOfKey(value, "Range")) {
        valueOfRange_ = *text;
        range_->setStringValue(*text);
    }
    if (std::optional<std::string> text = textOfKey(value, "Value")) {
        contentOfValue_ = *text;
        if (valueField_) valueField_->setStringValue(*text);
    }
    const std::optional<double> lo = numberOfKey(value, "Min"), hi = numberOfKey(value, "Max");
    if (lo && hi) {
        minSliderValue_ = *lo;
        maxSliderValue_ = *hi;
        currentSliderValue_ = numberOfKey(value, "Slider Value").value_or(currentSliderValue_);
        showInSliderBounds();
    }
}
