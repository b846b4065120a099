/*
 * Adds a title and a marker choice to the rule of a scheme line and connects the line to the
 * scheme that holds it. createNewFor builds a line in a fixed order: owner, document, then links
 * to the inputs. "Title" and "Marker" serve both as keys of the saved dictionary and as target
 * names in undo records, and other names go on to the rule's base class. The plus and minus
 * actions reach the scheme through owningVariable() and do nothing without one.
 */
#include <algorithm>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Schemes/KRMarkerScheme.h"

KRMarkerSchemeSingleLine::KRMarkerSchemeSingleLine()
    : title_(std::make_shared<KRTextInputController>("")), pointStyle_(std::make_shared<KRMenuInputController>(2)) {}

KRMarkerSchemeSingleLine::~KRMarkerSchemeSingleLine() = default;

// The pointers are borrowed from the line's shared members, so they hold good only while the line
// lives.
std::vector<KRInputController*> KRMarkerSchemeSingleLine::lineInputs() const {
    return {title_.get(), type_.get(), pointStyle_.get(), value_.get(), range_.get(), match_.get()};
}

KRMarkerSchemeSingleLine::Ptr KRMarkerSchemeSingleLine::createNewFor(KRMarkerScheme* scheme) {
    auto line = std::make_shared<KRMarkerSchemeSingleLine>();
    line->setParent(scheme);
    if (scheme) line->setDocument(scheme->document());
    // setDocument links the inputs only when given a real document, so this call covers a line
    // made without a scheme, or for a scheme that has no document yet.
    line->finishConnections();
    return line;
}

void KRMarkerSchemeSingleLine::setParent(KRMarkerScheme* scheme) { setListOwner(scheme); }

// Null both for a line without an owner and for an owner of another type; callers test the result
// before using it.
KRMarkerScheme* KRMarkerSchemeSingleLine::owningVariable() const { return dynamic_cast<KRMarkerScheme*>(listOwner()); }

// Inputs inside a line look up parameters relative to the variable that
// holds the line, as inputs of the variable itself do.
KRVariableLink* KRMarkerSchemeSingleLine::insideVariable() { return owningVariable(); }

std::string KRMarkerSchemeSingleLine::titleValue() const { return title_->stringValue(); }

void KRMarkerSchemeSingleLine::setTitleRecordUndo(const std::string& title, bool recordUndo) {
    title_->setStringValueRecordUndo(title, recordUndo);
}

int32_t KRMarkerSchemeSingleLine::markerStyle() const { return pointStyle_->whichTagSelected(); }

platform::PropertyList KRMarkerSchemeSingleLine::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    saveRule(p, context);
    p.set("Marker", pointStyle_->propertyList(context));
    return p;
}

void KRMarkerSchemeSingleLine::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    // A key that is absent leaves its input at the value it already has, here and for "Marker"
    // below.
    if (const platform::PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    fillRule(value);
    if (const platform::PropertyList* v = value.get("Marker")) pointStyle_->setFromPropertyList(*v);
}

std::string KRMarkerSchemeSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == title_.get()) return "Title";
    if (&target == pointStyle_.get()) return "Marker";
    return KRSchemeRuleLine::nameForTarget(target);
}

KRDependencyBase* KRMarkerSchemeSingleLine::targetForName(const std::string& name) const {
    if (name == "Title") return title_.get();
    if (name == "Marker") return pointStyle_.get();
    return KRSchemeRuleLine::targetForName(name);
}

void KRMarkerSchemeSingleLine::addLine() {
    KRMarkerScheme* scheme = owningVariable();
    // The scheme is tested first because its lock state is read to ask buttonMayAct.
    if (scheme && buttonMayAct(scheme->isLocked())) scheme->addLineAfter(this);
}

void KRMarkerSchemeSingleLine::removeLine() {
    KRMarkerScheme* scheme = owningVariable();
    // The shared pointer made for the argument keeps this line alive until the call returns, even
    // if the scheme drops its own reference meanwhile.
    if (scheme && buttonMayAct(scheme->isLocked()))
        scheme->removeLine(std::static_pointer_cast<KRMarkerSchemeSingleLine>(shared_from_this()));
}
