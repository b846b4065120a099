#pragma once
// Helpers of the box plot tests: sorted samples as arrays, group statistics
// of a plain list (rows = positions), and the R fixture of tests/data/box.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Box/KRBoxStatistics.h"
#include "tests/support/TestSupport.h"

namespace box_test {

inline DoubleArray arrayOf(const std::vector<double>& v) {
    MutableDoubleArray a(long(v.size()), 1, 1);
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// Statistics of values given ascending, row i for value i.
inline KRBoxGroupStatistics statisticsOf(const std::vector<double>& sorted) {
    std::vector<int32_t> rows(sorted.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int32_t(i);
    return KRComputeBoxStatistics(arrayOf(sorted), rows);
}

// The lines "name: v1 v2 ..." of tests/data/box/statistics.txt.
inline const std::map<std::string, std::vector<double>>& rFixture() {
    static const auto entries = [] {
        std::map<std::string, std::vector<double>> out;
        std::ifstream in(ambrel_test::dataDir() / "box" / "statistics.txt");
        EXPECT_TRUE(in.good());
        for (std::string line; std::getline(in, line);) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::vector<double>& values = out[line.substr(0, colon)];
            std::istringstream numbers(line.substr(colon + 1));
            for (std::string word; numbers >> word;) {
                double v = NAN;
                std::from_chars(word.data(), word.data() + word.size(), v);
                values.push_back(v);
            }
        }
        return out;
    }();
    return entries;
}
inline const std::vector<double>& rEntry(const std::string& name) {
    static const std::vector<double> none;
    auto it = rFixture().find(name);
    EXPECT_NE(it, rFixture().end()) << name;
    return it == rFixture().end() ? none : it->second;
}

}  // namespace box_test
