/*
 * Takes a string column through the forms it can hold its cells in: a UTF-8 stream with offsets, a
 * list of strings, and a compact pair of unique texts and one index per row. Columns made from
 * texts belong to the fixture's document, and several tests then drop all forms but one, so that
 * the next call must work from what is left. Undo goes through the document's one stack, so an
 * undo takes back the latest recorded step, whichever call made it. The saving tests write below a
 * temporary directory and compare what is read back with the column that was written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using S = KRDataColumnString;
using app_test::received;

namespace {
struct Text : Fixture {
    std::shared_ptr<S> make(const AmbrelColumn::Strings& t) { return doc.add(S::createFromListForDocument(t, &doc)); }
    void set(S& c, int64_t row, const std::string& text) {
        KRColSetStringStruct e;
        e.string = text;
        e.row = row;
        c.setStringFromStructure(e);
    }
    std::filesystem::path dir() {
        // The process number keeps test programs running side by side out of each other's files.
        // Within one run each call gives the same path, and creating a directory that exists
        // already is no error.
        auto d = std::filesystem::temp_directory_path() / ("ambrel-text-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }
};
}  // namespace

TEST_F(Text, FormsAndTheirConversions) {
    auto empty = make({});
    EXPECT_EQ(empty->howManyEntries(), 0);
    // Row 0 lies past the end of an empty column: it has no text at all, which differs from an
    // empty text, yet it counts as empty.
    EXPECT_EQ(empty->stringVersionForRow(0), std::nullopt);
    EXPECT_TRUE(empty->stringVersionIsEmptyForRow(0));

    auto c = make({"b", "", "A", "b"});
    // The unique texts are sorted and leave out the empty one, whose row gets index -1. So b,
    // empty, A, b become 1, -1, 0, 1, and the counts say A once and b twice.
    EXPECT_EQ(c->uniqueStringValues(), (AmbrelColumn::Strings{"A", "b"}));
    EXPECT_EQ(intsOf(c->numberOfStringInUniqueList()), (std::vector<int32_t>{1, -1, 0, 1}));
    EXPECT_EQ(c->listOfStringsCount(), (std::vector<int32_t>{1, 2}));
    // Only the stream is left now, so the indexes asked for next have to be worked out from it
    // again and must come out the same.
    c->removeEverythingExceptUTF8();
    EXPECT_FALSE(c->uniqueStringValuesExist());
    EXPECT_EQ(intsOf(c->numberOfStringInUniqueList()), (std::vector<int32_t>{1, -1, 0, 1}));

    // With two texts the valid indexes are 0 and 1. Both 5 and -3 become -1, and y, which no row
    // uses, stays in the list with a count of 0.
    auto refs = S::createFromListReferencesForDocument({"x", "y"}, krcol::offsetsFrom({0, 5, -3}), &doc);
    EXPECT_EQ(intsOf(refs->numberOfStringInUniqueList()), (std::vector<int32_t>{0, -1, -1}));
    EXPECT_EQ(refs->listOfStringsCount(), (std::vector<int32_t>{1, 0}));

    // Three bytes hold two texts, x and an empty one, so the starts are 0 and 2 and the end is 3.
    // The given first offset is 1 instead of 0: the column reports it and takes the offsets from
    // the stream.
    auto s = S::createWithUTF8OffsetsForDocument(stream(std::string("x\0\0", 3)), krcol::offsetsFrom({1, 2, 3}), &doc);
    EXPECT_TRUE(received("Invalid offset"));
    EXPECT_EQ(intsOf(s->utf8Offsets()), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(s->stringList(), (AmbrelColumn::Strings{"x", ""}));
}

TEST_F(Text, CellEditsKeepTheCompactFormWhileTheyCan) {
    auto c = make({"a", "b", "a"});
    c->removeEverythingExceptCompactVersion();
    set(*c, 0, "b");
    // Since b is a unique text already, the edit only moves row 0 to another index. The counts go
    // from 2 and 1 to 1 and 2, and no string list is needed.
    EXPECT_FALSE(c->hasStringList());
    EXPECT_EQ(c->listOfStringsCount(), (std::vector<int32_t>{1, 2}));
    set(*c, 1, "a");  // b would still be used by row 0... and row 1 holds one of two
    set(*c, 2, "");
    // Emptying the last row shortens the column, from three rows to two.
    EXPECT_EQ(c->howManyEntries(), 2);
    auto d = make({"a", "b", "a"});
    d->removeEverythingExceptCompactVersion();
    set(*d, 10, "a");
    // Row 10 is far past the three rows there are. The column grows to 11 rows and stays compact,
    // because a is a known text.
    EXPECT_EQ(d->howManyEntries(), 11);
    EXPECT_FALSE(d->hasStringList());
    set(*d, 20, "");
    // An empty text past the end adds nothing, so the column does not grow to 21 rows.
    EXPECT_EQ(d->howManyEntries(), 11);
    set(*d, 0, "c");  // a new text: falls back to the string list
    EXPECT_TRUE(d->hasStringList());
    EXPECT_EQ(d->stringList()[0], "c");
}

TEST_F(Text, RowsSortingAndRemoval) {
    auto c = make({"a", "b", "a"});
    c->removeEverythingExceptCompactVersion();
    c->removeRowNumbers({1});
    // Row 1 held the only b, so its unique text goes with it instead of staying with a count of 0.
    EXPECT_EQ(c->uniqueStringValues(), (AmbrelColumn::Strings{"a"}));
    EXPECT_EQ(c->listOfStringsCount(), (std::vector<int32_t>{2}));
    auto d = make({"w", "x", "y", "z"});
    // Each entry names the old row that moves to that place: the leading 3 brings z to the front.
    // Read the other way round, the result would be x, y, z, w.
    d->reorderRows({3, 0, 1, 2});
    EXPECT_EQ(d->stringList(), (AmbrelColumn::Strings{"z", "w", "x", "y"}));
    auto q = make({"5\"", "\"7\""});
    // Quotes go from either end of a text, paired or not, and one undo brings back both cells.
    q->removeQuote();
    EXPECT_EQ(q->stringList(), (AmbrelColumn::Strings{"5", "7"}));
    doc.undo.undo();
    EXPECT_EQ(q->stringList(), (AmbrelColumn::Strings{"5\"", "\"7\""}));

    // Rows from a compact snapshot merge their unique texts.
    auto e = make({"a", "c"});
    e->removeEverythingExceptCompactVersion();
    auto snapshot = KRRecreateDataColumn::createWithNameTypeSettingsStringsIntegers("", "String", platform::PropertyList(),
                                                                                   {"b", "c"}, krcol::offsetsFrom({0, 1}));
    // The row numbers are places in the finished column: b lands in row 1 and the new c in row 3,
    // with the old c between them in row 2. Adding b to the unique texts moves c from index 1 to
    // 2, so the old rows' indexes must move along.
    e->addRowIndicesWithDataFrom({1, 3}, *snapshot);
    EXPECT_EQ(e->stringList(), (AmbrelColumn::Strings{"a", "b", "c", "c"}));
    EXPECT_EQ(e->uniqueStringValues(), (AmbrelColumn::Strings{"a", "b", "c"}));
}

// Setting selected rows past the column's end lengthens it; the undo
// shortens it again, and either way the table counts its rows anew.
TEST_F(Text, UndoOfSettingSelectedRowsRecountsTheTable) {
    auto c = make({"a", "b"});
    doc.columnTable.selection = {3};
    // Making the column may have counted rows already, so the test looks only at the difference
    // from here.
    const int before = doc.columnTable.recounts;
    c->setSelectedIndicesToString("x");
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"a", "b", "", "x"}));
    EXPECT_EQ(doc.columnTable.recounts, before + 1);
    doc.undo.undo();
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"a", "b"}));
    EXPECT_EQ(doc.columnTable.recounts, before + 2);
}

// The values shown in place of the texts: a row's number, and nothing for a
// text that gives none (a value type a damaged package stored, which no
// text maps to a number: the number is no whole number to write).
TEST_F(Text, ShownValuesAreWholeNumbersAndNothingWithoutOne) {
    auto c = make({"b", "a", "c"});
    c->displayInput()->setSelectionRecordUndo(true, false);
    c->valueTypeInput()->setTagRecordUndo(3, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2");
    c->valueTypeInput()->setTagRecordUndo(7, false);
    for (int64_t row = 0; row < 3; ++row) EXPECT_EQ(c->stringVersionForRow(row), "") << row;
}

TEST_F(Text, ValueTypesAndTheMapTable) {
    auto c = make({"b", "", "a", "c"});
    c->valueTypeInput()->setTagRecordUndo(3, false);
    // The empty cell has no number under this value type. The others get their place in sorted
    // order: a is 1 and b is 2.
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(valuesOf(*c)[0], 2);
    EXPECT_EQ(valuesOf(*c)[2], 1);
    // Here the numbers follow the first appearance of each text, with the empty cell passed over:
    // a is 2 and c is 3.
    c->valueTypeInput()->setTagRecordUndo(4, false);
    EXPECT_EQ(valuesOf(*c)[3], 3);
    EXPECT_EQ(valuesOf(*c)[2], 2);
    // Emptied so that only entries made by the next change of type are counted.
    doc.log.clear();
    c->valueTypeInput()->setTagRecordUndo(2, false);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "clearColumnCache"), 0);  // numbers to numbers
    // This value type gives a number to the empty cell too.
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 1, 1}));

    c->valueTypeInput()->setTagRecordUndo(10, false);
    c->setMapList(platform::PropertyList::array({platform::PropertyList::dictionary({{"Key", platform::PropertyList::string("a")}, {"Value", platform::PropertyList::string("2*3")}}),
                                       platform::PropertyList::dictionary({{"Key", platform::PropertyList::string("a")}, {"Value", platform::PropertyList::string("7")}}),
                                       platform::PropertyList::dictionary({{"Key", platform::PropertyList::string("b")}})}));
    // The first entry for a wins and its value is computed, 2*3 giving 6. The second one is marked
    // invalid, while b's entry is valid though it has no value and gives no number.
    EXPECT_EQ(c->valueAtRow(2), 6);
    EXPECT_FALSE(c->tableContent()[1].get("Valid")->asBool());
    EXPECT_TRUE(c->tableContent()[2].get("Valid")->asBool());
    EXPECT_EQ(c->valueAtRow(0), std::nullopt);
    c->displayInput()->setSelectionRecordUndo(true, false);
    // Row 3 holds c, which has no entry yet. The empty cell in row 1 shows nothing instead of the
    // notice.
    EXPECT_EQ(c->stringVersionForRow(3), "Not mapped");
    EXPECT_EQ(c->stringVersionForRow(1), "");
    c->enforceAllEntriesMapped();
    EXPECT_EQ(c->tableContent().size(), 4u);  // c added (b has an entry already)
    c->setValuesTo123();
    // The numbers follow the place in the table, duplicates included, so the fourth entry gets 4.
    EXPECT_EQ(c->tableContent()[3].get("Value")->asString(), "4");
    doc.undo.undo();
    // One undo takes back the numbering, the other the added entry, which leaves the three entries
    // with the values they had before.
    doc.undo.undo();
    EXPECT_EQ(c->tableContent().size(), 3u);
    // Index 3 is one past the last entry, so the edit appends a new one.
    c->editMapCell(3, "Key", "z");
    EXPECT_EQ(c->tableContent().size(), 4u);
    doc.undo.undo();
    EXPECT_EQ(c->tableContent().size(), 3u);

    // The map table as its view reads it: the entries, then the adding row.
    EXPECT_EQ(c->numberOfRowsInTableView(), 4);
    EXPECT_EQ(c->objectValueForTableColumnRow("Value", 0), "2*3");
    EXPECT_EQ(c->objectValueForTableColumnRow("Value", 2), "");
    EXPECT_EQ(c->objectValueForTableColumnRow("Key", 3), "");
    // A row past the adding row reads as empty text.
    EXPECT_EQ(c->objectValueForTableColumnRow("Key", 99), "");
    // Red marks the duplicate key only, neither the entry without a value nor the adding row.
    EXPECT_EQ((std::vector<bool>{c->rowIsRed(0), c->rowIsRed(1), c->rowIsRed(2), c->rowIsRed(3)}),
              (std::vector<bool>{false, true, false, false}));
    // Typing into the adding row makes an entry and a new adding row; one undo removes it.
    c->setObjectValueForTableColumnRow("q", "Key", 3);
    EXPECT_EQ(c->numberOfRowsInTableView(), 5);
    EXPECT_EQ(c->objectValueForTableColumnRow("Key", 3), "q");
    doc.undo.undo();
    EXPECT_EQ(c->numberOfRowsInTableView(), 4);
    // Clearing the only text of the last entry removes it: the table shrinks by one row.
    c->setObjectValueForTableColumnRow("", "Key", 2);
    EXPECT_EQ(c->numberOfRowsInTableView(), 3);
}

TEST_F(Text, BinaryFileEntryKeepsTheSettingsButNotTheSerialNumber) {
    auto out = VQDataFileBinary::initNewFileWithName((dir() / "settings.qxbin").string());
    KRSaveInfo info;
    info.dataFile = out.get();
    auto c = make({"a", "b"});
    c->setName("t");
    c->setCommentForComputation("a note");
    KRPropertyListGroup::startGlobal();
    const platform::PropertyList description = c->propertyListDescription(nullptr);
    const std::optional<platform::PropertyList> entry = c->saveIntoBinaryFile(info);
    KRPropertyListGroup::stopUsingGlobal();
    out->closeFile();
    ASSERT_TRUE(entry);
    // The plain description does hold the serial number, so its absence below comes from saving.
    EXPECT_TRUE(description.contains("Serial Number of Column"));
    EXPECT_FALSE(entry->contains("Serial Number of Column"));
    for (const char* key : {"Type", "Open", "Width", "Comment Note"})
        EXPECT_EQ(*entry->get(key), *description.get(key)) << key;
}

TEST_F(Text, NarrowIndexWidthsAndDamagedIndexes) {
    auto path = dir() / "text.qxbin";
    // Each count sits at an edge of the index width: 254 unique texts still fit bytes, 255 take
    // shorts and 65535 take ints. The empty cell added to each must survive in every width.
    auto cases = {254, 255, 65535};
    std::vector<std::shared_ptr<S>> columns;
    std::vector<platform::PropertyList> entries;
    {
        // The writer lives in its own scope, closed and gone before the file is opened for
        // reading.
        auto out = VQDataFileBinary::initNewFileWithName(path.string());
        KRSaveInfo info;
        info.dataFile = out.get();
        for (int count : cases) {
            AmbrelColumn::Strings texts;
            for (int i = 0; i < count; ++i) texts.push_back("t" + std::to_string(i));
            texts.push_back("");
            auto c = make(texts);
            c->removeEverythingExceptCompactVersion();
            columns.push_back(c);
            entries.push_back(*c->saveIntoBinaryFile(info));
        }
        out->closeFile();
    }
    auto file = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(path.string()));
    ASSERT_TRUE(file);
    int32_t kinds[] = {6, 4, 2};  // unsigned byte, unsigned short, int
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(file->binaryEntryForKey(entries[i].get("offsets")->asString())->Type(), kinds[i]);
        auto back = S::createEmptyFor(&doc);
        back->setFromPropertyListDataFile(entries[i], *file);
        EXPECT_EQ(back->stringList(), columns[i]->stringList());
    }
    // Indexes past the unique texts read as empty cells.
    auto bad = S::createFromFileDataPropertyList(
        dir().string(),
        platform::PropertyList::dictionary({{"List", platform::PropertyList::array({platform::PropertyList::string("a"), platform::PropertyList::string("b")})},
                                  {"References", krcol::offsetsFrom({0, 2, 1, 99})->convertToRawFormat()}}),
        platform::PropertyList::dictionary(), &doc);
    ASSERT_TRUE(bad);
    // With two texts, 2 is the first index out of range and 99 one far beyond it.
    EXPECT_EQ(bad->stringList(), (AmbrelColumn::Strings{"a", "", "b", ""}));
    std::filesystem::remove_all(dir());
}

TEST_F(Text, MapAndCopiesSurviveSaving) {
    auto c = make({"a", "b"});
    c->setMapList(platform::PropertyList::array({platform::PropertyList::dictionary({{"Key", platform::PropertyList::string("a")}, {"Value", platform::PropertyList::string("1")}})}));
    auto copy = S::createEmptyFor(&doc);
    copy->setFromCopyInfo(c->versionForCopy());
    EXPECT_EQ(copy->stringList(), (AmbrelColumn::Strings{"a", "b"}));
    EXPECT_EQ(copy->tableContent().size(), 1u);
    // Row 5 does not exist and is passed over, so the copy holds b alone. Taking it replaces the
    // two cells copied before.
    auto rows = c->versionForCopyForRows({1, 5});
    copy->setFromCopyInfo(rows);
    EXPECT_EQ(copy->stringList(), (AmbrelColumn::Strings{"b"}));
    KRSaveInfo info;
    info.wrapper = (dir() / "pkg").string();
    AmbrelColumn::Strings many;
    // The remainder gives 1200 different texts in 3000 cells, so the compact form has repeated
    // indexes to save.
    for (int i = 0; i < 3000; ++i) many.push_back("v" + std::to_string(i % 1200));
    auto large = make(many);
    large->removeEverythingExceptCompactVersion();
    auto entry = large->propertyToSaveWithInfo(info);
    // Shows that the cells went to a file of their own, so the reading below really goes through
    // the wrapper directory.
    ASSERT_TRUE(entry.plist.get("Data file"));
    auto back = S::createFromFileDataPropertyList(info.wrapper, entry.plist, platform::PropertyList::dictionary(), &doc);
    EXPECT_EQ(back->stringList(), many);
    std::filesystem::remove_all(dir());
}
