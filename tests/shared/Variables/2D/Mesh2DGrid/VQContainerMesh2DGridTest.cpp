/*
 * Checks the grid container, which holds origin, steps and size of a plane grid, with an optional
 * mask and a window that records where it was cut from a larger grid. Helpers build masks and crop
 * boxes, and the tests follow a grid through description, cropping, thinning, scaling and two ways
 * of saving. Storage keeps only origin, steps and size, so mask and window are lost there. Refused
 * input gives null, an empty grid or a message depending on the case, and each message check
 * clears the list for the next.
 */
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"

#include <clocale>
#include <cstdio>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Grid = VQContainerMesh2DGrid;

class VQContainerMesh2DGridTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        // Reading a container back by its type name needs a registered reader; without this the
        // round trip through storage would find none for "Mesh2DGrid".
        Grid::registerReader();
    }
};

// `ones` holds flat indices, with k = i + j * m. Positions not listed are set to 0 explicitly and
// so lie outside the domain.
MutableCharacterArray maskOf(long m, long n, const std::vector<long>& ones) {
    MutableCharacterArray mask(m, n, 1);
    mask = 0;
    for (long k : ones) mask(k) = 1;
    return mask;
}

std::shared_ptr<VQContainerRegion2D> box(double x0, double x1, double y0, double y1) {
    return VQContainerRegion2D::createWithRegion(CreateBox2D(x0, x1, y0, y1));
}

TEST_F(VQContainerMesh2DGridTest, Descriptions) {
    struct Case {
        double dx, dy;
        const char* text;
    } cases[] = {
        {1, 1, "S = (0,0), h = 1/1, O = (0,0)"},
        {0.25, 0.25, "S = (3,2), h = 1/4, O = (0,0)"},
        {0.3, 0.3, "S = (3,2), h = 0.3, O = (0,0)"},
        {0.5, 0.25, " S = (3,2), (dx,dy) = (0.5,0.25), O = (0,0)"},
    };
    EXPECT_EQ(Grid::createEmpty()->description(), cases[0].text);
    EXPECT_TRUE(Grid::createEmpty()->isEmpty());
    EXPECT_TRUE(Grid::createEmpty()->isFinite());
    // Starts at 1 because the first entry is the text of the empty grid, checked above. The
    // leading blank in the last text is part of what is expected.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(Grid::createWithOriginStepXStepYMN({0, 0}, cases[k].dx, cases[k].dy, 3, 2)->description(),
                  cases[k].text);
}

TEST_F(VQContainerMesh2DGridTest, NamedParametersAndBoundingBox) {
    auto g = Grid::createWithOriginStepXStepYMN({1, 2}, 0.5, 1.0, 5, 3);
    EXPECT_EQ(VQAsNumber(g->returnParameter("Width"))->doubleValue(), 2.0);
    EXPECT_EQ(VQAsNumber(g->returnParameter("Number Of Y-Points"))->int64Value(), 3);
    // The parameter is a variant, and `std::get` throws if it holds something other than a
    // container. The cast then gives null if that container is no point.
    auto origin = std::dynamic_pointer_cast<VQContainerPoint2D>(
        std::get<std::shared_ptr<VQContainer>>(g->returnParameter("Origin")));
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->x(), 1.0);
    EXPECT_TRUE(VQIsNone(g->returnParameter("width")));
    VQMessageCenter::resetForTesting();

    // A single node has a box of zero width at the origin, not a box one step wide.
    const VQBoundingBox2D single = Grid::createWithOriginStepXStepYMN({3, 4}, 1, 1, 1, 1)->boundingBox2D();
    EXPECT_EQ(single.xmin, 3.0);
    EXPECT_EQ(single.xmax, 3.0);
    const VQBoundingBox2D negative = Grid::createWithOriginStepXStepYMN({0, 0}, -2, 1, 3, 1)->boundingBox2D();
    EXPECT_EQ(negative.xmax - negative.xmin, 2.0);
}

TEST_F(VQContainerMesh2DGridTest, CroppingTakesLinesWithinTheTolerance) {
    auto g = Grid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 10, 10);
    // No grid line lies between 0.2 and 0.8, and the answer is null rather than an empty grid.
    EXPECT_FALSE(g->cropWith2D(box(0.2, 0.8, 0, 5)));
    // The box takes columns 2 to 4 and rows 1 to 3. Its edges lie 5e-6 beyond column 2 and row 3,
    // which adds no further line.
    auto cut = g->cropWith2D(box(2 - 5e-6, 4, 1, 3 + 5e-6));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->m(), 3);
    EXPECT_EQ(cut->n(), 3);
    EXPECT_EQ(cut->xzero(), 2.0);
    // The origin moves to the first column kept, and `iMin` remembers which column of the larger
    // grid that was.
    EXPECT_EQ(cut->iMin(), 2);
    EXPECT_EQ(cut->jMin(), 1);
    auto whole = g->cropWith2D(box(-5, 50, -5, 50));
    EXPECT_EQ(whole->m(), 10);
    EXPECT_EQ(whole->iMin(), 0);
    EXPECT_FALSE(g->cropWith2D(nullptr));
}

TEST_F(VQContainerMesh2DGridTest, CroppingAMaskedGrid) {
    auto g = Grid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 4, 4);
    // The ones mark the nodes (0,0), (1,0), (0,1) and (1,1), a 2 by 2 block in the corner at the
    // origin.
    g->setMask(maskOf(4, 4, {0, 1, 4, 5}));
    // The box does contain grid lines, but every node there is masked, so the result is an empty
    // grid and not null.
    EXPECT_TRUE(g->cropWith2D(box(2, 3, 2, 3))->isEmpty());
    auto full = g->cropWith2D(box(0, 1, 0, 1));
    EXPECT_TRUE(full->domainIsDefined());  // kept even though all 1
    EXPECT_EQ(full->domain().numberOfPoints(), 4);
    // The mask is 3 by 3 on a 4 by 4 grid, so it is refused with a message, and the grid can still
    // give its cropping path afterwards.
    g->setMask(maskOf(3, 3, {}));
    expectMessages({"Internal error: Inconsistent domain size."});
    EXPECT_TRUE(g->domainCroppingPath());
    EXPECT_FALSE(Grid::createEmpty()->domainCroppingPath());
    EXPECT_EQ(Grid::createEmpty()->domain().m(), 0);
    expectMessages(
        {"Internal error: domain cropping path", "Internal error: Asking for a domain when no domain is defined.h"});
}

TEST_F(VQContainerMesh2DGridTest, SparsifyAndWindowSetting) {
    auto g = Grid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 10, 5);
    // Stride 2 from 0 to 9 takes columns 0, 2, 4, 6 and 8. The step grows to 2 to match, so the
    // kept nodes stay where they were.
    auto thin = g->sparsifyStartXStrideXEndXStartYStrideYEndY(0, 2, 9, 0, 1, 4);
    EXPECT_EQ(thin->m(), 5);
    EXPECT_EQ(thin->n(), 5);
    EXPECT_EQ(thin->dx(), 2.0);
    EXPECT_EQ(thin->iStride(), 2);
    EXPECT_TRUE(g->sparsifyStartXStrideXEndXStartYStrideYEndY(5, 1, 4, 0, 1, 4)->isEmpty());
    // The order is both minima, both strides, then the offset stride. The stride of 0 in i is
    // stored as 1.
    g->setMinIMinJStrideIStrideJOffsetStride(2, 3, 0, 5, 10);
    EXPECT_EQ((std::vector<int>{g->iMin(), g->iStride(), g->jMin(), g->jStride(), g->offsetStride()}),
              (std::vector<int>{2, 1, 3, 5, 10}));
    auto moved = g->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScaleXY(1, 1, 2, 3));
    // Scaling comes before the shift: 0 * 2 + 1 = 1, while shifting first would give 2.
    EXPECT_EQ(moved->xzero(), 1.0);
    EXPECT_EQ(moved->dy(), 3.0);
}

TEST_F(VQContainerMesh2DGridTest, SavedAndReadBackWithoutMaskOrWindow) {
    VQMemoryStorage storage;
    auto g = Grid::createWithOriginStepXStepYMN({1, 2}, 0.5, 0.25, 4, 3);
    g->setMask(maskOf(4, 3, {1, 2}));
    g->setMinIMinJStrideIStrideJOffsetStride(1, 1, 2, 2, 20);
    g->saveIntoFile(storage, "G");
    // The size goes into an entry of its own, written before the one with origin and steps.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"G_size", "G"}));
    auto back = std::dynamic_pointer_cast<Grid>(storage.readContainerOfType("Mesh2DGrid", "G"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m(), 4);
    EXPECT_EQ(back->n(), 3);
    EXPECT_EQ(back->dy(), 0.25);
    EXPECT_FALSE(back->domainIsDefined());
    EXPECT_EQ(back->iStride(), 1);
    // The offset stride falls back to the number of columns, 4, and the 20 set above is gone.
    EXPECT_EQ(back->offsetStride(), 4);
}

TEST_F(VQContainerMesh2DGridTest, ReadingOlderAndDamagedEntries) {
    VQMemoryStorage s;
    auto doubles = [&](const std::string& name, std::vector<double> v) {
        MutableDoubleArray a(static_cast<long>(v.size()), 1, 1);
        for (size_t k = 0; k < v.size(); ++k) a(static_cast<long>(k)) = v[k];
        s.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(a), name);
    };
    auto ints = [&](const std::string& name, std::vector<int> v) {
        MutableIntArray a(static_cast<long>(v.size()), 1, 1);
        for (size_t k = 0; k < v.size(); ++k) a(static_cast<long>(k)) = v[k];
        s.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(a), name);
    };
    // In the layout with six entries the origin is at 0 and 1 and the steps at 3 and 4. The 99s
    // mark the two places that are not used. Without a size entry the grid has no points, and that
    // is not reported.
    doubles("six", {1, 2, 99, 0.5, 0.25, 99});
    auto six = Grid::readMesh2DGrid(s, "six");
    ASSERT_TRUE(six);
    EXPECT_EQ(six->yzero(), 2.0);
    EXPECT_EQ(six->dx(), 0.5);
    EXPECT_EQ(six->dy(), 0.25);
    EXPECT_EQ(six->m(), 0);
    expectNoMessage();
    doubles("zero", {0, 0, 1, 1});
    // One zero in the size is enough to make the whole grid empty, so `m` is 0 and not 5.
    ints("zero_size", {5, 0});
    EXPECT_EQ(Grid::readMesh2DGrid(s, "zero")->m(), 0);
    doubles("three", {0, 0, 1, 1});
    // A size of three entries leaves a message but still gives a grid, without points. A wrong
    // number of main entries or a step that is not positive gives null instead.
    ints("three_size", {5, 4, 3});
    EXPECT_EQ(Grid::readMesh2DGrid(s, "three")->m(), 0);
    doubles("five", {0, 0, 1, 1, 1});
    EXPECT_FALSE(Grid::readMesh2DGrid(s, "five"));
    doubles("step", {0, 0, -1, 1});
    EXPECT_FALSE(Grid::readMesh2DGrid(s, "step"));
    // A missing entry gives null without adding a message of its own to the three expected.
    EXPECT_FALSE(Grid::readMesh2DGrid(s, "missing"));
    expectMessages({"Reading a Mesh2DGrid: Incorrect format, sizearray of wrong length.",
                    "Reading a Mesh2DGrid: Array has to have 4 or 6 entries.",
                    "Reading a Mesh2DGrid: Incorrect format, one of the stepsizes is <=0.0."});
}

TEST_F(VQContainerMesh2DGridTest, TextLineRoundTripIsLocaleFree) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from `setlocale` may be overwritten by the next call, so the name is copied
    // before the locale changes.
    const std::string saved = before ? before : "C";
    // German number format uses a decimal comma, which would break both writing and reading if
    // they followed the locale. Where this locale is not installed the call changes nothing, and
    // the test proves less.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    ASSERT_TRUE(Grid::createWithOriginStepXStepYMN({0.1, 2}, 1, 0.5, 3, 4)->appendAsText(f));
    // C requires repositioning between writing and reading the same stream.
    std::rewind(f);
    char line[200] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, f));
    // The fields are x and y origin, dx, dy, m and n, with a point as decimal sign.
    EXPECT_STREQ(line, "0.1 2 1 5.0000000000000000e-01 3 4\n");
    std::rewind(f);
    auto back = Grid::createFromTextFile(f);
    std::fclose(f);
    // The locale is restored before the checks that follow, so a failure there can not carry the
    // comma over into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->xzero(), 0.1);
    EXPECT_EQ(back->dy(), 0.5);
    EXPECT_EQ(back->n(), 4);
}

// A line whose origin or steps are not finite numbers is refused with the
// message of every unreadable line; a well-formed line still reads.
TEST_F(VQContainerMesh2DGridTest, TextLinesWithoutFiniteStepsAreRefused) {
    struct Case {
        const char* line;
        bool read;
    };
    // NaN or infinity is tried as origin or step, then a line with five fields instead of six. The
    // readable line comes last, so a message left over from a refusal would make its
    // `expectNoMessage` fail.
    const Case cases[] = {{"0 0 nan 1 3 4\n", false}, {"0 0 1 nan 3 4\n", false}, {"nan 0 1 1 3 4\n", false},
                          {"0 0 inf 1 3 4\n", false}, {"0 -inf 1 1 3 4\n", false}, {"0 0 1 1 3\n", false},
                          {"0 0 0.5 2 3 4\n", true}};
    for (const Case& c : cases) {
        FILE* f = std::tmpfile();
        ASSERT_TRUE(f);
        std::fputs(c.line, f);
        std::rewind(f);
        auto grid = Grid::createFromTextFile(f);
        std::fclose(f);
        EXPECT_EQ(grid != nullptr, c.read) << c.line;
        if (c.read) {
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->dx(), 0.5);
            EXPECT_EQ(grid->m(), 3);
            expectNoMessage();
        } else {
            expectMessages({"Reading a Mesh2DGrid: the text line could not be read."});
        }
    }
}

}  // namespace
