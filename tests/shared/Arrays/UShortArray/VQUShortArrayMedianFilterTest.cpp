#include "shared/Arrays/UShortArray/VQUShortArrayMedianFilter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using Pixel = unsigned short;

VQMutableUShortArray image(std::vector<Pixel> values, long m, long n, long o = 1) {
    VQMutableUShortArray a(m, n, o);
    for (long i = 0; i < a.Length(); ++i) a(i) = values[size_t(i)];
    return a;
}

std::vector<Pixel> values(const VQUShortArray& a) {
    return std::vector<Pixel>(a.Pointer(), a.Pointer() + a.Length());
}

// A progress object that records what it is told and aborts when asked to.
struct Recorder : VQProgress {
    bool abort = false;
    std::vector<float> reports;
    int asked = 0;
    bool userHasAborted() override {
        ++asked;
        return abort;
    }
    void updatePercentage(float f) override { reports.push_back(f); }
};

// The input and scipy's filtered output of a fixture (see make_median.py).
struct Reference {
    long m = 0, n = 0, o = 0;
    VQMutableUShortArray input, filtered;
};

Reference reference(const char* name) {
    Reference r;
    std::ifstream f(ambrel_test::dataDir() / "median" / name);
    f >> r.m >> r.n >> r.o;
    if (!f || r.m < 1 || r.n < 1 || r.o < 1) return r;
    r.input = VQMutableUShortArray(r.m, r.n, r.o);
    r.filtered = VQMutableUShortArray(r.m, r.n, r.o);
    for (long i = 0; i < r.input.Length(); ++i) f >> r.input(i);
    for (long i = 0; i < r.filtered.Length(); ++i) f >> r.filtered(i);
    if (!f) r.m = 0;
    return r;
}

}  // namespace

TEST(VQUShortArrayMedianFilter, ImageInteriorMatchesTheReference) {
    const Reference r = reference("image.txt");
    ASSERT_GT(r.m, 2) << "tests/data/median/image.txt is missing or damaged";
    VQMutableUShortArray out(r.m, r.n, 1);
    VQProgressCPP progress;
    ASSERT_TRUE(MedianFilter(r.input, out, progress));
    for (long j = 1; j < r.n - 1; ++j)
        for (long i = 1; i < r.m - 1; ++i) ASSERT_EQ(out(i, j), r.filtered(i, j)) << i << "," << j;
}

TEST(VQUShortArrayMedianFilter, StackInteriorMatchesTheReference) {
    const Reference r = reference("stack.txt");
    ASSERT_GT(r.o, 2) << "tests/data/median/stack.txt is missing or damaged";
    VQMutableUShortArray out(r.m, r.n, r.o);
    VQProgressCPP progress;
    ASSERT_TRUE(MedianFilter(r.input, out, progress));
    for (long k = 1; k < r.o - 1; ++k)
        for (long j = 1; j < r.n - 1; ++j)
            for (long i = 1; i < r.m - 1; ++i) ASSERT_EQ(out(i, j, k), r.filtered(i, j, k)) << i << "," << j << "," << k;
}

TEST(VQUShortArrayMedianFilter, BorderWindowsAndTheirRules) {
    VQProgressCPP progress;
    // Four corners with one window of four: the upper middle value.
    VQMutableUShortArray out(2, 2, 1);
    ASSERT_TRUE(MedianFilter(image({10, 20, 30, 40}, 2, 2), out, progress));
    EXPECT_EQ(values(out), (std::vector<Pixel>{30, 30, 30, 30}));
    // Unsigned order: 40000 sorts above the small values.
    ASSERT_TRUE(MedianFilter(image({40000, 1, 2, 3}, 2, 2), out, progress));
    EXPECT_EQ(out(0), 3);
    // A single bright pixel disappears, in the middle too.
    std::vector<Pixel> spot(9, 0);
    spot[4] = 65535;
    VQMutableUShortArray out3(3, 3, 1);
    ASSERT_TRUE(MedianFilter2D(image(spot, 3, 3), out3, progress));
    EXPECT_EQ(values(out3), std::vector<Pixel>(9, 0));
    // Edge windows of six on a 3 x 2 image: position 3 of the sorted six.
    VQMutableUShortArray out32(3, 2, 1);
    ASSERT_TRUE(MedianFilter(image({6, 1, 5, 2, 4, 3}, 3, 2), out32, progress));
    EXPECT_EQ(out32(1), 4);  // all six values: 1 2 3 [4] 5 6
    EXPECT_EQ(out32(0), 4);  // 6 1 2 4: 1 2 [4] 6

    // 2 x 2 x 2: every window is all eight values, (3 + 4) / 2 rounded down.
    std::vector<Pixel> eight{0, 1, 2, 3, 4, 5, 6, 7};
    VQMutableUShortArray cube(2, 2, 2);
    ASSERT_TRUE(MedianFilter(image(eight, 2, 2, 2), cube, progress));
    EXPECT_EQ(values(cube), std::vector<Pixel>(8, 3));
    // A face window of a 3 x 3 x 2 stack holds 18 values: the mean of the
    // 9th and 10th, here of 65535 and 65534 (no overflow in the sum).
    std::vector<Pixel> high(18);
    for (size_t i = 0; i < 18; ++i) high[i] = Pixel(65535 - i);
    VQMutableUShortArray slab(3, 3, 2);
    ASSERT_TRUE(MedianFilter3D(image(high, 3, 3, 2), slab, progress));
    EXPECT_EQ(slab(1, 1, 0), (65527 + 65526) / 2);
}

TEST(VQUShortArrayMedianFilter, UnsuitableShapesLeaveTheOutputAlone) {
    VQProgressCPP progress;
    const struct {
        const char* name;
        VQMutableUShortArray in, out;
        bool (*filter)(const VQUShortArray&, VQMutableUShortArray&, VQProgressCPP&);
    } cases[] = {
        {"1 x 5", VQMutableUShortArray(1, 5, 1), VQMutableUShortArray(1, 5, 1), MedianFilter},
        {"sizes differ", VQMutableUShortArray(4, 4, 1), VQMutableUShortArray(4, 5, 1), MedianFilter},
        {"2D of a stack", VQMutableUShortArray(4, 4, 2), VQMutableUShortArray(4, 4, 2), MedianFilter2D},
        {"3D of an image", VQMutableUShortArray(4, 4, 1), VQMutableUShortArray(4, 4, 1), MedianFilter3D},
        {"2D into a smaller output", VQMutableUShortArray(4, 4, 1), VQMutableUShortArray(2, 2, 1), MedianFilter2D},
        {"3D into a smaller output", VQMutableUShortArray(4, 4, 3), VQMutableUShortArray(4, 4, 2), MedianFilter3D},
        {"empty", VQMutableUShortArray(), VQMutableUShortArray(), MedianFilter},
    };
    for (const auto& c : cases) {
        c.in.Fill(9);
        c.out.Fill(7);
        VQMutableUShortArray out = c.out;
        EXPECT_FALSE(c.filter(c.in, out, progress)) << c.name;
        for (long i = 0; i < out.Length(); ++i) ASSERT_EQ(out(i), 7) << c.name;
    }
}

TEST(VQUShortArrayMedianFilter, FilteringInPlaceReadsTheOriginal) {
    const Reference r = reference("image.txt");
    ASSERT_GT(r.m, 2);
    VQMutableUShortArray expected(r.m, r.n, 1), same = r.input.Copy();
    VQProgressCPP progress;
    ASSERT_TRUE(MedianFilter(r.input, expected, progress));
    ASSERT_TRUE(MedianFilter(same, same, progress));
    EXPECT_EQ(values(same), values(expected));
}

TEST(VQUShortArrayMedianFilter, ProgressAndAbort) {
    // 600 x 400 slices: one report per inner slice; the abort stops before slice 1.
    auto recorder = std::make_shared<Recorder>();
    recorder->abort = true;
    VQProgressCPP progress(recorder);
    VQMutableUShortArray in(600, 400, 4), out(600, 400, 4);
    in.Fill(5);
    out.Fill(1);
    EXPECT_FALSE(MedianFilter(in, out, progress));
    EXPECT_EQ(recorder->reports, (std::vector<float>{0.25f}));
    EXPECT_EQ(out(0, 0, 0), 5);  // the first slice was written
    EXPECT_EQ(out(0, 0, 1), 1);  // slice 1 was not
    EXPECT_EQ(out(0, 0, 3), 1);

    recorder->abort = false;
    recorder->reports.clear();
    EXPECT_TRUE(MedianFilter(in, out, progress));
    EXPECT_EQ(recorder->reports, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(out(0, 0, 3), 5);

    // Small slices report once per 2,000 slices: never in a stack of 5.
    auto quiet = std::make_shared<Recorder>();
    quiet->abort = true;
    VQProgressCPP small(quiet);
    VQMutableUShortArray in10(10, 10, 5), out10(10, 10, 5);
    in10.Fill(2);
    EXPECT_TRUE(MedianFilter3D(in10, out10, small));
    EXPECT_EQ(quiet->asked, 0);
    EXPECT_TRUE(quiet->reports.empty());
}
