/*
 * Covers what column wrappers have in common: bulk copies in and out, refusals and their reports,
 * row edits, and sets that pass one change to several columns. The fixture supplies one number
 * column already in the controller's table, and tests add text or further number columns where
 * they need them. Changes on the main thread are visible at once, while those from a worker wait
 * for the controller's sync and a drained run loop. The log is shared by the whole test, so it is
 * cleared wherever an earlier report could be taken for a new one.
 */
#include "app/Services/MBSources/Columns/MBDataColumn.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct MBDataColumnTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    std::shared_ptr<MBBinaryDataColumn> column;
    MBDataColumnTest() {
        platform::SystemLog::clearForTesting();
        auto binary = KRDataColumnBinary::createEmptyFor(&controller->document());
        binary->setName("v");
        controller->document().dataTable().appendColumnRecordUndo(binary, false);
        // The column has to be in the table before the controller is asked for its wrapper. The
        // cast gives null if the wrapper is of another class.
        column = std::dynamic_pointer_cast<MBBinaryDataColumn>(controller->columnFrom(binary.get()));
    }
    std::string lastReport() {
        auto lines = platform::SystemLog::recentLines();
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(MBDataColumnTest, CopiesTouchExactlyTheGivenLength) {
    ASSERT_NE(column, nullptr);
    // Exactly as long as given: a read past the end would show under the sanitizer.
    auto values = std::make_unique<double[]>(6);
    auto mask = std::make_unique<char[]>(6);
    for (int i = 0; i < 6; ++i) {
        // Values run from 0.5 to 5.5 and the mask alternates 0 and 1, so a shifted or swapped copy
        // can't match by chance.
        values[size_t(i)] = i + 0.5;
        mask[size_t(i)] = char(i % 2);
    }
    column->setDataFromPointerMaskFromPointerLength(values.get(), mask.get(), 6);
    ASSERT_EQ(column->numberOfRows(), 6);
    // The column's arrays grow past the row count after an append: still only `length` comes out.
    const double more[1] = {9};
    column->appendValuesFromPointerLength(more, 1);
    // Both outputs are longer than what is asked for and filled with a marker. Elements past the
    // requested length must keep it: three numbers leave five times -7, four mask bytes leave four
    // times g.
    std::vector<double> out(8, -7);
    std::vector<char> outMask(8, 'g');
    ASSERT_TRUE(column->copyNumbersIntoPointerLength(out.data(), 3));
    ASSERT_TRUE(column->copyMaskIntoPointerLength(outMask.data(), 4));
    EXPECT_EQ(out, (std::vector<double>{0.5, 1.5, 2.5, -7, -7, -7, -7, -7}));
    EXPECT_EQ(outMask, (std::vector<char>{0, 1, 0, 1, 'g', 'g', 'g', 'g'}));
}

TEST_F(MBDataColumnTest, CopyRefusalsInOrder) {
    const double values[2] = {1, 2};
    column->setDataFromPointerLength(values, 2);
    double out[4] = {};
    struct Case {
        int32_t length;
        bool ok;
        const char* report;
    };
    // With two rows, lengths 0 and 2 are the accepted ends of the range, and -1 and 3 lie one step
    // outside it. An accepted length must leave the log empty.
    const Case cases[] = {
        {0, true, ""},
        {-1, false, "copyNumbersIntoPointer:length: negative length"},
        {3, false, "copyNumbersIntoPointer:length: len > numberOfRows"},
        {2, true, ""},
    };
    for (const Case& c : cases) {
        // Without clearing, the report of a refused length would still be there when the next
        // accepted one expects none.
        platform::SystemLog::clearForTesting();
        EXPECT_EQ(column->copyNumbersIntoPointerLength(out, c.length), c.ok) << c.length;
        EXPECT_EQ(lastReport(), c.report) << c.length;
    }
    bool refused = true;
    // A length of 1 fits the column, so the thread is what gets this call refused. The null
    // pointer is harmless because the refusal comes before anything is written.
    std::thread([&] { refused = !column->copyMaskIntoPointerLength(nullptr, 1); }).join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(lastReport(), "copyMaskIntoPointer:length: Can not be called from outside the main thread.");
}

TEST_F(MBDataColumnTest, BulkSetWithoutMaskIncludesEveryRowAndZeroEmpties) {
    const double values[3] = {1, 2, 3};
    column->setDataFromPointerLength(values, 3);
    char mask[3] = {};
    ASSERT_TRUE(column->copyMaskIntoPointerLength(mask, 3));
    EXPECT_EQ(std::vector<char>(mask, mask + 3), (std::vector<char>{1, 1, 1}));
    // A null pointer is accepted with length 0, where it empties the column. With length 2 there
    // would be values to read, so it is reported.
    column->setDataFromPointerLength(nullptr, 0);
    EXPECT_EQ(column->numberOfRows(), 0);
    column->setDataFromPointerLength(nullptr, 2);
    EXPECT_EQ(lastReport(), "[MBDataColumn setDataFromPointer:...] Data pointer is NULL.");
}

TEST_F(MBDataColumnTest, TextRowsAreReplacedEditedAndRemoved) {
    auto text = KRDataColumnString::createEmptyFor(&controller->document());
    text->setName("t");
    controller->document().dataTable().appendColumnRecordUndo(text, false);
    auto wrapper = controller->columnFrom(text.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->isStringColumn());
    EXPECT_EQ(wrapper->type(), "String");
    wrapper->setDataFromArrayRecordUndo({"a", "b", "c", "d"}, false);
    EXPECT_EQ(wrapper->stringList(), (std::vector<std::string>{"a", "b", "c", "d"}));
    wrapper->setStringAtIndex("B", 1);
    // Rows 2 and 3 are all that is left from index 2 on, so asking for ten removes those two and
    // keeps a and B.
    wrapper->removeRowRange(2, 10);  // cut at the end of the column
    EXPECT_EQ(wrapper->stringList(), (std::vector<std::string>{"a", "B"}));
    EXPECT_EQ(wrapper->stringForRow(1), "B");
    EXPECT_EQ(wrapper->stringForRow(2), std::nullopt);
    double out[1];
    // The buffer holds one number although three are asked for. That works because the column has
    // two rows and the call is refused before it writes.
    EXPECT_FALSE(wrapper->copyNumbersIntoPointerLength(out, 3));
    EXPECT_EQ(lastReport(), "copyNumbersIntoPointer:length: len > numberOfRows");  // the row count is checked first
    EXPECT_FALSE(wrapper->copyNumbersIntoPointerLength(out, 1));
    EXPECT_EQ(lastReport(), "copyNumbersIntoPointer:length: This is a text column");

    // From another thread nothing changes before the host's sync.
    std::thread([&] {
        wrapper->setDataFromArrayRecordUndo({"x"}, false);
        wrapper->setStringForEntry("1", "No such entry");
    }).join();
    // Draining alone must change nothing: the worker's calls wait in the wrapper until the
    // controller's sync picks them up.
    platform::RunLoop::main().drain();
    EXPECT_EQ(wrapper->numberOfRows(), 2);
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(wrapper->stringList(), (std::vector<std::string>{"x"}));
    // The missing entry ends up in the log, yet it does not stop the row change that was made
    // before it on the same thread.
    EXPECT_EQ(lastReport(), "setString:forEntry:  Could not find the entry \"No such entry\"");
    wrapper->emptyTheColumn();
    EXPECT_EQ(wrapper->numberOfRows(), 0);
}

}  // namespace

namespace {

TEST_F(MBDataColumnTest, SetsApplyToEveryLiveMemberOfOneType) {
    auto second = KRDataColumnBinary::createEmptyFor(&controller->document());
    controller->document().dataTable().appendColumnRecordUndo(second, false);
    auto other = controller->columnFrom(second.get());
    auto text = KRDataColumnString::createEmptyFor(&controller->document());
    controller->document().dataTable().appendColumnRecordUndo(text, false);

    MBDataColumnSet set;
    set.addColumn(column);
    // A repeated member is ignored and the text column is refused for its type, so four calls
    // leave two members.
    set.addColumn(column);  // already a member
    set.addColumn(other);
    set.addColumn(controller->columnFrom(text.get()));
    EXPECT_EQ(lastReport(), "addColumn: all the columns have to have the same type");
    EXPECT_EQ(set.description(), "2 columns");

    const double values[3] = {1, 2, 3};
    // Each member gets 1, 2, 3 and then 9 at index 1, which makes 1, 9, 3. Checking both the
    // changed and an unchanged row shows that the second call replaced a single value.
    set.setDataFromPointerMaskFromPointerLength(values, nullptr, 3);
    set.setDoubleValueAtIndex(9, 1);
    for (auto& member : set.allColumns()) {
        double out[3];
        ASSERT_TRUE(member->copyNumbersIntoPointerLength(out, 3));
        EXPECT_EQ(out[1], 9);
        EXPECT_EQ(out[2], 3);
    }
    column->appendValue(4);
    EXPECT_EQ(column->numberOfRows(), 4);
    platform::SystemLog::clearForTesting();
    // The value comes first and the index second, so this is the value 1 at row -1.
    column->setDoubleValueAtIndex(1, -1);
    EXPECT_EQ(lastReport(), "[MBDataColumn setDoubleValue:atIndex:] index<0.");

    // The set is not told about the removal. It leaves out members whose column is gone, so its
    // count falls from 2 to 1.
    controller->removeDataColumn(other);
    EXPECT_EQ(set.description(), "1 column");
}

}  // namespace
