// Expressions stored in data files: the exact entries, reading back to the
// same text, damaged entries, and long runs in both directions.
#include <gtest/gtest.h>

#include <filesystem>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace expr_test;

namespace {

// The cells of a stored matrix, column after column. A missing matrix gives an empty vector, so a
// comparison fails instead of reading through a null pointer.
std::vector<double> matrixOf(VQMemoryStorage& s, const std::string& name) {
    auto m = s.readDoubleArray(name);
    if (!m) return {};
    return std::vector<double>(m->constDoublePointer(), m->constDoublePointer() + m->length());
}

// Saves and reads back; the text of what was read (or a marker).
std::string roundTrip(const std::string& text, VQMemoryStorage& s) {
    // Each stage that can fail returns its own marker, so a failed comparison shows whether
    // parsing, saving or reading went wrong.
    auto e = VQExpression::createFromString(text);
    if (!e) return "(no parse)";
    if (!e->saveIntoFileWithName(s, "E")) return "(not saved)";
    auto back = VQExpression::readFromFileWithName(s, "E");
    return back ? back->description() : "(not read)";
}

// A storage holding the given matrix (8 rows) and no names, lists or bodies.
void putMatrix(VQMemoryStorage& s, const std::vector<double>& columns, int64_t rows = 8) {
    // The three counts are written as zero so that the reader gets as far as the matrix, which is
    // the part under test.
    s.writeNumber(0.0, "E_uC");
    s.writeNumber(0.0, "E_lC");
    s.writeNumber(0.0, "E_fC");
    // The column count follows from the cells: 24 cells in 8 rows make 3 columns. The number of
    // cells must be a multiple of rows, because the copy below writes them all.
    const auto n = static_cast<uint64_t>(columns.size() / static_cast<size_t>(rows));
    auto m = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(rows), n);
    std::copy(columns.begin(), columns.end(), m->mutableDoublePointer());
    s.writeDoubleArray(*m, "E");
}

}  // namespace

TEST(VQExpressionStorage, WritesTheEntriesOfTheFormat) {
    VQMemoryStorage s;
    ASSERT_TRUE(VQExpression::createFromString("x + 2")->saveIntoFileWithName(s, "E"));
    // The names, lists and function bodies each have a count entry, followed by their numbered
    // items; the matrix comes last. Files already stored depend on these names.
    EXPECT_EQ(s.names(), (std::vector<std::string>{"E_uC", "E_u1", "E_lC", "E_fC", "E"}));
    EXPECT_EQ(s.readNumber("E_uC")->doubleValue(), 1);
    EXPECT_EQ(*s.readRawString("E_u1"), "x");
    EXPECT_EQ(s.readDoubleArray("E")->m(), 8);
    // Column 0 "+" (operands in columns 1 and 2), column 1 the name, column 2 the number.
    EXPECT_EQ(matrixOf(s, "E"), (std::vector<double>{3, 0, 0, 0, 0, 1, 2, 0,  //
                                                      2, 0, 0, 0, 0, 0, 0, 0,  //
                                                      0, 2, 0, 0, 0, 0, 0, 0}));
    // Lists in the order they are met; their items' columns.
    VQMemoryStorage t;
    // Columns are numbered depth first: 0 is the plus, 1 is max, 2 its list, 3 and 4 the items 1
    // and 2, then 5 is min, 6 its list, 7 and 8 the items 3 and 4. The two lists therefore hold 3,
    // 4 and 7, 8.
    ASSERT_TRUE(VQExpression::createFromString("max(1, 2) + min(3, 4)")->saveIntoFileWithName(t, "E"));
    EXPECT_EQ(t.readNumber("E_lC")->doubleValue(), 2);
    auto first = t.readIntArray("E_l1");
    auto second = t.readIntArray("E_l2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::vector<int32_t>(first->constIntPointer(), first->constIntPointer() + 2), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(std::vector<int32_t>(second->constIntPointer(), second->constIntPointer() + 2),
              (std::vector<int32_t>{7, 8}));
}

TEST(VQExpressionStorage, ReadsBackToTheSameText) {
    const char* texts[] = {
        "x + 2", "sin(x*pi)", "erf(x) + y0(x) + isAM(x) + log10(x)", "a - (b + c)", "(a < b) + c",
        "x^y^z", "(x^y)^z", "-x/(y - 3)*2", "if(x > 0, x, -x)", "signswitch(x, 1, 2, 3)", "(x, y, 2)",
        "max(1, 2) + min(3, 4)", "seconds(2000, 1, 1, x, 0, 0)", "x == 1 && y != 2 || z <= 3",
        // The functions that had no code before.
        "dayofweek(t) + dayofyear(t) + week(t) + weekyear(t) + second(t)",
        "HeavySide(x) + betainc(2, 3, x) + tpdf(x, 3) + tcdf(x, 3) + tinv(x, 3)",
    };
    for (const char* text : texts) {
        VQMemoryStorage s;
        // The description of the parsed text is the reference, not the text itself, because a
        // description has its own spacing and brackets.
        EXPECT_EQ(roundTrip(text, s), VQExpression::createFromString(text)->description()) << text;
    }
    // A literal with a constant's value reads back as the constant; NaN as "NaN".
    VQMemoryStorage s;
    // The tree stores the number and not the letter typed, so a literal equal to the constant can
    // no longer be told from it.
    EXPECT_EQ(roundTrip("2.718281828459045*x", s), "e*x");
    VQMemoryStorage t;
    // This expression is put together directly around a NaN value instead of being parsed.
    auto nan = VQExpression::initWithObjectVariablesFunctions(
        VQExpressionValue::createWithValue(VQExprValue(NAN)), std::nullopt, {});
    ASSERT_TRUE(nan->saveIntoFileWithName(t, "E"));
    EXPECT_EQ(VQExpression::readFromFileWithName(t, "E")->description(), "NaN");
}

TEST(VQExpressionStorage, OldCodesStillRead) {
    // A matrix written with the first 62 codes only: erf(x) (code 26).
    VQMemoryStorage s;
    s.writeNumber(1.0, "E_uC");
    s.writeString("x", "E_u1");
    s.writeNumber(0.0, "E_lC");
    s.writeNumber(0.0, "E_fC");
    auto m = VQDoubleArrayContainer::createArrayOfSizeMN(8, 2);
    // Two columns of eight cells. The first is a function call whose operand is column 1 and whose
    // code, 26, is in the last row; the second is a name, the first in the list, which is x.
    const double cells[16] = {8, 0, 0, 0, 0, 1, 0, 26, 2, 0, 0, 0, 0, 0, 0, 0};
    std::copy(cells, cells + 16, m->mutableDoublePointer());
    s.writeDoubleArray(*m, "E");
    auto e = VQExpression::readFromFileWithName(s, "E");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->description(), "erf(x)");
    // The codes are part of the file format. The ten functions added later run from 63 to 72,
    // after lambertw at 62. Renumbering an existing one would make stored formulas read back as
    // other functions.
    EXPECT_EQ(VQExpression::storageCodeOfFunction("lambertw"), 62);
    EXPECT_EQ(VQExpression::storageCodeOfFunction("dayofweek"), 63);
    EXPECT_EQ(VQExpression::storageCodeOfFunction("tinv"), 72);
}

TEST(VQExpressionStorage, UserFunctionBodiesAreStoredOnce) {
    VQFunctionDefinition g;
    g.expression = VQExpression::createFromString("t^2");
    g.order = std::vector<std::string>{"t"};
    auto e = VQExpression::createFromStringFunctionsErrorHandler(
        "g(x) + g(y)", std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"g", g}}), nullptr);
    // Parsing uses the definition to accept the calls; inserting it gives the expression the body
    // that is stored.
    auto inserted = e->insertFunctions({{"g", g}});
    ASSERT_TRUE(inserted);
    VQMemoryStorage s;
    ASSERT_TRUE(inserted->saveIntoFileWithName(s, "E"));
    // g is called twice, but its body is written once.
    EXPECT_EQ(s.readNumber("E_fC")->doubleValue(), 1);
    EXPECT_TRUE(s.readDoubleArray("E_f1"));
    auto back = VQExpression::readFromFileWithName(s, "E");
    ASSERT_TRUE(back);
    // No definitions are handed to the reader, so the body can only have come from the storage:
    // 3^2 + 4^2 = 25.
    EXPECT_EQ(back->evaluateWithArguments({{"x", 3.0}, {"y", 4.0}}).doubleValue(), 25);
    EXPECT_EQ(back->fullDescription("f"), inserted->fullDescription("f"));
}

TEST(VQExpressionStorage, DamagedEntriesReadAsNothing) {
    VQMessageCenter::resetForTesting();
    // Saved just to borrow its matrix, which refers to two names.
    VQMemoryStorage noNames;
    ASSERT_TRUE(VQExpression::createFromString("a + b")->saveIntoFileWithName(noNames, "E"));
    VQMemoryStorage missing;  // E_uC says 2 but E_u2 is missing
    missing.writeNumber(2.0, "E_uC");
    missing.writeString("a", "E_u1");
    missing.writeNumber(0.0, "E_lC");
    missing.writeNumber(0.0, "E_fC");
    missing.writeDoubleArray(*noNames.readDoubleArray("E"), "E");
    EXPECT_FALSE(VQExpression::readFromFileWithName(missing, "E"));

    // Each entry is a flat list of cells, eight to a column except in the first. Row 0 is the
    // kind, row 3 the index of a name, rows 5 and 6 the operand columns and row 7 the function
    // code. Operands must lie in later columns, which rules out cycles: in the case of an operand
    // before its operator, column 1 points back to column 0. A column may serve as operand once,
    // so the result is a tree. 1e300 fits no integer type, so the range has to be checked before
    // the cell is converted.
    struct Case {
        const char* what;
        std::vector<double> cells;
        int64_t rows;
    } cases[] = {
        {"seven rows", std::vector<double>(7, 0), 7},
        {"kind 18", {18, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"a NaN kind", {NAN, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"a name past the list", {2, 0, 0, 5, 0, 0, 0, 0}, 8},
        {"an operand outside", {3, 0, 0, 0, 0, 1, 9, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"an operand before its operator", {8, 0, 0, 0, 0, 1, 0, 2, 3, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"an operator naming itself", {3, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"a column used twice", {3, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"a function code 0", {8, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"a function code 73", {8, 0, 0, 0, 0, 1, 0, 73, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"a huge column", {3, 0, 0, 0, 0, 1e300, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"a body that is not there", {9, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        {"a list that is not there", {1, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"sin of a list", {8, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0}, 8},
    };
    for (const auto& c : cases) {
        VQMemoryStorage s;
        putMatrix(s, c.cells, c.rows);
        EXPECT_FALSE(VQExpression::readFromFileWithName(s, "E")) << c.what;
    }
    // These look at the messages gathered over the reads above, so they show that both reports
    // occurred, not which case caused which.
    EXPECT_TRUE(reported("Invalid leaf number when reading an expression from disk"));
    EXPECT_TRUE(reported("The expression stored as E could not be read"));
    // Without this reset the reports of the damaged cases would still be there, and the check for
    // silence below would fail.
    VQMessageCenter::resetForTesting();
    VQMemoryStorage empty;
    EXPECT_FALSE(VQExpression::readFromFileWithName(empty, "E"));
    EXPECT_TRUE(messages().empty());  // nothing stored is no damage
}

TEST(VQExpressionStorage, WritingRefusesWhatItCannotName) {
    VQMessageCenter::resetForTesting();
    // Here x is defined as taking a subscript, so x(2) parses as a call, but it is neither a
    // built-in function nor one with a body to store.
    auto definitions = std::make_shared<VQFunctionDefinitions>(
        VQFunctionDefinitions{{"x", VQExpressionFunction::subscriptDefinition(1)}});
    auto e = VQExpression::createFromStringFunctionsErrorHandler("x(2) + 1", definitions, nullptr);
    ASSERT_TRUE(e);
    VQMemoryStorage s;
    // One call without a stored form refuses the whole expression, although the plus and the 1
    // could be written.
    EXPECT_FALSE(e->saveIntoFileWithName(s, "E"));
    EXPECT_TRUE(s.names().empty());  // nothing half-written
    EXPECT_TRUE(reported("The function \"x\" can not be stored"));
}

TEST(VQExpressionStorage, LongRunsBothWays) {
    std::string sum = "x0";
    // Every third term is subtracted and the names cycle through x0 to x10: term 3 is - x3 and
    // term 11 is + x0. The 50000 terms thus share 11 names.
    for (int i = 1; i < 50000; ++i) sum += (i % 3 ? " + x" : " - x") + std::to_string(i % 11);
    std::string power = "1.0001";
    // Powers group from the right and sums from the left, so the two texts nest in opposite
    // directions.
    for (int i = 0; i < 3000; ++i) power += "^1.0001";
    for (const std::string& text : {sum, power}) {
        auto e = VQExpression::createFromString(text);
        ASSERT_TRUE(e);
        VQMemoryStorage s;
        ASSERT_TRUE(e->saveIntoFileWithName(s, "E"));
        auto back = VQExpression::readFromFileWithName(s, "E");
        ASSERT_TRUE(back);
        // The reader must join a run into one flat entry again. One level per term would make the
        // tree thousands deep, and a recursive walk through it could exhaust the stack.
        EXPECT_LT(back->theUnderlyingEntry()->depth(), 5);
        EXPECT_EQ(back->description(), e->description());
    }
}

TEST(VQExpressionStorage, ThroughABinaryDataFile) {
    const auto dir = ambrel_test::freshDir("ExpressionStorage");
    const std::string path = (dir / "e.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    ASSERT_TRUE(file);
    // The formula mixes names, powers, a list and two functions, so strings, numbers, integer
    // arrays and the matrix all pass through a real file.
    auto e = VQExpression::createFromString("sqrt(a^2 + b^2)*(c, 2)/tcdf(d, 5)");
    ASSERT_TRUE(e->saveIntoFileWithName(*file, "Formula"));
    // The index block has to be added while the file is still open, and the file is closed before
    // it is opened again for reading.
    file->addIndexBlock();
    file->closeFile();
    auto reading = VQDataFile::openFileName(path);
    ASSERT_TRUE(reading);
    auto back = VQExpression::readFromFileWithName(*reading, "Formula");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->description(), e->description());
    EXPECT_EQ(back->unknowns(), e->unknowns());
}
