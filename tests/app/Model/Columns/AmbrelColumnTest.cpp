/*
 * Covers what the column kinds share: serials, width limits, names, locking, undo, property lists,
 * copies, conversions, views of the arrays and statistics by name. Two numbers are kept apart
 * throughout: serialNumber moves with changes, while columnSerialNumber tells one column from
 * another. A column made by a create function knows its document, and doc.add is used where a test
 * needs it placed among the document's columns. Refreshes are checked through the document's log
 * and complaints through the recorded messages, so the order of calls matters in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using app_test::received;

struct ColumnBase : Fixture {};

TEST_F(ColumnBase, SerialsAndIdentities) {
    // The counter is shared by all columns, so without the reset the number expected below would
    // depend on which tests ran before.
    AmbrelColumn::resetSerialCounterForTesting();
    auto a = KRDataColumnSpecified::createEmptyFor(&doc);
    auto b = KRDataColumnSpecified::createEmptyFor(&doc);
    EXPECT_EQ(a->storedSerialNumber(), 2);  // the first change serial handed out
    EXPECT_NE(a->serialNumber(), b->serialNumber());
    EXPECT_NE(a->columnSerialNumber(), b->columnSerialNumber());
    int64_t before = a->serialNumber();
    // The change number goes up even though the data is unchanged.
    a->updateSerialNumberDataUnchanged();
    EXPECT_GT(a->serialNumber(), before);
    // The identity moves and is not copied: the giver is left without one, so the two columns do
    // not end up sharing it.
    b->takeSerialNumberFrom(*a);
    EXPECT_FALSE(a->hasColumnSerialNumber());
    // Called only for the message it leaves, since this column has lost its number while still
    // having a document.
    a->columnSerialNumber();
    EXPECT_TRUE(received("No serial number, still in a document"));
}

TEST_F(ColumnBase, WidthLimitsAndSettingNames) {
    auto c = KRDataColumnSpecified::createEmptyFor(&doc);
    struct Case {
        double set, expect;
    } cases[] = {{5, 71}, {5000, 1000}, {120, 120}, {INFINITY, 120}, {NAN, 120}};
    // The cases build on each other: 5 is raised to 71, 5000 is cut to 1000 and 120 is taken, and
    // then infinity and NaN are ignored, which leaves the 120 of the case before.
    for (auto k : cases) {
        c->setWidth(k.set);
        EXPECT_EQ(c->width(), k.expect) << k.set;
    }
    // Name is already a setting. Type is not in the list below but is refused as well; it is the
    // key under which a property list holds the column's kind.
    EXPECT_FALSE(c->connectWithName(std::make_shared<KRTextInputController>("x"), "Type"));
    EXPECT_FALSE(c->connectWithName(std::make_shared<KRTextInputController>("x"), "Name"));
    // The names come out in alphabetical order.
    EXPECT_EQ(c->objectNames(),
              (std::vector<std::string>{"Convert Units", "Currency", "Input Unit", "Name", "Number Format", "Output Unit", "Show"}));
}

TEST_F(ColumnBase, RenamingRefreshesInOrderAndGroupMarkersKeepTheNameCache) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    auto group = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    auto client = std::make_shared<app_test::TestOwner>();
    client->setDocument(&doc);
    client->connectAsSupplier(c.get());
    // Adding the columns and the client may have logged entries already, so the log is emptied to
    // leave those of the renaming alone.
    doc.log.clear();
    c->nameField()->setStringValueRecordUndo("x", true);
    // The log is compared as a whole, so a step that is moved, added or dropped fails here. The
    // cache is cleared first, ahead of the table, the expressions and the graphic.
    EXPECT_EQ(doc.log, (std::vector<std::string>{"clearColumnCache", "syncDataTable", "parameterListChanged",
                                                 "updateColumnExpressions", "updateGraphicWhenPossible"}));
    EXPECT_EQ(client->changes, 1);
    doc.log.clear();
    group->nameField()->setStringValueRecordUndo("G", true);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "clearColumnCache"), 0);
    // Both renamings were recorded, so the group's name goes back first and the column's second.
    doc.undo.undo();
    EXPECT_EQ(group->name(), "");
    doc.undo.undo();
    EXPECT_EQ(c->name(), "");
    client->setDocument(nullptr);
}

TEST_F(ColumnBase, LockedColumnsStillToggleShowAndLockingUndoes) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    c->lockColumn();
    EXPECT_TRUE(c->isLocked());
    EXPECT_FALSE(c->nameField()->allowChangeToUI());
    // The cast is not checked at run time, so the setting called Show has to remain a
    // KRButtonInputController.
    auto show = static_cast<KRButtonInputController*>(c->objectWithName("Show"));
    EXPECT_TRUE(show->allowChangeToUI());
    doc.undo.undo();
    EXPECT_FALSE(c->isLocked());
    doc.undo.redo();
    EXPECT_TRUE(c->isLocked());
}

TEST_F(ColumnBase, UndoWithoutADocumentGoesToTheOwner) {
    auto owner = std::make_shared<app_test::TestOwner>();
    owner->setDocument(&doc);
    auto c = KRDataColumnSpecified::createEmptyFor(nullptr);
    c->setUsedInside(owner.get());
    // The column has no document to record in, so the step is passed to the owner it is used
    // inside.
    c->setLockColumn(true);
    EXPECT_EQ(owner->recorded, 1);
    owner->setDocument(nullptr);
}

TEST_F(ColumnBase, PathNamesAndPropertyLists) {
    auto outer = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    outer->setName("Data");
    // Neither group is closed, so nesting follows from the order of adding: this group lies in the
    // first and the next column lies in both.
    doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    auto x = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    x->setName("x");
    // Each level starts a new line with four more spaces, giving 0, 4 and 8, and a group without a
    // name gets a placeholder.
    EXPECT_EQ(x->fullPathNameForColumn(), "Data\n    (Untitled Group)\n        x");

    platform::PropertyList p = x->propertyListDescription(nullptr);
    // An unlocked column without a note writes neither key, and its serial is written only while a
    // global group is active, as further down.
    EXPECT_FALSE(p.contains("Locked"));
    EXPECT_FALSE(p.contains("Comment Note"));
    EXPECT_FALSE(p.contains("Serial Number of Column"));
    EXPECT_EQ(p.get("Type")->asString(), "Ascii");
    auto y = KRDataColumnSpecified::createEmptyFor(&doc);
    // Values of the wrong kind do not take effect: the integer 1 does not lock the column, and the
    // string 200 leaves the width at 71. The note is a string and is read.
    p.set("Locked", platform::PropertyList::integer(1));
    p.set("Width", platform::PropertyList::string("200"));
    p.set("Comment Note", platform::PropertyList::string("a note"));
    y->setFromPropertyList(p);
    EXPECT_FALSE(y->isLocked());
    EXPECT_EQ(y->width(), 71);
    EXPECT_EQ(y->commentForComputation(), "a note");
    EXPECT_EQ(y->name(), "x");

    KRPropertyListGroup::startGlobal();
    platform::PropertyList withSerial = x->propertyListDescription(nullptr);
    EXPECT_EQ(withSerial.get("Serial Number of Column")->asInteger(), x->columnSerialNumber());
    y->setFromPropertyList(withSerial);
    // The reader has its own serial, and the group maps the written one to it, so a reference to
    // the old number can be turned into the new one.
    EXPECT_EQ(KRPropertyListGroup::global()->mapValueIfPossible(x->columnSerialNumber()), y->columnSerialNumber());
    // The group is global, so if left active it would add serials to property lists written by
    // later tests.
    KRPropertyListGroup::stopUsingGlobal();
}

TEST_F(ColumnBase, CopiesFindTheirKindByType) {
    auto s = KRDataColumnString::createFromListForDocument({"a", "b"}, &doc);
    s->setName("t");
    auto copy = AmbrelColumn::createCopyColumnForDocument(s->versionForCopy(), &doc);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), "String");
    EXPECT_EQ(copy->stringList(), (AmbrelColumn::Strings{"a", "b"}));
    EXPECT_EQ(copy->name(), "t");

    // "Type" at the top level when there is no "Properties".
    auto divider = AmbrelColumn::createCopyColumnForDocument(
        platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Divider")}}), &doc);
    EXPECT_EQ(divider->type(), "Divider");
    auto missing = AmbrelColumn::createCopyColumnForDocument(platform::PropertyList::dictionary(), &doc);
    // A missing or unknown type still gives a usable Ascii column, with a message as the only sign
    // of it.
    EXPECT_EQ(missing->type(), "Ascii");
    EXPECT_TRUE(received("Missing column type"));
    auto unknown = AmbrelColumn::createCopyColumnForDocument(
        platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Nonsense")}}), &doc);
    EXPECT_EQ(unknown->type(), "Ascii");
    EXPECT_TRUE(received("Unexpected type - Nonsense"));
    // This variant returns null for the kind instead of falling back to Ascii, so its result needs
    // a check before use.
    EXPECT_EQ(AmbrelColumn::createNonGraphicalCopyColumnForDocument(
                  platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("QXBin Text")}}), &doc),
              nullptr);
}

TEST_F(ColumnBase, ValueAccessDefaultsAndConversions) {
    // The mask has a zero byte in the middle, at which a plain C string would end, so its length
    // of 3 is given explicitly.
    auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1, 2, 3}),
                                                             krcol::bytesFrom(std::string("\1\0\1", 3)), 3, &doc);
    auto text = b->convertToStringColumn();
    // The excluded 2 becomes an empty cell, and on the way back an empty cell becomes an excluded
    // row, so 3 keeps its place at index 2 through all the conversions.
    EXPECT_EQ(text->stringList(), (AmbrelColumn::Strings{"1", "", "3"}));
    auto number = text->convertToSpecifiedColumn();
    EXPECT_EQ(maskOf(*number), (std::vector<int>{1, 0, 1}));
    auto binary = number->convertToBinaryColumn();
    EXPECT_EQ(valuesOf(*binary)[2], 3);
    // A text-only kind asked for numbers reaches the base default.
    EXPECT_EQ(text->numberVersion()->length(), 0);
    // stringVersionForRowsAt gives one entry per index, empty past the end.
    EXPECT_EQ(text->stringVersionForRowsAt({0, 2, 7}), (AmbrelColumn::Strings{"1", "3", ""}));
}

// What graph commands read: views into the column's own arrays, no copy; the
// row-number column hands out as many rows as a view asks for; a view held
// past a change still reads the memory it was given.
TEST_F(ColumnBase, BulkViewsReadTheArraysInPlace) {
    auto c = doc.add(KRDataColumnSpecified::createFromListForDocument({"1", "", "3"}, &doc));
    const KRColumnLink& link = *c;
    const KRColumnNumbers numbers = link.numbersView(0);
    const KRColumnFlags flags = link.includedView(0);
    ASSERT_TRUE(numbers && flags);
    EXPECT_EQ(numbers.data(), c->numberVersion()->constDoublePointer());
    EXPECT_EQ(flags.data(), c->whichAreIncluded()->constCharPointer());
    // The arrays may hold room beyond the rows.
    ASSERT_GE(numbers.size(), link.howManyEntries());
    ASSERT_GE(flags.size(), link.howManyEntries());
    EXPECT_EQ(numbers[2], 3);
    EXPECT_EQ((std::vector<int>{flags[0], flags[1], flags[2]}), (std::vector<int>{1, 0, 1}));
    // Only the row-number column takes the count.
    EXPECT_EQ(link.numbersView(1000).size(), numbers.size());
    auto rowNumbers = KRDataColumnNumber::createEmptyFor(&doc);
    const KRColumnNumbers many = rowNumbers->numbersView(1000);
    ASSERT_GE(many.size(), 1000);
    // Row numbers start at 1 while indices start at 0, so index 999 holds 1000.
    EXPECT_EQ(many[999], 1000);
    EXPECT_GE(rowNumbers->includedView(1000).size(), 1000);

    KRColSetStringStruct edit;
    edit.string = "6";
    // Rows count from 0, so writing row 5 of a three-row column makes it six rows long. The new
    // value is read through a fresh view.
    edit.row = 5;
    c->setStringFromStructure(edit);
    EXPECT_EQ(link.howManyEntries(), 6);
    EXPECT_EQ(link.numbersView(0)[5], 6);
    EXPECT_EQ(numbers[0], 1);
}

TEST_F(ColumnBase, PropertiesByName) {
    auto c = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({5, 3, 5, 1}), nullptr, 4, &doc);
    auto listOf = [&](const char* name) {
        auto p = c->columnPropertyWithName(name);
        std::vector<double> out(p->array->constDoublePointer(), p->array->constDoublePointer() + p->array->length());
        return out;
    };
    // For 5, 3, 5, 1 count numbers the repeats as they come, so the second 5 gets 2, while
    // totalcount gives both fives 2.
    EXPECT_EQ(listOf("count"), (std::vector<double>{1, 1, 2, 1}));
    EXPECT_EQ(listOf("totalcount"), (std::vector<double>{2, 1, 2, 1}));
    // The place of each value in rising order is 3, 2, 4, 1, where equal values keep their row
    // order. Rank goes from the largest down and gives equal values the same rank, so both fives
    // are 1 and 3 comes third.
    EXPECT_EQ(listOf("sortedindex"), (std::vector<double>{3, 2, 4, 1}));
    EXPECT_EQ(listOf("rank"), (std::vector<double>{1, 3, 1, 4}));
    // This is the reverse mapping: the smallest value is in row 4, then come rows 2, 1 and 3,
    // counted from 1.
    EXPECT_EQ(listOf("sortwith"), (std::vector<double>{4, 2, 1, 3}));
    // An even count takes the middle of the two central values: 1, 3, 5, 5 gives (3 + 5) / 2 = 4.
    EXPECT_EQ(*c->columnPropertyWithName("median")->scalar, 4);
    auto mean = c->columnPropertyWithName("mean");
    EXPECT_EQ(mean, c->columnPropertyWithName("mean"));  // cached
    // The value comes first and the row second. Changing row 3 to 9 has to discard the cached
    // mean.
    c->setDoubleValueAtRowRecordUndo(9, 3, false);
    EXPECT_NE(mean, c->columnPropertyWithName("mean"));
    EXPECT_EQ(c->columnPropertyWithName("nonsense"), nullptr);

    auto masked = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1, 2, 3, 4, 5}),
                                                                  krcol::bytesFrom(std::string("\1\1\0\1\1", 5)), 5, &doc);
    auto isum = masked->columnPropertyWithName("isum");
    EXPECT_EQ(isum->array->valueAtIndex(1), 3);
    EXPECT_TRUE(std::isnan(isum->array->valueAtIndex(2)));
    // The running sum starts again after the excluded row: 1, 3, NaN, 4, 9. Carried across the gap
    // it would end at 12.
    EXPECT_EQ(isum->array->valueAtIndex(4), 9);
    auto delta = masked->columnPropertyWithName("delta");
    EXPECT_EQ(delta->mask->valueAtIndex(1), 1);
    // Row 3 is included itself, but the row before it is not, so there is no difference to form.
    // Row 4 gives 5 - 4 = 1.
    EXPECT_EQ(delta->mask->valueAtIndex(3), 0);
    EXPECT_EQ(delta->array->valueAtIndex(4), 1);

    auto empty = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1}), krcol::bytesFrom(std::string(1, '\0')), 1, &doc);
    EXPECT_EQ(*empty->columnPropertyWithName("min")->scalar, INFINITY);
    // No row is included, so min stays at INFINITY and the range comes out as -INFINITY. Code that
    // uses these must expect values that are not finite, while the sum is a plain 0.
    EXPECT_EQ(*empty->columnPropertyWithName("range")->scalar, -INFINITY);
    EXPECT_EQ(*empty->columnPropertyWithName("sum")->scalar, 0);
    EXPECT_TRUE(std::isnan(*empty->columnPropertyWithName("mean")->scalar));

    auto angles = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({350, 10, 20}), nullptr, 3, &doc);
    auto unwrap = angles->columnPropertyWithName("unwrap360");
    // The step from 350 to 10 is taken as 20 forward across the full turn, giving 370, and the
    // next 10 degrees lead to 380.
    EXPECT_EQ(unwrap->array->valueAtIndex(1), 370);
    EXPECT_EQ(unwrap->array->valueAtIndex(2), 380);
    auto one = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({7}), nullptr, 1, &doc);
    // With one value sigma is 0 but s is NaN, as when the squares are divided by n in the first
    // and by n - 1, here 0, in the second.
    EXPECT_EQ(*one->columnPropertyWithName("sigma")->scalar, 0);
    EXPECT_TRUE(std::isnan(*one->columnPropertyWithName("s")->scalar));
}
