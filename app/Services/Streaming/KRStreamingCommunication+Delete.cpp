// "delete": graphs, commands (by number or by type), command groups,
// columns and column groups, each inside one undo stream. Deleting never
// moves the focus; a focus on what went simply stops finding it.
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "platform/Text/AsciiCase.h"

namespace {

// Removes things from the current file by a fixed pattern: find the target, refuse with an error,
// or else change the model between the start and end of an undo stream. Every check comes before
// the stream is started, so a refused request leaves none open. handleDeleteCommand chooses by the
// leading word and passes commands to deleteCommandAt and columns to deleteColumn; both rely on
// its test that a file is selected. Typed numbers count from 1 and are turned into positions from
// 0. For a single command a cartesian graph decides itself what may go, while other graphs protect
// their head commands.
bool graphMayRemove(const DataDocumentDrawing& graph, const DataDrawingCommand& command, int64_t index) {
    if (auto* cartesian = dynamic_cast<const DataDocumentDrawingGraph*>(&graph))
        return cartesian->canRemoveFromGraphList(&command);
    return index >= graph.headCommandCount();
}

}  // namespace

void KRStreamingCommunication::handleDeleteCommand(const KRStreamingEntry& entry) {
    AmbrelDocument* document = currentFile();
    if (!document) return recordError(entry, "error: No file is selected.");
    const std::string& W = entry.what;
    if (KRBeginsWith(W, "graph ")) {
        const int32_t n = KRLeadingInteger(W.substr(6));
        if (n < 1 || n > document->numberOfGraphs()) return recordError(entry, "error: Invalid graph number");
        if (document->numberOfGraphs() < 2) return recordError(entry, "error: can't delete the only graph");
        document->startingAnUndoStream();
        document->removeGraphNumber(n - 1);
        document->endingAnUndoStream();
        return record(entry, "removed graph", false);
    }
    if (KRBeginsWith(W, "command ")) {
        DataDocumentDrawing* graph = currentGraph();
        const int32_t n = KRLeadingInteger(W.substr(8));
        if (!graph || n < 1 || size_t(n) > graph->commandList().size())
            return recordError(entry, "error: index out of bounds");
        return deleteCommandAt(entry, *graph, n - 1, "deleted the command", "error: can't delete this command");
    }
    if (KRBeginsWith(W, "column ")) return deleteColumn(entry, W.substr(7));
    // The lower-case copy serves only to match the type words; the number is still cut from the
    // original text.
    const std::string w = platform::asciiLowercase(W);
    for (const auto& [word, type] : commandTranslation()) {
        // The added space demands the whole word: a word "plot" would match "plot 3" but not
        // "plots 3".
        if (!KRBeginsWith(w, word + " ")) continue;
        const int32_t n = KRLeadingInteger(W.substr(word.size() + 1));
        if (n < 1) return recordError(entry, "error: Invalid index (needs to be >=1).");
        DataDocumentDrawing* graph = currentGraph();
        if (!graph) return recordError(entry, "error: No graph is selected, so no commands to delete.");
        const auto& list = graph->commandList();
        int32_t seen = 0;
        // Counts only commands of the wanted type. With Plot, Label, Plot and n = 2, seen reaches
        // 2 at position 2, and that position is deleted.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->type() == type && ++seen == n)
                return deleteCommandAt(entry, *graph, int64_t(i), "deleted the command",
                                       "error: Can't delete this command.");
        return recordError(entry, "error: Index out of bounds - not that many commands of this type.");
    }
    recordError(entry, "error: don't know how to delete this.");
}

// The index must lie inside the command list, which both calls ensure. The two texts let each
// caller word the result for a single command; groups and closers have their own.
void KRStreamingCommunication::deleteCommandAt(const KRStreamingEntry& entry, DataDocumentDrawing& graph, int64_t index,
                                               const char* removed, const char* refused) {
    DataDrawingCommand& command = *graph.commandList()[size_t(index)];
    AmbrelDocument* document = currentFile();
    if (command.type() == "Close") return recordError(entry, "error: can't delete a group closer");
    if (command.type() == "Open") {
        // The group's start and every entry up to its end go together.
        std::set<int64_t> group;
        // The end is capped at the last position, so a group end reported beyond the list stays in
        // range: with 5 commands, a start of 2 and an end of 5, the set is 2, 3, 4.
        for (int64_t i = index; i <= std::min<int64_t>(graph.endOfGroupAt(index), int64_t(graph.commandList().size()) - 1);
             ++i)
            group.insert(i);
        document->startingAnUndoStream();
        graph.deleteCommandNumbers(group);
        document->endingAnUndoStream();
        return record(entry, "deleted the command group", false);
    }
    if (!graphMayRemove(graph, command, index)) return recordError(entry, refused);
    document->startingAnUndoStream();
    graph.deleteCommandNumber(index);
    document->endingAnUndoStream();
    record(entry, removed, false);
}

void KRStreamingCommunication::deleteColumn(const KRStreamingEntry& entry, const std::string& text) {
    AmbrelDocument* document = currentFile();
    DataDocumentTable& table = document->dataTable();
    const int32_t n = KRLeadingInteger(text);
    AmbrelColumn* column = nullptr;
    int64_t position = 0;
    // Numbers from 2 up are positions, anything lower is looked up as a name, so "delete column 1"
    // seeks a column called "1".
    if (n >= 2) {
        // With 4 columns, 4 is the highest number accepted, as 5 gives 4 >= 4.
        if (n - 1 >= table.numberOfColumns()) return recordError(entry, "error: Out of bounds, not that many columns");
        position = n - 1;
        column = table.entryAt(position);
    } else {
        const auto byName = table.columnsByNameAllowStrings(true);
        auto it = byName.find(text);
        if (it == byName.end()) return recordError(entry, "error: No column with the name " + text);
        column = it->second;
        position = table.indexOfColumn(column);
    }
    // Covers both ways of finding the column, since the type is read through the pointer next.
    if (!column) return recordError(entry, "error: Out of bounds, not that many columns");
    if (column->collapserType() == 2) return recordError(entry, "error: can't delete a data group closer");
    document->startingAnUndoStream();
    // Type 1 opens a group and type 2 closes one. For an opener, the columns to go are collected
    // while the group is still whole.
    if (column->collapserType() == 1) {
        table.removeColumns(table.columnsInsideCollapser(column));
        document->endingAnUndoStream();
        return record(entry, "deleted the column group", false);
    }
    table.removeColumnNumber(position);
    document->endingAnUndoStream();
    record(entry, "deleted the column", false);
}
