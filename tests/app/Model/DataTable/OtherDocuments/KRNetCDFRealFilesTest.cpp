// Real netCDF files (tests/data/real/netcdf) read against the values a
// trusted reader wrote beside them once: every numeric column of one
// dimension, masked where that reader masks and equal where it reads.
#include <gtest/gtest.h>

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

}  // namespace
