// An export lays the graph out once per file it writes (twice for the EPS
// with a preview: the PostScript and its bitmap): the batch mode, the
// flagged export of the batch and the document's folder export, counted on
// the Cartesian graph's drawing passes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/Document/KRExportAccessory.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Programs/Batch/KRBatchImport.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Counts how often a graph is laid out during an export by reading its pass counter before and
// after and comparing the difference. The counter keeps running over the life of a drawing, so
// just differences mean anything, and the first reading has to come after the document is open and
// set up. The same measure is applied to the single batch export, the flagged batch export and the
// document's own folder export.
int64_t passesOf(DataDocumentDrawing* drawing) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing);
    EXPECT_TRUE(graph);
    return graph ? graph->layoutPasses() : -1;
}

// Every graph's drawing passes, by graph name.
std::map<std::string, int64_t> passesByName(AmbrelDocument& doc) {
    std::map<std::string, int64_t> passes;
    // Passes are kept by name, so two graphs of one name would share an entry. Entries that are
    // not graphs are skipped.
    for (const KRGraphEntryPtr& entry : doc.listOfAllGraphs())
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) passes[graph->name()] = passesOf(graph->drawing());
    return passes;
}

struct GraphExportLayouts : document_test::Fixture {
    fs::path examples() {
        // The examples are found through the environment variable, or below the current folder
        // when it is not set.
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        return fs::path(source ? source : ".") / "examples";
    }

    // A document of graphs named A, B, C (flagged) and D (not flagged).
    std::unique_ptr<AmbrelDocument> fourGraphs() {
        auto doc = AmbrelDocument::makeEmpty(true);
        numbers(*doc, "x", {"1", "2", "3"});
        while (doc->numberOfGraphs() < 4) doc->addNewGraph();
        const char* names[] = {"A", "B", "C", "D"};
        for (int64_t i = 0; i < 4; ++i) {
            doc->setGraphName(i, names[i]);
            // Places 0 to 2 are flagged, so D at place 3 is the control that must stay undrawn.
            doc->setGraphFlagged(i, i < 3);
            if (auto* graph = dynamic_cast<KRGraphEntry*>(doc->listOfAllGraphs()[size_t(i)].get()))
                graph->drawing()->setDrawingViewSize(300, 200);
        }
        return doc;
    }
};

TEST_F(GraphExportLayouts, EachBatchExportLaysTheGraphOutOnce) {
    std::string error;
    auto batch = KRBatchOpenTemplate((examples() / "signal.ambrls").string(), &error);
    ASSERT_TRUE(batch) << error;
    ASSERT_TRUE(KRBatchImportFile(*batch, (examples() / "measurements.csv").string(),
                                  KRBatchImportableColumns(*batch), std::nullopt, &error))
        << error;
    // The import changes the columns, so the row count is brought up to date before the graph is
    // drawn.
    batch->dataTable().recomputeNumberOfRows();
    DataDocumentDrawing* graph = (*batch).currentGraph();
    const struct {
        const char* ending;
        bool alpha;
    } cases[] = {{"pdf", false}, {"eps", false}, {"svg", false}, {"qxg", false}, {"png", false},
                 {"png", true},  {"jpg", false}, {"tiff", false}, {"tif", true}};
    KRBatchExportOptions options;
    options.scale = 2;
    for (const auto& c : cases) {
        options.transparency = c.alpha;
        // The prefix keeps the two PNG files apart; otherwise the second would overwrite the first
        // and the size check could pass on an old file.
        const fs::path path = folder / (std::string(c.alpha ? "alpha." : "plain.") + c.ending);
        // Read anew for each format, so passes of earlier exports do not count.
        const int64_t before = passesOf(graph);
        ASSERT_TRUE(KRBatchExportCurrentGraph(*batch, path.string(), c.ending, options, &error)) << c.ending << ": " << error;
        // Exactly 1: a 0 would mean that nothing was laid out for this file, a 2 that work was
        // done twice.
        EXPECT_EQ(passesOf(graph) - before, 1) << path.filename();
        EXPECT_GT(fs::file_size(path), 0u) << path.filename();
    }
    batch->disconnectBeforeClosing();
}

TEST_F(GraphExportLayouts, AFlaggedBatchExportLaysOutEachGraphOncePerFormat) {
    const fs::path templatePath = folder / "four.ambrls";
    // The document lives just for this statement; the job below works from the saved file alone.
    ASSERT_TRUE(fourGraphs()->writeToPath(templatePath.string(), nullptr));
    std::ostringstream out;
    const KRCommandLineArguments job = KRCommandLineArguments::read(
        {"ambrel", "-cmdline", "-script", templatePath.string(), "-flagged", (folder / "out").string(), "-format",
         "pdf,png,qxg"},
        folder.string(), out);
    KRBatchFaults faults;
    auto doc = KROpenGraphDocument(job, folder.string(), out, &faults);
    ASSERT_TRUE(doc) << out.str();
    fs::create_directories(folder / "out");
    // Taken after opening, so any pass made while the document was read is left out.
    const std::map<std::string, int64_t> before = passesByName(*doc);
    ASSERT_TRUE(KRBatchExportFlagged(*doc, job, (folder / "out").string(), out)) << out.str();
    // The counters are read before the document is disconnected for closing.
    std::map<std::string, int64_t> after = passesByName(*doc);
    doc->disconnectBeforeClosing();
    // With fewer than four names, a lost or doubly named graph could slip through the checks
    // below.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    for (const char* name : {"A", "B", "C"}) {
        // Three formats give three passes for each flagged graph, for example from 2 to 5.
        EXPECT_EQ(after[name] - before.at(name), 3) << name << ": one pass per format";
        for (const char* ending : {".pdf", ".png", ".qxg"}) EXPECT_TRUE(fs::exists(folder / "out" / (name + std::string(ending))));
    }
    EXPECT_EQ(after["D"], before.at("D")) << "a graph that is not flagged is not drawn";
}

TEST_F(GraphExportLayouts, TheDocumentsExportsLayOutOncePerFileAndDestination) {
    auto doc = fourGraphs();
    KRExportAccessory& settings = doc->exportSettings();
    // Vector, bitmap and description formats, each into a folder of its own.
    for (int tag : {1, 4, 3}) {
        settings.selectFormat(tag);
        const auto before = passesByName(*doc);
        const fs::path into = folder / ("tag" + std::to_string(tag));
        fs::create_directories(into);
        // The answer is the number of graphs exported: A, B and C, without D.
        EXPECT_EQ(doc->exportFlaggedGraphsIntoFolder(into.string()), 3) << tag;
        const auto after = passesByName(*doc);
        for (const char* name : {"A", "B", "C"}) EXPECT_EQ(after.at(name) - before.at(name), 1) << tag << " " << name;
        EXPECT_EQ(after.at("D"), before.at("D")) << tag;
    }
    // One graph: the EPS with a preview lays out for the PostScript and for the bitmap.
    auto* d = dynamic_cast<KRGraphEntry*>(doc->listOfAllGraphs()[3].get());
    ASSERT_TRUE(d);
    settings.selectFormat(10);
    const int64_t before = passesOf(d->drawing());
    // D is not flagged, but a direct export of one graph does not depend on the flag.
    ASSERT_TRUE(doc->exportGraph(*d, (folder / "d.eps").string()));
    // The one case with two passes for a single file.
    EXPECT_EQ(passesOf(d->drawing()) - before, 2);
}

}  // namespace
