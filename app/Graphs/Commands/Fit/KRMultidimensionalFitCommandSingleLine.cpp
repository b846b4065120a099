/*
 * Runs one row of the fit command's input list, holding a name, a column and an include box in
 * three input controllers, along with a flag marking the row as the one drawn. Edits arrive
 * through the controllers' change reports, and name and column changes are passed on to the
 * command. Button presses arrive as action strings and reach the command inside an undo stream.
 * The view is built on demand and can be dropped and rebuilt, because the values and the drawn
 * flag live outside it. The command is held as a plain pointer that may be null, so calls on it
 * are guarded.
 */
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"

#include <utility>

#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "app/Model/CommandBase/KRCardView.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

KRMultidimensionalFitCommandSingleLine::Ptr KRMultidimensionalFitCommandSingleLine::createNewFor(
    KRMultidimensionalFitCommand* command) {
    // The constructor records the command as parent but does not call connectAsSupplier, so a row
    // made directly with make_shared lacks that link. A null command gives a row that stands
    // alone.
    auto row = std::make_shared<KRMultidimensionalFitCommandSingleLine>(command);
    if (command) command->connectAsSupplier(row.get());
    return row;
}

KRMultidimensionalFitCommandSingleLine::KRMultidimensionalFitCommandSingleLine(KRMultidimensionalFitCommand* command)
    : text_(std::make_shared<KRTextInputController>()),
      column_(std::make_shared<KRColumnSelectorController>()),
      include_(std::make_shared<KRButtonInputController>(true)) {
    column_->shouldAllowRowNumberColumn();
    setParent(command);
    // This virtual call runs during construction, so it reaches this class's own version, which
    // needs the three controllers that the initializer list has already made.
    finishConnections();
    if (command) setDocument(command->document());
}

KRMultidimensionalFitCommandSingleLine::~KRMultidimensionalFitCommandSingleLine() = default;

void KRMultidimensionalFitCommandSingleLine::finishConnections() {
    // These names are the keys the row is stored under, so renaming one would leave values saved
    // under the old key unmatched.
    connectWithName(text_, "Name");
    connectWithName(column_, "Column");
    connectWithName(include_, "Include");
}

const std::string& KRMultidimensionalFitCommandSingleLine::name() const { return text_->stringValue(); }
KRColumnLink* KRMultidimensionalFitCommandSingleLine::selectedColumn() const { return column_->selectedColumn(); }
bool KRMultidimensionalFitCommandSingleLine::useInFit() const { return include_->selected(); }

void KRMultidimensionalFitCommandSingleLine::setParent(KRMultidimensionalFitCommand* command) {
    parent_ = command;
    setUsedInside(command);
}

void KRMultidimensionalFitCommandSingleLine::setNameQuietly(const std::string& name) {
    text_->setStringValueNoNotification(name);
}

bool KRMultidimensionalFitCommandSingleLine::readOnly() const {
    const KRDocumentLink* doc = KRDependencyBase::document();
    // A row without a document counts as writable.
    return doc && doc->isReadOnly();
}

// Runs a user's change as one undo step.
template <class Change>
void KRMultidimensionalFitCommandSingleLine::inUndoStream(Change change) {
    // The pointer is kept in a local so that the same document gets both the start and the end
    // call, and so that nothing is read from the row after the change, which may have been its own
    // removal.
    KRDocumentLink* doc = KRDependencyBase::document();
    if (doc) doc->startingAnUndoStream();
    change();
    if (doc) doc->endingAnUndoStream();
}

void KRMultidimensionalFitCommandSingleLine::addLine() {
    // The checks come before the stream is opened, so a refused press does not start an undo step.
    if (parent_ && !readOnly()) inUndoStream([&] { parent_->addLineAfter(this); });
}

void KRMultidimensionalFitCommandSingleLine::removeLine() {
    if (parent_ && !readOnly()) inUndoStream([&] { parent_->removeLine(this); });
}

void KRMultidimensionalFitCommandSingleLine::radioButtonPressed() {
    // Pressing the radio of the row already drawn also ends here, so it opens no undo stream and
    // does not call the command.
    if (isSelected_ || readOnly() || !parent_) {
        // A refused press leaves the radio as the drawn flag says.
        showSelection();
        return;
    }
    inUndoStream([&] {
        // The flag is set before the command is told, so the command already finds this row
        // selected, and a setRadioSelection(true) coming back from it returns at once.
        setRadioSelection(true);
        parent_->selectColumnLine(this);
    });
}

void KRMultidimensionalFitCommandSingleLine::setRadioSelection(bool flag) {
    if (flag == isSelected_) return;
    isSelected_ = flag;
    showSelection();
}

void KRMultidimensionalFitCommandSingleLine::performAction(const std::string& action, platform::ActionSender&) {
    // An action string that matches none of the three is ignored.
    if (action == "radioButtonPressed:") radioButtonPressed();
    else if (action == "addLine:") addLine();
    else if (action == "removeLine:") removeLine();
}

void KRMultidimensionalFitCommandSingleLine::showSelection() {
    // The buttons exist only while the view does, so without one the flag changes alone. A drawn
    // row gets radio state 1 and a disabled remove button; any other row gets state 0 and an
    // enabled one.
    if (radioButton_) radioButton_->setState(isSelected_ ? 1 : 0);
    if (minusButton_) minusButton_->setEnabled(!isSelected_);
}

// Selects from code rather than from a press: unlike radioButtonPressed, it opens no undo stream,
// ignores read-only, and sets the flag even when there is no parent.
void KRMultidimensionalFitCommandSingleLine::makeThisSelected() {
    if (isSelected_) return;
    setRadioSelection(true);
    if (parent_) parent_->selectColumnLine(this);
}

void KRMultidimensionalFitCommandSingleLine::entryChangedAlreadySentFor(KRDependencyBase* supplier,
                                                                        KRVisitedSet& visited) {
    // A row already in the visited set does not notify the command again in that pass. The include
    // box has no call of its own here; its change goes only to the base class, which is called in
    // every case.
    if (parent_ && !visited.contains(this)) {
        if (supplier == text_.get()) parent_->columnArgumentNamesChanged();
        if (supplier == column_.get()) parent_->selectedColumnChanged();
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

bool KRMultidimensionalFitCommandSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    // Operations missing from this list are answered with false, so a newly supported entry
    // operation has to be added here as well as overridden.
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::ViewExists ||
           operation == VQEntryOperation::ClearView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList || operation == VQEntryOperation::RemoveAllConnections ||
           operation == VQEntryOperation::NameToDrag || operation == VQEntryOperation::Image ||
           operation == VQEntryOperation::DraggingTypes;
}

std::shared_ptr<platform::BitmapImage> KRMultidimensionalFitCommandSingleLine::entryImage() {
    // A drag of the row carries its command's icon beside the input's name.
    const std::shared_ptr<VQDrawingGroup> icon = parent_ ? parent_->updateIcon() : nullptr;
    return icon ? KRCardList::dragImage(icon->uiImageForSize(24, 24, std::nullopt)) : nullptr;
}

std::vector<std::string> KRMultidimensionalFitCommandSingleLine::draggingTypes() {
    return {KRDocumentDragType(document(), "KRMultidimensionalFit-")};
}

void KRMultidimensionalFitCommandSingleLine::containingView() {
    // Repeated calls keep the existing view, so its controls and their connections are made once
    // until disconnectUI drops them.
    if (view_) return;
    // A card of the command's list of inputs: pressed off its controls and
    // moved, it is dragged within the list, which reorders the inputs.
    view_ = std::make_shared<KRCardView>();
    view_->setFrameSize(KRCardList::cardWidth(nullptr), kHeight);
    minusButton_ = std::make_shared<platform::Button>();
    plusButton_ = std::make_shared<platform::Button>();
    radioButton_ = std::make_shared<platform::Button>();
    auto field = std::make_shared<platform::TextField>();
    // A column selector fills and answers only a pop-up of its own kind.
    auto column = std::make_shared<KRColumnSelectorMenu>();
    auto include = std::make_shared<platform::Button>();
    radioButton_->setButtonType(platform::Button::Type::Radio);
    // Untitled: "Include" stands over it with the other titles.
    include->setImageName("Check Box");
    // The name shown in it, the column it reads.
    text_->connectField(field);
    column_->connectPopUpMenu(column);
    column_->updatePopUpMenu(column.get());
    include_->connectButton(include);
    // The three buttons are the row's.
    const std::pair<platform::Button*, const char*> actions[] = {
        {radioButton_.get(), "radioButtonPressed:"}, {minusButton_.get(), "removeLine:"}, {plusButton_.get(), "addLine:"}};
    for (const auto& [button, action] : actions) {
        // The button refers back to this row from here on; disconnectUI takes the target away
        // again.
        button->setTarget(this);
        button->setAction(action);
    }
    minusButton_->setImageName("Minus");
    plusButton_->setImageName("Plus");
    // Each control read out by what it does: the row is a line of the
    // input list, its first field the input's name in the expression.
    const std::pair<platform::View*, const char*> spoken[] = {
        {radioButton_.get(), "Drawn on the x axis"}, {field.get(), "Input Name"},   {column.get(), "Input Column"},
        {include.get(), "Include"},                  {minusButton_.get(), "Remove Input"}, {plusButton_.get(), "Add Input"}};
    for (const auto& [control, words] : spoken) control->setAccessibilityLabel(words);
    // Radio, name, column, include box, then remove and add at the right
    // end; a press between the include box and remove grips the card.
    const std::pair<std::shared_ptr<platform::View>, platform::GraphicsRect> placed[] = {
        {radioButton_, {kDrawnX, 5, 16, 16}},   {field, {kNameX, 3, 58, 20}},     {column, {kColumnX, 2, 96, 22}},
        {include, {kIncludeX + 14, 5, 16, 16}}, {minusButton_, {252, 4, 18, 18}}, {plusButton_, {274, 4, 18, 18}},
    };
    // Each control is centred in the card's height of 26: the name field, 20 high, sits at 3, and
    // the column pop-up, 22 high, at 2. The include box starts at 186 + 14 = 200 and ends at 216,
    // which leaves 36 free before the remove button at 252 for gripping the card. A change to
    // kHeight or to a control's size means working out these offsets again.
    for (const auto& [control, frame] : placed) {
        control->setFrame(frame);
        view_->addSubview(control);
    }
    // The row may have been selected before it had a view, so the new radio and remove button take
    // their state from the flag now.
    showSelection();
}

std::shared_ptr<platform::View> KRMultidimensionalFitCommandSingleLine::containingListView() {
    containingView();
    return view_;
}

void KRMultidimensionalFitCommandSingleLine::disconnectUI() {
    text_->disconnectUI();
    column_->disconnectUI();
    include_->disconnectUI();
    // The accessors hand out shared pointers, so a button can outlive this reset; clearing its
    // target first keeps it from calling back into the row. A button that has since been given
    // another target is left alone.
    for (const auto& button : {minusButton_, plusButton_, radioButton_})
        if (button && button->target() == this) button->setTarget(nullptr);
    minusButton_.reset(), plusButton_.reset(), radioButton_.reset();
    // With view_ empty, the next containingView builds a fresh set of controls, and isSelected_ is
    // untouched, so the drawn mark returns with it.
    view_.reset();
}

void KRMultidimensionalFitCommandSingleLine::clearView() {
    if (view_) disconnectUI();
}
