/*
 * Feeds four tables of a streaming engine's state to a window and brings the focused objects to
 * the front on request. The engine reports a change through the three "Changed" methods; these
 * count it and redraw the lists, whose cells are read from the engine by table, column name and
 * row. No cell text is stored here, so a key or output value is worked out from the focus at the
 * moment it is asked for. The reveal actions build on one another: a command brings its graph
 * forward first, and a graph its document.
 */
#include "app/Services/Streaming/KRStreamingDebugWindow.h"

#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingSettings.h"
#include "platform/UI/View.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Inputs/VQNumberFormatter.h"

// The adjacent literals join into one string, so each line of the text must carry its own \n.
const char* KRStreamingDebugWindow::kStreamingInformation =
    "The streamed command language\n"
    "\n"
    "Lines arrive on standard input or from ambrlconnect; each is one command. Results are not written back:\n"
    "they are listed in this window, and a command that fails opens it. Only \"echo\" and \"output\" write\n"
    "to the output stream.\n"
    "\n"
    "Commands act on the focus: a document, a graph in it, and a command (or a bar, text line, mask line or\n"
    "font inside it), a column or a variable. \"new\" and \"open\" move the focus to what they made or\n"
    "opened; \"focus on\" moves it (graph #, command #, TYPE #, style, canvas, main axis, column # or NAME,\n"
    "variable # or NAME, line #, mask #, font, parent).\n"
    "\n"
    "set KEY to VALUE changes a setting of the focus; the keys and their values in this syntax are listed\n"
    "below. overwrite LIST and append LIST read the lines that follow, up to a line *end*, into the named\n"
    "columns; after \"stream on\" the columns fill while the data arrive. Lines beginning with # are comments.";

KRStreamingDebugWindow::KRStreamingDebugWindow(KRStreamingCommunication& engine) : engine_(engine) {
    // The list holds the bare address, so the object must stay where it was made; the deleted copy
    // operations ensure that.
    live().push_back(this);
}

// The help text is filled in once, while the title is read from the engine again on each call. The
// layout has to come before setTitle, because window_ is null until the first show. All four lists
// are redrawn at the end, whether or not the window is new.
void KRStreamingDebugWindow::show() {
    if (help_.empty()) help_ = kStreamingInformation;
    title_ = engine_.nameOfCommunication();
    if (!window_ || window_->isClosed()) layOut();
    window_->setTitle(title_);
    window_->orderFront();
    ++broughtToFront_;
    engine_.focusChanged();
    for (Table table : {Table::CommandList, Table::AvailableCommands, Table::CurrentKeys, Table::CurrentOutput})
        refreshList(table);
}

void KRStreamingDebugWindow::setEnabled(Button button, bool enabled) {
    // The states start as false, so disabling a button on a new window returns here and
    // buttonWrites_ stays 0; enabling it then makes 1.
    if (enabled_[size_t(button)] == enabled) return;
    enabled_[size_t(button)] = enabled;
    ++buttonWrites_;
    refreshButtons();
}

// The action names are matched whole, including the trailing colon; an unknown one does nothing.
void KRStreamingDebugWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "revealFile:") revealFile();
    else if (action == "revealGraph:") revealGraph();
    else if (action == "revealCommand:") revealCommand();
    else if (action == "revealColumn:") revealColumn();
    else if (action == "revealVariable:") revealVariable();
}

// ---- tables ----

void KRStreamingDebugWindow::reload(Table table, bool rowCountChanged) {
    // The counters are indexed by the enum's value, so a new Table enumerator needs the header's
    // arrays of four to grow with it.
    if (rowCountChanged) ++rowCountChanges_[size_t(table)];
    ++reloads_[size_t(table)];
    refreshList(table);
}

void KRStreamingDebugWindow::commandListChanged() {
    reload(Table::CommandList, true);
    // The index of the last row: three results give 2, and an empty list gives -1, the same as
    // before the first change.
    lastScrolledRow_ = int64_t(engine_.listOfCommandsAndResults().size()) - 1;
}

void KRStreamingDebugWindow::availableCommandsChanged(bool rowCountChanged) {
    reload(Table::AvailableCommands, rowCountChanged);
}

void KRStreamingDebugWindow::keyTablesChanged(bool rowCountsChanged) {
    // Both tables follow the same focus, so they are reloaded together under one flag.
    reload(Table::CurrentKeys, rowCountsChanged);
    reload(Table::CurrentOutput, rowCountsChanged);
}

int64_t KRStreamingDebugWindow::numberOfRows(Table table) {
    switch (table) {
        case Table::CommandList: return int64_t(engine_.listOfCommandsAndResults().size());
        case Table::AvailableCommands: return int64_t(engine_.listOfAvailableCommandsAndInfo().size());
        case Table::CurrentKeys:
            // Brought up to date before counting, so the count belongs to the present focus and
            // not to an earlier one.
            engine_.updateInfoForCurrentKey();
            return int64_t(engine_.listOfCurrentKeys()->size());
        case Table::CurrentOutput:
            engine_.updateInfoForCurrentKey();
            return int64_t(engine_.listOfAvailableOutput()->size());
    }
    return 0;
}

std::string KRStreamingDebugWindow::objectValue(Table table, const std::string& column, int64_t row) {
    // For the key and output tables this check also updates the engine's lists, through
    // numberOfRows, so the indexing below meets the same lists that were just counted. A row
    // outside the range gives an empty cell.
    if (row < 0 || row >= numberOfRows(table)) return {};
    const size_t r = size_t(row);
    switch (table) {
        case Table::CommandList: {
            const KRStreamingResult& result = engine_.listOfCommandsAndResults()[r];
            // The command and the result are each optional; a missing one shows as an empty cell.
            if (column == "Command") return result.command.value_or(std::string());
            if (column == "Result") return result.result.value_or(std::string());
            return {};
        }
        case Table::AvailableCommands: {
            const KRStreamingHelpRow& help = engine_.listOfAvailableCommandsAndInfo()[r];
            if (column == "Command") return help.command;
            if (column == "Reference") return help.reference;
            return {};
        }
        case Table::CurrentKeys: {
            const std::string& key = (*engine_.listOfCurrentKeys())[r];
            return column == "Value" ? keyValue(key) : key;
        }
        case Table::CurrentOutput: {
            const std::string& name = (*engine_.listOfAvailableOutput())[r];
            return column == "Value" ? outputValue(name) : name;
        }
    }
    return {};
}

KRStreamingDebugWindow::TextColor KRStreamingDebugWindow::textColor(Table table, const std::string& column,
                                                                    int64_t row) {
    if (table != Table::CommandList) return TextColor::Control;
    // rfind from position 0 matches only at the start: "error: no graph" is red, "2 error: lines"
    // is not. A row out of range reads as empty and keeps the normal colour.
    return objectValue(table, column, row).rfind("error: ", 0) == 0 ? TextColor::Red : TextColor::Control;
}

std::string KRStreamingDebugWindow::keyValue(const std::string& key) {
    const KRStreamingFocusController f = engine_.getFocusController();
    if (!f.exists()) return {};
    // The controller's own settings come first; the three fixed names below are reached only when
    // it has no setting of that name.
    if (KRInputController* setting = f.setting(key)) return KRStreamingValueText(*setting);
    if (key != "Name" && key != "Range" && key != "Value") return "unexpected - please report";
    // A cast of a null variable gives null, so a focus without a variable ends at "not done" as
    // well.
    auto* slider = dynamic_cast<KRParameterSlider*>(f.variable);
    auto* value = dynamic_cast<KRParameterValue*>(f.variable);
    if (!slider && !value) return "not done";
    if (key == "Name") return f.variable->name();
    if (key == "Range") return slider ? slider->valueOfRange() : "not done";
    // Without a slider, value cannot be null here, since the check above returned when both were.
    return slider ? slider->valueContent() : value->valueContent();
}

std::string KRStreamingDebugWindow::outputValue(const std::string& name) {
    const KRStreamingFocusController f = engine_.getFocusController();
    if (!f.exists()) return {};
    // Made on first use and shared by all windows. At 15 digits the sum 0.1 + 0.2, held as
    // 0.30000000000000004, rounds to 0.3.
    static const auto fifteen = VQNumberFormatter::createWithSignificantDigits(15);
    // commandItself() is null while the focus is on something inside a command, so such a focus
    // falls through to the last line.
    if (auto* command = dynamic_cast<KRDrawingCommand*>(f.commandItself())) {
        const auto answer = command->numericalValueFor(name);
        if (!answer) return {};
        // Tested before the number, so a circular answer is named as such even if it carries a
        // "Number" too.
        if (answer->get("Circular")) return "Invalid (circular)";
        const platform::PropertyList* number = answer->get("Number");
        return number && number->isNumber() ? fifteen->convertNumber(number->asReal()) : std::string();
    }
    if (auto* parameter = dynamic_cast<KRParameterController*>(f.variable)) {
        if (parameter->isNumber()) {
            const double v = parameter->valueOfVariable();
            // NaN shows as an empty cell.
            return std::isnan(v) ? std::string() : fifteen->convertNumber(v);
        }
        if (parameter->isString()) return parameter->valueOfString();
        return "Not done (variable)";
    }
    if (f.variable) return "Not done (variable)";
    return "Not done (output type)";
}

// ---- reveal ----

namespace {

// A static inside the function exists from the first call on, so the revealer can be set however
// early; all windows share it.
std::function<void(AmbrelDocument&)>& documentRevealer() {
    static std::function<void(AmbrelDocument&)> revealer;
    return revealer;
}

}  // namespace

void KRStreamingDebugWindow::setDocumentRevealer(std::function<void(AmbrelDocument&)> revealer) {
    documentRevealer() = std::move(revealer);
}

void KRStreamingDebugWindow::revealFile() {
    AmbrelDocument* document = engine_.currentFile();
    // Calling an empty std::function throws, so the revealer is tested along with the document.
    if (document && documentRevealer()) documentRevealer()(*document);
}

void KRStreamingDebugWindow::revealGraph() {
    // The document comes forward even when no graph is in focus; only the selection below is then
    // left out.
    revealFile();
    AmbrelDocument* document = engine_.currentFile();
    KRGraphEntry* graph = engine_.currentGraphEntry();
    if (!document || !graph) return;
    if (auto at = document->locationOfGraphOrGroup(graph))
        document->selectGraphNumber(*at);
}

void KRStreamingDebugWindow::revealCommand() {
    revealGraph();
    DataDocumentDrawing* graph = engine_.currentGraph();
    DataDrawingCommand* command = engine_.currentCommand();
    // Both are needed: the graph does the selecting, and the command is what it selects.
    if (graph && command) graph->selectCommandWithEvent(command);
}

void KRStreamingDebugWindow::revealColumn() {
    AmbrelDocument* document = engine_.currentFile();
    if (!document) return;
    // Goes straight to the document, not through the graph, because the column is selected in the
    // document's data table. With no focused column the document still comes forward.
    revealFile();
    if (AmbrelColumn* column = engine_.currentColumn()) document->dataTable().selectColumnInList(column);
}
