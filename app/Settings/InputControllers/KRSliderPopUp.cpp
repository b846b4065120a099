/*
 * Turns a press on the icon into a drag that edits a number. mouseDown picks a number input or the
 * delegate as the source of range and value and keeps the choice in drag_; mouseDraggedTo then
 * maps each new height back to a value and sends it through changeThroughInput or
 * changeThroughDelegate. The slider counts as open just while sliderWindow_ holds a value, so a
 * drag before mouseDown or after mouseUp does nothing. The ordinary slider comes in through
 * sliderChanged, which uses none of the drag state.
 */
#include "app/Settings/InputControllers/KRSliderPopUp.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The knob's centre runs from kMargin (10) to kTop (90), a travel of 80.
constexpr double kTop = KRSliderPopUp::kHeight - KRSliderPopUp::kMargin;
constexpr double kTravel = KRSliderPopUp::kHeight - 2 * KRSliderPopUp::kMargin;

// The target must not be null: typeid on a null pointer's object throws.
std::string classNameOf(platform::ControlTarget* target) {
    if (auto* node = dynamic_cast<KRDependencyBase*>(target)) return node->className();
    return typeid(*target).name();
}
}  // namespace

KRSliderPopUp::~KRSliderPopUp() = default;

void KRSliderPopUp::setWithoutUINumberInput(KRNumberInputController* input) {
    // A null is reported but still stored, so it also clears the input set before.
    if (!input) VQMessageCenter::seriousErrorMessage("Unexpected (in slider)");
    withoutUINumberInput_ = input;
}

void KRSliderPopUp::setNumberInput(KRNumberInputController*) { VQMessageCenter::seriousErrorMessage("Obsolete"); }

// A delegate settles the matter alone: if it names no input, the answer is null and neither the
// field nor the input without a field is tried. Without a delegate, a field whose target is of
// another type falls through to withoutUINumberInput_.
KRNumberInputController* KRSliderPopUp::theNumberInput() {
    if (delegate_)
        return delegateAnswers(Question::NumberInputController) ? delegate_->numberInputController(*this) : nullptr;
    if (auto field = numberField_.lock())
        if (auto* input = dynamic_cast<KRNumberInputController*>(field->target())) return input;
    return withoutUINumberInput_;
}

KRDocumentLink* KRSliderPopUp::document() {
    if (delegateAnswers(Question::Document)) return delegate_->document();
    KRNumberInputController* input = theNumberInput();
    return input ? input->document() : nullptr;
}

// Keeps two failures apart: no field or no target is silent, while a target of the wrong type is
// reported by its class name. Without a delegate, theNumberInput() has already tried the same
// cast, so the call then serves to report the wrong target.
KRNumberInputController* KRSliderPopUp::fieldTargetInput(bool& reported) {
    reported = false;
    auto field = numberField_.lock();
    platform::ControlTarget* target = field ? field->target() : nullptr;
    if (!target) return nullptr;
    auto* input = dynamic_cast<KRNumberInputController*>(target);
    if (!input) {
        VQMessageCenter::addMessage("Slider target doesn't respond the the proper methods - " + classNameOf(target));
        reported = true;
    }
    return input;
}

// ---- Opening and dragging ----------------------------------------------------------

bool KRSliderPopUp::mouseDown(double screenX, double screenY) {
    // The refusals come before sliderWindow_ and drag_ are touched, so a false answer leaves both
    // as they were.
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return false;
    if (delegateAnswers(Question::AllowChangeToUI) && !delegate_->allowChangeToUI()) return false;

    KRNumberInputController* input = theNumberInput();
    // With a delegate but no input the press goes on, and the delegate's questions supply range
    // and value.
    if (!input && !delegate_) {
        bool reported = false;
        input = fieldTargetInput(reported);
        if (!input) return false;
    }
    if (input && !input->allowChangeToUI()) return false;

    VQBoundingRange range;
    double value = 0;
    if (input) {
        // An exception becomes a message and an invalid range, so it does not escape into the
        // mouse handling.
        try {
            range = input->floatingSliderRange();
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("Error in computing range", e);
            range = VQBoundingRangeCreateInvalid();
        }
        if (!range.couldBeFound) {
            platform::Application::beep();
            return false;
        }
        value = input->floatingSliderValue();
    } else {
        // Questions the delegate leaves open fall to the pop-up's own inherited answers, here an
        // invalid range. Unlike the input's path, this one refuses without a beep.
        range = delegateAnswers(Question::RangeForPopUpSlider) ? delegate_->rangeForPopUpSlider(*this)
                                                              : rangeForPopUpSlider(*this);
        if (range.isEmpty || !range.couldBeFound) return false;
        value = delegateAnswers(Question::CurrentValueForSlider) ? delegate_->currentValueForSlider(*this)
                                                                : currentValueForSlider(*this);
    }

    // The value's share of the range, from 0 at the bottom to 1 at the top; minR must not exceed
    // maxR. For a range of 0 to 50, the value 20 gives 0.4 and y0 = 42, and 70 is clamped to 50
    // and gives 90. A range of no width gives 0/0, which the next line turns into 0.
    double f = (std::clamp(value, range.minR, range.maxR) - range.minR) / (range.maxR - range.minR);
    if (!std::isfinite(f)) f = 0;
    double y0 = std::round(f * kTravel + kMargin);

    // The frame is placed so that the knob lies under the pointer: a press at (300, 500) with y0 =
    // 42 puts the origin at (290, 458).
    sliderWindow_ = KRSliderPopUpWindow{screenX - kWidth / 2, screenY - y0, kWidth, kHeight, false, 1, true, true, {}};
    knob_ = std::clamp(y0, kMargin, kTop);
    drawPicture();

    // The range is kept for the whole drag, so a height means the same value even if the
    // document's own range shifts as the number changes.
    drag_ = Drag{};
    drag_.input = input;
    drag_.range = range;
    drag_.lastValue = value;
    // With an input, the drag's document only decides whether the first change records undo. With
    // a delegate, it also receives the undo stream and the updates after each change.
    if (!input)
        drag_.document = delegateAnswers(Question::Document) ? delegate_->document() : nullptr;
    else
        drag_.document = input->documentIsSet() ? input->document() : nullptr;
    return true;
}

void KRSliderPopUp::drawPicture() {
    if (!sliderWindow_) return;
    std::vector<KRSliderShape>& picture = sliderWindow_->picture;
    picture.clear();
    // The shapes are painted in list order, so the knob must come last to lie on top of the frame
    // and the back.
    KRSliderShape back{KRSliderShape::Kind::RoundedRectangle, 2, 2, 16, kHeight - 4, 8, true, KRSliderShape::kBlack70, 1};
    KRSliderShape frame{KRSliderShape::Kind::RoundedRectangle, 4, 4, 12, kHeight - 8, 6, false, KRSliderShape::kWhite, 2};
    KRSliderShape knob{KRSliderShape::Kind::Circle, 10, knob_, 0, 0, 4, true, KRSliderShape::kWhite, 1};
    picture = {back, frame, knob};
}

void KRSliderPopUp::mouseDraggedTo(double y) {
    if (!sliderWindow_) return;
    if (drag_.lastPointer && *drag_.lastPointer == y) return;
    drag_.lastPointer = y;
    double k = std::clamp(y, kMargin, kTop);
    // Compared after clamping, so moving further beyond either end sends nothing. A pointer that
    // stays where the press put the knob ends here too, and the rounding of y0 cannot alter the
    // number.
    if (k == knob_) return;
    knob_ = k;
    drawPicture();
    const VQBoundingRange& r = drag_.range;
    // The reverse of the mapping in mouseDown: for a range of 0 to 50, height 42 gives 32 / 80 *
    // 50 = 20.
    double proposed = (k - kMargin) / kTravel * (r.maxR - r.minR) + r.minR;
    if (drag_.input)
        changeThroughInput(proposed);
    else
        changeThroughDelegate(proposed);
}

void KRSliderPopUp::changeThroughInput(double proposed) {
    KRNumberInputController& input = *drag_.input;
    double value = input.valueForSliderRangeProposedValue(drag_.range, proposed);
    std::string text = input.formatValue(value);
    // Texts are compared, not numbers, so heights that format alike cause no change and do not use
    // up the first, undoable one.
    if (text == input.currentString()) return;
    if (drag_.firstChange) {
        // Cleared before the set, so that a set that throws does not lead to a second undo step.
        // The catch lies inside the stream, which is therefore ended after a failure as well.
        drag_.firstChange = false;
        input.startingAnUndoStream();
        try {
            input.setNumberStringRecordUndo(text, drag_.document != nullptr);
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("During a slider drag", e);
        }
        input.endingAnUndoStream();
        return;
    }
    input.startedSliderChange();
    // This flag is shared by all dependency objects, so it has to be taken back after the set;
    // catching the exception here lets the two closing calls run.
    KRDependencyBase::setShouldExpectChanges(true);
    try {
        input.setNumberStringRecordUndo(text, false);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("During a slider set", e);
    }
    KRDependencyBase::setShouldExpectChanges(false);
    input.endedSliderChange();
}

void KRSliderPopUp::changeThroughDelegate(double proposed) {
    double value = delegateAnswers(Question::ValueForSliderRangeProposedValue)
                       ? delegate_->valueForSliderRangeProposedValue(*this, drag_.range, proposed)
                       : proposed;
    // lastValue starts as the value at the press, so a delegate that rounds back to it causes no
    // change and no undo step.
    if (drag_.lastValue && *drag_.lastValue == value) return;
    drag_.lastValue = value;
    // The pop-up is itself a delegate whose inherited answer does nothing. The undo stream and the
    // updates below still run in that case.
    KRSliderPopUpDelegate* target = delegateAnswers(Question::SliderNewValueFirstTime) ? delegate_ : this;
    KRDocumentLink* doc = drag_.document;
    if (drag_.firstChange) {
        drag_.firstChange = false;
        if (doc) doc->startingAnUndoStream();
        target->sliderNewValueFirstTime(*this, value, true);
        if (doc) doc->endingAnUndoStream();
    } else {
        KRDependencyBase::setShouldExpectChanges(true);
        target->sliderNewValueFirstTime(*this, value, false);
        KRDependencyBase::setShouldExpectChanges(false);
    }
    updateSequence(doc);
}

void KRSliderPopUp::updateSequence(KRDocumentLink* document) {
    // A document without a table skips just the table's steps; menus, graph, commands and views
    // are still updated.
    if (!document) return;
    KRDataTableLink* table = document->table();
    if (table) {
        table->performUpdateColumnExpressions();
        table->performDataTableSync();
    }
    document->updateAllOutOfDateMenus();
    document->updateGraphicNowIfNeeded();
    if (table) table->applySearchIfNeeded();
    document->updateNonGeometricCommands();
    document->forceViewReset();
}

void KRSliderPopUp::mouseUp() {
    // Nothing is left to apply, since each change went out during the drag. Resetting drag_ drops
    // the unowned input and document pointers, so none is kept past the release.
    sliderWindow_.reset();
    drag_ = Drag{};
}

// ---- The ordinary slider and the icon --------------------------------------------------

void KRSliderPopUp::sliderChanged(platform::Slider& slider) {
    KRNumberInputController* input = theNumberInput();
    // Unlike mouseDown, this does not ask whether a delegate is set: when the delegate names no
    // input, the field's target is used if it fits.
    if (!input) {
        bool reported = false;
        input = fieldTargetInput(reported);
        if (!input) return;
    }
    double value = input->valueForSliderRangeProposedValue(VQBoundingRangeCreate(slider.minValue(), slider.maxValue()),
                                                           slider.doubleValue());
    std::string text = input->formatValue(value);
    if (text == input->currentString()) return;
    // Every change from the ordinary slider records undo; there is no first-change rule here.
    input->setNumberStringRecordUndo(text, true);
    KRDocumentLink* doc = input->document();
    if (!doc) return;
    KRDataTableLink* table = doc->table();
    if (table) table->performUpdateColumnExpressions();
    doc->updateGraphicNowIfNeeded();
    if (table) {
        table->updateDataTableIfNeeded();
        table->applySearchIfNeeded();
    }
}

std::vector<KRSliderShape> KRSliderPopUp::iconShapes() const {
    bool dark = platform::Application::usingDarkMode();
    // A line one unit wide needs a half-unit centre to fill one column: in a view 20 wide, dark
    // mode draws from 10 to 11. The light line is two wide and centred on 10, so it covers 9 to
    // 11.
    double x = std::round(width() / 2) + (dark ? 0.5 : 0);
    double y = std::round(height() / 2);
    double dot = dark ? 5 : 6;
    KRSliderShape::Color text = KRSliderShape::controlText(dark);
    KRSliderShape line{KRSliderShape::Kind::Line, x, 0, 0, height(), 0, false, text, dark ? 1.0 : 2.0};
    KRSliderShape knob{KRSliderShape::Kind::Circle, x, y, dot, dot, dot / 2, true, dark ? text : KRSliderShape::kBlue, 1};
    return {line, knob};
}
