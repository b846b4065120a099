/*
 * Checks the plot container from creation to storage: its factories, the descriptions and
 * parameters it derives from its points, its text form and its form in a storage. Two helpers turn
 * a container into text and back through in-memory streams, so the text tests touch no disk. The
 * expected sizes rest on one layout: an array of two rows in which each segment takes one column
 * for its point count, followed by one column per point. Rejected input is checked through both a
 * null result and the message it leaves.
 */
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_plot1_d_test_file {

using namespace plot_test;

namespace {

class VQContainerPlot1DTest : public plane_test::PlaneTest {};

// Returns what appendAsText writes. The stream must be closed before the buffer is read, because
// open_memstream only guarantees the pointer and size after a flush or close. The buffer is
// allocated by the C library and belongs to the caller, hence the free after copying it into the
// string.
std::string TextOf(const VQContainerPlot1D& c) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    EXPECT_TRUE(c.appendAsText(f));
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Parses text through a read-only memory stream. The stream reads from the local copy rather than
// owning its bytes, so the copy has to live until fclose. The result is null when the text is
// rejected.
VQContainerPlot1D::Ptr FromText(const std::string& text) {
    std::string copy = text;
    FILE* f = fmemopen(copy.data(), copy.size(), "r");
    auto c = VQContainerPlot1D::createFromTextFile(f);
    std::fclose(f);
    return c;
}

// Fills an m by n array by linear index. The callers pass exactly m * n values and only use single
// rows or columns, so the storage order of a true matrix plays no part here.
VQDoubleArrayContainer::Ptr ArrayOfValues(const std::vector<double>& v, long m, long n) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(m), static_cast<uint64_t>(n));
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

// The factories answer a null argument with a null pointer, while the constructor given null still
// yields a usable empty plot and reports a message.
TEST_F(VQContainerPlot1DTest, CreationAndOwnership) {
    EXPECT_FALSE(VQContainerPlot1D::overtakePointer(nullptr));
    EXPECT_FALSE(VQContainerPlot1D::createWithArray(nullptr));
    EXPECT_FALSE(VQContainerPlot1D::createWithDomainAndValues(ArrayOfValues({1}, 1, 1), nullptr));

    auto c = VQContainerPlot1D::createWithDomainAndValues(ArrayOfValues({1, 2, 3}, 3, 1), ArrayOfValues({4, 5, 6}, 3, 1));
    EXPECT_EQ(c->numberOfPoints(), 3);
    EXPECT_TRUE(c->serialNumber().has_value());
    // Wrapping an existing plot shares its array instead of copying the points, yet the new
    // container gets its own serial number.
    auto d = VQContainerPlot1D::createFromObject(c->plot());
    EXPECT_NE(*c->serialNumber(), *d->serialNumber());
    EXPECT_TRUE(d->plot().data().SharesStorageWith(c->plot().data()));
    EXPECT_TRUE(c->underlyingValues()->doubleArray().SharesStorageWith(c->plot().data()));
    EXPECT_EQ(c->xValues()->doubleArray()(2), 3);
    EXPECT_EQ(c->fValues()->doubleArray()(0), 4);
    // Three points plus one count column make 4 columns of 2 doubles, so 8 * 2 * 4 = 64 bytes of
    // data, plus a fixed 64.
    EXPECT_EQ(c->memoryUsed(), 8 * 2 * 4 + 64);

    auto init = VQContainerPlot1D::init();
    expectMessages({"Should not happen.  Calling VQContainerPlot1D init."});
    EXPECT_TRUE(init->isEmpty());

    VQContainerPlot1D null(nullptr);
    expectMessages({"VQContainerPlot1D: Creating a plot with a NULL pointer."});
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.numberOfPoints(), 0);
    EXPECT_EQ(null.description(), "No points");
    EXPECT_TRUE(null.plot().IsEmpty());
}

TEST_F(VQContainerPlot1DTest, DescriptionsAndParameters) {
    // Spacing is only mentioned for a single segment: x = 0, 0.5, 1 is equally spaced, 0, 1, 3 is
    // not. Segments of one point each count as disconnected points.
    struct Case {
        Segments segments;
        const char* text;
    } cases[] = {
        {{}, "No points"},
        {{{{1, 1}}}, "One point"},
        {{{{0, 1}, {0.5, 2}, {1, 3}}}, "3 points, equally spaced"},
        {{{{0, 1}, {1, 2}, {3, 3}}}, "3 points, non-equally spaced"},
        {{{{0, 1}}, {{1, 1}}}, "2 disconnected points"},
        {{{{0, 1}, {1, 2}}, {{4, 1}, {5, 1}, {6, 1}}}, "5 points, in 2 segments"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQContainerPlot1D::createFromObject(PlotOf(c.segments))->description(), c.text);

    auto even = VQContainerPlot1D::createFromObject(PlotOf({{{0, 1}, {0.5, 2}, {1, 3}}}));
    EXPECT_EQ(VQAsNumber(even->returnParameter("Step Size"))->doubleValue(), 0.5);
    EXPECT_EQ(VQAsNumber(even->returnParameter("Number of Values"))->int64Value(), 3);
    EXPECT_TRUE(VQAsNumber(even->returnParameter("Number of Values"))->isInteger());
    EXPECT_EQ(VQAsNumber(even->returnParameter("Number of Loops"))->int64Value(), 1);
    // Uneven spacing gives a none value as step size, not a number. The start and end span all
    // segments: 0 comes from the first one and 7 from the last.
    auto uneven = VQContainerPlot1D::createFromObject(PlotOf({{{0, 1}, {1, 2}, {3, 3}}, {{7, 0}}}));
    EXPECT_TRUE(VQIsNone(uneven->returnParameter("Step Size")));
    EXPECT_EQ(VQAsNumber(uneven->returnParameter("Starting Point"))->doubleValue(), 0);
    EXPECT_EQ(VQAsNumber(uneven->returnParameter("Ending Point"))->doubleValue(), 7);
    auto empty = VQContainerPlot1D::createEmpty();
    EXPECT_TRUE(VQIsNone(empty->returnParameter("Starting Point")));
    EXPECT_TRUE(VQIsNone(empty->returnParameter("Ending Point")));
    // Without points only the fixed part remains.
    EXPECT_EQ(empty->memoryUsed(), 64);
}

TEST_F(VQContainerPlot1DTest, TextFormRoundTrip) {
    auto c = VQContainerPlot1D::createFromObject(PlotOf({{{1, 2}, {2, 3}}, {{5, 0}}}));
    // The leading 5 counts columns, not points: two segment counts plus three points. Each segment
    // then gives its count, followed by its points.
    EXPECT_EQ(TextOf(*c), "5\n2\n1 2\n2 3\n1\n5 0\n");
    auto back = FromText(TextOf(*c));
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameSegments(SegmentsOf(back->plot()), SegmentsOf(c->plot())));
    EXPECT_EQ(TextOf(*VQContainerPlot1D::createEmpty()), "0\n");
    EXPECT_TRUE(FromText("0\n")->isEmpty());

    // Full precision, and any white space between numbers.
    auto precise = VQContainerPlot1D::createFromObject(PlotOf({{{0.1, 1.0 / 3}, {1e-300, -2.5e17}}}));
    auto again = FromText(TextOf(*precise));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameSegments(SegmentsOf(again->plot()), SegmentsOf(precise->plot())));
    // The total 3 covers one count and two points; numberOfPoints leaves the count out and gives
    // 2.
    EXPECT_EQ(FromText("3 2 1 2\t 3 4")->numberOfPoints(), 2);
    expectNoMessage();
}

// The total must match the segments exactly. With a total of 3, a segment of 3 points would need 4
// columns, and a count of 0 is refused as well. A segment of 2 points fits, but fails later when
// its second pair is absent.
TEST_F(VQContainerPlot1DTest, TextFormFailures) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Internal error when reading a 1D Plot from a text file."},
        {"-1\n", "Internal error when reading a 1D Plot from a text file."},
        {"x", "Internal error when reading a 1D Plot from a text file."},
        {"3\n3\n1 2\n2 3\n3 4\n", "Internal error when reading a 1D Plot from a text file (invalid format)."},
        {"3\n0\n", "Internal error when reading a 1D Plot from a text file (invalid format)."},
        {"3\n2\n1 2\n", "Internal error when reading a 1D Plot from a text file (could not read two numbers)."},
        // A huge announced size must not be taken on trust.
        {"2000000000\n1\n1 2\n", "Internal error when reading a 1D Plot from a text file (invalid format)."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(FromText(c.text)) << c.text;
        expectMessages({c.message});
    }
}

TEST_F(VQContainerPlot1DTest, SavingAndReadingFromAStorage) {
    // Needed before readContainerOfType below, which finds the reader by the type name "Plot1D".
    VQContainerPlot1D::registerReader();
    VQMemoryStorage storage;
    auto c = VQContainerPlot1D::createFromObject(PlotOf({{{1, 2}, {2, 3}}, {{5, 0}}}));
    c->saveIntoFile(storage, "curve");
    int64_t m, n, o;
    ASSERT_TRUE(storage.getSizeOfVariable("curve", m, n, o));
    // Stored in the same layout as in memory: 2 rows, and 2 counts + 3 points = 5 columns.
    EXPECT_EQ(m, 2);
    EXPECT_EQ(n, 5);
    auto read = std::dynamic_pointer_cast<VQContainerPlot1D>(storage.readContainerOfType("Plot1D", "curve"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(SameSegments(SegmentsOf(read->plot()), SegmentsOf(c->plot())));
    // An unknown name gives a null pointer.
    EXPECT_FALSE(VQContainerPlot1D::readPlot1D(storage, "missing"));

    // A plot saved as an extra parameter of another comes back through the reader.
    auto withFit = VQContainerPlot1D::createFromObject(PlotOf({{{0, 1}, {1, 2}}}));
    auto parameters = VQDictionary::create();
    parameters->set("Fit", std::static_pointer_cast<VQContainer>(c));
    withFit->setExtraParameters(parameters);
    withFit->saveIntoFile(storage, "data");
    auto again = VQContainerPlot1D::readPlot1D(storage, "data");
    // returnParameter also looks up the extra parameters, so the nested plot is reached by the key
    // it was saved under.
    auto fit = std::dynamic_pointer_cast<VQContainerPlot1D>(VQAsContainer(again->returnParameter("Fit")));
    ASSERT_TRUE(fit);
    EXPECT_TRUE(SameSegments(SegmentsOf(fit->plot()), SegmentsOf(c->plot())));

    // y with y_x: one segment of (y_x[i], y[i]); y alone: f over 0, 1, 2.
    storage.writeDoubleArray(*ArrayOfValues({7, 8, 9}, 3, 1), "y");
    storage.writeDoubleArray(*ArrayOfValues({0.5, 1.5, 4}, 3, 1), "y_x");
    // One row of three values here, against one column for y: a plain vector is accepted in either
    // orientation. With no z_x stored, the index of each value becomes its x.
    storage.writeDoubleArray(*ArrayOfValues({7, 8, 9}, 1, 3), "z");
    auto y = std::dynamic_pointer_cast<VQContainerPlot1D>(VQContainerPlot1D::readPlot1D(storage, "y"));
    EXPECT_TRUE(SameSegments(SegmentsOf(y->plot()), {{{0.5, 7}, {1.5, 8}, {4, 9}}}));
    auto z = std::dynamic_pointer_cast<VQContainerPlot1D>(VQContainerPlot1D::readPlot1D(storage, "z"));
    EXPECT_TRUE(SameSegments(SegmentsOf(z->plot()), {{{0, 7}, {1, 8}, {2, 9}}}));
    expectNoMessage();
}

}  // namespace

}  // namespace vq_container_plot1_d_test_file
