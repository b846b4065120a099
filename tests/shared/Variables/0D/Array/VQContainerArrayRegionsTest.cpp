/*
 * Checks the operations that cut, thin, turn, permute and slice a VQContainerArray. The sources
 * come from numbered(), whose values spell out their own position, so a single element read
 * through at() shows which source element landed there. The tests also pin which element types
 * each operation handles, and whether the others give back the same container, an empty one or a
 * null pointer. Reported messages are part of the result: expectMessages and expectNoMessage cover
 * what was reported since the previous check, so their place between the calls matters.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "platform/PropertyList/KeyedArchive.h"

#include "shared/Variables/0D/Array/VQArrayElementDispatch.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class VQContainerArrayRegionsTest : public plane_test::PlaneTest {};

// An m x n x o array of type C whose element (i, j, k) is 100·k + 10·j + i.
template <class C>
VQContainerArray::Ptr numbered(int64_t m, int64_t n, int64_t o = 1) {
    // The first index varies fastest in storage, so element (i, j, k) sits at i + m·j + m·n·k. In
    // a 3 x 3 x 3 array, (2, 2, 2) is index 26 and holds 222.
    auto a = C::createArrayOfSizeMNO(m, n, o);
    using T = typename C::ElementType;
    for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < m; ++i)
                a->setValueAtIndex(static_cast<T>(100 * k + 10 * j + i), static_cast<uint64_t>(i + m * j + m * n * k));
    return VQContainerArray::createWithArray(a);
}

// Builds the index lists for the extractSubset calls; an empty v gives a list of length zero,
// which those calls treat differently from a null list.
std::shared_ptr<VQIntArrayContainer> list(std::vector<int> v) {
    auto a = VQIntArrayContainer::createArrayOfLength(static_cast<int64_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

// The indices must lie inside c, because the number is dereferenced straight away.
double at(const VQContainerArray::Ptr& c, uint64_t i, uint64_t j, uint64_t k = 0) {
    return c->numberAtIJK(i, j, k)->doubleValue();
}

void expectShape(const VQContainerArray::Ptr& c, int64_t m, int64_t n, int64_t o = 1) {
    // A fatal assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m(), m);
    EXPECT_EQ(c->n(), n);
    EXPECT_EQ(c->o(), o);
}

TEST_F(VQContainerArrayRegionsTest, RegionsInEveryType) {
    for (auto c : {numbered<VQDoubleArrayContainer>(4, 5), numbered<VQShortArrayContainer>(4, 5),
                   numbered<VQIntArrayContainer>(4, 5), numbered<VQUCharArrayContainer>(4, 5)}) {
        SCOPED_TRACE(c->description());
        // A QXRange is a start and a length: rows 1 and 2, columns 0 to 2. Element (0, 0) of the
        // result is therefore source (1, 0) = 1, and (1, 2) is source (2, 2) = 22.
        auto r = c->regionIJ(QXRange(1, 2), QXRange(0, 3));
        expectShape(r, 2, 3);
        EXPECT_EQ(r->numbersArray()->elementType(), c->numbersArray()->elementType());
        EXPECT_EQ(at(r, 0, 0), 1);
        EXPECT_EQ(at(r, 1, 2), 22);
        EXPECT_FALSE(r->numbersArray()->isMutable());
    }
    // Rows 1 and 2, column 2, slices 1 and 2, so (1, 0, 1) of the result is source (2, 2, 2) =
    // 222.
    auto cube = numbered<VQUShortArrayContainer>(3, 3, 3)->regionIJK(QXRange(1, 2), QXRange(2, 1), QXRange(1, 2));
    expectShape(cube, 2, 1, 2);
    EXPECT_EQ(at(cube, 1, 0, 1), 222);
    expectNoMessage();

    // Short arrays have a region in two dimensions but not in three: the call reports and gives an
    // empty container of type double.
    auto shorts = numbered<VQShortArrayContainer>(3, 3, 3)->regionIJK(QXRange(0, 1), QXRange(0, 1), QXRange(0, 1));
    EXPECT_TRUE(shorts->isDouble() && shorts->isEmpty());
    expectMessages({"Missing conversion for regionI:J:"});
}

TEST_F(VQContainerArrayRegionsTest, Subsets) {
    auto c = numbered<VQFloatArrayContainer>(3, 2);
    // The list sets the order of the result. Row 0 comes from source row 2, so (0, 1) is 12, and
    // row 1 from source row 0, so (1, 1) is 10.
    auto rows = c->extractSubsetOfRows(list({2, 0}));
    expectShape(rows, 2, 2);
    EXPECT_EQ(at(rows, 0, 1), 12);
    EXPECT_EQ(at(rows, 1, 1), 10);
    // A repeated index repeats its column: the 3 x 2 source becomes 3 x 3, with source column 1 in
    // columns 0 and 1.
    auto cols = c->extractSubsetOfColumns(list({1, 1, 0}));
    expectShape(cols, 3, 3);
    EXPECT_EQ(at(cols, 2, 0), 12);
    auto both = c->extractSubsetOfRowsColumns(list({1}), list({1, 0}));
    expectShape(both, 1, 2);
    EXPECT_EQ(at(both, 0, 0), 11);
    // An empty list is a valid request for nothing and stays silent.
    EXPECT_TRUE(c->extractSubsetOfRows(list({}))->isEmpty());
    EXPECT_TRUE(c->extractSubsetOfRowsColumns(list({0}), list({}))->isEmpty());
    expectNoMessage();

    // A null list is reported, and the container itself comes back rather than a copy.
    EXPECT_EQ(c->extractSubsetOfRows(nullptr).get(), c.get());
    EXPECT_EQ(c->extractSubsetOfColumns(nullptr).get(), c.get());
    EXPECT_EQ(c->extractSubsetOfRowsColumns(list({0}), nullptr).get(), c.get());
    expectMessages({"extractSubsetOfRows is nil", "extractSubsetOfColumns is nil", "extractSubsetOfRows:columns: is nil"});

    // The source has rows 0 to 2, so index 3 is just past the end.
    EXPECT_TRUE(c->extractSubsetOfRows(list({3}))->isEmpty());
    EXPECT_FALSE(plane_test::messages().empty());  // the library reports the index
    // The message text was not compared, so it has to be cleared here or expectNoMessage below
    // would see it.
    VQMessageCenter::resetForTesting();

    auto cube = numbered<VQCharacterArrayContainer>(2, 2, 3);
    // Here a null list means the whole dimension and is not reported, unlike in the
    // two-dimensional calls. Slice 1 holds values up to 111, which fit a signed 8-bit element,
    // whereas slice 2 would reach 211.
    auto slice = cube->extractSubsetOfRowsColumnsSlices(nullptr, nullptr, list({1}));
    expectShape(slice, 2, 2, 1);
    EXPECT_EQ(at(slice, 1, 1), 111);
    EXPECT_EQ(cube->extractSubsetOfRowsColumnsSlices(nullptr, nullptr, nullptr).get(), cube.get());
    EXPECT_TRUE(cube->extractSubsetOfRowsColumnsSlices(list({}), nullptr, nullptr)->isEmpty());
    expectNoMessage();

    // A container with no array (an archive of an unknown type).
    platform::KeyedArchiver coder;
    coder.encodeString("Type", "Quad");
    auto none = VQContainerArray::initWithCoder(platform::KeyedUnarchiver(coder.root()));
    EXPECT_TRUE(none->extractSubsetOfRows(list({0}))->isEmpty());
    EXPECT_TRUE(none->extractSubsetOfRowsColumns(list({0}), list({0}))->isEmpty());
    EXPECT_TRUE(none->regionIJ(QXRange(0, 1), QXRange(0, 1))->isEmpty());
    // The slice call answers with a null pointer, where the calls above give an empty container.
    EXPECT_FALSE(none->sliceAtKGrid(0));
    expectMessages({"extractSubsetOfRows:", "extractSubsetOfRows:columns:", "Missing conversion for regionI:J:",
                    "Not implemented for this type"});
}

TEST_F(VQContainerArrayRegionsTest, ThinnedGrids) {
    auto c = numbered<VQIntArrayContainer>(5, 4);
    // The arguments are start and step for the rows, then for the columns: rows 0, 2, 4 and
    // columns 1, 3 of the 5 x 4 source.
    auto s = c->sparsify(0, 2, 1, 2);
    expectShape(s, 3, 2);
    const double expected[3][2] = {{10, 30}, {12, 32}, {14, 34}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(at(s, i, j), expected[i][j]);
    // A step of zero, a start just past the last row and a negative start each give an empty
    // container without a message.
    for (auto bad : {c->sparsify(0, 0, 0, 1), c->sparsify(5, 1, 0, 1), c->sparsify(-1, 1, 0, 1)})
        EXPECT_TRUE(bad->isEmpty());
    expectNoMessage();

    // With six arguments each dimension has start, step and last index. Rows 1 and 3 (5 would pass
    // the limit 4) and columns 0 and 3 remain, so (1, 1) is source (3, 3) = 33.
    auto six = c->sparsify(1, 2, 4, 0, 3, 3);
    expectShape(six, 2, 2);
    EXPECT_EQ(at(six, 1, 1), 33);
    auto whole = c->sparsify(0, 1, 4, 0, 1, 3);
    EXPECT_EQ(whole->numbersArray()->rawBytes(), c->numbersArray()->rawBytes());
}

TEST_F(VQContainerArrayRegionsTest, TransposeAndOrientation) {
    auto d = numbered<VQDoubleArrayContainer>(2, 3);
    auto t = d->transpose();
    expectShape(t, 3, 2);
    EXPECT_EQ(at(t, 2, 1), 21);
    // Unsigned short has no transpose: the container itself comes back, and one call leaves two
    // messages.
    auto u = numbered<VQUShortArrayContainer>(2, 3);
    EXPECT_EQ(u->transpose().get(), u.get());
    expectMessages({"Not finished with array transpose for unsigned short", "Not finished with array transpose"});

    // Code 1 hands back the same container, while code 5 makes a new one with equal contents.
    EXPECT_EQ(u->transformWithType(1).get(), u.get());
    auto same = u->transformWithType(5);
    EXPECT_NE(same.get(), u.get());
    EXPECT_TRUE(same->isEqualTo(*u));
    // The source is 2 x 3, and at00 tells which of its corners moves to (0, 0): 1 is source (1,
    // 0), 20 is (0, 2) and 21 is (1, 2). Codes 2, 4, 9 and 13 swap the dimensions to 3 x 2; 3, 6
    // and 7 keep them.
    struct Case {
        int code;
        int64_t m, n;
        double at00;  // element (0, 0) of the result
    } cases[] = {{2, 3, 2, 20}, {3, 2, 3, 21}, {4, 3, 2, 1}, {6, 2, 3, 1}, {7, 2, 3, 20}, {9, 3, 2, 21}, {13, 3, 2, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (auto source : {u, numbered<VQFloatArrayContainer>(2, 3), numbered<VQUCharArrayContainer>(2, 3), d}) {
            auto r = source->transformWithType(c.code);
            expectShape(r, c.m, c.n);
            EXPECT_EQ(at(r, 0, 0), c.at00);
        }
    }
    expectNoMessage();
    // Short arrays are not turned; they come back as they are, with a message.
    auto s = numbered<VQShortArrayContainer>(2, 3);
    EXPECT_EQ(s->transformWithType(2).get(), s.get());
    expectMessages({"Not finished"});
}

TEST_F(VQContainerArrayRegionsTest, Permutations) {
    auto u = numbered<VQUShortArrayContainer>(2, 3, 4);
    // Element (i, j, k) moves to (i, k, j) here and to (k, m-1-i, j) in permuteReflectJKI. Source
    // (0, 2, 3) = 320 ends up at (0, 3, 2) and at (3, 1, 2).
    auto ikj = u->permuteIKJ();
    expectShape(ikj, 2, 4, 3);
    auto jki = u->permuteReflectJKI();
    expectShape(jki, 4, 2, 3);
    for (uint64_t i = 0; i < 2; ++i)
        for (uint64_t j = 0; j < 3; ++j)
            for (uint64_t k = 0; k < 4; ++k) {
                EXPECT_EQ(at(ikj, i, k, j), at(u, i, j, k));
                EXPECT_EQ(at(jki, k, 1 - i, j), at(u, i, j, k));
            }
    // Large enough to be split among threads: every element in its place.
    const long m = 8, n = 40000, o = 8;
    auto big = VQUShortArrayContainer::createArrayOfSizeMNO(m, n, o);
    unsigned short* b = big->mutableUShortPointer();
    // The cast keeps the product modulo 65536. As 7919 is odd, any 65536 consecutive elements
    // differ, so a shifted element shows up. The product reaches about 20 billion, so long must be
    // wider than 32 bits.
    for (long q = 0; q < m * n * o; ++q) b[q] = static_cast<unsigned short>(q * 7919);
    // The containers are temporaries; these two variables keep the permuted arrays alive for the
    // raw pointers below.
    auto bigIKJ = VQContainerArray::createWithArray(big)->permuteIKJ()->unsignedShortNumbers();
    auto bigJKI = VQContainerArray::createWithArray(big)->permuteReflectJKI()->unsignedShortNumbers();
    const unsigned short* r1 = bigIKJ->constPointer();
    const unsigned short* r2 = bigJKI->constPointer();
    // Mismatches are counted, so a failure prints one number instead of a line for each of
    // 2,560,000 elements.
    long wrong = 0;
    for (long k = 0; k < o; ++k)
        for (long j = 0; j < n; ++j)
            for (long i = 0; i < m; ++i) {
                const unsigned short v = b[i + m * j + m * n * k];
                // For (1, 2, 3) the value from index 960017 is expected at 1 + 24 + 128 = 153 here
                // and at 3 + 48 + 128 = 179 below.
                wrong += r1[i + m * k + m * o * j] != v;               // (i, k, j) of m x o x n
                wrong += r2[k + o * (m - 1 - i) + o * m * j] != v;     // (k, m-1-i, j) of o x m x n
            }
    EXPECT_EQ(wrong, 0);

    // Float arrays are not permuted; both calls return the container itself, without a message.
    auto f = numbered<VQFloatArrayContainer>(2, 3, 4);
    EXPECT_EQ(f->permuteIKJ().get(), f.get());
    EXPECT_EQ(f->permuteReflectJKI().get(), f.get());
    expectNoMessage();
}

TEST_F(VQContainerArrayRegionsTest, SlicesAtGridPositions) {
    auto d = numbered<VQDoubleArrayContainer>(4, 4, 3);
    // A position this close to a plane counts as that plane. Interpolating would give about 223 -
    // 1e-8, and the exact comparison would fail.
    auto k = d->sliceAtKGrid(1.9999999999);
    expectShape(k, 4, 4);
    EXPECT_EQ(at(k, 3, 2), 223);
    // Between planes the values are interpolated linearly: 0.75 · 11 + 0.25 · 111 = 36.
    auto half = d->sliceAtKGrid(0.25);
    EXPECT_DOUBLE_EQ(at(half, 1, 1), 36);
    // A slice across j has the size m x o, and its (2, 1) is source (2, 3, 1) = 132.
    auto j = d->sliceAtJGrid(3);
    expectShape(j, 4, 3);
    EXPECT_EQ(at(j, 2, 1), 132);

    // 11.5 rounds up, away from zero.
    auto u = VQUShortArrayContainer::createArrayOfSizeMNO(3, 1, 1);
    u->setValueAtIndex(0, 0);
    u->setValueAtIndex(10, 1);
    u->setValueAtIndex(13, 2);
    // Halfway between 10 and 13; the result keeps the unsigned short type, hence the rounding.
    auto i = VQContainerArray::createWithArray(u)->sliceAtIGrid(1.5);
    expectShape(i, 1, 1);
    EXPECT_TRUE(i->isUShort());
    EXPECT_EQ(at(i, 0, 0), 12);
    expectNoMessage();

    // A position below zero or NaN gives an empty container in silence, while one past the last
    // plane, as further down, is reported as well.
    EXPECT_TRUE(d->sliceAtIGrid(-0.5)->isEmpty());
    EXPECT_TRUE(d->sliceAtIGrid(std::numeric_limits<double>::quiet_NaN())->isEmpty());
    expectNoMessage();
    EXPECT_TRUE(numbered<VQUCharArrayContainer>(2, 2, 3)->sliceAtKGrid(2.5)->isEmpty());
    EXPECT_TRUE(d->sliceAtJGrid(3.5)->isEmpty());
    EXPECT_TRUE(VQContainerArray::createWithArray(u)->sliceAtIGrid(2.5)->isEmpty());
    expectMessages({"Out of bounds", "Out of bounds", "Out of bounds"});
    // An element type without slices gives a null pointer, not an empty container.
    EXPECT_FALSE(numbered<VQIntArrayContainer>(2, 2, 2)->sliceAtKGrid(0));
    expectMessages({"Not implemented for this type"});
}

}  // namespace
