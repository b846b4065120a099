// A stored scene holding one object of every kind beyond triangles, boxes
// and spheres reads back through the type registry, kind for kind; the
// stored-scene fuzzer's seed of these kinds is such a scene and must stay
// one (AMBREL_WRITE_SCENE_SEED=1 writes it anew from this scene).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/VQGL/VQGLCone.h"
#include "shared/VQGL/VQGLCubeCollection.h"
#include "shared/VQGL/VQGLDrawCylinder.h"
#include "shared/VQGL/VQGLDrawGeneralCylinder.h"
#include "shared/VQGL/VQGLDrawingCollection.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLPointCollection.h"
#include "shared/VQGL/VQGLPolygon.h"
#include "shared/VQGL/VQGLSphereCollection.h"
#include "shared/VQGL/VQMetalConeCollection.h"
#include "shared/VQGL/VQMetalCylinderCollection.h"
#include "shared/VQGL/VQMetalDisk.h"
#include "shared/VQGL/VQMetalGraphic.h"
#include "shared/VQGL/VQMetalGraphicOverlay.h"
#include "shared/VQGL/VQMetalMaxProjection.h"
#include "shared/VQGL/VQMetalMultiChannelProjection.h"
#include "shared/VQGL/VQMetalVolumeRendering.h"
#include "tests/shared/VQGL/VQGLDrawingTestSupport.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqgl_scene_of_every_kind_test_file {

namespace {

namespace fs = std::filesystem;

// Fills the array column by column, one column per object: three rows for a position, direction or
// colour, one for a radius, six for the limits of a box. The list must not be longer than m * n.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(m, n);
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

// Twelve voxels rising from 0 to 11000 in steps of 1000. The projections below use 11000 as their
// upper limit, which spans the whole range; the limits of 5000 and 8000 cut it short for the
// second and third channels.
std::shared_ptr<VQUShortArrayContainer> volume() {
    auto v = VQUShortArrayContainer::createArrayOfSizeMNO(3, 2, 2);
    for (int i = 0; i < 12; ++i) v->mutableUShortPointer()[i] = static_cast<unsigned short>(1000 * i);
    return v;
}

// One of each kind, in the order the scene keeps them.
std::vector<std::shared_ptr<VQGLDrawObject>> everyKind() {
    // Two axes shared by the collections below: (0,0,0) to (0,0,1) and (1,1,1) to (1,1,2). The
    // sphere, cube and disk collections take the starts alone as their centres.
    const auto starts = floats(3, 2, {0, 0, 0, 1, 1, 1}), ends = floats(3, 2, {0, 0, 1, 1, 1, 2});
    // A collection inside a collection, so that storage has to follow the nesting; the inner one
    // also has a colour of its own.
    auto inner = std::make_shared<VQGLDrawingCollection>();
    inner->setColor(VQColor::rgb(0, 1, 0));
    inner->addDrawingObject(VQGLCone::create({0, 0, 4}, {0, 0, 5}, 0.5));
    auto collection = std::make_shared<VQGLDrawingCollection>();
    collection->addDrawingObject(VQGLDrawCylinder::create({0, 0, 0}, {0, 0, 1}, 0.5));
    collection->addDrawingObject(inner);
    auto graphic = std::make_shared<VQMetalGraphic>(VQMetalGraphic::Float3{1, 2, 3}, vqgl_test::rectangleDrawing(2, 1),
                                                    0.5);
    // The order counts, because the lists of kinds are compared position by position. Adding,
    // removing or moving an entry makes the stored seed differ from this scene until the seed is
    // written anew.
    return {
        VQGLDrawCylinder::create({0, 0, 0}, {1, 0, 0}, 0.25),
        VQGLDrawGeneralCylinder::create({0, 0, 0}, VQGLDrawGeneralCylinder::RGB{1, 0, 0}, 0.5, {0, 1, 0},
                                        VQGLDrawGeneralCylinder::RGB{0, 0, 1}, 0.25),
        VQGLCone::create({0, 0, 0}, {0, 0, 2}, 1),
        VQMetalConeCollection::create(starts, ends, floats(1, 2, {0.25f, 0.5f}), VQColor::rgb(1, 0, 0), 12),
        VQGLPointCollection::createWithPoints(floats(3, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0})),
        VQGLSphereCollection::create(starts, 0.5, floats(3, 2, {1, 0, 0, 0, 1, 0}), 9),
        VQMetalCylinderCollection::create(starts, ends, 0.25, VQColor::rgb(0, 0, 1), 8),
        VQGLCubeCollection::create(starts, 0.5, VQColor::rgb(1, 1, 0)),
        VQGLBoxCollection::create(floats(6, 1, {0, 0, 0, 2, 1, -1}), VQColor::rgb(0, 1, 0)),
        VQMetalDisk::create({1, 2, 3}, {0, 0, 2}, 2),
        VQMetalDiskCollection::create(starts, floats(3, 2, {0, 0, 1, 1, 0, 0}), 1.0, VQColor::rgb(1, 0, 1), 16),
        VQGLPolygon::createWithPoints(floats(3, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})),
        VQGLPolygon::createWithBox(VQBoundingBox3DCreate(0, 1, 0, 2, 0, 3)),
        collection,
        graphic,
        std::make_shared<VQMetalGraphicOverlay>(1, 2, _Point2D{4, 5}, vqgl_test::rectangleDrawing(3, 2)),
        VQMetalMaxProjection::create(volume(), nullptr, {0, 0, 0}, {1, 1, 1}, 0, 11000, VQColor::rgb(1, 1, 1), false),
        VQMetalMaxProjectionTwo::create({volume(), 0, 11000, VQColor::rgb(1, 0, 0), false},
                                        {volume(), 0, 5000, VQColor::rgb(0, 1, 0), false}, nullptr, {0, 0, 0},
                                        {1, 1, 1}),
        VQMetalMaxProjectionThree::create({volume(), 0, 11000, VQColor::rgb(1, 0, 0), false},
                                          {volume(), 0, 5000, VQColor::rgb(0, 1, 0), false},
                                          {volume(), 0, 8000, VQColor::rgb(0, 0, 1), false}, nullptr, {0, 0, 0},
                                          {1, 1, 1}),
        VQMetalVolumetric::create(volume(), {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, 11000, VQColor::rgb(1, 1, 1)),
        VQMetalAverageProjection::create(volume(), {1, 1, 1}, {1, 1, 1}, 0, 11000, {}),
    };
}

// The comparison is as fine as the descriptions are: they tell the kind and, for some objects such
// as polygons, a number of points. Positions and colours that changed in storage would not show up
// unless a description mentions them.
std::vector<std::string> kinds(const VQGLGraphic& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.drawingObjects()) names.push_back(object->debugDescription());
    return names;
}

TEST(VQGLSceneOfEveryKind, ReadsBackKindForKindAndSoDoesTheFuzzSeed) {
    VQGLGraphic scene;
    for (const auto& object : everyKind()) {
        // A factory gives null for input it refuses. The size printed is the number of objects
        // added so far, which is the index of the refused one in the list.
        ASSERT_TRUE(object) << scene.drawingObjects().size();
        scene.addDrawingObject(object);
    }
    const auto dir = ambrel_test::freshDir("VQGLSceneOfEveryKind");
    const std::string path = (dir / "kinds.qxbin").string();
    {
        // The inner scope lets go of the writer before the file is opened for reading and perhaps
        // copied as the seed.
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(scene.writeToDataFile(*file, "B"));
        // The index is appended once the scene is complete and before the file is closed. It
        // belongs to the binary format alone, hence the cast; the file opened for this path has to
        // be of that class.
        std::dynamic_pointer_cast<VQDataFileBinary>(file)->addIndexBlock();
        file->closeFile();
    }
    const auto file = VQDataFile::openFileName(path);
    ASSERT_TRUE(file);
    // The name must be the one the scene was written under.
    const auto read = VQGLGraphic::readFromDataFile(*file, "B");
    ASSERT_TRUE(read);
    EXPECT_EQ(kinds(*read), kinds(scene));

    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const fs::path seed = fs::path(source) / "fuzz/corpus/scene/every-kind.qxbin";
    // Only the presence of the variable counts, so even a value of 0 rewrites the seed. The copy
    // comes after the scene has been read back, and an ASSERT that failed above would have
    // returned before it. From here on the test then checks the new seed. A failed copy throws.
    if (std::getenv("AMBREL_WRITE_SCENE_SEED")) fs::copy_file(path, seed, fs::copy_options::overwrite_existing);
    const auto seedFile = VQDataFile::openFileName(seed.string());
    ASSERT_TRUE(seedFile) << seed;
    const auto seeded = VQGLGraphic::readFromDataFile(*seedFile, "B");
    ASSERT_TRUE(seeded);
    // The seed is held against the scene built in memory, so a seed that lost a kind or has them
    // in another order fails here.
    EXPECT_EQ(kinds(*seeded), kinds(scene));
    // What the fuzzer does with a scene it read: the POV-Ray text, here with
    // the cone collection's cones (it has a colour of its own).
    seeded->setCameraPosition({0, -10, 0});
    ASSERT_TRUE(seeded->writePOVRepresentation((dir / "kinds.pov").string()));
    std::ifstream in(dir / "kinds.pov");
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string pov((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(pov.find("cone"), std::string::npos) << pov;
    // Reached only when no ASSERT failed; otherwise the written files stay in the directory and
    // can be looked at.
    fs::remove_all(dir);
}

}  // namespace

}  // namespace vqgl_scene_of_every_kind_test_file
