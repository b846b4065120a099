// The bins of a histogram extracted into the table: "Location" and "Value"
// columns that read the command's derived columns, added as one undo step,
// refused in a read-only document; a real table, so the columns are the
// table's own "From Command" columns.
#include <gtest/gtest.h>

#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"

namespace {

struct HistogramExtract : command_test::DataTableFixture {
    std::shared_ptr<KRHistogramCommand> histogram(const std::vector<std::string>& cells) {
        auto h = KRHistogramCommand::createNewFor(graph.get());
        graph->appendCommand(h);
        h->establishDependencyConnections();
        h->setValueColumn(numbers("v", cells));
        h->spacing().setTagRecordUndo(2, false);
        h->stepSize().setNumberStringRecordUndo("1", false);
        h->barType().setTagRecordUndo(KRHistogramCommand::kSeparate, false);
        h->updateDataXLinearYLinear(true, true);
        return h;
    }
    std::vector<double> read(int64_t position) {
        auto* c = dynamic_cast<KRDataColumnFromCommand*>(doc.dataTable.columnNumber(position));
        EXPECT_TRUE(c);
        std::vector<double> out;
        if (!c) return out;
        c->makeSureThingsAreUpToDate();
        for (int64_t r = 0; r < c->howManyEntries(); ++r) out.push_back(c->valueAtRow(r).value_or(NAN));
        return out;
    }
};

TEST_F(HistogramExtract, BinsBecomeLocationAndValueColumnsInOneUndoStep) {
    auto h = histogram({"2", "0", "1", "2", "1", "2", "2"});
    const int64_t before = doc.dataTable.numberOfColumns();
    doc.undo.removeAllActions();
    h->appendDataColumns();
    ASSERT_EQ(doc.dataTable.numberOfColumns(), before + 2);
    EXPECT_EQ(doc.dataTable.columnNumber(before)->name(), "Location");
    EXPECT_EQ(doc.dataTable.columnNumber(before + 1)->name(), "Value");
    EXPECT_EQ(read(before), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(read(before + 1), (std::vector<double>{1, 2, 4}));

    // The columns follow the command: a new step gives new bins.
    h->stepSize().setNumberStringRecordUndo("2", false);
    h->updateDataXLinearYLinear(true, true);
    const std::vector<double> values = read(before + 1);
    double total = 0;
    for (double v : values) total += v;
    EXPECT_EQ(total, 7);
    EXPECT_LT(values.size(), 3u);

    doc.undo.undo();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), before) << "both columns go in one step";

    doc.readOnly = true;
    h->appendDataColumns();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), before);
}

}  // namespace
