/*
 * Checks the column of typed numbers, whose cells are texts that may be plain numbers, formulas or
 * neither. Numbers and a mask are derived from the texts, and formulas link the column to the
 * parameters they use. The texts can be kept as a string list, as a NUL-ended UTF-8 stream, or as
 * numbers with their counts of decimals, and the tests compare these forms with one another after
 * edits, row operations, saving and copying. The decimal separator is static state that decides
 * how commas are read, so tests that depend on it set it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "app/Model/Columns/KRRecreateDataColumn.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using C = KRDataColumnSpecified;

namespace {
struct Number : Fixture {
    // The separator applies to all number columns, so it is reset after each test.
    ~Number() override { C::setDecimalSeparatorForTesting(0); }
    std::shared_ptr<C> make(const AmbrelColumn::Strings& texts) { return doc.add(C::createFromListForDocument(texts, &doc)); }
    // Edits one cell as the table does. The row may lie past the end, and `imported` asks for the
    // clean-up of currency signs and brackets as well.
    void set(C& c, int64_t row, const std::string& text, bool imported = false) {
        KRColSetStringStruct edit;
        edit.string = text;
        edit.row = row;
        edit.imported = imported;
        c.setStringFromStructure(edit);
    }
};
}  // namespace

TEST_F(Number, RecognisingCells) {
    // The minus sign U+2212 is split from the 3, because a hex escape would otherwise take the
    // digit as part of itself.
    auto c = make({"NaN", "", " 12  ", "12 apples", "1 2", "1 + 2", "\xE2\x88\x92" "3", "0x10", "-inf", "2*3"});
    auto v = valuesOf(*c);
    auto m = maskOf(*c);
    // The mask and not the value tells whether a cell is a number: the text "NaN" is a valid
    // entry, while "12 apples" and "1 2" are not.
    EXPECT_EQ(m, (std::vector<int>{1, 0, 1, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_EQ(v[2], 12);
    // "1 + 2" is a formula, so spaces inside it are allowed.
    EXPECT_EQ(v[5], 3);
    EXPECT_EQ(v[6], -3);
    EXPECT_EQ(v[7], 16);
    EXPECT_EQ(v[8], -INFINITY);
    EXPECT_TRUE(c->validEntryAtIndex(1));  // an empty cell is shown as valid
    EXPECT_FALSE(c->validEntryAtIndex(3));
    // A stream keeps infinity written with its sign.
    auto s = doc.add(C::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(
        {"\xE2\x88\x9E", "-\xE2\x88\x9E", "1", "2", "3", "4", "5", "6", "7", "8"}), nullptr, &doc));
    EXPECT_TRUE(s->utf8OffsetVersionExists());
    EXPECT_EQ(valuesOf(*s)[0], INFINITY);
    EXPECT_EQ(valuesOf(*s)[1], -INFINITY);
    auto small = doc.add(C::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList({"1", "2"}), nullptr, &doc));
    EXPECT_FALSE(small->utf8OffsetVersionExists());  // up to 9 rows become a string list
}

TEST_F(Number, FormulaCellsFollowParameters) {
    auto a = doc.addNumber("a", 4);
    auto c = make({"2*a", "a+1", "5"});
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{8, 5, 5}));
    // Counts the cells that use the parameter; the link to it is dropped when the count reaches
    // zero.
    EXPECT_EQ(c->parametersUsed().at("a"), 2);
    a->number = 5;
    // Setting the number alone tells nobody; this call makes the dependent cells compute again: 2
    // * 5 = 10 and 5 + 1 = 6.
    a->thisControllerChanged();
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{10, 6, 5}));
    set(*c, 1, "7");
    EXPECT_EQ(c->parametersUsed().at("a"), 1);  // the other formula keeps the link
    EXPECT_TRUE(c->suppliers()->contains(a.get()));
    doc.removeVariable("a");
    // The second set names parameters that have gone and the first one those that have come or
    // changed. Without `a` the remaining formula cell turns invalid but keeps its text.
    c->parameterValueChangeAffectsColumn({{}, {"a"}});
    EXPECT_EQ(maskOf(*c), (std::vector<int>{0, 1, 1}));
    auto again = doc.addNumber("a", 1);
    c->parameterValueChangeAffectsColumn({{"a"}, {}});
    // The kept text "2*a" works again with the new parameter: 2 * 1 = 2.
    EXPECT_EQ(valuesOf(*c)[0], 2);
    set(*c, 0, "3");
    // The supplier set may not exist at all, hence the null check before the lookup.
    EXPECT_FALSE(c->suppliers() && c->suppliers()->contains(again.get()));
}

TEST_F(Number, EditingCells) {
    C::setDecimalSeparatorForTesting('.');
    auto c = make({"1", "2"});
    set(*c, 5, "7");
    // Row 5 of a two-row column makes rows 2 to 4 as empty cells.
    EXPECT_EQ(c->howManyEntries(), 6);
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 0, 0, 0, 1}));
    set(*c, 9, "");
    // An empty text past the end does not lengthen the column.
    EXPECT_EQ(c->howManyEntries(), 6);
    set(*c, 5, "");  // clearing the last cell drops every empty cell at the end
    EXPECT_EQ(c->howManyEntries(), 2);
    set(*c, 0, "1,234");
    // The comma stands before a group of three digits, so it is taken out of the stored text as
    // well.
    EXPECT_EQ(c->editStringVersionForRow(0), "1234");
    EXPECT_EQ(valuesOf(*c)[0], 1234);
    set(*c, 1, "1,2345");
    // Four digits after the comma make it no thousands separator; the text stays as typed and the
    // cell is invalid.
    EXPECT_EQ(maskOf(*c)[1], 0);
    EXPECT_EQ(c->editStringVersionForRow(1), "1,2345");
    C::setDecimalSeparatorForTesting(',');
    set(*c, 1, "1.234,5");
    // With a decimal comma the roles swap: the dot is dropped as a thousands separator and the
    // comma is stored as a dot.
    EXPECT_EQ(c->editStringVersionForRow(1), "1234.5");
    EXPECT_EQ(valuesOf(*c)[1], 1234.5);
}

TEST_F(Number, ImportCleanUp) {
    // `separator` is the locale's decimal separator, which decides whether a comma in the text may
    // be removed.
    struct Case {
        const char* in;
        char separator;
        const char* out;
    } cases[] = {
        {"$2,500", '.', "2500"},  {"-$5", '.', "-5"},         {"(12)", '.', "-12"},   {"\t\t7", '.', "7"},
        {"(0)", '.', "(0)"},      {"(abc)", '.', "(abc)"},   {"\xC2\xA3" "3", '.', "3"},
        {"\xE2\x82\xAC" "1,000", '.', "1000"},
        // Mended: where the locale writes decimal commas, the comma of an amount stays.
        {"$1,50", ',', "1,50"},   {"-$2,25", ',', "-2,25"},
    };
    // Brackets mean a negative amount, so "(12)" becomes "-12", but "(0)" and "(abc)" are left as
    // they are.
    for (const auto& k : cases) EXPECT_EQ(C::cleanImportedText(k.in, k.separator), k.out) << k.in;
    C::setDecimalSeparatorForTesting(',');
    auto c = make({});
    set(*c, 0, "$1,50", true);
    // Runs through both stages: the clean-up turns "$1,50" into "1,50", and the cell reader then
    // takes the comma as the decimal sign.
    EXPECT_EQ(valuesOf(*c)[0], 1.5);
    // A last group of two digits shows that the comma does not separate thousands, so nothing is
    // removed.
    EXPECT_EQ(C::removeThousandsCommaSeparators("12,34"), "12,34");
    EXPECT_EQ(C::removeThousandsCommaSeparators("1,2345"), "1,2345");
    EXPECT_EQ(C::removeThousandsCommaSeparators("1,234,567"), "1234567");
    std::string out;
    // This form writes to `out` and keeps the space at the end.
    EXPECT_TRUE(C::removeThousandsCommaSeparatorsMutableObject("1,234 ", &out));
    EXPECT_EQ(out, "1234 ");
}

TEST_F(Number, FormatsUnitsAndTheEuroSign) {
    C::setDecimalSeparatorForTesting('.');
    auto c = make({"3.14159", "inf", "x", "1234.5"});
    c->formatSelector()->setTagRecordUndo(52, false);
    EXPECT_EQ(c->stringVersionForRow(0), "3.14");
    // The format rounds what is shown; the edit text keeps all its digits, so opening a cell for
    // editing loses nothing.
    EXPECT_EQ(c->editStringVersionForRow(0), "3.14159");
    EXPECT_EQ(c->stringVersionForRow(2), "x");
    c->formatSelector()->setTagRecordUndo(2, false);
    c->currencySelector()->setTagRecordUndo(2, false);
    EXPECT_EQ(c->stringVersionForRow(3), "\xE2\x82\xAC" "1,234.50");  // U+20AC
    // Infinity is shown without a currency sign.
    EXPECT_EQ(c->stringVersionForRow(1), "inf");
    EXPECT_EQ(c->formatState().get("Currency")->asString(), "Euro");
    c->currencySelector()->setTagRecordUndo(10, false);
    // For tag 10 the saved state has no "Currency" entry, and a state that names "Rupee" leaves
    // the menu at that same tag.
    EXPECT_FALSE(c->formatState().contains("Currency"));
    c->setFormat(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Currency")}, {"Currency", platform::PropertyList::string("Rupee")}}));
    EXPECT_EQ(c->currencySelector()->whichTagSelected(), 10);

    auto u = make({"2", "3"});
    u->inputUnit()->setNumberStringRecordUndo("1000", false);
    u->outputUnit()->setNumberStringRecordUndo("1", false);
    // Units alone change nothing until the box is ticked; then 2 becomes 2 * 1000 / 1 = 2000.
    EXPECT_EQ(valuesOf(*u), (std::vector<double>{2, 3}));
    u->useUnitConversion()->setSelectionRecordUndo(true, false);
    EXPECT_EQ(valuesOf(*u), (std::vector<double>{2000, 3000}));
    EXPECT_EQ(u->valueAtRow(0), 2000);
    u->outputUnit()->setNumberStringRecordUndo("0", false);
    // An output unit of 0 cannot be divided by, so the numbers come out unconverted.
    EXPECT_EQ(valuesOf(*u), (std::vector<double>{2, 3}));
    u->useUnitConversion()->setSelectionRecordUndo(false, false);
    u->outputUnit()->setNumberStringRecordUndo("km", false);
    EXPECT_EQ(valuesOf(*u), (std::vector<double>{2, 3}));
}

TEST_F(Number, FillingAndCleaningUndo) {
    auto c = make({"1", "", "3"});
    // Fills the gap in row 1 and also adds rows 3 and 4. Undo must therefore both empty a cell and
    // shorten the column.
    c->changeEmptyValuesTo0UpToLength(5);
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"1", "0", "3", "0", "0"}));
    doc.undo.undo();
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"1", "", "3"}));
    doc.undo.redo();
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"1", "0", "3", "0", "0"}));
    auto q = make({"5\"", "\"7\"", "8"});
    q->removeQuote();
    // A quote is removed at either end, even when it has no partner, as in 5".
    EXPECT_EQ(valuesOf(*q), (std::vector<double>{5, 7, 8}));
    doc.undo.undo();
    EXPECT_EQ(q->stringList(), (AmbrelColumn::Strings{"5\"", "\"7\"", "8"}));
    // Row 10 is selected although the column has five rows, so the command lengthens it to 11;
    // undo takes it back to five.
    doc.columnTable.selection = {3, 10};
    auto s = make({"0", "1", "2", "3", "4"});
    s->setSelectedRowsToText("1", "Set rows to 1");
    EXPECT_EQ(s->howManyEntries(), 11);
    EXPECT_EQ(s->editStringVersionForRow(10), "1");
    doc.undo.undo();
    EXPECT_EQ(s->stringList(), (AmbrelColumn::Strings{"0", "1", "2", "3", "4"}));
    doc.columnTable.selection = {0, 1, 2, 3};
    auto st = make({"1", "1.1"});
    st->setSelectedRowsToStride();
    // The first two cells set the step, 1.1 - 1 = 0.1, and the rest continue from there. The texts
    // must not show binary rounding such as 1.2000000000000002.
    EXPECT_EQ(st->stringList(), (AmbrelColumn::Strings{"1", "1.1", "1.2", "1.3"}));
}

TEST_F(Number, RowOperationsMoveFormulas) {
    auto a = doc.addNumber("a", 2);
    auto c = make({"1", "a*3", "4"});
    // Two empty lines go in before row 1, so the formula moves to row 3 and its link to `a` has to
    // move along.
    c->addEmptyLinesIntoRow(2, 1);
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"1", "", "", "a*3", "4"}));
    a->number = 3;
    a->thisControllerChanged();
    EXPECT_EQ(valuesOf(*c)[3], 9);
    EXPECT_EQ(maskOf(*c)[1], 0);
    c->removeRowNumbers({3});
    // The formula's row was the last user of `a`, so the link goes with it.
    EXPECT_FALSE(c->suppliers() && c->suppliers()->contains(a.get()));
    c->reorderRows({3, 0, 7});
    // Three sources rewrite the first three rows: old row 3, old row 0, and 7, which does not
    // exist. Row 3 is not mentioned and keeps its "4".
    EXPECT_EQ(c->stringList(), (AmbrelColumn::Strings{"4", "1", "", "4"}));  // a source past the end gives an empty row
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 1, 0, 1}));

    AmbrelColumn::Strings many;
    for (int i = 0; i < 20; ++i) many.push_back(std::to_string(i));
    auto big = doc.add(C::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(many), nullptr, &doc));
    // Taking out one run of adjacent rows keeps the stream form; the separate rows 0 and 5 further
    // down turn it into a list.
    big->removeRowNumbers({2, 3, 4});
    EXPECT_TRUE(big->utf8OffsetVersionExists());
    EXPECT_EQ(valuesOf(*big)[2], 5);
    big->removeRowNumbers({0, 5});
    EXPECT_FALSE(big->utf8OffsetVersionExists());
    // The mark must stay the same when rows are added at the end, which tells its readers that the
    // earlier rows are unchanged.
    int64_t appended = big->columnAppendedSince();
    big->addRowIndicesWithStrings({big->howManyEntries()}, {"99"});
    EXPECT_EQ(big->columnAppendedSince(), appended);  // a pure append
}

TEST_F(Number, RowsAddedAfterTheLastOneKeepGapsFormulasAndTheTrimmedTail) {
    // Rows after the last one take a route of their own (the column grows in
    // place, block after block): gap rows come out empty, an empty last row
    // is trimmed, and formulas among old and new rows follow their source.
    auto a = doc.addNumber("a", 2);
    auto c = make({"1", "a*3"});
    AmbrelColumn::Strings expected{"1", "a*3"};
    for (int block = 0; block < 40; ++block) {
        // Each third block leaves two rows free in front of it.
        const int64_t gap = block % 3 == 0 ? 2 : 0;
        // Counted from the column itself, because an empty last row of the previous block has been
        // trimmed away.
        const int64_t first = c->howManyEntries() + gap;
        const AmbrelColumn::Strings texts{std::to_string(block), block % 10 == 3 ? "a+1" : "", "x",
                                          block % 2 ? "" : "2*4"};
        c->addRowIndicesWithStrings({first, first + 1, first + 2, first + 3}, texts);
        // Mirrors the gap in the expected list; the loop after the insert mirrors the trimming.
        expected.resize(size_t(first));
        expected.insert(expected.end(), texts.begin(), texts.end());
        while (expected.back().empty()) expected.pop_back();
    }
    ASSERT_EQ(c->stringList(), expected);
    // The first pass checks the values as they were added, the second whether all formula rows
    // follow the changed source.
    for (double source : {2.0, 5.0}) {
        SCOPED_TRACE("a = " + std::to_string(source));
        a->number = source;
        a->thisControllerChanged();
        const auto values = valuesOf(*c);
        const auto mask = maskOf(*c);
        for (size_t row = 0; row < expected.size(); ++row) {
            const std::string& text = expected[row];
            const bool valid = !text.empty() && text != "x";
            // The formulas are worked out by hand here, as std::stod would stop at the operator
            // and read "2*4" as 2.
            const double value = text == "a*3" ? 3 * source : text == "a+1" ? source + 1 : text == "2*4" ? 8 : valid ? std::stod(text) : 0;
            EXPECT_EQ(mask[row], valid ? 1 : 0) << "row " << row << " \"" << text << "\"";
            if (valid) {
                EXPECT_EQ(values[row], value) << "row " << row << " \"" << text << "\"";
            }
        }
    }
}

TEST_F(Number, LinesOfPlainNumbersBecomeAStreamColumn) {
    // `taken` is false when the fast reader must refuse the lines and return null, which leaves
    // them to the general route.
    struct Case {
        const char* lines;
        bool taken;
    };
    const Case cases[] = {
        {"1\n-2.5\n+3e2\n.5\n7.\n", true},
        {"1\n2", false},        // the last line is not ended
        {"1\n\n2\n", false},   // an empty line is an empty cell: the general route
        {"1\n 2\n", false},     // spaces are dropped there
        {"1\n2*3\n", false},    // a formula
        {"1\n1-2\n", false},    // number characters that are no number
        {"1\ne\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto column = C::createFromLinesOfPlainNumbers(c.lines, &doc);
        EXPECT_EQ(column != nullptr, c.taken) << c.lines;
    }
    auto small = C::createFromLinesOfPlainNumbers("1\n-2.5\n+3e2\n.5\n7.\n", &doc);
    ASSERT_TRUE(small);
    EXPECT_EQ(valuesOf(*small), (std::vector<double>{1, -2.5, 300, 0.5, 7}));
    // The texts are kept as written, so "+3e2" is not turned into "300".
    EXPECT_EQ(small->stringList(), (AmbrelColumn::Strings{"1", "-2.5", "+3e2", ".5", "7."}));

    // Several megabytes are read in pieces: the same as the texts read one by one.
    AmbrelColumn::Strings texts;
    std::string lines;
    // Alternates decimals and exponents: i = 0 gives "-5000e-3" and i = 1 gives "-4993.25".
    for (int i = 0; i < 400000; ++i) {
        texts.push_back(std::to_string(i * 7 - 5000) + (i % 3 ? ".25" : "e-3"));
        lines += texts.back() + "\n";
    }
    auto big = doc.add(C::createFromLinesOfPlainNumbers(lines, &doc));
    auto expected = doc.add(C::createFromListForDocument(texts, &doc));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->utf8OffsetVersionExists());
    EXPECT_EQ(big->stringList(), texts);
    EXPECT_EQ(valuesOf(*big), valuesOf(*expected));
    EXPECT_EQ(maskOf(*big), maskOf(*expected));
    // One bad byte in the middle must refuse the whole text, even though the pieces before it were
    // read without trouble.
    lines[lines.size() / 2 + 3] = 'x';
    EXPECT_FALSE(C::createFromLinesOfPlainNumbers(lines, &doc));
}

TEST_F(Number, AppendsInStreamFormReadOnlyWhatTheyAdd) {
    AmbrelColumn::Strings first;
    // More than nine rows, so the column stays in stream form and does not turn into a list.
    for (int i = 0; i < 20; ++i) first.push_back(std::to_string(i));
    // The added cells mix a number, a formula, an invalid text, an empty cell and infinity, to
    // show that a partial read judges them as a full one does.
    const AmbrelColumn::Strings added{"1", "2*3", "abc", "", "\xE2\x88\x9E", "5"};
    auto c = doc.add(C::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(first), nullptr, &doc));
    ASSERT_TRUE(c->utf8OffsetVersionExists());
    KRIndexSet rows;
    for (size_t i = 0; i < added.size(); ++i) rows.push_back(int64_t(first.size() + i));
    auto snapshot = KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(
        "", "Ascii", platform::PropertyList(), AmbrelColumn::utf8BytesFromStringList(added));
    c->addRowIndicesWithDataFrom(rows, *snapshot);
    AmbrelColumn::Strings all = first;
    all.insert(all.end(), added.begin(), added.end());
    // The reference column reads all 26 texts at once.
    auto whole = doc.add(C::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(all), nullptr, &doc));
    EXPECT_TRUE(c->utf8OffsetVersionExists());
    EXPECT_EQ(c->stringList(), all);
    EXPECT_EQ(maskOf(*c), maskOf(*whole));
    const auto v = valuesOf(*c), w = valuesOf(*whole);
    ASSERT_EQ(v.size(), w.size());
    // NaN does not equal itself, so a pair of NaN values has to be accepted separately.
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_TRUE(v[i] == w[i] || (std::isnan(v[i]) && std::isnan(w[i]))) << i;
    // Row 21 is the second added text, 2 * 3 = 6, and row 24 the fifth, infinity.
    EXPECT_EQ(v[21], 6);
    EXPECT_EQ(v[24], INFINITY);

    // A column of the same kind hands over its arrays: texts and numbers as they were.
    auto more = C::createFromLinesOfPlainNumbers("8\n9.5\n", &doc);
    ASSERT_TRUE(more);
    c->addRowIndicesWithRowsOf({int64_t(all.size()), int64_t(all.size()) + 1}, *more);
    EXPECT_EQ(c->howManyEntries(), int64_t(all.size()) + 2);
    EXPECT_EQ(c->stringVersionForRow(int64_t(all.size()) + 1), std::optional<std::string>("9.5"));
    EXPECT_EQ(valuesOf(*c).back(), 9.5);
    // The formula result from the earlier append must survive this one.
    EXPECT_EQ(valuesOf(*c)[21], 6);

    // An empty column takes the arrays themselves; the giver reads its texts
    // again, so that editing either leaves the other as it was.
    auto giver = doc.add(C::createFromLinesOfPlainNumbers("1\n2\n3\n", &doc));
    auto taker = doc.add(C::createEmptyFor(&doc));
    ASSERT_TRUE(giver);
    taker->addRowIndicesWithRowsOf({0, 1, 2}, *giver);
    // Removing rows from each side in turn shows that neither writes into arrays the other still
    // uses.
    giver->removeRowNumbers({0});
    EXPECT_EQ(valuesOf(*taker), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(valuesOf(*giver), (std::vector<double>{2, 3}));
    taker->removeRowNumbers({2});
    EXPECT_EQ(valuesOf(*giver), (std::vector<double>{2, 3}));
    EXPECT_EQ(valuesOf(*taker), (std::vector<double>{1, 2}));
}

TEST_F(Number, SavingAndReadingBack) {
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-number-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "data.qxbin";
    doc.addNumber("a", 2);
    auto c = make({"1", "", "2*a", "x"});
    auto d = make({"5"});
    std::optional<platform::PropertyList> ec, ed;
    {
        auto out = VQDataFileBinary::initNewFileWithName(path.string());
        KRSaveInfo info;
        info.dataFile = out.get();
        // The columns take their names from this running number, so two saves give Number_7 and
        // Number_8 and leave it at 9.
        info.nextNumber = 7;
        ec = c->saveIntoBinaryFile(info);
        ed = d->saveIntoBinaryFile(info);
        EXPECT_EQ(info.nextNumber, 9);
        out->closeFile();
    }
    ASSERT_TRUE(ec && ed);
    EXPECT_EQ(ec->get("utf8")->asString(), "Number_7");
    EXPECT_EQ(ed->get("utf8")->asString(), "Number_8");
    auto in = VQDataFile::openFileName(path.string());
    // Added to the document so that the formula "2*a" finds its parameter and gives 4.
    auto back = doc.add(C::createEmptyFor(&doc));
    back->setFromPropertyListDataFile(*ec, *in);
    EXPECT_EQ(back->stringList(), c->stringList());
    EXPECT_EQ(maskOf(*back), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(valuesOf(*back)[2], 4);
    // Without the entry the column keeps its cells.
    back->setFromPropertyListDataFile(platform::PropertyList::dictionary({{"utf8", platform::PropertyList::string("Number_99")}}), *in);
    EXPECT_EQ(back->howManyEntries(), 4);

    // Size picks the saved form: an array up to 1000 rows, bytes for 1001, and a file of its own
    // for the 10000 below.
    AmbrelColumn::Strings thousand(1000, "1"), more(1001, "1");
    KRSaveInfo info;
    info.wrapper = (dir / "package").string();
    EXPECT_TRUE(make(thousand)->propertyToSaveWithInfo(info).plist.isArray());
    EXPECT_TRUE(make(more)->propertyToSaveWithInfo(info).bytes != nullptr);
    auto large = make(AmbrelColumn::Strings(10000, "2"));
    auto entry = large->propertyToSaveWithInfo(info);
    ASSERT_TRUE(entry.plist.isDictionary());
    std::string file = entry.plist.get("File")->asString();
    EXPECT_EQ(file.size(), 36u + 7u);
    // The file lies in a directory named after the column's type.
    EXPECT_TRUE(std::filesystem::exists(dir / "package" / "Ascii" / file));
    auto reread = C::createFromFileData(info.wrapper, entry.plist, &doc);
    EXPECT_EQ(reread->howManyEntries(), 10000);
    // Saved again unchanged: the cached file is shared, not written anew.
    KRSaveInfo second;
    second.wrapper = (dir / "package2").string();
    large->propertyToSaveWithInfo(second);
    EXPECT_GT(second.sharedColumnFiles, 0);
    EXPECT_EQ(second.createdColumnFiles, 0);
    std::filesystem::remove_all(dir);
}

TEST_F(Number, CopiesAndSnapshots) {
    auto c = make({"1", "", "3"});
    auto copy = C::createEmptyFor(&doc);
    copy->setFromCopyInfo(c->versionForCopy());
    EXPECT_EQ(copy->stringList(), c->stringList());
    auto rows = c->versionForCopyForRows({1, 2, 9});
    // Row 9 does not exist, so two of the three rows are copied.
    EXPECT_EQ(rows.get("Strings")->size(), 2u);
    // The texts may also come as one archived block of data in place of an array.
    copy->setFromCopyInfo(platform::PropertyList::dictionary({{"Strings", platform::PropertyList::data(KRArchiveStrings({"4", "5"}))}}));
    EXPECT_EQ(valuesOf(*copy), (std::vector<double>{4, 5}));
    auto snapshot = c->toRecreateColumnForDrag(true);
    EXPECT_EQ(snapshot->strings(), c->stringList());
    EXPECT_EQ(snapshot->type(), "Ascii");
}

namespace {
// A column as a large import leaves it when every cell is a plain
// fixed-point number or empty: numbers and counts of decimals, no texts.
std::shared_ptr<C> fixedColumn(column_test::Fixture& f, const AmbrelColumn::Strings& texts) {
    const int64_t n = int64_t(texts.size());
    auto numbers = krcol::makeNumbers(n);
    auto included = krcol::makeBytes(n);
    auto decimals = krcol::makeBytes(n);
    for (int64_t i = 0; i < n; ++i) {
        const std::string& t = texts[size_t(i)];
        // NaN is the value an empty text leaves in the array.
        double v = std::nan("");
        const KRPlainDecimal d = KRReadPlainDecimal(t.data(), t.size(), v);
        // The numbers can stand in for the texts only if each text can be written again exactly
        // from its value and count of decimals.
        EXPECT_TRUE(t.empty() || d.rewritable) << t;
        numbers->mutableDoublePointer()[i] = v;
        included->mutableCharPointer()[i] = char(!t.empty());
        // An empty cell has no count, so a reserved marker takes its place.
        decimals->mutableCharPointer()[i] = char(t.empty() ? kKRFixedDecimalEmpty : d.decimals);
    }
    auto c = f.doc.add(C::createEmptyFor(&f.doc));
    c->replaceDataWithFixedDecimals(numbers, included, decimals);
    return c;
}

// Puts the row count, the shown texts and the valid numbers into one string, so that a single
// comparison covers the whole column and a failure shows where it differs.
std::string cellsOf(C& c) {
    std::string out = std::to_string(c.howManyEntries()) + ":";
    const auto values = valuesOf(c);
    const auto mask = maskOf(c);
    for (int64_t r = 0; r < c.howManyEntries(); ++r) {
        out += " [" + c.stringVersionForRow(r).value_or("?") + "]";
        // The mask may be shorter than the column, so the index is checked first.
        if (size_t(r) < mask.size() && mask[size_t(r)]) {
            char bits[40];
            // %a prints the exact binary value, which tells -0.0 from 0 and shows differences that
            // rounded decimals would hide.
            std::snprintf(bits, sizeof bits, "=%a", values[size_t(r)]);
            out += bits;
        }
    }
    return out;
}
}  // namespace

TEST_F(Number, CellsKeptAsNumbersWithTheirDecimalsActAsTheirTexts) {
    // The trailing zero of "1.50" and the sign of "-0.0" would be lost if the texts were made from
    // the numbers alone.
    const AmbrelColumn::Strings texts = {"1.50", "", "-0.003", "7", "-0.0", "123456.789012", "0"};
    struct Step {
        const char* name;
        // The same action runs on both columns; the fixture is passed along for its edit helper
        // and the document's undo.
        std::function<void(Number&, C&)> run;
    };
    const std::vector<Step> steps = {
        {"nothing", [](Number&, C&) {}},
        {"an edit", [](Number& t, C& c) { t.set(c, 1, "2e3"); }},
        {"an edit past the end", [](Number& t, C& c) { t.set(c, 10, "4.25"); }},
        {"rows removed", [](Number&, C& c) { c.removeRowNumbers({0, 2}); }},
        {"rows added", [](Number&, C& c) { c.addEmptyLinesIntoRow(2, 1); }},
        {"rows reordered", [](Number&, C& c) { c.reorderRows({5, 0, 3}); }},
        {"empty cells filled and undone",
         [](Number& t, C& c) {
             // Filling makes cells that undo must turn back into empty ones, whichever form the
             // column has.
             c.changeEmptyValuesTo0UpToLength(9);
             t.doc.undo.undo();
         }},
        {"out of the document and back",
         [](Number& t, C& c) {
             c.setDocument(nullptr);
             c.setDocument(&t.doc);
         }},
        {"copied into itself", [](Number&, C& c) { c.setFromCopyInfo(c.versionForCopy()); }},
        {"unit conversion",
         [](Number&, C& c) {
             c.inputUnit()->setNumberStringRecordUndo("1000", false);
             c.outputUnit()->setNumberStringRecordUndo("1", false);
             c.useUnitConversion()->setSelectionRecordUndo(true, false);
         }},
    };
    for (const auto& step : steps) {
        // Both columns are built anew for a step, so a failure in one step does not spread to the
        // next.
        auto expected = make(texts);
        auto kept = fixedColumn(*this, texts);
        EXPECT_TRUE(kept->textsAreFixedDecimals());
        step.run(*this, *expected);
        step.run(*this, *kept);
        EXPECT_EQ(cellsOf(*kept), cellsOf(*expected)) << step.name;
        EXPECT_EQ(kept->stringList(), expected->stringList()) << step.name;
    }
    // Reading values and single cells keeps the texts unmade; asking for the
    // stream makes it, and the snapshot and saved forms are those of the texts.
    auto kept = fixedColumn(*this, texts);
    cellsOf(*kept);
    EXPECT_EQ(kept->editStringVersionForRow(2), "-0.003");
    EXPECT_TRUE(kept->textsAreFixedDecimals());
    // Allows 1000 bytes over the list form, so that fixed costs do not decide the comparison.
    EXPECT_LT(kept->memoryUsed(), make(texts)->memoryUsed() + 1000);
    auto bytes = kept->utf8Bytes();
    // Once the stream has been made, the column is no longer in its numbers-only form.
    EXPECT_FALSE(kept->textsAreFixedDecimals());
    // The length 36 is 5 + 1 + 7 + 2 + 5 + 14 + 2, with a NUL counted for each text. The literal
    // is split wherever a digit follows a NUL, since "\07" would be one octal escape.
    EXPECT_EQ(std::string(bytes->constCharPointer(), size_t(bytes->length())),
              std::string("1.50\0\0-0.003\0" "7\0-0.0\0" "123456.789012\0" "0\0", 36));
    auto snapshot = fixedColumn(*this, texts)->toRecreateColumnForDrag(true);
    EXPECT_EQ(AmbrelColumn::utf8BytesFromStringList(snapshot->strings())->length(), bytes->length());
    auto rows = fixedColumn(*this, texts)->contentOfRows({0, 3});
    // Single rows come out with their texts written back in full, "1.50" and not "1.5".
    EXPECT_EQ(rows->strings(), (AmbrelColumn::Strings{"1.50", "7"}));
}
