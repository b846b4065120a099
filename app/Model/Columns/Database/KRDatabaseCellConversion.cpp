/*
 * Turns fetched texts into doubles with a flag for each row. The numbers and dates methods read
 * each text on its own, so one unreadable text costs only its own row, and then deal with unread
 * rows at the end. Dates are parsed by a small cursor that moves forward through the text and are
 * counted in days by plain calendar arithmetic, without the C library's time zone functions.
 */
#include "app/Model/Columns/Database/KRDatabaseCellConversion.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const double kMissing = std::numeric_limits<double>::quiet_NaN();

// A C-locale reader: strtod_l follows the C library's rules exactly.
locale_t cLocale() {
    static locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return c;
}

struct Cursor {
    std::string_view text;
    size_t at = 0;
    bool done() const { return at >= text.size(); }
    void skipSpaces() {
        while (!done() && text[at] == ' ') ++at;
    }
    bool take(char c) {
        if (done() || text[at] != c) return false;
        ++at;
        return true;
    }
    // Reads at most the given count of digits and gives none if there is no digit. The largest
    // limit used is 9, and 999999999 still fits an int.
    std::optional<int> digits(size_t most) {
        size_t start = at;
        int value = 0;
        while (!done() && at - start < most && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        if (at == start) return std::nullopt;
        return value;
    }
};

// Counts days from 1970-01-01 with years that start in March, which puts the leap day last. For
// 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
// is 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: January of year 0 gives
    // y = -1, era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

std::optional<double> KRDatabaseCellConversion::numberPrefix(std::string_view text) {
    const std::string copy(text);  // strtod needs an ended text
    char* end = nullptr;
    const double value = ::strtod_l(copy.c_str(), &end, cLocale());
    // An unmoved end means nothing was read: "12abc" gives 12, "abc" gives none.
    if (end == copy.c_str()) return std::nullopt;
    return value;
}

std::optional<double> KRDatabaseCellConversion::dateTime(std::string_view text) {
    Cursor c{text};
    c.skipSpaces();
    const size_t yearStart = c.at;
    auto year = c.digits(9);
    if (!year) return std::nullopt;
    // The number of digits decides, not the value: "7" becomes 2007 and "99" 1999, but "007" stays
    // year 7. This precedes validDate, which needs the full year for its leap-year test.
    if (c.at - yearStart <= 2) *year += *year < 50 ? 2000 : 1900;
    if (!c.take('-')) return std::nullopt;
    auto month = c.digits(2);
    if (!month || !c.take('-')) return std::nullopt;
    auto day = c.digits(2);
    if (!day || !validDate(*year, *month, *day)) return std::nullopt;
    c.skipSpaces();
    auto hours = c.digits(2);
    if (!hours || *hours > 23 || !c.take(':')) return std::nullopt;
    auto minutes = c.digits(2);
    if (!minutes || *minutes > 59) return std::nullopt;
    int seconds = 0;
    if (c.take(':')) {
        auto s = c.digits(2);
        if (!s || *s > 59) return std::nullopt;
        seconds = *s;
    }
    c.skipSpaces();
    // Leftover text rejects the whole value, which is how "10:30:15.5" fails.
    if (!c.done()) return std::nullopt;
    const int64_t days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    return static_cast<double>(days * 86400 + *hours * 3600 + *minutes * 60 + seconds);
}

KRDatabaseCells KRDatabaseCellConversion::numbers(const std::vector<std::string>& texts) {
    KRDatabaseCells cells;
    for (const auto& text : texts) {
        auto value = numberPrefix(text);
        cells.values.push_back(value.value_or(kMissing));
        cells.flags.push_back(value ? 1 : 0);
    }
    // Only the tail is cut; gaps inside stay so that rows keep their places. "5", "x", "7", ""
    // leaves 5, NaN, 7 and a row count of 3.
    while (!cells.flags.empty() && cells.flags.back() == 0) {
        cells.flags.pop_back();
        cells.values.pop_back();
    }
    cells.rows = static_cast<int64_t>(cells.values.size());
    return cells;
}

KRDatabaseCells KRDatabaseCellConversion::dates(const std::vector<std::string>& texts) {
    KRDatabaseCells cells;
    for (const auto& text : texts) {
        auto value = dateTime(text);
        const bool finite = value && std::isfinite(*value);
        cells.values.push_back(finite ? *value : kMissing);
        cells.flags.push_back(finite ? 1 : 0);
    }
    cells.rows = static_cast<int64_t>(cells.values.size());
    while (cells.rows > 0 && cells.flags[static_cast<size_t>(cells.rows - 1)] == 0) --cells.rows;
    return cells;
}
