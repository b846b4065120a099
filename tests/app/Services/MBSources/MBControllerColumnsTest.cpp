// Columns of the table through the controller: found, added, copied, moved and removed.
#include <gtest/gtest.h>

#include <thread>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The controller is built before the constructor body clears the log, so reports() holds only what
// a test itself causes, not lines logged while the empty document was made.
struct MBControllerColumnsTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBControllerColumnsTest() { platform::SystemLog::clearForTesting(); }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
    // Name and type in table order, so that one comparison pins down position, name and kind
    // together. The row number column comes first, as "#:Row Number".
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& c : controller->dataColumns()) out.push_back(c->name() + ":" + c->type());
        return out;
    }
};

// Names need not be unique. With two standard columns and a string column all called "x", a typed
// lookup passes over columns of another type and gives the first that fits.
TEST_F(MBControllerColumnsTest, LookupsByNameAndType) {
    EXPECT_EQ(controller->numberOfDataColumns(), 1);
    EXPECT_NE(controller->columnWithName("#"), nullptr);
    // The column "#" exists, but its type is Row Number, so the typed lookup answers null.
    EXPECT_EQ(controller->standardColumnWithName("#"), nullptr);
    auto first = controller->addStandardColumnWithName("x");
    auto second = controller->addStandardColumnWithName("x");
    auto text = controller->addStringColumnWithName("x");
    ASSERT_NE(first, second);
    EXPECT_EQ(controller->standardColumnWithName("x"), first);
    EXPECT_EQ(controller->stringColumnWithName("x"), text);
    EXPECT_EQ(controller->dateColumnWithName("x"), nullptr);
    EXPECT_EQ(controller->columnWithName("X"), nullptr);  // exact names
    // A name that is not found is an ordinary answer and is not logged. The two misuses below are.
    EXPECT_TRUE(reports().empty());

    // The row number column and the three added ones fill indexes 0 to 3, so 4 is the first index
    // past the end.
    EXPECT_EQ(controller->dataColumnAtIndex(4), nullptr);
    // Starts as a real column, so the null seen after the join must have come from the refused
    // call on the other thread.
    std::shared_ptr<MBDataColumn> found = first;
    std::thread([&] { found = controller->standardColumnWithName("x"); }).join();
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "dataColumnAtIndex:4 Index out of range",
                             "standardColumnWithName:@\"x\" Not thread safe, please call this in the main thread."}));
}

TEST_F(MBControllerColumnsTest, AddingByTypeAndByCopying) {
    auto values = controller->addDataColumnWithNameType("v", "Ascii");
    ASSERT_NE(values, nullptr);
    values->setStringAtIndex("2.5", 0);
    values->setStringAtIndex("4", 1);
    auto expression = controller->addExpressionColumnWithNameExpression("twice", "2*v");
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->type(), "Expression");
    // A row number column cannot be added by type. The call gives null and logs one line, and the
    // list of names further down shows that no column was left behind.
    EXPECT_EQ(controller->addDataColumnWithNameType("n", "Row Number"), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"addDataColumnWithType:@\"Row Number\" type not supported"}));

    // The copy goes to the end of the table under the same name, with a wrapper of its own and
    // equal strings.
    auto copy = controller->addDataColumnByCopying(values);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, values);
    EXPECT_EQ(copy->stringList(), values->stringList());
    EXPECT_EQ(names(), (std::vector<std::string>{"#:Row Number", "v:Ascii", "twice:Expression", "v:Ascii"}));

    // Drops the earlier report, so the next comparison sees only the refusal to copy "#".
    platform::SystemLog::clearForTesting();
    EXPECT_EQ(controller->addDataColumnByCopying(controller->columnWithName("#")), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"addDataColumnByCopying: Can not copy the row number column."}));

    // The pasteboard is shared by the whole process. Emptying it first proves that the data found
    // afterwards came from this call, and that a null entry in the list does not stop the other
    // columns from being copied.
    platform::Pasteboard::resetForTesting();
    controller->copyColumns({values, nullptr});
    EXPECT_TRUE(platform::Pasteboard::generalPasteboard()->dataForType(DataDocumentTable::kColumnDataType).has_value());
}

// The old lookups give the same wrappers as the new ones. The notice is logged on each call and
// whatever the result: three calls, one of them finding nothing, leave three lines.
TEST_F(MBControllerColumnsTest, ObsoleteLookupsAnswerAsTheirNewNames) {
    auto text = controller->addStringColumnWithName("t");
    auto binary = controller->addBinaryColumnWithName("b");
    EXPECT_EQ(controller->findStringColumnWithName("t"), text);
    EXPECT_EQ(controller->findBinaryColumnWithName("b"), binary);
    EXPECT_EQ(controller->findBinaryColumnWithName("t"), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"findStringColumnWithName: obsolete, use stringColumnWithName: instead",
                                                   "findBinaryColumnWithName: obsolete, use binaryColumnWithName: instead",
                                                   "findBinaryColumnWithName: obsolete, use binaryColumnWithName: instead"}));
}

TEST_F(MBControllerColumnsTest, ExpressionsRecomputedNowRatherThanOnTheNextTurn) {
    auto values = controller->addStandardColumnWithName("v");
    values->setDataFromArrayRecordUndo({"1", "2"}, false);
    auto twice = controller->addExpressionColumnWithNameExpression("twice", "2*v");
    // Lets the work scheduled by adding the columns finish, so that the pending update below can
    // only be the one this test asks for.
    platform::RunLoop::main().drain();
    EXPECT_EQ(twice->stringList(), (std::vector<std::string>{"2", "4"}));
    DataDocumentTable& table = controller->document().dataTable();
    table.updateColumnExpressions();  // scheduled for the next turn of the run loop
    ASSERT_TRUE(table.columnExpressionsPending());
    controller->recomputeExpressionsNow();
    EXPECT_FALSE(table.columnExpressionsPending());
    EXPECT_EQ(platform::RunLoop::main().drain(), 0u);  // the scheduled turn was taken back
    EXPECT_EQ(twice->stringList(), (std::vector<std::string>{"2", "4"}));
    controller->recomputeExpressionsNow();  // nothing pending: nothing happens
    EXPECT_TRUE(reports().empty());
}

TEST_F(MBControllerColumnsTest, MovingAndRemoving) {
    auto a = controller->addStandardColumnWithName("a");
    auto b = controller->addStandardColumnWithName("b");
    auto c = controller->addStandardColumnWithName("c");
    // Index 1 is the first place after the row number column, so "#, a, b, c" becomes "#, c, a,
    // b".
    controller->moveDataColumnToIndex(c, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"#:Row Number", "c:Ascii", "a:Ascii", "b:Ascii"}));
    // With four columns the valid targets are 1 to 3: 0 belongs to the row number column and 4 is
    // already past the end. Both moves are refused with a report of their own.
    controller->moveDataColumnToIndex(c, 0);
    controller->moveDataColumnToIndex(c, 4);
    controller->moveDataColumnToIndex(c, 1);  // already there
    // One bad index refuses the whole list. Index 2 alone would be valid, but 0 is not, so nothing
    // is removed. An empty list is refused with the same report.
    controller->removeDataColumnsAtIndexes({0, 2});
    controller->removeDataColumnsAtIndexes({});
    EXPECT_EQ(reports(), (std::vector<std::string>{"moveDataColumn:toIndex: Index needs to be > 0",
                                                   "moveDataColumn:toIndex: Index out of bounds",
                                                   "removeDataColumnsAtIndexes: One or more index outside the range",
                                                   "removeDataColumnsAtIndexes: One or more index outside the range"}));
    EXPECT_EQ(controller->numberOfDataColumns(), 4);

    // The indexes mean positions before anything is removed: 1 is c and 3 is b. Taking c out first
    // and then applying 3 to the shortened table would miss b, which has moved to 2.
    controller->removeDataColumnsAtIndexes({1, 3});
    EXPECT_EQ(names(), (std::vector<std::string>{"#:Row Number", "a:Ascii"}));
    EXPECT_TRUE(c->column() == nullptr && b->column() == nullptr);
    // Off the main thread a removal is only recorded, and sync() commits it. The count therefore
    // stays at 2 after the thread has ended and drops to 1 when the main loop turns.
    std::thread([&] {
        controller->removeDataColumn(a);
        controller->sync();
    }).join();
    EXPECT_EQ(controller->numberOfDataColumns(), 2);
    platform::RunLoop::main().drain();
    EXPECT_EQ(controller->numberOfDataColumns(), 1);
}

}  // namespace
