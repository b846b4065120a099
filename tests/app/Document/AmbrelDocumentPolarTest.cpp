// Polar graphs of stored documents: a package written by Python's plistlib
// (XML and binary property lists) opens with its graphs polar, draws to an
// SVG that rsvg-convert renders, and is saved and reopened as polar in the
// package and the single-file form, its stored commands unchanged.
#include <cmath>
#include <fstream>

#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// The package: two number columns, a polar graph stored as the older bare
// list of commands and one stored as a graph dictionary, in the given
// plistlib format.
const char* kWriter = R"(import os, plistlib, sys
folder, form = sys.argv[1], plistlib.FMT_XML if sys.argv[2] == "xml" else plistlib.FMT_BINARY
os.makedirs(folder, exist_ok=True)
style = {"Type": "Style Settings", "Graph Type": "Polar", "Grid Theta and/or R": 1}
plot = {"Type": "Plot", "X": 1, "Y": 2, "Point Style": 3, "Step Type": 2, "Legend": "<Label>R Label</Label>"}
commands = [style, {"Type": "Canvas Settings"}, {"Type": "Main Axis", "Periodicity": 1}, plot]
content = {
    "Columns": [{"Name": "#", "Type": "Line Number"}, {"Name": "angle", "Type": "Ascii"},
                {"Name": "radius", "Type": "Ascii"}],
    "Drawing Views": [commands, {"Type": "XY", "Name": "second", "Commands": commands}],
    "Drawing Views - Properties": [{"Name": "older"}, {"Name": "second"}],
}
with open(os.path.join(folder, "Content.plist"), "wb") as f:
    plistlib.dump(content, f, fmt=form)
with open(os.path.join(folder, "Columns.plist"), "wb") as f:
    plistlib.dump([["0", "90", "180", "270"], ["2", "4", "6", "8"]], f, fmt=form)
)";

// The list without the column identities ("Serial"), which every process hands out anew.
PL withoutSerials(const PL& list) {
    if (list.isArray()) {
        PL out = PL::array();
        for (const PL& item : list.asArray()) out.push(withoutSerials(item));
        return out;
    }
    if (!list.isDictionary()) return list;
    PL out = list;
    out.remove("Serial");
    for (const auto& [key, value] : list.entries())
        if (key != "Serial") out.set(key, withoutSerials(value));
    return out;
}

struct PolarDocuments : document_test::Fixture {
    // The package kWriter makes, in the plistlib format given ("xml", "binary").
    fs::path writePackage(const std::string& name, const char* form) {
        const fs::path package = folder / name;
        const fs::path script = folder / "write.py";
        std::ofstream(script) << kWriter;
        const auto written = ambrel_test::run("/usr/bin/python3 " + script.string() + " " + package.string() + " " + form);
        EXPECT_EQ(written.status, 0) << written.output;
        return package;
    }
    std::unique_ptr<AmbrelDocument> open(const fs::path& path) {
        std::string error;
        auto doc = AmbrelDocument::openDocument(path.string(), &error);
        EXPECT_TRUE(doc) << error;
        return doc;
    }
    static KRGraphEntry* entry(AmbrelDocument& doc, int64_t i) { return static_cast<KRGraphEntry*>(doc.graphNumber(i)); }
    static DataDocumentDrawingPolar* polar(AmbrelDocument& doc, int64_t i) {
        return dynamic_cast<DataDocumentDrawingPolar*>(entry(doc, i)->drawing());
    }
    static PL storedCommands(AmbrelDocument& doc, int64_t i) {
        return *entry(doc, i)->propertyList(false).get("Commands");
    }
    void expectPolar(AmbrelDocument& doc, const PL& expected, const char* form) {
        ASSERT_EQ(doc.numberOfGraphs(), 2) << form;
        for (int64_t i = 0; i < 2; ++i) {
            DataDocumentDrawingPolar* graph = polar(doc, i);
            ASSERT_TRUE(graph) << form << ": graph " << i << " is polar";
            ASSERT_EQ(graph->commandList().size(), 4u) << form;
            auto* plot = dynamic_cast<KRPlotCommandPolar*>(graph->commandList()[3].get());
            ASSERT_TRUE(plot) << form;
            EXPECT_EQ(plot->stepType().whichTagSelected(), 2) << form;
            EXPECT_EQ(withoutSerials(storedCommands(doc, i)), withoutSerials(expected))
                << form << ": written back unchanged";
            EXPECT_EQ(entry(doc, i)->propertyList(false).get("Type")->asString(), "XY") << form;
        }
        EXPECT_EQ(entry(doc, 0)->name(), "older");
    }
};

}  // namespace

TEST_F(PolarDocuments, OpenDrawSaveAndReopenInEveryForm) {
    for (const char* form : {"xml", "binary"}) {
        auto doc = open(writePackage(std::string(form) + ".ambrl", form));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(polar(*doc, 0)) << form;
        const PL stored = storedCommands(*doc, 0);
        expectPolar(*doc, stored, form);
        // The stored list is the one written, with every setting of the plot.
        const PL& plot = stored.asArray()[3];
        EXPECT_EQ(plot.get("Type")->asString(), "Plot");
        EXPECT_EQ(plot.get("Point Style")->asInteger(), 3);
        EXPECT_EQ(stored.asArray()[0].get("Graph Type")->asString(), "Polar");

        // Drawn to SVG and rendered: r from 2 to 8 fills the radius of 150 points but the labels' margin.
        DataDocumentDrawingPolar* graph = polar(*doc, 0);
        KRDrawingView view({300, 300});
        view.setDrawingDelegate(graph);
        view.setDrawingSize(300, 300);
        ASSERT_TRUE(view.saveSVGInto(folder / "polar.svg")) << form;
        const auto rendered = ambrel_test::run("/usr/bin/rsvg-convert -w 300 -h 300 -o " + (folder / "polar.png").string() +
                                               " " + (folder / "polar.svg").string());
        ASSERT_EQ(rendered.status, 0) << rendered.output;
        auto image = platform::ImageIO::decodeFile(folder / "polar.png");
        ASSERT_TRUE(image);
        auto png = image->opaqueCopyOnWhite();
        auto info = graph->lastDrawingInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->rRange().minR, 2);
        EXPECT_EQ(info->rRange().maxR, 8);
        const _Point2D marker = info->transformThetaR(90, 4);  // the solid marker straight above the centre
        EXPECT_NEAR(marker.x, 150, 1e-9);
        EXPECT_NEAR(marker.y, 150 + (150 - graph->axisController()->labelMargin()) / 3, 1e-9);
        uint8_t p[4];
        png->rgbaAt(static_cast<int>(marker.x), static_cast<int>(300 - marker.y), p);
        EXPECT_LT(p[0] + p[1] + p[2], 200) << form << ": the solid marker is drawn dark";

        // Saved as a package and as a single file, and opened again: still polar, unchanged.
        for (const char* ending : {".ambrl", ".ambrls"}) {
            const fs::path saved = folder / (std::string("saved-") + form + ending);
            std::string error;
            ASSERT_TRUE(doc->writeToPath(saved.string(), &error)) << error;
            auto again = open(saved);
            ASSERT_TRUE(again) << ending;
            expectPolar(*again, stored, ending);
        }
    }
}

TEST_F(PolarDocuments, AGraphWithoutTheMarkStaysCartesian) {
    const fs::path package = folder / "plain.ambrl";
    fs::create_directories(package);
    PL style = PL::dictionary();
    style.set("Type", PL::string("Style Settings"));
    PL views = PL::array({PL::array({style})});
    PL content = PL::dictionary();
    content.set("Drawing Views", views);
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(package / "Content.plist", content));
    auto doc = open(package);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(polar(*doc, 0));
    EXPECT_FALSE(entry(*doc, 0)->isPolar());
}

TEST_F(PolarDocuments, TheDocumentsAddPlotGoesToAPolarGraph) {
    auto doc = open(writePackage("add.ambrl", "xml"));
    ASSERT_TRUE(doc);
    doc->selectGraphNumber(0, true);
    DataDocumentDrawingPolar* graph = polar(*doc, 0);
    ASSERT_TRUE(graph);
    ASSERT_EQ(doc->currentGraph(), graph);
    const size_t before = graph->commandList().size();

    doc->dataTable().selectColumnNumbers({1, 2});
    ASSERT_EQ(doc->table()->selectedColumnNumbers(), (std::vector<int64_t>{1, 2}));
    auto added = std::dynamic_pointer_cast<KRPlotCommandPolar>(doc->performAddCommandAction("addPlot:"));
    ASSERT_TRUE(added);
    EXPECT_EQ(graph->commandList().size(), before + 1);
    EXPECT_EQ(graph->commandList().back(), added);
    EXPECT_EQ(added->thetaColumn().whichColumnSelected(), 1);
    EXPECT_EQ(added->rColumn().whichColumnSelected(), 2);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Plot");
    doc->undo();
    EXPECT_EQ(graph->commandList().size(), before) << "one undo step";

    // Only plots can be added to a polar graph.
    app_test::clearMessages();
    EXPECT_FALSE(doc->performAddCommandAction("addScatter:"));
    EXPECT_TRUE(app_test::received("Not the right type"));
    EXPECT_EQ(graph->commandList().size(), before);
}

// A polar graph taken away and brought back by undo, or duplicated, stays
// polar with its commands: rebuilt as a Cartesian graph it would lose them.
TEST_F(PolarDocuments, UndoneRemovalsAndCopiesStayPolar) {
    auto doc = open(writePackage("undo.ambrl", "xml"));
    ASSERT_TRUE(doc);
    const PL stored = storedCommands(*doc, 0);

    doc->selectGraphNumber(0, true);
    doc->closeGraph(doc->graphNumber(0));
    ASSERT_EQ(doc->numberOfGraphs(), 1);
    doc->undo();
    ASSERT_EQ(doc->numberOfGraphs(), 2);
    ASSERT_TRUE(polar(*doc, 0)) << "the graph brought back by undo is polar";
    EXPECT_EQ(withoutSerials(storedCommands(*doc, 0)), withoutSerials(stored));

    doc->selectGraphNumber(0, true);
    doc->addNewGraph(true);
    ASSERT_EQ(doc->numberOfGraphs(), 3);
    ASSERT_TRUE(polar(*doc, 1)) << "the copy of a polar graph is polar";
    EXPECT_EQ(withoutSerials(storedCommands(*doc, 1)), withoutSerials(stored));
}

// A new polar graph from the Graph menu: after the current graph, made
// current, with its head commands only; one undo step takes it away, redo
// brings it back polar; saved and reopened it is still polar.
TEST_F(PolarDocuments, ANewPolarGraphComesAfterTheCurrentOneInOneUndoStep) {
    auto doc = AmbrelDocument::makeEmpty(false);
    ASSERT_TRUE(doc);
    numbers(*doc, "angle", {"0", "90", "180"});
    numbers(*doc, "radius", {"1", "2", "3"});
    doc->addNewGraph();
    ASSERT_EQ(doc->numberOfGraphs(), 2);
    doc->selectGraphNumber(0, true);

    doc->addNewPolarGraph();
    ASSERT_EQ(doc->numberOfGraphs(), 3);
    DataDocumentDrawingPolar* made = polar(*doc, 1);
    ASSERT_TRUE(made) << "inserted after the current graph";
    EXPECT_EQ(doc->currentGraph(), made);
    ASSERT_EQ(made->commandList().size(), 3u);
    EXPECT_TRUE(made->axisController());
    EXPECT_TRUE(made->styleSettingsCommandForPolar());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Polar Graph");

    doc->dataTable().selectColumnNumbers({1, 2});
    ASSERT_TRUE(std::dynamic_pointer_cast<KRPlotCommandPolar>(doc->performAddCommandAction("addPlot:")));
    doc->undo();  // the plot
    doc->undo();  // the graph
    ASSERT_EQ(doc->numberOfGraphs(), 2);
    EXPECT_FALSE(polar(*doc, 0));
    EXPECT_FALSE(polar(*doc, 1));
    doc->redo();
    ASSERT_EQ(doc->numberOfGraphs(), 3);
    ASSERT_TRUE(polar(*doc, 1)) << "brought back by redo as a polar graph";

    const fs::path path = folder / "new-polar.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    auto reopened = open(path);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->numberOfGraphs(), 3);
    EXPECT_TRUE(polar(*reopened, 1));
    EXPECT_FALSE(polar(*reopened, 0));
}
