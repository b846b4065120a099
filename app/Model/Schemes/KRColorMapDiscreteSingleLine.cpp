/*
 * Implements one line of a discrete colour map: a title, a colour and, unless it is the map's
 * first line, a separating value. A null value_ is what sets the first line apart, so value() may
 * return null. The setColor: operation ends in setColorRecordUndo, while the plus and minus
 * buttons pass the request on to the owning map, which holds the list.
 */
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"

KRColorMapDiscreteSingleLine::KRColorMapDiscreteSingleLine(bool withValue)
    : KRSchemeLine(true),
      title_(KRTokenInputController::initWithStringUsedInside("", nullptr)),
      value_(withValue ? std::make_shared<KRNumberInputController>("1") : nullptr) {}

KRColorMapDiscreteSingleLine::~KRColorMapDiscreteSingleLine() = default;

KRColorMapDiscreteSingleLine::Ptr KRColorMapDiscreteSingleLine::createNewFor(KRColorMapDiscrete* map,
                                                                             bool withValue) {
    auto line = std::make_shared<KRColorMapDiscreteSingleLine>(withValue);
    line->setParent(map);
    if (map) line->setDocument(map->document());
    // Connections are finished last, when the parent and the document are in place. With a null
    // map the line gets neither, but it is still returned.
    line->finishConnections();
    return line;
}

void KRColorMapDiscreteSingleLine::setParent(KRColorMapDiscrete* map) { setListOwner(map); }

// Null when the line has no list owner or one of another class, which is why the button methods
// below test the result.
KRColorMapDiscrete* KRColorMapDiscreteSingleLine::owningVariable() const {
    return dynamic_cast<KRColorMapDiscrete*>(listOwner());
}

// Inputs inside a line look up parameters relative to the variable that
// holds the line, as inputs of the variable itself do.
KRVariableLink* KRColorMapDiscreteSingleLine::insideVariable() { return owningVariable(); }

std::vector<KRInputController*> KRColorMapDiscreteSingleLine::lineInputs() const {
    // The first line lists its title alone, which keeps a null pointer out of the list.
    if (!value_) return {title_.get()};
    return {title_.get(), value_.get()};
}

std::string KRColorMapDiscreteSingleLine::titleValue() const { return title_->stringValue(); }

void KRColorMapDiscreteSingleLine::setColorRecordUndo(const VQColor& color, bool recordUndo) {
    changeColor(color_, "Color", color, recordUndo);
}

platform::PropertyList KRColorMapDiscreteSingleLine::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    p.set("Color", color_.propertyList());
    if (value_) p.set("Value", value_->propertyList(context));
    return p;
}

// Each key is optional: an absent one leaves the current setting, and a value given to the first
// line is ignored. The colour is assigned directly, so filling does not pass through changeColor
// as setColorRecordUndo does.
void KRColorMapDiscreteSingleLine::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    if (const platform::PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    if (const platform::PropertyList* v = value.get("Color"); v && v->isDictionary()) color_ = VQColor::fromPropertyList(*v);
    if (const platform::PropertyList* v = value.get("Value"); v && value_) value_->setFromPropertyList(*v);
}

std::string KRColorMapDiscreteSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == title_.get()) return "Title";
    if (value_ && &target == value_.get()) return "Value";
    // The colour is a plain member without a controller of its own, so the line itself stands for
    // it. targetForName makes the same choice in the other direction, and the two must keep
    // matching names.
    if (&target == this) return "Color";
    return "";
}

KRDependencyBase* KRColorMapDiscreteSingleLine::targetForName(const std::string& name) const {
    if (name == "Title") return title_.get();
    if (name == "Value") return value_.get();
    if (name == "Color") return const_cast<KRColorMapDiscreteSingleLine*>(this);
    return nullptr;
}

namespace {
// One table serves both answersOperation and performOperation, so an operation added here is
// announced and carried out alike.
const KROperationTable<KRColorMapDiscreteSingleLine>& discreteLineOperations() {
    static const KROperationTable<KRColorMapDiscreteSingleLine> table{
        {"setColor:",
         [](KRColorMapDiscreteSingleLine& self, const platform::PropertyList& a) {
             if (a.isDictionary()) self.setColorRecordUndo(VQColor::fromPropertyList(a), true);
         }},
    };
    return table;
}
} // namespace

bool KRColorMapDiscreteSingleLine::answersOperation(const std::string& operation) const {
    return discreteLineOperations().contains(operation) || KRSchemeLine::answersOperation(operation);
}

bool KRColorMapDiscreteSingleLine::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class gets its turn only when the table reports false.
    return discreteLineOperations().perform(*this, operation, argument) ||
           KRSchemeLine::performOperation(operation, argument);
}

void KRColorMapDiscreteSingleLine::addLine() {
    KRColorMapDiscrete* map = owningVariable();
    if (map && buttonMayAct(false)) map->addLineAfter(this);
}

void KRColorMapDiscreteSingleLine::removeLine() {
    KRColorMapDiscrete* map = owningVariable();
    // The shared pointer keeps the line alive during the call even if the list lets go of its own.
    // It requires a line owned by a shared_ptr, as createNewFor makes it.
    if (map && buttonMayAct(false))
        map->removeLine(std::static_pointer_cast<KRColorMapDiscreteSingleLine>(shared_from_this()));
}
