#pragma once
// The starter templates of examples/gallery/, built through the document
// API: one graph of one kind each, its columns and sample rows read from the
// CSV file beside it, its title and axis titles text variables (so "-v"
// sets them). scripts/make-examples writes them; the tests export them.
#include <charconv>
#include <fstream>
#include <sstream>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "tests/app/Document/ExampleTemplates.h"

namespace gallery_templates {

// One entry of a command: a column by its name, a menu by its tag, a button
// by "0" or "1", a token field by its stored form, anything else as typed.
struct Setting {
    std::string entry, value;
};

// A command of the graph; its name names its group in an SVG file.
struct Layer {
    std::string kind, name;
    std::vector<Setting> settings;
    std::vector<std::string> columns = {};  // for the kinds that take a list of columns
    std::vector<std::string> values = {};   // the command's values made variables of the same names
};

// What the test counts in the SVG file: the elements of a kind ("<circle")
// in the group the layer at this place of the template's list draws.
struct Marks {
    size_t layer;
    std::string element;
    int count;
};

struct Template {
    std::string name;   // examples/gallery/<name>.ambrls and <name>.csv
    std::string title;  // the default of the "title" variable
    std::string xTitle, yTitle;
    std::vector<Layer> layers;
    std::vector<Marks> marks;
    std::vector<std::string> dateColumns = {};
    std::vector<std::string> moreVariables = {};  // other text variables (name=value)
    bool polar = false;  // a polar graph instead of the Cartesian one (its commands: "plot")
    std::vector<Setting> axis = {};  // settings of the main axis ("Y Type")
    std::vector<std::string> numberVariables = {};  // number variables (name=value) the commands use
    // Text variables (name=value) that hold a formula a command names ("model"), which -v replaces.
    std::vector<std::string> formulaVariables = {};
    // Settings of a second y axis on the right, joined to the main one
    // (empty: none); a layer draws against it with {"Axis", "0,1"}.
    std::vector<Setting> secondYAxis = {};
};

inline std::filesystem::path folder() { return document_test::examplesFolder() / "gallery"; }

// The columns of a CSV file as texts, by header.
inline std::vector<std::pair<std::string, std::vector<std::string>>> readCSV(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::pair<std::string, std::vector<std::string>>> columns;
    auto split = [](const std::string& text) {
        std::vector<std::string> cells;
        std::stringstream s(text);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        return cells;
    };
    if (!std::getline(in, line)) return columns;
    for (const auto& head : split(line)) columns.push_back({head, {}});
    while (std::getline(in, line))
        if (!line.empty()) {
            const auto cells = split(line);
            for (size_t i = 0; i < columns.size(); ++i) columns[i].second.push_back(i < cells.size() ? cells[i] : "");
        }
    return columns;
}

inline bool allNumbers(const std::vector<std::string>& cells) {
    // from_chars: the tests run under a decimal-comma locale, which strtod follows.
    for (const auto& c : cells) {
        double value = 0;
        const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), value);
        if (c.empty() || error != std::errc() || end != c.data() + c.size()) return false;
    }
    return true;
}

// "#rrggbb" or "#rrggbbaa" as a colour.
inline VQColor colorOf(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) throw std::runtime_error("not a colour: " + hex);
    auto at = [&](size_t i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0; };
    return VQColor::rgb(at(1), at(3), at(5), hex.size() == 9 ? at(7) : 1.0);
}

inline void apply(AmbrelDocument& doc, DataDrawingCommand& command, const Setting& s) {
    KRInputController* input = command.objectWithName(s.entry);
    if (!input) throw std::runtime_error(command.type() + " has no entry \"" + s.entry + "\"");
    if (auto* column = dynamic_cast<KRColumnSelectorController*>(input)) {
        AmbrelColumn* c = doc.dataTable().columnWithName(s.value);
        if (!c) throw std::runtime_error("no column " + s.value);
        column->setSelectedColumnWithoutUndo(c);
    } else if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        menu->setTagRecordUndo(std::stoi(s.value), false);
    } else if (auto* button = dynamic_cast<KRButtonInputController*>(input)) {
        button->setSelectionRecordUndo(s.value == "1", false);
    } else if (auto* tokens = dynamic_cast<KRTokenInputController*>(input)) {
        tokens->setXMLFormRecordUndo(s.value, false);
    } else if (auto* color = dynamic_cast<KRColorSelectorController*>(input)) {
        color->setColorRecordUndo(colorOf(s.value), false);
    } else if (auto* axis = dynamic_cast<KRAxisSelectorController*>(input)) {
        // "x,y": the numbers of the x and y axis the command is drawn against
        const size_t comma = s.value.find(',');
        axis->setSelectedXSelectedY(std::stoi(s.value.substr(0, comma)), std::stoi(s.value.substr(comma + 1)));
    } else if (auto* pick = dynamic_cast<KRDrawingCommandSelector*>(input)) {
        // another command of the first graph, by its name
        KRCommandLink* named = nullptr;
        for (const auto& c : example_templates::graphAt(doc, 0)->commandList())
            if (c->name() == s.value) named = c.get();
        if (!named) throw std::runtime_error("no command named " + s.value);
        pick->selectThisCommandRecordUndo(named, false);
    } else if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) {
        fill->fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
        fill->fillColor().setColorRecordUndo(colorOf(s.value), false);
    } else if (auto* line = dynamic_cast<KRLineStyleInputController*>(input)) {
        // "type,#rrggbb,width": a line type tag, its colour, its width in points
        std::stringstream parts(s.value);
        std::string type, rgb, width;
        std::getline(parts, type, ',');
        std::getline(parts, rgb, ',');
        std::getline(parts, width);
        line->setTagRecordUndo(std::stoi(type), false);
        if (!rgb.empty() && line->lineColorController()) line->lineColorController()->setColorRecordUndo(colorOf(rgb), false);
        if (!width.empty() && line->lineWidthController()) MBEntrySettings::stringSetter(*line->lineWidthController(), width, false)();
    } else if (auto* turn = dynamic_cast<KRRotationInputController*>(input)) {
        turn->setAngleRecordUndo(std::stod(s.value), false);  // degrees
    } else if (auto set = MBEntrySettings::stringSetter(*input, s.value, false)) {
        set();
    } else {
        throw std::runtime_error(command.type() + ": \"" + s.entry + "\" is not set from a text");
    }
}

// The document's first graph replaced by a polar one: its head commands as a
// stored polar graph holds them, brought in the way a pasted graph comes.
inline DataDocumentDrawingPolar* polarInPlaceOfTheFirstGraph(AmbrelDocument& doc) {
    using PL = platform::PropertyList;
    auto command = [](const char* type) {
        PL c = PL::dictionary();
        c.set("Type", PL::string(type));
        return c;
    };
    PL style = command("Style Settings");
    style.set("Graph Type", PL::string("Polar"));
    style.set("Grid Theta and/or R", PL::integer(1));
    PL graph = PL::dictionary();
    graph.set("Commands", PL::array({style, command("Canvas Settings"), command("Main Axis")}));
    PL snapshot = PL::dictionary();
    snapshot.set("Commands", graph);
    doc.addGraphAtLocation(snapshot, 0);
    doc.removeGraphNumber(1);
    auto* entry = dynamic_cast<KRGraphEntry*>(doc.graphNumber(0));
    auto* polar = entry ? dynamic_cast<DataDocumentDrawingPolar*>(entry->drawing()) : nullptr;
    if (!polar) throw std::runtime_error("the first graph did not become polar");
    return polar;
}

inline void addLayer(AmbrelDocument& doc, const Layer& layer, std::shared_ptr<DataDrawingCommand> command) {
    if (!command) throw std::runtime_error("no command kind " + layer.kind);
    command->setName(layer.name);
    if (!layer.columns.empty()) {
        std::vector<KRColumnLink*> columns;
        for (const auto& name : layer.columns) columns.push_back(doc.dataTable().columnWithName(name));
        if (auto* bars = dynamic_cast<KRSimpleBarsCommand*>(command.get())) bars->setColumnSelection(columns);
    }
    for (const Setting& s : layer.settings) apply(doc, *command, s);
    for (const auto& value : layer.values)
        if (!doc.addNewNumberFromCommandToEnd(*command, value)) throw std::runtime_error(layer.kind + " has no value " + value);
}

inline std::unique_ptr<AmbrelDocument> build(const Template& t) {
    auto doc = AmbrelDocument::makeEmpty(false);
    for (const auto& [name, cells] : readCSV(folder() / (t.name + ".csv"))) {
        const bool date = std::find(t.dateColumns.begin(), t.dateColumns.end(), name) != t.dateColumns.end();
        if (date) {
            auto c = KRDataColumnDate::createFromListForDocument(cells, doc.get());
            c->setName(name);
            doc->dataTable().appendColumnRecordUndo(c, false);
        } else if (allNumbers(cells)) {
            document_test::Fixture::numbers(*doc, name, cells);
        } else {
            document_test::Fixture::texts(*doc, name, cells);
        }
    }
    if (!t.polar) {
        example_templates::textVariable(*doc, "title", t.title);
        example_templates::textVariable(*doc, "xtitle", t.xTitle);
        example_templates::textVariable(*doc, "ytitle", t.yTitle);
    }
    for (const auto& number : t.numberVariables) {
        auto v = KRParameterValue::createValueFor(doc.get());
        v->setVariableName(number.substr(0, number.find('=')));
        v->setValue(number.substr(number.find('=') + 1));
        doc->addDefinition(v);
    }
    for (const auto& more : t.moreVariables) {
        const auto at = more.find('=');
        example_templates::textVariable(*doc, more.substr(0, at), more.substr(at + 1));
    }
    for (const auto& formula : t.formulaVariables) {
        const auto at = formula.find('=');
        example_templates::textVariable(*doc, formula.substr(0, at), formula.substr(at + 1));
    }
    if (t.polar) {
        DataDocumentDrawingPolar* polar = polarInPlaceOfTheFirstGraph(*doc);
        polar->canvasSettingsCommandForPolar()->drawingSizeOption()->setTagRecordUndo(1, false);
        for (const Layer& layer : t.layers) {
            if (layer.kind != "plot") throw std::runtime_error("a polar graph takes plots, not " + layer.kind);
            addLayer(*doc, layer, polar->addPlot());
        }
    } else {
        DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
        example_templates::dress(*graph, "<Parameter>xtitle</Parameter>", "<Parameter>ytitle</Parameter>");
        example_templates::sizedByTheJob(*graph);
        apply(*doc, *graph->canvasSettingsCommand(), {"Title", "<Parameter>title</Parameter>"});
        for (const Setting& s : t.axis) apply(*doc, *graph->commandList()[2], s);  // the main axis
        if (!t.secondYAxis.empty()) {
            std::shared_ptr<DataDrawingCommand> second = graph->addSplitYAxis();
            if (!second) throw std::runtime_error("no second y axis");
            for (const Setting& s : t.secondYAxis) apply(*doc, *second, s);
            apply(*doc, *graph->canvasSettingsCommand(), {"Stacking Choice", "3"});  // stack x, join y
        }
        for (const Layer& layer : t.layers) addLayer(*doc, layer, graph->addCommandWithType(layer.kind));
    }
    doc->changeNameFor(doc->graphNumber(0), t.name);
    doc->setGraphFlagged(0, true);
    return doc;
}

inline const std::vector<Template>& all() {
    using std::to_string;
    static const std::vector<Template> templates = {
        {"scatter", "Height and weight", "Height (cm)", "Weight (kg)",
         {{"points", "Points", {{"X", "height_cm"}, {"Y", "weight_kg"}}}},
         {{0, "<circle", 2 * 12}}},
        {"error-bars", "Growth with standard deviation", "Week", "Length (mm)",
         {{"plot", "Growth", {{"X", "week"}, {"Y", "mean_mm"}, {"Error Style", "2"}, {"Positive Y Error", "sd_mm"}}}},
         {{0, "<path", 2}}},
        {"function", "Damped oscillation", "Time (s)", "Displacement (cm)",
         {{"points", "Measured", {{"X", "time_s"}, {"Y", "displacement_cm"}}},
          {"function", "Model", {{"Function", "model"}, {"Range", "xstart,xend"}}}},
         {{0, "<circle", 2 * 11}, {1, "<path", 1}},
         {}, {}, false, {},
         {"amplitude=10", "decay=3", "frequency=2.5", "xstart=0", "xend=5"},
         {"model=amplitude*exp(-x/decay)*cos(frequency*x)"}},
        {"fit", "Dose response", "Dose (mg)", "Response",
         {{"points", "Measured", {{"X", "dose_mg"}, {"Y", "response"}}},
          {"fit", "Linear fit", {{"X", "dose_mg"}, {"Y", "response"}}, {}, {"Slope", "Intercept"}},
          {"label", "Readout",
           {{"Label", "y = <Parameter>Slope</Parameter> x + <Parameter>Intercept</Parameter>"}, {"End Type", to_string(KRLabelCommand::kTopLeft)},
            {"Line Style", to_string(KRLabelCommand::kNoLine)}, {"Arrow Style", "6"},
            {"Corner Offset", "10,12"}}}},
         {{0, "<circle", 2 * 9}, {1, "<path", 1}, {2, "<text", 1}}},
        // The density first, under the bars; both in counts per bin (the smooth
        // shape scaled by the width of the bins the bars have, "Smooth Per Bin").
        {"histogram", "Reaction times", "Reaction time (ms)", "Count",
         {{"histogram", "Density", {{"Data", "reaction_ms"}, {"Bar Type", to_string(KRHistogramCommand::kSmooth)},
                                    {"Smooth Per Bin", "1"}, {"Fill", "#d95f0240"}, {"Line Style", "2,#d95f02,1.5"},
                                    {"Legend", "Kernel density"}}},
          {"histogram", "Counts", {{"Data", "reaction_ms"}, {"Bar Type", to_string(KRHistogramCommand::kSeparate)},
                                   {"Fill", "#1f77b4a0"}, {"Legend", "Counts"}}}},
         {{0, "<path", 2}, {1, "<path", 2}}},  // each a filled shape and its outline
        {"box-violin", "Yield by site", "Site", "Yield (t/ha)",
         {{"box", "Boxes", {{"Values", "yield_t_ha"}, {"Locations", "site"}}},
          {"box", "Violins", {{"Values", "yield_t_ha"}, {"Locations", "site"}, {"Box Type", to_string(KRBoxCommand::kViolin)}}}},
         {{0, "<path", 3}, {1, "<path", 3}}},
        {"grouped-bars", "Sales by quarter", "Quarter", "Units sold",
         {{"bars", "Sales", {}, {"quarter", "Product A", "Product B"}}, {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{0, "<path", 3}, {1, "<text", 2}}},
        {"bars", "Speakers of the most spoken languages", "Language", "Speakers (millions)",
         {{"bar", "Speakers", {{"Position", "#"}, {"Values", "speakers_m"}, {"Labels", "language"}}}},
         {{0, "<text", 5}}},  // a label on every bar
        {"pie", "Electricity by source", "", "",
         // Small enough that the names stay on a page of 400 x 200 points.
         {{"pie", "Shares", {{"Values", "share_pct"}, {"Name", "source"}, {"Display Option", "3"},
                             {"Default Width", "45"}, {"Default Offset", "6"}}},
          {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{0, "<path", 2 * 5}, {0, "<text", 5}, {1, "<text", 5}}},  // a slice, its outline and its name per row
        {"stock", "Share price", "Day", "Price",
         {{"stock", "Price", {{"Date", "day"}, {"Open Value", "open"}, {"High Value", "high"}, {"Low Value", "low"},
                              {"Close Value", "close"}}}},
         {{0, "<path", 5}},
         {"day"}},
        {"labels-legend", "Monthly rainfall", "Month", "Rain (mm)",
         {{"plot", "2023", {{"X", "month"}, {"Y", "rain_2023_mm"}, {"Legend", "<Parameter>first</Parameter>"},
                            {"Line Style", "2,#1f77b4,1.5"}}},
          {"plot", "2024", {{"X", "month"}, {"Y", "rain_2024_mm"}, {"Legend", "<Parameter>second</Parameter>"},
                            {"Line Style", "4,#d95f02,1.5"}}},
          {"legend", "Legend", {{"Graph Position", "4"}}},
          {"label", "Note",
           {{"Label", "<Parameter>note</Parameter>"}, {"End Type", to_string(KRLabelCommand::kTopLeft)},
            {"Line Style", to_string(KRLabelCommand::kNoLine)}, {"Arrow Style", "6"},
            {"Corner Offset", "10,12"}}}},
         {{2, "<text", 2}, {3, "<text", 1}},  // the legend's two entries, the label
         {},
         {"first=2023", "second=2024", "note=dry summer"}},
        {"contour", "Elevation", "x (km)", "y (km)",
         {{"scalar field", "Elevation", {{"Layout", "8"}, {"X", "x_km"}, {"Y", "y_km"}, {"Value", "elevation_m"}, {"Include Contouring", "1"}}},
          {"color ramp", "Colour bar", {{"Drawing Command", "Elevation"}, {"Legend Title", "<Parameter>ztitle</Parameter>"}}}},
         {{0, "<image", 1}},  // the colouring
         {},
         {"ztitle=Elevation (m)"}},
        {"pivot-bars", "Sales by region and product", "Region", "Sales",
         {{"pivot", "Sales", {{"Rows", "region"}, {"Columns", "product"}, {"Values", "sales"}}}, {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{0, "<path", 4}}},
        {"lines", "Monthly mean temperature", "Month", "Temperature (°C)",
         {{"plot", "North", {{"X", "month"}, {"Y", "north_c"}, {"Legend", "<Parameter>first</Parameter>"},
                             {"Line Style", "2,#1f77b4,1.5"}}},
          {"plot", "Coast", {{"X", "month"}, {"Y", "coast_c"}, {"Legend", "<Parameter>second</Parameter>"},
                             {"Line Style", "4,#d95f02,1.5"}}},
          {"plot", "South", {{"X", "month"}, {"Y", "south_c"}, {"Legend", "<Parameter>third</Parameter>"},
                             {"Line Style", "6,#1b9e77,1.5"}}},
          {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{3, "<text", 3}},
         {},
         {"first=North", "second=Coast", "third=South"}},
        {"log-axis", "Bacterial growth", "Time (h)", "Cells per ml",
         {{"plot", "Cells", {{"X", "hour"}, {"Y", "cells_per_ml"}, {"Point Style", "3"}}}},
         {{0, "<path", 1}},
         {}, {}, false,
         {{"Y Type", "2"}}},  // logarithmic
        // The bands' ends are number variables: -v sets them for the user's data.
        {"shaded-ranges", "River flow with the flood periods", "Day", "Flow (m³/s)",
         {{"range", "Floods", {{"X Type", "2"}, {"Xmin Xmax", "flood1_from,flood1_to"}, {"Fill", "#d95f0240"}}},
          {"range", "Second flood", {{"X Type", "2"}, {"Xmin Xmax", "flood2_from,flood2_to"}, {"Fill", "#d95f0240"}}},
          {"plot", "Flow", {{"X", "day"}, {"Y", "flow_m3s"}, {"Line Style", "2,#1f77b4,1.5"}}}},
         {{2, "<path", 1}},
         {}, {}, false, {},
         {"flood1_from=28", "flood1_to=44", "flood2_from=78", "flood2_to=92"}},
        {"stacked-bars", "Electricity by region", "Region", "Share (%)",
         {{"bars", "Sources", {{"Bar Type", "2"}}, {"region", "Coal", "Gas", "Renewables"}},
          {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{0, "<path", 4}, {1, "<text", 3}}},  // a shape per series and the outlines
        {"bar-errors", "Growth by treatment", "Treatment", "Growth (cm)",
         {{"bar", "Growth", {{"Position", "#"}, {"Values", "mean_growth_cm"}, {"Labels", "treatment"},
                             {"Error Style", "2"}, {"Positive Error", "sd_cm"}, {"Label Placement", "2"}}}},
         {{0, "<text", 4}}},
        {"fit-band", "Yield against temperature", "Temperature (°C)", "Yield (%)",
         {{"points", "Measured", {{"X", "temperature_c"}, {"Y", "yield_pct"}}},
          {"fit", "Linear fit", {{"X", "temperature_c"}, {"Y", "yield_pct"}, {"Confidence Option", "2"}}}},
         {{0, "<circle", 2 * 16}}},
        // Two quantities of different units over the same x: the second on its own axis at the right.
        {"second-y-axis", "Temperature and rainfall", "Month", "Temperature (°C)",
         {{"plot", "Temperature", {{"X", "month"}, {"Y", "temperature_c"}, {"Legend", "<Parameter>first</Parameter>"},
                                   {"Line Style", "2,#d95f02,1.5"}}},
          {"plot", "Rainfall", {{"X", "month"}, {"Y", "rain_mm"}, {"Axis", "0,1"}, {"Legend", "<Parameter>second</Parameter>"},
                                {"Line Style", "4,#1f77b4,1.5"}}},
          {"legend", "Legend", {{"Graph Position", "4"}}}},
         {{0, "<path", 1}, {1, "<path", 1}, {2, "<text", 2}},
         {},
         {"first=Temperature", "second=Rainfall", "y2title=Rain (mm)"},
         false, {}, {}, {},
         {{"Y Title", "<Parameter>y2title</Parameter>"}, {"Side", "3"}}},
        // A polar graph draws no title: its template has no title variables.
        {"polar", "", "", "",
         {{"plot", "Pickup", {{"X", "angle_deg"}, {"Y", "sensitivity"}, {"Point Style", "3"}, {"Point Size", "6"}}}},
         {{0, "<path", 1}}, {}, {}, true},
    };
    return templates;
}

}  // namespace gallery_templates
