/*
 * Keeps one style set's name, active mark and stored snapshot, and builds the row of controls that
 * shows them. A button press arrives in performAction and ends in a call to the parent sheet,
 * which does the actual switching, adding or removing. The parent is a plain pointer and may be
 * null, in which case the buttons do nothing.
 */
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"

#include <utility>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

KRStyleSettingsSingleLine::KRStyleSettingsSingleLine() : text_(std::make_shared<KRTextInputController>()) {}

KRStyleSettingsSingleLine::~KRStyleSettingsSingleLine() {
    // The row may outlive the set in a view that still holds it.
    for (const auto& button : {radio_, plus_, minus_})
        if (button && button->target() == this) button->setTarget(nullptr);
}

// Links the name input to the set and the set to the sheet, so a renaming travels up both steps.
// The document is set on the set, which hands it on to the name input.
std::shared_ptr<KRStyleSettingsSingleLine> KRStyleSettingsSingleLine::createNewFor(KRStyleSettings* parent) {
    auto line = std::make_shared<KRStyleSettingsSingleLine>();
    line->setParent(parent);
    if (parent) line->setDocument(parent->document());
    line->connectAsSupplier(line->text_.get());
    line->text_->setUsedInside(parent);
    if (parent) parent->connectAsSupplier(line.get());
    return line;
}

std::string KRStyleSettingsSingleLine::name() const { return text_->stringValue(); }

// Changes the mark and the row but not the sheet's live values; makeThisSelected does both.
void KRStyleSettingsSingleLine::setRadioSelection(bool flag) {
    if (flag == isSelected_) return;
    isSelected_ = flag;
    showSelection();
}

// May run before the row exists or after it was dropped, hence the null checks.
void KRStyleSettingsSingleLine::showSelection() {
    if (radio_) radio_->setState(isSelected_ ? platform::Button::kOn : platform::Button::kOff);
    if (minus_) minus_->setEnabled(!isSelected_);
}

void KRStyleSettingsSingleLine::makeThisSelected() {
    if (isSelected_) return;
    // Marked before the sheet is called, because selectStyleLine expects the set to carry the mark
    // already.
    isSelected_ = true;
    showSelection();
    if (parent_) parent_->selectStyleLine(this);
}

// A set without a document counts as writable.
bool KRStyleSettingsSingleLine::readOnly() {
    const KRDocumentLink* doc = document();
    return doc && doc->isReadOnly();
}

void KRStyleSettingsSingleLine::radioButtonPressed() {
    if (isSelected_ || readOnly() || !parent_) {
        // A refused press leaves the radio as the set is.
        showSelection();
        return;
    }
    // The pair brackets the switch, so the changes it makes belong to one undo stream.
    parent_->startingAnUndoStream();
    makeThisSelected();
    parent_->endingAnUndoStream();
}

void KRStyleSettingsSingleLine::addLine() {
    if (parent_ && !readOnly()) parent_->addLineAfter(this);
}

void KRStyleSettingsSingleLine::removeLine() {
    // Kept as the last step: the sheet holds its sets by shared pointer, and letting go of this
    // one may destroy it.
    if (parent_ && !readOnly()) parent_->removeLine(this);
}

void KRStyleSettingsSingleLine::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "radioButtonPressed:") radioButtonPressed();
    else if (action == "addLine:") addLine();
    else if (action == "removeLine:") removeLine();
}

const std::shared_ptr<platform::View>& KRStyleSettingsSingleLine::containingView() {
    if (view_) return view_;
    view_ = std::make_shared<platform::View>();
    view_->setFrameSize(kWidth, kHeight);
    radio_ = std::make_shared<platform::Button>();
    radio_->setButtonType(platform::Button::Type::Radio);
    minus_ = std::make_shared<platform::Button>();
    minus_->setImageName("Minus");
    plus_ = std::make_shared<platform::Button>();
    plus_->setImageName("Plus");
    auto field = std::make_shared<platform::TextField>();
    // The name shown in it.
    text_->connectField(field);
    // Radio and name, then remove and add at the right end.
    const std::pair<std::shared_ptr<platform::View>, platform::GraphicsRect> placed[] = {
        {radio_, {30, 4, 16, 16}}, {field, {50, 2, 180, 20}}, {minus_, {252, 3, 18, 18}}, {plus_, {274, 3, 18, 18}}};
    for (const auto& [control, frame] : placed) {
        control->setFrame(frame);
        view_->addSubview(control);
    }
    const std::pair<platform::Button*, const char*> actions[] = {
        {radio_.get(), "radioButtonPressed:"}, {minus_.get(), "removeLine:"}, {plus_.get(), "addLine:"}};
    for (const auto& [button, action] : actions) {
        // The target is a plain pointer to this set, which is why disconnectUI and the destructor
        // clear it.
        button->setTarget(this);
        button->setAction(action);
    }
    // New buttons know nothing of the mark, so they are brought in line before the row is handed
    // out.
    showSelection();
    return view_;
}

void KRStyleSettingsSingleLine::disconnectUI() {
    text_->disconnectUI();
    // Targets are cleared before the pointers are dropped, since a view elsewhere may still hold
    // the buttons. The next containingView call builds a new row.
    for (const auto& button : {radio_, plus_, minus_})
        if (button && button->target() == this) button->setTarget(nullptr);
    radio_.reset(), plus_.reset(), minus_.reset();
    view_.reset();
}

platform::PropertyList KRStyleSettingsSingleLine::propertyList(bool forDocument) const {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Name", text_->propertyList(platform::PropertyList()));
    // The live values stand in for the snapshot when the active set is asked for outside a
    // document save. "Properties" is left out only when the stored snapshot is none.
    if (!forDocument && isSelected_ && parent_)
        list.set("Properties", parent_->propertyListForSelectedStyle());
    else if (!propertiesToSave_.isNone())
        list.set("Properties", propertiesToSave_);
    return list;
}

void KRStyleSettingsSingleLine::fillFromPropertyList(const platform::PropertyList& list) {
    if (!list.isDictionary()) return;
    if (const platform::PropertyList* name = list.get("Name")) text_->setFromPropertyList(*name);
    const platform::PropertyList* properties = list.get("Properties");
    // A missing or mistyped "Properties" empties the snapshot, while a missing "Name" above keeps
    // the present name. The active mark is not read here.
    propertiesToSave_ = properties && properties->isDictionary() ? *properties : platform::PropertyList::dictionary();
}

void KRStyleSettingsSingleLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    text_->setDocument(document);
}

void KRStyleSettingsSingleLine::establishDependencyConnections() { text_->establishDependencyConnections(); }
