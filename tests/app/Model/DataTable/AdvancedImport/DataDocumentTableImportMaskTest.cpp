// Masks keep or drop parsed records by tests on one value entry's field,
// combined by the mask type; the preview applies the same tests to rows.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportParserTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace data_document_table_import_mask_test_file {

using namespace importtest;
using platform::PropertyList;

namespace {

// A mask names a parser by its index in parsers, so column 0 is the number and column 1 the text.
// The entries are declared before the list because members are initialised in that order and the
// list is built from them.
struct Fixture {
    DataDocumentTable_ImportNumber number;
    DataDocumentTable_ImportText text;
    std::vector<std::shared_ptr<DataDocumentTable_Parser>> parsers{number.parser(), text.parser()};

    // Reads one record "number,text" into both parsers.
    void read(const std::string& record) {
        auto s = joined({record});
        auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(s.data(), int64_t(s.size())));
        // Both parsers move the same line and position on, which is how the text parser starts
        // behind the number of "5,a" and not at the record's start.
        int32_t line = 0, position = 0;
        // A parser that finds no field is emptied, so that a value of the record read before does
        // not take part in the next test.
        for (auto& p : parsers)
            if (!p->parseFileLineNumberPosition(*stream, line, position, nullptr)) p->emptyParsedString();
    }
};

// A column below zero stands for no choice. Settings left out of the list fall to the mask's own
// defaults, which some tests below rely on.
DataDocumentTable_ImportMask maskOn(int column, std::initializer_list<std::pair<const char*, PropertyList>> settings) {
    DataDocumentTable_ImportMask mask;
    PropertyList plist = PropertyList::dictionary({{"Column", PropertyList::integer(column)}});
    for (const auto& [key, value] : settings) plist.set(key, value);
    mask.setFromPropertyList(plist);
    return mask;
}

// Which of the records a mask of the given type lets through.
std::vector<std::string> kept(Fixture& f, const std::vector<DataDocumentTable_ImportMask>& entries, int type,
                              const std::vector<std::string>& records) {
    // The tests are bound to the fixture's parsers once and look at what these hold when asked, so
    // one mask serves all the records.
    DataDocumentTable_Mask::Entries tests;
    for (const auto& e : entries) tests.push_back(e.createForParsingArrays(f.parsers));
    auto mask = DataDocumentTable_Mask::createWithEntriesType(tests, type);
    std::vector<std::string> out;
    for (const auto& r : records) {
        // The read has to come first: shouldInclude takes no record and judges what the parsers
        // hold at that moment.
        f.read(r);
        if (mask->shouldInclude()) out.push_back(r);
    }
    return out;
}

using Records = std::vector<std::string>;
PropertyList tag(int t) { return PropertyList::integer(t); }
PropertyList text(const char* t) { return PropertyList::string(t); }

TEST(DataDocumentTableImportMask, ValueTestsOverRecords) {
    Fixture f;
    const Records records = {"5,a", "11,b", ",c", "-3,d", "3,e"};
    auto range = maskOn(0, {{"Number Options", tag(1)}, {"Number Range", text("1,10")}});
    EXPECT_EQ(kept(f, {range}, 2, records), (Records{"5,a", "3,e"}));
    // Bounds may be expressions: min(1,2) gives 1, so tag 2 keeps what lies outside 1 to 10, here
    // 11 and -3. With a single test, mask types 1 and 2 answer alike.
    auto outside = maskOn(0, {{"Number Options", tag(2)}, {"Number Range", text("min(1,2),10")}});
    EXPECT_EQ(kept(f, {outside}, 1, records), (Records{"11,b", "-3,d"}));  // an empty field has no number: fails
    auto positive = maskOn(0, {{"Number Options", tag(11)}, {"Number Logical", text("v>0")}});
    EXPECT_EQ(kept(f, {positive}, 1, records), (Records{"5,a", "11,b", "3,e"}));
    // The four numbers all lie below 100, so the root is not a number for them, and such a result
    // lets a record pass. The fifth record has no number to test and is dropped, hence 4.
    auto notANumber = maskOn(0, {{"Number Options", tag(11)}, {"Number Logical", text("sqrt(v-100)")}});
    EXPECT_EQ(kept(f, {notANumber}, 1, records).size(), 4u);
    // The value compared with is 3: tag 3 asks for equal, 5 for less, 6 for less or equal, 7 for
    // greater, 8 for greater or equal and 9 for different. The record ",c" is missing even from
    // the list of tag 9, since a field without a number fails there too.
    struct Compare {
        int tag;
        Records kept;
    } compares[] = {{3, {"3,e"}}, {5, {"-3,d"}}, {6, {"-3,d", "3,e"}}, {7, {"5,a", "11,b"}},
                    {8, {"5,a", "11,b", "3,e"}}, {9, {"5,a", "11,b", "-3,d"}}};
    for (const auto& c : compares) {
        auto m = maskOn(0, {{"Number Options", tag(c.tag)}, {"Number Value", text("1+2")}});
        EXPECT_EQ(kept(f, {m}, 1, records), c.kept) << c.tag;
    }
}

TEST(DataDocumentTableImportMask, TextTestsOverRecords) {
    Fixture f;
    const Records records = {"1,A", "2,Apple", "3,apple", "4,"};
    // Tag 4 keeps texts that match the pattern and 10 those that don't; 15 asks for the same text,
    // 16 for a part, 17 for the start and 20 for a different text; 18 and 19 split by whether the
    // text is empty. Case counts: "[a]p?le" takes "apple" but not "Apple".
    struct Case {
        int tag;
        const char* key;
        const char* value;
        Records kept;
    } cases[] = {
        {4, "Text Match", "A*", {"1,A", "2,Apple"}}, {10, "Text Match", "A*", {"3,apple", "4,"}},
        {15, "Text String", "Apple", {"2,Apple"}},    {16, "Text String", "pp", {"2,Apple", "3,apple"}},
        {17, "Text String", "A", {"1,A", "2,Apple"}}, {20, "Text String", "A", {"2,Apple", "3,apple", "4,"}},
        {18, "Text String", "", {"4,"}},              {19, "Text String", "", {"1,A", "2,Apple", "3,apple"}},
        {4, "Text Match", "[a]p?le", {"3,apple"}},
    };
    for (const auto& c : cases) {
        auto m = maskOn(1, {{"Text Options", tag(c.tag)}, {c.key, text(c.value)}});
        EXPECT_EQ(kept(f, {m}, 1, records), c.kept) << c.tag << " " << c.value;
    }
}

TEST(DataDocumentTableImportMask, MaskTypesCombineTests) {
    Fixture f;
    // The first record passes both tests and the other two pass one each. So type 1 (all tests
    // pass) keeps one, 2 (at least one passes) keeps three, 3 (none passes) keeps nothing, and 4
    // (not all pass) keeps the last two.
    const Records records = {"5,x", "5,y", "7,x"};
    auto five = maskOn(0, {{"Number Options", tag(3)}, {"Number Value", text("5")}});
    auto isX = maskOn(1, {{"Text Options", tag(15)}, {"Text String", text("x")}});
    EXPECT_EQ(kept(f, {five, isX}, 1, records), (Records{"5,x"}));
    EXPECT_EQ(kept(f, {five, isX}, 2, records), records);
    EXPECT_EQ(kept(f, {five, isX}, 3, records), Records{});
    EXPECT_EQ(kept(f, {five, isX}, 4, records), (Records{"5,y", "7,x"}));
    // A type outside 1 to 4 lets the records through.
    EXPECT_EQ(kept(f, {five, isX}, 9, records), records);
    // Without tests: types 1 and 3 keep all, 2 and 4 none.
    for (int type : {1, 2, 3, 4}) EXPECT_EQ(kept(f, {}, type, records).size(), type % 2 ? 3u : 0u) << type;
}

TEST(DataDocumentTableImportMask, ChoicesThatCannotTestPassOrTakeNoPart) {
    Fixture f;
    EXPECT_FALSE(maskOn(-7, {}).specifiesMask());
    EXPECT_EQ(maskOn(-7, {}).whichColumnNumberSelected(), DataDocumentTable_ImportMask::kNoColumn);
    EXPECT_FALSE(maskOn(5, {}).createForParsingArrays(f.parsers));  // beyond the list
    // Tags a kind does not offer pass every record.
    auto textTagOnText = maskOn(1, {{"Text Options", tag(3)}});
    EXPECT_EQ(kept(f, {textTagOnText}, 1, {"1,a", "2,b"}).size(), 2u);
    // With tag 1 the range 8 to 9 decides, so 8 stays and 1 goes; a tag that passed everything
    // would keep both.
    auto wrongKind = maskOn(0, {{"Number Options", PropertyList::string("seven")}, {"Number Range", text("8,9")}});
    EXPECT_EQ(kept(f, {wrongKind}, 1, {"1,a", "8,b"}), (Records{"8,b"}));  // unreadable tag: the default, 1
}

TEST(DataDocumentTableImportMask, TheChoiceFollowsItsEntry) {
    struct Case {
        int chosen;
        int removed;
        int after;
    } removals[] = {{1, 1, DataDocumentTable_ImportMask::kNoColumn}, {2, 0, 1}, {0, 3, 0}, {-2, 0, -2}};
    for (const auto& c : removals) {
        auto mask = maskOn(c.chosen, {});
        // The call answers with the choice as it was before the removal, or -2 if there was none;
        // the changed choice is read separately. Removing entry 0 turns choice 2 into 1, but the
        // call still returns 2.
        EXPECT_EQ(mask.willRemoveColumn(c.removed), c.chosen < 0 ? -2 : c.chosen);
        EXPECT_EQ(mask.whichColumnNumberSelected(), c.after) << c.chosen << " " << c.removed;
    }
    // A moved entry takes the choice along (1 to 3). An entry that jumps over the chosen one
    // shifts it by one place, down for 0 to 3 and up for 3 to 0; a move wholly behind it changes
    // nothing.
    struct Move {
        int chosen, from, to, after;
    } moves[] = {{1, 1, 3, 3}, {2, 0, 3, 1}, {1, 3, 0, 2}, {0, 2, 3, 0}};
    for (const auto& m : moves) {
        auto mask = maskOn(m.chosen, {});
        mask.columnMovedFromTo(m.from, m.to);
        EXPECT_EQ(mask.whichColumnNumberSelected(), m.after) << m.chosen << " " << m.from << "->" << m.to;
    }
    // Unlike a move, a replacement elsewhere shifts nothing: 2 to 0 leaves choice 1 alone. The
    // choice is lost when its own entry is replaced by none.
    struct Replace {
        int chosen, from, to, after;
    } replacements[] = {{1, 1, 1, 1}, {1, 1, DataDocumentTable_ImportMask::kNoColumn, DataDocumentTable_ImportMask::kNoColumn},
                        {2, 1, 1, 2}, {1, 2, 0, 1}};
    for (const auto& r : replacements) {
        auto mask = maskOn(r.chosen, {});
        mask.columnListReplacedWith(r.from, r.to);
        EXPECT_EQ(mask.whichColumnNumberSelected(), r.after) << r.chosen << " " << r.from << "->" << r.to;
    }
    // The index is what the converter keeps.
    auto mask = maskOn(2, {});
    mask.willRemoveColumn(2);
    EXPECT_EQ(mask.propertyList().get("Column")->asInteger(), -2);
}

TEST(DataDocumentTableImportMask, PreviewRowsWithoutNumbersOrTexts) {
    const double nan = std::nan("");
    // A row without a number holds NaN, which lies in no range and is neither below nor above 1,
    // so the tests for outside (2) and different (9) pass. Tag 3 with "sqrt(-1)" passes because
    // neither side is a number, which counts as equal here.
    struct Case {
        int tag;
        const char* value;
        bool passes;
    } cases[] = {{1, "", false}, {2, "", true}, {3, "1", false}, {3, "sqrt(-1)", true}, {5, "1", false},
                 {6, "1", false}, {7, "1", false}, {8, "1", false}, {9, "1", true}};
    for (const auto& c : cases) {
        auto m = maskOn(0, {{"Number Options", tag(c.tag)}, {"Number Value", text(c.value)}, {"Number Range", text("0,1")}});
        EXPECT_EQ(m.maskCheckForValue("Number", std::nullopt, nan), c.passes) << c.tag << " " << c.value;
    }
    auto pattern = maskOn(0, {{"Text Options", tag(4)}, {"Text Match", text("A*")}});
    // A missing text passes the pattern test, while a text that is there has to match.
    EXPECT_TRUE(pattern.maskCheckForValue("Text", std::nullopt, nan));
    EXPECT_FALSE(pattern.maskCheckForValue("Text", std::string("b"), nan));
    auto emptyStart = maskOn(0, {{"Text Options", tag(17)}});
    EXPECT_TRUE(emptyStart.maskCheckForValue("Text", std::nullopt, nan));
    auto differs = maskOn(0, {{"Text Options", tag(20)}, {"Text String", text("q")}});
    EXPECT_TRUE(differs.maskCheckForValue("Text", std::nullopt, nan));
    EXPECT_FALSE(maskOn(0, {{"Text Options", tag(19)}}).maskCheckForValue("Text", std::nullopt, nan));
    EXPECT_TRUE(maskOn(0, {}).maskCheckForValue("Sound", std::nullopt, nan));  // unknown kind passes
    EXPECT_FALSE(maskOn(-2, {}).maskCheckForValue("Number", std::nullopt, 1));  // nothing chosen fails
}

TEST(DataDocumentTableImportMask, APreviewRecordIsReadThroughTheChosenColumn) {
    // Records 0 to 2 of column 1: 0.5, 7 and no field; column 0 is text.
    std::vector<std::pair<int, int64_t>> asked;
    const DataDocumentTable_ImportMask::ColumnReader reader =
        [&](int column, int64_t row, std::optional<std::string>* kind, double* value) -> std::optional<std::string> {
        asked.emplace_back(column, row);
        *kind = column == 1 ? std::optional<std::string>("Number") : std::optional<std::string>("Text");
        // The kind is set before this return, so the mask still knows that it deals with a number
        // when the field is missing.
        if (row == 2) return std::nullopt;
        *value = row == 0 ? 0.5 : 7;
        return row == 0 ? "0.5" : "7";
    };
    auto above = maskOn(1, {{"Number Options", tag(7)}, {"Number Value", text("1")}});
    EXPECT_FALSE(above.maskCheckForRow(0, reader));
    EXPECT_TRUE(above.maskCheckForRow(1, reader));
    EXPECT_FALSE(above.maskCheckForRow(2, reader));  // no number is not above 1
    // One read for each check, and no read of column 0, which the mask does not use.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int64_t>>{{1, 0}, {1, 1}, {1, 2}}));
    // A column read without a kind lets the record through.
    const DataDocumentTable_ImportMask::ColumnReader noKind = [](int, int64_t, std::optional<std::string>* kind,
                                                                  double*) -> std::optional<std::string> {
        *kind = std::nullopt;
        return "x";
    };
    EXPECT_TRUE(above.maskCheckForRow(0, noKind));
}

}  // namespace

}  // namespace data_document_table_import_mask_test_file
