// The controller's debugging text.
#include <cstdio>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Model/Variables/KRVariable.h"

namespace {

// An index in three characters.
std::string index3(int64_t i) {
    // 5 gives " 5 ", 42 gives "42 " and 123 gives "123"; from 1000 on the text grows wider and the
    // line shifts. The buffer has room for the longest 64-bit number with its blanks.
    char text[24];
    std::snprintf(text, sizeof text, i < 10 ? " %lld " : i < 100 ? "%lld " : "%lld", static_cast<long long>(i));
    return text;
}

// Pads but does not cut, so a longer text pushes the rest of its line to the right. The width
// counts bytes, so a name with multibyte characters gets fewer blanks than its visible length
// suggests.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The indent of group members: two more blanks inside each open group.
struct Groups {
    // Holds the state of one listing. Columns and commands each use their own object, so a group
    // left open among the columns does not indent the commands.
    std::string indent;
    // A group opener gives its own line and opens a level; a closer gives none.
    bool marker(int type, const std::string& name, std::string& out) {
        // The opener's line is written before the indent grows, which puts it level with its
        // surroundings and only its members further in. Returning true tells the caller that the
        // entry is dealt with and needs no line of its own.
        if (type == 1) {
            out += indent + "Collapser - \"" + name + "\"\n";
            indent += "  ";
            return true;
        }
        if (type == 2) {
            // A closer without a matching opener leaves the indent empty.
            if (indent.size() >= 2) indent.resize(indent.size() - 2);
            return true;
        }
        return false;
    }
};

// True as soon as one of the command's named objects has a connected UI; names that lead to no
// input controller are passed over.
bool boundToHost(const DataDrawingCommand& command) {
    for (const std::string& name : command.objectNames())
        if (KRInputController* input = command.objectWithName(name); input && input->hasConnectedUI()) return true;
    return false;
}

std::string address(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);  // "0x..." already
    return text;
}

}  // namespace

// Builds the text section by section. The controller's address is repeated in the headings so that
// their "po" expressions can be pasted into a debugger.
std::string MBController::description() {
    if (!data_) return "Nothing instantiated.";
    const std::string self = address(this);
    std::string out = "MBController (" + self + ")\n";
    KRDrawingView* view = drawingView();
    out += view ? "drawing view = " + address(view) + "\n" : "No view set\n";

    out += "---- Data columns: po [" + self + " dataColumnAtIndex:#]\n";
    DataDocumentTable& table = data_->dataTable();
    Groups columnGroups;
    for (int64_t i = 0; i < table.numberOfColumns(); ++i) {
        AmbrelColumn* c = table.entryAt(i);
        if (!c) continue;
        const std::string name = c->name().value_or(std::string());
        // Group markers get no numbered line but still use up an index, so the printed numbers
        // remain those of the table: with an opener at 1, the next column is shown as 2.
        if (columnGroups.marker(c->collapserType(), name, out)) continue;
        out += columnGroups.indent + index3(i) + "  " + padded(name, 14) + " " + c->type() + "\n";
    }

    const int64_t variables = data_->howManyVariables();
    if (variables == 0) {
        out += "---- No variables.\n";
    } else {
        out += "---- Variables:     po [" + self + " variableNumber:#]\n";
        for (int64_t i = 0; i < variables; ++i) {
            KRVariable* v = data_->variableNumber(i);
            if (!v) continue;
            // Only parameter controllers have a value to show; for other variables the text after
            // the dash stays empty.
            const auto* parameter = dynamic_cast<const KRParameterController*>(v);
            const std::string value = parameter ? parameter->valueDescription().value_or(std::string()) : std::string();
            // The star marks a variable with a connected UI, and a blank takes its place otherwise
            // to keep the columns aligned.
            out += index3(i) + (v->hasConnectedUI() ? "*" : " ") + " " + padded(v->nameOfVariable(), 14) + " " +
                   padded(v->type(), 7) + " - " + value + "\n";
        }
    }
    out += "---- Styles:        po [" + self + " styleSettings]\n Styles\n";
    out += "---- Main Canvas:   po [" + self + " canvasSettings]\n Canvas\n";
    // The split axes; the first carries the hint how to reach them.
    for (int64_t n = 1; n < howManyXAxes(); ++n)
        out += n == 1 ? " Extra X        po [" + self + " xAxisNumber:#]\n" : std::string(" Extra X\n");
    // Counting starts at 1, so a single axis prints nothing; three axes print two lines, the first
    // of them with the hint.
    for (int64_t n = 1; n < howManyYAxes(); ++n)
        out += n == 1 ? " Extra Y        po [" + self + " yxisNumber:#]\n" : std::string(" Extra Y\n");

    out += "---- Commands:      po [" + self + " drawingCommand:#]\n";
    if (DataDocumentDrawing* graph = data_->currentGraph()) {
        const auto& commands = graph->listOfAllCommands();
        Groups commandGroups;
        for (size_t i = 0; i < commands.size(); ++i) {
            const DataDrawingCommand& c = *commands[i];
            if (commandGroups.marker(c.collapserType(), c.nameOfCollapser(), out)) continue;
            // Each form is three characters wide, with H for hidden on the left and E for excluded
            // on the right.
            const char* flags = c.hide() ? (c.exclude() ? "H&E" : "H  ") : (c.exclude() ? "  E" : "   ");
            // The star stands for a connected UI, as in the list of variables, but is found
            // through the command's named objects.
            out += commandGroups.indent + index3(int64_t(i)) + (boundToHost(c) ? "*" : " ") + " " + padded(c.type(), 14) +
                   " " + flags + "\n";
        }
    }
    return out;
}
