/*
 * Checks a column of doubles, each with a validity flag, from creation through display, edits,
 * undo and storage. Columns come from the fixture's `make`, which adds them to the fixture's
 * document; edits are then taken back through that document's undo manager. Most results are
 * compared as two parallel lists, values and mask, because a row can exist and still be invalid.
 * The storage tests write under a temporary directory, close the output before opening it for
 * reading, and remove the directory when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using app_test::received;

namespace {
// Without a mask, `make` passes null, which leaves all rows valid, NaN included. `file()` puts the
// process id in the directory name so that test processes running at once do not share files; it
// returns the same path on each call, so a test has to remove the directory before the next one
// uses it.
struct Binary : Fixture {
    std::shared_ptr<KRDataColumnBinary> make(std::vector<double> v, std::string mask = {}) {
        auto m = mask.empty() ? nullptr : krcol::bytesFrom(mask);
        return doc.add(KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom(v), m, int64_t(v.size()), &doc));
    }
    std::filesystem::path file() {
        auto dir = std::filesystem::temp_directory_path() / ("ambrel-binary-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / "columns.qxbin";
    }
};
}  // namespace

// Only invalid rows at the end are cut: mask 1 1 0 1 0 leaves four rows, and the invalid row 2
// stays in place. Row 2 then gives no text at all, while row 4, now past the end, gives an empty
// one. The mask needs its explicit length because a zero byte would otherwise end the string. One
// flag for two values is dropped whole, so both rows are valid.
TEST_F(Binary, CreationTrimsInvalidTailAndIgnoresAMaskOfAnotherLength) {
    auto c = make({1, 2, 3, 4, 5}, std::string("\1\1\0\1\0", 5));
    EXPECT_EQ(c->howManyEntries(), 4);
    EXPECT_EQ(c->stringVersionForRow(2), std::nullopt);
    EXPECT_EQ(c->stringVersionForRow(4), "");
    auto d = make({1, 2}, std::string("\1", 1));
    EXPECT_EQ(maskOf(*d), (std::vector<int>{1, 1}));
}

TEST_F(Binary, DisplayAsNumbersOrDates) {
    auto c = make({0, INFINITY});
    c->typeSelector()->setTagRecordUndo(2, false);
    c->dateFormatSelector()->setTagRecordUndo(2, false);
    EXPECT_EQ(c->stringVersionForRow(0), "1970/1/1");
    EXPECT_EQ(c->stringVersionForRow(1), "Not a valid date");
    // For the infinite value the list of all texts holds an empty string where the single-row call
    // gives a message, so the two calls are not interchangeable.
    EXPECT_EQ(c->stringVersionForRows()->at(1), "");
    c->dateFormatSelector()->setTagRecordUndo(40, false);
    EXPECT_EQ(c->stringVersionForRow(0), "0:00:00");
    c->dateFormatSelector()->setTagRecordUndo(1, false);
    EXPECT_EQ(c->stringVersionForRow(0), "0");
    c->typeSelector()->setTagRecordUndo(1, false);
    auto pi = make({3.14159265});
    EXPECT_EQ(pi->stringVersionForRow(0), "3.1416");
    pi->formatSelector()->setTagRecordUndo(3, false);
    EXPECT_EQ(pi->stringVersionForRows()->at(0), "3.14");
}

namespace {
// The views under `view` named for a screen reader, in the order they stand.
void namedViews(const platform::View& view, std::vector<std::string>& names) {
    for (const auto& sub : view.subviews()) {
        // Empty child pointers are skipped. A view's own name is added before its children are
        // visited, so a parent precedes what it contains.
        if (!sub) continue;
        if (!sub->accessibilityLabel().empty()) names.push_back(sub->accessibilityLabel());
        namedViews(*sub, names);
    }
}
}  // namespace

// A count of exactly one fails both for a control without a name and for a name given twice.
TEST_F(Binary, TheSettingsViewNamesEachSettingsControlByItsLine) {
    auto c = make({1, 2});
    ASSERT_TRUE(c->containingView());
    ASSERT_TRUE(c->toggleView());
    std::vector<std::string> names;
    namedViews(*c->toggleView(), names);
    for (const char* key : {"Digits", "Return Type", "Date Format", "ICU Output", "Localization"})
        EXPECT_EQ(std::count(names.begin(), names.end(), key), 1) << key;
}

TEST_F(Binary, CellEditsGrowWithInvalidRowsAndUndoThroughTheTable) {
    auto c = make({1, 2, 3, 4, 5});
    // The value comes first, then the row: 7 goes to row 10, so the column grows to 11 rows and
    // rows 5 to 9 are invalid filler. Undo must take the added rows away too, not just the value.
    c->setDoubleValueAtRow(7, 10);
    EXPECT_EQ(c->howManyEntries(), 11);
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
    doc.undo.undo();
    EXPECT_EQ(c->howManyEntries(), 5);

    auto d = make({1, 2, 3, 4});
    d->removeRowNumbers({1, 2});
    EXPECT_EQ(d->howManyEntries(), 2);
    d->setDoubleValueAtRowRecordUndo(9, 3, false);
    EXPECT_EQ(maskOf(*d), (std::vector<int>{1, 1, 0, 1}));  // the freed position does not come back

    auto e = make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // One call writes three rows, and a single undo has to restore all of them.
    e->setDoubleValueAtIndexSetRecordUndo(0, {2, 5, 9}, true);
    EXPECT_EQ(valuesOf(*e)[5], 0);
    doc.undo.undo();
    EXPECT_EQ(valuesOf(*e), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    doc.undo.redo();
    EXPECT_EQ(valuesOf(*e)[9], 0);
}

TEST_F(Binary, TextsAndRows) {
    auto c = make({});
    // Empty texts at the end make no rows, while the one between "1" and "3" stays as an invalid
    // row: five texts, three rows.
    c->replaceData({"1", "", "3", "", ""});
    EXPECT_EQ(c->howManyEntries(), 3);
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 1}));
    // Spaces, exponents and formulas are read, so "2*3" gives 6. The unreadable last text leaves
    // no row here, unlike the inserted "abc" below.
    c->replaceData({"1.5", " 2 ", "3e2", "2*3", "abc"});
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{1.5, 2, 300, 6}));
    auto d = make({1, 2, 3, 4});
    d->addRowIndicesWithStrings({1, 2}, {"abc", ""});
    EXPECT_EQ(d->howManyEntries(), 6);
    EXPECT_EQ(maskOf(*d), (std::vector<int>{1, 1, 0, 1, 1, 1}));  // abc: a valid NaN; empty: invalid
    EXPECT_TRUE(std::isnan(valuesOf(*d)[1]));
    auto e = make({1, 2, 3, 4});
    // The count comes first, then the row: two rows go in at row 1, which moves the value 2 from
    // row 1 to row 3.
    e->addEmptyLinesIntoRow(2, 1);
    EXPECT_EQ(e->howManyEntries(), 6);
    EXPECT_EQ(valuesOf(*e)[3], 2);
    auto f = make({1, 2});
    int64_t appended = f->columnAppendedSince(), serial = f->serialNumber();
    f->appendDataToEnd(krcol::numbersFrom({3, 4, 5}).get());
    EXPECT_EQ(f->howManyEntries(), 5);
    EXPECT_EQ(f->columnAppendedSince(), appended);
    EXPECT_NE(f->serialNumber(), serial);
    auto g = make({10, 20, 30});
    // Each entry names the old row that moves to that position. Old rows 4 and 3 do not exist, so
    // positions 2 and 3 become invalid: 30, 10, invalid, invalid, 20.
    g->reorderRows({2, 0, 4, 3, 1});
    EXPECT_EQ(maskOf(*g), (std::vector<int>{1, 1, 0, 0, 1}));
    EXPECT_EQ(valuesOf(*g)[4], 20);
}

// The last row ends up invalid yet is kept, whereas creation would have trimmed it.
TEST_F(Binary, MaskingNaNsKeepsTheRowCountAndUndoes) {
    auto c = make({1, NAN, 3, NAN});
    c->maskNaNs();
    EXPECT_EQ(c->howManyEntries(), 4);
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 1, 0}));
    doc.undo.undo();
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(Binary, SavedByChecksumAndReadBack) {
    auto path = file();
    auto a = make({1, 2, 3});
    auto b = make({1, 2, 3});
    {
        auto out = VQDataFileBinary::initNewFileWithName(path.string());
        KRSaveInfo info;
        info.dataFile = out.get();
        auto ea = a->saveIntoBinaryFile(info);
        auto eb = b->saveIntoBinaryFile(info);
        ASSERT_TRUE(ea && eb);
        EXPECT_EQ(ea->get("Data")->asString(), eb->get("Data")->asString());  // written once
        EXPECT_EQ(ea->get("Data")->asString().size(), 32u);
        out->closeFile();
        auto in = VQDataFile::openFileName(path.string());
        auto c = KRDataColumnBinary::createEmptyFor(&doc);
        c->setFromPropertyListDataFile(*ea, *in);
        EXPECT_EQ(valuesOf(*c), (std::vector<double>{1, 2, 3}));
    }
    std::filesystem::remove_all(path.parent_path());
}

// Mended: a mask and a value array with the same bytes (so the same MD5) no
// longer share one entry; each reads back as its own kind.
TEST_F(Binary, EqualBytesOfAnotherKindGetTheirOwnEntry) {
    auto path = file();
    // One value whose 8 bytes are all 0x01, and a column of 8 valid rows whose
    // mask is those same 8 bytes: the two arrays have the same MD5.
    double ones;
    std::memset(&ones, 1, sizeof ones);
    auto c = make({ones});
    // No mask is given here, yet saving still writes one, with a byte of 1 for each valid row.
    auto zeros = make({0, 0, 0, 0, 0, 0, 0, 0});
    {
        auto out = VQDataFileBinary::initNewFileWithName(path.string());
        KRSaveInfo info;
        info.dataFile = out.get();
        auto ec = c->saveIntoBinaryFile(info);
        auto ez = zeros->saveIntoBinaryFile(info);
        ASSERT_TRUE(ec && ez);
        // The first 32 characters, the checksum, agree; what follows must tell the two kinds
        // apart.
        EXPECT_EQ(ec->get("Data")->asString().substr(0, 32), ez->get("Mask")->asString().substr(0, 32));
        EXPECT_NE(ec->get("Data")->asString(), ez->get("Mask")->asString());
        out->closeFile();
        auto in = VQDataFile::openFileName(path.string());
        auto back = KRDataColumnBinary::createEmptyFor(&doc);
        back->setFromPropertyListDataFile(*ez, *in);
        EXPECT_EQ(back->whichAreIncluded()->length(), 8);
        EXPECT_FALSE(received("Length mismatch for mask"));
        auto first = KRDataColumnBinary::createEmptyFor(&doc);
        first->setFromPropertyListDataFile(*ec, *in);
        EXPECT_EQ(valuesOf(*first), (std::vector<double>{ones}));
    }
    std::filesystem::remove_all(path.parent_path());
}

// The "File" entry gives only a base name, and the file is found in the "Ascii" subfolder. A name
// that matches no file gives a column of no rows, but a dictionary without "File" gives null, so
// callers have to tell the two apart.
TEST_F(Binary, PackageFilesAreFoundInTheOlderFoldersAndMissingOnesGiveAnEmptyColumn) {
    auto dir = file().parent_path() / "package";
    std::filesystem::create_directories(dir / "Ascii");
    {
        auto out = VQDataFileBinary::initNewFileWithName((dir / "Ascii" / "abc.qxbin").string());
        out->writeDoubleArray(*krcol::numbersFrom({4, 5}), "Numbers");
        out->writeCharacterArray(*krcol::bytesFrom(std::string("\1\1", 2)), "Mask");
        out->closeFile();
    }
    auto c = KRDataColumnBinary::createFromFileData(dir.string(), platform::PropertyList::dictionary({{"File", platform::PropertyList::string("abc")}}), &doc);
    ASSERT_TRUE(c);
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{4, 5}));
    auto none = KRDataColumnBinary::createFromFileData(dir.string(), platform::PropertyList::dictionary({{"File", platform::PropertyList::string("zzz")}}), &doc);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->howManyEntries(), 0);
    EXPECT_EQ(KRDataColumnBinary::createFromFileData(dir.string(), platform::PropertyList::dictionary(), &doc), nullptr);
    std::filesystem::remove_all(dir.parent_path());
}
