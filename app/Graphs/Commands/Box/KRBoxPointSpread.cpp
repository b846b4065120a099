/*
 * Turns the values' drawn positions into sideways offsets in two passes: the first finds the
 * longest run of neighbours sharing a band, which fixes one spacing for the group, and the second
 * centres each run on zero.
 */
#include "app/Graphs/Commands/Box/KRBoxPointSpread.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<double> KRBoxPointOffsets(const std::vector<double>& positions, const std::vector<int32_t>& rows,
                                      double size, double across, bool linear) {
    const size_t n = positions.size();
    const double band = 1.4 * size;
    std::vector<double> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = std::floor(positions[i] / band);
    size_t longest = 1;
    for (size_t i = 0, run = 1; i + 1 < n; ++i) {
        run = b[i] == b[i + 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    // One spacing serves every run, so columns line up across bands. With size 10, a longest run
    // of 3 and across 30, 42 exceeds 30, so d drops from 14 to 10 and that run gets -10, 0 and 10.
    double d = band;
    if (linear && longest > 1 && across < band * double(longest)) d = across / double(longest);

    const bool withRows = rows.size() == n;
    std::vector<double> offsets(n, 0);
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && b[j] == b[i]) ++j;
        const size_t k = j - i;
        if (k > 1) {
            // Side by side in the order of their table rows, so a row keeps its place when values change.
            std::vector<size_t> order(k);
            std::iota(order.begin(), order.end(), i);
            if (withRows) std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return rows[x] < rows[y]; });
            for (size_t r = 0; r < k; ++r) offsets[order[r]] = -double(k - 1) * d / 2 + double(r) * d;
        }
        i = j;
    }
    return offsets;
}
