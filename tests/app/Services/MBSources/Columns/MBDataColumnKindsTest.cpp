/*
 * Exercises the column wrappers kind by kind against a working controller and document. A test
 * makes a model column, puts it in a table, changes it through its wrapper and then reads the
 * outcome from the wrapper, the table, the undo manager or the system log. Setters called on a
 * worker thread take effect later, when the sync stages run, while the getters tried there refuse
 * and leave a report. Two documents are in play: the controller's own, used for syncing and
 * removal, and a separate one whose undo steps can be counted and stepped through.
 */
#include "app/Services/MBSources/Columns/MBDataColumnKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct MBDataColumnKindsTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    // The controller and the undoable document are members, so they are built before this body
    // runs. Whatever building them logs is cleared here, and lastReport then sees what the test
    // itself caused.
    MBDataColumnKindsTest() { platform::SystemLog::clearForTesting(); }

    template <class Column>
    std::shared_ptr<MBDataColumn> add(const std::shared_ptr<Column>& column, const char* name) {
        column->setName(name);
        controller->document().dataTable().appendColumnRecordUndo(column, false);
        // The wrapper comes from the controller, so changes waiting in it are carried out by the
        // controller's sync, as syncFromAnotherThread relies on.
        return controller->columnFrom(column.get());
    }
    KRDocumentLink* doc() { return &controller->document(); }
    // The controller's documents keep no undo steps: those are seen on a document of the program's own.
    std::unique_ptr<AmbrelDocument> undoable = AmbrelDocument::makeEmpty(false);
    template <class Column>
    std::shared_ptr<MBDataColumn> addUndoable(const std::shared_ptr<Column>& column, const char* name) {
        column->setName(name);
        undoable->dataTable().appendColumnRecordUndo(column, false);
        // Here the wrapper is made straight from the column and not looked up in the controller.
        // Tests that use it therefore call replay on it instead of syncing the controller.
        return MBDataColumn::withControllerColumn(column);
    }
    // What the controller's sync does for one wrapper.
    static void replay(MBDataColumn& wrapper) {
        // The first stage belongs on a worker thread and is joined before the two main-thread
        // stages start, so the stages run strictly one after another.
        std::thread([&] { wrapper.syncOnThread(); }).join();
        wrapper.syncOnMainThread();
        wrapper.applyOnMainThread();
    }
    // An empty log gives an empty string, so a test can compare the result directly without first
    // asking whether anything was reported.
    std::string lastReport() {
        auto lines = platform::SystemLog::recentLines();
        return lines.empty() ? std::string() : lines.back();
    }
    void syncFromAnotherThread() {
        // The drain has to follow the join: it runs what the sync has handed to the main run loop,
        // and before that a check on the main thread could still see the old values.
        std::thread([&] { controller->sync(); }).join();
        platform::RunLoop::main().drain();
    }
};

TEST_F(MBDataColumnKindsTest, TheFactoryPicksTheWrapperClassByTheColumnType) {
    struct Case {
        std::shared_ptr<MBDataColumn> wrapper;
        // Held by reference because a type_info can't be copied. The objects that typeid refers to
        // live until the program ends, so the reference stays good.
        const std::type_info& expected;
    };
    const Case cases[] = {
        {add(KRDataColumnSpecified::createEmptyFor(doc()), "ascii"), typeid(MBStandardDataColumn)},
        {add(KRDataColumnString::createEmptyFor(doc()), "text"), typeid(MBStringDataColumn)},
        {add(KRDataColumnDate::createEmptyFor(doc()), "date"), typeid(MBDateDataColumn)},
        {add(KRDataColumnExpression::createEmptyFor(doc()), "expr"), typeid(MBExpressionDataColumn)},
        {add(KRDataColumnBinary::createEmptyFor(doc()), "bin"), typeid(MBBinaryDataColumn)},
        // A kind without operations of its own gets the plain wrapper.
        {add(KRDataColumnStringExpression::createEmptyFor(doc()), "tokens"), typeid(MBDataColumn)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.wrapper, nullptr);
        const MBDataColumn& wrapper = *c.wrapper;
        // An exact comparison is needed, since a dynamic cast to MBDataColumn would also succeed
        // for the derived wrappers and the last case would prove nothing. Going through a
        // reference makes typeid report the object's own class and not that of the pointer.
        EXPECT_EQ(typeid(wrapper), c.expected) << wrapper.type();
    }
    EXPECT_EQ(MBDataColumn::withControllerColumn(nullptr), nullptr);
}

TEST_F(MBDataColumnKindsTest, WholeColumnUndoStepsRestoreTheOldRows) {
    auto text = addUndoable(KRDataColumnString::createEmptyFor(undoable.get()), "t");
    platform::UndoManager* undo = undoable->undoManager();
    ASSERT_NE(undo, nullptr);
    text->setDataFromArrayRecordUndo({"a", "b"}, false);
    // Counted after the unrecorded fill, so the recorded emptying below must account for exactly
    // one further step.
    const size_t before = undo->undoCount();

    text->setDataFromArrayRecordUndo({}, true);
    EXPECT_EQ(text->numberOfRows(), 0);
    EXPECT_EQ(undo->undoCount(), before + 1);
    undo->undo();
    EXPECT_EQ(text->stringList(), (std::vector<std::string>{"a", "b"}));
    undo->redo();
    EXPECT_EQ(text->numberOfRows(), 0);
    undo->undo();
    // The column is restored in place: the wrapper goes on changing the table's column.
    text->setStringAtIndex("A", 0);
    // Read from the document's table and not from the wrapper: had undo put a new column object in
    // the table, the wrapper would have changed a column nobody shows.
    EXPECT_EQ(undoable->dataTable().columnNumber(1)->stringVersionForRow(0), "A");

    // The public step records the present rows; the same refusals off the main thread.
    text->recordUndoWithCurrentState();
    // The recorded step already holds A and b. This plain set leaves the single row z, and the
    // undo takes the column back from z to those two rows.
    text->setDataFromArray({"z"});
    undo->undo();
    EXPECT_EQ(text->stringList(), (std::vector<std::string>{"A", "b"}));
    std::thread([&] {
        // The report is checked inside the thread after each call, because the second refusal
        // would otherwise hide the first one.
        text->emptyTheColumnWithUndo(true);
        EXPECT_EQ(lastReport(), "Can not call emptyTheColumnWithUnto: from a second thread");
        text->recordUndoWithCurrentState();
        EXPECT_EQ(lastReport(), "recordUndoWithCurrentState: Can not be called from outside the main thread.");
    }).join();
    replay(*text);
    EXPECT_EQ(text->numberOfRows(), 2) << "neither was recorded for later";

    // Off the main thread the step is taken when the change is replayed: it
    // restores the rows the column had just before, not those at the call.
    auto binary = std::dynamic_pointer_cast<MBBinaryDataColumn>(
        addUndoable(KRDataColumnBinary::createEmptyFor(undoable.get()), "b"));
    const double early[1] = {1};
    // Three row counts tell the moments apart: 1 row when the worker calls, 3 just before the
    // replay and 2 after it. Undoing to 3 rows thus shows that the step was taken at the replay; a
    // step taken at the call would bring back 1.
    binary->setDataFromPointerLength(early, 1);
    const double values[2] = {7, 8};
    std::thread([&] { binary->setDataFromPointerLengthRecordUndo(values, 2, true); }).join();
    const double later[3] = {1, 2, 3};
    // A main-thread set applies at once even though the worker's change is still waiting, so the
    // replay afterwards replaces these three rows with 7 and 8.
    binary->setDataFromPointerLength(later, 3);
    EXPECT_EQ(binary->numberOfRows(), 3);
    replay(*binary);
    EXPECT_EQ(binary->numberOfRows(), 2);
    undo->undo();
    EXPECT_EQ(binary->numberOfRows(), 3);
    EXPECT_EQ(binary->doubleValueInRow(2), 3);
}

TEST_F(MBDataColumnKindsTest, ValuesByRowAndListsOfMixedValues) {
    auto text = add(KRDataColumnString::createEmptyFor(doc()), "t");
    // Each value is turned into text by its own kind. 0.1 must come out as its short form and not
    // with the further digits its binary value carries, and a date of 0 is the first moment of
    // 2001 in UTC.
    text->setDataFromValuesRecordUndo({platform::PropertyList::string("s"), platform::PropertyList::real(2.5),
                                       platform::PropertyList::real(0.1), platform::PropertyList::integer(-3),
                                       platform::PropertyList::date(0)},
                                      false);
    EXPECT_EQ(text->stringList(), (std::vector<std::string>{"s", "2.5", "0.1", "-3", "2001-01-01 00:00:00 +0000"}));
    EXPECT_EQ(text->valueAtRow(0), std::nullopt) << "a text is no number";
    // The five rows are numbered 0 to 4, so 5 is the first row past the end and -1 the last before
    // the start. Both give no value instead of failing.
    EXPECT_EQ(text->valueAtRow(5), std::nullopt);
    EXPECT_EQ(text->valueAtRow(-1), std::nullopt);

    auto binary = std::dynamic_pointer_cast<MBBinaryDataColumn>(add(KRDataColumnBinary::createEmptyFor(doc()), "b"));
    const double values[2] = {4.25, -1};
    // A mask value of 1 includes its row and 0 excludes it, so row 1 reads as no number although
    // -1 was handed in for it.
    const char mask[2] = {1, 0};
    binary->setDataFromPointerMaskFromPointerLength(values, mask, 2);
    EXPECT_EQ(binary->valueAtRow(0), 4.25);
    EXPECT_EQ(binary->valueAtRow(1), std::nullopt) << "an excluded row";
    std::thread([&] {
        EXPECT_EQ(binary->valueAtRow(0), std::nullopt);
        EXPECT_EQ(lastReport(), "valueAtRow: Can not be called from outside the main thread.");
        // The two getters refuse in the way their return types allow: an optional can be empty, a
        // plain double has to be NaN. NaN equals nothing, not even itself, hence isnan.
        EXPECT_TRUE(std::isnan(binary->doubleValueInRow(0)));
        EXPECT_EQ(lastReport(), "doubleValueInRow: This can not be called outside the main thread.");
    }).join();
}

TEST_F(MBDataColumnKindsTest, TextColumnsTakeAndGiveTheirWholeList) {
    auto text = std::dynamic_pointer_cast<MBStringDataColumn>(add(KRDataColumnString::createEmptyFor(doc()), "t"));
    ASSERT_NE(text, nullptr);
    std::thread([&] {
        text->setStrings({"x", "y", "z"});
        EXPECT_EQ(text->strings(), std::nullopt);
        EXPECT_EQ(lastReport(), "strings: Not thread safe, please call this in the main thread.");
    }).join();
    // An attached column without rows gives a list that is present but empty. No list at all means
    // a refusal, as in the thread above, or a removed column, as at the end.
    EXPECT_EQ(text->strings(), std::vector<std::string>{}) << "nothing before the host's sync";
    syncFromAnotherThread();
    EXPECT_EQ(text->strings(), (std::vector<std::string>{"x", "y", "z"}));
    controller->removeDataColumn(text);
    EXPECT_EQ(text->strings(), std::nullopt);
}

TEST_F(MBDataColumnKindsTest, FullDateFormatsByTheirNames) {
    struct Case {
        std::optional<std::string> date, time;
        int64_t dateCode, timeCode;  // -1: key left out
    };
    // Names are matched by case: y-m-d in small letters leaves its key out, just as an unknown
    // name or no name does. "No time" is a known name with a code of its own, which differs from
    // giving no time.
    const Case cases[] = {
        {"Y-M-D", "unknown", 20, -1},     {"Month Y", "h:m (24h)", 24, 3},   {"D. Month Y", "h:m:s.S (24h)", 16, 6},
        {"y-m-d", std::nullopt, -1, -1},  {std::nullopt, "No time", -1, 1},  {"Mont. D, Y", "h:m am/pm", 7, 2},
    };
    for (const Case& c : cases) {
        const platform::PropertyList settings = MBDateDataColumn::fullDateSettings(c.date, c.time);
        ASSERT_NE(settings.get("Date Type"), nullptr);
        EXPECT_EQ(settings.get("Date Type")->asInteger(), 1);
        const platform::PropertyList* date = settings.get("Full Format Date");
        const platform::PropertyList* time = settings.get("Full Format Time");
        EXPECT_EQ(date ? date->asInteger() : -1, c.dateCode) << c.date.value_or("none");
        EXPECT_EQ(time ? time->asInteger() : -1, c.timeCode) << c.time.value_or("none");
        // The count catches a stray key that the lookups above would miss. Y-M-D with an unknown
        // time must give 2: the date type and the date.
        EXPECT_EQ(settings.size(), size_t(1 + (date ? 1 : 0) + (time ? 1 : 0)));
    }
    auto dates = std::dynamic_pointer_cast<MBDateDataColumn>(add(KRDataColumnDate::createEmptyFor(doc()), "d"));
    ASSERT_NE(dates, nullptr);
    dates->setFullDateTimeFormat("Y/M/D", "h:m:s (24h)");
    EXPECT_EQ(dates->selectedTagForEntry("Date Type"), 1);
    EXPECT_EQ(dates->selectedTagForEntry("Full Format Date"), 23);
    EXPECT_EQ(dates->selectedTagForEntry("Full Format Time"), 4);
}

TEST_F(MBDataColumnKindsTest, ExpressionColumnsChangeThroughTheirSettingsOnce) {
    auto x = addUndoable(KRDataColumnSpecified::createEmptyFor(undoable.get()), "x");
    // The expression below finds this column by its name x, and its two rows decide what there is
    // to compute.
    x->setDataFromArray({"1", "2"});
    auto expr = std::dynamic_pointer_cast<MBExpressionDataColumn>(
        addUndoable(KRDataColumnExpression::createEmptyFor(undoable.get()), "e"));
    ASSERT_NE(expr, nullptr);
    platform::UndoManager* undo = undoable->undoManager();
    // Taken after both columns are in place, so adding them can't be mistaken for the step that
    // the expression change records.
    const size_t before = undo->undoCount();
    std::thread([&] {
        expr->setExpressionString("x*2");
        EXPECT_EQ(expr->expressionString(), std::nullopt);
        EXPECT_EQ(lastReport(), "expressionString: Can not be called from outside the main thread.");
        EXPECT_EQ(expr->errorString(), std::nullopt);
        EXPECT_EQ(lastReport(), "errorString: Can not be called from outside the main thread.");
    }).join();
    // The worker's change is still waiting, so the main thread sees the old, empty expression
    // until the replay.
    EXPECT_EQ(expr->expressionString(), "");
    replay(*expr);
    EXPECT_EQ(expr->expressionString(), "x*2");
    EXPECT_EQ(undo->undoCount(), before + 1) << "one undo step";
    EXPECT_EQ(expr->errorString(), "");
    double out[2];
    ASSERT_TRUE(expr->copyNumbersIntoPointerLength(out, 2));
    // Row 1 of x holds 2, so x*2 gives 4 there.
    EXPECT_EQ(out[1], 4);

    expr->setExpressionString("x*(");
    // A missing error string is turned into an empty one, so the check fails both when there is no
    // answer and when the answer is blank.
    EXPECT_FALSE(expr->errorString().value_or("").empty());
    // The minimum length is a setting by name; a column without it reports that.
    expr->setNumberOfRowsString("10");
    EXPECT_EQ(lastReport(), "setString:forEntry:  Could not find the entry \"Minimum Length\"");
}

TEST_F(MBDataColumnKindsTest, NumberColumnsDatesCopiesAndRemoval) {
    auto a = std::dynamic_pointer_cast<MBBinaryDataColumn>(add(KRDataColumnBinary::createEmptyFor(doc()), "a"));
    auto b = std::dynamic_pointer_cast<MBBinaryDataColumn>(add(KRDataColumnBinary::createEmptyFor(doc()), "b"));
    const double values[3] = {1, 2, 3};
    const char mask[3] = {1, 0, 1};
    a->setDataFromPointerMaskFromPointerLength(values, mask, 3);
    // This makes four rows, and taking out one row from index 3 leaves the first three with their
    // mask 1, 0, 1.
    a->appendValue(4);
    a->removeRowRange(3, 1);  // its arrays now hold more than its rows

    b->copyFromBinaryColumn(a);
    ASSERT_EQ(b->numberOfRows(), 3);
    double out[3];
    char outMask[3];
    ASSERT_TRUE(b->copyNumbersIntoPointerLength(out, 3));
    ASSERT_TRUE(b->copyMaskIntoPointerLength(outMask, 3));
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<char>(outMask, outMask + 3), (std::vector<char>{1, 0, 1}));
    EXPECT_EQ(b->doubleValueInRow(2), 3);
    // With three rows the last index is 2, so row 3 gives NaN, even though the source's arrays had
    // an element there.
    EXPECT_TRUE(std::isnan(b->doubleValueInRow(3)));

    EXPECT_FALSE(b->isDateColumn());
    std::thread([&] { b->setDateColumn(true); }).join();
    EXPECT_FALSE(b->isDateColumn());
    syncFromAnotherThread();
    EXPECT_TRUE(b->isDateColumn());
    b->setICUFormat("yyyy");
    // Giving a pattern changes two entries together: it selects tag 40 under Date Format and keeps
    // the text under ICU Output. Choosing an option afterwards moves the selection away from 40
    // again.
    EXPECT_EQ(b->selectedTagForEntry("Date Format"), 40);
    EXPECT_EQ(b->getStringForEntry("ICU Output"), "yyyy");
    b->setDateFormatOption(1);
    EXPECT_EQ(b->selectedTagForEntry("Date Format"), 1);

    b->removeAllEntries();
    EXPECT_EQ(b->numberOfRows(), 0);
    // The column a still had three rows when it was removed, so a copy that reached them would
    // leave b with 3 rows and not 0.
    controller->removeDataColumn(a);
    b->copyFromBinaryColumn(a);  // the other has no column: nothing
    EXPECT_EQ(b->numberOfRows(), 0);
}

}  // namespace
