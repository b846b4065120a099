// Real netCDF files (tests/data/real/netcdf) read against the values a
// trusted reader wrote beside them once: every numeric column of one
// dimension, masked where that reader masks and equal where it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"
#include "tests/support/TestSupport.h"

namespace {

struct ExpectedColumn {
    std::string header;
    std::vector<std::optional<double>> values;  // none where masked
};

std::vector<ExpectedColumn> expectedOf(const std::filesystem::path& file) {
    std::vector<ExpectedColumn> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::istringstream cells(line);
        ExpectedColumn column;
        std::getline(cells, column.header, '\t');
        for (std::string cell; std::getline(cells, cell, '\t');) {
            if (cell == "missing") {
                column.values.push_back(std::nullopt);
                continue;
            }
            double v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            column.values.push_back(v);
        }
        out.push_back(std::move(column));
    }
    return out;
}

TEST(NetCDFRealFiles, ColumnsMatchTheTrustedReader) {
    const auto folder = ambrel_test::dataDir() / "real" / "netcdf";
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().extension() != ".nc") continue;
        ++files;
        SCOPED_TRACE(item.path().filename().string());
        auto result = KRConvertNetCDFDocument(item.path().string());
        ASSERT_TRUE(result);
        auto expected = expectedOf(std::filesystem::path(item.path()).replace_extension(".expected"));
        ASSERT_FALSE(expected.empty());
        for (const auto& column : expected) {
            SCOPED_TRACE(column.header);
            // The variable's own column (a long form may repeat a dimension's name before it).
            size_t i = 0;
            auto length = [&](size_t at) {
                const auto* n = std::get_if<KRImportedColumns::Numbers>(&result->columns[at]);
                return n ? n->size() : size_t(0);
            };
            while (i < result->headers.size() && (result->headers[i] != column.header || length(i) != column.values.size()))
                ++i;
            ASSERT_LT(i, result->headers.size());
            const auto& numbers = std::get<KRImportedColumns::Numbers>(result->columns[i]);
            for (size_t k = 0; k < numbers.size(); ++k) {
                EXPECT_EQ(result->masks[i][k], column.values[k] ? 1 : 0) << k;
                if (column.values[k]) {
                    EXPECT_NEAR(numbers[k], *column.values[k], 1e-12 * std::fabs(*column.values[k])) << k;
                }
            }
        }
    }
    EXPECT_GE(files, 3);
}

// SciPy's example_3_maskedvals.nc, against its values as ncdump prints them
// (checked by hand): var7_2d(dim1, dim2), whose dimensions have no
// coordinate variables, in long form with the positions along each
// dimension, its fill value 1 masked; var6_char(dim1), one text "abc".
TEST(NetCDFRealFiles, AGridWithoutCoordinatesAndASingleText) {
    auto result = KRConvertNetCDFDocument((ambrel_test::dataDir() / "real" / "netcdf" / "example_3_maskedvals.nc").string());
    ASSERT_TRUE(result);
    const auto at = [&](const std::string& header) {
        const auto found = std::find(result->headers.rbegin(), result->headers.rend(), header);
        return found == result->headers.rend() ? size_t(-1) : size_t(result->headers.rend() - found - 1);
    };
    const size_t grid = at("var7_2d"), text = at("var6_char");
    ASSERT_NE(grid, size_t(-1));
    ASSERT_NE(text, size_t(-1));
    EXPECT_EQ(std::get<KRImportedColumns::Texts>(result->columns[text]), std::vector<std::string>{"abc"});
    // var7_2d = _, 2, 3, 4, 5, _ with dim2 varying fastest.
    ASSERT_GE(grid, 2u);
    EXPECT_EQ(result->headers[grid - 2], "dim2");
    EXPECT_EQ(result->headers[grid - 1], "dim1");
    using Numbers = KRImportedColumns::Numbers;
    EXPECT_EQ(std::get<Numbers>(result->columns[grid - 2]), (Numbers{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(std::get<Numbers>(result->columns[grid - 1]), (Numbers{0, 0, 1, 1, 2, 2}));
    const Numbers& values = std::get<Numbers>(result->columns[grid]);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(result->masks[grid], (std::vector<uint8_t>{0, 1, 1, 1, 1, 0}));
    for (size_t k = 1; k < 5; ++k) EXPECT_EQ(values[k], double(k + 1)) << k;
}

}  // namespace
