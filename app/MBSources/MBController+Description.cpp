// The controller's debugging text.
#include <cstdio>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/MBSources/MBController.h"
#include "app/Variables/KRVariable.h"

namespace {

// An index in three characters.
std::string index3(int64_t i) {
    char text[24];
    // 7 becomes " 7 ", 42 becomes "42 " and 100 stays "100", so the text after it lines up; from
    // 1000 on the index is wider.
    std::snprintf(text, sizeof text, i < 10 ? " %lld " : i < 100 ? "%lld " : "%lld", static_cast<long long>(i));
    return text;
}

std::string padded(std::string text, size_t width) {
    // Only pads: longer text is kept whole and pushes the rest of its line to the right. The width
    // counts bytes, so a name with multibyte characters gets fewer spaces.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string address(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);  // "0x..." already
    return text;
}

}  // namespace

std::string MBController::description() {
    if (!data_) return "Nothing instantiated.";
    // The address goes into the headings so that a po line can be used in the debugger, with #
    // replaced by an index from the list below it.
    const std::string self = address(this);
    std::string out = "MBController (" + self + ")\n";
    KRDrawingView* view = drawingView();
    out += view ? "drawing view = " + address(view) + "\n" : "No view set\n";

    out += "---- Data columns: po [" + self + " dataColumnAtIndex:#]\n";
    DataDocumentTable& table = data_->dataTable();
    // An empty entry prints nothing but still uses up its index, so the printed numbers stay those
    // that dataColumnAtIndex takes.
    for (int64_t i = 0; i < table.numberOfColumns(); ++i)
        if (AmbrelColumn* c = table.entryAt(i))
            out += index3(i) + "  " + padded(c->name().value_or(std::string()), 14) + " " + c->type() + "\n";

    const int64_t variables = data_->howManyVariables();
    if (variables == 0) {
        out += "---- No variables.\n";
    } else {
        out += "---- Variables:     po [" + self + " variableNumber:#]\n";
        for (int64_t i = 0; i < variables; ++i) {
            KRVariable* v = data_->variableNumber(i);
            if (!v) continue;
            // Only a parameter variable has a value to show; the line of another kind ends after
            // the dash.
            const auto* parameter = dynamic_cast<const KRParameterController*>(v);
            const std::string value = parameter ? parameter->valueDescription().value_or(std::string()) : std::string();
            // The star marks a variable with connected controls.
            out += index3(i) + (v->hasConnectedUI() ? "*" : " ") + " " + padded(v->nameOfVariable(), 14) + " " +
                   padded(v->type(), 7) + " - " + value + "\n";
        }
    }
    out += "---- Styles:        po [" + self + " styleSettings]\n Styles\n";
    out += "---- Main Canvas:   po [" + self + " canvasSettings]\n Canvas\n";

    out += "---- Commands:      po [" + self + " drawingCommand:#]\n";
    // Without a current graph the heading stands alone.
    if (DataDocumentDrawing* graph = data_->currentGraph()) {
        const auto& commands = graph->listOfAllCommands();
        for (size_t i = 0; i < commands.size(); ++i) {
            const DataDrawingCommand& c = *commands[i];
            // Three characters in each case, so the column stays even: H for hidden, E for
            // excluded, H&E for both, blanks for neither.
            const char* flags = c.hide() ? (c.exclude() ? "H&E" : "H  ") : (c.exclude() ? "  E" : "   ");
            out += index3(int64_t(i)) + "  " + padded(c.type(), 14) + " " + flags + "\n";
        }
    }
    return out;
}
