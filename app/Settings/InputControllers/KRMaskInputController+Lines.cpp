// The mask's list of lines: adding and removing them with undo, naming them
// for undo records, and the stored form.
#include <charconv>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::PropertyList;

// nameForTarget writes this prefix and targetForName parses it, so "Mask 0" is the first line and
// "Mask 2" the third. The blank is part of it: the digits start right after.
constexpr const char* kPrefix = "Mask ";
// propertyList copies these keys from the first line to the top level, and keepUnknownKeys strips
// them from what it keeps. A line key left out of this list would be taken for an unknown one, and
// its old value would be written back at the top level.
const char* const kLineKeys[] = {"Column", "Type", "Range", "Match", "Value", "Logical", "Inside Column", "Text Variable",
                                 "Set Variable"};

PropertyList forADictionary() {
    PropertyList options = PropertyList::dictionary();
    options.set("For a Dictionary", PropertyList::boolean(true));
    return options;
}

// The stored form with an operator that is neither "and" (1) nor "or" (2)
// read as "and", and reported.
PropertyList withReadableAndOr(const PropertyList& value) {
    // A missing operator passes unchanged; only a stored one is repaired. The repair matters
    // because isAnd takes a tag other than 1 for or: a stored 3 could otherwise join the lines by
    // or instead of and.
    const PropertyList* andOr = value.get("And Or");
    if (!andOr || (andOr->isNumber() && (andOr->asReal() == 1 || andOr->asReal() == 2))) return value;
    VQMessageCenter::addMessage("Mask lines: the stored \"And Or\" is neither and nor or; the lines are joined by and");
    PropertyList repaired = value;
    repaired.set("And Or", PropertyList::integer(1));
    return repaired;
}

// The lines of a stored mask; a dictionary without "List" is the older
// single-line form, which is its own first line.
PropertyList::Array linesOf(const PropertyList& value) {
    const PropertyList* list = value.get("List");
    if (!list) return {value};
    if (!list->isArray()) {
        VQMessageCenter::addMessage("Mask lines: \"List\" is not an array, the mask keeps its first line");
        return {};
    }
    return list->asArray();
}
}  // namespace

// Compares addresses, so a null pointer or a line of another mask gives -1; nameForTarget relies
// on this when its cast yields null.
int64_t KRMaskInputController::positionOf(const Line* line) const {
    for (size_t i = 0; i < listOfLines_.size(); ++i)
        if (listOfLines_[i].get() == line) return int64_t(i);
    return -1;
}

KRMaskInputController::LinePtr KRMaskInputController::makeLine() {
    LinePtr line = Line::initEmptyFor(this);
    line->setUpAsExtraLine();
    line->setEndOrFieldString(andOrString_);
    // Connected without a name, because a line's name is its position, which nameForTarget works
    // out on demand.
    connectWithName(line, std::nullopt);
    return line;
}

void KRMaskInputController::insertLine(const LinePtr& line, int64_t position) {
    // Position 0 is kept for the first line: with three lines, 0 becomes 1 and 9 becomes 3. The
    // list must already hold that first line, because std::clamp needs a lower bound no greater
    // than the upper one.
    position = std::clamp<int64_t>(position, 1, int64_t(listOfLines_.size()));
    listOfLines_.insert(listOfLines_.begin() + position, line);
    if (inlineView_) insertLinesIntoView({line}, position);
}

void KRMaskInputController::addLineAfter(const Line* after) {
    const int64_t at = positionOf(after);
    if (at < 0) return;
    startingAnUndoStream();
    LinePtr line = makeLine();
    insertLine(line, at + 1);
    recordUndoWithMethodArgument("removeLineNumber:", PropertyList::integer(at + 1));
    dropResult();
    thisControllerChanged();
    line->establishDependencyConnections();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Mask line");
    endingAnUndoStream();
}

void KRMaskInputController::removeLine(const Line* line) {
    const int64_t at = positionOf(line);
    startingAnUndoStream();
    removeLineNumber(at);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove Mask line");
    endingAnUndoStream();
}

// The inverse of addLineInfo: each records the other as its undo operation, so undo and redo run
// through this pair.
void KRMaskInputController::removeLineNumber(int64_t number) {
    // The first line is never removed.
    if (number < 1 || number >= int64_t(listOfLines_.size())) {
        VQMessageCenter::addMessage("Mask lines - undo error");
        return;
    }
    LinePtr line = listOfLines_[size_t(number)];
    PropertyList info = PropertyList::dictionary();
    info.set("Prop", line->propertyList(PropertyList()));
    info.set("Position", PropertyList::integer(number));
    recordUndoWithMethodArgument("addLineInfo:", info);
    takeOutRowView(*line);
    disconnect(line.get());
    listOfLines_.erase(listOfLines_.begin() + number);
    dropResult();
    thisControllerChanged();
}

void KRMaskInputController::addLineInfo(const PropertyList& info) {
    const PropertyList* prop = info.get("Prop");
    const PropertyList* position = info.get("Position");
    if (!info.isDictionary() || !position || !position->isNumber()) {
        VQMessageCenter::addMessage("Mask lines - undo error");
        return;
    }
    LinePtr line = makeLine();
    insertLine(line, position->asInteger());
    if (prop) line->setFromPropertyList(*prop);
    line->establishDependencyConnections();
    dropResult();
    thisControllerChanged();
    // The position is asked of the list again since insertLine may have clamped it: a stored 7 in
    // a mask of two lines puts the new one at 2, and undo must remove 2.
    recordUndoWithMethodArgument("removeLineNumber:", PropertyList::integer(positionOf(line.get())));
}

std::string KRMaskInputController::nameForTarget(const KRDependencyBase& object) const {
    const int64_t at = positionOf(dynamic_cast<const Line*>(&object));
    if (at >= 0) return kPrefix + std::to_string(at);
    return KRInputController::nameForTarget(object);
}

KRInputController* KRMaskInputController::targetForName(const std::optional<std::string>& name) const {
    if (!name || name->rfind(kPrefix, 0) != 0) return KRInputController::targetForName(name);
    const std::string digits = name->substr(std::char_traits<char>::length(kPrefix));
    int64_t at = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at);
    // The digits must be used up entirely: "Mask 1" finds the second line, while "Mask 1x", "Mask
    // " and a number past the end give null with a message.
    if (error != std::errc() || end != digits.data() + digits.size() || at < 0 || at >= int64_t(listOfLines_.size())) {
        VQMessageCenter::addMessage("Mask list out of bounds");
        return nullptr;
    }
    return listOfLines_[size_t(at)].get();
}

PropertyList KRMaskInputController::propertyList(const PropertyList& context) {
    PropertyList list = KRInputController::propertyList(context);
    if (!list.isDictionary()) list = PropertyList::dictionary();
    PropertyList lines = PropertyList::array();
    for (const LinePtr& line : listOfLines_) lines.push(line->propertyList(context));
    // The first line's keys also at the top level, for readers of the older single-line form.
    if (const PropertyList* first = lines.at(0))
        for (const char* key : kLineKeys)
            if (const PropertyList* v = first->get(key)) list.set(key, *v);
    // The move has to follow the copying above, since first points into lines.
    list.set("List", std::move(lines));
    // Unknown keys come last and fill gaps only, so a current setting wins over a stored key of
    // the same name.
    for (const std::string& key : unknownKeys_.keys())
        if (!list.contains(key)) list.set(key, *unknownKeys_.get(key));
    return list;
}

void KRMaskInputController::convertOlderEntry(PropertyList& list) {
    const PropertyList* mask = list.get("Mask");
    if (!mask || !mask->isNumber()) return;
    // For example, {"Mask": 3, "Mask Type": 5} turns into "Mask" = {"Column": 3, "Type": 5}, with
    // the old "Mask Type" left in the list. Having no "List", the result is later read as the
    // single-line form.
    PropertyList converted = PropertyList::dictionary();
    converted.set("Column", *mask);
    for (auto [from, to] : {std::pair{"Mask Value", "Value"}, std::pair{"Mask Range", "Range"},
                            std::pair{"Mask Type", "Type"}, std::pair{"Mask Match", "Match"}})
        if (const PropertyList* v = list.get(from)) converted.set(to, *v);
    list.set("Mask", std::move(converted));
}

void KRMaskInputController::removeLinesFrom(size_t position) {
    // Works from the back and stops at one line even for position 0. It records no undo itself;
    // setPropertyRecordUndo covers the removed lines with its snapshot.
    while (listOfLines_.size() > std::max<size_t>(position, 1)) {
        takeOutRowView(*listOfLines_.back());
        disconnect(listOfLines_.back().get());
        listOfLines_.pop_back();
    }
}

void KRMaskInputController::keepUnknownKeys(const PropertyList& value) {
    unknownKeys_ = value;
    unknownKeys_.remove("And Or");
    unknownKeys_.remove("List");
    for (const char* key : kLineKeys) unknownKeys_.remove(key);
}

void KRMaskInputController::setFromPropertyList(const PropertyList& value) {
    // A list that stores no mask leaves the mask as it is (a new command's masks no rows).
    if (value.isNone()) return;
    if (!value.isDictionary()) {
        // A mask stored as anything else (a text, a number) cannot be read: said, not dropped silently.
        VQMessageCenter::addMessage("The stored mask is not a list of mask lines and was not read; the command masks no rows");
        return;
    }
    if (listOfLines_.empty()) finishConnections();
    keepUnknownKeys(value);
    // Read into a mask that already has lines (a command taking another's
    // mask), the stored lines replace them rather than join them.
    removeLinesFrom(1);
    KRInputController::setFromPropertyList(withReadableAndOr(value));
    updateAndOrStrings();
    const PropertyList::Array lines = linesOf(value);
    // Entry 0 goes into the existing first line and the others are appended. If entry 0 is not a
    // dictionary, the first line keeps what it had. Unlike setPropertyRecordUndo, this method
    // itself records no undo and calls neither establishDependencyConnections nor
    // thisControllerChanged.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].isDictionary()) {
            VQMessageCenter::addMessage("Mask lines: line " + std::to_string(i) + " is not a dictionary and was skipped");
            continue;
        }
        if (i == 0) {
            listOfLines_.front()->setFromPropertyList(lines[i]);
            continue;
        }
        LinePtr line = makeLine();
        insertLine(line, int64_t(listOfLines_.size()));
        line->setFromPropertyList(lines[i]);
    }
    dropResult();
}

void KRMaskInputController::setPropertyRecordUndo(const PropertyList& value) {
    if (!value.isDictionary()) return;
    // Has to be taken before the first change below, as it is all that undo gets.
    const PropertyList snapshot = propertyList(forADictionary());
    dropResult();
    keepUnknownKeys(value);
    KRInputController::setFromPropertyList(withReadableAndOr(value));
    updateAndOrStrings();
    const PropertyList::Array lines = linesOf(value);
    // Counts only readable entries, so a list of line, number, line fills positions 0 and 1.
    // Existing lines are reused in place before new ones are made.
    size_t used = 0;
    for (const PropertyList& entry : lines) {
        if (!entry.isDictionary()) continue;
        LinePtr line;
        if (used < listOfLines_.size()) {
            line = listOfLines_[used];
        } else {
            line = makeLine();
            insertLine(line, int64_t(used));
        }
        line->setFromPropertyList(entry);
        line->establishDependencyConnections();
        ++used;
    }
    // The first line stays, even when the stored form has none.
    removeLinesFrom(std::max<size_t>(used, 1));
    // Undo calls this same method with the snapshot and so records its own redo.
    recordUndoWithMethodArgument("setPropertyRecordUndo:", snapshot);
    thisControllerChanged();
}

namespace {
// The names must equal the strings given to recordUndoWithMethodArgument in this class; an
// operation not found here is passed to the base class.
const KROperationTable<KRMaskInputController>& operations() {
    static const KROperationTable<KRMaskInputController> table{
        {"setPropertyRecordUndo:", [](KRMaskInputController& self, const PropertyList& a) { self.setPropertyRecordUndo(a); }},
        {"removeLineNumber:",
         [](KRMaskInputController& self, const PropertyList& a) { self.removeLineNumber(a.asInteger(-1)); }},
        {"addLineInfo:", [](KRMaskInputController& self, const PropertyList& a) { self.addLineInfo(a); }},
    };
    return table;
}
}  // namespace

bool KRMaskInputController::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRMaskInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    return operations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
