/*
 * Implements one line of a colour scheme: a title and a colour on top of the matching rule it
 * inherits. A colour change from the connected well, from an operation or from a colour-space
 * conversion goes through setColorRecordUndo, which updates color_ and then the well. Reading a
 * property list instead assigns the colour directly. The line reaches its scheme through the list
 * owner, and adding or removing lines is handed to that scheme once the lock checks have passed.
 */
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeColors.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

KRColorSchemeSingleLine::KRColorSchemeSingleLine()
    : title_(KRTokenInputController::initWithStringUsedInside("", nullptr)) {}

KRColorSchemeSingleLine::~KRColorSchemeSingleLine() {
    // The well is shared and may outlive the line, so its plain pointer back is cleared, but only
    // if no other target has replaced this line.
    if (colorWell_ && colorWell_->target() == this) colorWell_->setTarget(nullptr);
}

KRColorSchemeSingleLine::Ptr KRColorSchemeSingleLine::createNewFor(KRColorScheme* scheme) {
    auto line = std::make_shared<KRColorSchemeSingleLine>();
    line->setParent(scheme);
    if (scheme) line->setDocument(scheme->document());
    // Comes last, when the owner that insideVariable returns and the document are already set.
    // With a null scheme the line has neither.
    line->finishConnections();
    return line;
}

void KRColorSchemeSingleLine::setParent(KRColorScheme* scheme) { setListOwner(scheme); }

// Null when the line has no owner or the owner is not a colour scheme, so callers check the
// result.
KRColorScheme* KRColorSchemeSingleLine::owningVariable() const { return dynamic_cast<KRColorScheme*>(listOwner()); }

// Inputs inside a line look up parameters relative to the variable that
// holds the line, as inputs of the variable itself do.
KRVariableLink* KRColorSchemeSingleLine::insideVariable() { return owningVariable(); }

std::vector<KRInputController*> KRColorSchemeSingleLine::lineInputs() const {
    // hasConnectedUI calls through these pointers without a check, so all five inputs must exist.
    return {title_.get(), type_.get(), value_.get(), range_.get(), match_.get()};
}

std::string KRColorSchemeSingleLine::titleValue() const { return title_->stringValue(); }

void KRColorSchemeSingleLine::setTitleRecordUndo(const std::string& title, bool recordUndo) {
    title_->setStringValueRecordUndo(title, recordUndo);
}

void KRColorSchemeSingleLine::setColorRecordUndo(const VQColor& color, bool recordUndo) {
    changeColor(color_, "Color", color, recordUndo);
    // The well is set from color_ after the change, so it also follows changes that did not start
    // in the well.
    if (colorWell_) colorWell_->setColor(color_);
}

void KRColorSchemeSingleLine::connectColorWell(const std::shared_ptr<KRColorWell>& well) {
    // A well that is being replaced is released only if it still points here; it may already serve
    // another line. Passing null just disconnects, and passing the same well again sets it up
    // anew.
    if (colorWell_ && colorWell_ != well && colorWell_->target() == this) colorWell_->setTarget(nullptr);
    colorWell_ = well;
    if (!well) return;
    well->setTarget(this);
    well->setAction("colorChanged:");
    well->setColor(color_);
}

void KRColorSchemeSingleLine::performAction(const std::string& action, platform::ActionSender& sender) {
    // The sender is compared by address, so an action from a well that has since been replaced
    // cannot change this line's colour.
    if (action != "colorChanged:" || !colorWell_ || &sender != colorWell_.get()) return;
    setColorRecordUndo(colorWell_->color(), true);
}

void KRColorSchemeSingleLine::disconnectAsTargetFor(platform::ActionSender& control) {
    if (!colorWell_ || &control != colorWell_.get()) return;
    colorWell_->setTarget(nullptr);
    colorWell_.reset();
}

bool KRColorSchemeSingleLine::hasConnectedUI() const {
    if (colorWell_) return true;
    for (KRInputController* input : lineInputs())
        if (input->hasConnectedUI()) return true;
    return false;
}

// The document's colour-space conversions are undoable steps.
void KRColorSchemeSingleLine::setAllColorsToCMYK() { setColorRecordUndo(KRColorConvertedToCMYK(color_), true); }
void KRColorSchemeSingleLine::setAllColorsToRGB() { setColorRecordUndo(KRColorConvertedToRGB(color_), true); }
void KRColorSchemeSingleLine::setAllColorsToGrayscale() { setColorRecordUndo(KRColorConvertedToGrayscale(color_), true); }
void KRColorSchemeSingleLine::drawingCommandsWereReordered() { title_->drawingCommandsWereReordered(); }

platform::PropertyList KRColorSchemeSingleLine::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Title", title_->propertyList(context));
    saveRule(p, context);
    p.set("Color", color_.propertyList());
    return p;
}

void KRColorSchemeSingleLine::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    // A key that is absent leaves the present value alone, so a partial dictionary changes only
    // what it names.
    if (const platform::PropertyList* v = value.get("Title")) title_->setFromPropertyList(*v);
    fillRule(value);
    if (const platform::PropertyList* v = value.get("Color"); v && v->isDictionary()) color_ = VQColor::fromPropertyList(*v);
}

std::string KRColorSchemeSingleLine::nameForTarget(const KRDependencyBase& target) const {
    if (&target == title_.get()) return "Title";
    // The colour has no input object of its own, so the line itself stands for it. targetForName
    // must stay the exact inverse of this mapping.
    if (&target == this) return "Color";
    return KRSchemeRuleLine::nameForTarget(target);
}

KRDependencyBase* KRColorSchemeSingleLine::targetForName(const std::string& name) const {
    if (name == "Title") return title_.get();
    if (name == "Color") return const_cast<KRColorSchemeSingleLine*>(this);
    return KRSchemeRuleLine::targetForName(name);
}

namespace {
const KROperationTable<KRColorSchemeSingleLine>& lineOperations() {
    static const KROperationTable<KRColorSchemeSingleLine> table{
        {"setColor:",
         [](KRColorSchemeSingleLine& self, const platform::PropertyList& a) {
             if (a.isDictionary()) self.setColorRecordUndo(VQColor::fromPropertyList(a), true);
         }},
    };
    return table;
}
} // namespace

bool KRColorSchemeSingleLine::answersOperation(const std::string& operation) const {
    // This and performOperation consult the same table before the base class, so an operation
    // added to the table is both announced and carried out.
    return lineOperations().contains(operation) || KRSchemeLine::answersOperation(operation);
}

bool KRColorSchemeSingleLine::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return lineOperations().perform(*this, operation, argument) || KRSchemeLine::performOperation(operation, argument);
}

void KRColorSchemeSingleLine::addLine() {
    KRColorScheme* scheme = owningVariable();
    // The flag is true when the change is barred, either by the interface or by a locked scheme.
    if (!scheme || !buttonMayAct(!allowChangeToUI() || scheme->isLocked())) return;
    // The new line and its action name belong to one undo stream. A return between start and end
    // would leave the stream open.
    scheme->startingAnUndoStream();
    scheme->addLineAfter(this);
    scheme->setActionName("Add Color Scheme Line");
    scheme->endingAnUndoStream();
}

void KRColorSchemeSingleLine::removeLine() {
    KRColorScheme* scheme = owningVariable();
    if (!scheme) return;
    if (!allowChangeToUI() || scheme->isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    // The shared pointer made for this call keeps the line alive until removeLine returns, even if
    // the scheme drops its own reference. It requires that a shared_ptr already owns the line, as
    // createNewFor arranges.
    scheme->removeLine(std::static_pointer_cast<KRColorSchemeSingleLine>(shared_from_this()));
}

VQDrawingGroup::Ptr KRColorSchemeSingleLine::swatch() const {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(VQRect{0, 0, 14, 14});
    // A fully transparent colour gives an empty group, but its 14 by 14 frame is already set, so
    // the swatch keeps its size. Otherwise the 12 by 12 square leaves a margin of 1 on each side.
    if (color_.alpha() != 0) {
        if (auto leaf = VQDrawingPathRectangle::createWithRect(VQRect{1, 1, 12, 12})) {
            leaf->setStyle(VQDrawingStyleCurve::fillWithColor(color_));
            group->addObject(leaf);
        }
    }
    return group;
}

// Kinds 2 to 5 differ only in which ends of the range count, so they share one tab: kind 4 gives
// 1. A tag outside 1 to 6, such as 0 or 7, gives -1 here, although the rule matching treats it as
// a pattern.
int KRColorSchemeSingleLine::tabForKind() const {
    const int32_t k = kind();
    if (k == 1) return 0;
    if (k >= 2 && k <= 5) return 1;
    if (k == 6) return 2;
    return -1;
}
