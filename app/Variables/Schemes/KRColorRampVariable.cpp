/*
 * Turns an ordered list of color intervals into a ramp and answers color lookups, column colorings
 * and previews from it. The lines live in a drag controller, which reports list changes back
 * through the delegate methods at the end. The ramp is built on demand and cached, so a change has
 * to clear the cache before it is announced, or clients could read old colors. Undo goes through
 * the document's undo manager, with lines identified by their index. finishConnections creates the
 * drag controller, so it has to run before lines can be added or loaded.
 */
#include "app/Variables/Schemes/KRColorRampVariable.h"

#include <array>
#include <cmath>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Variables/Schemes/KRColorSchemeColors.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

KRColorRampVariable::KRColorRampVariable() : linOrLog_(std::make_shared<KRMenuInputController>(1)) {}

// Something else may keep the drag controller alive longer than this variable. Clearing the
// delegate stops it from calling into a destroyed object.
KRColorRampVariable::~KRColorRampVariable() {
    if (dragController_) dragController_->setDelegate(nullptr);
}

KRColorRampVariable::Ptr KRColorRampVariable::createColorRampFor(KRDocumentLink* document) {
    auto variable = std::make_shared<KRColorRampVariable>();
    // The document goes in first, so that the initial line created by finishConnections belongs to
    // a variable that already has it.
    variable->setDocument(document);
    variable->finishConnections();
    return variable;
}

KRColorRampVariable::Ptr KRColorRampVariable::createFor(KRDocumentLink* document, const PropertyList& propertyList) {
    auto variable = createColorRampFor(document);
    // Filling has to follow creation: fillFromPropertyList skips the saved intervals when there is
    // no drag controller.
    variable->fillFromPropertyList(propertyList);
    return variable;
}

void KRColorRampVariable::finishConnections() {
    KRVariable::finishConnections();
    // A second pass would replace the drag controller and lose the lines in it. The base class
    // part above still runs on each call.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    dragController_ = VQDraggableViewsController::initWithDelegate(this);
    auto line = KRColorRampVariableSingleLine::createNewCommandLineFor(this);
    dragController_->addControllerToEnd(line);
    // Set by hand because adjustView does not run here. adjustView compares against this count to
    // notice when the list grows beyond one line.
    howManyLinesInView_ = 1;
    connectLine(line);
    connectWithName(linOrLog_, "Linear");
    // The sole line must not be removable, the same rule that removeLine and
    // canRemoveEntriesFromController enforce.
    line->disableMinusButton();
}

void KRColorRampVariable::setDocument(KRDocumentLink* document) {
    KRVariable::setDocument(document);
    for (const auto& line : allLines()) line->setDocument(document);
    // Lines are reconnected only when there is a document; a null one just detaches them.
    if (document)
        for (const auto& line : allLines()) connectLine(line);
}

void KRColorRampVariable::establishDependencyConnections() {
    KRVariable::establishDependencyConnections();
    for (const auto& line : allLines()) line->establishDependencyConnections();
}

KRColorRampVariable::Lines KRColorRampVariable::allLines() const {
    return VQEntriesOfType<KRColorRampVariableSingleLine>(dragController_.get());
}

KRColorRampVariableSingleLine::Ptr KRColorRampVariable::lineAt(int64_t index) const {
    return VQEntryOfTypeAt<KRColorRampVariableSingleLine>(dragController_.get(), index);
}

int64_t KRColorRampVariable::indexOfLine(const KRColorRampVariableSingleLine* line) const {
    return VQIndexOfEntry(dragController_.get(), line);
}

void KRColorRampVariable::connectLine(const KRColorRampVariableSingleLine::Ptr& line) {
    line->setParent(this);
    connectAsSupplier(line.get());
}

// Inserts a line behind the given one. A null or unknown line gives the index -1 and so position
// 1, directly below the first line. The minimum keeps this inside the list: with three lines,
// adding after index 1 gives min(2, 3) = 2, and in an empty list the result is min(1, 0) = 0.
KRColorRampVariableSingleLine::Ptr KRColorRampVariable::addLineAfter(const KRColorRampVariableSingleLine* after) {
    if (!dragController_) return nullptr;
    auto line = KRColorRampVariableSingleLine::createNewFor(this);
    const int64_t at = after ? indexOfLine(after) : -1;
    dragController_->insertControllerIntoPositionRecordUndo(line, std::min(at >= 0 ? at + 1 : 1, numberOfLines()),
                                                           true);
    connectLine(line);
    adjustView();
    // The cache is dropped before the announcement, since a client may ask for the ramp while it
    // is being notified.
    clearCache();
    announceChange();
    return line;
}

bool KRColorRampVariable::removeLine(const KRColorRampVariableSingleLine::Ptr& line) {
    if (!dragController_ || !line || indexOfLine(line.get()) < 0) return false;
    // The last line is refused with a message and a beep, so the list keeps at least one interval.
    if (numberOfLines() <= 1) {
        VQMessageCenter::addMessage(std::nullopt);
        platform::Application::beep();
        return false;
    }
    // The removal and its action name are recorded inside one undo stream. All early returns lie
    // above this point, so the start and the end stay paired.
    startingAnUndoStream();
    line->setDocument(nullptr);
    dragController_->removeControllerRecordUndo(line, true);
    adjustView();
    clearCache();
    announceChange();
    setActionName("Remove Color Scheme Line");
    endingAnUndoStream();
    return true;
}

void KRColorRampVariable::moveLineFrom(int32_t from, int32_t to) {
    // Cache, sliders and notification are not handled here but in entriesMoved, the delegate call
    // for moves.
    if (dragController_) dragController_->moveFromTo(from, to);
}

// Brings the views in line with the list. Minus buttons change only when the count reaches or
// leaves one: going from 1 to 3 enables them on all three lines, from 2 to 1 disables the
// remaining one, and from 3 to 2 leaves them alone.
void KRColorRampVariable::adjustView() {
    if (!dragController_) return;
    dragController_->resetViews();
    const int64_t count = numberOfLines();
    if (count != howManyLinesInView_) {
        // The old count is saved before it is overwritten, because the enabling branch below has
        // to know whether the list had just one line.
        const int64_t before = howManyLinesInView_;
        howManyLinesInView_ = count;
        if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
        if (count == 1) {
            for (const auto& line : allLines()) line->disableMinusButton();
        } else if (before == 1) {
            for (const auto& line : allLines()) line->enableMinusButton();
        }
    }
    updateSliderVisibility();
}

void KRColorRampVariable::updateSliderVisibility() {
    const Lines lines = allLines();
    // Only the last line hides its slider. With three lines, indexes 0 and 1 show theirs and index
    // 2 does not.
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->setSliderHidden(i + 1 == lines.size());
}

// Tag 2 selects the logarithmic scale, and any other tag counts as linear.
bool KRColorRampVariable::logarithmic() const { return linOrLog_->whichTagSelected() == 2; }

void KRColorRampVariable::setDefaultColorRecordUndo(const VQColor& color, bool recordUndo) {
    if (color == defaultColor_) return;
    if (recordUndo) {
        if (platform::UndoManager* undo = undoManager()) {
            // The undo action holds a weak reference, so it does not keep the variable alive and
            // does nothing once the variable is gone. Since it passes true again, undoing
            // registers the opposite step, which serves as redo.
            std::weak_ptr<KRDependencyBase> self = weak_from_this();
            VQColor old = defaultColor_;
            undo->registerUndoWithTarget(this, [self, old] {
                if (auto alive = std::dynamic_pointer_cast<KRColorRampVariable>(self.lock()))
                    alive->setDefaultColorRecordUndo(old, true);
            });
        }
    }
    defaultColor_ = color;
    clearCache();
    announceChange();
}

// ---- the ramp ----

void KRColorRampVariable::clearCache() { colorRampUpToDate_ = false; }

// Returns the cached ramp while it is valid; otherwise collects one column per usable interval, in
// list order, and builds a new ramp. Lines with an empty range contribute nothing.
KRColorRamp::Ptr KRColorRampVariable::colorRamp() {
    if (colorRampUpToDate_) return cachedColorRamp_;
    const bool log = logarithmic();
    std::vector<std::array<double, 10>> columns;
    bool translucent = false;
    for (const auto& line : allLines()) {
        VQBoundingRange r = line->valueRange();
        if (r.isEmpty) continue;
        double start = r.minR, end = r.maxR;
        // Bounds are stored as natural logarithms, so 1 to 100 becomes 0 to about 4.605. Zero
        // gives minus infinity and a negative bound gives NaN, so an interval such as 0 to 100 is
        // left out as a whole.
        if (log) {
            end = std::log(end);
            start = std::log(start);
            if (!std::isfinite(start) || !std::isfinite(end)) continue;
        }
        // Slots 0 and 5 hold the two bounds. Slots 1 to 4 and 6 to 9 hold the start and end
        // colors, with alpha last in slots 4 and 9.
        std::array<double, 10> c{};
        c[0] = start;
        line->startColor().getColorComponents(c[1], c[2], c[3], c[4]);
        c[5] = end;
        line->endColor().getColorComponents(c[6], c[7], c[8], c[9]);
        translucent = translucent || c[4] < 1 || c[9] < 1;
        columns.push_back(c);
    }
    // The short form without alpha needs every collected color and the default color to be opaque.
    // A single alpha of 0.5 switches all columns to ten rows, since the array has one row count
    // for the whole ramp.
    const bool eightRows = !translucent && defaultColor_.alpha() == 1;
    const size_t rows = eightRows ? 8 : 10;
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(rows, columns.size());
    double* p = array->mutableDoublePointer();
    for (size_t j = 0; j < columns.size() && p; ++j) {
        const auto& c = columns[j];
        // Columns lie one after another in memory. With eight rows, the column at j = 2 starts at
        // element 16.
        double* out = p + j * rows;
        if (eightRows) {
            // Copies everything but slots 4 and 9, the two alphas.
            const double eight[8] = {c[0], c[1], c[2], c[3], c[5], c[6], c[7], c[8]};
            std::copy(eight, eight + 8, out);
        } else {
            std::copy(c.begin(), c.end(), out);
        }
    }
    // Interval ramps equal only themselves, so a rebuilt ramp always replaces the cached one.
    // Made directly: an array without columns may not keep its row count.
    double fallback[4];
    defaultColor_.getColorComponents(fallback[0], fallback[1], fallback[2], fallback[3]);
    cachedColorRamp_ = std::make_shared<KRColorRampRGBIntervals>(array, !eightRows, fallback, log);
    colorRampUpToDate_ = true;
    return cachedColorRamp_;
}

// Values must be on the same scale as the stored bounds. In logarithmic mode 100 is looked up as
// about 4.605, and zero or negative input goes to the ramp as minus infinity or NaN.
double KRColorRampVariable::lookUp(double value) const { return logarithmic() ? std::log(value) : value; }

// A missing value yields no color at all rather than the default color. The label plays no part in
// the choice.
std::optional<VQColor> KRColorRampVariable::colorForValueLabel(std::optional<double> value,
                                                              const std::optional<std::string>&) {
    KRColorRamp::Ptr ramp = colorRamp();
    if (!ramp || !value) return std::nullopt;
    return ramp->colorForValue(lookUp(*value));
}

// Builds a color list indexed by row number, not by position in rows. Rows that are excluded, out
// of range or not requested keep an unset slot.
std::shared_ptr<KRColorFromList> KRColorRampVariable::coloringBasedOnWhichRowsCountForRows(
    AmbrelColumn* column, const VQIntArrayContainer* rows, int64_t count) {
    KRColorRamp::Ptr ramp = colorRamp();
    if (!ramp || !column || !column->isNumberColumn()) return nullptr;
    // A row number column takes its size from the caller's count, other columns from their own
    // number of entries.
    const int64_t slots = column->isRowNumberColumn() ? count : column->howManyEntries();
    auto values = column->numberVersion();
    auto mask = column->whichAreIncluded();
    auto colors = VQObjectArray<VQColor>::arrayWithLength(uint64_t(std::max<int64_t>(slots, 0)));
    const double* v = values ? values->constDoublePointer() : nullptr;
    const char* in = mask ? mask->constCharPointer() : nullptr;
    // The shortest of the three lengths limits every access. With 10 slots, 8 values and 10 mask
    // entries, rows 0 to 7 can be colored; a missing value or mask array gives 0 and no row is
    // colored.
    const int64_t known = std::min({slots, values ? values->length() : 0, mask ? mask->length() : 0});
    auto color = [&](int64_t r) {
        if (r >= 0 && r < known && v && in && in[r])
            colors->setObjectWithoutLockAtIndex(std::make_shared<VQColor>(ramp->colorForValue(lookUp(v[r]))),
                                                uint64_t(r));
    };
    if (rows) {
        const int32_t* p = rows->constIntPointer();
        for (int64_t j = 0; j < rows->length() && p; ++j) color(p[j]);
    } else {
        for (int64_t r = 0; r < known; ++r) color(r);
    }
    return KRColorFromList::createWithIndices(colors);
}

// Unlike the method above, the result follows the order of rows: entry j belongs to row rows[j]. A
// string column is accepted if it also counts as a number column.
std::shared_ptr<VQFloatArrayContainer> KRColorRampVariable::colorsForColumnWhichRows(AmbrelColumn* column,
                                                                                    const VQIntArrayContainer* rows) {
    KRColorRamp::Ptr ramp = colorRamp();
    if (!ramp || !column || !rows || (column->isStringColumn() && !column->isNumberColumn())) return nullptr;
    auto values = column->numberVersion();
    auto mask = column->whichAreIncluded();
    if (!values || !mask) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    auto list = VQDoubleArrayContainer::createArrayOfLength(uint64_t(rows->length()));
    double* out = list->mutableDoublePointer();
    const int32_t* p = rows->constIntPointer();
    const double* v = values->constDoublePointer();
    for (int64_t j = 0; j < rows->length() && p && out; ++j) {
        const int64_t r = p[j];
        // A row outside the column becomes NaN instead of being skipped, so the later entries stay
        // lined up with their rows.
        out[j] = (r >= 0 && r < values->length() && v) ? lookUp(v[r]) : std::nan("");
    }
    return ramp->colorsForList(list.get());
}

// Samples the ramp evenly with both ends included. For n = 5, k is 4 and the samples lie at 0,
// 1/4, 1/2, 3/4 and 1 of the range. Any n below 3 gives the two end colors, and k is at least 1,
// so the division is defined.
std::vector<VQColor> KRColorRampVariable::representativeColors(int64_t n) {
    KRColorRamp::Ptr ramp = colorRamp();
    const int64_t k = n >= 3 ? n - 1 : 1;
    std::vector<VQColor> colors;
    for (int64_t i = 0; i <= k; ++i) {
        if (!ramp) {
            colors.push_back(VQColor());
            continue;
        }
        // minV and maxV go straight to colorForValue without lookUp, because they are treated as
        // already being on the ramp's scale.
        colors.push_back(ramp->colorForValue(ramp->minV() + double(i) * (ramp->maxV() - ramp->minV()) / double(k)));
    }
    return colors;
}

// Draws the ramp as a strip with one sample per whole unit of width, stretched over the full
// frame. A width of 150.7 gives 150 samples, and a width below 1 gives null.
VQDrawingGroup::Ptr KRColorRampVariable::previewForSize(double width, double height) {
    KRColorRamp::Ptr ramp = colorRamp();
    const int64_t w = int64_t(width);
    if (!ramp || w < 1) return nullptr;
    auto values = VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(w), 1);
    // Dividing by w - 1 puts the last sample exactly on maxV: for w = 5 the steps are 0/4 to 4/4.
    // A single sample uses minV, which avoids dividing by zero.
    for (int64_t i = 0; i < w; ++i)
        values->mutableDoublePointer()[i] =
            ramp->minV() + (w > 1 ? double(i) * (ramp->maxV() - ramp->minV()) / double(w - 1) : 0);
    auto group = VQDrawingGroup::create();
    group->setGroupFrame(VQRect{0, 0, width, height});
    // If no bitmap can be made, the caller still receives the group, with its frame set but
    // nothing added here.
    if (auto bitmap = ramp->colorBitmapFromArray(values.get(), 1))
        if (auto leaf = VQDrawingBitmap::createBitmap(bitmap, VQRect{0, 0, width, height})) group->addObject(leaf);
    return group;
}

// Converts the line colors and the default color together so the ramp stays in one color space,
// then drops the cache. This method itself registers no undo and announces no change; the RGB and
// grayscale versions work the same way.
void KRColorRampVariable::setAllColorsToCMYK() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToCMYK);
    defaultColor_ = KRColorConvertedToCMYK(defaultColor_);
    clearCache();
}
void KRColorRampVariable::setAllColorsToRGB() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToRGB);
    defaultColor_ = KRColorConvertedToRGB(defaultColor_);
    clearCache();
}
void KRColorRampVariable::setAllColorsToGrayscale() {
    for (const auto& line : allLines()) line->convertColors(KRColorConvertedToGrayscale);
    defaultColor_ = KRColorConvertedToGrayscale(defaultColor_);
    clearCache();
}

// ---- property lists ----

PropertyList KRColorRampVariable::propertyList(const PropertyList& context) {
    // The base writes "Name", "Open", "Type", "Locked", "Comment Note" and "Linear".
    PropertyList p = KRVariable::propertyList(context);
    p.set("Default", defaultColor_.propertyList());
    PropertyList intervals = PropertyList::array();
    // The order of the array is the order of the lines, so it carries the layout of the ramp.
    for (const auto& line : allLines()) intervals.push(line->propertyList(context));
    p.set("Intervals", intervals);
    return p;
}

void KRColorRampVariable::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    if (const PropertyList* v = value.get("Default"); v && v->isDictionary()) defaultColor_ = VQColor::fromPropertyList(*v);
    if (const PropertyList* lines = value.get("Intervals"); lines && lines->isArray() && dragController_) {
        // The old lines are detached before the drag controller loads the saved intervals, for
        // which controllerForPropertyList builds new lines.
        for (const auto& line : allLines()) line->setDocument(nullptr);
        dragController_->fillFromPropertyList(*lines);
    }
    adjustView();
    const Lines lines = allLines();
    // adjustView leaves the buttons alone when the count has not changed. Loading one interval
    // over one existing line is such a case, yet the line may be a new object, so its button is
    // disabled here.
    if (lines.size() == 1) lines.front()->disableMinusButton();
    clearCache();
}

// ---- changes ----

void KRColorRampVariable::announceChange() {
    // With no clients to notify, the version number is still advanced.
    if (hasClients()) thisControllerChanged();
    else updateVersionNumber();
}

void KRColorRampVariable::entryChanged(KRDependencyBase*) {
    clearCache();
    announceChange();
}

void KRColorRampVariable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Clearing comes first, so that a client reached by the base call gets a rebuilt ramp if it
    // asks for colors.
    clearCache();
    KRVariable::entryChangedAlreadySentFor(supplier, visited);
}

// ---- undo ----

void KRColorRampVariable::recordUndoForLine(KRColorRampVariableSingleLine& line, const std::string& operation,
                                            const PropertyList& data) {
    platform::UndoManager* undo = undoManager();
    // The line is recorded by index, since the object may have been replaced by the time the undo
    // runs. Undo steps run newest first, so the index fits again provided that later list changes
    // were recorded too. A line that is not in the list records nothing.
    const int64_t at = indexOfLine(&line);
    if (!undo || at < 0) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Which Line", PropertyList::integer(at));
    record.set("Data", data);
    record.set("Selector", PropertyList::string(operation));
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, record] {
        if (auto alive = std::dynamic_pointer_cast<KRColorRampVariable>(self.lock())) alive->undoInsideLine(record);
    });
}

void KRColorRampVariable::undoInsideLine(const PropertyList& record) {
    const PropertyList* which = record.get("Which Line");
    const PropertyList* selector = record.get("Selector");
    const PropertyList* data = record.get("Data");
    if (!which || !selector || !selector->isString()) return;
    auto line = lineAt(which->asInteger());
    // The stored index may no longer point to a line. The undo step then ends with a message and
    // changes nothing.
    if (!line) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    line->performOperation(selector->asString(), data ? *data : PropertyList());
    clearCache();
}

bool KRColorRampVariable::answers(KROwnerQuestion question) const {
    switch (question) {
    case KROwnerQuestion::RecordUndo:
    case KROwnerQuestion::UndoStream:
    case KROwnerQuestion::IsUndoing:
    case KROwnerQuestion::UndoManager:
    case KROwnerQuestion::AllowInteractiveChange:
    case KROwnerQuestion::InsideVariable: return true;
    default: return KRVariable::answers(question);
    }
}

void KRColorRampVariable::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                        const PropertyList& argument) {
    platform::UndoManager* undo = undoManager();
    // Only the scale menu is handled here; undo for other targets belongs to the base class.
    if (&target != linOrLog_.get()) {
        KRVariable::recordUndoFor(target, operation, argument);
        return;
    }
    if (!undo) return;
    // The operation is replayed on the menu itself, through a weak reference that lets it be
    // destroyed while the undo step still exists.
    std::weak_ptr<KRInputController> input = linOrLog_;
    undo->registerUndoWithTarget(this, [input, operation, argument] {
        if (auto alive = input.lock()) alive->performOperation(operation, argument);
    });
}

// The undo methods from here on rely on the document. Without one, the questions answer false,
// undoManager returns null and the stream calls do nothing.
bool KRColorRampVariable::hasStartedAnUndoStream() {
    KRDocumentLink* d = document();
    return d && d->hasStartedAnUndoStream();
}
void KRColorRampVariable::startingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->startingAnUndoStream();
}
void KRColorRampVariable::endingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->endingAnUndoStream();
}
bool KRColorRampVariable::isUndoing() {
    KRDocumentLink* d = document();
    return d && d->isUndoing();
}
platform::UndoManager* KRColorRampVariable::undoManager() {
    KRDocumentLink* d = document();
    return d ? d->documentUndoManager() : nullptr;
}
bool KRColorRampVariable::allowInteractiveChange() {
    KRDocumentLink* d = document();
    // Editing needs a document that can be written to and a variable that is not locked.
    return d && !d->isReadOnly() && !isLocked();
}


// ---- the line list's delegate ----

bool KRColorRampVariable::answersListOperation(VQListDelegateOperation operation) const {
    // Keep this list in step with the delegate methods below, because an operation left out is
    // reported as not handled.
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

VQEntryPtr KRColorRampVariable::controllerForPropertyList(VQDraggableViewsController&,
                                                          const VQEntryDescription& description) {
    auto line = KRColorRampVariableSingleLine::createNewFor(this);
    // Reads what the line's propertyList wrote, and does so before connectLine ties the line to
    // this variable.
    line->fillFromPropertyList(description.plist);
    connectLine(line);
    return line;
}

void KRColorRampVariable::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRColorRampVariableSingleLine>(entry)) line->setDocument(nullptr);
}

void KRColorRampVariable::entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                  VQDraggableViewsController&, bool created) {
    adjustView();
    clearCache();
    // Entries that were not newly created need only the view and cache updates. New ones are
    // connected first and then resolve their dependencies, and a single announcement after the
    // loop covers them all.
    if (!created) return;
    for (const auto& entry : entries)
        if (auto line = std::dynamic_pointer_cast<KRColorRampVariableSingleLine>(entry)) {
            connectLine(line);
            line->establishDependencyConnections();
        }
    announceChange();
}

void KRColorRampVariable::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    adjustView();
    clearCache();
    announceChange();
}

void KRColorRampVariable::entriesMoved(VQDraggableViewsController&) {
    clearCache();
    // A move keeps the count but can change which line is last, so the sliders are refreshed
    // without the rest of adjustView.
    updateSliderVisibility();
    announceChange();
}

void KRColorRampVariable::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRColorRampVariableSingleLine>(entry)) {
        // A line returning to the list may have lost its document on removal, so it is set again
        // before connecting.
        line->setDocument(document());
        connectLine(line);
    }
    clearCache();
    updateSliderVisibility();
    announceChange();
}

bool KRColorRampVariable::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                         VQDraggableViewsController& controller) {
    // The strict comparison leaves at least one line: out of three, two may go but not all three.
    return int64_t(entries.size()) < controller.numberOfControllers();
}

void KRColorRampVariable::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                              const VQListUndoArgument& argument) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    // Action and argument are copied into the closure, so they outlast this call. The weak
    // reference and the dragController_ test make the step do nothing once either object is gone.
    undo->registerUndoWithTarget(this, [self, action, argument] {
        auto alive = std::dynamic_pointer_cast<KRColorRampVariable>(self.lock());
        if (alive && alive->dragController_) alive->dragController_->performListAction(action, argument);
    });
}

// Changes made during one user action are bracketed in a single undo stream, which the matching
// end call below closes.
void KRColorRampVariable::userActionStartedForDragController(VQDraggableViewsController&) { startingAnUndoStream(); }
void KRColorRampVariable::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
