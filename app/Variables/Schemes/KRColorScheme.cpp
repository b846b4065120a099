/*
 * Keeps an ordered list of colour lines under one shared opacity and hands the colours out as
 * vectors, a float array, titled entries or a tiled preview. The lines live in a draggable list
 * whose delegate is the scheme, and each is also a supplier of it. Edits to a line therefore
 * arrive through entryChanged(), and edits to the list through the delegate callbacks. Both routes
 * clear the caches before they announce, so clients that ask again get new colours.
 * finishConnections() has to run before there are any lines, and undo steps go to the document's
 * undo manager.
 */
#include "app/Variables/Schemes/KRColorScheme.h"

#include <cmath>
#include <cstdio>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/Variables/Schemes/KRColorSchemeColors.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

// Opacity starts at full. The line list is not made here but in finishConnections(), so until then
// dragController_ is null and several methods check for it.
KRColorScheme::KRColorScheme() : transparencySlider_(std::make_shared<KRNumberInputController>("1")) {}

KRColorScheme::~KRColorScheme() {
    // The picker and the list both point back at this scheme. Cutting those links first keeps them
    // from calling into an object that is being destroyed.
    if (colorSchemePicker_) colorSchemePicker_->setController(nullptr);
    if (dragController_) dragController_->setDelegate(nullptr);
}

KRColorScheme::Ptr KRColorScheme::createColorSchemeFor(KRDocumentLink* document) {
    auto scheme = std::make_shared<KRColorScheme>();
    // The document is set before the connections are made, so the first line is created for a
    // scheme that already has one.
    scheme->setDocument(document);
    scheme->finishConnections();
    return scheme;
}

KRColorScheme::Ptr KRColorScheme::createFor(KRDocumentLink* document, const PropertyList& propertyList) {
    auto scheme = createColorSchemeFor(document);
    // Must follow the creation above: the lines in the property list are read only if the list
    // controller exists.
    scheme->fillFromPropertyList(propertyList);
    return scheme;
}

std::string KRColorScheme::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<0x" + std::string(address) + "> Color Scheme entry \"" + name() + "\"";
}

void KRColorScheme::finishConnections() {
    // A second call reaches only the base. Without this guard it would make a new list controller
    // and lose the lines already there.
    if (connectionsFinished_) {
        KRVariable::finishConnections();
        return;
    }
    connectionsFinished_ = true;
    KRVariable::finishConnections();
    connectWithName(transparencySlider_, "Transparency");
    dragController_ = VQDraggableViewsController::initWithDelegate(this);
    auto line = KRColorSchemeSingleLine::createNewCommandLineFor(this);
    dragController_->addControllerToEnd(line);
    // Set by hand to match the one line just added, so that adjustView() does not take it for a
    // change in number.
    howManyLinesInView_ = 1;
    dragController_->resetViews();
    connectLine(line);
    // A scheme keeps at least one line, so a sole line cannot offer its own removal.
    line->disableMinusButton();
}

void KRColorScheme::setDocument(KRDocumentLink* document) {
    if (KRDocumentLink* old = KRVariable::document(); old && old != document) {
        // The selection listener would go here; the document keeps no other link to us.
    }
    KRVariable::setDocument(document);
    // createColorSchemeFor() comes here before the list exists, so allLines() must accept a null
    // controller and give nothing. A null document is passed on to the lines as well, but they are
    // connected only to a real one.
    for (const auto& line : allLines()) line->setDocument(document);
    if (document)
        for (const auto& line : allLines()) connectLine(line);
}

void KRColorScheme::establishDependencyConnections() {
    KRVariable::establishDependencyConnections();
    for (const auto& line : allLines()) line->establishDependencyConnections();
}

// ---- lines ----

KRColorScheme::Lines KRColorScheme::allLines() const {
    return VQEntriesOfType<KRColorSchemeSingleLine>(dragController_.get());
}

KRColorSchemeSingleLine::Ptr KRColorScheme::lineAt(int64_t index) const {
    return VQEntryOfTypeAt<KRColorSchemeSingleLine>(dragController_.get(), index);
}

int64_t KRColorScheme::indexOfLine(const KRColorSchemeSingleLine* line) const {
    return VQIndexOfEntry(dragController_.get(), line);
}

void KRColorScheme::connectLine(const KRColorSchemeSingleLine::Ptr& line) {
    // The parent is set before the link is made, so a line that reports a change already knows its
    // scheme. Lines that were connected before may come through here again.
    line->setParent(this);
    connectAsSupplier(line.get());
}

KRColorSchemeSingleLine::Ptr KRColorScheme::addLineAfter(const KRColorSchemeSingleLine* after) {
    if (!dragController_) return nullptr;
    auto line = KRColorSchemeSingleLine::createNewFor(this);
    const int64_t at = after ? indexOfLine(after) : -1;
    // The new line goes directly below the given one: after index 2 it lands at 3. With no line
    // given, or one that is not in the list, it goes to index 1, just under the first.
    dragController_->insertControllerIntoPositionRecordUndo(line, at >= 0 ? at + 1 : 1, true);
    dragController_->resetViews();
    connectLine(line);
    adjustView();
    clearCache();
    announceChange();
    return line;
}

bool KRColorScheme::removeLine(const KRColorSchemeSingleLine::Ptr& line) {
    // Also refuses a line that belongs to another scheme or has already been removed.
    if (!dragController_ || !line || indexOfLine(line.get()) < 0) return false;
    // The last line stays; the beep is the only sign the user gets.
    if (dragController_->numberOfControllers() <= 1) {
        platform::Application::beep();
        return false;
    }
    startingAnUndoStream();
    // The line gives up its document before it leaves the list. If undo puts it back,
    // addedEntryToController() gives it the document again.
    line->setDocument(nullptr);
    dragController_->removeControllerRecordUndo(line, true);
    adjustView();
    dragController_->resetViews();
    clearCache();
    announceChange();
    // The name is set while the stream is still open, so it belongs to the same undo step as the
    // removal.
    setActionName("Remove Color Scheme Line");
    endingAnUndoStream();
    return true;
}

void KRColorScheme::moveLineFrom(int32_t from, int32_t to) {
    // Clears no cache itself; that is the work of entriesMoved().
    if (dragController_) dragController_->moveFromTo(from, to);
}

void KRColorScheme::clearCache() {
    // All three are dropped together, so a stored result, its serial number and the float array
    // cannot come from different states of the lines.
    cachedColorResult_.reset();
    cachedSerialNumber_ = -1;
    cachedColorArray_.reset();
}

void KRColorScheme::adjustView() {
    if (!dragController_) return;
    dragController_->resetViews();
    const int64_t count = dragController_->numberOfControllers();
    // The rest is needed only when the number of lines has changed since the last call.
    if (count == howManyLinesInView_) return;
    const int64_t before = howManyLinesInView_;
    howManyLinesInView_ = count;
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    // Minus buttons change only when the count reaches or leaves one. Going from 2 lines to 1
    // disables the button, going from 1 to 2 enables both, and going from 3 to 2 touches none.
    if (count == 1) {
        for (const auto& line : allLines()) line->disableMinusButton();
    } else if (before == 1) {
        for (const auto& line : allLines()) line->enableMinusButton();
    }
}

// ---- opacity ----

double KRColorScheme::globalAlpha() {
    std::optional<double> n = transparencySlider_->number();
    // An empty, unreadable or infinite entry counts as fully opaque. Otherwise the number is held
    // between 0 and 1, so 1.7 gives 1 and -0.2 gives 0.
    if (!n || !std::isfinite(*n)) return 1;
    return std::clamp(*n, 0.0, 1.0);
}

VQColor KRColorScheme::withOpacity(const VQColor& color) { return KRColorWithAlphaFactor(color, globalAlpha()); }

double KRColorScheme::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                         double proposed) {
    // Rounds the slider to hundredths: 0.337 becomes 0.34. The range plays no part here.
    return std::round(proposed * 100) / 100;
}

// ---- property lists ----

PropertyList KRColorScheme::propertyList(const PropertyList& context) {
    // The base writes "Name", "Open", "Type", "Locked", "Comment Note" and "Transparency".
    PropertyList p = KRVariable::propertyList(context);
    PropertyList lines = PropertyList::array();
    // Lines are written in list order, which is also the order in which the colours are used.
    for (const auto& line : allLines()) lines.push(line->propertyList(context));
    p.set("Lines", lines);
    return p;
}

void KRColorScheme::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    if (const PropertyList* lines = value.get("Lines"); lines && lines->isArray() && dragController_) {
        // The present lines let go of their document before the list is refilled, so that none
        // dropped by the refill stays tied to it.
        for (const auto& line : allLines()) line->setDocument(nullptr);
        dragController_->fillFromPropertyList(*lines);
    }
    adjustView();
    clearCache();
    const Lines lines = allLines();
    // adjustView() returns early if there was one line before and there is one now, which would
    // leave the new line's minus button as it was made. This sets it in that case too.
    if (lines.size() == 1) lines.front()->disableMinusButton();
}

// ---- changes ----

void KRColorScheme::announceChange() {
    // With no clients there is nobody to notify, but the version number still moves on to mark the
    // change.
    if (hasClients()) thisControllerChanged();
    else updateVersionNumber();
}

// The supplier is ignored on purpose of the cache: a line and the opacity input both affect the
// stored colours, so either one clears everything.
void KRColorScheme::entryChanged(KRDependencyBase*) {
    clearCache();
    announceChange();
}

void KRColorScheme::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Cleared before the base passes the news along, since a client may ask for colours during
    // that call.
    clearCache();
    KRVariable::entryChangedAlreadySentFor(supplier, visited);
}

void KRColorScheme::setAllColorsToCMYK() {
    // Converts each line in place and drops the caches; this method itself opens no undo stream
    // and announces nothing. The two below work the same way.
    for (const auto& line : allLines()) line->setAllColorsToCMYK();
    clearCache();
}
void KRColorScheme::setAllColorsToRGB() {
    for (const auto& line : allLines()) line->setAllColorsToRGB();
    clearCache();
}
void KRColorScheme::setAllColorsToGrayscale() {
    for (const auto& line : allLines()) line->setAllColorsToGrayscale();
    clearCache();
}

// ---- colours for others ----

std::vector<VQColor> KRColorScheme::lineColors(bool applyOpacity) {
    std::vector<VQColor> colors;
    // The opacity is read once for the whole list; a factor of 1 stands for leaving it out.
    const double alpha = applyOpacity ? globalAlpha() : 1;
    for (const auto& line : allLines()) colors.push_back(KRColorWithAlphaFactor(line->colorValue(), alpha));
    return colors;
}

std::vector<VQColor> KRColorScheme::colors() { return lineColors(true); }

std::vector<VQColor> KRColorScheme::representativeColors(int64_t count) {
    std::vector<VQColor> all = colors(), result;
    // An empty list returns here, which also protects the remainder below from dividing by zero.
    if (all.empty()) return result;
    // Repeats the colours in order when more are wanted than there are lines: three lines and a
    // count of 5 give A, B, C, A, B. A count of zero or less gives an empty result.
    for (int64_t i = 0; i < count; ++i) result.push_back(all[size_t(i) % all.size()]);
    return result;
}

std::shared_ptr<VQFloatArrayContainer> KRColorScheme::colorArray() {
    // Callers share the stored array itself, so one that writes into it changes what the others
    // read until clearCache().
    if (cachedColorArray_) return cachedColorArray_;
    const std::vector<VQColor> all = colors();
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(4, int64_t(all.size()));
    float* p = array->mutableFloatPointer();
    for (size_t i = 0; i < all.size() && p; ++i) {
        double c[4];
        all[i].getColorComponents(c[0], c[1], c[2], c[3]);
        // Each colour takes four floats in a row, in the order getColorComponents() gives them,
        // with the opacity already applied. Colour 2 fills elements 8 to 11.
        for (int k = 0; k < 4; ++k) p[4 * i + size_t(k)] = float(c[k]);
    }
    cachedColorArray_ = array;
    return array;
}

std::vector<KRColorSchemeColorAndTitle> KRColorScheme::colorsAndTitles() {
    std::vector<KRColorSchemeColorAndTitle> result;
    const double alpha = globalAlpha();
    for (const auto& line : allLines()) {
        std::string title = line->titleValue();
        // Untitled lines are skipped, so positions in the result need not match those in the list.
        // The line pointer is included for that reason; it does not own the line.
        if (title.empty()) continue;
        result.push_back({KRColorWithAlphaFactor(line->colorValue(), alpha), title, line.get()});
    }
    return result;
}

// ---- preview ----

VQDrawingGroup::Ptr KRColorScheme::tileGroup(const std::vector<VQColor>& colors, const VQRect& frame) {
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(frame);
    const double n = double(colors.size());
    if (colors.empty()) return group;
    // Tiles are square when they fit and otherwise share the width in whole units. In a frame 100
    // wide and 16 high, 4 colours give tiles 16 wide, while 10 would need 160 and get 10 each.
    double w = frame.height;
    if (w * n > frame.width) w = std::floor(frame.width / n);
    for (size_t i = 0; i < colors.size(); ++i) {
        // A fully transparent colour draws no tile but keeps its place, because the position comes
        // from the index.
        if (colors[i].alpha() == 0) continue;
        if (auto tile = VQDrawingPathRectangle::createWithRect(VQRect{frame.x + double(i) * w, frame.y, w, frame.height})) {
            tile->setStyle(VQDrawingStyleCurve::fillWithColor(colors[i]));
            group->addObject(tile);
        }
    }
    if (auto outline = VQDrawingPathRectangle::createWithRect(
            VQRect{frame.x + 0.5, frame.y + 0.5, n * w - 1, frame.height - 1})) {
        outline->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
        group->addObject(outline);
    }
    return group;
}

VQDrawingGroup::Ptr KRColorScheme::previewForSize(double width, double height) {
    // Leaves a margin of 1 at the sides and 2 above and below, so a 100 by 20 preview draws in 98
    // by 16.
    return tileGroup(colors(), VQRect{1, 2, width - 2, height - 4});
}

// ---- palette picker ----

KRColorSchemePicker& KRColorScheme::colorSchemePicker() {
    // Made on first request and kept; the destructor cuts its link back to this scheme.
    if (!colorSchemePicker_) colorSchemePicker_ = KRColorSchemePicker::pickerWithDelegate(this);
    return *colorSchemePicker_;
}

int64_t KRColorScheme::howManyColorsToPick(KRColorSchemePicker&) { return numberOfLines(); }

void KRColorScheme::pickedColorSchemeFromPicker(const std::vector<VQColor>& picked, KRColorSchemePicker&) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    const Lines lines = allLines();
    // Stops at the shorter of the two lists. With 5 lines and 3 picked colours, the last 2 lines
    // keep theirs, and surplus picked colours are ignored. Each change records undo, and the open
    // stream joins them into one step.
    for (size_t i = 0; i < std::min(lines.size(), picked.size()); ++i) lines[i]->setColorRecordUndo(picked[i], true);
    clearCache();
    setActionName("Change Color Scheme");
    endingAnUndoStream();
}

std::optional<std::pair<VQColor, VQColor>> KRColorScheme::colorPickerColorRange(KRColorSchemePicker&) {
    const Lines lines = allLines();
    if (lines.empty()) return std::nullopt;
    // The ends are the first and last lines' own colours, without the scheme's opacity.
    return std::make_pair(lines.front()->colorValue(), lines.back()->colorValue());
}

std::optional<std::vector<VQColor>> KRColorScheme::currentColorList(KRColorSchemePicker&) { return colors(); }

// ---- undo ----

void KRColorScheme::recordUndoForLine(KRColorSchemeSingleLine& line, const std::string& operation,
                                      const PropertyList& data) {
    platform::UndoManager* undo = undoManager();
    // The record names the line by position, not by pointer. Undo steps are replayed in reverse
    // order, so by then the list is back in the order the position refers to.
    const int64_t at = indexOfLine(&line);
    if (!undo || at < 0) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Which Line", PropertyList::integer(at));
    record.set("Data", data);
    record.set("Selector", PropertyList::string(operation));
    // A weak reference, so a step waiting in the undo manager neither keeps the scheme alive nor
    // runs on one that is gone.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, record] {
        if (auto alive = std::dynamic_pointer_cast<KRColorScheme>(self.lock())) alive->undoInsideLine(record);
    });
}

void KRColorScheme::undoInsideLine(const PropertyList& record) {
    const PropertyList* which = record.get("Which Line");
    const PropertyList* selector = record.get("Selector");
    const PropertyList* data = record.get("Data");
    if (!which || !selector || !selector->isString()) return;
    // The position is looked up again at replay, and if no line is there the step does nothing.
    // Missing data is passed on as an empty property list.
    auto line = lineAt(which->asInteger());
    if (!line) return;
    line->performOperation(selector->asString(), data ? *data : PropertyList());
    clearCache();
}

bool KRColorScheme::hasStartedAnUndoStream() {
    KRDocumentLink* d = document();
    return d && d->hasStartedAnUndoStream();
}
void KRColorScheme::startingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->startingAnUndoStream();
}
void KRColorScheme::endingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->endingAnUndoStream();
}
bool KRColorScheme::isUndoing() {
    KRDocumentLink* d = document();
    return d && d->isUndoing();
}
platform::UndoManager* KRColorScheme::undoManager() {
    KRDocumentLink* d = document();
    return d ? d->documentUndoManager() : nullptr;
}
bool KRColorScheme::allowInteractiveChange() {
    KRDocumentLink* d = document();
    // Changes need all three: a document, permission to write to it, and an unlocked scheme. A
    // scheme without a document is not editable.
    return d && !d->isReadOnly() && !isLocked();
}

bool KRColorScheme::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::RecordUndo:
    case KROwnerQuestion::UndoStream:
    case KROwnerQuestion::IsUndoing:
    case KROwnerQuestion::UndoManager:
    case KROwnerQuestion::AllowInteractiveChange:
    case KROwnerQuestion::InsideVariable:
    case KROwnerQuestion::RangeOfSlider:
    case KROwnerQuestion::ValueForSlider: return true;
    // Questions not listed here are left to the base, so its own answers still count.
    default: return KRVariable::answers(question);
    }
}

void KRColorScheme::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                  const PropertyList& argument) {
    // The opacity input's own steps: replayed on the input directly.
    platform::UndoManager* undo = undoManager();
    // Only the opacity input is handled here; steps of other targets go to the base.
    if (&target != transparencySlider_.get()) {
        KRVariable::recordUndoFor(target, operation, argument);
        return;
    }
    if (!undo) return;
    // Holds the input rather than the scheme, because the operation is replayed on the input
    // itself. If the input is gone, the step does nothing.
    std::weak_ptr<KRInputController> input = transparencySlider_;
    undo->registerUndoWithTarget(this, [input, operation, argument] {
        if (auto alive = input.lock()) alive->performOperation(operation, argument);
    });
}

// ---- the line list's delegate ----

bool KRColorScheme::answersListOperation(VQListDelegateOperation operation) const {
    switch (operation) {
    case VQListDelegateOperation::EntriesWereAddedCreated:
    case VQListDelegateOperation::AddedEntry:
    case VQListDelegateOperation::EntriesWereRemoved:
    case VQListDelegateOperation::EntriesMoved:
    case VQListDelegateOperation::AllowChange:
    case VQListDelegateOperation::CanRemoveEntries:
    case VQListDelegateOperation::UndoForDragController:
    case VQListDelegateOperation::UserActionStarted:
    case VQListDelegateOperation::UserActionEnded: return true;
    default: return false;
    }
}

VQEntryPtr KRColorScheme::controllerForPropertyList(VQDraggableViewsController&,
                                                    const VQEntryDescription& description) {
    auto line = KRColorSchemeSingleLine::createNewFor(this);
    // The line is filled before connectLine(), so loading its values does not depend on its link
    // to the scheme.
    line->fillFromPropertyList(description.plist);
    connectLine(line);
    return line;
}

void KRColorScheme::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRColorSchemeSingleLine>(entry)) line->setDocument(nullptr);
}

void KRColorScheme::entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                            VQDraggableViewsController&, bool created) {
    adjustView();
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    clearCache();
    // Newly created lines still need their links and dependencies, and clients must hear of them.
    // Other additions only refresh the view and the caches here.
    if (created) {
        for (const auto& entry : entries)
            if (auto line = std::dynamic_pointer_cast<KRColorSchemeSingleLine>(entry)) {
                connectLine(line);
                // Comes after connectLine(), so the line has its parent when its dependencies are
                // set up.
                line->establishDependencyConnections();
            }
        announceChange();
    }
}

void KRColorScheme::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    adjustView();
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    // The caches are cleared before the announcement, so a client that reads the colours in
    // response does not get the removed line's.
    clearCache();
    announceChange();
}

void KRColorScheme::entriesMoved(VQDraggableViewsController&) {
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    // The colours follow the order of the lines, so a move changes the results although no line
    // has changed. The count is the same, so adjustView() is not needed.
    clearCache();
    announceChange();
}

void KRColorScheme::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // A line put back by undo comes without its document and links.
    if (auto line = std::dynamic_pointer_cast<KRColorSchemeSingleLine>(entry)) {
        // Puts back the document that removeLine() took away, before the line is connected again.
        line->setDocument(document());
        connectLine(line);
    }
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    clearCache();
    announceChange();
}

bool KRColorScheme::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                   VQDraggableViewsController& controller) {
    if (isLocked()) return false;
    // At least one line must remain: of 3 lines, 2 may be removed together but not all 3.
    return int64_t(entries.size()) < controller.numberOfControllers();
}

void KRColorScheme::undoForDragControllerActionArgument(VQDraggableViewsController& controller,
                                                        const std::string& action,
                                                        const VQListUndoArgument& argument) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, action, argument] {
        auto alive = std::dynamic_pointer_cast<KRColorScheme>(self.lock());
        // Replays on the scheme's own list, reached through the weak reference, and not on the
        // controller passed in. That way the step holds no pointer to a list that may have gone.
        if (alive && alive->dragController_) alive->dragController_->performListAction(action, argument);
    });
}

// Opens the stream that userActionEndedForDragController() closes, so everything one drag action
// does to the list is undone in one step. The two calls must stay paired.
void KRColorScheme::userActionStartedForDragController(VQDraggableViewsController&) { startingAnUndoStream(); }
void KRColorScheme::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
