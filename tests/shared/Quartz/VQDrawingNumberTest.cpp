// The numbers of drawings' texts (SVG coordinates among them) are "%g": the
// short path for ordinary coordinates writes what the general formatter does,
// rounding, trailing zeros, decades and signs included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

std::vector<double> numbersToWrite() {
    // 12345.25, 12345.75 and 1234.375 are exact ties of the sixth digit (even, odd, odd).
    std::vector<double> v = {0,
                             -0.0,
                             1,
                             -1,
                             0.5,
                             12345.25,
                             12345.75,
                             1234.375,
                             -1234.375,
                             99999.95,
                             99999.949999,
                             9.999995,
                             9.9999949,
                             0.0001,
                             0.00009999999,
                             1e-4,
                             1e5,
                             99999.9999,
                             123.4565,
                             0.1,
                             0.3,
                             1.0 / 3,
                             2.0 / 3,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             4.9e-324};
    // Each decade's edges, a unit in the last place either side.
    for (double p = 1e-5; p < 1e6; p *= 10)
        for (double q : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e9)}) v.push_back(q), v.push_back(-q);
    // Halves of the sixth digit, as exact as doubles hold them, and next to them.
    for (int e = -4; e <= 4; ++e)
        for (long k = 100000; k < 1000000; k += 7919) {
            const double half = (double(k) + 0.5) * std::pow(10.0, e - 5);
            for (double q : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)})
                v.push_back(q), v.push_back(-q);
        }
    // Pixel coordinates as floats less doubles, and spread over many decades.
    uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < 200'000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const double unit = double(state >> 11) / double(uint64_t(1) << 53);
        v.push_back(double(float(unit * 800)) - 3.5);
        v.push_back((unit - 0.5) * std::pow(10.0, double(i % 14) - 6));
    }
    return v;
}

}  // namespace

TEST(VQDrawingNumber, WritesWhatTheGeneralFormatWrites) {
    long wrong = 0;
    std::string firstWrong;
    for (double v : numbersToWrite()) {
        const std::string want = VQTextG(v, 6);
        std::string appended = "x=";
        VQAppendDrawingNumber(appended, v);
        if (VQDrawingNumber(v) != want || appended != "x=" + want) {
            if (!wrong) firstWrong = want + " written as " + VQDrawingNumber(v);
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << firstWrong;
}
