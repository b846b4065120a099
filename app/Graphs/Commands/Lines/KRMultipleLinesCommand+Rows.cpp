// The rows of a text block: added at a place or after a row, removed (never
// the last one), filled from dropped text, copied to the pasteboard, and
// addressed by undo steps: a row's text as "%d", a row as "line %d" (1-based),
// the list's own steps as the command's "sendToController:".
#include <charconv>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TokenField.h"
#include "platform/Undo/UndoManager.h"

namespace {
constexpr std::string_view kRowPrefix = "line ";

// A row number of 1 to 9 digits; none for anything else.
std::optional<int64_t> rowNumber(std::string_view digits) {
    // The cap of nine digits keeps the largest value at 999999999, well inside int64_t, so the
    // from_chars call below cannot overflow and its result needs no check. Signs and spaces are
    // refused too; "007" gives 7 and "0" gives 0, which targetForKey turns away.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int64_t n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}
}  // namespace

// Before finishConnections has made the list this is empty, so callers can loop without asking
// first. The vector is a snapshot that shares ownership: the rows in it stay alive while a caller
// changes the list.
std::vector<KRMultipleLinesCommand::RowPtr> KRMultipleLinesCommand::rows() const {
    return hasLineList() ? linesOfType<KRMultipleLinesSingleLine>() : std::vector<RowPtr>();
}

// These are bare pointers, and the snapshot they come from ends with the loop. They are good only
// while something else, such as the row list, still holds the rows.
std::vector<KRInputController*> KRMultipleLinesCommand::insideEntries() {
    std::vector<KRInputController*> entries;
    for (const RowPtr& row : rows()) entries.push_back(row.get());
    return entries;
}

// Lines made here must be KRMultipleLinesSingleLine objects, since addLineAtLocation and
// finishConnections cast the lines they get back to that type without a check.
KRLineListOwner::LinePtr KRMultipleLinesCommand::newLine() {
    return KRMultipleLinesSingleLine::createNewCommandLineFor(this);
}

void KRMultipleLinesCommand::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

KRMultipleLinesCommand::RowPtr KRMultipleLinesCommand::addLineAtLocation(int64_t index) {
    auto row = std::static_pointer_cast<KRMultipleLinesSingleLine>(insertNewLine(index));
    lineList().forceViewReset();
    return row;
}

KRMultipleLinesCommand::RowPtr KRMultipleLinesCommand::addLineAfter(KRMultipleLinesSingleLine& row) {
    // The place is worked out from the row object, not passed in by the caller, so an index that
    // has gone out of date cannot put the new row elsewhere.
    RowPtr added = addLineAtLocation(positionAfter(&row));
    // The lines laid out around the taller list now, not once the run loop
    // turns: laying them out takes the list off its line and back, which
    // would take the keys from the new row's field.
    relayOutSettingLinesIfNeeded();
    if (DataDocumentDrawing* graph = insideDrawing()) graph->commandController().deselectAll();
    // The user types the new row's text next, where it can be seen.
    added->text().selectText();
    // A field that is in no window cannot be scrolled to. The rectangle is two units larger than
    // the field on each side: a field of 100 by 20 asks for 104 by 24, starting at -2, -2.
    if (const std::shared_ptr<platform::TokenField>& field = added->text().field(); field && field->window())
        field->scrollRectToVisible({-2, -2, field->width() + 4, field->height() + 4});
    return added;
}

void KRMultipleLinesCommand::removeLine(KRMultipleLinesSingleLine& row) {
    const int64_t at = indexOfListLine(&row);
    // A row that is not in the list is ignored, so removing the same row a second time does
    // nothing.
    if (at < 0) return;
    removeListLine(lineOfTypeAt<KRListLine>(at), "Delete Line", false);
}

// Replaces the whole list in one undoable step. A value that is not an array leaves the rows as
// they are.
void KRMultipleLinesCommand::setLines(const platform::PropertyList& lines) {
    if (!lines.isArray()) return;
    std::vector<VQEntryDescription> descriptions;
    for (const platform::PropertyList& line : lines.asArray()) descriptions.emplace_back(line);
    lineList().setPropertyListRecordUndo(descriptions);
    // The list may now hold other row objects, so they are connected again; this also marks the
    // preview as out of date.
    establishDependencyConnections();
}

void KRMultipleLinesCommand::selectTopTextLine() {
    const std::vector<RowPtr> all = rows();
    if (!all.empty()) all.front()->text().selectText();
}

// ---- dropping and copying text ----

std::vector<std::string> KRMultipleLinesCommand::additionalDraggingTypes() const {
    return {platform::Pasteboard::kStringType};
}

// Where the text was dropped plays no part: takeDroppedText fills from the first row down. A drag
// without a string is turned down.
bool KRMultipleLinesCommand::handleCommandDrag(const KRRowDrop&) {
    const std::optional<std::string> text =
        platform::Pasteboard::dragPasteboard()->stringForType(platform::Pasteboard::kStringType);
    return text && takeDroppedText(*text);
}

// Line j of the text goes to row j. With three rows and five lines, rows 0 to 2 are rewritten and
// 3 and 4 inserted; with five rows and two lines, two are rewritten and keepLines(2) drops the
// rest.
bool KRMultipleLinesCommand::takeDroppedText(const std::string& text) {
    const std::vector<std::string> lines = VQBigTextFile::splitStringIntoLines(text);
    // A command keeps at least one row.
    if (lines.empty()) return false;
    // Too long a text is refused whole, before a row has been touched, so no half-filled block is
    // left behind.
    if (lines.size() > kMostDroppedLines) {
        platform::Application::beep();
        return false;
    }
    // Taken before the loop, so its size stays the old number of rows while new ones are inserted.
    const std::vector<RowPtr> before = rows();
    for (size_t j = 0; j < lines.size(); ++j) {
        if (j < before.size()) {
            before[j]->text().setStringValueRecordUndo(lines[j], true);
            continue;
        }
        auto row = KRMultipleLinesSingleLine::createNewFor(this);
        // The text is set without an undo step of its own because the row is not in the list yet;
        // the insertion below is what gets recorded.
        row->text().setStringValue(lines[j]);
        connectLine(*row);
        lineList().insertControllerIntoPositionRecordUndo(row, static_cast<int64_t>(j), true);
    }
    keepLines(static_cast<int64_t>(lines.size()));
    lineList().forceViewReset();
    adjustView();
    if (DataDocumentDrawing* graph = insideDrawing()) graph->commandController().deselectAll();
    return true;
}

void KRMultipleLinesCommand::addToContextMenu(platform::Menu& menu) {
    auto item = platform::MenuItem::create("Copy text lines");
    item->setTarget(this);
    // validateMenuItem accepts this same string, so the two must be changed together.
    item->setAction("copyTextFromLines:");
    menu.addItem(std::move(item));
}

void KRMultipleLinesCommand::copyTextFromLines() {
    std::string text;
    // Each row ends with a line break, the last one included: rows "a" and "b" give "a\nb\n", and
    // an empty row gives a blank line.
    for (const RowPtr& row : rows()) text += row->textValue() + "\n";
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    pasteboard->setStringForType(text, platform::Pasteboard::kStringType);
}

// ---- the row list's delegate ----

bool KRMultipleLinesCommand::answersListOperation(VQListDelegateOperation operation) const {
    return operation == VQListDelegateOperation::CanRemoveEntriesError ||
           operation == VQListDelegateOperation::SelectionInside || operation == VQListDelegateOperation::StartingASelect ||
           KRLineListOwner::answersListOperation(operation);
}

bool KRMultipleLinesCommand::canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                                                 VQDraggableViewsController& controller,
                                                                 std::string& message) {
    // The message is written only on a refusal; when removal is allowed the caller's string stays
    // untouched.
    if (canRemoveEntriesFromController(entries, controller)) return true;
    message = kRemoveAllRefusal;
    return false;
}


void KRMultipleLinesCommand::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                                 const VQListUndoArgument& argument) {
    // The step is recorded on the command, not on the list. Undoing it comes in through
    // performOperation, which finds the name in rowOperations and hands the packed record to
    // sendToController.
    recordUndoFor(*this, "sendToController:", KRConstantRows::undoRecord(action, argument));
}

void KRMultipleLinesCommand::sendToController(const platform::PropertyList& record) {
    if (hasLineList()) KRConstantRows::perform(lineList(), record);
}

// ---- undo addressing ----

std::optional<std::string> KRMultipleLinesCommand::findKeyFor(const KRDependencyBase& object) {
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        if (&all[i]->text() == &object) return std::to_string(i + 1);
        if (all[i].get() == &object) return std::string(kRowPrefix) + std::to_string(i + 1);
    }
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRMultipleLinesCommand::targetForKey(const std::string& key) {
    // The base class's keys go first, so a row is looked for only when no other object answers to
    // the key.
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    const bool whole = key.compare(0, kRowPrefix.size(), kRowPrefix) == 0;
    const std::optional<int64_t> n = rowNumber(std::string_view(key).substr(whole ? kRowPrefix.size() : 0));
    const std::vector<RowPtr> all = rows();
    if (!n || *n < 1 || *n > static_cast<int64_t>(all.size())) return nullptr;
    const RowPtr& row = all[static_cast<size_t>(*n - 1)];
    return whole ? static_cast<KRDependencyBase*>(row.get()) : &row->text();
}

namespace {
// Built once, on the first call. Both answersOperation and performOperation read it, so an entry
// added here is announced and carried out alike.
const KROperationTable<KRMultipleLinesCommand>& rowOperations() {
    static const KROperationTable<KRMultipleLinesCommand> table{
        {"sendToController:",
         [](KRMultipleLinesCommand& self, const platform::PropertyList& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

bool KRMultipleLinesCommand::answersOperation(const std::string& operation) const {
    return rowOperations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRMultipleLinesCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class gets the operation only when the table's perform returns false.
    return rowOperations().perform(*this, operation, argument) || KRDrawingCommand::performOperation(operation, argument);
}
