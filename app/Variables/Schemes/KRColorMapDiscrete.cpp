/*
 * Turns an ordered list of lines, each with a separating value and a colour, into a ramp of colour
 * bands, with a separate first line for everything below the lowest value. The lines live in a
 * draggable list that calls back into the map as its delegate, and each line is also connected as
 * a supplier. List changes and line edits both end in clearCache, so that colorRamp builds anew
 * when next asked. Undo steps go to the document's undo manager and address a line by its
 * position, with -1 for the first line.
 */
#include "app/Variables/Schemes/KRColorMapDiscrete.h"

#include <cmath>
#include <limits>

#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "app/Variables/Schemes/KRColorSchemeSuggestions.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

KRColorRamp::Ptr KRColorMap::colorRamp() {
    VQMessageCenter::addMessage(std::nullopt);
    return nullptr;
}

KRColorMapDiscrete::~KRColorMapDiscrete() {
    // The list holds this map as its delegate, so it is detached first; otherwise taking the list
    // apart could call back into a map that is being destroyed.
    if (dragController_) dragController_->setDelegate(nullptr);
}

KRColorMapDiscrete::Ptr KRColorMapDiscrete::createColorMapDiscreteFor(KRDocumentLink* document) {
    auto map = std::make_shared<KRColorMapDiscrete>();
    // The document is set before finishConnections makes the list and the first line, so the first
    // line is created with the map already in its document.
    map->setDocument(document);
    map->finishConnections();
    return map;
}

KRColorMapDiscrete::Ptr KRColorMapDiscrete::createFor(KRDocumentLink* document, const PropertyList& propertyList) {
    auto map = createColorMapDiscreteFor(document);
    map->fillFromPropertyList(propertyList);
    return map;
}

void KRColorMapDiscrete::finishConnections() {
    KRColorMap::finishConnections();
    // A second pass would replace the list and the first line, and lose the user's lines.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    dragController_ = VQDraggableViewsController::initWithDelegate(this);
    // The lowest band: no value; black with an empty title until the user picks.
    firstLine_ = KRColorMapDiscreteSingleLine::createNewFor(this, false);
    firstLine_->setColorRecordUndo(VQColor::rgb(0, 0, 0), false);
    connectAsSupplier(firstLine_.get());
}

void KRColorMapDiscrete::setDocument(KRDocumentLink* document) {
    KRColorMap::setDocument(document);
    for (const auto& line : allLines()) line->setDocument(document);
    // With a document, the lines are connected as suppliers again, so that a change in one of them
    // reaches the map.
    if (document) {
        if (firstLine_) {
            firstLine_->setDocument(document);
            connectAsSupplier(firstLine_.get());
        }
        for (const auto& line : allLines()) connectLine(line);
    }
}

void KRColorMapDiscrete::establishDependencyConnections() {
    KRColorMap::establishDependencyConnections();
    if (firstLine_) firstLine_->establishDependencyConnections();
    for (const auto& line : allLines()) line->establishDependencyConnections();
}

KRColorMapDiscrete::Lines KRColorMapDiscrete::allLines() const {
    return VQEntriesOfType<KRColorMapDiscreteSingleLine>(dragController_.get());
}

// The counterpart of indexOfLine: -1 gives the first line, 0 and up the entries of the list.
KRColorMapDiscreteSingleLine::Ptr KRColorMapDiscrete::lineAt(int64_t index) const {
    if (index == -1) return firstLine_;
    return VQEntryOfTypeAt<KRColorMapDiscreteSingleLine>(dragController_.get(), index);
}

// Answers -1 for the first line, the list position for an entry, and -2 for a null or foreign
// line. Callers depend on the difference: removeLine refuses anything below 0, recordUndoForLine
// only what is below -1.
int64_t KRColorMapDiscrete::indexOfLine(const KRColorMapDiscreteSingleLine* line) const {
    if (line && line == firstLine_.get()) return -1;
    if (!dragController_ || !line) return -2;
    const int64_t i = dragController_->indexOfController(line);
    return i == VQDraggableViewsController::kNotFound ? -2 : i;
}

void KRColorMapDiscrete::connectLine(const KRColorMapDiscreteSingleLine::Ptr& line) {
    line->setParent(this);
    connectAsSupplier(line.get());
}

// The new line goes right below the given one: after entry 2 it gets position 3. Without a given
// line it goes to position 1, below the top entry.
KRColorMapDiscreteSingleLine::Ptr KRColorMapDiscrete::addLineAfter(const KRColorMapDiscreteSingleLine* after) {
    if (!dragController_) return nullptr;
    startingAnUndoStream();
    auto line = KRColorMapDiscreteSingleLine::createNewFor(this);
    int64_t at = 1;
    if (after) {
        const int64_t i = indexOfLine(after);
        at = i >= 0 ? i + 1 : 0;  // the first line's plus button inserts at the top
    }
    // The limit keeps the position inside the list: with no entries, the default of 1 becomes 0.
    dragController_->insertControllerIntoPositionRecordUndo(line, std::min(at, numberOfLines()), true);
    connectLine(line);
    dragController_->resetViews();
    clearCache();
    announceChange();
    setActionName("Add Color Map Line");
    endingAnUndoStream();
    return line;
}

bool KRColorMapDiscrete::removeLine(const KRColorMapDiscreteSingleLine::Ptr& line) {
    // The first line has index -1 and so can't be removed here.
    if (!dragController_ || !line || indexOfLine(line.get()) < 0) return false;
    // At least one entry always stays; an attempt to remove the last one only beeps and reports.
    if (numberOfLines() <= 1) {
        VQMessageCenter::addMessage(std::nullopt);
        platform::Application::beep();
        return false;
    }
    startingAnUndoStream();
    line->setDocument(nullptr);
    dragController_->removeControllerRecordUndo(line, true);
    dragController_->resetViews();
    clearCache();
    announceChange();
    setActionName("Remove Color Map Line");
    endingAnUndoStream();
    return true;
}

void KRColorMapDiscrete::moveLineFrom(int32_t from, int32_t to) {
    if (dragController_) dragController_->moveFromTo(from, to);
}

std::vector<VQColor> KRColorMapDiscrete::colors() const {
    std::vector<VQColor> c;
    if (firstLine_) c.push_back(firstLine_->colorValue());
    for (const auto& line : allLines()) c.push_back(line->colorValue());
    return c;
}

// Walks the lines in list order and keeps the values strictly increasing, with always one colour
// more than values. With entries 1 red, 5 green, 5 blue, 3 white, the values are 1 and 5 and the
// colours are the first line's, red and blue: the second 5 replaces green, and 3 is skipped
// because it lies below 5. The result is shared by all callers until clearCache.
KRColorRamp::Ptr KRColorMapDiscrete::colorRamp() {
    if (cachedResult_) return cachedResult_;
    std::vector<VQColor> colorList{firstLine_ ? firstLine_->colorValue() : VQColor()};
    std::vector<double> values;
    // Below any finite number, so the first usable line always opens a band.
    double last = -std::numeric_limits<double>::infinity();
    for (const auto& line : allLines()) {
        std::optional<double> number = line->value() ? line->value()->number() : std::nullopt;
        // A line whose value is empty or not finite gives no band, and its colour is left out too.
        if (!number || !std::isfinite(*number)) continue;
        if (*number == last) {
            colorList.back() = line->colorValue();
        } else if (*number > last) {
            values.push_back(*number);
            colorList.push_back(line->colorValue());
            last = *number;
        }
    }
    auto container = VQDoubleArrayContainer::createArrayOfLength(values.size());
    std::copy(values.begin(), values.end(), container->mutableDoublePointer());
    cachedResult_ = KRColorMapDiscreteColors::createWithColors(colorList, container);
    return cachedResult_;
}

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double x) { return std::round(x); }

} // namespace

// Offers powers of ten for a wide positive range, then even strides that cut the span into a
// handful of bands. A range whose ends are equal gives a span of 0, hence a stride of 0, and the
// answer is an empty list, not none.
std::optional<std::vector<PropertyList>> KRColorMapDiscrete::suggestionsBasedOnRange(const VQBoundingRange& range) {
    if (!range.couldBeFound || !std::isfinite(range.minR) || !std::isfinite(range.maxR)) return std::nullopt;
    const double lo = range.minR, hi = range.maxR;
    std::vector<PropertyList> result;
    auto g = KRColorSchemeSuggestions::formatG;
    // The test for a positive low end comes first, so the division never meets zero. For 0.5 to
    // 2000 the ratio is 4000 and the exponents run from -1 to 3, giving the values 0.1, 1, 10, 100
    // and 1000.
    if (lo > 0 && lo < hi && hi / lo > 1000) {
        const int a = int(std::floor(std::log10(lo))), b = int(std::floor(std::log10(hi)));
        PropertyList entries = PropertyList::array();
        for (int i = a; i <= b; ++i) {
            std::string text, title;
            if (i >= -3 && i <= 3) {
                text = g(std::pow(10.0, i));
                title = g(std::pow(10.0, i)) + "," + g(std::pow(10.0, i + 1));
            } else if (i < -3) {
                // Here i is negative, so the sign is written out and the digits come from -i. For
                // i = -4 the value is 10^(-4) and the title 10^{-4},10^{-3}.
                text = "10^(-" + std::to_string(-i) + ")";
                title = "10^{-" + std::to_string(-i) + "},10^{-" + std::to_string(-(i + 1)) + "}";
            } else {
                // For i = 4 the value is 10^4 and the title 10^{4},10^{5}.
                text = "10^" + std::to_string(i);
                title = "10^{" + std::to_string(i) + "},10^{" + std::to_string(i + 1) + "}";
            }
            entries.push(PropertyList::dictionary(
                {{"String", PropertyList::string(text)}, {"Title", PropertyList::string(title)}}));
        }
        result.push_back(PropertyList::dictionary(
            {{"Title", PropertyList::string("Logarithmic, powers of 10")}, {"Entries", entries}}));
    }
    const double d = hi - lo;
    // The power of ten nearest the span, a hundredth of it as the first
    // stride; below 1 the power is kept as it is (rounding it to a whole
    // number would give a stride of 0 and never end).
    const double power = std::pow(10.0, roundHalfAway(std::log10(d)));
    double f = (power >= 1 ? roundHalfAway(power) : power) / 100;
    const double start = (lo > 0 && lo < 0.01 * d) ? 0 : lo;
    // The factors lead the stride through 1, 2, 5, 10, 20, 50 and so on. A span of 100 starts at
    // stride 1 and stops at 100; only 20 and 50 are offered, as they cut it into 5 and 2 parts,
    // while 10 gives exactly 10 and fails the test below.
    const double cycle[3] = {2, 2.5, 2};
    for (int step = 0; f > 0 && std::isfinite(f) && d > f; ++step) {
        if (d / f > 1 && d / f < 10) {
            PropertyList entries = PropertyList::array();
            // Counts in whole multiples of the stride and multiplies each time, so rounding errors
            // don't add up. For 30 to 130 with stride 20, i runs from 1 to 6: the values are 20 to
            // 120, the first one lying at or below the low end, and the first title is [20,40).
            for (double i = std::floor(start / f); i <= std::floor(hi / f); ++i)
                entries.push(PropertyList::dictionary(
                    {{"String", PropertyList::string(g(i * f))},
                     {"Title", PropertyList::string("[" + g(i * f) + "," + g((i + 1) * f) + ")")}}));
            result.push_back(
                PropertyList::dictionary({{"Title", PropertyList::string("With stride " + g(f))}, {"Entries", entries}}));
        }
        f *= cycle[step % 3];
    }
    return result;
}

void KRColorMapDiscrete::selectMarkerScheme(const PropertyList& suggestion) {
    KRDocumentLink* doc = document();
    const PropertyList* entries = suggestion.get("Entries");
    // An empty list is refused as well, since the trimming loop below would then remove every
    // entry.
    if ((doc && doc->isReadOnly()) || !entries || !entries->isArray() || entries->asArray().empty() ||
        !dragController_)
        return;
    startingAnUndoStream();
    const auto& list = entries->asArray();
    // Lines already there are reused in order, so they keep their colours; only their values and
    // titles are replaced.
    for (size_t j = 0; j < list.size(); ++j) {
        auto line = lineAt(int64_t(j));
        // No line at j means that j equals the present number of entries, so the new line is added
        // at the end.
        if (!line) {
            line = KRColorMapDiscreteSingleLine::createNewFor(this);
            connectLine(line);
            dragController_->insertControllerIntoPositionRecordUndo(line, int64_t(j), true);
        }
        if (const PropertyList* text = list[j].get("String"); text && text->isString() && line->value())
            line->value()->setNumberStringRecordUndo(text->asString(), false);
        if (const PropertyList* title = list[j].get("Title"); title && title->isString())
            line->title().setStringValueRecordUndo(title->asString(), false);
    }
    // The suggestion has at least one entry, so the loop ends with a line left, and the last index
    // is always valid inside it.
    while (numberOfLines() > int64_t(list.size())) {
        auto last = lineAt(numberOfLines() - 1);
        last->setDocument(nullptr);
        dragController_->removeControllerRecordUndo(last, true);
    }
    dragController_->resetViews();
    clearCache();
    announceChange();
    endingAnUndoStream();
}

PropertyList KRColorMapDiscrete::propertyList(const PropertyList& context) {
    PropertyList p = KRColorMap::propertyList(context);
    // The first line is stored under its own key, apart from the entries, because it isn't part of
    // the list.
    if (firstLine_) p.set("First Line", firstLine_->propertyList(context));
    PropertyList entries = PropertyList::array();
    for (const auto& line : allLines()) entries.push(line->propertyList(context));
    p.set("Entries", entries);
    return p;
}

// A missing key leaves that part of the map as it was. Only the cache is dropped at the end;
// announceChange is not called here.
void KRColorMapDiscrete::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    KRColorMap::fillFromPropertyList(value);
    if (const PropertyList* v = value.get("First Line"); v && firstLine_) firstLine_->fillFromPropertyList(*v);
    if (const PropertyList* entries = value.get("Entries"); entries && entries->isArray() && dragController_) {
        // The old lines leave the document before the list is filled with new ones.
        for (const auto& line : allLines()) line->setDocument(nullptr);
        dragController_->fillFromPropertyList(*entries);
    }
    clearCache();
}

// Without clients there is nobody to tell, but the version number still moves on, so the change
// can be noticed later.
void KRColorMapDiscrete::announceChange() {
    if (hasClients()) thisControllerChanged();
    else updateVersionNumber();
}

void KRColorMapDiscrete::entryChanged(KRDependencyBase*) {
    clearCache();
    announceChange();
}

void KRColorMapDiscrete::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Dropped before the change is passed on, so that a client asking for the ramp in response
    // doesn't get the old one.
    clearCache();
    KRColorMap::entryChangedAlreadySentFor(supplier, visited);
}

// Stores the line's position and not a pointer, so the step also works on a line that was removed
// and made again at that place. It counts on list changes being undone in reverse order, which
// brings the positions back.
void KRColorMapDiscrete::recordUndoForLine(KRColorMapDiscreteSingleLine& line, const std::string& operation,
                                           const PropertyList& data) {
    platform::UndoManager* undo = undoManager();
    const int64_t at = indexOfLine(&line);
    if (!undo || at < -1) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Which Line", PropertyList::integer(at));
    record.set("Data", data);
    record.set("Selector", PropertyList::string(operation));
    // A weak reference keeps the undo step from holding the map in memory; if the map is gone, the
    // step does nothing.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, record] {
        if (auto alive = std::dynamic_pointer_cast<KRColorMapDiscrete>(self.lock())) alive->undoInsideLine(record);
    });
}

void KRColorMapDiscrete::undoInsideLine(const PropertyList& record) {
    const PropertyList* which = record.get("Which Line");
    const PropertyList* selector = record.get("Selector");
    const PropertyList* data = record.get("Data");
    if (!which || !selector || !selector->isString()) return;
    auto line = lineAt(which->asInteger());
    // The position may no longer exist, for instance in a shorter list; the step is then reported
    // and dropped.
    if (!line) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    line->performOperation(selector->asString(), data ? *data : PropertyList());
    clearCache();
}

// The undo methods from here on pass the question to the document. Without one, starting and
// ending a stream do nothing and there is no undo manager, so no steps are recorded.
bool KRColorMapDiscrete::hasStartedAnUndoStream() {
    KRDocumentLink* d = document();
    return d && d->hasStartedAnUndoStream();
}
void KRColorMapDiscrete::startingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->startingAnUndoStream();
}
void KRColorMapDiscrete::endingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->endingAnUndoStream();
}
bool KRColorMapDiscrete::isUndoing() {
    KRDocumentLink* d = document();
    return d && d->isUndoing();
}
platform::UndoManager* KRColorMapDiscrete::undoManager() {
    KRDocumentLink* d = document();
    return d ? d->documentUndoManager() : nullptr;
}
// A map without a document refuses interactive changes too, as do a read-only document and the
// lock.
bool KRColorMapDiscrete::allowInteractiveChange() {
    KRDocumentLink* d = document();
    return d && !d->isReadOnly() && !isLocked();
}

// Names the list callbacks this map takes part in. A callback added to the class needs its
// operation here as well, or the answer for it stays false.
bool KRColorMapDiscrete::answersListOperation(VQListDelegateOperation operation) const {
    switch (operation) {
    case VQListDelegateOperation::EntriesWereAddedCreated:
    case VQListDelegateOperation::AddedEntry:
    case VQListDelegateOperation::EntriesWereRemoved:
    case VQListDelegateOperation::EntriesMoved:
    case VQListDelegateOperation::UndoForDragController:
    case VQListDelegateOperation::UserActionStarted:
    case VQListDelegateOperation::UserActionEnded: return true;
    default: return false;
    }
}

// Makes a line from its stored form. It is filled before it is connected, so the settings being
// read don't arrive as changes over that connection.
VQEntryPtr KRColorMapDiscrete::controllerForPropertyList(VQDraggableViewsController&,
                                                         const VQEntryDescription& description) {
    auto line = KRColorMapDiscreteSingleLine::createNewFor(this);
    line->fillFromPropertyList(description.plist);
    connectLine(line);
    return line;
}

void KRColorMapDiscrete::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRColorMapDiscreteSingleLine>(entry)) line->setDocument(nullptr);
}

void KRColorMapDiscrete::entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                 VQDraggableViewsController&, bool created) {
    clearCache();
    // Entries that were not newly created need only the cache dropped here; addedEntryToController
    // does the connecting and announcing for an added entry.
    if (!created) return;
    for (const auto& entry : entries)
        if (auto line = std::dynamic_pointer_cast<KRColorMapDiscreteSingleLine>(entry)) {
            connectLine(line);
            line->establishDependencyConnections();
        }
    announceChange();
}

void KRColorMapDiscrete::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    clearCache();
    announceChange();
}

// Order matters to the ramp, so a move counts as a change: 1 above 5 gives two separating values,
// but 5 above 1 gives only 5.
void KRColorMapDiscrete::entriesMoved(VQDraggableViewsController&) {
    clearCache();
    announceChange();
}

void KRColorMapDiscrete::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRColorMapDiscreteSingleLine>(entry)) {
        // Removing a line takes its document away, so one that comes back needs the document again
        // before it is connected.
        line->setDocument(document());
        connectLine(line);
    }
    clearCache();
    announceChange();
}

// Undo for changes of the list itself: the action and its argument are kept and played back
// through the list. Edits inside a line go through recordUndoForLine instead.
void KRColorMapDiscrete::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                             const VQListUndoArgument& argument) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, action, argument] {
        auto alive = std::dynamic_pointer_cast<KRColorMapDiscrete>(self.lock());
        if (alive && alive->dragController_) alive->dragController_->performListAction(action, argument);
    });
}

// One user action can change the list in several steps; the stream opened here and closed by the
// matching end call holds them together, so the two must come in pairs.
void KRColorMapDiscrete::userActionStartedForDragController(VQDraggableViewsController&) { startingAnUndoStream(); }
void KRColorMapDiscrete::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
