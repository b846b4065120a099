// A saved document means what it meant when saved in whatever process opens
// it: the test draws its graphs here, saves the document in both forms, and
// the program, run as a process of its own, draws them again from the file,
// pixel for pixel the same. The writer's identity numbers are pushed away
// from a fresh process's (a wide table made and thrown away first, columns
// added, removed and moved before the save), so that a reference resolved by
// an identity number of the writer would find another column in the reader.
// Documents written the older way, with identity numbers in every column
// reference, are read by their positions and names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Graphs/CommandFamilies/GraphsDrawnElsewhere.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;
using gallery_templates::apply;

namespace {

struct ReadElsewhere : document_test::BatchFixture {
    void SetUp() override {
        const char* path = std::getenv("AMBREL_PROGRAM");
        ASSERT_TRUE(path) << "set AMBREL_PROGRAM to the built ambrel program (ctest sets it)";
        program = path;
    }

    // A table as a growth experiment gives it, after a wide table this
    // process made and threw away, with a column added, one removed and one
    // moved: time_h od600_wt od600_wt_sd od600_mut od600_mut_sd temp_C.
    std::unique_ptr<AmbrelDocument> growthTable() {
        {
            auto wide = AmbrelDocument::makeEmpty(false);
            for (int i = 0; i < 600; ++i) numbers(*wide, "w" + std::to_string(i), {"1"});
            wide->disconnectBeforeClosing();
        }
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "temp_C", {"30", "30.5", "31", "31", "30.5", "30", "30", "31"});
        numbers(*doc, "scratch", {"0"});
        numbers(*doc, "time_h", {"0", "1", "2", "3", "4", "5", "6", "7"});
        numbers(*doc, "od600_wt", {"0.05", "0.09", "0.18", "0.35", "0.62", "0.90", "1.10", "1.18"});
        numbers(*doc, "od600_wt_sd", {"0.01", "0.01", "0.02", "0.03", "0.04", "0.05", "0.05", "0.06"});
        numbers(*doc, "od600_mut", {"0.05", "0.07", "0.12", "0.20", "0.33", "0.50", "0.68", "0.80"});
        numbers(*doc, "od600_mut_sd", {"0.01", "0.01", "0.01", "0.02", "0.03", "0.03", "0.04", "0.05"});
        DataDocumentTable& table = doc->dataTable();
        table.removeColumnNumber(2);   // scratch
        table.moveColumnFromTo(1, 6);  // temp_C to the end
        EXPECT_EQ(columnNames(*doc), (std::vector<std::string>{"time_h", "od600_wt", "od600_wt_sd", "od600_mut",
                                                               "od600_mut_sd", "temp_C"}));
        return doc;
    }

    static DataDrawingCommand& add(DataDocumentDrawingGraph& graph, const std::string& kind,
                                   std::vector<gallery_templates::Setting> settings, AmbrelDocument& doc) {
        std::shared_ptr<DataDrawingCommand> command = graph.addCommandWithType(kind);
        if (!command) throw std::runtime_error("no command kind " + kind);
        for (const auto& s : settings) apply(doc, *command, s);
        return *command;
    }

    std::vector<fs::path> drawHere(AmbrelDocument& doc, const fs::path& into) {
        return graphs_elsewhere::drawHere(doc, into);
    }

    // The program, in a process of its own, draws the flagged graphs of the file.
    int drawElsewhere(const fs::path& document, const fs::path& into, std::string* printed) {
        const auto result = graphs_elsewhere::drawElsewhere(program, document, into);
        *printed = result.output;
        return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1;
    }

    void expectTheSamePictures(const std::vector<fs::path>& here, const fs::path& elsewhere) {
        graphs_elsewhere::expectTheSamePictures(here, elsewhere);
    }

    // The document saved in both forms and drawn by another process: exit 0,
    // nothing said, the pictures drawn here.
    void expectDrawnTheSameElsewhere(AmbrelDocument& doc, const std::vector<fs::path>& here, const std::string& stem) {
        for (const std::string& file : {stem + ".ambrl", stem + ".ambrls"}) {
            SCOPED_TRACE(file);
            std::string error;
            ASSERT_TRUE(doc.writeToPath((folder / file).string(), &error)) << error;
            const fs::path elsewhere = folder / (file + "-elsewhere");
            std::string printed;
            EXPECT_EQ(drawElsewhere(folder / file, elsewhere, &printed), 0) << printed;
            EXPECT_EQ(printed, "");
            expectTheSamePictures(here, elsewhere);
        }
    }

    // Each stored command of the package's first graph, edited in place.
    void editCommands(const fs::path& package, const std::function<void(PL&)>& edit) {
        const fs::path graphPath = package / graphFile(package, 0);
        auto stored = platform::PropertyListCodec::readFile(graphPath);
        ASSERT_TRUE(stored);
        for (PL& command : *stored->get("Commands")->mutableArray()) edit(command);
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(graphPath, *stored));
    }

    std::string program;
};

TEST_F(ReadElsewhere, EveryGraphIsDrawnTheSameByAnotherProcessInBothForms) {
    auto doc = growthTable();
    // An expression column over two others, read by a command.
    auto ratio = KRDataColumnExpression::createEmptyFor(doc.get());
    ratio->setName("ratio");
    doc->dataTable().appendColumnRecordUndo(ratio, false);
    ratio->setExpressionStringDuringCreation("od600_mut/od600_wt");
    doc->dataTable().performUpdateColumnExpressions();
    example_templates::textVariable(*doc, "strain", "wild type");

    DataDocumentDrawingGraph* first = example_templates::graphAt(*doc, 0);
    example_templates::dress(*first, "time_h", "<Parameter>strain</Parameter>");
    add(*first, "plot", {{"X", "time_h"}, {"Y", "od600_wt"}, {"Error Style", "2"}, {"Positive Y Error", "od600_wt_sd"}},
        *doc);
    DataDrawingCommand& mutant = add(*first, "points", {{"X", "time_h"}, {"Y", "od600_mut"}}, *doc);
    // Only the rows after the first hour.
    auto* mask = dynamic_cast<KRMaskInputController*>(mutant.objectWithName("Mask"));
    ASSERT_TRUE(mask);
    mask->firstMaskColumn().setSelectedColumnWithoutUndo(doc->dataTable().columnWithName("time_h"));
    mask->firstMaskType().setTagRecordUndo(1, false);
    mask->firstMaskRange().setRangeStringRecordUndo("1.5,10", false);
    add(*first, "fit", {{"X", "time_h"}, {"Y", "od600_mut"}}, *doc);

    doc->addNewGraph(false, true);
    DataDocumentDrawingGraph* second = example_templates::graphAt(*doc, 1);
    example_templates::dress(*second, "ratio", "count");
    auto* histogram = dynamic_cast<KRHistogramCommand*>(&add(*second, "histogram", {{"Data", "ratio"}}, *doc));
    ASSERT_TRUE(histogram);
    histogram->spacing().setTagRecordUndo(2, false);
    histogram->stepSize().setNumberStringRecordUndo("0.1", false);
    histogram->updateDataXLinearYLinear(true, true);
    // Its bins as "From Command" columns, drawn in a third graph.
    histogram->appendDataColumns();
    doc->addNewGraph(false, true);
    DataDocumentDrawingGraph* third = example_templates::graphAt(*doc, 2);
    example_templates::dress(*third, "Location", "Value");
    add(*third, "plot", {{"X", "Location"}, {"Y", "Value"}}, *doc);
    add(*third, "points", {{"X", "time_h"}, {"Y", "temp_C"}}, *doc);

    expectDrawnTheSameElsewhere(*doc, drawHere(*doc, folder / "here"), "growth");
    doc->disconnectBeforeClosing();
}

// A histogram masked by an expression column, its bins extracted as columns
// and fitted. Reading the document, the expression column looks up the names
// it reads; the extracted columns must not be computed then (asking their
// kind computes the histogram, whose mask reads the expression column while
// it is being computed), or the histogram keeps an empty mask and the table
// a mask shorter than the column.
TEST_F(ReadElsewhere, AHistogramMaskedByAnExpressionColumnIsReadWithItsExtractedBins) {
    auto doc = growthTable();
    auto days = KRDataColumnExpression::createEmptyFor(doc.get());
    days->setName("days");
    doc->dataTable().appendColumnRecordUndo(days, false);
    days->setExpressionStringDuringCreation("time_h/24");
    doc->dataTable().performUpdateColumnExpressions();
    DataDocumentDrawingGraph* first = example_templates::graphAt(*doc, 0);
    example_templates::dress(*first, "time_h", "od");
    add(*first, "points", {{"X", "time_h"}, {"Y", "od600_wt"}}, *doc);
    doc->addNewGraph(false, true);
    DataDocumentDrawingGraph* second = example_templates::graphAt(*doc, 1);
    example_templates::dress(*second, "temp_C", "count");
    auto* histogram = dynamic_cast<KRHistogramCommand*>(&add(*second, "histogram", {{"Data", "temp_C"}}, *doc));
    ASSERT_TRUE(histogram);
    auto* mask = dynamic_cast<KRMaskInputController*>(histogram->objectWithName("Mask"));
    ASSERT_TRUE(mask);
    mask->firstMaskColumn().setSelectedColumnWithoutUndo(doc->dataTable().columnWithName("days"));
    mask->firstMaskType().setTagRecordUndo(1, false);
    mask->firstMaskRange().setRangeStringRecordUndo("0.05,10", false);
    histogram->updateDataXLinearYLinear(true, true);
    histogram->appendDataColumns();
    add(*second, "fit", {{"X", "Location"}, {"Y", "Value"}}, *doc);
    expectDrawnTheSameElsewhere(*doc, drawHere(*doc, folder / "here"), "masked");
    doc->disconnectBeforeClosing();
}

// The older form of a document: every column reference a dictionary with the
// writer's identity number. Numbers that name other columns in the reading
// process do not move the references, which follow their names.
TEST_F(ReadElsewhere, ReferencesWithTheWritersIdentityNumbersFollowTheirNames) {
    auto doc = growthTable();
    DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
    add(*graph, "points", {{"X", "time_h"}, {"Y", "od600_wt"}}, *doc);
    const std::vector<fs::path> here = drawHere(*doc, folder / "here");
    const fs::path package = folder / "older.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    doc->disconnectBeforeClosing();

    auto rewrite = [&](const std::function<PL(int64_t position)>& form) {
        editCommands(package, [&](PL& command) {
            for (const char* setting : {"X", "Y"})
                if (const PL* position = command.get(setting); position && position->isInteger())
                    command.set(setting, form(position->asInteger()));
        });
    };
    const std::vector<std::string> names = {"#", "time_h", "od600_wt", "od600_wt_sd", "od600_mut", "od600_mut_sd",
                                            "temp_C"};
    // Identity numbers 1 to 8: the ones a fresh process gives its first columns.
    for (int64_t shift : {0, 1, 2, 3, 5, 6, 7}) {
        SCOPED_TRACE("serial shift " + std::to_string(shift));
        rewrite([&](int64_t position) {
            PL reference = PL::dictionary();
            reference.set("Number", PL::integer(position));
            reference.set("Serial", PL::integer(position + shift));
            reference.set("Column Name", PL::string(names.at(size_t(position))));
            return reference;
        });
        std::string printed;
        const fs::path elsewhere = folder / ("shift" + std::to_string(shift));
        EXPECT_EQ(drawElsewhere(package, elsewhere, &printed), 0) << printed;
        EXPECT_EQ(printed, "");
        expectTheSamePictures(here, elsewhere);
        rewrite([](int64_t) { return PL(); });  // back to positions for the next form
    }
}

// A position and a name that disagree (a file edited by hand, columns moved by
// another writer): the name wins, and the job says which setting it moved
// and fails, as for any list not read as it was saved.
TEST_F(ReadElsewhere, APositionAndANameThatDisagreeFollowTheNameAndSaySo) {
    auto doc = growthTable();
    DataDocumentDrawingGraph* graph = example_templates::graphAt(*doc, 0);
    add(*graph, "points", {{"X", "time_h"}, {"Y", "od600_wt"}}, *doc);
    const std::vector<fs::path> here = drawHere(*doc, folder / "here");
    const fs::path package = folder / "moved.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    doc->disconnectBeforeClosing();
    editCommands(package, [](PL& command) {
        if (command.contains("Y") && command.get("Y")->isInteger())
            command.set("Y", PL::dictionary({{"Number", PL::integer(6)}, {"Column Name", PL::string("od600_wt")}}));
    });

    std::string printed;
    const fs::path elsewhere = folder / "elsewhere";
    EXPECT_EQ(drawElsewhere(package, elsewhere, &printed), 1) << printed;
    EXPECT_NE(printed.find("its setting \"Y\" named the column \"od600_wt\" as column 6, where the table now has "
                           "\"temp_C\"; it draws \"od600_wt\", column 2, by its name"),
              std::string::npos)
        << printed;
    expectTheSamePictures(here, elsewhere);
}

// Commands and a graph copied from one document and pasted into another of
// this process whose table holds the same columns in another order: the
// pasted references follow the columns' names, and the graph is drawn as
// in the first document.
TEST_F(ReadElsewhere, CommandsAndGraphsPastedIntoAnotherDocumentDrawTheSame) {
    platform::Pasteboard::resetForTesting();
    auto from = growthTable();
    DataDocumentDrawingGraph* graph = example_templates::graphAt(*from, 0);
    add(*graph, "plot", {{"X", "time_h"}, {"Y", "od600_wt"}}, *from);
    add(*graph, "points", {{"X", "time_h"}, {"Y", "od600_mut"}}, *from);
    const std::vector<fs::path> here = drawHere(*from, folder / "here");

    auto to = AmbrelDocument::makeEmpty(false);
    numbers(*to, "od600_mut", {"0.05", "0.07", "0.12", "0.20", "0.33", "0.50", "0.68", "0.80"});
    numbers(*to, "temp_C", {"30", "30.5", "31", "31", "30.5", "30", "30", "31"});
    numbers(*to, "od600_wt", {"0.05", "0.09", "0.18", "0.35", "0.62", "0.90", "1.10", "1.18"});
    numbers(*to, "time_h", {"0", "1", "2", "3", "4", "5", "6", "7"});

    // The two commands, each selected and copied, pasted into the other document's graph.
    std::vector<DataDrawingCommand*> drawn;
    for (const auto& command : graph->commandList())
        if (command->type() == "Plot" || command->type() == "Scatter") drawn.push_back(command.get());
    ASSERT_EQ(drawn.size(), 2u);
    for (DataDrawingCommand* command : drawn) {
        graph->selectCommandWithEvent(command);
        from->copySelection();
        to->paste(false);
    }
    ASSERT_EQ(example_templates::graphAt(*to, 0)->commandList().size(), graph->commandList().size());
    const std::vector<fs::path> pasted = drawHere(*to, folder / "pasted");
    expectTheSamePictures({here[0]}, folder / "pasted");

    // The whole graph copied and pasted into the other document's list of graphs.
    ASSERT_TRUE(from->addCurrentGraphToClipboard());
    to->paste(true);
    ASSERT_EQ(to->numberOfGraphs(), 2);
    // The pasted graph is the second: its picture compared with the first document's.
    const std::vector<fs::path> graphs = drawHere(*to, folder / "graph-pasted");
    fs::create_directories(folder / "second");
    fs::copy_file(graphs[1], folder / "second" / "g0.png");
    expectTheSamePictures({here[0]}, folder / "second");
    (void)pasted;
    from->disconnectBeforeClosing();
    to->disconnectBeforeClosing();
}

}  // namespace
