/*
 * Checks how texts become numbers, first through the static conversion alone and then through a
 * column placed in a table. The second test connects a text column, turns on separator removal,
 * then edits and undoes one source cell, reading the result after each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

TEST(KRDataColumnNumberFromString, TextsReadAsNumbersWhateverTheLocale) {
    struct Case {
        const char* text;
        bool separators;
        std::optional<double> value;
    };
    // The whole text has to read as one number: spaces around it are accepted, but 12abc gives no
    // value rather than 12. A comma is accepted only with separators on.
    const Case cases[] = {
        {"1.5", false, 1.5},     {"  -2e3 ", false, -2000}, {"+7", false, 7},  {"inf", false, INFINITY},
        {"1,5", false, {}},      {"1,234.5", true, 1234.5}, {"12abc", false, {}}, {"", false, {}},
        {"   ", false, {}},      {"abc", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KRDataColumnNumberFromString::numberFromText(c.text, c.separators), c.value) << c.text;
    // NaN differs from itself, so the EXPECT_EQ in the loop could not check it.
    EXPECT_TRUE(std::isnan(*KRDataColumnNumberFromString::numberFromText("nan", false)));
}

namespace {
struct NumberFromString : Fixture {};
}  // namespace

TEST_F(NumberFromString, FollowsItsTextColumn) {
    auto s = texts("s", {"3.5", "n/a", "1,000"});
    auto n = KRDataColumnNumberFromString::createEmptyFor(&doc);
    n->setName("n");
    table().addDataColumnAtLocation(n, 2);
    n->setTextColumn(s.get());
    EXPECT_EQ(n->howManyEntries(), 3);
    EXPECT_EQ(n->valueAtRow(0), 3.5);
    EXPECT_EQ(n->valueAtRow(1), std::nullopt);
    EXPECT_EQ(n->valueAtRow(2), std::nullopt);
    n->removeSeparatorsInput()->setSelectionRecordUndo(true, false);
    EXPECT_EQ(n->valueAtRow(2), 1000);
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("42", s.get(), 1));
    EXPECT_EQ(n->valueAtRow(1), 42);
    EXPECT_EQ(n->stringVersionForRow(1), "42");
    doc.undo.undo();
    EXPECT_EQ(n->valueAtRow(1), std::nullopt);
}
