/*
 * Checks how a column of date texts becomes seconds since 1970 and how it is shown, edited, saved
 * and copied. The tests build columns from string lists in the fixture's document, change the
 * settings through the column's named menus and text fields, and read the numbers and the validity
 * mask back. Larger columns are also parsed in several blocks, from the list or from a NUL-ended
 * UTF-8 stream, and both sources must agree. The processor count used for the blocks is static
 * state, so the fixture resets it after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using D = KRDataColumnDate;

namespace {
struct Date : Fixture {
    // The count is shared by all date columns, so a test that leaves it at 16000 would otherwise
    // change how the next test splits its work.
    ~Date() override { D::setProcessorCountForTesting(0); }
    std::shared_ptr<D> make(const AmbrelColumn::Strings& t) { return doc.add(D::createFromListForDocument(t, &doc)); }
    const double mar15 = 1205539200;  // 2008-03-15 00:00:00 GMT
};
}  // namespace

TEST_F(Date, ParsingWithTheDefaultsAndShowingDates) {
    // The default format reads month before day: "3/15/08" parses, while "15/3/08" fails because
    // there is no month 15.
    auto c = make({"3/15/08", "", "x", "15/3/08"});
    EXPECT_EQ(c->howManyEntries(), 4);
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(valuesOf(*c)[0], mar15);
    // An empty cell has mask 0 but still counts as a valid entry, so it is not shown as an error;
    // "x" has mask 0 and is invalid.
    EXPECT_TRUE(c->validEntryAtIndex(1));
    EXPECT_FALSE(c->validEntryAtIndex(2));
    // The display format changes the shown text, while the edit text stays as it was typed.
    c->menu("Display Format")->setTagRecordUndo(2, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2008/3/15");
    EXPECT_EQ(c->editStringVersionForRow(0), "3/15/08");
    EXPECT_EQ(c->stringVersionForRows(), std::nullopt);
    EXPECT_EQ(c->valueAtRow(4), std::nullopt);
}

TEST_F(Date, SettingsChooseTheConverter) {
    auto c = make({"12/31", "2"});
    c->menu("Date Type")->setTagRecordUndo(3, false);
    c->text("Fixed Year")->setStringValueRecordUndo("1999", false);
    // "12/31" carries no year, so the Fixed Year field supplies 1999.
    EXPECT_EQ(valuesOf(*c)[0], 946598400);  // 1999-12-31
    c->menu("Date Type")->setTagRecordUndo(6, false);
    c->menu("Time Since Unit")->setTagRecordUndo(60, false);
    // With the unit set to 60 seconds, the text "2" gives 2 * 60 = 120.
    EXPECT_EQ(valuesOf(*c)[1], 120);
    auto z = make({"2020-01-01 12:00"});
    z->menu("Date Type")->setTagRecordUndo(2, false);
    z->text("Full Format ICU")->setStringValueRecordUndo("yyyy-MM-dd HH:mm", false);
    z->menu("Full Format ICU Time Zone")->setTagRecordUndo(2, false);
    EXPECT_EQ(valuesOf(*z)[0], 1577880000 - 18000);
    // The zone can be picked from the menu or, under tag 100, typed as a value; this column must
    // give the same number as the one above.
    auto est = make({"2020-01-01 12:00"});
    est->menu("Date Type")->setTagRecordUndo(2, false);
    est->text("Full Format ICU")->setStringValueRecordUndo("yyyy-MM-dd HH:mm", false);
    est->menu("Full Format ICU Time Zone")->setTagRecordUndo(100, false);
    static_cast<KRNumberInputController*>(est->objectWithName("Full Format ICU Time Zone Value"))->setNumberStringRecordUndo("EST", false);
    EXPECT_EQ(valuesOf(*est)[0], 1577880000 - 18000);
    // A converter answers NaN for a text that does not fit its format, so the check must use isnan
    // and not a comparison.
    EXPECT_TRUE(std::isnan(D::converterForFullDateDayTagTimeTagLocalization(3, 0, 1)->convertFromString("3/15/08")));
    EXPECT_FALSE(std::isnan(D::converterForFullDateDayTagTimeTagLocalization(16, 1, 1)->convertFromString("5. Mar 08")));
}

// Mended: the block length is clamped at 0 when the blocks outrun the rows.
TEST_F(Date, ParallelBlocksCoverEveryRowOnce) {
    auto blocks = D::parallelBlocks(10001, 8);
    // 10001 rows over 8 processors give steps of 1251, since 1250 would leave a row over. Block 7
    // starts at 7 * 1251 = 8757 and takes the remaining 1244 rows.
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_EQ(blocks[1].location, 1251);
    EXPECT_EQ(blocks[7].location, 8757);
    EXPECT_EQ(blocks[7].length, 1244);
    // These pairs include more processors than rows and no rows at all, where some blocks have to
    // be empty.
    for (auto [rows, processors] : {std::pair{10, 64}, {3, 7}, {100000, 3}, {0, 4}}) {
        int64_t covered = 0;
        for (const auto& b : D::parallelBlocks(rows, processors)) {
            EXPECT_GE(b.length, 0);
            // While rows remain, a block must start just where the last one ended. Once all rows
            // are covered the location is compared with itself, so an empty block may lie
            // anywhere.
            EXPECT_EQ(b.location, covered < rows ? covered : b.location);
            covered += b.length;
        }
        EXPECT_EQ(covered, rows);
    }
}

TEST_F(Date, LargeColumnsParseInParallelFromTheirListOrStream) {
    AmbrelColumn::Strings texts;
    for (int i = 0; i < 10001; ++i) texts.push_back(i % 97 == 0 ? "junk" : std::to_string(1 + i % 12) + "/15/08");
    // The length is given because a plain C string would end at the NUL, and the literal is split
    // because "\05" would be read as one octal escape. Without the NUL the text is "3/15/08".
    texts[5] = std::string("3/1\0" "5/08", 8);  // read as its UTF-8 form has it: without the NUL
    // 1 keeps the work in one block, 8 splits it, and 16000 exceeds the 10001 rows.
    for (int64_t processors : {int64_t(1), int64_t(8), int64_t(16000)}) {
        D::setProcessorCountForTesting(processors);
        auto fromList = make(texts);
        auto fromStream = make({});
        // A NUL ends a text in the stream, so one kept from row 5 would split that row in two and
        // the size check below would fail.
        fromStream->replaceDataWithUTF8Offsets(AmbrelColumn::utf8BytesFromStringList(texts), nullptr);
        for (const auto& c : {fromList, fromStream}) {
            auto v = valuesOf(*c);
            auto m = maskOf(*c);
            ASSERT_EQ(v.size(), texts.size());
            EXPECT_EQ(m[0], 0);
            EXPECT_EQ(m[1], 1);
            EXPECT_EQ(v[5], c->timeInSecondsFromString("3/15/08"));
            EXPECT_EQ(v[10000], c->timeInSecondsFromString(texts[10000]));
        }
        // A large list is read where it is; its UTF-8 form is made only when asked for.
        EXPECT_FALSE(fromList->utf8OffsetVersionExists());
        EXPECT_EQ(fromList->utf8Bytes()->length(), fromStream->utf8Bytes()->length());
    }
    // Size decides the route: 2000 rows are parsed from the list into an array with ten spare
    // places, 2001 rows gain a UTF-8 form and an array of the exact length, and the 10001 rows
    // above stay in their list.
    auto listForm = make(AmbrelColumn::Strings(2000, "1/1/01"));
    listForm->numberVersion();
    EXPECT_EQ(listForm->numberVersion()->length(), 2010);
    EXPECT_FALSE(listForm->utf8OffsetVersionExists());
    auto streamed = make(AmbrelColumn::Strings(2001, "1/1/01"));
    EXPECT_EQ(streamed->numberVersion()->length(), 2001);
    EXPECT_TRUE(streamed->utf8OffsetVersionExists() && streamed->hasStringList());
}

TEST_F(Date, EditsKeepTheCacheAndParseOnlyNewTexts) {
    auto c = make({"3/15/08", "1/1/08", "2/2/08"});
    // Fills the number cache first; otherwise numbersUpToDate() after the edit would not show that
    // the cache was patched.
    c->numberVersion();
    KRColSetStringStruct e;
    e.string = "1/2/03";
    e.row = 5;
    c->setStringFromStructure(e);
    EXPECT_TRUE(c->numbersUpToDate());
    EXPECT_EQ(c->howManyEntries(), 6);
    // Writing row 5 of a three-row column creates rows 3 and 4 as empty cells.
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 1, 0, 0, 1}));
    // Two lines go in before row 0, so its date moves to row 2 and returns to row 0 when they are
    // removed.
    c->addEmptyLinesIntoRow(2, 0);
    EXPECT_EQ(valuesOf(*c)[2], mar15);
    c->removeRowNumbers({0, 1});
    EXPECT_EQ(valuesOf(*c)[0], mar15);
    c->replaceRowEntries(platform::PropertyList::dictionary(
        {{"Entries", platform::PropertyList::array({platform::PropertyList::string("\"1/1/09\"")})}, {"Indices", KRIndexSetToPropertyList({0})}}));
    c->removeQuote();
    EXPECT_EQ(c->editStringVersionForRow(0), "1/1/09");
    // The steps undo in reverse: first the quotes come back, then the text from before the
    // replacement.
    doc.undo.undo();
    EXPECT_EQ(c->editStringVersionForRow(0), "\"1/1/09\"");
    doc.undo.undo();
    EXPECT_EQ(c->editStringVersionForRow(0), "3/15/08");
}

TEST_F(Date, DetectingFormats) {
    auto c = make({"3/15/08", "12/1/09"});
    auto formats = c->formatsThatWork();
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats[0].type, "Full");
    EXPECT_EQ(formats[0].date, 1);
    EXPECT_EQ(formats[0].description, "M/d/yy");
    // Six readable texts out of ten are enough for a suggestion; with "e" in place of the sixth,
    // five out of ten are not.
    AmbrelColumn::Strings ten = {"1/1/01", "2/1/01", "3/1/01", "4/1/01", "5/1/01", "6/1/01", "a", "b", "c", "d"};
    EXPECT_TRUE(D::suggestedDateFormat(ten, false));
    ten[5] = "e";
    EXPECT_FALSE(D::suggestedDateFormat(ten, false));
    // "15.3.08" can only have the day first, so the choice falls on tag 13, the same tag that the
    // old setting "d.M.yy" maps to below.
    auto other = make({"15.3.08", "1.2.09"});
    other->pickAGoodFormat();
    EXPECT_EQ(other->menu("Full Format Date")->whichTagSelected(), 13);
    EXPECT_EQ(valuesOf(*other)[0], mar15);
}

TEST_F(Date, SavingReadingAndOldSettings) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-date-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto a = make({"1/2/03", ""});
    // One column is saved from an existing UTF-8 form and the other from its list; both draw their
    // entry number from the shared info.
    a->makeSureUTF8Exists();
    auto b = make({"3/15/08"});
    std::optional<platform::PropertyList> ea, eb;
    {
        auto out = VQDataFileBinary::initNewFileWithName((dir / "d.qxbin").string());
        KRSaveInfo info;
        info.dataFile = out.get();
        info.nextNumber = 0;
        ea = a->saveIntoBinaryFile(info);
        eb = b->saveIntoBinaryFile(info);
        EXPECT_EQ(info.nextNumber, 2);
        out->closeFile();
    }
    EXPECT_EQ(ea->get("utf8")->asString(), "Date_0");
    auto in = VQDataFile::openFileName((dir / "d.qxbin").string());
    // "1/2/03" and its NUL take seven bytes, and the empty second text adds one NUL.
    EXPECT_EQ(in->readCharacterArray("Date_0")->length(), 8);
    auto back = D::createEmptyFor(&doc);
    back->setFromPropertyListDataFile(*ea, *in);
    EXPECT_EQ(back->howManyEntries(), 2);
    EXPECT_EQ(back->valueAtRow(0), 1041465600);

    auto old = D::createEmptyFor(&doc);
    old->setFromPropertyList(platform::PropertyList::dictionary(
        {{"Format", platform::PropertyList::dictionary({{"Date and Year", platform::PropertyList::string("d.M.yy")}, {"Time", platform::PropertyList::string("H:m")}})}}));
    EXPECT_EQ(old->menu("Date Type")->whichTagSelected(), 1);
    EXPECT_EQ(old->menu("Full Format Date")->whichTagSelected(), 13);
    EXPECT_EQ(old->menu("Full Format Time")->whichTagSelected(), 3);
    // The same column is set again, so these settings must replace the earlier ones. A separate
    // "Year" entry selects the fixed-year type and its own date and time menus.
    old->setFromPropertyList(platform::PropertyList::dictionary({{"Format", platform::PropertyList::dictionary({{"Date", platform::PropertyList::string("d MMM")},
                                                                                           {"Time", platform::PropertyList::string("H:m:s.S")},
                                                                                           {"Year", platform::PropertyList::string("1999")}})}}));
    EXPECT_EQ(old->menu("Date Type")->whichTagSelected(), 3);
    EXPECT_EQ(old->menu("Fixed Year Date")->whichTagSelected(), 13);
    EXPECT_EQ(old->menu("Fixed Year Time")->whichTagSelected(), 1);
    EXPECT_EQ(old->text("Fixed Year")->stringValue(), "1999");

    KRSaveInfo info;
    info.wrapper = (dir / "pkg").string();
    // Up to 1000 rows are written inline as an array; row 1001 moves the texts to a file in the
    // wrapper directory, and the entry then names that file.
    EXPECT_TRUE(make(AmbrelColumn::Strings(1000, "1/1/01"))->propertyToSaveWithInfo(info).plist.isArray());
    auto big = make(AmbrelColumn::Strings(1001, "1/1/01"));
    auto entry = big->propertyToSaveWithInfo(info);
    ASSERT_TRUE(entry.plist.get("File"));
    auto reread = D::createFromFileData(info.wrapper, entry.plist, platform::PropertyList::dictionary(), &doc);
    EXPECT_EQ(reread->howManyEntries(), 1001);
    std::filesystem::remove_all(dir);
}

TEST_F(Date, CopiesOfLargeColumnsTravelAsUTF8) {
    auto c = make(AmbrelColumn::Strings(1001, "1/1/01"));
    auto copy = c->versionForCopy();
    EXPECT_TRUE(copy.get("UTF8"));
    auto back = D::createEmptyFor(&doc);
    back->setFromCopyInfo(copy);
    EXPECT_EQ(back->howManyEntries(), 1001);
    // Rows 5 to 9 lie past the end and are left out of the copy.
    auto rows = make({"a", "b", "c", "d", "e"})->versionForCopyForRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    back->setFromCopyInfo(rows);
    EXPECT_EQ(back->howManyEntries(), 5);
    // A copy without any known content is reported.
    back->setFromCopyInfo(platform::PropertyList::dictionary());
    EXPECT_TRUE(app_test::received("Unsupported type"));
}
