// Every kind of column answers every reader consistently before it has
// been given what it computes from, and once the table has brought its
// columns up to date: as many numbers and row flags as it has rows, and no
// row past them. The readers are those of the table's grid, the drawing
// and the masks; under the address sanitizer a read past a column's arrays
// fails the test.
#include <gtest/gtest.h>

#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/DataTable/JSONColumns/KRJSONColumns.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"

namespace {

void readEveryWay(AmbrelColumn& column, const std::string& when) {
    SCOPED_TRACE(column.type() + " " + when);
    if (column.collapserType() != 0) return;
    const int64_t rows = column.howManyEntries();
    ASSERT_GE(rows, 0);
    if (column.isNumberColumn()) {
        const KRColumnNumbers numbers = column.numbersView(rows);
        const KRColumnFlags included = column.includedView(rows);
        EXPECT_GE(numbers.size(), rows) << "fewer numbers than rows";
        EXPECT_GE(included.size(), rows) << "fewer row flags than rows";
    }
    for (int64_t row : {int64_t(-1), int64_t(0), rows / 2, rows - 1, rows, rows + 1}) {
        // Some kinds answer "valid" for a row they would not show in red;
        // none has a value past its rows.
        (void)column.validEntryAtIndex(row);
        const std::optional<double> value = column.valueAtRow(row);
        if ((row < 0 || row >= rows) && !column.isRowNumberColumn())
            EXPECT_FALSE(value.has_value()) << "row " << row << " of " << rows << " has a value";
        (void)column.stringVersionForRow(row);
        (void)column.stringVersionIsEmptyForRow(row);
    }
}

}  // namespace

TEST(UnreadyColumns, EveryKindAnswersEveryReaderWithinItsRows) {
    KRDatabaseColumns::registerKinds();
    KRJSONColumns::registerKinds();
    auto doc = command_kinds::tableDocument();
    const std::vector<std::string> types = KRColumnRegistry::shared().types();
    // The stored kinds, the computed ones and the file groups among them.
    ASSERT_GE(types.size(), 20u);
    for (const std::string& type : types) {
        for (bool withInterface : {false, true}) {
            std::shared_ptr<AmbrelColumn> column = KRColumnRegistry::shared().create(type, doc.get(), withInterface);
            if (!column) continue;
            readEveryWay(*column, "made");
            if (column->collapserType() != 0) continue;
            doc->dataTable().appendColumnRecordUndo(column, false);
            readEveryWay(*column, "in the table");
            doc->dataTable().performUpdateColumnExpressions();
            readEveryWay(*column, "brought up to date");
        }
    }
    doc->disconnectBeforeClosing();
}
