/*
 * Keeps the three inputs of a line tied to their table and document, and edits the line list and
 * the boundary to the next line. A line is built in steps: the constructor makes the inputs,
 * setParent links line and inputs to their owners, setDocument passes the document on, and
 * finishConnections names the inputs once. The slider methods look up the next line through the
 * table on each call, so they follow a reordering of the list. Changes made by the buttons or the
 * slider run inside an undo stream or are left to the table.
 */
#include "app/Settings/InputControllers/KRIntervalMappingTableSingleLine.h"

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The inputs exist from here on, which lets the accessors dereference them unchecked. They have no
// owner, document or name yet.
KRIntervalMappingTableSingleLine::KRIntervalMappingTableSingleLine()
    : range_(std::make_shared<KRRangeInputController>("0,1")),
      type_(std::make_shared<KRMenuInputController>(1)),
      mapString_(std::make_shared<KRTextInputController>("Label")) {}

KRIntervalMappingTableSingleLine::~KRIntervalMappingTableSingleLine() = default;

KRIntervalMappingTableSingleLine::Ptr KRIntervalMappingTableSingleLine::createNewCommandLineFor(
    KRIntervalMappingTable* table) {
    // The parent comes first, so that the line already belongs to the table when the document and
    // the named inputs are connected. With a null table the line gets no document but is otherwise
    // complete.
    auto line = std::make_shared<KRIntervalMappingTableSingleLine>();
    line->setParent(table);
    if (table) line->setDocument(table->document());
    line->finishConnections();
    return line;
}

void KRIntervalMappingTableSingleLine::finishConnections() {
    // A second call must not connect the inputs again. The names differ from the members: the text
    // input goes by "Value".
    if (connected_) return;
    connected_ = true;
    connectWithName(range_, "Range");
    connectWithName(type_, "Type");
    connectWithName(mapString_, "Value");
}

void KRIntervalMappingTableSingleLine::setListOwner(KRLineListOwner* owner) {
    // An owner that is not an interval mapping table becomes null here, which leaves the line
    // without a parent.
    setParent(dynamic_cast<KRIntervalMappingTable*>(owner));
}

KRIntervalMappingTable* KRIntervalMappingTableSingleLine::parent() const {
    return dynamic_cast<KRIntervalMappingTable*>(listOwner());
}

void KRIntervalMappingTableSingleLine::setParent(KRIntervalMappingTable* table) {
    // The qualified call is needed: a plain setListOwner would come back to this class's override,
    // which calls setParent again without end.
    KRListLine::setListOwner(table);
    setUsedInside(table);
    range_->setUsedInside(this);
    type_->setUsedInside(this);
    mapString_->setUsedInside(this);
}

KRDocumentLink* KRIntervalMappingTableSingleLine::document() {
    // The line's own link wins. Without one the table's document is stored, so that the final
    // return finds it; if the table has none either, the result is null.
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    if (KRIntervalMappingTable* table = parent())
        if (KRDocumentLink* d = table->document()) storeDocument(d);
    return KRDependencyBase::document();
}

void KRIntervalMappingTableSingleLine::setDocument(KRDocumentLink* document) {
    KRInputController::setDocument(document);
    // The base cleared the inputs' owner when the document went; a line put
    // back (undo of a removal) gets its links again with its document.
    if (document) {
        range_->setUsedInside(this);
        type_->setUsedInside(this);
        mapString_->setUsedInside(this);
        for (KRInputController* input : {static_cast<KRInputController*>(range_.get()),
                                         static_cast<KRInputController*>(type_.get()),
                                         static_cast<KRInputController*>(mapString_.get())})
            connectAsSupplier(input);
    }
}

// ---- the line's value -----------------------------------------------------------

VQBoundingRange KRIntervalMappingTableSingleLine::valueRange() {
    if (!range_) return VQBoundingRange{0, 0, false, false};
    return range_->range();
}

int32_t KRIntervalMappingTableSingleLine::typeTag() const { return type_->whichTagSelected(); }

std::string KRIntervalMappingTableSingleLine::valueString() const { return mapString_->stringValue(); }

// ---- the buttons ------------------------------------------------------------------

void KRIntervalMappingTableSingleLine::addLine() {
    KRDocumentLink* doc = document();
    KRIntervalMappingTable* table = parent();
    if (!table || (doc && doc->isReadOnly())) return;
    // Text still being typed is taken over before the list changes. The stream then puts the new
    // line and its action name into one undo step. A line with no document may still add, a
    // read-only document may not.
    commitEditing();
    startingAnUndoStream();
    table->addLineAfter(this);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Interval");
    endingAnUndoStream();
}

void KRIntervalMappingTableSingleLine::removeLine() {
    KRDocumentLink* doc = document();
    KRIntervalMappingTable* table = parent();
    if (!table || (doc && doc->isReadOnly())) return;
    // The table gets an owning pointer, which keeps this line alive until the call is over even if
    // the list drops its own. The line must therefore be held by a shared_ptr.
    table->removeLine(std::static_pointer_cast<KRIntervalMappingTableSingleLine>(shared_from_this()));
}

// ---- the end slider ---------------------------------------------------------------

KRIntervalMappingTableSingleLine* KRIntervalMappingTableSingleLine::nextLine() {
    KRIntervalMappingTable* table = parent();
    const int64_t at = table ? table->indexOfLine(this) : -1;
    if (at < 0) {
        VQMessageCenter::seriousErrorMessage("Could not find this");
        return nullptr;
    }
    const auto lines = table->allLines();
    if (at + 1 >= int64_t(lines.size())) {
        VQMessageCenter::seriousErrorMessage("In the last entry");
        return nullptr;
    }
    return lines[size_t(at + 1)].get();
}

VQBoundingRange KRIntervalMappingTableSingleLine::sliderRange() {
    // The slider may move the boundary across both intervals together. Lines "0,1" and "1,2" give
    // 0 to 2; in falling order, "1,2" before "0,1", the second test gives the same 0 to 2.
    KRIntervalMappingTableSingleLine* next = nextLine();
    if (!next) return VQBoundingRangeCreateInvalid();
    const VQBoundingRange mine = valueRange(), other = next->valueRange();
    const double a1 = mine.minR, b1 = mine.maxR, a2 = other.minR, b2 = other.maxR;
    const double minusInfinity = -INFINITY;
    if (b2 > a1) {
        if (std::isfinite(b2 - a1)) return VQBoundingRangeCreate(a1, b2);
        if (a1 == minusInfinity && std::isfinite(b2 - a2)) return VQBoundingRangeCreate(b1 - (b2 - a2), b1);
        return VQBoundingRangeCreateInvalid();
    }
    if (b1 > a2) {
        if (std::isfinite(b1 - a2)) return VQBoundingRangeCreate(a2, b1);
        if (std::isfinite(b1) && a2 == minusInfinity) {
            // An open-ended neighbour has no width to offer, so this line's own width is used:
            // "5,8" before an interval from minus infinity to 5 gives 5 - 3 = 2 as the start, and
            // a slider from 2 to 8.
            const double start = a1 - (b1 - a1);
            if (std::isfinite(start) && start < a1) return VQBoundingRangeCreate(start, b1);
        } else if (!std::isfinite(b1)) {
            // Here this line is the one without an end, and the next line lends its width: 5 to
            // infinity before "0,5" gives 5 + 5 = 10, and a slider from 0 to 10.
            const double end = a1 + (b2 - a2);
            if (end > a1) return VQBoundingRangeCreate(a2, end);
        }
    }
    return VQBoundingRangeCreateInvalid();
}

double KRIntervalMappingTableSingleLine::sliderCurrentValue() {
    KRIntervalMappingTableSingleLine* next = nextLine();
    if (!next) return NAN;
    const VQBoundingRange mine = valueRange(), other = next->valueRange();
    // For lines that just touch, the shared end is the value: "1,2" before "0,1" gives 1 from this
    // line's start, "0,1" before "1,2" gives 1 from its end. NAN means that there is no boundary
    // to show.
    if (mine.maxR > other.minR) return mine.minR;
    if (other.maxR > mine.minR) return mine.maxR;
    return NAN;
}

double KRIntervalMappingTableSingleLine::sliderValueForRange(const VQBoundingRange& range, double proposed) {
    // The proposed value is rounded to a step that suits the range spread over 100 pixels.
    // Rounding can carry it past an end, hence the clamp, which needs minR not above maxR.
    auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(range.minR, range.maxR, 100);
    double value = formatter ? formatter->valueAfterConversion(proposed) : proposed;
    return std::clamp(value, range.minR, range.maxR);
}

void KRIntervalMappingTableSingleLine::sliderNewValue(double value, bool firstTime) {
    KRIntervalMappingTableSingleLine* next = nextLine();
    if (!next) return;
    static const auto format = [] {
        // The text is put back into range texts, so it keeps up to 15 significant digits and a
        // plain minus sign.
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    const std::string text = format->convertNumber(value);
    const VQBoundingRange mine = valueRange(), other = next->valueRange();
    KRRangeInputController& own = *range_;
    KRRangeInputController& theirs = next->rangeController();
    // The two lines' texts change together: one undo step.
    startingAnUndoStream();
    if (other.maxR > mine.minR) {
        // The outer ends are kept as the texts they were, and just the shared end is replaced:
        // "0,1" and "1,2" with 1.25 become "0,1.25" and "1.25,2". The other branch does the same
        // for lines in falling order.
        own.setRangeStringRecordUndo(own.firstComponent() + "," + text, firstTime);
        theirs.setRangeStringRecordUndo(text + "," + theirs.secondComponent(), firstTime);
    } else if (mine.maxR > other.minR) {
        own.setRangeStringRecordUndo(text + "," + own.secondComponent(), firstTime);
        theirs.setRangeStringRecordUndo(theirs.firstComponent() + "," + text, firstTime);
    }
    endingAnUndoStream();
}

bool KRIntervalMappingTableSingleLine::answersSliderQuestion(Question question) const {
    // These are the questions that this class has overrides for; a new delegate method needs its
    // case here too.
    switch (question) {
        case Question::RangeForPopUpSlider:
        case Question::CurrentValueForSlider:
        case Question::ValueForSliderRangeProposedValue:
        case Question::SliderNewValueFirstTime:
        case Question::Document:
        case Question::AllowChangeToUI: return true;
        default: return false;
    }
}

bool KRIntervalMappingTableSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    // Adds the removal notice and the picture from entryImage to what list lines answer in
    // general.
    return operation == VQEntryOperation::WillRemoveFromController || operation == VQEntryOperation::Image ||
           KRListLineAnswersEntryOperation(operation);
}
