#pragma once
// The templates of examples/, built through the document API: a scatter and
// a line plot whose axis titles are text variables (so "-v" sets them), a
// line plot on a date axis, and two flagged graphs in a group. The tests
// build them anew, save them and run the batch mode on them;
// scripts/make-examples writes them into examples/.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace example_templates {

struct Template {
    std::string file;  // in examples/
    std::string data;  // the CSV file it is filled from
    std::function<std::unique_ptr<AmbrelDocument>()> build;
};

inline DataDocumentDrawingGraph* graphAt(AmbrelDocument& doc, int64_t at) {
    auto* entry = dynamic_cast<KRGraphEntry*>(doc.graphNumber(at));
    return entry ? dynamic_cast<DataDocumentDrawingGraph*>(entry->drawing()) : nullptr;
}

// A text variable the axis titles show.
inline void textVariable(AmbrelDocument& doc, const std::string& name, const std::string& value) {
    auto v = KRParameterString::createStringFor(&doc);
    v->setVariableName(name);
    v->setValue(value);
    doc.addDefinition(v);
}

// A fixed drawing size, and axis titles that show the variables.
inline void dress(DataDocumentDrawingGraph& graph, const std::string& xTitle, const std::string& yTitle) {
    KRCanvasSettings* canvas = graph.canvasSettingsCommand();
    canvas->drawingSizeOption()->setTagRecordUndo(2, false);
    canvas->drawingSize()->setPointStringRecordUndo("400,260", false);
    DataDrawingCommand* axis = graph.commandList()[2].get();
    static_cast<KRTokenInputController*>(axis->objectWithName("X Title"))->setXMLFormRecordUndo(xTitle, false);
    static_cast<KRTokenInputController*>(axis->objectWithName("Y Title"))->setXMLFormRecordUndo(yTitle, false);
}

// The graph takes the size the job asks for ("-width", "-height"; 400 by
// 200 points without them) instead of a size of its own.
inline void sizedByTheJob(DataDocumentDrawingGraph& graph) {
    graph.canvasSettingsCommand()->drawingSizeOption()->setTagRecordUndo(1, false);
}

// A command of the kind ("points", "plot") drawing y against x (table places).
inline void draw(DataDocumentDrawingGraph& graph, AmbrelDocument& doc, const std::string& kind, int64_t x, int64_t y) {
    auto command = graph.addCommandWithType(kind);
    for (auto [name, place] : {std::pair<const char*, int64_t>{"X", x}, {"Y", y}})
        static_cast<KRColumnSelectorController*>(command->objectWithName(name))
            ->setSelectedColumnWithoutUndo(doc.dataTable().columnNumber(place));
}

// What a template holds, in words: the columns, the variables, and each
// entry of the graph list with its commands, columns and axis titles.
inline std::string shapeOf(AmbrelDocument& doc) {
    std::ostringstream s;
    for (AmbrelColumn* c : doc.dataTable().allColumns())
        if (!c->isRowNumberColumn()) s << "column " << c->name().value_or("") << " " << c->type() << "\n";
    for (KRVariable* v : doc.definedVariables()) s << "variable " << v->nameOfVariable() << " " << v->type() << "\n";
    for (const auto& entry : doc.listOfAllGraphs()) {
        const platform::PropertyList stored = entry->propertyList(false);
        const platform::PropertyList* name = stored.get("Name");
        s << entry->entryType() << " " << (name && name->isString() ? name->asString() : "") << " " << entry->flagged()
          << "\n";
        auto* graph = dynamic_cast<KRGraphEntry*>(entry.get());
        if (!graph) continue;
        for (const auto& command : graph->drawing()->commandList()) {
            s << "  " << command->type() << " " << command->name();
            for (const char* name : {"X", "Y"})
                if (auto* selector = dynamic_cast<KRColumnSelectorController*>(command->objectWithName(name)))
                    s << " " << name << "=" << (selector->selectedColumn() ? selector->selectedColumn()->name() : "-");
            for (const char* name : {"X Title", "Y Title"})
                if (auto* title = dynamic_cast<KRTokenInputController*>(command->objectWithName(name)))
                    s << " [" << title->xmlForm() << "]";
            s << "\n";
        }
    }
    return s.str();
}

// A batch job ("ambrel -cmdline" and the arguments) run in the folder, as
// the program runs it; answers its status and sets what it printed.
inline int runBatch(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                    std::string* output) {
    std::vector<std::string> args = {"ambrel", "-cmdline"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::ostringstream out;
    const int status = KRCommandLine(args, folder.string(), folder.string(), out);
    *output = out.str();
    return status;
}

using document_test::Fixture;

inline std::unique_ptr<AmbrelDocument> titledGraph(const std::string& kind) {
    auto doc = AmbrelDocument::makeEmpty(false);
    Fixture::numbers(*doc, "x", {"0", "1", "2", "3", "4", "5"});
    Fixture::numbers(*doc, "y", {"0", "0.8", "0.9", "0.1", "-0.7", "-1"});
    textVariable(*doc, "xtitle", "x");
    textVariable(*doc, "ytitle", "y");
    DataDocumentDrawingGraph* graph = graphAt(*doc, 0);
    dress(*graph, "<Parameter>xtitle</Parameter>", "<Parameter>ytitle</Parameter>");
    draw(*graph, *doc, kind, 1, 2);
    doc->changeNameFor(doc->graphNumber(0), kind == "points" ? "Scatter" : "Line");
    return doc;
}

inline std::unique_ptr<AmbrelDocument> dateAxis() {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto day = KRDataColumnDate::createFromListForDocument({"1/1/2024", "2/1/2024", "3/1/2024"}, doc.get());
    day->setName("day");
    doc->dataTable().appendColumnRecordUndo(day, false);
    Fixture::numbers(*doc, "value", {"3", "5", "4"});
    DataDocumentDrawingGraph* graph = graphAt(*doc, 0);
    dress(*graph, "Day", "Value");
    draw(*graph, *doc, "plot", 1, 2);
    doc->changeNameFor(doc->graphNumber(0), "Dates");
    return doc;
}

inline std::unique_ptr<AmbrelDocument> twoFlaggedGraphs() {
    auto doc = titledGraph("points");
    doc->addNewGraph(false, true);
    DataDocumentDrawingGraph* second = graphAt(*doc, 1);
    dress(*second, "<Parameter>xtitle</Parameter>", "<Parameter>ytitle</Parameter>");
    draw(*second, *doc, "plot", 1, 2);
    doc->changeNameFor(doc->graphNumber(0), "Points");
    doc->changeNameFor(doc->graphNumber(1), "Lines");
    doc->setGraphFlagged(0, true);
    doc->setGraphFlagged(1, true);
    doc->groupGraphs(0, 1, "Both");
    doc->selectGraphNumber(1);
    return doc;
}

// The bundled example of the README: a titled scatter of a measured signal.
inline std::unique_ptr<AmbrelDocument> signalExample() {
    auto doc = AmbrelDocument::makeEmpty(false);
    Fixture::numbers(*doc, "time", {"0.00", "0.25", "0.50"});
    Fixture::numbers(*doc, "signal", {"-0.0128", "0.2669", "0.4447"});
    textVariable(*doc, "title", "Measured signal");
    textVariable(*doc, "xtitle", "Time (s)");
    textVariable(*doc, "ytitle", "Signal (V)");
    DataDocumentDrawingGraph* graph = graphAt(*doc, 0);
    dress(*graph, "<Parameter>xtitle</Parameter>", "<Parameter>ytitle</Parameter>");
    sizedByTheJob(*graph);
    static_cast<KRTokenInputController*>(graph->canvasSettingsCommand()->objectWithName("Title"))
        ->setXMLFormRecordUndo("<Parameter>title</Parameter>", false);
    draw(*graph, *doc, "points", 1, 2);
    doc->changeNameFor(doc->graphNumber(0), "signal");
    doc->setGraphFlagged(0, true);
    return doc;
}

inline const std::vector<Template>& all() {
    static const std::vector<Template> templates = {
        {"scatter.ambrls", "xy.csv", [] { return titledGraph("points"); }},
        {"lines.ambrls", "xy.csv", [] { return titledGraph("plot"); }},
        {"dates.ambrls", "dates.csv", dateAxis},
        {"two-graphs.ambrls", "xy.csv", twoFlaggedGraphs},
        {"signal.ambrls", "measurements.csv", signalExample},
    };
    return templates;
}

}  // namespace example_templates
