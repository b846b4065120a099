// The focus model: the lookups that turn the serial numbers into objects,
// the focus controller that "set" changes, its key list for the debug
// window, the reaction to focus changes, the "focus on" command in all its
// forms and the lookup of a column by name or group path.
#include <algorithm>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRInsideEntriesCommand.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "app/Services/Streaming/KRStreamingSettings.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Text/AsciiCase.h"

namespace {

// Keeps the focus as serial numbers in focus_ and looks the objects up again at each use, so
// nothing here holds a pointer to a command or column that may be deleted. The methods below let
// at most one of command, column and variable have the focus, and a command may add a place inside
// itself. A focus request checks its target, changes focus_, calls focusChanged and then records
// the result. getFocusController turns the focus into objects, and updateInfoForCurrentKey uses it
// to fill the key caches that focusChanged empties.
constexpr int64_t kNone = KRStreamingFocus::kNone;

// The setting that holds a command's font, by the command's type.
std::string fontSettingFor(const std::string& type) {
    static const std::map<std::string, std::string> names = {
        {"Scatter", "Label Font"},       {"Plot", "Label Font"},         {"Simple Bars", "Label Font"},
        {"Connection", "Label Font"},    {"Multiple lines", "Font Style"}, {"Multiple Lines", "Font Style"},
        {"Label", "Font Style"},         {"Lines", "Font Style"},        {"Legend", "Font Style"},
        {"Custom Legend", "Font Style"}, {"Bars", "Font Style"},         {"Zoom", "Axis Font"},
        {"Extra Axis", "Axis Font Style"},
    };
    auto it = names.find(type);
    // A type missing from the table falls back to "Font Style", so the lookup gives a name for any
    // type.
    return it == names.end() ? "Font Style" : it->second;
}

bool acceptsFontFocus(const std::string& type) {
    static const std::set<std::string> types = {"Multiple Lines", "Scatter", "Plot",   "Simple Bars",
                                                "Label",          "Lines",   "Connection", "Zoom",
                                                "Legend",         "Custom Legend", "Extra Axis", "Bars"};
    return types.count(type) > 0;
}

// The entries of a bars or text-lines command; none for another kind.
std::optional<std::vector<KRInputController*>> lineEntries(DataDrawingCommand& command) {
    const std::string type = command.type();
    // No value means that the command has no such lines at all, while an empty list means it has
    // none at present. focusInside answers the two with different errors.
    if (type != "Simple Bars" && type != "Multiple Lines") return std::nullopt;
    auto* lines = dynamic_cast<KRInsideEntriesCommand*>(&command);
    if (!lines) return std::nullopt;
    return lines->insideEntries();
}

std::optional<std::vector<KRInputController*>> maskEntries(DataDrawingCommand& command) {
    auto* mask = dynamic_cast<KRMaskInputController*>(command.objectWithName("Mask"));
    if (!mask) return std::nullopt;
    return mask->maskEntries();
}

// Numbers count from 1, so 1 gives position 0. A number out of range gives null, which also covers
// a stored focus on an entry that has since been removed.
KRInputController* entryAt(const std::optional<std::vector<KRInputController*>>& entries, int32_t number) {
    if (!entries || number < 1 || size_t(number) > entries->size()) return nullptr;
    return (*entries)[size_t(number - 1)];
}

}  // namespace

// ---- the focus controller's settings ----

KRInputController* KRStreamingFocusController::setting(const std::string& name) const {
    // The inner setting must be asked first, because getFocusController fills in both inside and
    // command when the focus is within a command.
    if (inside) return inside->objectWithName(name);
    if (command) return command->objectWithName(name);
    if (column) return column->objectWithName(name);
    // The cast gives null for an object of a variable that is not an input controller, so callers
    // must test the result.
    if (variable) return dynamic_cast<KRInputController*>(variable->objectWithName(name));
    return nullptr;
}

std::vector<std::string> KRStreamingFocusController::settingNames() const {
    // Must keep the same order of preference as setting(), because updateInfoForCurrentKey passes
    // the names from here straight to it.
    if (inside) return inside->objectNames();
    if (command) return command->objectNames();
    if (column) return column->objectNames();
    if (variable) return variable->objectNames();
    return {};
}

// ---- lookups ----

AmbrelDocument* KRStreamingCommunication::documentWithSerialNumber(std::optional<int64_t> serial) {
    if (!serial) return nullptr;
    for (AmbrelDocument* d : MBDocumentController::sharedDocumentController().documents())
        if (d->serialNumber() == *serial) return d;
    return nullptr;
}

// The open documents are searched at each call, so a closed file gives null without the focus
// having been cleared.
AmbrelDocument* KRStreamingCommunication::currentFile() const { return documentWithSerialNumber(focus_.document); }

KRGraphEntry* KRStreamingCommunication::currentGraphEntry() const {
    AmbrelDocument* document = currentFile();
    if (!document || !focus_.graph) return nullptr;
    // The cast makes a graph entry of another kind count as no graph.
    return dynamic_cast<KRGraphEntry*>(document->graphWithSerialNumber(*focus_.graph));
}

DataDocumentDrawing* KRStreamingCommunication::currentGraph() const {
    KRGraphEntry* entry = currentGraphEntry();
    return entry ? entry->drawing() : nullptr;
}

// The command is sought only within the current graph. A change of graph therefore has to clear
// the command focus, as focusOnGraphNumber does.
DataDrawingCommand* KRStreamingCommunication::currentCommand() const {
    if (focus_.command == kNone) return nullptr;
    DataDocumentDrawing* graph = currentGraph();
    return graph ? graph->commandWithSerialNumber(focus_.command) : nullptr;
}

// Needs the file but not the graph, since columns belong to the document's table.
AmbrelColumn* KRStreamingCommunication::currentColumn() const {
    if (focus_.column == kNone) return nullptr;
    AmbrelDocument* document = currentFile();
    return document ? document->dataTable().columnWithSerialNumber(int32_t(focus_.column)) : nullptr;
}

KRVariable* KRStreamingCommunication::currentVariable() const {
    if (focus_.variable == kNone) return nullptr;
    AmbrelDocument* document = currentFile();
    return document ? document->variableWithSerialNumber(focus_.variable) : nullptr;
}

// The three fields go together: a leftover inner name would be applied to the next command that
// gets the focus.
void KRStreamingCommunication::clearCommandFocus() {
    focus_.command = kNone;
    focus_.nameInsideCommand.reset();
    focus_.numberInsideCommand = 0;
}

void KRStreamingCommunication::setDocumentFocus(AmbrelDocument* document) {
    focus_.document = document->serialNumber();
    // Cleared before the search, so a document without a suitable graph ends up with none instead
    // of keeping the serial number from the previous file.
    focus_.graph.reset();
    for (const auto& entry : document->listOfAllGraphs())
        if (dynamic_cast<KRGraphEntry*>(entry.get())) {
            focus_.graph = entry->serialNumber();
            break;
        }
    clearCommandFocus();
    focus_.column = focus_.variable = kNone;
}

// Sets the command itself and drops any place inside the former one. It does not call
// focusChanged; the caller does that once the focus is complete.
void KRStreamingCommunication::setCommandFocus(DataDrawingCommand* command) {
    clearCommandFocus();
    focus_.command = command->serialNumber();
    focus_.column = focus_.variable = kNone;
}

KRStreamingFocusController KRStreamingCommunication::getFocusController() {
    KRStreamingFocusController f;
    if (focus_.command != kNone) {
        // Notes which object the keys are fetched for, to be compared with the focus in
        // focusChanged.
        keysShownFor_.command = focus_.command;
        DataDrawingCommand* command = currentCommand();
        // A command that is gone gives an empty controller; the column and variable are not tried.
        if (!command) return f;
        if (!focus_.nameInsideCommand) {
            f.command = command;
            return f;
        }
        const std::string& inside = *focus_.nameInsideCommand;
        if (inside == "line") f.inside = entryAt(lineEntries(*command), focus_.numberInsideCommand);
        if (inside == "mask") f.inside = entryAt(maskEntries(*command), focus_.numberInsideCommand);
        if (inside == "font") f.inside = command->objectWithName(fontSettingFor(command->type()));
        if (f.inside) f.command = command;
        return f;
    }
    if (focus_.column != kNone) {
        keysShownFor_.column = focus_.column;
        f.column = currentColumn();
    } else if (focus_.variable != kNone) {
        keysShownFor_.variable = focus_.variable;
        f.variable = currentVariable();
    }
    return f;
}

// ---- the key list and the output names ----

void KRStreamingCommunication::updateInfoForCurrentKey() {
    // The lists are built once and kept until focusChanged resets them, so repeated calls cost
    // nothing.
    if (currentKeys_) return;
    const KRStreamingFocusController f = getFocusController();
    std::vector<std::string> keys, outputs;
    // Without a focus both lists are stored empty, not left unset, which also spares the next call
    // the work.
    if (f.exists()) {
        const bool developer = VQAmbrelApp::mainApp() && VQAmbrelApp::mainApp()->runningAsDeveloper();
        for (const std::string& name : f.settingNames()) {
            KRInputController* setting = f.setting(name);
            if (!setting) continue;
            if (KRStreamingIsSettable(*setting)) {
                keys.push_back(name);
            } else if (developer && !KRStreamingIsLeftOutQuietly(*setting)) {
                // Only a developer run logs a setting that cannot be set, and not those that are
                // meant to be left out quietly.
                platform::SystemLog::write("(" + (f.command ? f.command->type() : std::string()) + ") - " + name +
                                           " - " + setting->className());
            }
        }
        // Adds names the loop over the settings does not supply. f.variable may be null here:
        // dynamic_cast then gives null and the tests fail, as for a focus on a command or column.
        if (dynamic_cast<KRParameterSlider*>(f.variable)) keys.insert(keys.end(), {"Name", "Range", "Value"});
        if (dynamic_cast<KRParameterValue*>(f.variable)) keys.insert(keys.end(), {"Name", "Value"});
        if (dynamic_cast<KRParameterController*>(f.variable)) outputs.push_back("Value");
        // Replaces the output list instead of adding to it, as a command supplies its own names.
        if (auto* command = dynamic_cast<KRDrawingCommand*>(f.commandItself())) outputs = command->numericalValueNames();
    }
    std::sort(keys.begin(), keys.end());
    std::sort(outputs.begin(), outputs.end());
    currentKeys_ = std::move(keys);
    currentOutputs_ = std::move(outputs);
}

// ---- focus changes ----

void KRStreamingCommunication::focusChanged() {
    // The rest refreshes the debug window and its key lists, so without a window there is nothing
    // to do.
    if (!debugWindow_) return;
    KRStreamingDebugWindow& window = *debugWindow_;
    using Button = KRStreamingDebugWindow::Button;
    window.setEnabled(Button::File, focus_.document.has_value());
    window.setEnabled(Button::Graph, focus_.graph.has_value());
    window.setEnabled(Button::Command, focus_.command != kNone);
    window.setEnabled(Button::Column, focus_.column != kNone);
    window.setEnabled(Button::Variable, focus_.variable != kNone);
    std::string inside;
    if (focus_.nameInsideCommand) {
        inside = *focus_.nameInsideCommand;
        if (focus_.numberInsideCommand > 0) inside += " " + std::to_string(focus_.numberInsideCommand);
    }
    // Has to be worked out before the field is written, because the window's text is the only
    // record of the former inner focus; keysShownFor_ holds just the three serial numbers.
    const bool insideChanged = inside != window.commandFocusField();
    window.setCommandFocusField(inside);
    if (insideChanged || keysShownFor_.command != focus_.command || keysShownFor_.column != focus_.column ||
        keysShownFor_.variable != focus_.variable) {
        keysShownFor_ = {focus_.command, focus_.column, focus_.variable};
        // The caches are emptied before the window is told, so a fetch during that call cannot
        // find the old keys.
        currentKeys_.reset();
        currentOutputs_.reset();
        window.keyTablesChanged(true);
    }
    setWhatIsAllowed();
}

void KRStreamingCommunication::undoStreamEnded(const void* document) {
    // Compares addresses, so the end of an undo stream in a document other than the current one is
    // ignored.
    if (!debugWindow_ || !currentFile() || document != currentFile()) return;
    // The graph comes first because commands are found through it. When it is gone the command
    // focus is cleared as well, and the next test has nothing left to do.
    if (focus_.graph && !currentGraphEntry()) {
        focus_.graph.reset();
        clearCommandFocus();
        focusChanged();
    }
    if (focus_.command != kNone && !currentCommand()) {
        clearCommandFocus();
        focusChanged();
    }
    if (focus_.column != kNone && !currentColumn()) {
        focus_.column = kNone;
        focusChanged();
    }
    if (focus_.variable != kNone && !currentVariable()) {
        focus_.variable = kNone;
        focusChanged();
    }
    // Reached even when the focus is intact.
    debugWindow_->keyTablesChanged(false);
}

// ---- the focus command ----

void KRStreamingCommunication::handleFocusCommand(const KRStreamingEntry& entry) {
    AmbrelDocument* document = currentFile();
    // The helpers called below use currentFile() without a test of their own, so this check has to
    // stay ahead of them.
    if (!document) return recordError(entry, "error: No file is selected, so can't focus on a graph");
    const std::string& W = entry.what;
    // Keywords are matched in lower case, but arguments are cut from the original text: "Column
    // Sales" finds the branch for "column " and still looks for "Sales".
    const std::string w = platform::asciiLowercase(W);
    const char* noGraph = "error: No graph has been set (either through a new or focus command)";
    if (KRBeginsWith(w, "graph ")) return focusOnGraphNumber(entry, W.substr(6));
    if (w == "parent") {
        if (!focus_.nameInsideCommand) return record(entry, "error: Not inside a setting in a command", false);
        // Leaves the command's serial number alone, so the focus falls back to the command that
        // holds the setting.
        focus_.nameInsideCommand.reset();
        focus_.numberInsideCommand = 0;
        focusChanged();
        return record(entry, "Changed focus to parent", true);
    }
    if (w == "style" || w == "canvas" || w == "main axis") {
        DataDocumentDrawing* graph = currentGraph();
        if (!graph) return record(entry, noGraph, false);
        // Stays null for the main axis when the graph is not a cartesian one; focusOnTargetCommand
        // then reports the error.
        DataDrawingCommand* target = nullptr;
        if (w == "style") target = graph->styleSettingsCommand();
        if (w == "canvas") target = graph->canvasSettingsCommand();
        if (w == "main axis")
            if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph)) target = cartesian->mainAxisCommand();
        return focusOnTargetCommand(entry, target);
    }
    if (KRBeginsWith(w, "command ")) {
        DataDocumentDrawing* graph = currentGraph();
        if (!graph) return record(entry, noGraph, false);
        const int32_t n = KRLeadingInteger(W.substr(8));
        const auto& list = graph->commandList();
        if (n < 1 || size_t(n) > list.size()) return recordError(entry, "error: Invalid command number");
        DataDrawingCommand* target = list[size_t(n - 1)].get();
        // A position in the list may hold a text block or a group closer, and neither can take the
        // focus.
        if (target->type() == "Text Block" || target->type() == "Close")
            return recordError(entry, "error: Needs to be a command or the opening of a group.");
        return focusOnTargetCommand(entry, target);
    }
    if (KRBeginsWith(w, "column ")) return focusOnColumn(entry, W.substr(7));
    if (KRBeginsWith(w, "variable ")) return focusOnVariable(entry, W.substr(9));
    if (KRBeginsWith(w, "line ")) return focusInside(entry, "line", KRLeadingInteger(W.substr(5)));
    if (KRBeginsWith(w, "mask ")) return focusInside(entry, "mask", KRLeadingInteger(W.substr(5)));
    if (w == "graph") return recordError(entry, "error: Need to specify the graph number");
    if (w == "font") {
        DataDrawingCommand* command = currentCommand();
        if (!command) return recordError(entry, "error: No command selected.");
        if (!acceptsFontFocus(command->type())) return;
        focus_.nameInsideCommand = "font";
        // There is just one font, so the number is unused; -1 keeps it out of the text that
        // focusChanged builds.
        focus_.numberInsideCommand = -1;
        focusChanged();
        return record(entry, "Focused on the font setting", true);
    }
    for (const auto& [word, type] : commandTranslation())
        if (KRBeginsWith(w, word + " ")) return focusOnTypedCommand(entry, type, W.substr(word.size() + 1));
    recordError(entry, "error: focus argument is invalid.  See the command reference to see what you can focus on.");
}

void KRStreamingCommunication::focusOnGraphNumber(const KRStreamingEntry& entry, const std::string& text) {
    AmbrelDocument* document = currentFile();
    const int32_t n = KRLeadingInteger(text);
    if (n < 1 || n > document->numberOfGraphs()) return recordError(entry, "error: Invalid graph number");
    DataDocumentDrawingProtocol* graph = document->graphNumber(n - 1);
    // Returns before the command focus is cleared, so naming the current graph again keeps the
    // focus on its command.
    if (focus_.graph && graph && graph->serialNumber() == *focus_.graph)
        return record(entry, "No change required", false);
    // The document's own selection moves along with the streaming focus.
    document->selectGraphNumber(n - 1);
    focus_.graph = graph ? std::optional<int64_t>(graph->serialNumber()) : std::nullopt;
    clearCommandFocus();
    focusChanged();
    record(entry, "Changed the current graph", false);
}

void KRStreamingCommunication::focusOnTargetCommand(const KRStreamingEntry& entry, DataDrawingCommand* target) {
    if (!target) return recordError(entry, "error: Invalid command number");
    if (target == currentCommand()) {
        if (!focus_.nameInsideCommand) return record(entry, "No change needed", false);
        focus_.nameInsideCommand.reset();
        focus_.numberInsideCommand = 0;
        focusChanged();
        return record(entry, "Focused on the parent command", false);
    }
    setCommandFocus(target);
    focusChanged();
    record(entry, "Changed command focus", false);
}

void KRStreamingCommunication::focusOnColumn(const KRStreamingEntry& entry, const std::string& text) {
    DataDocumentTable& table = currentFile()->dataTable();
    const int32_t n = KRLeadingInteger(text);
    AmbrelColumn* column = nullptr;
    // Same rule as for deleting: from 2 up a number is a position, so 3 gives index 2, and lower
    // values are looked up as a name.
    if (n >= 2) {
        const auto all = table.allColumns();
        if (size_t(n - 1) >= all.size()) return recordError(entry, "error: Out of bounds, not that many columns");
        column = all[size_t(n - 1)];
    } else {
        const auto byName = table.columnsByNameAllowStrings(true);
        auto it = byName.find(text);
        if (it == byName.end()) return recordError(entry, "error: No column with the name " + text);
        column = it->second;
    }
    // Only the closer is refused; the opener of a group can take the focus.
    if (column->collapserType() == 2) return recordError(entry, "error: Can not select a column group closer");
    clearCommandFocus();
    focus_.variable = kNone;
    focus_.column = column->columnSerialNumber();
    focusChanged();
    record(entry, "Selected a column", false);
}

void KRStreamingCommunication::focusOnVariable(const KRStreamingEntry& entry, const std::string& text) {
    AmbrelDocument* document = currentFile();
    const int32_t n = KRLeadingInteger(text);
    KRVariable* variable = nullptr;
    // Unlike columns, 1 already counts as a number here; only lower values lead to the lookup by
    // name.
    if (n >= 1) {
        if (n > document->howManyVariables()) recordError(entry, "error: number out of bounds");
        else variable = document->variableNumber(n - 1);
    } else {
        variable = document->variableWithName(text);
    }
    if (!variable) return recordError(entry, "error: Variable not found");
    // Clears the command and column first, because getFocusController tries those two before the
    // variable and would never reach it.
    clearCommandFocus();
    focus_.column = kNone;
    focus_.variable = variable->serialNumber();
    focusChanged();
    record(entry, "Selected a variable", false);
}

void KRStreamingCommunication::focusInside(const KRStreamingEntry& entry, const std::string& name, int32_t number) {
    DataDrawingCommand* command = currentCommand();
    // No focused command gives the same empty result as a command of the wrong kind, so both end
    // in the error below.
    const auto entries = !command ? std::nullopt : name == "line" ? lineEntries(*command) : maskEntries(*command);
    if (!entries)
        return recordError(entry, name == "line" ? "error: Only works for Bars"
                                                 : "error: Only works for command that has a mask");
    // Checks against the entries of the moment. They can change later, which is why
    // getFocusController tests the number again at each use.
    if (number < 1 || size_t(number) > entries->size()) return recordError(entry, "error: Index out of bounds");
    // The command's serial number stays as it is, so the focus can go from a line straight to a
    // mask entry of the same command.
    focus_.nameInsideCommand = name;
    focus_.numberInsideCommand = number;
    focusChanged();
    record(entry, "Set focus inside command", true);
}

void KRStreamingCommunication::focusOnTypedCommand(const KRStreamingEntry& entry, const std::string& type,
                                                   const std::string& text) {
    const int32_t n = KRLeadingInteger(text);
    if (n < 1) return recordError(entry, "error: Invalid index (needs to be >=1).");
    DataDocumentDrawing* graph = currentGraph();
    if (!graph) return recordError(entry, "error: No graph is selected, so no commands to focus on");
    int32_t seen = 0;
    // The count rises only on a matching type: with Plot, Label, Plot, "plot 2" would reach the
    // third command.
    for (const auto& command : graph->commandList())
        if (command->type() == type && ++seen == n) return focusOnTargetCommand(entry, command.get());
    recordError(entry, "error: Index out of bounds.");
}

// ---- a column by name or path ----

AmbrelColumn* KRStreamingCommunication::columnWithNameInTable(const std::string& sought, DataDocumentTable& table) {
    // Walks the flat column list while tracking the path of open groups. prefix is the path so
    // far, stack holds the prefixes to return to, and rest is what remains of the sought path. For
    // "G/x", opening group G makes the prefix "G/" and the rest "x", which the column x inside
    // then matches.
    const std::vector<AmbrelColumn*> all = table.allColumns();
    std::string prefix;
    std::vector<std::string> stack;
    std::string rest = sought;
    for (size_t i = 0; i < all.size(); ++i) {
        AmbrelColumn* column = all[i];
        const int32_t kind = column->collapserType();
        if (kind == 0) {
            if (column->name().value_or(std::string()) == rest) return column;
        } else if (kind == 1) {
            stack.push_back(prefix);
            const std::string name = column->name().value_or(std::string());
            // A group without a name adds nothing to the path, so its columns are found as if they
            // stood outside it.
            if (!name.empty()) prefix += name + "/";
            // A prefix as long as the sought path leaves no room for a column name. Turning it
            // away here also keeps the substr calls below within the text.
            if (prefix.size() >= sought.size() || (!prefix.empty() && !KRBeginsWith(sought, prefix))) {
                // The group does not lead to the sought path: past its end.
                for (int depth = 1; depth > 0 && i + 1 < all.size();) {
                    // Nested groups are counted so that the right closer ends the skip: open,
                    // close, close after the first opener takes depth to 2, 1, 0.
                    const int32_t k = all[++i]->collapserType();
                    depth += k == 1 ? 1 : k == 2 ? -1 : 0;
                }
                // The skip has already passed the closer, so the branch for closers will not see
                // it and the prefix must be restored here. rest was not changed and still fits.
                prefix = stack.back();
                stack.pop_back();
            } else {
                rest = sought.substr(prefix.size());
            }
        } else if (kind == 2) {
            // A closer without an opener finds the stack empty and puts the search back at the top
            // level.
            prefix = stack.empty() ? std::string() : stack.back();
            if (!stack.empty()) stack.pop_back();
            rest = sought.substr(prefix.size());
        }
    }
    return nullptr;
}
