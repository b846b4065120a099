/*
 * Ties one text row of a command's list to its token text and to a row view that is built only
 * when asked for. Stored data passes straight through to the text in both directions, while button
 * presses and the text's undo steps go up to the command through a plain pointer. That pointer is
 * set when a KRMultipleLinesCommand becomes the list owner, and without it the buttons and undo
 * steps do nothing. The view and its two buttons live from the first containingListView() call
 * until disconnectUI(), and a later call builds them anew.
 */
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"

#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TokenField.h"

KRMultipleLinesSingleLine::KRMultipleLinesSingleLine()
    : text_(KRTokenInputController::initWithStringUsedInside("", this)) {}

// The buttons are shared objects that can outlive the row, and they hold it as their target, so
// the link is cut here. A button that has since been given another target keeps it.
KRMultipleLinesSingleLine::~KRMultipleLinesSingleLine() {
    for (auto* button : {plusButton_.get(), minusButton_.get()})
        if (button && button->target() == this) button->setTarget(nullptr);
}

KRMultipleLinesSingleLine::Ptr KRMultipleLinesSingleLine::createNewFor(KRMultipleLinesCommand* command) {
    return makeListLineFor<KRMultipleLinesSingleLine>(command, false);
}

KRMultipleLinesSingleLine::Ptr KRMultipleLinesSingleLine::createNewCommandLineFor(KRMultipleLinesCommand* command) {
    return makeListLineFor<KRMultipleLinesSingleLine>(command, true);
}

std::string KRMultipleLinesSingleLine::textValue() const { return text_->stringValue(); }

// The name is looked up first, so a second call does not connect the text twice.
void KRMultipleLinesSingleLine::finishConnections() {
    if (!objectWithName("Text")) connectWithName(text_, std::string("Text"));
}

// The text is given the same document as the row, null included, before the base class takes it.
void KRMultipleLinesSingleLine::setDocument(KRDocumentLink* document) {
    text_->setDocument(document);
    KRInputController::setDocument(document);
    // Setting none dropped the link to the text; a document brings it back.
    if (document) connectAsSupplier(text_.get());
}

// With no parent the step is dropped, because the row keeps no undo record of its own.
void KRMultipleLinesSingleLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                              const platform::PropertyList& argument) {
    if (parent_) parent_->recordUndoFor(target, operation, argument);
}

// Only an owner that is a KRMultipleLinesCommand becomes the parent. With another kind of owner,
// or null, parent_ stays as it was.
void KRMultipleLinesSingleLine::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    if (auto* command = dynamic_cast<KRMultipleLinesCommand*>(owner)) {
        parent_ = command;
        setUsedInside(command);
    }
}

// Adds the removal notice to the operations a list line answers already, because this class has
// work to do in willRemoveFromController().
bool KRMultipleLinesSingleLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::WillRemoveFromController || KRListLineAnswersEntryOperation(operation);
}

void KRMultipleLinesSingleLine::fillFromPropertyList(const VQEntryDescription& description) {
    text_->setFromPropertyList(description.plist);
}

platform::PropertyList KRMultipleLinesSingleLine::propertyList(const platform::PropertyList& context) {
    return text_->propertyList(context);
}

// The panel is closed only if its target is this row's text. A panel open on another row's text
// stays open.
void KRMultipleLinesSingleLine::willRemoveFromController(VQDraggableViewsController&) {
    const KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    if (panel && panel->isOpen() && panel->currentTarget() == text_.get()) KRMiniPanel::closeMiniView();
}

std::vector<std::string> KRMultipleLinesSingleLine::draggingTypes() { return {KRMultipleLinesCommand::kDragType}; }

// ---- the buttons ----

void KRMultipleLinesSingleLine::addLine() {
    // A missing document does not stop the new row: only the read-only test and the colour well
    // notice depend on it.
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    if (doc)
        doc->performSelectorOnAllListeners(KRDocumentNotice::DeactivateAllColorWells,
                                           &KRDocumentListener::deactivateAllColorWells);
    // The stream must be open before the row is added and closed after it, so that what
    // addLineAfter() records falls inside one stream.
    parent_->startingAnUndoStream();
    parent_->addLineAfter(*this);
    parent_->endingAnUndoStream();
}

void KRMultipleLinesSingleLine::removeLine() {
    if (parent_) parent_->removeLine(*this);
}

// These strings must match the actions given to the buttons in containingListView(). Other actions
// are ignored.
void KRMultipleLinesSingleLine::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "addLine:") addLine();
    else if (action == "removeLine:") removeLine();
}

// ---- the row view ----

// The row as its list shows it: the text's field (with its tokens' button)
// across the row, then the small plus and minus buttons at its right.
std::shared_ptr<platform::View> KRMultipleLinesSingleLine::containingListView() {
    // The view is made once and handed out again, so a later change of the parent's row width is
    // not read here. Resizing is left to the autoresizing masks.
    if (view_) return view_;
    constexpr double kButton = 20, kGap = 3;
    const double width = parent_ ? parent_->rowsWidth() : KRMultipleLinesCommand::kRowHeight * 10;
    const double height = KRMultipleLinesCommand::kRowHeight, control = height - 4;
    view_ = std::make_shared<platform::View>();
    view_->setFrame({0, 0, width, height});
    using platform::AutoresizingMask;
    // Makes a button with this row as its target and adds it to the view. The flexible left margin
    // keeps it at the right edge when the row grows.
    auto button = [&](const char* title, const char* action, const char* label, double x) {
        auto made = std::make_shared<platform::Button>();
        made->setTitle(title);
        made->setTarget(this);
        made->setAction(action);
        made->setAccessibilityLabel(label);
        made->setFrame({x, 2, kButton, control});
        made->setAutoresizingMask(AutoresizingMask::kMinXMargin);
        view_->addSubview(made);
        return made;
    };
    // For a width of 300 the minus button starts at 280, the plus button at 257, and the field
    // ends at 251. That leaves 6 points between field and plus, and 3 between the buttons.
    minusButton_ = button("\u2212", "removeLine:", "Remove Line", width - kButton);
    plusButton_ = button("+", "addLine:", "Add Line", width - 2 * kButton - kGap);
    // Set here as well, because minusButtonChanged() has no effect before the button exists.
    minusButton_->setEnabled(minusButtonEnabled());
    if (std::shared_ptr<platform::View> field = KRSettingControls::controlFor(text_.get())) {
        field->setFrame({0, 2, width - 2 * kButton - 3 * kGap, control});
        field->setAutoresizingMask(AutoresizingMask::kWidthSizable);
        view_->addSubview(field);
    }
    return view_;
}

// Parts that are not built yet are skipped, so the place has to be set again after the view is
// made. Until then the buttons carry labels without a number.
void KRMultipleLinesSingleLine::setPlace(size_t place) {
    const std::string n = " " + std::to_string(place);
    if (view_) view_->setAccessibilityLabel("Text Line" + n);
    if (plusButton_) plusButton_->setAccessibilityLabel("Add Line" + n);
    if (minusButton_) minusButton_->setAccessibilityLabel("Remove Line" + n);
}

void KRMultipleLinesSingleLine::minusButtonChanged() {
    if (minusButton_) minusButton_->setEnabled(minusButtonEnabled());
}

// The targets are cleared before the pointers are let go, since whoever still holds a button could
// otherwise send its action to this row. Resetting view_ also makes viewExists() answer false.
void KRMultipleLinesSingleLine::disconnectUI() {
    text_->disconnectUI();
    for (auto* button : {plusButton_.get(), minusButton_.get()})
        if (button && button->target() == this) button->setTarget(nullptr);
    plusButton_.reset();
    minusButton_.reset();
    view_.reset();
}

void KRMultipleLinesSingleLine::clearView() {
    if (view_) disconnectUI();
}
