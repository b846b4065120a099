#pragma once
// The one rule for the kind of a column an import makes: decided from a
// sample of the column's non-missing cells spread over all of them, never
// from one cell and never by
// evaluating a cell as a formula (an imported cell is data).
//
// - The common missing markers (empty, "NA", "NaN", "N/A", "null", ".",
//   "-", any case, spaces around) are missing values of whatever kind the
//   column has: they are skipped by the vote and imported as empty cells.
// - A column whose looked-at cells are all plain numbers is a number
//   column, unless every one is an eight-digit calendar date ("19580329"),
//   which makes a date column. Cells in one common date form (ISO 8601
//   date, year-month or date-time, numeric dates "1/1/85" "19.3.1958",
//   "19-Sep-03") make a date column.
// - A kind holds against a few cells that are not of it (at most one in
//   ten, a typo in a long column): those are counted as against, and the
//   import says how many cells were not read as the kind. A column of more
//   mixed cells ("6.06 LTS" among versions "4.10") is a text column.
// - Anything else is a text column.
//
// Keeps no state; runs on any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class KRColumnKindGuess {
public:
    enum class Kind { Number, Date, Text };
    enum class DateForm { None, ISODate, ISOYearMonth, ISODateTime, NumericDate, DayMonthNameYear, CompactYMD };

    struct Guess {
        Kind kind = Kind::Number;
        DateForm dateForm = DateForm::None;  // for a date column
        int64_t looked = 0;   // non-missing cells the vote looked at
        int64_t against = 0;  // of those, cells that do not read as the kind
    };

    // Non-missing cells the vote looks at, at most.
    static constexpr size_t kSampleCells = 100;
    // The share of those a kind needs, in per cent.
    static constexpr int64_t kShareForAKind = 90;

    static bool isMissingMarker(std::string_view cell);
    // A plain number: digits with an optional sign, point, exponent and
    // thousands groups ("1,234.5", or "1.234,5" and "12.345.678" the other
    // way round), or an amount as the number columns read it ("$1,234.50",
    // "-$5", "(5)"); never a formula.
    static bool isPlainNumber(std::string_view cell);
    // The common date form the cell is written in, None for no date.
    static DateForm dateFormOf(std::string_view cell);

    // The non-missing cells the vote looks at: all of them up to
    // kSampleCells, else kSampleCells taken at even steps over the whole
    // column, so that its head alone never decides. A column of more than
    // kCountedSampleRows rows is not counted first: its steps are over the
    // rows, each taking the first present cell from there.
    static constexpr int64_t kCountedSampleRows = 100'000;
    static std::vector<std::string_view> sampleOf(const std::vector<std::string_view>& cells);
    // The same of `count` cells given one by one (the views must outlive the sample).
    static std::vector<std::string_view> sampleOf(int64_t count, const std::function<std::string_view(int64_t)>& cellAt);
    // The kind of a column from its cells in row order (its sample is looked at).
    static Guess fromCells(const std::vector<std::string_view>& cells);
    static Guess fromCells(const std::vector<std::string>& cells);

    // Whether a cell reads as the guessed kind (missing markers do).
    static bool readsAs(const Guess& guess, std::string_view cell);
    // "number", "date" or "text".
    static const char* nameOf(Kind kind);
};
