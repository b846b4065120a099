// A document is read whatever order its parts were saved in: every kind of
// command that offers its data as columns, masked by each kind of computed
// column, its columns extracted and read by a second graph (a fit over them,
// an expression column over the first masking the points drawn, and a
// variable of the fit's that the points' y column adds) is
// drawn by another process from the saved file as it was drawn here, in both
// forms of the file, and the job says nothing of the file being read
// otherwise than it was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"
#include "tests/app/Graphs/CommandFamilies/GraphsDrawnElsewhere.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A computed column over the table of command_kinds::tableDocument (and a
// column "code" of the digits 1 to 6 as text), added at the table's end.
struct MaskKind {
    const char* name;
    std::function<std::shared_ptr<AmbrelColumn>(AmbrelDocument&)> make;
};

const std::vector<MaskKind>& maskKinds() {
    static const std::vector<MaskKind> kinds = {
        {"Expression",
         [](AmbrelDocument& doc) {
             auto c = KRDataColumnExpression::createEmptyFor(&doc);
             doc.dataTable().appendColumnRecordUndo(c, false);
             c->setExpressionStringDuringCreation("x/2");
             return c;
         }},
        {"Number from String",
         [](AmbrelDocument& doc) {
             auto c = KRDataColumnNumberFromString::createEmptyFor(&doc);
             doc.dataTable().appendColumnRecordUndo(c, false);
             c->setTextColumn(doc.dataTable().columnWithName("code"));
             return c;
         }},
        {"Masked Column",
         [](AmbrelDocument& doc) {
             auto c = KRDataColumnMaskedColumn::createEmptyFor(&doc);
             doc.dataTable().appendColumnRecordUndo(c, false);
             c->setColumnMaskColumn(doc.dataTable().columnWithName("x"), doc.dataTable().columnWithName("w"));
             return c;
         }},
        {"Redirected Column",
         [](AmbrelDocument& doc) {
             auto c = KRDataColumnRedirect::createEmptyFor(&doc);
             doc.dataTable().appendColumnRecordUndo(c, false);
             c->setColumnName("x");
             return c;
         }},
    };
    return kinds;
}

struct ReadingOrder : document_test::BatchFixture {
    void SetUp() override {
        const char* path = std::getenv("AMBREL_PROGRAM");
        ASSERT_TRUE(path) << "set AMBREL_PROGRAM to the built ambrel program (ctest sets it)";
        program = path;
    }

    static void maskBy(DataDrawingCommand& command, AmbrelColumn& column, const std::string& range) {
        KRMaskInputController* mask = command.maskController();
        ASSERT_TRUE(mask) << command.type();
        mask->firstMaskColumn().setSelectedColumnWithoutUndo(&column);
        mask->firstMaskType().setTagRecordUndo(1, false);
        mask->firstMaskRange().setRangeStringRecordUndo(range, false);
    }

    std::string program;
};

// The kinds with a mask that offer columns once masked, as the Commands menu adds them.
std::vector<KRToolbarItem> extractingKinds() {
    std::vector<KRToolbarItem> kinds;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        auto doc = command_kinds::tableDocument();
        std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(item.action);
        bool offers = false;
        if (command && command->maskController()) {
            command_kinds::chooseColumns(*command, *doc);
            ReadingOrder::maskBy(*command, *doc->dataTable().columnWithName("x"), "1.5,100");
            for (const std::string& name : command->columnNamesExtractedFromCommand()) offers |= !name.empty();
        }
        if (offers) kinds.push_back(item);
        doc->disconnectBeforeClosing();
    }
    return kinds;
}

}  // namespace

TEST_F(ReadingOrder, ExtractedColumnsOfMaskedCommandsAreReadAsTheyWereDrawn) {
    const std::vector<KRToolbarItem> kinds = extractingKinds();
    // The histogram, fit, box, points, plot and the others that offer data.
    std::set<std::string> actions;
    for (const KRToolbarItem& kind : kinds) actions.insert(kind.action);
    for (const char* action : {"addHistogram:", "addFit:", "addBox:", "addScatter:", "addPlot:", "addAnalysis:"})
        EXPECT_TRUE(actions.count(action)) << action << " offers no columns";
    KRDerivedVariableKinds::registerBuiltIn();
    int withRows = 0, shiftedHere = 0, documents = 0;
    for (const KRToolbarItem& kind : kinds) {
        for (const MaskKind& maskKind : maskKinds()) {
            SCOPED_TRACE(kind.action + " masked by a column of the kind " + maskKind.name);
            auto doc = command_kinds::tableDocument();
            document_test::Fixture::texts(*doc, "code", {"1", "2", "3", "4", "5", "6"});
            std::shared_ptr<AmbrelColumn> maskColumn = maskKind.make(*doc);
            maskColumn->setName("masking");
            doc->dataTable().performUpdateColumnExpressions();

            std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(kind.action);
            ASSERT_TRUE(command);
            command_kinds::chooseColumns(*command, *doc);
            maskBy(*command, *maskColumn, "1.5,100");
            // Every column it offers, extracted into the table.
            std::vector<AmbrelColumn*> extracted;
            const std::vector<std::string> offered = command->columnNamesExtractedFromCommand();
            for (size_t i = 0; i < offered.size(); ++i)
                if (!offered[i].empty())
                    if (AmbrelColumn* c = command->contextMenuExtractColumn(int64_t(i))) extracted.push_back(c);
            ASSERT_FALSE(extracted.empty());
            AmbrelColumn* first = extracted.front();
            first->setName("e1");
            if (first->isNumberColumn() && first->howManyEntries() > 0) ++withRows;

            // A second graph reads the extracted columns: a fit of the second
            // over the first, and the points of x and y masked by an
            // expression column over the first.
            doc->addNewGraph(false, true);
            DataDocumentDrawingGraph* second = example_templates::graphAt(*doc, 1);
            auto over = KRDataColumnExpression::createEmptyFor(doc.get());
            over->setName("over");
            doc->dataTable().appendColumnRecordUndo(over, false);
            over->setExpressionStringDuringCreation("e1 + 1");
            doc->dataTable().performUpdateColumnExpressions();
            AmbrelColumn* last = extracted.size() > 1 ? extracted[1] : first;
            std::shared_ptr<DataDrawingCommand> fit = second->addCommandWithType("fit");
            ASSERT_TRUE(fit);
            for (const auto& [setting, column] : {std::pair{"X", first}, std::pair{"Y", last}})
                if (auto* selector = dynamic_cast<KRColumnSelectorController*>(fit->objectWithName(setting)))
                    selector->setSelectedColumnWithoutUndo(column);
            std::shared_ptr<DataDrawingCommand> points = second->addCommandWithType("points");
            ASSERT_TRUE(points);
            gallery_templates::apply(*doc, *points, {"X", "x"});
            gallery_templates::apply(*doc, *points, {"Y", "y"});
            maskBy(*points, *over, "2,100");

            // A variable with a value of the fit, read by a third expression
            // column that the points of the second graph draw.
            auto value = KRParameterNumberFromCommand::createValueFor(doc.get());
            value->setVariableName("v");
            doc->addDefinition(value);
            const std::vector<std::string> fitValues = fit->numericalValueNames();
            ASSERT_FALSE(fitValues.empty());
            value->selectCommandParameter(fit.get(), fitValues.front());
            // And one with a statistic of the first extracted column, read
            // through a column that redirects to it by its name.
            auto redirected = KRDataColumnRedirect::createEmptyFor(doc.get());
            doc->dataTable().appendColumnRecordUndo(redirected, false);
            redirected->setName("again");
            redirected->setColumnName("e1");
            auto statistic = KRParameterNumberFromColumn::createValueFor(doc.get());
            statistic->setVariableName("m");
            doc->addDefinition(statistic);
            statistic->selectColumn(redirected.get(), -1);
            auto shifted = KRDataColumnExpression::createEmptyFor(doc.get());
            shifted->setName("shifted");
            doc->dataTable().appendColumnRecordUndo(shifted, false);
            shifted->setExpressionStringDuringCreation("y + v + m");
            doc->dataTable().performUpdateColumnExpressions();
            gallery_templates::apply(*doc, *points, {"Y", "shifted"});
            if (std::isfinite(shifted->valueAtRow(0).value_or(NAN))) ++shiftedHere;

            const std::vector<fs::path> here = graphs_elsewhere::drawHere(*doc, folder / "here");
            for (const char* file : {"d.ambrl", "d.ambrls"}) {
                SCOPED_TRACE(file);
                std::string error;
                fs::remove_all(folder / file);
                ASSERT_TRUE(doc->writeToPath((folder / file).string(), &error)) << error;
                const fs::path elsewhere = folder / (std::string(file) + "-elsewhere");
                fs::remove_all(elsewhere);
                const auto result = graphs_elsewhere::drawElsewhere(program, folder / file, elsewhere);
                EXPECT_EQ(result.output.find("not read as it was saved"), std::string::npos) << result.output;
                EXPECT_EQ(result.output.find("Out of bounds"), std::string::npos) << result.output;
                EXPECT_TRUE(WIFEXITED(result.status)) << "the job ended on a signal: " << result.output;
                graphs_elsewhere::expectTheSamePictures(here, elsewhere);
                ++documents;
            }
            doc->disconnectBeforeClosing();
        }
    }
    // Most kinds give rows through their mask; a table whose kinds all gave
    // none would test nothing.
    EXPECT_GE(withRows, int(kinds.size() * maskKinds().size() / 2));
    EXPECT_GE(shiftedHere, int(kinds.size() * maskKinds().size() / 2));
    EXPECT_EQ(documents, int(kinds.size() * maskKinds().size() * 2));
}


// A loop through a command: an expression column over a column a histogram
// offers, the histogram masked by that expression column. Computing the
// column reads it back through the histogram: it says so and keeps no rows,
// and the table's readers get none.
TEST_F(ReadingOrder, AColumnReadBackThroughACommandSaysSo) {
    auto doc = command_kinds::tableDocument();
    std::shared_ptr<DataDrawingCommand> histogram = doc->performAddCommandAction("addHistogram:");
    ASSERT_TRUE(histogram);
    gallery_templates::apply(*doc, *histogram, {"Data", "x"});
    const std::vector<std::string> offered = histogram->columnNamesExtractedFromCommand();
    const auto at = std::find(offered.begin(), offered.end(), "Location");
    ASSERT_NE(at, offered.end());
    AmbrelColumn* location = histogram->contextMenuExtractColumn(at - offered.begin());
    ASSERT_TRUE(location);
    location->setName("loc");
    auto loop = KRDataColumnExpression::createEmptyFor(doc.get());
    loop->setName("loop");
    doc->dataTable().appendColumnRecordUndo(loop, false);
    loop->setExpressionStringDuringCreation("loc + 1");
    // A choice on screen refuses such a link; a file written elsewhere may hold it.
    maskBy(*histogram, *loop, "0,100");
    doc->dataTable().performUpdateColumnExpressions();
    EXPECT_EQ(loop->howManyEntries(), 0);
    EXPECT_FALSE(loop->validEntryAtIndex(0));
    EXPECT_EQ(loop->includedView(6).size(), loop->howManyEntries());
    int said = 0;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        said += m.shortDescription().find("reads values that depend on the column itself") != std::string::npos ||
                m.shortDescription().find("from a command that reads the column itself") != std::string::npos;
    EXPECT_GE(said, 1);
    doc->disconnectBeforeClosing();
}
