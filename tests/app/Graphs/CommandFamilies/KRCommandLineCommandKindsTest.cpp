// Every drawing command kind, with its default settings and its columns
// chosen, exported by the batch mode to every format it writes: each job
// must end with status 0, print nothing (no internal fault, no message) and
// draw a picture that is not the empty graph's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/ExampleTemplates.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"

namespace fs = std::filesystem;

namespace {

// The formats the batch mode writes a graph to.
const char* const kFormats[] = {"pdf", "eps", "svg", "qxg", "png", "jpg", "tiff"};

// A setting of a command changed from its default before the export.
struct Setting {
    std::string name;
    int64_t tag;
};

struct Variant {
    std::string kind;
    std::vector<Setting> settings;
    std::string label() const {
        std::string text = kind;
        for (const auto& s : settings) text += ", " + s.name + "=" + std::to_string(s.tag);
        return text;
    }
};

// The menu action that adds a command of each kind the user adds.
const std::map<std::string, std::string>& addActions() {
    static const std::map<std::string, std::string> actions = {
        {"Plot", "addPlot:"},         {"Scatter", "addScatter:"},       {"Plots", "addPlots:"},
        {"Simple Bars", "addSimpleBars:"}, {"Bars", "addBars:"},        {"Histogram", "addHistogram:"},
        {"Lines", "addLines:"},       {"Pie", "addPie:"},               {"Box", "addBox:"},
        {"Pivot", "addAnalysis:"},    {"Fit", "addFit:"},               {"Function", "addFunction:"},
        {"Range", "addRange:"},       {"Region", "addRegion:"},         {"Zoom", "addZoom:"},
        {"Freehand", "addFreehand:"}, {"Label", "addLabel:"},           {"Bracket", "addBracket:"},
        {"Multiple Lines", "addMultipleLines:"}, {"Connection", "addConnection:"}, {"ND Fit", "addNDFitBars:"},
        {"Scalar Field", "addScalarField:"}, {"Stock", "addStock:"},   {"Anchored Image", "addAnchoredImage:"},
        {"Extra Axis", "addExtraAxis:"}, {"Legend", "addLegend:"},      {"Custom Legend", "addCustomLegend:"},
        {"Color Ramp Legend", "addColorRampLegend:"}, {"Text Block", "addTextBlock:"},
    };
    return actions;
}

std::string addAction(const std::string& kind) {
    auto it = addActions().find(kind);
    return it == addActions().end() ? std::string() : it->second;
}

struct CommandKinds : document_test::BatchFixture {
    int checked = 0;
    // A table of four number columns and one of texts, a graph of one command.
    std::unique_ptr<AmbrelDocument> documentWith(const Variant* variant) {
        auto doc = command_kinds::tableDocument();
        if (!variant) return doc;
        DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
        // The kinds of one row per column have no column setting of their
        // own: they take the columns selected in the table as they are added.
        if (variant->kind == "Simple Bars" || variant->kind == "Plots") doc->dataTable().selectColumnNumbers({1, 2});
        auto command = graph->addCommandForAction(addAction(variant->kind));
        EXPECT_TRUE(command) << variant->kind;
        if (!command) return doc;
        command_kinds::chooseColumns(*command, *doc);
        for (const Setting& s : variant->settings) {
            KRInputController* input = command->objectWithName(s.name);
            using PL = platform::PropertyList;
            if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input))
                fill->setFromPropertyList(PL::dictionary({{"Type", PL::integer(s.tag)}}));
            else if (auto* menu = dynamic_cast<KRMenuInputController*>(input))
                menu->setTagRecordUndo(int32_t(s.tag), false);
            else
                ADD_FAILURE() << variant->label() << ": no menu or fill setting " << s.name;
        }
        return doc;
    }
    fs::path saveTemplate(const std::string& name, const Variant* variant) {
        auto doc = documentWith(variant);
        const fs::path file = folder / (name + ".ambrl");
        std::string error;
        EXPECT_TRUE(doc->writeToPath(file.string(), &error)) << name << ": " << error;
        doc->disconnectBeforeClosing();
        return file;
    }
    int batch(const fs::path& templatePath, const fs::path& output, std::string* printed) {
        std::ostringstream out;
        const int status =
            KRCommandLine({"ambrel", "-cmdline", "-script", templatePath.string(), "-output", output.string()},
                          folder.string(), folder.string(), out);
        *printed = out.str();
        return status;
    }
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Exports the variant to every format; answers what went wrong, empty when nothing did.
    std::string check(const Variant& variant, const std::string& emptyPNG) {
        ++checked;
        std::string name = variant.label();
        for (char& c : name)
            if (c == ' ' || c == ',' || c == '=') c = '_';
        const fs::path templatePath = saveTemplate(name, &variant);
        std::string faults;
        for (const char* format : kFormats) {
            const fs::path output = folder / (name + "." + format);
            std::string printed;
            const int status = batch(templatePath, output, &printed);
            if (status != 0 || !printed.empty())
                faults += std::string(format) + ": status " + std::to_string(status) + ", printed:\n" + printed;
            std::error_code ec;
            if (fs::file_size(output, ec) == 0 || ec) faults += std::string(format) + ": nothing written\n";
            if (std::string(format) == "png" && !emptyPNG.empty() && bytesOf(output) == emptyPNG)
                faults += "png: the picture is the empty graph's\n";
        }
        return faults.empty() ? faults : variant.label() + ":\n" + faults;
    }
};

}  // namespace

TEST_F(CommandKinds, EveryKindExportsToEveryFormatWithoutAMessage) {
    const fs::path emptyTemplate = saveTemplate("empty", nullptr);
    std::string printed;
    ASSERT_EQ(batch(emptyTemplate, folder / "empty.png", &printed), 0) << printed;
    ASSERT_EQ(printed, "");
    const std::string emptyPNG = bytesOf(folder / "empty.png");
    ASSERT_FALSE(emptyPNG.empty());
    // The graph's own settings, its axes and the group markers are no
    // kinds the user adds; every other kind must have its add action here.
    const std::set<std::string> notAdded = {"Open", "Close", "Style Settings", "Canvas Settings", "Main Axis",
                                            "X Axis", "Y Axis"};
    // Kinds whose defaults draw nothing until the user gives them more than
    // columns: a magnification dragged open, a picture, a freehand stroke,
    // a formula, a legend's entries, a text.
    const std::set<std::string> drawsNothing = {"Zoom", "Anchored Image", "Freehand", "Function", "Legend", "Text Block"};
    std::string faults;
    for (const std::string& kind : KRCommandRegistry::shared().kinds()) {
        if (notAdded.count(kind)) continue;
        if (addAction(kind).empty()) {
            faults += kind + ": no add action is known to this test\n";
            continue;
        }
        // The table's rows are scattered points: the field takes them by the layout for those.
        const std::vector<Setting> settings =
            kind == "Scalar Field" ? std::vector<Setting>{{"Layout", KRScalarFieldCommand::kLayoutScattered}}
                                   : std::vector<Setting>{};
        faults += check({kind, settings}, drawsNothing.count(kind) ? std::string() : emptyPNG);
    }
    EXPECT_EQ(faults, "");
}

// The fill, error-bar and label options of the line plot, the bars and the
// simple bars (every column setting, labels and error columns included, is
// chosen): each fill kind, each fill method of the line plot with each way
// of connecting its points, and the error-bar styles.
TEST_F(CommandKinds, EveryFillErrorBarAndLabelOptionExportsWithoutAMessage) {
    std::vector<Variant> variants;
    // The simple bars always fill their bars: they have no fill setting.
    for (int64_t fill : {2, 3, 5, 6})
        for (const std::string kind : {"Plot", "Bars"}) variants.push_back({kind, {{"Fill", fill}}});
    for (int64_t method : {1, 2, 3, 11, 12, 13})
        for (int64_t connection : {1, 2, 3})
            variants.push_back({"Plot", {{"Fill", 2}, {"Fill Method", method}, {"Connections", connection}}});
    for (int64_t style : {2, 3, 10}) {
        variants.push_back({"Plot", {{"Error Style", style}, {"X Error Type", 2}, {"Y Error Type", 2}}});
        variants.push_back({"Plot", {{"Error Style", style}}});
        variants.push_back({"Bars", {{"Error Style", style}}});
        variants.push_back({"Simple Bars", {{"Error Style", style}}});
    }
    std::string faults;
    for (const Variant& v : variants) faults += check(v, std::string());
    EXPECT_EQ(faults, "");
}
