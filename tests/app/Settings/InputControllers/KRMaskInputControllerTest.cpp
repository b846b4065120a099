/*
 * Exercises a mask controller, which turns one or more lines of column tests into a byte per row,
 * 1 for a row that stays and 0 for one that is masked out. The fixture joins the mask to an owner
 * and a document with a data table; a test then sets a line's column, tag and input, asks for a
 * mask of some length and compares the bytes. Lines are joined by a single and/or operator, and a
 * parent mask can narrow the result further. Change numbers, kept results, undo records and stored
 * forms are checked against the same computed bytes. A second fixture adds views and follows the
 * rows of the settings panel as lines come and go.
 */
#include "app/Settings/InputControllers/KRMaskInputController.h"

#include <fnmatch.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMaskOperation.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {
using Bytes = std::vector<int>;

// Reads the bytes as unsigned, so the mark 255 in a line's cached result compares as 255 and not
// as -1. A null container gives an empty list, which differs from every expected result that has
// rows.
Bytes bytesOf(const std::shared_ptr<VQCharacterArrayContainer>& c) {
    Bytes out;
    if (c)
        for (int64_t i = 0; i < c->length(); ++i) out.push_back(static_cast<unsigned char>(c->constCharPointer()[i]));
    return out;
}

// The member order matters: makeMask() uses owner while the mask member is being initialised, so
// owner has to be declared before it. The destructor takes the document away from the owner while
// the base fixture's doc still exists.
struct Masks : table_test::Fixture {
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRMaskInputController> mask = makeMask("Mask");
    Masks() { owner->setDocument(&doc); }
    ~Masks() override { owner->setDocument(nullptr); }

    // Sets the document here as well as in the constructor, because the initialiser of the mask
    // member calls this before the constructor body has run. Without it the first mask would be
    // connected to an owner that has no document.
    std::shared_ptr<KRMaskInputController> makeMask(const std::string& name) {
        owner->setDocument(&doc);
        auto m = std::make_shared<KRMaskInputController>();
        owner->connectWithName(m, name);
        return m;
    }
    // Gives the column's position in the table, which is the form a selector takes. The optional
    // is dereferenced unchecked, so the column must be in the table. Position 0 stands for the row
    // numbers.
    int64_t at(const AmbrelColumn& c) { return *table().locationOfColumn(&c); }
    KRMaskInputControllerSingleEntry& line(size_t i) { return *mask->lines().at(i); }
    // Sets the line's test: a column position, a tag and the text of the input the tag reads.
    void setLine(KRMaskInputControllerSingleEntry& l, int64_t column, int32_t tag,
                 const std::optional<std::string>& value = std::nullopt) {
        // The false argument keeps these changes out of the undo history, so a test that calls
        // undo() afterwards steps back over its own action and not over this setup. Without a
        // value the text already in the line stays: a fresh line given tag 1 tests against "0,1".
        // Tags 12 and 13 read a column instead of a text, so a value passed with them would be
        // ignored.
        l.maskColumn().setSelectionRecordUndo(column, false);
        l.maskType().setTagRecordUndo(tag, false);
        if (!value) return;
        const std::string& setting = *value;
        if (tag == 1 || tag == 2) l.maskRange().setRangeStringRecordUndo(setting, false);
        if (tag == 3 || (tag >= 5 && tag <= 9)) l.maskValue().setNumberStringRecordUndo(setting, false);
        if (tag == 4 || tag == 10) l.maskMatch().setStringValueRecordUndo(setting, false);
        if (tag == 11) l.maskLogical().setStringValueRecordUndo(setting, false);
    }
    Bytes rows(int64_t n) { return bytesOf(mask->computeMaskWithLength(n)); }
    void undo() { doc.documentUndoManager()->undo(); }
};
}  // namespace

TEST_F(Masks, ANewMaskHasOneEmptyLineAndDefinesNothing) {
    ASSERT_EQ(mask->lines().size(), 1u);
    EXPECT_TRUE(mask->isAnd());
    EXPECT_FALSE(mask->maskIsDefined());
    // Without a column in any line there is nothing to follow, so both the change number and the
    // row count are -1.
    EXPECT_EQ(mask->serialNumber(), -1);
    EXPECT_EQ(mask->maximumRowCount(), -1);
    EXPECT_EQ(mask->maskColumnName(), "");
    EXPECT_EQ(mask->structureString(), "mask 0 : ");
    KRMaskInputControllerSingleEntry& first = line(0);
    // These are the defaults a line starts with. Later tests rely on them when they set a column
    // and a tag but no text.
    EXPECT_EQ(first.maskType().whichTagSelected(), 1);
    EXPECT_EQ(first.maskRange().currentString(), "0,1");
    EXPECT_EQ(first.maskMatch().stringValue(), "*");
    EXPECT_EQ(first.maskValue().currentString(), "0");
    EXPECT_EQ(first.maskLogical().stringInField(), "v!=0");
    EXPECT_EQ(first.structureString(), "");
    // Lines without a column leave the operator's starting value.
    EXPECT_EQ(rows(3), (Bytes{1, 1, 1}));
}

// One line on one column; the result for 6 rows under "and" and under "or"
// (an "or" mask starts empty, so it shows the rows the line includes).
TEST_F(Masks, EachTestFollowsItsRulesForNaNInvalidRowsAndRowsBeyondTheColumn) {
    // A NaN and an empty cell are different things here. Row 3 is a number that lies in no range
    // and differs from everything but NaN, so it passes tag 2, and tag 9 against 1. Row 4 has no
    // number and fails every test made on this column, the negated ones included.
    auto num = numbers("num", {"0", "1", "0.5", "nan", "", "2"});  // row 4 holds no valid number
    // Row 5, past the end of this column, is matched as if it held an empty text: it passes the
    // pattern "" and the negated "a*", but fails "?*", which needs at least one character.
    auto word = texts("word", {"abc", "ABC", "", "a/c", "*"});     // shorter than the 6 rows asked for
    auto set = numbers("set", {"1", "3", "3", "7"});
    auto empty = numbers("no numbers", {"", "x"});
    auto values = numbers("values", {"3", "2", "7", "", "1"});
    struct Case {
        const char* what;
        int64_t column;
        int32_t tag;
        std::string setting;
        Bytes andRows, orRows;
    };
    // Both result lists are written out although a single line gives the same rows either way.
    // Under "and" the rows start at 1 and the line removes some; under "or" they start at 0 and
    // the line adds some. An error in either starting value would show in only one of the two.
    const std::vector<Case> cases = {
        {"1 inside 0,1", at(*num), 1, "0,1", {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},
        {"2 outside 0,1: NaN passes", at(*num), 2, "0,1", {0, 0, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 1}},
        {"3 equals NaN", at(*num), 3, "nan", {0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0}},
        {"9 differs from NaN", at(*num), 9, "nan", {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}},
        {"9 differs from 1: NaN differs", at(*num), 9, "1", {1, 0, 1, 1, 0, 1}, {1, 0, 1, 1, 0, 1}},
        {"5 below 1", at(*num), 5, "1", {1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0}},
        {"8 at least 1", at(*num), 8, "1", {0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}},
        {"a value that is no number fails all", at(*num), 7, "what", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"11 v!=0: NaN counts as not zero", at(*num), 11, "v!=0", {0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1}},
        {"11 with an unknown name fails all", at(*num), 11, "v+w>0", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"11 with a built-in function", at(*num), 11, "abs(v)>1", {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
        {"5 on a text column fails all", at(*word), 5, "1", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"4 * passes all, beyond the end too", at(*word), 4, "*", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"10 * passes none", at(*word), 10, "*", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"4 empty pattern: empty texts and beyond", at(*word), 4, "", {0, 0, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 1}},
        {"4 ? needs a character", at(*word), 4, "?*", {1, 1, 0, 1, 1, 0}, {1, 1, 0, 1, 1, 0}},
        {"4 is case-sensitive, * matches /", at(*word), 4, "a*c", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}},
        {"4 ? is one character", at(*word), 4, "a?c", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}},
        {"4 a backslash quotes (glibc, not Python)", at(*word), 4, "\\*", {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0}},
        {"4 [^a] negates (glibc, not Python)", at(*word), 4, "[^a]*", {0, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 1, 0}},
        {"10 does not match a*, beyond the end neither", at(*word), 10, "a*", {0, 1, 1, 0, 1, 1}, {0, 1, 1, 0, 1, 1}},
    };
    // Texts are matched row by row, and once per distinct text when the column has them.
    for (bool distinct : {false, true}) {
        // The pass without distinct texts has to come first, since uniqueTextsView() builds them
        // and the column has them from then on. The same expectations then cover both ways of
        // matching.
        if (distinct) {
            word->uniqueTextsView();
            ASSERT_TRUE(word->uniqueTextsExist());
        }
        for (const Case& c : cases) {
            for (int32_t op : {1, 2}) {
                mask->andOrSelector().setTagRecordUndo(op, false);
                setLine(line(0), c.column, c.tag, c.setting);
                EXPECT_EQ(rows(6), op == 1 ? c.andRows : c.orRows)
                    << c.what << (op == 1 ? " (and)" : " (or)") << (distinct ? ", distinct texts" : "");
            }
        }
    }

    // Membership in another column: the set 1, 3, 3, 7 over 3, 2, 7, -, 1 and a 6th row beyond.
    struct SetCase {
        const char* what;
        int32_t tag;
        AmbrelColumn* set;
        Bytes andRows, orRows;
    };
    // The repeated 3 in the set makes no difference. For tag 12, the values 3, 7 and 1 are found,
    // 2 is not, and the empty cell and the row past the end fail. Tag 13 leaves only the 2, as it
    // too wants a valid number. With no set column at all, tag 13 lets everything through, even
    // the empty cell and the row beyond.
    const std::vector<SetCase> sets = {
        {"12 in 1,3,7", 12, set.get(), {1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0}},
        {"13 not in 1,3,7: beyond fails on numbers", 13, set.get(), {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {"12 in a set of no valid number", 12, empty.get(), {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"13 outside a set of no valid number", 13, empty.get(), {1, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0}},
        {"12 without a set column", 12, nullptr, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"13 without a set column", 13, nullptr, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
    };
    for (const SetCase& c : sets) {
        for (int32_t op : {1, 2}) {
            mask->andOrSelector().setTagRecordUndo(op, false);
            setLine(line(0), at(*values), c.tag);
            // The set column is written in every round, with kNothing where there is none;
            // otherwise the set of the round before would still be selected.
            line(0).maskFoundInColumn().setSelectionRecordUndo(c.set ? at(*c.set) : KRColumnSelectorController::kNothing, false);
            const Bytes expected = op == 1 ? c.andRows : c.orRows;
            // Under "and" without a set column tag 13 changes nothing: every row stays.
            const Bytes want = (!c.set && c.tag == 13 && op == 1) ? Bytes{1, 1, 1, 1, 1, 1} : expected;
            EXPECT_EQ(rows(6), want) << c.what << (op == 1 ? " (and)" : " (or)");
        }
    }

    // Text membership: rows beyond the end pass tag 13.
    auto names = texts("names", {"b", "x"});
    // The loops above end with the operator at "or", so it is put back to "and" before the next
    // expectation.
    mask->andOrSelector().setTagRecordUndo(1, false);
    setLine(line(0), at(*word), 13);
    line(0).maskFoundInColumn().setSelectionRecordUndo(at(*names), false);
    EXPECT_EQ(rows(6), (Bytes{1, 1, 1, 1, 1, 1}));
    // Once "abc" is in the set, row 0 of the text column is found there and fails tag 13. Row 1
    // holds "ABC" and still passes, so the comparison heeds case.
    names->setStringAtIndex("abc", 1);
    names->updateSerialNumber();
    names->thisControllerChanged();
    EXPECT_EQ(rows(6), (Bytes{0, 1, 1, 1, 1, 1}));  // the set follows its column
}

TEST_F(Masks, TwoLinesJoinedByAndOrOr) {
    auto x = numbers("x", {"3", "6", "9", "5", "1"});
    auto w = texts("w", {"keep", "keep", "drop", "drop", "keep"});
    // The first line passes 6, 9 and 5, giving 0,1,1,1,0. The second passes the three "keep"
    // texts, giving 1,1,0,0,1. Both agree only on row 1, while together they cover all five rows,
    // which are the "and" and "or" results below.
    setLine(line(0), at(*x), 8, "5");
    mask->addLineAfter(&line(0));
    ASSERT_EQ(mask->lines().size(), 2u);
    setLine(line(1), at(*w), 4, "k*");
    EXPECT_EQ(line(1).andOrString(), "and:");
    // In a cached line result 255 marks a row that was not tested. Rows 0 and 4 had already failed
    // the number line, so under "and" no text match could bring them back.
    EXPECT_EQ(rows(5), (Bytes{0, 1, 0, 0, 0}));
    // The text line tested only the rows the number line left open.
    EXPECT_EQ(bytesOf(line(1).cachedResult()), (Bytes{255, 1, 0, 0, 255}));
    mask->andOrSelector().setTagRecordUndo(2, true);
    EXPECT_EQ(line(1).andOrString(), "or:");
    EXPECT_EQ(rows(5), (Bytes{1, 1, 1, 1, 1}));
    mask->andOrSelector().setTagRecordUndo(1, true);
    EXPECT_EQ(rows(5), (Bytes{0, 1, 0, 0, 0}));
    EXPECT_EQ(mask->maximumRowCount(), 5);
}

// What an owner gets when it asks only for a mask that is defined: nothing
// without one, the rows with one, and a message when they cannot be had.
TEST_F(Masks, AnOwnerAsksForTheMaskOnlyWhenOneIsDefined) {
    const char* failed = "Mask could not be computed.";
    EXPECT_FALSE(mask->definedMaskWithLength(3));
    auto x = numbers("x", {"3", "6", "9"});
    setLine(line(0), at(*x), 8, "5");
    EXPECT_EQ(bytesOf(mask->definedMaskWithLength(3)), (Bytes{0, 1, 1}));
    // Checked before the bad length is tried, so that the message expected below can only come
    // from the call with -1. A mask that is merely undefined gives null without this message.
    EXPECT_FALSE(app_test::received(failed));
    EXPECT_FALSE(mask->definedMaskWithLength(-1));
    EXPECT_TRUE(app_test::received(failed));
}

TEST_F(Masks, TheParallelMatchEqualsTheSequentialOneAndSkipsExcludedRows) {
    // A number column has no distinct-text form: its texts are matched row by row.
    std::vector<std::string> cells, evenCells;
    Bytes expected;
    // fnmatch() returns 0 for a match, and "*1?" wants a 1 as the last digit but one. Row 2 holds
    // 14 and is expected as 1. Row 45 holds 315, which matches too, but the row is odd, the first
    // line excludes it and 0 is expected.
    for (int i = 0; i < 20000; ++i) {
        cells.push_back(std::to_string(i * 7 % 1000));
        evenCells.push_back(i % 2 ? "0" : "1");
        expected.push_back(i % 2 == 0 && fnmatch("*1?", cells.back().c_str(), 0) == 0);
    }
    auto x = numbers("x", cells);
    auto even = numbers("even", evenCells);
    setLine(line(0), at(*even), 3, "1");
    mask->addLineAfter(&line(0));
    setLine(line(1), at(*x), 4, "*1?");
    const Bytes parallel = rows(20000);
    EXPECT_EQ(parallel, expected);
    // Comparing the final bytes alone would not show whether the excluded rows were skipped, since
    // they are 0 either way. The line's own cache does: its odd rows must still hold 255.
    const Bytes cache = bytesOf(line(1).cachedResult());
    for (size_t i = 1; i < cache.size(); i += 2) ASSERT_EQ(cache[i], 255) << "row " << i << " was matched";

    // The same through the one-off test, which matches row by row on this thread.
    auto oneOff = bytesOf(KRMaskInputController::computeMaskFromColumn(x.get(), 20000, 4, VQBoundingRange{}, std::nullopt, "*1?"));
    // Only even rows are compared, because the one-off test has no first line to exclude the odd
    // ones. Row 45 with its 315 matches there but is 0 in the mask.
    for (size_t i = 0; i < oneOff.size(); i += 2) ASSERT_EQ(oneOff[i], parallel[i]) << "row " << i;
}

TEST_F(Masks, AParentAlwaysNarrows) {
    std::vector<std::string> ten, all;
    for (int i = 0; i < 20; ++i) ten.push_back(i < 10 ? "0" : "1"), all.push_back("1");
    auto groupColumn = numbers("group", ten);
    auto mine = numbers("mine", all);
    auto parent = makeMask("Group");
    setLine(*parent->lines()[0], at(*groupColumn), 8, "1");
    // The child uses "or" on purpose. Its own line passes all 20 rows, so if the parent were
    // joined in by the same operator, all 20 would stay. Only rows 10 to 19, which the parent
    // passes, may remain.
    mask->andOrSelector().setTagRecordUndo(2, false);
    setLine(line(0), at(*mine), 8, "1");
    mask->setParentMask(parent.get());
    const Bytes r = rows(20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r[size_t(i)], i < 10 ? 0 : 1) << i;
    EXPECT_NE(mask->structureString().find("(par) : mask 1 : "), std::string::npos);

    // A change of the parent's column reaches the child.
    const int64_t serial = mask->serialNumber();
    // Row 15 passed the parent's test with 1 and fails with 0. The child itself is not edited, so
    // both its result and its change number have to follow a column that only its parent reads.
    groupColumn->setStringAtIndex("0", 15);
    groupColumn->updateSerialNumber();
    EXPECT_EQ(rows(20)[15], 0);
    EXPECT_NE(mask->serialNumber(), serial);
    mask->setParentMask(nullptr);
    EXPECT_EQ(rows(20), Bytes(20, 1));
}

TEST_F(Masks, TheChangeNumberAndTheKeptResult) {
    VQTemporaryArea::initializeTemporary();
    std::vector<std::string> cells;
    for (int i = 0; i < 3000; ++i) cells.push_back(std::to_string(i % 3));
    auto x = numbers("x", cells);
    setLine(line(0), at(*x), 3, "0");
    // Stale lines give a new number on every call until the mask is recomputed.
    const int64_t a = mask->serialNumber(), b = mask->serialNumber();
    EXPECT_NE(a, b);
    auto first = mask->computeMaskWithLength(3000);
    // After a computation the number stays put from one call to the next, so an owner can compare
    // it with the one it remembered and skip work that is not needed.
    const int64_t c = mask->serialNumber();
    EXPECT_EQ(mask->serialNumber(), c);
    // Comparing the shared pointers asks for the very same container, not just for equal bytes:
    // the second request must be answered from the kept result.
    EXPECT_EQ(mask->computeMaskWithLength(3000), first);
    // A shorter length is a cropped copy; the kept result stays.
    auto shorter = mask->computeMaskWithLength(100);
    const Bytes all = bytesOf(first);
    EXPECT_EQ(bytesOf(shorter), Bytes(all.begin(), all.begin() + 100));
    EXPECT_EQ(mask->computeMaskWithLength(3000), first);
    // With true as the second argument the kept 3000-row container itself comes back, although 100
    // rows were asked for. A caller that passes true must therefore not take the length of the
    // result for the length it requested.
    EXPECT_EQ(mask->computeMaskWithLength(100, true), first);
    // A longer one is computed.
    EXPECT_EQ(mask->computeMaskWithLength(3300)->length(), 3300);

    // With tag 3, editing the range reaches nobody; switching to tag 1 does.
    mask->computeMaskWithLength(3000);
    // The number is taken right after a computation, because with stale lines it would differ on
    // each call and the comparison below would say nothing.
    const int64_t d = mask->serialNumber();
    const int before = owner->changes;
    line(0).maskRange().setRangeStringRecordUndo("1,2", false);
    EXPECT_EQ(owner->changes, before);
    EXPECT_EQ(mask->serialNumber(), d);
    line(0).maskType().setTagRecordUndo(1, false);
    EXPECT_GT(owner->changes, before);
    EXPECT_GT(mask->serialNumber(), d);
    // The range edited earlier without effect is now the one in use. Row 0 holds 0, which equalled
    // the value 0 under tag 3 but lies outside 1 to 2.
    EXPECT_EQ(bytesOf(mask->computeMaskWithLength(3))[0], 0);

    // No edit of a line without a column is passed on.
    mask->addLineAfter(&line(0));
    // The count is taken after the line has been added, so only the edits are measured. Even the
    // value that tag 3 reads reaches nobody while the line has no column, since such a line cannot
    // change the result.
    const int changes = owner->changes;
    line(1).maskValue().setNumberStringRecordUndo("5", false);
    line(1).maskType().setTagRecordUndo(3, false);
    line(1).maskValue().setNumberStringRecordUndo("6", false);
    EXPECT_EQ(owner->changes, changes);
}

TEST_F(Masks, AnOwnerKeepsTheNumberItComputedWith) {
    std::vector<std::string> cells{"0", "1", "2", "0", "1"};
    auto x = numbers("x", cells);
    // An owner that asks before computing, as the commands do, must see the
    // same number next time; otherwise it recomputes once more for nothing.
    setLine(line(0), at(*x), 3, "0");
    // Only one call is made before the computation. The number it hands out for the stale lines
    // must be the one the computed mask keeps.
    const int64_t asked = mask->serialNumber();
    mask->computeMaskWithLength(5);
    EXPECT_EQ(mask->serialNumber(), asked);
    // One that computes first and asks afterwards still sees a new number.
    line(0).maskValue().setNumberStringRecordUndo("1", false);
    mask->computeMaskWithLength(5);
    const int64_t after = mask->serialNumber();
    EXPECT_GT(after, asked);
    EXPECT_EQ(mask->serialNumber(), after);
    EXPECT_EQ(bytesOf(mask->computeMaskWithLength(5)), (Bytes{0, 1, 0, 0, 1}));
}

TEST_F(Masks, AddingAndRemovingLinesIsUndone) {
    auto x = numbers("x", {"1", "2", "3"});
    auto y = numbers("y", {"3", "2", "1"});
    // The first line passes 2 and 3, giving 0,1,1. The middle line gets no column and changes
    // nothing. The last one passes 3 and 2 but not 1, giving 1,1,0, so only row 1 is left.
    setLine(line(0), at(*x), 8, "2");
    mask->addLineAfter(&line(0));
    mask->addLineAfter(&line(1));
    setLine(line(2), at(*y), 7, "1.5");
    ASSERT_EQ(mask->lines().size(), 3u);
    EXPECT_EQ(doc.documentUndoManager()->undoActionName(), "Add Mask line");
    EXPECT_EQ(rows(3), (Bytes{0, 1, 0}));

    // Without the last line row 2 passes again. Undo has to restore the line together with its tag
    // and column, not just an empty line at that place.
    mask->removeLine(&line(2));
    EXPECT_EQ(mask->lines().size(), 2u);
    EXPECT_EQ(rows(3), (Bytes{0, 1, 1}));
    EXPECT_EQ(doc.documentUndoManager()->undoActionName(), "Remove Mask line");
    undo();
    ASSERT_EQ(mask->lines().size(), 3u);
    EXPECT_EQ(line(2).maskType().whichTagSelected(), 7);
    EXPECT_EQ(line(2).maskColumn().selectedColumn(), y.get());
    EXPECT_EQ(rows(3), (Bytes{0, 1, 0}));

    // A change of a line's setting is undone through the mask.
    line(2).maskType().setTagRecordUndo(3, true);
    EXPECT_EQ(rows(3), (Bytes{0, 0, 0}));
    undo();
    EXPECT_EQ(line(2).maskType().whichTagSelected(), 7);
    EXPECT_EQ(rows(3), (Bytes{0, 1, 0}));

    // A position past the end and the first line are both refused, each with a message. The count
    // of 2 below also requires that nothing earlier in this test has reported one.
    mask->removeLineNumber(7);
    mask->removeLineNumber(0);  // the first line stays
    EXPECT_EQ(mask->lines().size(), 3u);
    EXPECT_EQ(app_test::messages().size(), 2u);

    // Undo records name the lines by position.
    EXPECT_EQ(mask->nameForTarget(line(2)), "Mask 2");
    EXPECT_EQ(mask->targetForName("Mask 2"), &line(2));
    EXPECT_EQ(mask->targetForName("Mask 3"), nullptr);
    EXPECT_EQ(mask->targetForName("Mask -1"), nullptr);
    EXPECT_EQ(app_test::messages().back(), "Mask list out of bounds");
    EXPECT_EQ(mask->targetForName("And Or"), &mask->andOrSelector());
}

TEST_F(Masks, StoredFormsOldAndNew) {
    auto x = numbers("x", {"1", "2", "3"});
    auto w = texts("w", {"a", "b", "c"});
    setLine(line(0), at(*x), 6, "2");
    mask->addLineAfter(&line(0));
    setLine(line(1), at(*w), 10, "b");
    mask->andOrSelector().setTagRecordUndo(2, false);
    const platform::PropertyList stored = mask->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("And Or")->asInteger(), 2);
    ASSERT_EQ(stored.get("List")->size(), 2u);
    // The first line is written twice, as the first entry of the list and again at the top level,
    // where the single-line form keeps it. The two copies must agree key by key.
    for (const char* key : {"Column", "Type", "Range", "Match", "Value", "Logical", "Inside Column", "Text Variable", "Set Variable"})
        EXPECT_EQ(*stored.get(key), *stored.get("List")->at(0)->get(key)) << key;

    auto copy = makeMask("Copy");
    // Columns are stored as positions, so establishDependencyConnections() follows the reading
    // before a mask is computed.
    copy->setFromPropertyList(stored);
    copy->establishDependencyConnections();
    EXPECT_EQ(copy->lines().size(), 2u);
    EXPECT_FALSE(copy->isAnd());
    // The number line gives 1,1,0 and the negated "b" gives 1,0,1, so "or" passes every row. Rows
    // 1 and 2 each depend on a different line: losing either line or the operator would show.
    EXPECT_EQ(bytesOf(copy->computeMaskWithLength(3)), (Bytes{1, 1, 1}));
    EXPECT_EQ(copy->structureString(), mask->structureString());
    // Keys of another version travel with the mask.
    platform::PropertyList extended = stored;
    extended.set("Colour", platform::PropertyList::string("red"));
    copy->setFromPropertyList(extended);
    const platform::PropertyList again = copy->propertyList(platform::PropertyList());
    ASSERT_TRUE(again.get("Colour"));
    EXPECT_EQ(again.get("Colour")->asString(), "red");
    // Read again, the stored lines replace the mask's lines.
    EXPECT_EQ(copy->lines().size(), 2u);

    // The older single-line form: no "List", the line at the top level.
    auto older = makeMask("Older");
    older->setFromPropertyList(platform::PropertyList::dictionary(
        {{"Column", platform::PropertyList::integer(at(*x))}, {"Type", platform::PropertyList::integer(3)},
         {"Value", platform::PropertyList::string("2")}}));
    older->establishDependencyConnections();
    EXPECT_TRUE(older->isAnd());
    EXPECT_EQ(older->lines().size(), 1u);
    EXPECT_EQ(bytesOf(older->computeMaskWithLength(3)), (Bytes{0, 1, 0}));
    EXPECT_NE(older->structureString(), copy->structureString());

    // Damaged forms get defaults and a message, never a line out of range.
    app_test::clearMessages();
    // The unknown tag 99 falls back to 1, and the list entry that is a string makes no line, which
    // leaves one line and two messages. The messages were cleared just before, so the count
    // belongs to this reading alone.
    auto damaged = makeMask("Damaged");
    damaged->setFromPropertyList(platform::PropertyList::dictionary(
        {{"List", platform::PropertyList::array({platform::PropertyList::dictionary({{"Type", platform::PropertyList::integer(99)}}),
                                                 platform::PropertyList::string("line")})}}));
    EXPECT_EQ(damaged->lines().size(), 1u);
    EXPECT_EQ(damaged->firstMaskType().whichTagSelected(), 1);
    EXPECT_EQ(app_test::messages().size(), 2u);

    // Pasting replaces the whole mask; undo brings the old one back.
    older->setPropertyRecordUndo(stored);
    EXPECT_EQ(older->lines().size(), 2u);
    EXPECT_EQ(bytesOf(older->computeMaskWithLength(3)), (Bytes{1, 1, 1}));
    undo();
    EXPECT_EQ(older->lines().size(), 1u);
    EXPECT_EQ(bytesOf(older->computeMaskWithLength(3)), (Bytes{0, 1, 0}));
}

TEST_F(Masks, RowCountsAndTheOneOffTest) {
    std::vector<std::string> fifty(50, "1"), thirty(30, "2");
    auto a = numbers("a", fifty);
    auto b = numbers("b", thirty);
    // The row numbers have no end of their own, so a line on them sets no limit and the count
    // stays -1.
    line(0).maskColumn().setSelectionRecordUndo(0, false);  // the row numbers
    EXPECT_EQ(mask->maximumRowCount(), -1);
    setLine(line(0), at(*a), 1);
    mask->addLineAfter(&line(0));
    setLine(line(1), at(*b), 1);
    // The shorter of the two columns decides, 30 against 50, while the name comes from the first
    // line.
    EXPECT_EQ(mask->maximumRowCount(), 30);
    EXPECT_EQ(mask->maskColumnName(), "a");

    // Two rows more than the column has are asked for. Row 29, the last one, holds 2 and passes;
    // row 30 lies beyond the end and fails. With no value given, tag 3 passes nothing.
    auto result = KRMaskInputController::computeMaskFromColumn(b.get(), 32, 3, VQBoundingRange{}, 2.0, "");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isMutable());
    EXPECT_EQ(bytesOf(result)[29], 1);
    EXPECT_EQ(bytesOf(result)[30], 0);
    EXPECT_EQ(bytesOf(KRMaskInputController::computeMaskFromColumn(b.get(), 3, 3, VQBoundingRange{}, std::nullopt, "")),
              (Bytes{0, 0, 0}));
}

// The fuzz target's seeds: every stored mask gives a result of 0 and 1 as
// long as asked, and its saved form gives the same result again.
TEST_F(Masks, TheFuzzSeedsReadComputeAndSaveAgain) {
    // A stored mask refers to its columns by position, so the order in which these four are made
    // decides which column a seed reads. Adding one in between would change what the seeds test.
    numbers("num", {"0", "1", "nan", "", "-3", "2.5", "7", "1e300"});
    texts("text", {"abc", "", "A/b", ".x", "abc", "*", "?"});
    numbers("longer", std::vector<std::string>(40, "1"));
    texts("words", {"abc", "x", "abc"});
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / "fuzz/corpus/mask_fuzz")) {
        SCOPED_TRACE(entry.path().string());
        auto plist = platform::PropertyListCodec::readFile(entry.path());
        ASSERT_TRUE(plist);
        auto stored = makeMask("Stored " + std::to_string(seeds));
        stored->setFromPropertyList(*plist);
        stored->establishDependencyConnections();
        // Twelve rows go past the end of three of the four columns and stay within the 40 of the
        // other, so a seed can meet both cases.
        const Bytes first = bytesOf(stored->computeMaskWithLength(12));
        ASSERT_EQ(first.size(), 12u);
        for (int b : first) EXPECT_TRUE(b == 0 || b == 1);
        auto again = makeMask("Again " + std::to_string(seeds));
        again->setFromPropertyList(stored->propertyList(platform::PropertyList()));
        again->establishDependencyConnections();
        EXPECT_EQ(bytesOf(again->computeMaskWithLength(12)), first);
        ++seeds;
    }
    // Without a lower limit an empty directory would let the test pass with nothing checked.
    EXPECT_GE(seeds, 6);
}

// ---- the settings panel ----

namespace {
// A panel: the mask's inline view in a holder with a label above it and a
// view that grows with the lines.
struct MaskPanel : Masks {
    // The views are given to a template controller and then moved to the mask. The template is
    // gone when the constructor ends, so from then on the mask has to work with the views by
    // itself. The alert is reset first, since its state is shared by every test in the process.
    MaskPanel() {
        KRFloatingAlert::resetForTesting();
        holder->setFrame({0, 0, 400, 200});
        inlineView->setFrame({250, 100, 150, 40});
        label->setFrame({0, 160, 100, 20});
        holder->addSubview(inlineView);
        holder->addSubview(label);
        grows->setFrame({0, 0, 400, 300});
        auto panelTemplate = std::make_shared<KRMaskInputController>();
        panelTemplate->setInlineView(inlineView);
        panelTemplate->setViewToResizeForMaskEntry(grows);
        panelTemplate->setPopUpMenu(popUp);
        mask->moveUIFrom(panelTemplate.get());
    }
    std::shared_ptr<platform::View> holder = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> inlineView = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> label = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> grows = std::make_shared<platform::View>();
    std::shared_ptr<KRColumnSelectorMenu> popUp = std::make_shared<KRColumnSelectorMenu>();
    std::shared_ptr<KRDataColumnSpecified> x = numbers("x", {"1", "2"});
    std::shared_ptr<KRDataColumnString> s = texts("s", {"a"});
};
}  // namespace

TEST_F(MaskPanel, EachLineIsARowBelowTheFirstAndThePanelFollowsTheirNumber) {
    KRMaskInputControllerSingleEntry& first = line(0);
    ASSERT_TRUE(first.detailView());
    EXPECT_EQ(first.tag(), 1);  // the type pop-up keeps the test
    EXPECT_EQ(first.maskType().popUpMenu()->selectedTag(), 1);
    EXPECT_EQ(first.detailView()->superview(), inlineView.get());
    // The panel's one column pop-up acts on the first line's selector.
    EXPECT_EQ(popUp->target(), &first.maskColumn());
    EXPECT_TRUE(first.viewToHide()->isHidden());  // no column yet
    EXPECT_TRUE(first.plusButton()->isHidden());
    first.maskColumn().setSelectionRecordUndo(at(*x), false);
    EXPECT_FALSE(first.viewToHide()->isHidden());
    EXPECT_FALSE(first.plusButton()->isHidden());

    first.plusButton()->click();  // a line after the first
    ASSERT_EQ(mask->lines().size(), 2u);
    KRMaskInputControllerSingleEntry& second = line(1);
    std::shared_ptr<platform::View> row = second.containingView();
    EXPECT_EQ(row->superview(), holder.get());
    // With the frames of the fixture the row lands at x = 250 - 210 = 40 and y = 100 - 24 = 76. A
    // smaller y is further down, so the row lies below the inline view. The growing view gains the
    // same 24, from 300 to 324.
    EXPECT_EQ(row->frame().x, inlineView->frame().x - 210);
    EXPECT_EQ(row->frame().y, inlineView->frame().y - 24);
    EXPECT_EQ(grows->frame().height, 324);
    EXPECT_EQ(label->frame().y, 184);  // above the dividing line: moved up
    EXPECT_EQ(second.andOrField()->stringValue(), "and:");
    EXPECT_TRUE(second.viewToHide()->isHidden());

    second.minusButton()->click();
    ASSERT_EQ(mask->lines().size(), 1u);
    // The test holds the row by a shared pointer of its own, so the row can still be asked for its
    // superview after its line is gone.
    EXPECT_EQ(row->superview(), nullptr);
    EXPECT_EQ(grows->frame().height, 300);
    EXPECT_EQ(label->frame().y, 160);
    undo();  // the line and its row come back
    // The line is fetched anew by position from here on, because the reference taken earlier
    // belongs to the line that was removed.
    ASSERT_EQ(mask->lines().size(), 2u);
    EXPECT_EQ(line(1).containingView()->superview(), holder.get());
    EXPECT_EQ(grows->frame().height, 324);

    // Read-only: the buttons do nothing. Letting go of the panel keeps the lines.
    doc.readOnly = true;
    line(1).minusButton()->click();
    EXPECT_EQ(mask->lines().size(), 2u);
    mask->disconnectUI();
    EXPECT_FALSE(line(0).hasConnectedUI());
    EXPECT_FALSE(line(1).hasConnectedUI());
    EXPECT_EQ(mask->lines().size(), 2u);
}

TEST_F(MaskPanel, AColumnOfTheWrongKindIsExplainedNextToTheTypeMenu) {
    KRMaskInputControllerSingleEntry& first = line(0);
    first.maskType().setTagRecordUndo(1, false);  // a range test
    first.maskColumn().setSelectionRecordUndo(at(*s), false);
    // The check needs both the tag and the column, so it is called only after the two are set. The
    // range test wants numbers and the column holds texts, which brings up the explanation.
    first.userSelectedANewColumn(first.maskColumn());
    EXPECT_EQ(KRFloatingAlert::text(),
              "The current mask type requires the column to a numerical column.  The column is a text column, so all "
              "entries will be masked out.");
    first.maskType().setTagRecordUndo(4, false);  // a pattern suits a text column
    // The alert from the first half is still up, so it has to be cleared before the check that
    // expects none.
    KRFloatingAlert::resetForTesting();
    first.validateMenuForInputTagWasSelected(nullptr, first.maskType(), 1);
    EXPECT_FALSE(KRFloatingAlert::isShown()) << KRFloatingAlert::text();

    // Another class gives its views to no line.
    auto other = std::make_shared<KRMenuInputController>();
    first.moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRMaskInputControllerSingleEntry"));
    mask->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRMaskInputController"));
}
