// The kind of a new column from its cells: columns of cells as they stand in
// public data files (monthly series, survey tables, economic series).
#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Guess = KRColumnKindGuess;
using Kind = KRColumnKindGuess::Kind;
using Form = KRColumnKindGuess::DateForm;
using Cells = std::vector<std::string>;

// One row of the table below: a column's cells and the full guess expected for them. what is used
// only to name the row in a failure.
struct ColumnCase {
    const char* what;
    Cells cells;
    Kind kind;
    Form form;
    // Number of cells expected to disagree with the guessed kind; missing cells are not among
    // them, and the rows guessed as Text expect 0.
    int64_t against;
};

TEST(KRColumnKindGuess, ColumnsOfRealCells) {
    // A few strays are tolerated: 1 of 20 leaves numbers and 1 of 11 leaves dates, each counted in
    // against. Two of 8 are too many and make the column text, as is 1 of 3. Eight digits count as
    // dates only if every cell is one: 19581345 has month 13, so that column is numbers. With no
    // cell left to vote, the answer is Number.
    const ColumnCase cases[] = {
        {"monthly ISO dates", {"1949-01-01", "1949-02-01", "1949-03-01"}, Kind::Date, Form::ISODate, 0},
        {"year-month series", {"1949-01", "1949-02", "1949-12"}, Kind::Date, Form::ISOYearMonth, 0},
        {"date-times", {"2013-01-01 00:00:00", "2013-01-01T01:30:00Z", "2013-01-01 02:00"}, Kind::Date,
         Form::ISODateTime, 0},
        {"US numeric dates", {"1/1/85", "2/1/85", "12/31/85"}, Kind::Date, Form::NumericDate, 0},
        {"European numeric dates", {"19.03.1958", "31.12.1958"}, Kind::Date, Form::NumericDate, 0},
        {"day-month name-year", {"19-Sep-03", "20-Sep-03", "1-Oct-03"}, Kind::Date, Form::DayMonthNameYear, 0},
        {"compact dates, all", {"19580329", "19580330", "19600101"}, Kind::Date, Form::CompactYMD, 0},
        {"eight-digit numbers that are not all dates", {"19580329", "19581345"}, Kind::Number, Form::None, 0},
        {"age groups", {"25-34", "35-44", "45-54"}, Kind::Text, Form::None, 0},
        {"first cell empty", {"", "12.5", "13"}, Kind::Number, Form::None, 0},
        {"first cell NA", {"NA", "1.2e3", "-4", "NA", "7"}, Kind::Number, Form::None, 0},
        {"every missing marker", {"NaN", "N/A", "null", ".", "-", " na ", "#N/A", "3"}, Kind::Number, Form::None, 0},
        {"thousands groups", {"1,234", "12,345.5", "-7"}, Kind::Number, Form::None, 0},
        {"19 numbers and a typo",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "l9", "20"},
         Kind::Number, Form::None, 1},
        {"versions, some with words", {"4.10", "5.04", "5.10", "6.06 LTS", "6.10", "7.04", "7.10", "8.04 LTS"},
         Kind::Text, Form::None, 0},
        {"11 numbers against 9 words",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "a", "b", "c", "d", "e", "f", "g", "h", "i"},
         Kind::Text, Form::None, 0},
        {"ten dates and one in another form",
         {"1949-01-01", "1949-02-01", "1949-03-01", "1949-04-01", "1949-05-01", "1949-06-01", "1949-07-01",
          "1949-08-01", "1949-09-01", "1949-10-01", "11/1/1949"},
         Kind::Date, Form::ISODate, 1},
        {"dates mixed with words", {"1949-01-01", "1949-02-01", "unknown"}, Kind::Text, Form::None, 0},
        {"formulas are text", {"2*pi", "sqrt(2)", "e"}, Kind::Text, Form::None, 0},
        {"words", {"setosa", "versicolor"}, Kind::Text, Form::None, 0},
        {"no cells", {}, Kind::Number, Form::None, 0},
        {"only missing", {"NA", "", "NA"}, Kind::Number, Form::None, 0},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure; the checks are not fatal, so one bad row does not
        // hide the rest.
        SCOPED_TRACE(c.what);
        const auto g = Guess::fromCells(c.cells);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.dateForm, c.form);
        EXPECT_EQ(g.against, c.against);
    }
}

TEST(KRColumnKindGuess, PlainNumbersAreNeitherFormulasNorDates) {
    // Either comma or point may separate groups or decimals: 1,234,567.89 and 1.234,5 both pass.
    // Spaces around the number, a currency sign and enclosing parentheses are accepted as well.
    for (const char* yes : {"0", "-1.5", "+.5", "1e-3", "6.02E23", "1,234,567.89", " 42 ", "$1,234.50", "-$5", "(5)",
                            "\xE2\x82\xAC 12", "1.234,5", "-12.345.678", "1.000,25"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(Guess::isPlainNumber(yes));
    }
    // Groups must have exactly three digits, so 1,23 and 1,2345 fail, as do 1.23,4 and 12.3456,7.
    // A decimal comma needs digits after it, and e, inf and 2*3 are refused even though a formula
    // could give them a value.
    for (const char* no : {"e", "1949-01-01", "1/1/85", "25-34", "1,23", "1,2345", "2*3", "0x10", "$", "(x)", "1e", "",
                           "inf", "1.2.3", "1.23,4", "1.234.5", "1.234,", "12.3456,7"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(Guess::isPlainNumber(no));
    }
}

TEST(KRColumnKindGuess, ImpossibleCalendarDatesAreNotDates) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, whereas 2000 has one.
    // 13/13/85 fails with the month in either place, and a time alone is no date.
    for (const char* no : {"1949-02-30", "1900-02-29", "13/13/85", "32-Jan-03", "19581301", "2001-13", "12:30"}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(Guess::dateFormOf(no), Form::None);
    }
    EXPECT_EQ(Guess::dateFormOf("2000-02-29"), Form::ISODate);
    // 29 cannot be a month, so the day must be allowed to come first.
    EXPECT_EQ(Guess::dateFormOf("29/02/2000"), Form::NumericDate);
}

TEST(KRColumnKindGuess, ReadsAsTellsTheCellsThatGoAgainstTheKind) {
    const auto numbers = Guess::fromCells(Cells{"1", "2", "3"});
    // A missing marker goes against no kind, but n.a. with its points is not such a marker and
    // counts as a word.
    EXPECT_TRUE(Guess::readsAs(numbers, "NA"));
    EXPECT_FALSE(Guess::readsAs(numbers, "n.a."));
    const auto dates = Guess::fromCells(Cells{"1949-01-01", "1949-02-01"});
    EXPECT_TRUE(Guess::readsAs(dates, "1950-06-30"));
    // A real date, yet written in another form than the column's, so it goes against the guess.
    EXPECT_FALSE(Guess::readsAs(dates, "6/30/1950"));
}

// The cells that vote are spread over the whole column: its head alone
// decides nothing, and a long column is not read whole.
TEST(KRColumnKindGuess, TheVotersAreSpreadOverTheWholeColumn) {
    // The 50 NA cells do not count as present. With a sample of 100, the 600 present cells are
    // taken in steps of 6, giving 17 sevens and 83 words.
    Cells cells(KRColumnKindGuess::kSampleCells, "7");
    cells.insert(cells.begin(), 50, "NA");
    cells.insert(cells.end(), 500, "word");
    auto g = Guess::fromCells(cells);
    EXPECT_EQ(g.kind, Kind::Text);
    EXPECT_EQ(g.looked, int64_t(KRColumnKindGuess::kSampleCells));
    // Numbers down a long column with a few words: numbers, the words counted if met.
    cells.assign(5000, "7");
    // The three words stand side by side while the sample steps by about 50 cells, so it can meet
    // one of them at most.
    cells.insert(cells.begin() + 2500, 3, "word");
    g = Guess::fromCells(cells);
    EXPECT_EQ(g.kind, Kind::Number);
    EXPECT_LE(g.against, 1);
    // Dates after many numbers' worth of missing cells and a head of numbers.
    cells.assign(300, "");
    // The 20 numbers are under 5 percent of the 420 present cells, too few to outweigh the dates.
    cells.insert(cells.end(), 20, "12");
    cells.insert(cells.end(), 400, "2015-01-16");
    EXPECT_EQ(Guess::fromCells(cells).kind, Kind::Date);
    // Of 1000 present cells the sample takes the first and every tenth after it.
    cells.assign(1000, "1");
    cells.front() = "first";
    cells[990] = "990th";
    cells[995] = "passed over";
    // The views point into cells, which must therefore stay unchanged while the sample is read.
    const auto sample = KRColumnKindGuess::sampleOf(std::vector<std::string_view>(cells.begin(), cells.end()));
    ASSERT_EQ(sample.size(), KRColumnKindGuess::kSampleCells);
    EXPECT_EQ(sample.front(), "first");
    EXPECT_EQ(sample.back(), "990th");
    // A long column is stepped over by its rows: a head of missing cells and
    // of numbers is passed, and the words after it vote.
    const int64_t rows = KRColumnKindGuess::kCountedSampleRows * 3;
    // The first third of the rows is missing, the next 1000 are numbers and the rest words; cells
    // are made on demand, so no long column has to be stored.
    const auto cellAt = [rows](int64_t r) -> std::string_view {
        if (r < rows / 3) return "NA";
        return r < rows / 3 + 1000 ? "5" : "word";
    };
    const auto stepped = KRColumnKindGuess::sampleOf(rows, cellAt);
    ASSERT_EQ(stepped.size(), KRColumnKindGuess::kSampleCells);
    EXPECT_EQ(stepped.front(), "5");
    // 34 of the 1000 fives are taken, about one row in 30, which leaves 66 words in a sample of
    // 100.
    EXPECT_EQ(std::count(stepped.begin(), stepped.end(), "word"), int64_t(KRColumnKindGuess::kSampleCells) - 34);
}

}  // namespace
