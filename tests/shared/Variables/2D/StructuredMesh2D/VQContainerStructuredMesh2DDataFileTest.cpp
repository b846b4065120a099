// Structured meshes in data files: round trips, the range and marker
// entries, the older layout, badly shaped entries and grids shared through
// the sharing store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_structured_mesh2_d_data_file_test_file {

using namespace mesh_test;

namespace {

using Container = VQContainerStructuredMesh2D;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each test gets a new fixture and with it an empty storage, so entry names need to differ only
// within one test.
class StructuredMesh2DDataFileTest : public plane_test::PlaneTest {
protected:
    // The readers are registered before any test reads, because read() asks the storage for a
    // container by its type name and not by class.
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerStructuredGrid2D::registerReader();
        Container::registerReader();
    }
    // Gives null both when the storage returns nothing and when it returns a container of another
    // class, which is what the tests for bad entries compare against.
    Container::Ptr read(const std::string& name) {
        return std::dynamic_pointer_cast<Container>(storage.readContainerOfType("StructuredMesh2D", name));
    }
    // Writes a bare array under any name, past the mesh's own saving code. The tests build older,
    // incomplete or badly shaped entries with it.
    void putFloats(const std::string& name, const FloatArray& a) {
        storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(a), name);
    }
    void putDoubles(const std::string& name, const DoubleArray& a) {
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(a), name);
    }
    VQMemoryStorage storage;
};

// Here x is stored for every point and y once per row. Flat index 5, point (2, 1), is masked out,
// so the sixth value passed in never counts towards the range.
StructuredMesh2D curved(const std::vector<float>& v) {
    return StructuredMesh2D(StructuredGrid2D(floats(3, 2, {0, 1, 2, 0.5f, 1.5f, 2.5f}), floats(1, 2, {0, 1}),
                                             maskWithout(3, 2, {5})),
                            floats(3, 2, v));
}

}  // namespace

TEST_F(StructuredMesh2DDataFileTest, RoundTripKeepsValuesGridAndRange) {
    const auto mesh = Container::createWithObject(curved({0.1f, 2, 3, 4, 5, 99}));
    mesh->saveIntoFile(storage, "M");
    // The order is compared too: the values and their range go first, then the entries of the
    // grid. The mesh and its grid share the name M, which is why later tests can save a grid alone
    // and add a _V entry to make a mesh.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"M_V", "M_vrange", "M_X", "M_Y", "M", "M_bbox2D"}));
    const auto back = read("M");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualTo(*mesh));
    // The nearest float to 0.1 differs from the double 0.1, so the expected value has to be
    // widened from the float.
    EXPECT_EQ(back->valueRange().minR, double(0.1f));
    EXPECT_EQ(back->valueRange().maxR, 5);
    EXPECT_TRUE(back->domainIsDefined());
    // The flag is recomputed from the points in use: the 99 lies outside the domain.
    EXPECT_FALSE(back->meshReference().nonFiniteValues());
    expectNoMessage();
}

TEST_F(StructuredMesh2DDataFileTest, MeshWithoutUsableValuesKeepsTheWholeLine) {
    // Both values are NaN, so the mesh computes the reversed range (+inf, -inf). After the round
    // trip it reads as the whole line, from -inf to +inf.
    Container::createWithObject(StructuredMesh2D(StructuredGrid2D({0, 0}, 1, 1, 2, 1), floats(2, 1, {kNaN, kNaN})))
        ->saveIntoFile(storage, "E");
    const auto back = read("E");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->valueRange().minR, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(back->valueRange().maxR, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(back->meshReference().nonFiniteValues());
}

TEST_F(StructuredMesh2DDataFileTest, TheNonFiniteMarkerWithANumberDecidesTheFlag) {
    Container::createWithObject(curved({1, 2, 3, 4, 5, 6}))->saveIntoFile(storage, "S");
    // All the values in use are finite, so only the marker's 1 can make the flag true.
    putDoubles("S_nonfiniteV", doubles(1, 1, {1}));
    EXPECT_TRUE(read("S")->meshReference().nonFiniteValues());
    Container::createWithObject(curved({kNaN, 2, 3, 4, 5, 6}))->saveIntoFile(storage, "C");
    // The reverse case: point 0 is in use and NaN, yet the marker's 0 keeps the flag off.
    putDoubles("C_nonfiniteV", doubles(1, 1, {0}));
    EXPECT_FALSE(read("C")->meshReference().nonFiniteValues());
    // Without a range the marker is not read: the flag comes from the values.
    VQContainerStructuredGrid2D::createWithObject(curved({1, 2, 3, 4, 5, 6}).grid())->saveIntoFile(storage, "Q");
    // Only the grid was saved by its container, so Q has values and a marker but no Q_vrange
    // entry.
    putFloats("Q_V", floats(3, 2, {kNaN, 2, 3, 4, 5, 6}));
    putDoubles("Q_nonfiniteV", doubles(1, 1, {0}));
    EXPECT_TRUE(read("Q")->meshReference().nonFiniteValues());
}

TEST_F(StructuredMesh2DDataFileTest, OlderLayoutIsPreferredWhenPresent) {
    // In the older layout the grid is stored under the name with _g and the values under the bare
    // name.
    VQContainerStructuredGrid2D::createWithObject(StructuredGrid2D({0, 0}, 1, 1, 2, 1))->saveIntoFile(storage, "O_g");
    putFloats("O", floats(2, 1, {7, 8}));
    // Competes with the entry O: had the reader looked at _V first, the values would come back as
    // 1, 2 instead of 7, 8.
    putFloats("O_V", floats(2, 1, {1, 2}));
    const auto back = read("O");
    ASSERT_TRUE(back);
    EXPECT_EQ(valuesOf(back->meshReference().values()), (std::vector<double>{7, 8}));
}

TEST_F(StructuredMesh2DDataFileTest, BadEntriesGiveNoMeshAndTheirMessages) {
    const StructuredGrid2D grid = curved({1, 2, 3, 4, 5, 6}).grid();
    VQContainerStructuredGrid2D::createWithObject(grid)->saveIntoFile(storage, "W");
    // Six values as the 3 x 2 grid needs, but shaped 2 x 3, so a comparison of lengths would not
    // catch it.
    putFloats("W_V", floats(2, 3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read("W"), nullptr);
    expectMessages({"Illegal format for a structured mesh."});
    VQContainerStructuredGrid2D::createWithObject(grid)->saveIntoFile(storage, "L");
    // The right m and n with a second layer is refused with the same message.
    putFloats("L_V", MutableFloatArray(3, 2, 2));
    EXPECT_EQ(read("L"), nullptr);
    expectMessages({"Illegal format for a structured mesh."});
    // A grid without any values entry gives no mesh and no message; only an entry that is present
    // but wrong is reported.
    VQContainerStructuredGrid2D::createWithObject(grid)->saveIntoFile(storage, "NoValues");
    EXPECT_EQ(read("NoValues"), nullptr);
    expectNoMessage();
    // The other half missing: values without a grid do give a message, since the grid is read and
    // fails.
    putFloats("NoGrid_V", floats(3, 2, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read("NoGrid"), nullptr);
    expectMessages({"Could not read StructuredGrid2D"});
    // A range of the wrong length: reported, and the mesh computes its own.
    VQContainerStructuredGrid2D::createWithObject(grid)->saveIntoFile(storage, "R");
    putFloats("R_V", floats(3, 2, {1, 2, 3, 4, 5, 6}));
    // A range entry holds two numbers, and three make it unusable. Unlike the wrong shapes above,
    // this does not cost the mesh.
    putDoubles("R_vrange", doubles(3, 1, {0, 1, 2}));
    const auto back = read("R");
    ASSERT_TRUE(back);
    // The maximum is 5 and not 6, because the 6 belongs to the masked point.
    EXPECT_EQ(back->valueRange().maxR, 5);
    expectMessages({"Error when reading a range, incorrect length stored in file."});
}

TEST_F(StructuredMesh2DDataFileTest, EqualGridsAreWrittenOnceThroughTheSharingStore) {
    const std::filesystem::path dir = ambrel_test::freshDir("structured-mesh-sharing");
    const std::string path = (dir / "meshes.qxbin").string();
    const StructuredMesh2D first = curved({1, 2, 3, 4, 5, 6});
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        // Both saves have to go through this one object: it is what lets the second save find the
        // grid written by the first.
        VQDataStorageSharedReadWrite info(*file);
        Container::createWithObject(first)->saveIntoFileWithInfo(*file, "A", &info);
        // Built on first.grid(), so A and B differ in their values alone.
        Container::createWithObject(StructuredMesh2D(first.grid(), floats(3, 2, {6, 5, 4, 3, 2, 1})))
            ->saveIntoFileWithInfo(*file, "B", &info);
        EXPECT_TRUE(file->contains("B_V"));
        EXPECT_TRUE(file->contains("B_vrange"));
        // B keeps its own values and range, but no coordinates. The entry B is a string that
        // redirects to the grid already stored with A.
        EXPECT_FALSE(file->contains("B_X"));
        EXPECT_TRUE(file->isAString("B"));
        // The file is closed before it is opened again by path, so the reading below works from
        // what was written.
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    // Shared by both reads for the same reason as in writing: with it, B's redirection can be
    // answered by the grid object already built for A.
    VQDataStorageSharedReadWrite reader(*file);
    const auto a = Container::readStructuredMesh2D(*file, "A", &reader);
    const auto b = Container::readStructuredMesh2D(*file, "B", &reader);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(valuesOf(b->meshReference().values()), (std::vector<double>{6, 5, 4, 3, 2, 1}));
    // Equality with the original grid is by content; the serial check below is the stricter one,
    // asking for the same grid as A's.
    EXPECT_TRUE(b->meshReference().grid() == first.grid());
    // The grid read once is reused for the redirection.
    EXPECT_EQ(b->meshReference().grid().serial(), a->meshReference().grid().serial());
    file->closeFile();
    expectNoMessage();
}

}  // namespace vq_container_structured_mesh2_d_data_file_test_file
