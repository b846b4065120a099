// "new" (documents, graphs, drawing commands, split axes, columns and
// variables, each focused once made) and "add" (a bar or a text line inside
// the focused command).
#include <cstring>
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRInsideEntriesCommand.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/Text/AsciiCase.h"

namespace {

// The command words "new" creates; not the same as the keyword table ("box"
// is here, "bracket" is not).
const std::set<std::string>& creationSet() {
    // The words are in lower case because handleNewCommand lowercases its text before the lookup;
    // an entry with a capital letter would never match. "x axis" and "y axis" are missing on
    // purpose of the lookup: handleNewCommand tests for them itself, since they go to other graph
    // methods.
    static const std::set<std::string> words = {
        "plot",  "points", "label", "plots",   "magnify",      "fit",      "multivariable fit", "function",
        "histogram", "range", "graphic", "legend", "custom legend", "text", "lines", "connect", "bar", "box",
        "stock", "bars",   "scalar field", "freehand", "extra axis", "pie", "pivot",
    };
    return words;
}

const char* kNoGraph = "error: No graph has been set (either through a new or focus command)";

}  // namespace

// Takes a plain pointer; in handleNewCommand the shared_ptr "made" keeps the command alive during
// the call. The focus is set first, so focusChanged already sees the new command.
void KRStreamingCommunication::focusOnCreatedCommand(DataDrawingCommand* command) {
    setCommandFocus(command);
    focusChanged();
}

// Tries "file", "graph", drawing commands with split axes, and last columns and variables. The
// first three need the whole text to match, while columns and variables match by prefix because a
// name follows. Each path ends in one record or recordError, either here or inside
// newColumnOrVariable.
void KRStreamingCommunication::handleNewCommand(const KRStreamingEntry& entry) {
    const std::string& W = entry.what;
    // The lowercased copy is for matching and W keeps the case the user typed. "Data Column Speed"
    // matches as "data column speed", yet the column is to be called "Speed".
    const std::string w = platform::asciiLowercase(W);
    if (w == "file") {
        AmbrelDocument* document = MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, nullptr);
        if (!document) return recordError(entry, "error: Could not create a new file");
        setDocumentFocus(document);
        focusChanged();
        return record(entry, "Created a new file", false);
    }
    if (w == "graph") {
        AmbrelDocument* document = currentFile();
        if (!document) return recordError(entry, "error: haven't specified a file yet.");
        clearCommandFocus();
        document->startingAnUndoStream();
        KRGraphEntry* graph = document->createGraphAfter(currentGraphEntry());
        document->endingAnUndoStream();
        // The focus holds the serial number of the graph, not a pointer to it.
        if (graph) focus_.graph = graph->serialNumber();
        focusChanged();
        return record(entry, "Created a new graph", false);
    }
    const bool command = creationSet().count(w) > 0, axis = w == "x axis" || w == "y axis";
    if (command || axis) {
        // dynamic_cast gives null both for a missing graph and for a drawing of another kind, so
        // the one test below covers both.
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(currentGraph());
        if (!graph) return recordError(entry, kNoGraph);
        std::shared_ptr<DataDrawingCommand> made =
            command ? graph->addCommandWithType(w) : w == "x axis" ? graph->addSplitXAxis() : graph->addSplitYAxis();
        // A kind this build cannot make: said, and the focus stays where it was.
        if (!made) return recordError(entry, "error: Could not create a " + w + " command");
        focusOnCreatedCommand(made.get());
        return record(entry, command ? "Created a " + w + " command" : "Created a split " + w, false);
    }
    // True means the entry has already been answered, with success or with an error, so nothing
    // more may be recorded for it. The error below is for text that no prefix matched.
    if (newColumnOrVariable(entry, w, W)) return;
    recordError(entry, "error: Illegal argument for new");
}

// Looks for a known prefix in the lowercased w and cuts the name out of W at the same offset,
// which works because lowercasing ASCII letters does not change the length. Returns true as soon
// as a prefix matched, even if creation failed, and false if the caller still has to answer.
bool KRStreamingCommunication::newColumnOrVariable(const KRStreamingEntry& entry, const std::string& w,
                                                   const std::string& W) {
    using Table = DataDocumentTable;
    // The blank at the end belongs to each prefix: "data column" without it matches nothing and
    // ends as an illegal argument. A new kind needs a row here and a table method with this same
    // signature.
    static const std::pair<const char*, Table::ColumnPtr (Table::*)(const std::string&, AmbrelColumn*)> columns[] = {
        {"data column ", &Table::createSpecifiedColumnAfter},
        {"expression column ", &Table::createExpressionColumnAfter},
        {"text column ", &Table::createStringColumnAfter},
        {"date column ", &Table::createDateColumnAfter},
    };
    // No prefix here is the start of another, so the order of the rows does not matter. Keep it
    // that way when adding one, because the loop below takes the first match.
    static const std::pair<const char*, KRVariable* (AmbrelDocument::*)(const std::string&, KRVariable*)> variables[] = {
        {"number slider ", &AmbrelDocument::createNumberSlider},
        {"number value ", &AmbrelDocument::createNumberVariable},
        {"number from command ", &AmbrelDocument::createNumberFromCommandVariable},
    };
    for (const auto& [prefix, create] : columns) {
        if (!KRBeginsWith(w, prefix)) continue;
        AmbrelDocument* document = currentFile();
        // recordError has no value to return, so the comma operator supplies the true that tells
        // the caller the entry is answered.
        if (!document) return recordError(entry, "error: No file has been set"), true;
        document->startingAnUndoStream();
        Table::ColumnPtr column = (document->dataTable().*create)(W.substr(std::strlen(prefix)), nullptr);
        // The undo stream is closed before the result is tested, so a failed creation does not
        // leave it open.
        document->endingAnUndoStream();
        if (!column) return recordError(entry, "error: Could not create the column"), true;
        // The command focus is cleared once the column exists, so a failure above leaves the focus
        // as it was. Column and variable focus exclude each other: setting one resets the other to
        // kNone.
        clearCommandFocus();
        focus_.column = column->columnSerialNumber();
        focus_.variable = KRStreamingFocus::kNone;
        focusChanged();
        return record(entry, "Created a new column", false), true;
    }
    for (const auto& [prefix, create] : variables) {
        if (!KRBeginsWith(w, prefix)) continue;
        AmbrelDocument* document = currentFile();
        if (!document) return recordError(entry, "error: No file has been set"), true;
        // Same sequence as for columns, except that the creating method belongs to the document
        // and not to its data table.
        document->startingAnUndoStream();
        KRVariable* variable = (document->*create)(W.substr(std::strlen(prefix)), nullptr);
        document->endingAnUndoStream();
        if (!variable) return recordError(entry, "error: Could not create the variable"), true;
        clearCommandFocus();
        focus_.column = KRStreamingFocus::kNone;
        focus_.variable = variable->serialNumber();
        focusChanged();
        return record(entry, "Created a new variable", false), true;
    }
    return false;
}

// ---- add ----

void KRStreamingCommunication::handleAddCommand(const KRStreamingEntry& entry) {
    // Handles two unrelated targets: an entry inside a "Simple Bars" or "Multiple Lines" command,
    // and a line of the focused command's mask. Positions in the text count from 1, positions in
    // the code from 0.
    const KRStreamingFocusController f = getFocusController();
    if (!f.exists()) return recordError(entry, "error: No focus set");
    const std::string& a = entry.argument;
    DataDrawingCommand* command = f.commandItself();
    auto* lines = dynamic_cast<KRInsideEntriesCommand*>(command);
    // Without a focused command the type is empty and the cast above gives null, so the bar and
    // line branch is skipped.
    const std::string type = command ? command->type() : std::string();
    if (lines && (type == "Simple Bars" || type == "Multiple Lines") && KRBeginsWith(a, "line")) {
        const int64_t count = int64_t(lines->insideEntries().size());
        int64_t index = count;
        if (KRBeginsWith(a, "line ")) {
            const int32_t n = KRLeadingInteger(a.substr(4));
            // count + 1 is allowed and means the place after the last entry, the same as giving no
            // number.
            if (n < 1 || n > count + 1) return recordError(entry, "error: index out of bounds");
            index = n - 1;
        } else if (a != "line") {
            // Catches text that merely starts with the word, such as "lines" or "line2".
            return recordError(entry, "error: Invalid argument to add.");
        }
        if (AmbrelDocument* document = currentFile()) document->startingAnUndoStream();
        lines->addInsideEntryAtLocation(index);
        if (AmbrelDocument* document = currentFile()) document->endingAnUndoStream();
        // The focus moves to the new entry, counted from 1, so that commands that follow address
        // it and not the whole command.
        focus_.nameInsideCommand = "line";
        focus_.numberInsideCommand = int32_t(index + 1);
        record(entry, type == "Simple Bars" ? "Added a bar" : "Added a text line", true);
        return focusChanged();
    }
    if (KRBeginsWith(a, "mask")) {
        // The mask is looked up as a setting of the focus, so this branch does not depend on the
        // command's type.
        auto* mask = dynamic_cast<KRMaskInputController*>(f.setting("Mask"));
        if (!mask) return recordError(entry, "error: no mask for this command");
        const std::vector<KRInputController*> lines = mask->maskEntries();
        const int64_t count = int64_t(lines.size());
        // With three lines, "mask" leaves 3 here and the new line follows lines[2]; "mask 2" gives
        // 1 and the new line follows lines[0].
        int64_t at = count;  // the new line's place, from 0
        if (a != "mask") {
            if (!KRBeginsWith(a, "mask ")) return recordError(entry, "error: Invalid argument to add.");
            const int32_t n = KRLeadingInteger(a.substr(4));
            if (n < 1 || n > count + 1) return recordError(entry, "error: index out of bounds");
            // The first line holds the mask's operator: new lines go after it.
            if (n == 1) return recordError(entry, "error: the first mask line stays first");
            at = n - 1;
        }
        // addLineAfter wants the line in front of the new one. The test for at >= 1 matters for an
        // empty mask, where plain "mask" leaves at 0 and at - 1 would turn into a huge index. At
        // the top end, at is at most count, so the index stays within the list.
        auto* before = at >= 1 ? dynamic_cast<KRMaskInputControllerSingleEntry*>(lines[size_t(at - 1)]) : nullptr;
        if (!before) return recordError(entry, "error: the first mask line stays first");
        if (AmbrelDocument* document = currentFile()) document->startingAnUndoStream();
        mask->addLineAfter(before);
        if (AmbrelDocument* document = currentFile()) document->endingAnUndoStream();
        // The focus stays on the command, so that further lines can be added.
        return record(entry, "Added a mask line", true);
    }
    recordError(entry, "error: Invalid add command");
}
