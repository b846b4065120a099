/*
 * Holds one interval of a colour ramp: a value range kept as text in a range input, and two plain
 * colours for its ends. Edits reach the owning variable through the list owner, which is looked up
 * afresh for each action and may be absent. The slider methods treat this line and the next as
 * neighbours sharing a border, so they need the line to be in the variable's list and not last.
 * The names "Range", "From Color" and "To Color" serve both as keys of the saved form and as
 * targets when a step is undone, so the two uses must stay in agreement.
 */
#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRColorRampVariableSingleLine::KRColorRampVariableSingleLine()
    : KRSchemeLine(true), range_(std::make_shared<KRRangeInputController>("0,1")) {}

KRColorRampVariableSingleLine::~KRColorRampVariableSingleLine() = default;

// The parent is set before the document and the connections, because the range input resolves its
// parameters through insideVariable(), which asks the list owner. With a null variable the line
// gets no document, but its connections are still finished.
KRColorRampVariableSingleLine::Ptr KRColorRampVariableSingleLine::createNewFor(KRColorRampVariable* variable) {
    auto line = std::make_shared<KRColorRampVariableSingleLine>();
    line->setParent(variable);
    if (variable) line->setDocument(variable->document());
    line->finishConnections();
    return line;
}

void KRColorRampVariableSingleLine::setParent(KRColorRampVariable* variable) { setListOwner(variable); }

// Gives null when the line has no owner or the owner is of another type, so callers test the
// result.
KRColorRampVariable* KRColorRampVariableSingleLine::owningVariable() const {
    return dynamic_cast<KRColorRampVariable*>(listOwner());
}

// Inputs inside a line look up parameters relative to the variable that
// holds the line, as inputs of the variable itself do.
KRVariableLink* KRColorRampVariableSingleLine::insideVariable() { return owningVariable(); }

// The colours are not inputs, so they are saved, filled and undone by hand in the methods below.
std::vector<KRInputController*> KRColorRampVariableSingleLine::lineInputs() const { return {range_.get()}; }

VQBoundingRange KRColorRampVariableSingleLine::valueRange() { return range_->range(); }

void KRColorRampVariableSingleLine::setStartColorRecordUndo(const VQColor& color, bool recordUndo) {
    changeColor(fromColor_, "From Color", color, recordUndo);
}

void KRColorRampVariableSingleLine::setEndColorRecordUndo(const VQColor& color, bool recordUndo) {
    changeColor(toColor_, "To Color", color, recordUndo);
}

// Assigns the fields directly instead of going through changeColor, so no undo step is recorded
// here; a caller that needs one has to provide it.
void KRColorRampVariableSingleLine::convertColors(VQColor (*convert)(const VQColor&)) {
    fromColor_ = convert(fromColor_);
    toColor_ = convert(toColor_);
}

platform::PropertyList KRColorRampVariableSingleLine::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Range", range_->propertyList(context));
    p.set("From Color", fromColor_.propertyList());
    p.set("To Color", toColor_.propertyList());
    return p;
}

// Missing keys leave the present values alone, so a partial dictionary changes just what it names.
// A colour that is not a dictionary is ignored.
void KRColorRampVariableSingleLine::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    if (const platform::PropertyList* v = value.get("Range")) range_->setFromPropertyList(*v);
    if (const platform::PropertyList* v = value.get("From Color"); v && v->isDictionary()) fromColor_ = VQColor::fromPropertyList(*v);
    if (const platform::PropertyList* v = value.get("To Color"); v && v->isDictionary()) toColor_ = VQColor::fromPropertyList(*v);
}

// Compares addresses, so only this line's own range input is recognised; anything else yields an
// empty name.
std::string KRColorRampVariableSingleLine::nameForTarget(const KRDependencyBase& target) const {
    return &target == range_.get() ? "Range" : "";
}

void KRColorRampVariableSingleLine::undoForTarget(const platform::PropertyList& record) {
    const platform::PropertyList* name = record.get("Target");
    const platform::PropertyList* selector = record.get("Selector");
    const platform::PropertyList* argument = record.get("Argument");
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    const std::string target = name->asString();
    if (target == "Range") {
        // An operation without an argument is replayed with an empty property list, whereas a
        // colour step without a dictionary is dropped.
        range_->performOperation(selector->asString(), argument ? *argument : platform::PropertyList());
    } else if ((target == "From Color" || target == "To Color") && argument && argument->isDictionary()) {
        VQColor color = VQColor::fromPropertyList(*argument);
        if (target == "From Color") setStartColorRecordUndo(color, true);
        else setEndColorRecordUndo(color, true);
    }
}

void KRColorRampVariableSingleLine::addLine() {
    KRColorRampVariable* variable = owningVariable();
    if (!variable || !buttonMayAct(variable->isLocked())) return;
    variable->startingAnUndoStream();
    variable->addLineAfter(this);
    variable->setActionName("Add Color Ramp Line");
    variable->endingAnUndoStream();
}

void KRColorRampVariableSingleLine::removeLine() {
    KRColorRampVariable* variable = owningVariable();
    if (!variable || !buttonMayAct(variable->isLocked())) return;
    // The temporary shared pointer keeps this line alive until the call returns, even if the list
    // gives up its own reference. Nothing may touch the line afterwards.
    variable->removeLine(std::static_pointer_cast<KRColorRampVariableSingleLine>(shared_from_this()));
}

VQBoundingRange KRColorRampVariableSingleLine::rangeForPopUpSlider() {
    const VQBoundingRange invalid{0, 0, true, false};
    KRColorRampVariable* variable = owningVariable();
    if (!variable) return invalid;
    const int64_t at = variable->indexOfLine(this);
    if (at < 0) {
        VQMessageCenter::seriousErrorMessage("Could not find this");
        return invalid;
    }
    auto next = variable->lineAt(at + 1);
    if (!next) {
        VQMessageCenter::seriousErrorMessage("In the last entry");
        return invalid;
    }
    // Lines "0,1" and "1,3" give the first slider the span 0 to 3, within which their common
    // border at 1 can move.
    const double start = valueRange().minR, end = next->valueRange().maxR;
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end)) {
        VQMessageCenter::addMessage(std::nullopt);
        return invalid;
    }
    return VQBoundingRange{start, end, false, true};
}

double KRColorRampVariableSingleLine::currentValueForSlider() { return valueRange().maxR; }

double KRColorRampVariableSingleLine::valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed) {
    auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(range.minR, range.maxR, 100);
    const double v = formatter ? formatter->valueAfterConversion(proposed) : proposed;
    // Conversion to a rounded number can step past an end, so the clamp comes last. It needs minR
    // <= maxR, which holds for a valid range from rangeForPopUpSlider().
    return std::clamp(v, range.minR, range.maxR);
}

void KRColorRampVariableSingleLine::sliderNewValueFirstTime(double value, bool firstTime) {
    KRColorRampVariable* variable = owningVariable();
    if (!variable) return;
    auto next = variable->lineAt(variable->indexOfLine(this) + 1);
    if (!next) return;
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(15);
    // Both lines receive the same text, so no rounding difference can open a gap between them.
    // With "0,1" and "1,3", a value of 2 gives "0,2" and "2,3"; the outer components are passed on
    // as text. Only the call with firstTime set asks for undo, so a whole drag goes back to where
    // it began.
    const std::string x = formatter->convertNumber(value);
    range_->setRangeStringRecordUndo(range_->firstComponent() + "," + x, firstTime);
    next->range().setRangeStringRecordUndo(x + "," + next->range().secondComponent(), firstTime);
}

VQDrawingGroup::Ptr KRColorRampVariableSingleLine::swatchForWidth(double width, double height) const {
    // Its one interval stretched over the width.
    return KRColorRamp::fromTo(fromColor_, toColor_)->swatch(VQRect{0, 0, width, height});
}
