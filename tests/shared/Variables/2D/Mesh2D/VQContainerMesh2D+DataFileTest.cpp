/*
 * Checks how mesh containers are written to named storage entries and read back, for whole meshes
 * and for bands. The values go under the plain name, the location under the suffix _loc, and a
 * domain under _dom with its grid size under _dom_dim. Most tests use a storage in memory, where
 * raw entries can also imitate older or damaged forms; the last one writes a real file and has a
 * Python script list its contents. Reading depends on the mesh reader having been registered
 * first.
 */
#include <cmath>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace mesh_test;

namespace {

using Container = VQContainerMesh2D;

class VQContainerMesh2DDataFileTest : public plane_test::PlaneTest {
protected:
    // The base set-up runs first, then the reader is registered, because read() asks the storage
    // for a container by the type name Mesh2D.
    void SetUp() override {
        PlaneTest::SetUp();
        Container::registerReader();
    }
    // Writes a bare array under the given name without going through the mesh container, so a test
    // can compose entries that the container itself would not write.
    template <class A>
    void put(const std::string& name, const A& array) {
        storage.writeArray(*arrayContainer(array), name);
    }
    // The overloads wrap an array in the container for its element type, which lets put() take any
    // of the four.
    static std::shared_ptr<VQArrayContainer> arrayContainer(const DoubleArray& a) {
        return VQDoubleArrayContainer::createArrayWithConstObject(a);
    }
    static std::shared_ptr<VQArrayContainer> arrayContainer(const FloatArray& a) {
        return VQFloatArrayContainer::createArrayWithConstObject(a);
    }
    static std::shared_ptr<VQArrayContainer> arrayContainer(const IntArray& a) {
        return VQIntArrayContainer::createArrayWithConstObject(a);
    }
    static std::shared_ptr<VQArrayContainer> arrayContainer(const CharacterArray& a) {
        return VQCharacterArrayContainer::createArrayWithConstObject(a);
    }
    // Gives null when nothing could be read or when the result is no mesh container, so callers
    // test the pointer before using it.
    Container::Ptr read(const std::string& name) {
        return std::dynamic_pointer_cast<Container>(storage.readContainerOfType("Mesh2D", name));
    }
    // GoogleTest builds a new fixture for each test, so entries don't carry over from one test to
    // the next.
    VQMemoryStorage storage;
};

// The value is the flat index plus 1, so no node holds 0 and a lost value would show.
MutableFloatArray twelve() {
    std::vector<float> v(12);
    for (int k = 0; k < 12; ++k) v[k] = static_cast<float>(k + 1);
    return floats(4, 3, v);
}

// Origin and steps are four different numbers, so a mix-up in the location entry would be noticed.
Mesh2D located(const FloatArray& v) {
    Mesh2D mesh(v);
    mesh.SetGrid(1, 2, 0.5, 0.25);
    return mesh;
}

TEST_F(VQContainerMesh2DDataFileTest, WholeMeshEntriesAndReadBack) {
    Container::createWithMesh2DObject(located(twelve()))->saveIntoFile(storage, "T");
    // Without a mask no domain entries are written, and the mesh read back has no defined domain
    // either.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"T", "T_loc"}));
    auto back = read("T");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isFloatPrecision());
    EXPECT_FALSE(back->domainIsDefined());
    EXPECT_EQ(back->dx(), 0.5);
    EXPECT_EQ(valuesOf(back->mesh2D().GetFloatArray()), valuesOf(twelve()));
}

TEST_F(VQContainerMesh2DDataFileTest, MaskedMeshKeepsItsMaskAndMaskedValues) {
    Mesh2D mesh = located(twelve());
    mesh.SetMask(maskWithout(4, 3, {0}));
    Container::createWithMesh2DObject(mesh)->saveIntoFile(storage, "T");
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"T", "T_dom", "T_dom_dim", "T_loc"}));
    auto back = read("T");
    ASSERT_TRUE(back && back->meshPointer());
    EXPECT_EQ(valuesOf(back->meshPointer()->grid().mask()), valuesOf(maskWithout(4, 3, {0})));
    // The value under the cleared mask node is stored too and comes back as 1, not as 0.
    EXPECT_EQ(back->meshPointer()->GetFloatArray()(0), 1.0f);
}

TEST_F(VQContainerMesh2DDataFileTest, BandsComeBackAsBands) {
    Mesh2DBand band(doubles(3, 1, {7, 8, 9}), MeshDomain::CreateFromIntervals(intervals({7, 9}), 5, 3, 1));
    Container::createWithMesh2DBandObject(band)->saveIntoFile(storage, "B");
    // The domain is stored as pairs of first and last flat index, here 7 and 9, and the grid size
    // 5 x 3 goes into an entry of its own.
    EXPECT_EQ(valuesOf(std::dynamic_pointer_cast<VQIntArrayContainer>(storage.entry("B_dom")->array)->intArray()),
              (std::vector<double>{7, 9}));
    EXPECT_EQ(valuesOf(std::dynamic_pointer_cast<VQIntArrayContainer>(storage.entry("B_dom_dim")->array)->intArray()),
              (std::vector<double>{5, 3}));
    auto back = read("B");
    ASSERT_TRUE(back && back->storedAsMeshBand());
    EXPECT_TRUE(back->isDoublePrecision());
    EXPECT_EQ(back->meshBandPointer()->domain(), band.domain());
}

TEST_F(VQContainerMesh2DDataFileTest, OlderForms) {
    put("M", twelve());
    // Here _dom is a mask with one character per node instead of index pairs, and it has no
    // _dom_dim. Twelve values for twelve nodes make a masked mesh.
    put("M_dom", maskWith(4, 3, {1, 2, 5}));
    auto m = read("M");
    ASSERT_TRUE(m && m->meshPointer()) << plane_test::messages().size();
    EXPECT_TRUE(m->meshPointer()->grid().domainIsDefined());
    // The same mask with three values, one for each set node, is read as a band.
    put("V", floats(3, 1, {1, 2, 3}));
    put("V_dom", maskWith(4, 3, {1, 2, 5}));
    EXPECT_TRUE(read("V")->storedAsMeshBand());

    put("I", floats(2, 1, {1, 2}));
    // The pair 0, 1 covers two nodes of a 2 x 2 grid, under the suffixes _int and _int_dim.
    put("I_int", intervals({0, 1}));
    put("I_int_dim", intervals({2, 2}));
    auto older = read("I");
    ASSERT_TRUE(older && older->meshBandPointer());
    EXPECT_EQ(older->meshBandPointer()->m(), 2);
    // Adds a second description with a 3 x 3 grid beside the first, so m tells which of the two
    // was used.
    put("I_dom", intervals({0, 1}));
    put("I_dom_dim", intervals({3, 3}));
    auto newer = read("I");
    ASSERT_TRUE(newer && newer->meshBandPointer());
    EXPECT_EQ(newer->meshBandPointer()->m(), 3);  // _dom wins over _int

    put("L", twelve());
    // In the form with six numbers the steps are taken from places 3 and 4, counted from 0. The 9
    // in the other two places would show up if it were taken for a step.
    put("L_loc", doubles(6, 1, {0, 0, 9, 2, 3, 9}));
    auto six = read("L");
    EXPECT_EQ(six->dx(), 2.0);
    EXPECT_EQ(six->dy(), 3.0);
    expectNoMessage();
}

TEST_F(VQContainerMesh2DDataFileTest, DamagedEntries) {
    // The name is also the entry prefix, and the message is the one that reading this entry must
    // log.
    struct Case {
        const char* name;
        const char* message;
        bool empty;  // else a mesh with the default location
    } cases[] = {
        {"five", "\"five_loc\" has to be a valid location array.", false},
        {"negative", "negative: One of the grid sizes (dx or dy) is <=0.0, changing to 1.0", false},
        {"cube", "File format error for a 2D Mesh.", true},
        {"count", "Format error for mesh.  Domain has more points than array.", true},
        {"dim", "Read Mesh2D - The size information array is incorrect.", true},
    };
    put("five", twelve());
    // A location has four or six numbers, so five are refused and the default location is used;
    // the values survive.
    put("five_loc", doubles(5, 1, {0, 0, 1, 1, 1}));
    put("negative", twelve());
    // The step -1 is replaced by 1.0, and the mesh is kept.
    put("negative_loc", doubles(4, 1, {0, 0, -1, 1}));
    // A third dimension of 2 does not fit a plane mesh, so the result is empty.
    MutableFloatArray cube(4, 3, 2);
    cube = 0;
    put("cube", cube);
    put("count", floats(4, 1, {1, 2, 3, 4}));
    // The interval 0 to 4 covers five nodes, one more than the four values stored.
    put("count_dom", intervals({0, 4}));
    put("count_dom_dim", intervals({6, 6}));
    put("dim", floats(2, 1, {1, 2}));
    put("dim_dom", intervals({0, 1}));
    // The size entry must hold two numbers, not four.
    put("dim_dom_dim", intervals({2, 2, 1, 1}));
    for (const Case& c : cases) {
        auto back = read(c.name);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->isEmpty(), c.empty) << c.name;
        if (!c.empty) {
            EXPECT_EQ(back->dx(), 1.0) << c.name;
        }
        // Checked inside the loop, so a message is matched with the entry that caused it.
        expectMessages({c.message});
    }
    // A name without entries gives null, whereas the damaged entries above give a container, if
    // need be an empty one.
    EXPECT_FALSE(read("missing"));
}

TEST_F(VQContainerMesh2DDataFileTest, DescriptionsFromSizesAndLocation) {
    put("A", floats(3, 2, {1, 2, 3, 4, 5, 6}));
    put("A_loc", doubles(4, 1, {1, 2, 0.5, 0.5}));
    put("B", floats(3, 2, {1, 2, 3, 4, 5, 6}));
    // The step 0.5 is printed as the fraction 1/2. Without a location entry, as for B, the
    // description uses step 1 and origin 0.
    EXPECT_EQ(Container::descriptionForInFile("A", storage), "S = (3,2), h = 1/2, O = (1,2)");
    EXPECT_EQ(Container::descriptionForInFile("B", storage), "S = (3,2), h = 1, O = (0,0)");
    EXPECT_EQ(Container::descriptionForInFile("C", storage), "Empty");
}

// The file written is read by an independent reader of the byte layout.
TEST_F(VQContainerMesh2DDataFileTest, BinaryFileReadByAnIndependentReader) {
    const auto dir = ambrel_test::freshDir("mesh2d");
    const std::string path = (dir / "mesh.qxbin").string();
    Mesh2D mesh = located(twelve());
    mesh.SetMask(maskWithout(4, 3, {0}));
    Mesh2DBand band(doubles(3, 1, {7, 8, 9.5}), MeshDomain::CreateFromIntervals(intervals({7, 9}), 5, 3, 1));
    {
        // The file is closed before the script opens it, so that the script sees the finished
        // contents.
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        Container::createWithMesh2DObject(mesh)->saveIntoFile(*file, "T");
        Container::createWithMesh2DBandObject(band)->saveIntoFile(*file, "B");
        file->closeFile();
    }
    const auto listing = ambrel_test::run(
        "/usr/bin/python3 " + (ambrel_test::dataDir() / "shared/mesh2d/qxbin_entries.py").string() + " " + path);
    ASSERT_EQ(listing.status, 0) << listing.output;
    // The mask without node 0 leaves nodes 1 to 11, which are written as the pairs 1-3, 4-7 and
    // 8-11: an interval ends with its row even if the next node follows directly. The band was
    // given no location, so the default one, origin 0 and step 1, is written.
    EXPECT_EQ(listing.output,
              "T 2 4x3x1 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0\n"
              "T_dom 8 2x3x1 1 3 4 7 8 11\n"
              "T_dom_dim 8 2x1x1 4 3\n"
              "T_loc 1 4x1x1 1.0 2.0 0.5 0.25\n"
              "B 1 3x1x1 7.0 8.0 9.5\n"
              "B_dom 8 2x1x1 7 9\n"
              "B_dom_dim 8 2x1x1 5 3\n"
              "B_loc 1 4x1x1 0.0 0.0 1.0 1.0\n");
    auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    // Reads the band through the container's own function instead of the lookup by type name, this
    // time from the real file. The value 9.5 checks that fractions survive.
    auto back = Container::readMesh2D(*file, "B");
    ASSERT_TRUE(back && back->storedAsMeshBand());
    EXPECT_EQ(valuesOf(back->meshBandPointer()->GetDoubleArray()), (std::vector<double>{7, 8, 9.5}));
}

}  // namespace
