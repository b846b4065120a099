/*
 * Carries out the edits of one ramp interval and their undo. Colour changes pass through
 * setColor() and range changes through recordUndoFor(). Both wrap the step in a record for the
 * parent variable, and it comes back through performOperation() to undoForTarget(). The slider
 * methods work on two neighbours at once, since the end of one interval is the start of the next.
 * Without a parent, the undo, slider and list actions do nothing or answer no.
 */
#include <algorithm>
#include <cmath>

#include "app/InputControllers/KRRangeInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/Schemes/KRColorRampVariable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRColorRampVariableSingleLine::KRColorRampVariableSingleLine()
    : range_(std::make_shared<KRRangeInputController>("0,1")) {}

KRColorRampVariableSingleLine::~KRColorRampVariableSingleLine() = default;

// The parent comes first, so that everything later can already reach the variable. setDocument()
// connects the range by itself when there is a document; the last call covers a variable without
// one, and a null variable.
KRColorRampVariableSingleLine::Ptr KRColorRampVariableSingleLine::createNewFor(KRColorRampVariable* variable) {
    auto line = std::make_shared<KRColorRampVariableSingleLine>();
    line->setParent(variable);
    if (variable) line->setDocument(variable->document());
    line->finishConnections();
    return line;
}

void KRColorRampVariableSingleLine::setParent(KRColorRampVariable* variable) {
    parent_ = variable;
    // From here on the range input puts its undo and permission questions to this line.
    range_->setUsedInside(this);
}

void KRColorRampVariableSingleLine::finishConnections() { connectAsSupplier(range_.get()); }

void KRColorRampVariableSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    range_->setDocument(document);
    // A null document still reaches the base and the range, but makes no new supplier link.
    if (document) finishConnections();
}

KRDocumentLink* KRColorRampVariableSingleLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    if (parent_ && parent_->document()) {
        VQMessageCenter::addMessage(std::nullopt);
        // Stores the link instead of calling setDocument(), so that merely asking for the document
        // does not pass it to the range or connect the range again.
        storeDocument(parent_->document());
    }
    return KRDependencyBase::document();
}

void KRColorRampVariableSingleLine::establishDependencyConnections() { range_->establishDependencyConnections(); }

VQBoundingRange KRColorRampVariableSingleLine::valueRange() { return range_->range(); }

void KRColorRampVariableSingleLine::setColor(VQColor& slot, const char* target, const VQColor& color, bool recordUndo) {
    // An equal colour ends here, so choosing the same colour again leaves no empty undo step and
    // does not rebuild the ramp.
    if (color == slot) return;
    if (recordUndo && parent_) {
        PropertyList record = PropertyList::dictionary();
        record.set("Target", PropertyList::string(target));
        // The slot still holds the old colour at this point. Recording after the assignment below
        // would make undo restore the new one.
        record.set("Argument", slot.propertyList());
        record.set("Selector", PropertyList::string("setColor:"));
        parent_->recordUndoForLine(*this, "undoForTarget:", record);
    }
    slot = color;
    // With clients, the announcement carries the news. With none, nobody would hear it, so the
    // parent's stored ramp is dropped directly.
    if (hasClients()) thisControllerChanged();
    else if (parent_) parent_->clearCache();
}

void KRColorRampVariableSingleLine::setStartColorRecordUndo(const VQColor& color, bool recordUndo) {
    setColor(fromColor_, "From Color", color, recordUndo);
}

void KRColorRampVariableSingleLine::setEndColorRecordUndo(const VQColor& color, bool recordUndo) {
    setColor(toColor_, "To Color", color, recordUndo);
}

void KRColorRampVariableSingleLine::convertColors(VQColor (*convert)(const VQColor&)) {
    fromColor_ = convert(fromColor_);
    toColor_ = convert(toColor_);
}

PropertyList KRColorRampVariableSingleLine::propertyList(const PropertyList& context) {
    PropertyList p = PropertyList::dictionary();
    p.set("Range", range_->propertyList(context));
    p.set("From Color", fromColor_.propertyList());
    p.set("To Color", toColor_.propertyList());
    return p;
}

void KRColorRampVariableSingleLine::fillFromPropertyList(const PropertyList& value) {
    // Anything but a dictionary leaves the line as it is. A dictionary holding only "Range"
    // changes the range and keeps both colours.
    if (!value.isDictionary()) return;
    if (const PropertyList* v = value.get("Range")) range_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("From Color"); v && v->isDictionary()) fromColor_ = VQColor::fromPropertyList(*v);
    if (const PropertyList* v = value.get("To Color"); v && v->isDictionary()) toColor_ = VQColor::fromPropertyList(*v);
}

bool KRColorRampVariableSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections;
}

bool KRColorRampVariableSingleLine::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::RecordUndo:
    case KROwnerQuestion::UndoStream:
    case KROwnerQuestion::IsUndoing:
    case KROwnerQuestion::UndoManager:
    // All five questions are answered by forwarding to the variable, so without one the honest
    // answer is no.
    case KROwnerQuestion::AllowInteractiveChange: return parent_ != nullptr;
    default: return false;
    }
}

void KRColorRampVariableSingleLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                                  const PropertyList& argument) {
    if (!parent_) return;
    PropertyList record = PropertyList::dictionary();
    // The target is told by identity: only this line's own range input is recorded as "Range", the
    // name undoForTarget() looks for.
    record.set("Target", PropertyList::string(&target == range_.get() ? "Range" : ""));
    // An empty argument is left out of the record; undoForTarget() puts an empty property list in
    // its place again.
    if (!argument.isNone()) record.set("Argument", argument);
    record.set("Selector", PropertyList::string(operation));
    parent_->recordUndoForLine(*this, "undoForTarget:", record);
}

// Replays one record. If "To Color" went from red to blue, the record holds red; replaying it sets
// red and, as undo is requested again, records blue, so the step can be reversed in turn. For a
// range the selector is run on the input, while for a colour the selector only has to be a string.
void KRColorRampVariableSingleLine::undoForTarget(const PropertyList& record) {
    const PropertyList* name = record.get("Target");
    const PropertyList* selector = record.get("Selector");
    const PropertyList* argument = record.get("Argument");
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    const std::string target = name->asString();
    if (target == "Range") {
        range_->performOperation(selector->asString(), argument ? *argument : PropertyList());
    } else if ((target == "From Color" || target == "To Color") && argument && argument->isDictionary()) {
        VQColor color = VQColor::fromPropertyList(*argument);
        if (target == "From Color") setStartColorRecordUndo(color, true);
        else setEndColorRecordUndo(color, true);
    }
}

namespace {
const KROperationTable<KRColorRampVariableSingleLine>& rampLineOperations() {
    // Built on first use and shared by all lines. Its one name must match the operation handed to
    // recordUndoForLine(), or recorded steps find no handler.
    static const KROperationTable<KRColorRampVariableSingleLine> table{
        {"undoForTarget:", [](KRColorRampVariableSingleLine& self, const PropertyList& a) { self.undoForTarget(a); }},
    };
    return table;
}
} // namespace

bool KRColorRampVariableSingleLine::answersOperation(const std::string& operation) const {
    return rampLineOperations().contains(operation);
}

bool KRColorRampVariableSingleLine::performOperation(const std::string& operation, const PropertyList& argument) {
    return rampLineOperations().perform(*this, operation, argument);
}

platform::UndoManager* KRColorRampVariableSingleLine::undoManager() { return parent_ ? parent_->undoManager() : nullptr; }
bool KRColorRampVariableSingleLine::hasStartedAnUndoStream() { return parent_ && parent_->hasStartedAnUndoStream(); }
void KRColorRampVariableSingleLine::startingAnUndoStream() {
    if (parent_) parent_->startingAnUndoStream();
}
void KRColorRampVariableSingleLine::endingAnUndoStream() {
    if (parent_) parent_->endingAnUndoStream();
}
bool KRColorRampVariableSingleLine::isUndoing() { return parent_ && parent_->isUndoing(); }
bool KRColorRampVariableSingleLine::allowInteractiveChange() { return parent_ && parent_->allowInteractiveChange(); }

void KRColorRampVariableSingleLine::addLine() {
    KRDocumentLink* doc = document();
    // A read-only document stops the action silently, whereas a locked variable shows an alert. A
    // line with no document is not treated as read-only.
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // The stream joins the insertion and its action name into one undo step, so every path after
    // this must reach endingAnUndoStream().
    parent_->startingAnUndoStream();
    parent_->addLineAfter(this);
    parent_->setActionName("Add Color Ramp Line");
    parent_->endingAnUndoStream();
}

void KRColorRampVariableSingleLine::removeLine() {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // Needs a line held by a shared pointer, as createNewFor() makes it. The temporary pointer
    // also keeps the line alive while the list lets go of it.
    parent_->removeLine(std::static_pointer_cast<KRColorRampVariableSingleLine>(shared_from_this()));
}

VQBoundingRange KRColorRampVariableSingleLine::rangeForPopUpSlider() {
    const VQBoundingRange invalid{0, 0, true, false};
    if (!parent_) return invalid;
    const int64_t at = parent_->indexOfLine(this);
    if (at < 0) {
        VQMessageCenter::seriousErrorMessage("Could not find this");
        return invalid;
    }
    auto next = parent_->lineAt(at + 1);
    if (!next) {
        VQMessageCenter::seriousErrorMessage("In the last entry");
        return invalid;
    }
    // With this line at 0 to 1 and the next at 1 to 3, the slider runs from 0 to 3 and its handle
    // stands at 1.
    const double start = valueRange().minR, end = next->valueRange().maxR;
    // Open or unreadable ends and an empty span are refused, because a slider needs two finite
    // ends in rising order.
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end)) {
        VQMessageCenter::addMessage(std::nullopt);
        return invalid;
    }
    return VQBoundingRange{start, end, false, true};
}

double KRColorRampVariableSingleLine::currentValueForSlider() { return valueRange().maxR; }

double KRColorRampVariableSingleLine::valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed) {
    // The precision follows the span as if it were drawn 100 pixels wide, so a drag gives short
    // numbers. Without a formatter the proposed value is used unrounded.
    auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(range.minR, range.maxR, 100);
    const double v = formatter ? formatter->valueAfterConversion(proposed) : proposed;
    // Clamps after rounding, since rounding can carry a value just past an end. The range must
    // have minR no greater than maxR, as std::clamp requires.
    return std::clamp(v, range.minR, range.maxR);
}

void KRColorRampVariableSingleLine::sliderNewValueFirstTime(double value, bool firstTime) {
    if (!parent_) return;
    auto next = parent_->lineAt(parent_->indexOfLine(this) + 1);
    if (!next) return;
    static const auto formatter = VQNumberFormatter::createWithSignificantDigits(15);
    // One text is used for both lines, so the shared border cannot differ between them. Fifteen
    // significant digits is what a double can carry through decimal text unchanged.
    const std::string x = formatter->convertNumber(value);
    // Only the shared border is rewritten; the outer ends are kept as the text they had. Moving
    // the border of "0,1" and "1,3" to 1.5 gives "0,1.5" and "1.5,3".
    range_->setRangeStringRecordUndo(range_->firstComponent() + "," + x, firstTime);
    next->range().setRangeStringRecordUndo(x + "," + next->range().secondComponent(), firstTime);
}

VQDrawingGroup::Ptr KRColorRampVariableSingleLine::swatchForWidth(double width, double height) const {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(VQRect{0, 0, width, height});
    // Cuts off a fractional width for the number of pixels, while the frame keeps the full size.
    // Below one pixel the group stays empty.
    const int64_t w = int64_t(width);
    if (w < 1) return group;
    auto ramp = KRColorRamp::fromTo(fromColor_, toColor_);
    // The ramp from 0 to w - 1: its one interval stretched over the pixels.
    auto values = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(w), 1);
    // For w = 5 the values are 0, 0.25, 0.5, 0.75 and 1. A single pixel gets 0, which avoids
    // dividing by zero.
    for (int64_t i = 0; i < w; ++i) values->mutableDoublePointer()[i] = w > 1 ? double(i) / double(w - 1) : 0;
    if (auto bitmap = ramp->colorBitmapFromArray(values.get(), 1))
        if (auto leaf = VQDrawingBitmap::createBitmap(bitmap, VQRect{0, 0, width, height})) group->addObject(leaf);
    return group;
}
