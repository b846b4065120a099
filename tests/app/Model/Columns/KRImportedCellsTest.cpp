// The one hand-over of imported cells: each stored kind says the form it
// takes them in and replaces all its cells by them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;

namespace {

// Fills the places in a number array whose cell is empty or was not read as a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns plain lists of texts into imported cells and a column back into the texts it shows, so
// that a test can compare the two directly.
struct ImportedCells : Fixture {
    // Packed texts with their starts, as the readers hand them over.
    static KRImportedCells texts(const std::vector<std::string>& cells) {
        KRImportedCells out;
        // Each text ends in a zero byte, and there is one start more than there are cells. For a,
        // empty and "b c" the stream has 7 bytes and the starts are 0, 2, 3 and 7. Numbers and
        // flags stay unset, which leaves the reading to the column.
        out.bytes = AmbrelColumn::utf8BytesFromStringList(cells);
        out.offsets = AmbrelColumn::computeOffsetsFromUTF8Stream(out.bytes);
        return out;
    }
    static std::vector<std::string> shown(AmbrelColumn& c) {
        std::vector<std::string> out;
        // The question mark stands for a row without any text, to tell it from an empty cell.
        for (int64_t r = 0; r < c.howManyEntries(); ++r) out.push_back(c.stringVersionForRow(r).value_or("?"));
        return out;
    }
};

TEST_F(ImportedCells, EachKindTakesTextsInItsFormAndDropsItsOldCells) {
    struct Case {
        const char* kind;
        std::function<std::shared_ptr<AmbrelColumn>()> make;
        KRImportedCellForm form;
        std::vector<std::string> cells;
        std::vector<int> mask;  // empty: not asked
    };
    // The old cells differ in number from the new ones, four against five for numbers and four
    // against three for texts, so a row left over or cut off would show.
    const std::vector<Case> cases = {
        {"numbers", [&] { return doc.add(KRDataColumnSpecified::createFromListForDocument({"9", "9", "9", "9"}, &doc)); },
         KRImportedCellForm::NumberTexts, {"1", "", "x", "2.5", "2*3"}, {1, 0, 0, 1, 0}},  // data, never formulas
        {"texts", [&] { return doc.add(KRDataColumnString::createFromListForDocument({"o", "l", "d", "!"}, &doc)); },
         KRImportedCellForm::Texts, {"a", "", "b c"}, {}},
        {"dates", [&] { return doc.add(KRDataColumnDate::createEmptyFor(&doc)); }, KRImportedCellForm::DateTexts,
         {"1/2/03", "", "12/31/21", "no date"}, {1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        auto column = c.make();
        EXPECT_EQ(column->importedCellForm(), c.form) << c.kind;
        column->takeImportedCells(texts(c.cells));
        // Texts that give no number or date, such as x, are still shown as they came; only the
        // mask leaves them out.
        EXPECT_EQ(shown(*column), c.cells) << c.kind;
        if (!c.mask.empty()) {
            EXPECT_EQ(maskOf(*column), c.mask) << c.kind;
        }
    }
    // Cells that cannot be read are no reason for a message.
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(ImportedCells, ANumberColumnKeepsTheNumbersTheReaderReadAlready) {
    auto column = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    KRImportedCells cells = texts({"1", "7", "x", "3"});
    // Flagged cells were read by the reader: their numbers are taken as they
    // come (7 stands as 70 here, to show it is not read again); the others
    // are read by the column.
    cells.numbers = krcol::numbersFrom({1, 70, kNaN, kNaN});
    // The length is given because the zero bytes would otherwise end the string. Row 3 is not
    // flagged and its number is missing, so the 3 found below was read from the text.
    cells.flags = krcol::bytesFrom(std::string("\1\1\0\0", 4));
    // The starts were computed from this very stream, so the statement holds.
    cells.offsetsChecked = true;
    column->takeImportedCells(cells);
    // Row 1 shows its text 7 although its number is 70: the column does not make texts from the
    // numbers here.
    EXPECT_EQ(shown(*column), (std::vector<std::string>{"1", "7", "x", "3"}));
    const auto values = valuesOf(*column);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 70);
    EXPECT_EQ(values[3], 3);
    EXPECT_EQ(maskOf(*column), (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(ImportedCells, ANumberColumnOfFixedDecimalsKeepsNoTexts) {
    auto column = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    KRImportedCells cells;
    // No bytes or offsets are set, so the shown texts must come from number and code: 1.5 with two
    // decimals gives 1.50, and -2 with none gives -2.
    cells.numbers = krcol::numbersFrom({1.5, kNaN, -2});
    cells.flags = krcol::bytesFrom(std::string("\1\0\1", 3));
    const uint8_t codes[] = {2, kKRFixedDecimalEmpty, 0};
    cells.decimals = krcol::bytesFrom(reinterpret_cast<const char*>(codes), 3);
    column->takeImportedCells(cells);
    EXPECT_TRUE(column->textsAreFixedDecimals());
    EXPECT_EQ(shown(*column), (std::vector<std::string>{"1.50", "", "-2"}));
    EXPECT_EQ(maskOf(*column), (std::vector<int>{1, 0, 1}));
}

TEST_F(ImportedCells, ABinaryColumnTakesNumbersWithOrWithoutFlags) {
    auto column = doc.add(KRDataColumnBinary::createEmptyFor(&doc));
    EXPECT_EQ(column->importedCellForm(), KRImportedCellForm::Numbers);
    KRImportedCells cells;
    cells.numbers = krcol::numbersFrom({1, 2, 3});
    column->takeImportedCells(cells);
    EXPECT_EQ(valuesOf(*column), (std::vector<double>{1, 2, 3}));
    // Without flags every cell counts as having a number.
    EXPECT_EQ(maskOf(*column), (std::vector<int>{1, 1, 1}));
    // Two cells after three: the second import replaces the first and brings flags. The 4 is
    // stored as given even though its flag masks it.
    cells.numbers = krcol::numbersFrom({4, 5});
    cells.flags = krcol::bytesFrom(std::string("\0\1", 2));
    column->takeImportedCells(cells);
    EXPECT_EQ(valuesOf(*column), (std::vector<double>{4, 5}));
    EXPECT_EQ(maskOf(*column), (std::vector<int>{0, 1}));
}

TEST_F(ImportedCells, ColumnsThatAreNoStoredKindTakeNoImportedCells) {
    // The row numbers are computed: an import passes them over.
    EXPECT_EQ(doc.add(KRDataColumnNumber::createEmptyFor(&doc))->importedCellForm(), KRImportedCellForm::None);
}

TEST_F(ImportedCells, OnlyDateColumnsReadATitleRowsTextsTheirOwnWay) {
    auto dates = doc.add(KRDataColumnDate::createEmptyFor(&doc));
    // Three answers are possible: yes, no, and no value from the columns that leave the question
    // open. A caller must not take the last for a no.
    EXPECT_EQ(dates->understandsImportedText("1/2/03"), true);
    EXPECT_EQ(dates->understandsImportedText("Start"), false);
    auto numbers = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    auto texts = doc.add(KRDataColumnString::createEmptyFor(&doc));
    EXPECT_EQ(numbers->understandsImportedText("1"), std::nullopt);
    EXPECT_EQ(texts->understandsImportedText("Start"), std::nullopt);
}

}  // namespace
