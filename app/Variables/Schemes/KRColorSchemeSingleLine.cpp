/*
 * Joins five input controllers and a colour into one rule that a scheme can match against data.
 * Changes of an input come in through entryChangedAlreadySentFor, which stops those the current
 * kind does not use, and rule then reads the input that the kind selects. For undo, the line adds
 * a target name to a step and hands the record to its parent; undoForTarget later finds the target
 * by that name. Recording undo does nothing until setParent has given the line a scheme.
 */
#include "app/Variables/Schemes/KRColorSchemeSingleLine.h"

#include <algorithm>

#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/Schemes/KRColorScheme.h"
#include "app/Variables/Schemes/KRColorSchemeColors.h"
#include "app/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

// The inputs start without an owner or a document; setParent and setDocument supply them, and
// createNewFor calls both.
KRColorSchemeSingleLine::KRColorSchemeSingleLine()
    : title_(KRTokenInputController::initWithStringUsedInside("", nullptr)),
      type_(std::make_shared<KRMenuInputController>(1)),
      value_(std::make_shared<KRNumberInputController>("1")),
      range_(std::make_shared<KRRangeInputController>("0,1")),
      match_(std::make_shared<KRTextInputController>("*")) {}

KRColorSchemeSingleLine::~KRColorSchemeSingleLine() = default;

// The parent comes first, so the inputs already have their owner when the document arrives.
// setDocument connects the inputs only for a non-null document, so the finishConnections call also
// covers a null scheme or one without a document.
KRColorSchemeSingleLine::Ptr KRColorSchemeSingleLine::createNewFor(KRColorScheme* scheme) {
    auto line = std::make_shared<KRColorSchemeSingleLine>();
    line->setParent(scheme);
    if (scheme) line->setDocument(scheme->document());
    line->finishConnections();
    return line;
}

// The scheme is kept as a plain pointer, so the line does not keep it alive. The inputs get this
// line as their owner; the casts give the braced list a single element type.
void KRColorSchemeSingleLine::setParent(KRColorScheme* scheme) {
    parent_ = scheme;
    for (KRInputController* input : {static_cast<KRInputController*>(title_.get()), static_cast<KRInputController*>(type_.get()),
                                     static_cast<KRInputController*>(value_.get()), static_cast<KRInputController*>(range_.get()),
                                     static_cast<KRInputController*>(match_.get())})
        input->setUsedInside(this);
}

void KRColorSchemeSingleLine::finishConnections() {
    connectAsSupplier(title_.get());
    connectAsSupplier(type_.get());
    connectAsSupplier(value_.get());
    connectAsSupplier(range_.get());
    connectAsSupplier(match_.get());
}

void KRColorSchemeSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    title_->setDocument(document);
    type_->setDocument(document);
    value_->setDocument(document);
    range_->setDocument(document);
    match_->setDocument(document);
    // Setting none removed the links to the inputs; a document brings them back.
    if (document) finishConnections();
}

// A line without a document of its own takes the parent's and stores it. With neither, the result
// is null.
KRDocumentLink* KRColorSchemeSingleLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    if (parent_ && parent_->document()) storeDocument(parent_->document());
    return KRDependencyBase::document();
}

void KRColorSchemeSingleLine::establishDependencyConnections() {
    title_->establishDependencyConnections();
    value_->establishDependencyConnections();
    range_->establishDependencyConnections();
    match_->establishDependencyConnections();
}

int32_t KRColorSchemeSingleLine::kind() const { return type_->whichTagSelected(); }
std::string KRColorSchemeSingleLine::titleValue() const { return title_->stringValue(); }

// An equal colour returns early, with no undo step and no change notice. The record is built
// before color_ is overwritten because its argument must be the old colour: going from red to blue
// stores red.
void KRColorSchemeSingleLine::setColorRecordUndo(const VQColor& color, bool recordUndo) {
    if (color == color_) return;
    if (recordUndo) {
        PropertyList record = PropertyList::dictionary();
        record.set("Target", PropertyList::string("Color"));
        record.set("Selector", PropertyList::string("setColor:"));
        record.set("Argument", color_.propertyList());
        if (parent_) parent_->recordUndoForLine(*this, "undoForTarget:", record);
    }
    color_ = color;
    // The colour has no input controller that could report the change, so the line reports it
    // itself. Without clients there is nobody to notify, and the parent's cache is cleared
    // directly.
    if (hasClients()) thisControllerChanged();
    else if (parent_) parent_->clearCache();
}

// These three replace the colour directly: no undo step is recorded and no change is announced
// here, so a caller that needs either must see to it.
void KRColorSchemeSingleLine::setAllColorsToCMYK() { color_ = KRColorConvertedToCMYK(color_); }
void KRColorSchemeSingleLine::setAllColorsToRGB() { color_ = KRColorConvertedToRGB(color_); }
void KRColorSchemeSingleLine::setAllColorsToGrayscale() { color_ = KRColorConvertedToGrayscale(color_); }
void KRColorSchemeSingleLine::drawingCommandsWereReordered() { title_->drawingCommandsWereReordered(); }

// Fills only the field that the kind uses. Kind 1 reads the number, kinds 2 to 5 the range and
// other kinds the pattern, so kind 3 with range "0,1" yields that range whatever the value input
// holds.
KRSchemeRule KRColorSchemeSingleLine::rule() {
    KRSchemeRule r;
    r.kind = kind();
    if (r.kind == 1) r.value = value_->number();
    else if (r.kind >= 2 && r.kind <= 5) r.range = range_->range();
    else r.match = match_->stringValue();
    return r;
}

PropertyList KRColorSchemeSingleLine::propertyList(const PropertyList& context) {
    PropertyList p = PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    p.set("Type", type_->propertyList(context));
    p.set("Value", value_->propertyList(context));
    p.set("Range", range_->propertyList(context));
    p.set("Match", match_->propertyList(context));
    p.set("Color", color_.propertyList());
    return p;
}

// Keys that are absent leave their input as it is, so a partial dictionary changes just what it
// names. The colour is assigned directly, without an undo step or a change notice.
void KRColorSchemeSingleLine::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    if (const PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Type")) type_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Value")) value_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Range")) range_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Match")) match_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Color"); v && v->isDictionary()) color_ = VQColor::fromPropertyList(*v);
}

bool KRColorSchemeSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections;
}

// An input that the kind does not use cannot alter the rule, so its changes stop here. For kind 3,
// changes of value and match end here while those of range pass on; for kind 6, match is the one
// of the three that passes. Title and type get through for every kind, as a new type changes which
// input the rule reads.
void KRColorSchemeSingleLine::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const int32_t k = kind();
    if (supplier == value_.get() && k != 1) return;
    if (supplier == range_.get() && (k == 1 || k == 6)) return;
    if (supplier == match_.get() && k != 6) return;
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
}

// These questions are all answered through parent_, so the line accepts them only while it has
// one.
bool KRColorSchemeSingleLine::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::RecordUndo:
    case KROwnerQuestion::UndoStream:
    case KROwnerQuestion::IsUndoing:
    case KROwnerQuestion::UndoManager:
    case KROwnerQuestion::AllowInteractiveChange:
    case KROwnerQuestion::InsideVariable: return parent_ != nullptr;
    default: return false;
    }
}

// Targets are told apart by address. The line itself stands for "Color", as the colour has no
// controller of its own. targetForName is the inverse, so a name changed here must change there
// too, or undo steps no longer find their target.
std::string KRColorSchemeSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == type_.get()) return "Type";
    if (&target == value_.get()) return "Value";
    if (&target == range_.get()) return "Range";
    if (&target == match_.get()) return "Match";
    if (&target == title_.get()) return "Title";
    if (&target == this) return "Color";
    return "";
}

KRDependencyBase* KRColorSchemeSingleLine::targetForName(const std::string& name) const {
    if (name == "Type") return type_.get();
    if (name == "Value") return value_.get();
    if (name == "Range") return range_.get();
    if (name == "Match") return match_.get();
    if (name == "Title") return title_.get();
    if (name == "Color") return const_cast<KRColorSchemeSingleLine*>(this);
    return nullptr;
}

// Wraps an input's step in a record that names the input. The selector given to the scheme is this
// line's own operation "undoForTarget:", while the input's selector travels inside the record, so
// undoing unwraps in two stages: first the line, then the input. A step from the value input
// carries the target "Value".
void KRColorSchemeSingleLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                            const PropertyList& argument) {
    if (!parent_) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Target", PropertyList::string(nameForTarget(target)));
    if (!argument.isNone()) record.set("Argument", argument);
    record.set("Selector", PropertyList::string(operation));
    parent_->recordUndoForLine(*this, "undoForTarget:", record);
}

// A record without strings for target and selector, or with an unknown target name, is ignored.
// For "Color" the target is this line, so the call goes through lineOperations to "setColor:".
void KRColorSchemeSingleLine::undoForTarget(const PropertyList& record) {
    const PropertyList* name = record.get("Target");
    const PropertyList* selector = record.get("Selector");
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    KRDependencyBase* target = targetForName(name->asString());
    if (!target) return;
    const PropertyList* argument = record.get("Argument");
    target->performOperation(selector->asString(), argument ? *argument : PropertyList());
}

namespace {
// The table is built once, on the first call, and serves both answersOperation and
// performOperation, so the two agree on which names exist.
const KROperationTable<KRColorSchemeSingleLine>& lineOperations() {
    static const KROperationTable<KRColorSchemeSingleLine> table{
        {"undoForTarget:", [](KRColorSchemeSingleLine& self, const PropertyList& a) { self.undoForTarget(a); }},
        {"setColor:",
         [](KRColorSchemeSingleLine& self, const PropertyList& a) {
             // Recording here as well registers the opposite step while an undo runs, which lets
             // the colour change be redone.
             if (a.isDictionary()) self.setColorRecordUndo(VQColor::fromPropertyList(a), true);
         }},
    };
    return table;
}
} // namespace

bool KRColorSchemeSingleLine::answersOperation(const std::string& operation) const {
    return lineOperations().contains(operation);
}

bool KRColorSchemeSingleLine::performOperation(const std::string& operation, const PropertyList& argument) {
    return lineOperations().perform(*this, operation, argument);
}

// Without a parent, the questions below give false or null and the stream calls do nothing.
bool KRColorSchemeSingleLine::hasStartedAnUndoStream() { return parent_ && parent_->hasStartedAnUndoStream(); }
void KRColorSchemeSingleLine::startingAnUndoStream() {
    if (parent_) parent_->startingAnUndoStream();
}
void KRColorSchemeSingleLine::endingAnUndoStream() {
    if (parent_) parent_->endingAnUndoStream();
}
bool KRColorSchemeSingleLine::isUndoing() { return parent_ && parent_->isUndoing(); }
platform::UndoManager* KRColorSchemeSingleLine::undoManager() { return parent_ ? parent_->undoManager() : nullptr; }
bool KRColorSchemeSingleLine::allowInteractiveChange() { return parent_ && parent_->allowInteractiveChange(); }

// A missing parent or a read-only document ends the call silently, while a locked scheme shows an
// alert. The stream encloses both the insertion and the action name.
void KRColorSchemeSingleLine::addLine() {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (!allowChangeToUI() || parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    parent_->startingAnUndoStream();
    parent_->addLineAfter(this);
    parent_->setActionName("Add Color Scheme Line");
    parent_->endingAnUndoStream();
}

void KRColorSchemeSingleLine::removeLine() {
    if (!parent_) return;
    if (!allowChangeToUI() || parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // The shared pointer keeps this object alive until the call returns, even if the list lets go
    // of it. The line must already be owned by a shared_ptr for shared_from_this to work.
    parent_->removeLine(std::static_pointer_cast<KRColorSchemeSingleLine>(shared_from_this()));
}

VQDrawingGroup::Ptr KRColorSchemeSingleLine::swatch() const {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(VQRect{0, 0, 14, 14});
    // A fully transparent colour leaves the group empty, but its frame stays. Otherwise the 12 by
    // 12 rectangle at (1, 1) ends at 13, leaving a margin of 1 on each side.
    if (color_.alpha() != 0) {
        if (auto leaf = VQDrawingPathRectangle::createWithRect(VQRect{1, 1, 12, 12})) {
            leaf->setStyle(VQDrawingStyleCurve::fillWithColor(color_));
            group->addObject(leaf);
        }
    }
    return group;
}

// Splits the kinds as rule does, except that an unlisted kind gives -1 here while rule reads the
// pattern for it. Kind 4 gives 1.
int KRColorSchemeSingleLine::tabForKind() const {
    const int32_t k = kind();
    if (k == 1) return 0;
    if (k >= 2 && k <= 5) return 1;
    if (k == 6) return 2;
    return -1;
}
