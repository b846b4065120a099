/*
 * Keeps one mask row of a region working, from its controls to the column of 1s and 0s it yields.
 * The column request runs under a guard, takes ranges, axis kinds and type from parent_, takes
 * points from the chosen command, and passes both to the mask test and column builder; the result
 * stays cached with its inputs. parent_ is a plain pointer, and without it the column is empty and
 * the buttons do nothing. The two controllers exist from construction on, while the view and its
 * buttons are built on request and dropped by disconnectUI, so they may be null at other times.
 */
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"

#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/Shared/KRPointListSource.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

KRRegionCommand_SingleMask::KRRegionCommand_SingleMask()
    : maskPointsCommand_(std::make_shared<KRDrawingCommandSelector>()),
      maskName_(std::make_shared<KRTextInputController>("Mask")) {}

// The buttons hold this row as their target, so they must let go of it before it is destroyed,
// even if something else keeps them alive.
KRRegionCommand_SingleMask::~KRRegionCommand_SingleMask() { disconnectUI(); }

KRRegionCommand_SingleMask::Ptr KRRegionCommand_SingleMask::createNewFor(KRRegionCommand* region) {
    return makeListLineFor<KRRegionCommand_SingleMask>(region, false);
}

KRRegionCommand_SingleMask::Ptr KRRegionCommand_SingleMask::createNewCommandLineFor(KRRegionCommand* region) {
    return makeListLineFor<KRRegionCommand_SingleMask>(region, true);
}

// Each name is connected only while it is absent, so a repeated call does no harm. The strings are
// also the keys of the saved form and can't be changed without changing the document format.
void KRRegionCommand_SingleMask::finishConnections() {
    if (!objectWithName("Mask Points Command")) connectWithName(maskPointsCommand_, std::string("Mask Points Command"));
    if (!objectWithName("Mask Name")) connectWithName(maskName_, std::string("Mask Name"));
}

std::string KRRegionCommand_SingleMask::columnName() const { return maskName_->stringValue(); }

// allowName is not consulted here, so the caller has to bring a name that is not empty and not
// used by another row.
void KRRegionCommand_SingleMask::setColumnNameDuringCreation(const std::string& name) {
    maskName_->setStringValueNoNotification(name);
}

bool KRRegionCommand_SingleMask::somethingSelected() const { return maskPointsCommand_->commandIsSelected(); }

// The empty name is refused before the region is asked. The row passes itself along so that its
// own present name can be told from those of other rows; without a parent only the empty check
// applies. reason may be null and is left untouched when the name is accepted.
bool KRRegionCommand_SingleMask::allowName(const std::string& text, std::string* reason) const {
    const char* refusal = nullptr;
    if (text.empty())
        refusal = kEmptyName;
    else if (parent_ && parent_->maskNameTaken(text, this))
        refusal = kNameTaken;
    if (refusal && reason) *reason = refusal;
    return refusal == nullptr;
}

// Both controllers get the document before the base class does. The selector becomes a supplier
// only when there is a document, so passing null skips that step.
void KRRegionCommand_SingleMask::setDocument(KRDocumentLink* document) {
    maskPointsCommand_->setDocument(document);
    maskName_->setDocument(document);
    KRInputController::setDocument(document);
    if (document) connectAsSupplier(maskPointsCommand_.get());
}

bool KRRegionCommand_SingleMask::inputTextAllowStringReason(KRInputController& input, const std::string& text,
                                                            std::string& reason) {
    return &input != maskName_.get() || allowName(text, &reason);
}

// The three questions named here match the three owner callbacks this class overrides; a further
// callback needs its question added, or it is left to the base class to answer.
bool KRRegionCommand_SingleMask::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || question == KROwnerQuestion::NewCommandSelected ||
           question == KROwnerQuestion::InputTextAllowString || KRInputController::answers(question);
}

void KRRegionCommand_SingleMask::newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector,
                                                                     KRCommandLink*) {
    if (selector.commandIsSelected() && parent_ && parent_->regionTypeTag() == kRegionRounded)
        KRFloatingAlert::createAlertWithStringForView(KRRegionCommand::kRoundedMaskWarning, nullptr);
    else if (KRFloatingAlert::isShown())
        KRFloatingAlert::removeAlert();
}

// ---- as a row of the region's list ----

void KRRegionCommand_SingleMask::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    // An owner that is not a region, null included, leaves parent_ and the link to the region as
    // they were.
    if (auto* region = dynamic_cast<KRRegionCommand*>(owner)) {
        parent_ = region;
        setUsedInside(region);
    }
}

bool KRRegionCommand_SingleMask::answersEntryOperation(VQEntryOperation operation) const {
    return KRListLineAnswersEntryOperation(operation);
}

void KRRegionCommand_SingleMask::fillFromPropertyList(const VQEntryDescription& description) {
    setFromPropertyListDataFile(description.plist, nullptr);
}

std::string KRRegionCommand_SingleMask::dragTypeFor(KRDocumentLink* document) {
    return KRDocumentDragType(document, kDragTypePrefix);
}

std::vector<std::string> KRRegionCommand_SingleMask::draggingTypes() { return {dragTypeFor(document())}; }

// ---- the buttons ----

void KRRegionCommand_SingleMask::addLine() {
    KRDocumentLink* doc = document();
    // Tested before the undo stream is opened, so a refused click leaves no empty stream behind. A
    // row without a document counts as writable.
    if (!parent_ || (doc && doc->isReadOnly())) return;
    parent_->startingAnUndoStream();
    parent_->addLineAfter(this);
    parent_->endingAnUndoStream();
}

void KRRegionCommand_SingleMask::removeLine() {
    KRDocumentLink* doc = document();
    if (parent_ && !(doc && doc->isReadOnly())) parent_->removeLine(this);
}

void KRRegionCommand_SingleMask::addMaskColumn() {
    KRDocumentLink* doc = document();
    // A missing document and a read-only one both give a null table, so the single test below
    // covers every refusal.
    KRDataTableLink* table = doc && !doc->isReadOnly() ? doc->table() : nullptr;
    if (!parent_ || !table) return;
    // The new column shows in the definitions panel, where the arrow finds it.
    doc->openParameterDrawer();
    // The region stays alive while the stream's update sequence runs.
    auto keep = parent_->weak_from_this().lock();
    doc->startingAnUndoStream();
    AmbrelColumn* column = table->appendColumnFromCommand(*parent_, columnName());
    doc->endingAnUndoStream();
    // Point at the new column's image, ready to be edited, or at that of the nearest group shown.
    for (AmbrelColumn* c = column; c; c = c->parentGroup()) {
        if (!c->imageView()) continue;
        if (c == column) c->setUpForEditing(true);
        c->imageView()->scrollRectToVisible({0, 0, c->imageView()->frame().width, c->imageView()->frame().height});
        if (KRFloatingArrowWindow* arrow = KRFloatingArrow::createArrowForView(c->imageView().get()))
            arrow->closeAfter(kArrowSeconds);
        break;
    }
}

// ---- the row view ----

// The row as the region's list shows it, on one line: the plot or points
// command whose points it tests, the mask's name, the button that makes the
// column reading it, and the small plus and minus buttons at its right.
std::shared_ptr<platform::View> KRRegionCommand_SingleMask::containingListView() {
    // Built once and then reused until disconnectUI drops it. The width is therefore read only at
    // building time, and later changes to the minus button go through showMinusButtonState.
    if (view_) return view_;
    constexpr double kButton = 20, kGap = 3, kColumnButton = 62, kName = 74;
    const double width = parent_ ? parent_->rowsWidth() : kRowWidth, control = kRowHeight - 8;
    view_ = std::make_shared<platform::View>();
    view_->setFrameSize(width, kRowHeight);
    using platform::AutoresizingMask;
    // The controllers outlive the view, so their controls may still sit in an earlier one and are
    // taken out of it first. A null control is skipped.
    auto place = [&](const std::shared_ptr<platform::View>& view, double x, double w, unsigned mask) {
        if (!view) return;
        view->removeFromSuperview();
        view->setFrame({x, 4, w, control});
        view->setAutoresizingMask(mask);
        view_->addSubview(view);
    };
    auto button = [this](const char* action, const char* title) {
        auto b = std::make_shared<platform::Button>();
        b->setTarget(this);
        b->setAction(action);
        b->setTitle(title);
        return b;
    };
    plusButton_ = button("addLine:", "+");
    minusButton_ = button("removeLine:", "\u2212");
    addMaskColumnButton_ = button("addMaskColumn:", "Column");
    minusButton_->setEnabled(minusButtonEnabled());
    // The field and the menu are handed over before the place calls below ask the controllers for
    // their controls.
    maskName_->setField(std::make_shared<platform::TextField>());
    maskPointsCommand_->setSelectionMenu(std::make_shared<KRDrawingCommandSelectorMenu>());
    // Laid out from the right edge inwards. With a width of 320, minus starts at 300, plus at 277,
    // the column button at 212 and the name at 135, which leaves the pop-up 0 to 132. Only the
    // pop-up stretches with the row; the others keep their distance from the right edge.
    const double minus = width - kButton, plus = minus - kGap - kButton, column = plus - kGap - kColumnButton;
    const double name = column - kGap - kName;
    const unsigned right = AutoresizingMask::kMinXMargin;
    place(KRSettingControls::controlFor(maskPointsCommand_.get()), 0, name - kGap, AutoresizingMask::kWidthSizable);
    place(KRSettingControls::controlFor(maskName_.get()), name, kName, right);
    place(addMaskColumnButton_, column, kColumnButton, right);
    place(plusButton_, plus, kButton, right);
    place(minusButton_, minus, kButton, right);
    return view_;
}

// The place is not stored, so a call before the view is built has no effect and has to be repeated
// afterwards.
void KRRegionCommand_SingleMask::setPlace(size_t place) {
    const std::string n = " " + std::to_string(place);
    if (view_) view_->setAccessibilityLabel("Mask Row" + n);
    if (plusButton_) plusButton_->setAccessibilityLabel("Add Mask Row" + n);
    if (minusButton_) minusButton_->setAccessibilityLabel("Remove Mask Row" + n);
    if (addMaskColumnButton_) addMaskColumnButton_->setAccessibilityLabel("Add Mask Column" + n);
}

void KRRegionCommand_SingleMask::showMinusButtonState() {
    if (minusButton_ && minusButton_->isEnabled() != minusButtonEnabled()) minusButton_->setEnabled(minusButtonEnabled());
}

void KRRegionCommand_SingleMask::disconnectUI() {
    if (maskName_) maskName_->disconnectUI();
    if (maskPointsCommand_) maskPointsCommand_->disconnectUI();
    // A target is cleared only if it is still this row, so one set by somebody else survives. This
    // has to come before the resets, which may drop the last reference.
    for (auto* b : {plusButton_.get(), minusButton_.get(), addMaskColumnButton_.get()})
        if (b && b->target() == this) b->setTarget(nullptr);
    plusButton_.reset();
    minusButton_.reset();
    addMaskColumnButton_.reset();
    view_.reset();
}

void KRRegionCommand_SingleMask::clearView() {
    if (view_) disconnectUI();
}

// The strings must match those given to the buttons in containingListView; an unknown action is
// ignored.
void KRRegionCommand_SingleMask::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "addLine:") addLine();
    else if (action == "removeLine:") removeLine();
    else if (action == "addMaskColumn:") addMaskColumn();
}

// Asks for the same interface that compute() casts to, so a command allowed here can be asked for
// its points there.
bool KRRegionCommand_SingleMask::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    return dynamic_cast<KRPointListSource*>(&command) != nullptr;
}

// If the chosen command's points depend on this very column, asking for them leads back here; the
// guard then refuses and the circular answer ends the loop instead of endless recursion.
KRDerivedColumn KRRegionCommand_SingleMask::derivedColumn() {
    // Only tried: a request that comes back while this row computes is circular.
    std::optional<KRDerivedColumn> answer = lockForDerivedData_.tryRun([this] { return compute(); });
    return answer ? std::move(*answer) : KRDerivedColumn::circularAnswer();
}

KRDerivedColumn KRRegionCommand_SingleMask::compute() {
    if (!parent_) return {};
    const VQBoundingRange x = parent_->xRange().range(), y = parent_->yRange().range();
    const bool xLog = !parent_->axisIsLinear(true), yLog = !parent_->axisIsLinear(false);
    if (!x.couldBeFound || x.isEmpty || !y.couldBeFound || y.isEmpty) return {};
    std::shared_ptr<VQContainerPointCollection2D> list;
    KRCommandLink* chosen = maskPointsCommand_->selectedCommand();
    // list must stay in scope to the end of the method, because collection is a plain pointer into
    // what it holds.
    if (auto* source = dynamic_cast<KRPointListSource*>(chosen)) list = source->pointList();
    const PointCollection2D* collection = list ? list->pointCollectionPointer() : nullptr;
    if (!collection) return {};

    const int32_t type = parent_->regionTypeTag();
    // Ellipticity counts only for the tilted type. Kept at 0 otherwise, it can't make the cached
    // result look outdated when it changes without effect.
    const double f = type == kRegionTilted ? parent_->getEllipticity() : 0;
    const int64_t serial = collection->SerialNumber();
    // The points are fetched even when the cache answers, since their serial number is part of the
    // comparison. Any new input that affects the result must be added both here and to Cache.
    if (const Cache* c = cachedMask_ ? &*cachedMask_ : nullptr;
        c && c->serial == serial && c->xLog == xLog && c->yLog == yLog && c->xmin == x.minR && c->xmax == x.maxR &&
        c->ymin == y.minR && c->ymax == y.maxR && c->f == f && c->type == type)
        return c->returned;

    const std::optional<KRRegionMaskTest> test = KRRegionMaskTest::create(type, f, x, y, xLog, yLog);
    if (!test) return {};
    const KRRegionMaskColumn column = KRRegionMaskColumnFor(*collection, *test);
    KRDerivedColumn result;
    result.values = column.values;
    result.mask = column.mask;
    // Only a finished result is stored; the early returns above leave the previous entry in place,
    // and it serves again if its inputs come back.
    cachedMask_ = Cache{serial, xLog, yLog, x.minR, x.maxR, y.minR, y.maxR, f, type, result};
    return result;
}
