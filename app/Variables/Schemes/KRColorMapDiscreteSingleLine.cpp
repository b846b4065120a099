/*
 * Keeps one entry of a discrete color map: a title input, a color and, if asked for at
 * construction, a numeric value input. The line shares its document with both inputs and leans on
 * its map, reached through parent_, for undo and editing permission. An edit becomes a small
 * record that names its target, and the map receives it together with the line. When that record
 * is performed, the operation table leads to undoForTarget, which finds the target again by name.
 */
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/Schemes/KRColorMapDiscrete.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// value_ stays null when withValue is false, so code that touches it has to test it first. title_
// is used without such a test.
KRColorMapDiscreteSingleLine::KRColorMapDiscreteSingleLine(bool withValue)
    : title_(KRTokenInputController::initWithStringUsedInside("", nullptr)),
      value_(withValue ? std::make_shared<KRNumberInputController>("1") : nullptr) {}

KRColorMapDiscreteSingleLine::~KRColorMapDiscreteSingleLine() = default;

KRColorMapDiscreteSingleLine::Ptr KRColorMapDiscreteSingleLine::createNewFor(KRColorMapDiscrete* map,
                                                                             bool withValue) {
    // Holding the line in a shared_ptr from the start is what allows removeLine to call
    // shared_from_this later.
    auto line = std::make_shared<KRColorMapDiscreteSingleLine>(withValue);
    line->setParent(map);
    if (map) line->setDocument(map->document());
    // setDocument connects the inputs only for a non-null document. This call covers a line made
    // without a map, or with a map that has no document yet.
    line->finishConnections();
    return line;
}

void KRColorMapDiscreteSingleLine::setParent(KRColorMapDiscrete* map) {
    parent_ = map;
    // The inputs are tied to the line rather than to the map, because nameForTarget can tell them
    // apart only here.
    title_->setUsedInside(this);
    if (value_) value_->setUsedInside(this);
}

void KRColorMapDiscreteSingleLine::finishConnections() {
    connectAsSupplier(title_.get());
    if (value_) connectAsSupplier(value_.get());
}

void KRColorMapDiscreteSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    title_->setDocument(document);
    if (value_) value_->setDocument(document);
    // A null document is still passed to the inputs above, which is how a line gets detached, but
    // it sets up no connections.
    if (document) finishConnections();
}

// The line's own document wins. Failing that, the map's document is reported and stored, so that
// later calls return at the first test. With neither, the result is null.
KRDocumentLink* KRColorMapDiscreteSingleLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    if (parent_ && parent_->document()) {
        VQMessageCenter::addMessage(std::nullopt);
        storeDocument(parent_->document());
    }
    return KRDependencyBase::document();
}

void KRColorMapDiscreteSingleLine::establishDependencyConnections() {
    title_->establishDependencyConnections();
    if (value_) value_->establishDependencyConnections();
}

std::string KRColorMapDiscreteSingleLine::titleValue() const { return title_->stringValue(); }

void KRColorMapDiscreteSingleLine::setColorRecordUndo(const VQColor& color, bool recordUndo) {
    // An equal color leaves before anything is recorded, so setting the same color twice adds no
    // undo step and keeps the map's cache.
    if (color == color_) return;
    if (recordUndo && parent_) {
        PropertyList record = PropertyList::dictionary();
        record.set("Target", PropertyList::string("Color"));
        // The record needs the old color, so it must be built before color_ is assigned. Going
        // from red to blue stores red. Undoing then runs "setColor:" with red, which records blue
        // in turn and so provides the redo.
        record.set("Argument", color_.propertyList());
        record.set("Selector", PropertyList::string("setColor:"));
        parent_->recordUndoForLine(*this, "undoForTarget:", record);
    }
    color_ = color;
    // Without clients there is nobody to pass the change on, so the map's cache is cleared
    // directly.
    if (hasClients()) thisControllerChanged();
    else if (parent_) parent_->clearCache();
}

PropertyList KRColorMapDiscreteSingleLine::propertyList(const PropertyList& context) {
    PropertyList p = PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    p.set("Color", color_.propertyList());
    if (value_) p.set("Value", value_->propertyList(context));
    return p;
}

// Keys that are absent leave the current state as it is, and a "Value" is ignored when the line
// has no value input. The color is assigned directly, so loading it records no undo and announces
// nothing.
void KRColorMapDiscreteSingleLine::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    if (const PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    if (const PropertyList* v = value.get("Color"); v && v->isDictionary()) color_ = VQColor::fromPropertyList(*v);
    if (const PropertyList* v = value.get("Value"); v && value_) value_->setFromPropertyList(*v);
}

bool KRColorMapDiscreteSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections;
}

bool KRColorMapDiscreteSingleLine::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::RecordUndo:
    case KROwnerQuestion::UndoStream:
    case KROwnerQuestion::IsUndoing:
    case KROwnerQuestion::UndoManager:
    // These answers depend on the map because the matching methods below just forward to it.
    case KROwnerQuestion::AllowInteractiveChange: return parent_ != nullptr;
    default: return false;
    }
}

// Undo records carry these names instead of pointers, so each one must match its counterpart in
// targetForName. "Color" stands for the line itself.
std::string KRColorMapDiscreteSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == title_.get()) return "Title";
    if (value_ && &target == value_.get()) return "Value";
    if (&target == this) return "Color";
    return "";
}

KRDependencyBase* KRColorMapDiscreteSingleLine::targetForName(const std::string& name) const {
    if (name == "Title") return title_.get();
    if (name == "Value") return value_.get();
    if (name == "Color") return const_cast<KRColorMapDiscreteSingleLine*>(this);
    return nullptr;
}

// Wraps an input's undo in two layers: the inner record says which input, operation and argument,
// and the outer "undoForTarget:" tells the line to unpack it. A missing argument is left out of
// the record, and undoForTarget supplies a default PropertyList in its place.
void KRColorMapDiscreteSingleLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                                 const PropertyList& argument) {
    if (!parent_) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Target", PropertyList::string(nameForTarget(target)));
    if (!argument.isNone()) record.set("Argument", argument);
    record.set("Selector", PropertyList::string(operation));
    parent_->recordUndoForLine(*this, "undoForTarget:", record);
}

void KRColorMapDiscreteSingleLine::undoForTarget(const PropertyList& record) {
    const PropertyList* name = record.get("Target");
    const PropertyList* selector = record.get("Selector");
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    KRDependencyBase* target = targetForName(name->asString());
    if (!target) return;
    const PropertyList* argument = record.get("Argument");
    // For "Color" the target is this same line, so the call comes back through performOperation
    // and ends in the "setColor:" entry.
    target->performOperation(selector->asString(), argument ? *argument : PropertyList());
}

namespace {
const KROperationTable<KRColorMapDiscreteSingleLine>& discreteLineOperations() {
    // Built on the first call and then shared by the lines, since the entries receive the line as
    // self and hold no state.
    static const KROperationTable<KRColorMapDiscreteSingleLine> table{
        {"undoForTarget:", [](KRColorMapDiscreteSingleLine& self, const PropertyList& a) { self.undoForTarget(a); }},
        {"setColor:",
         [](KRColorMapDiscreteSingleLine& self, const PropertyList& a) {
             if (a.isDictionary()) self.setColorRecordUndo(VQColor::fromPropertyList(a), true);
         }},
    };
    return table;
}
} // namespace

bool KRColorMapDiscreteSingleLine::answersOperation(const std::string& operation) const {
    return discreteLineOperations().contains(operation);
}

bool KRColorMapDiscreteSingleLine::performOperation(const std::string& operation, const PropertyList& argument) {
    return discreteLineOperations().perform(*this, operation, argument);
}

platform::UndoManager* KRColorMapDiscreteSingleLine::undoManager() { return parent_ ? parent_->undoManager() : nullptr; }
bool KRColorMapDiscreteSingleLine::hasStartedAnUndoStream() { return parent_ && parent_->hasStartedAnUndoStream(); }
void KRColorMapDiscreteSingleLine::startingAnUndoStream() {
    if (parent_) parent_->startingAnUndoStream();
}
void KRColorMapDiscreteSingleLine::endingAnUndoStream() {
    if (parent_) parent_->endingAnUndoStream();
}
bool KRColorMapDiscreteSingleLine::isUndoing() { return parent_ && parent_->isUndoing(); }
bool KRColorMapDiscreteSingleLine::allowInteractiveChange() { return parent_ && parent_->allowInteractiveChange(); }

void KRColorMapDiscreteSingleLine::addLine() {
    KRDocumentLink* doc = document();
    // A read-only document blocks the change, while a line without any document is not blocked
    // here.
    if (!parent_ || (doc && doc->isReadOnly())) return;
    parent_->addLineAfter(this);
}

void KRColorMapDiscreteSingleLine::removeLine() {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    // The temporary shared pointer keeps the line alive until the call returns, even if the map
    // lets go of its own reference.
    parent_->removeLine(std::static_pointer_cast<KRColorMapDiscreteSingleLine>(shared_from_this()));
}
