// What a document tells the fit commands of its graphs: a new value of a
// variable that a fitted expression names brings a new fit, and a column
// that the table replaces by one of another kind is followed by the
// commands' settings and by the input rows of the multidimensional fit.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

using NDFit = KRMultidimensionalFitCommand;

struct FitNotices : document_test::Fixture {
    FitNotices() : doc(AmbrelDocument::makeEmpty(false)) {
        KRDependencyBase::setShouldExpectChanges(true);
        graph = static_cast<KRGraphEntry*>(doc->graphNumber(0))->drawing();
    }
    int64_t positionOf(const std::shared_ptr<KRDataColumnSpecified>& column) {
        return *doc->table()->locationOfColumn(column.get());
    }
    // y against the named inputs (name, column), as the user sets them up.
    std::shared_ptr<NDFit> ndFit(int64_t y, const std::vector<std::pair<std::string, int64_t>>& inputs, int32_t tag) {
        auto command = NDFit::createNewFor(graph);
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->yColumn().setSelectionRecordUndo(y, false);
        command->functionType().setTagRecordUndo(tag, false);
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (i > 0) command->addLineAfter(command->rows().back().get());
            command->rows()[i]->text().setStringValueRecordUndo(inputs[i].first, false);
            command->rows()[i]->columnSelector().setSelectionRecordUndo(inputs[i].second, false);
        }
        return command;
    }
    std::shared_ptr<KRFitCommand> fit(int64_t x, int64_t y, int32_t tag) {
        auto command = DataDrawingCommand::createNewFor<KRFitCommand>(graph);
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->xColumn().setSelectionRecordUndo(x, false);
        command->yColumn().setSelectionRecordUndo(y, false);
        command->functionType().setTagRecordUndo(tag, false);
        return command;
    }
    // A published number of the command after it brought itself up to date.
    static double published(KRDrawingCommand& command, const std::string& name) {
        command.updateDataXLinearYLinear(true, true);
        const std::optional<platform::PropertyList> value = command.numericalValueFor(name);
        const platform::PropertyList* number = value ? value->get("Number") : nullptr;
        return number ? number->asReal(NAN) : NAN;
    }

    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawing* graph = nullptr;
};

}  // namespace

TEST_F(FitNotices, ANewValueOfAVariableTheExpressionNamesRefitsBothFitCommands) {
    // y = 2a + 1: with k = 1 the slope c of c*a + k is 2; with k = 3 it is
    // Σ a(y − 3) / Σ a² = 80/55.
    auto a = numbers(*doc, "a", {"1", "2", "3", "4", "5"});
    auto y = numbers(*doc, "y", {"3", "5", "7", "9", "11"});
    auto* k = dynamic_cast<KRParameterValue*>(doc->createNumberVariable("k", nullptr));
    ASSERT_NE(k, nullptr);
    k->setNumberStringRecordUndo("1", false);
    auto* other = dynamic_cast<KRParameterValue*>(doc->createNumberVariable("unused", nullptr));
    ASSERT_NE(other, nullptr);
    other->setNumberStringRecordUndo("1", false);

    auto nd = ndFit(positionOf(y), {{"a", positionOf(a)}}, NDFit::kArbitrary);
    nd->arbitraryExpression().setStringValueRecordUndo("c*a + k", false);
    auto single = fit(positionOf(a), positionOf(y), KRFitCommand::kArbitrary);
    single->arbitraryExpression().setStringValueRecordUndo("c*x + k", false);
    ASSERT_EQ(nd->theConstants(), (std::vector<std::string>{"c"})) << "k is the document's";
    EXPECT_NEAR(published(*nd, "c"), 2, 1e-6);
    EXPECT_NEAR(published(*single, "c"), 2, 1e-6);

    k->setNumberStringRecordUndo("3", false);
    EXPECT_NEAR(published(*nd, "c"), 80.0 / 55.0, 1e-6);
    EXPECT_NEAR(published(*single, "c"), 80.0 / 55.0, 1e-6);

    // A variable the expressions do not name leaves the fits alone.
    const platform::PropertyList before = *nd->fitBasedOn();
    other->setNumberStringRecordUndo("7", false);
    EXPECT_NEAR(published(*nd, "c"), 80.0 / 55.0, 1e-6);
    EXPECT_EQ(*nd->fitBasedOn(), before);

    // A command that left the document hears nothing more.
    nd->setDocument(nullptr);
    single->setDocument(nullptr);
    k->setNumberStringRecordUndo("1", false);
    EXPECT_NEAR(published(*nd, "c"), 80.0 / 55.0, 1e-6);
}

TEST_F(FitNotices, AColumnMadeTextAndBackIsFollowedByTheSettingsAndTheInputRows) {
    // y = 1 + a + 2b exactly.
    auto a = numbers(*doc, "a", {"1", "2", "3", "4", "5", "6"});
    auto b = numbers(*doc, "b", {"0", "1", "0", "2", "1", "3"});
    auto y = numbers(*doc, "y", {"2", "5", "4", "9", "8", "13"});
    const int64_t at = positionOf(b);
    const int64_t identity = b->columnSerialNumber();
    auto nd = ndFit(positionOf(y), {{"a", positionOf(a)}, {"b", at}}, NDFit::kLinear);
    auto single = fit(at, positionOf(y), KRFitCommand::kLinear);
    EXPECT_NEAR(published(*nd, "C b"), 2, 1e-9);
    // The line through (b, y) is 125/41 + 133/41 b.
    EXPECT_NEAR(published(*single, "Slope"), 133.0 / 41.0, 1e-9);
    KRMultidimensionalFitCommandSingleLine& row = *nd->rows()[1];
    ASSERT_EQ(row.columnSelector().heldColumn(), static_cast<KRColumnLink*>(b.get()));

    // As text, b is no input any more: the fit is of a alone.
    doc->dataTable().changeColumnsToStringColumn({at});
    AmbrelColumn* text = doc->dataTable().columnNumber(at);
    ASSERT_TRUE(text && text->isStringColumn());
    ASSERT_TRUE(row.columnSelector().heldColumn());
    EXPECT_EQ(row.columnSelector().heldColumn(), static_cast<KRColumnLink*>(text)) << "the new column object";
    EXPECT_EQ(row.columnSelector().heldColumn()->columnSerialNumber(), identity);
    EXPECT_EQ(row.selectedColumn(), nullptr) << "a text column is no input";
    EXPECT_EQ(single->xColumn().heldColumn(), static_cast<KRColumnLink*>(text));
    EXPECT_TRUE(std::isnan(published(*nd, "C b")));
    EXPECT_FALSE(std::isnan(published(*nd, "C a")));

    // A number column again: the row and the Fit command's x take it.
    doc->dataTable().changeColumnsToNumberColumn({at});
    AmbrelColumn* again = doc->dataTable().columnNumber(at);
    ASSERT_TRUE(again && again->isNumberColumn() && again != text);
    EXPECT_EQ(row.selectedColumn(), static_cast<KRColumnLink*>(again));
    EXPECT_EQ(single->xColumn().selectedColumn(), static_cast<KRColumnLink*>(again));
    EXPECT_NEAR(published(*nd, "C b"), 2, 1e-9);
    EXPECT_NEAR(published(*single, "Slope"), 133.0 / 41.0, 1e-9) << "the Fit command fits b again";
}
