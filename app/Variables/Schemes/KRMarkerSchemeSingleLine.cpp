/*
 * Holds one line of a marker scheme as six input controllers and turns them into the rule and
 * marker style that the scheme reads. Edits in an input travel up through the dependency chain,
 * where the line drops some that cannot affect the active condition. Undo goes the same way up:
 * the line wraps an input's undo record with the input's name and passes it to the scheme, and
 * later finds the input again by that name. The line has no undo state of its own, so without a
 * parent scheme it records nothing and refuses interactive changes.
 */
#include <algorithm>

#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/Schemes/KRMarkerScheme.h"
#include "app/Views/KRFloatingAlert.h"

// All six inputs exist from here on, which is why the accessors and inputs() dereference or hand
// them out without null checks. They have no owner and no connections until setParent and
// finishConnections run.
KRMarkerSchemeSingleLine::KRMarkerSchemeSingleLine()
    : title_(std::make_shared<KRTextInputController>("")), type_(std::make_shared<KRMenuInputController>(1)),
      pointStyle_(std::make_shared<KRMenuInputController>(2)), value_(std::make_shared<KRNumberInputController>("1")),
      range_(std::make_shared<KRRangeInputController>("0,1")), match_(std::make_shared<KRTextInputController>("*")) {}

KRMarkerSchemeSingleLine::~KRMarkerSchemeSingleLine() = default;

// The pointers are borrowed from the line's shared pointers and must not outlive the line.
std::vector<KRInputController*> KRMarkerSchemeSingleLine::inputs() const {
    return {title_.get(), type_.get(), pointStyle_.get(), value_.get(), range_.get(), match_.get()};
}

// The parent is set first, so the inputs already have their owner when the document reaches them.
KRMarkerSchemeSingleLine::Ptr KRMarkerSchemeSingleLine::createNewFor(KRMarkerScheme* scheme) {
    auto line = std::make_shared<KRMarkerSchemeSingleLine>();
    line->setParent(scheme);
    if (scheme) line->setDocument(scheme->document());
    // setDocument connects the inputs only when it gets a document, so this call is what connects
    // a line made with no scheme or with a scheme that has no document.
    line->finishConnections();
    return line;
}

void KRMarkerSchemeSingleLine::setParent(KRMarkerScheme* scheme) {
    parent_ = scheme;
    for (KRInputController* input : inputs()) input->setUsedInside(this);
}

void KRMarkerSchemeSingleLine::finishConnections() {
    for (KRInputController* input : inputs()) connectAsSupplier(input);
}

void KRMarkerSchemeSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    for (KRInputController* input : inputs()) input->setDocument(document);
    if (document) finishConnections();
}

// Looks the document up lazily: if the line has none, it takes the parent's and keeps it. This
// goes through storeDocument, not setDocument, so the loop that hands the document to the inputs
// and connects them does not run here. The result is null when neither the line nor its parent has
// a document.
KRDocumentLink* KRMarkerSchemeSingleLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    if (parent_ && parent_->document()) storeDocument(parent_->document());
    return KRDependencyBase::document();
}

void KRMarkerSchemeSingleLine::establishDependencyConnections() {
    for (KRInputController* input : {static_cast<KRInputController*>(title_.get()), static_cast<KRInputController*>(pointStyle_.get()),
                                     static_cast<KRInputController*>(value_.get()), static_cast<KRInputController*>(range_.get()),
                                     static_cast<KRInputController*>(match_.get())})
        input->establishDependencyConnections();
}

std::string KRMarkerSchemeSingleLine::titleValue() const { return title_->stringValue(); }
int32_t KRMarkerSchemeSingleLine::kind() const { return type_->whichTagSelected(); }
int32_t KRMarkerSchemeSingleLine::markerStyle() const { return pointStyle_->whichTagSelected(); }

// Fills only the field that the kind uses; the others keep their defaults. A new line has kind 1
// and gives the number from "1"; switched to kind 3 it gives the range from "0,1" and leaves the
// value out.
KRSchemeRule KRMarkerSchemeSingleLine::rule() {
    KRSchemeRule r;
    r.kind = kind();
    if (r.kind == 1) r.value = value_->number();
    else if (r.kind >= 2 && r.kind <= 5) r.range = range_->range();
    else r.match = match_->stringValue();
    return r;
}

// These keys are also the names used in undo records, and fillFromPropertyList reads the same
// ones, so a renamed key has to change in all of these places.
PropertyList KRMarkerSchemeSingleLine::propertyList(const PropertyList& context) {
    PropertyList p = PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    p.set("Type", type_->propertyList(context));
    p.set("Value", value_->propertyList(context));
    p.set("Range", range_->propertyList(context));
    p.set("Match", match_->propertyList(context));
    p.set("Marker", pointStyle_->propertyList(context));
    return p;
}

// A missing key leaves its input as it is, so a partial dictionary changes just the inputs it
// names; anything but a dictionary changes nothing.
void KRMarkerSchemeSingleLine::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    if (const PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Type")) type_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Value")) value_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Range")) range_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Match")) match_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Marker")) pointStyle_->setFromPropertyList(*v);
}

bool KRMarkerSchemeSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections;
}

// Stops changes from a condition input that is not in use, so the scheme isn't told of them. With
// kind 1, an edit to the range ends here while an edit to the value goes on. Title, type and
// marker changes pass whatever the kind.
void KRMarkerSchemeSingleLine::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const int32_t k = kind();
    if (supplier == value_.get() && k != 1) return;
    if (supplier == range_.get() && (k == 1 || k == 6)) return;
    if (supplier == match_.get() && k != 6) return;
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
}

// The answers depend on the parent because the matching methods forward to it.
bool KRMarkerSchemeSingleLine::answers(KROwnerQuestion question) const {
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

std::string KRMarkerSchemeSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == title_.get()) return "Title";
    if (&target == type_.get()) return "Type";
    if (&target == value_.get()) return "Value";
    if (&target == range_.get()) return "Range";
    if (&target == match_.get()) return "Match";
    if (&target == pointStyle_.get()) return "Marker";
    return "";
}

KRInputController* KRMarkerSchemeSingleLine::targetForName(const std::string& name) const {
    if (name == "Title") return title_.get();
    if (name == "Type") return type_.get();
    if (name == "Value") return value_.get();
    if (name == "Range") return range_.get();
    if (name == "Match") return match_.get();
    if (name == "Marker") return pointStyle_.get();
    return nullptr;
}

// Builds a record of plain values: the input's name, its operation and, if there is one, the
// argument. For a title edit, "Target" is "Title" and "Selector" is the input's own operation. The
// outer operation "undoForTarget:" leads back to this line through performOperation, which then
// unpacks the record.
void KRMarkerSchemeSingleLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                             const PropertyList& argument) {
    if (!parent_) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Target", PropertyList::string(nameForTarget(target)));
    if (!argument.isNone()) record.set("Argument", argument);
    record.set("Selector", PropertyList::string(operation));
    parent_->recordUndoForLine(*this, "undoForTarget:", record);
}

// A record with a missing or non-string name or selector is ignored, as is an unknown name. That
// includes the "" that nameForTarget gives for a foreign target. A missing argument is passed on
// as an empty PropertyList.
void KRMarkerSchemeSingleLine::undoForTarget(const PropertyList& record) {
    const PropertyList* name = record.get("Target");
    const PropertyList* selector = record.get("Selector");
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    KRInputController* target = targetForName(name->asString());
    if (!target) return;
    const PropertyList* argument = record.get("Argument");
    target->performOperation(selector->asString(), argument ? *argument : PropertyList());
}

namespace {
// Built once on first use and shared by answersOperation and performOperation, so what the line
// claims to answer and what it can perform stay in step.
const KROperationTable<KRMarkerSchemeSingleLine>& markerLineOperations() {
    static const KROperationTable<KRMarkerSchemeSingleLine> table{
        {"undoForTarget:", [](KRMarkerSchemeSingleLine& self, const PropertyList& a) { self.undoForTarget(a); }},
    };
    return table;
}
} // namespace

bool KRMarkerSchemeSingleLine::answersOperation(const std::string& operation) const {
    return markerLineOperations().contains(operation);
}

bool KRMarkerSchemeSingleLine::performOperation(const std::string& operation, const PropertyList& argument) {
    return markerLineOperations().perform(*this, operation, argument);
}

bool KRMarkerSchemeSingleLine::hasStartedAnUndoStream() { return parent_ && parent_->hasStartedAnUndoStream(); }
void KRMarkerSchemeSingleLine::startingAnUndoStream() {
    if (parent_) parent_->startingAnUndoStream();
}
void KRMarkerSchemeSingleLine::endingAnUndoStream() {
    if (parent_) parent_->endingAnUndoStream();
}
bool KRMarkerSchemeSingleLine::isUndoing() { return parent_ && parent_->isUndoing(); }
platform::UndoManager* KRMarkerSchemeSingleLine::undoManager() { return parent_ ? parent_->undoManager() : nullptr; }
bool KRMarkerSchemeSingleLine::allowInteractiveChange() { return parent_ && parent_->allowInteractiveChange(); }

// The read-only test comes before the lock test, so a read-only document is refused silently and
// the alert appears only for a locked scheme in a writable one. A line without a document counts
// as writable.
void KRMarkerSchemeSingleLine::addLine() {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    parent_->addLineAfter(this);
}

void KRMarkerSchemeSingleLine::removeLine() {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (parent_->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // Needs a line owned by a shared pointer, since shared_from_this() throws otherwise. The
    // temporary pointer also keeps this object alive until the call returns, even if the scheme
    // lets go of its own.
    parent_->removeLine(std::static_pointer_cast<KRMarkerSchemeSingleLine>(shared_from_this()));
}
