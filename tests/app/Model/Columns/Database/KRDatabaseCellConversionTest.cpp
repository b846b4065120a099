/*
 * Checks how lists of database texts become numbers and times, with a flag per row for whether the
 * text could be read.
 */
#include "app/Model/Columns/Database/KRDatabaseCellConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <clocale>

namespace {

TEST(KRDatabaseCellConversion, NumbersAreCLocalePrefixesAndTrailingMissingRowsGo) {
    // The tests run under a decimal-comma locale: the reading must not follow it.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Row 4 is empty yet stays, because the readable "nan?" follows it; only "abc" at the end
    // goes, leaving 6 of 7 rows.
    auto cells = KRDatabaseCellConversion::numbers({"12", " 3.5 kg", "word", "-1e3x", "", "nan?", "abc"});
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(cells.rows, 6);
    EXPECT_EQ(cells.values[0], 12);
    EXPECT_EQ(cells.values[1], 3.5);
    EXPECT_TRUE(std::isnan(cells.values[2]));
    EXPECT_EQ(cells.values[3], -1000);
    EXPECT_EQ(cells.flags, (std::vector<char>{1, 1, 0, 1, 0, 1}));  // "nan" is a number the C library reads
    EXPECT_EQ(KRDatabaseCellConversion::numbers({"x", ""}).rows, 0);
}

TEST(KRDatabaseCellConversion, DateTimesAndWhatIsNotOne) {
    // Times count as UTC seconds from 1970. Two-digit years split at 50: 49 means 2049, 50 means
    // 1950. Seconds may be left out, the time of day may not.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"2024-01-02 03:04:05", 1704164645},
        {"  1970-01-01 00:00:00  ", 0},
        {"2024-1-2 3:04", 1704164640},
        {"49-01-01 00:00:00", 2493072000},
        {"50-01-01 00:00:00", -631152000},
        {"2024-02-29 12:00:00", 1709208000},
        {"2023-02-29 12:00:00", std::nullopt},
        {"2024-01-02", std::nullopt},
        {"2024-01-02 03:04:05.5", std::nullopt},
        {"2024-01-02 24:00:00", std::nullopt},
        {"2024-01-02 03:60:00", std::nullopt},
        {"2024/01/02 03:04:05", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KRDatabaseCellConversion::dateTime(c.text), c.seconds) << c.text;
    // The last "bad" lowers rows to 3 but keeps its flag, so flags has four entries here.
    auto cells = KRDatabaseCellConversion::dates({"2024-01-02 03:04:05", "bad", "1970-01-01 00:00:01", "bad"});
    EXPECT_EQ(cells.rows, 3);
    EXPECT_EQ(cells.flags, (std::vector<char>{1, 0, 1, 0}));
}

}  // namespace
