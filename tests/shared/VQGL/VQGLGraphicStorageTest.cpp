#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "tests/shared/VQGL/VQGLTestTriangles.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::PropertyList;
using vqgl_test::at;
using vqgl_test::triangles;
namespace fs = std::filesystem;

// An object stored under a "Type" of the table, read back through the
// registry in place of the real sphere.
class StoredSphere : public VQGLDrawObject {
public:
    // The radius widens only x; y and z stay at -1 to 1. A radius of 2.5 therefore gives the box
    // text "-2.5,2.5,-1,1,-1,1" that the round trip test expects.
    explicit StoredSphere(float r) : radius(r) {}
    VQBoundingBox3D computeBoundingBox() override { return VQBoundingBox3DCreate(-radius, radius, -1, 1, -1, 1); }
    std::optional<PropertyList> writeToDataFile(VQDataFile&, const std::string&, int32_t& counter,
                                                VQDataFileSavingCache*) override {
        // Takes one number from the counter shared by the whole scene. Names handed out later move
        // up by one, so the transparent lists start at _T1 instead of _T0.
        ++counter;
        // The stored "Type" is the short "Sphere", while the reader is registered under the class
        // name "VQGLDrawSphere". The round trip works only if both lead to the same reader.
        return PropertyList::dictionary({{"Type", PropertyList::string("Sphere")},
                                         {"Radius", PropertyList::real(radius)}});
    }
    float radius;
};

// Registration happens once per suite, while the directory and the message center are renewed for
// each test.
class VQGLGraphicStorageTest : public ::testing::Test {
protected:
    // The real sphere's reader comes back for the tests that follow.
    static void TearDownTestSuite() { VQGLDrawObject::registerClass("VQGLDrawSphere", &VQGLDrawSphere::createFromDict); }
    static void SetUpTestSuite() {
        VQGLDrawObject::registerClass("VQGLDrawSphere", [](const PropertyList& dict, VQDataFile&) {
            // The result of get is dereferenced straight away, so a sphere dictionary used in
            // these tests must carry a "Radius".
            return std::make_unique<StoredSphere>(static_cast<float>(dict.get("Radius")->asReal()));
        });
    }
    void SetUp() override {
        // The message center is shared by the whole process, so messages from an earlier test
        // would otherwise still be there.
        VQMessageCenter::resetForTesting();
        // The directory is named after the running test, which keeps the identical file name
        // "scene.qxbin" from clashing between tests.
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the scene under "B" and opens the finished file for reading.
    std::shared_ptr<VQDataFile> stored(VQGLGraphic& scene, bool withCache = false) {
        const std::string path = (dir / "scene.qxbin").string();
        {
            // The inner block ends the lifetime of the writing file object and its cache before
            // the same path is opened for reading.
            auto file = VQDataFile::openNewFileWithName(path);
            VQDataFileSavingCache cache;
            EXPECT_TRUE(scene.writeToDataFile(*file, "B", withCache ? &cache : nullptr));
            // The index block is reached through the binary class, so the file opened for writing
            // has to be a VQDataFileBinary. It is added after the scene's records and before the
            // file is closed.
            std::dynamic_pointer_cast<VQDataFileBinary>(file)->addIndexBlock();
            file->closeFile();
        }
        return VQDataFile::openFileName(path);
    }
    // Expects a record "B" to exist, since its characters are used unchecked. Bytes that don't
    // decode give a default PropertyList, which callers can tell apart by testing for a
    // dictionary.
    static PropertyList dictionaryOf(VQDataFile& file) {
        const auto characters = file.readCharacterArray("B");
        auto dict = platform::PropertyListCodec::fromBinary(characters->constCharPointer(),
                                                            static_cast<size_t>(characters->length()));
        return dict ? *dict : PropertyList();
    }
    fs::path dir;
};

TEST_F(VQGLGraphicStorageTest, EmptySceneFrame) {
    VQGLGraphic scene;
    const auto file = stored(scene);
    const PropertyList dict = dictionaryOf(*file);
    ASSERT_TRUE(dict.isDictionary());
    // The three lists are present even when they have no entries, whereas an unset background
    // colour leaves its key out altogether.
    for (const char* key : {"Commands", "Light Sources", "Transparent"}) {
        ASSERT_TRUE(dict.get(key)) << key;
        EXPECT_TRUE(dict.get(key)->isArray()) << key;
        EXPECT_EQ(dict.get(key)->size(), 0u) << key;
    }
    EXPECT_EQ(dict.get("light")->get("Type")->asString(), "Default");
    EXPECT_FALSE(dict.contains("Background Color"));
    EXPECT_EQ(dict.get("fov")->asReal(), 30);
    EXPECT_EQ(dict.get("upDirection")->at(2)->asReal(), 1);
    // The bounds are a separate float record, named by the scene's key plus "_bbox". An empty
    // scene stores six zeros.
    const auto bounds = file->readFloatArray("B_bbox");
    ASSERT_TRUE(bounds);
    ASSERT_EQ(bounds->length(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bounds->constFloatPointer()[i], 0);
}

TEST_F(VQGLGraphicStorageTest, SceneReadsBackWithObjectsLightsAndTriangles) {
    VQGLGraphic scene;
    // Every value set here differs from the scene's default or is otherwise recognisable, so a
    // field lost on the way shows up as a mismatch.
    scene.setCameraFOV(40, 3, 90);
    scene.setCameraPosition({0, -10, 5});
    scene.setDrawingCenter({1, 2, 3});
    scene.setCameraUpDirection({0, 1, 0});
    scene.setBackgroundColor(VQColor::rgb(1, 0, 0, 0.5));
    scene.setExponentialFog(VQColor::rgb(0, 0, 1), 0.25f);
    scene.setSmoothingLevel(3);
    scene.setHowToDrawTransparentObjects(4);
    scene.addDrawingObject(std::make_shared<StoredSphere>(2.5f));
    scene.addLightSource(std::make_shared<VQGLLightSourceAmbient>(VQGLRGBA{0.1f, 0.2f, 0.3f, 1}));
    scene.addLightSource(std::make_shared<VQGLLightSourcePointSource>(VQGLRGBA{1, 1, 1, 1}, _Point3D{4, 5, 6},
                                                                     VQGLAttenuation{1, 0.5f, 0}, false));
    // One list of two triangles at z = 1 and z = 2. At 30 floats a triangle it holds 60 floats,
    // the length checked after reading.
    const auto same = triangles({at(0, 0, 1), at(0, 0, 2)});
    scene.addTransparentObject(same);
    scene.addTransparentObject(same);  // stored once through the cache
    scene.boundingBox();
    const auto file = stored(scene, true);

    // The sphere took counter 0, so the triangles are _T1 and _T2.
    const PropertyList dict = dictionaryOf(*file);
    EXPECT_EQ(dict.get("Transparent")->at(1)->asString(), "B_T2");
    EXPECT_EQ(dict.get("Commands")->at(0)->get("BBox")->asString(), "-2.5,2.5,-1,1,-1,1");

    const auto read = VQGLGraphic::readFromDataFile(*file, "B");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fieldOfView(), 40);
    EXPECT_EQ(read->nearClip(), 3);
    EXPECT_EQ(read->cameraPosition().z, 5);
    EXPECT_EQ(read->drawingCenter().y, 2);
    EXPECT_EQ(read->upDirection().y, 1);
    ASSERT_TRUE(read->backgroundColor());
    EXPECT_EQ(read->backgroundColor()->alpha(), 0.5);
    // Exponential fog reads back as type 2; linear fog is type 1.
    EXPECT_EQ(read->fogType(), 2);
    EXPECT_EQ(read->fogDensity(), 0.25f);
    EXPECT_EQ(read->smoothingLevel(), 3);
    EXPECT_EQ(read->howToDrawTransparentObjects(), 4);
    ASSERT_EQ(read->drawingObjects().size(), 1u);
    // The cast is to a reference, so an object of another class makes it throw std::bad_cast
    // instead of returning null.
    EXPECT_EQ(dynamic_cast<const StoredSphere&>(*read->drawingObjects()[0]).radius, 2.5f);
    ASSERT_TRUE(read->light());
    // The extra lights come back too, in order.
    ASSERT_TRUE(read->lightSources());
    ASSERT_EQ(read->lightSources()->size(), 2u);
    EXPECT_TRUE(dynamic_cast<const VQGLLightSourceAmbient*>((*read->lightSources())[0].get()));
    const auto* point = dynamic_cast<const VQGLLightSourcePointSource*>((*read->lightSources())[1].get());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->center().y, 5);
    EXPECT_EQ(point->attenuation().linear, 0.5f);
    ASSERT_EQ(read->transparentSupport()->transparentObjects().size(), 2u);
    EXPECT_EQ(read->transparentSupport()->transparentObjects()[1]->length(), 60);
    const VQBoundingBox3D box = read->boundingBox();
    // The sphere supplies xmin, as its -2.5 lies beyond the triangles. The triangle at z = 2
    // supplies zmax, because the sphere's box ends at z = 1.
    EXPECT_EQ(box.xmin, -2.5);
    EXPECT_EQ(box.zmax, 2);
}

TEST_F(VQGLGraphicStorageTest, ReadingKeepsStoredValuesAndSkipsWhatItCannotUse) {
    VQGLGraphic scene;
    const auto file = stored(scene);
    PropertyList dict = dictionaryOf(*file);
    // The setter would bring 120 down to 85, so getting 120 back proves that reading bypasses that
    // repair.
    dict.set("fov", PropertyList::real(120));
    // Of the three entries, the plain string is no dictionary and "Nothing" is no known type. Both
    // are dropped without stopping the read, which leaves the one sphere.
    dict.set("Commands", PropertyList::array({PropertyList::string("text"),
                                             PropertyList::dictionary({{"Type", PropertyList::string("Sphere")},
                                                                       {"Radius", PropertyList::real(1)}}),
                                             PropertyList::dictionary({{"Type", PropertyList::string("Nothing")}})}));
    // The first name leads to a record of the wrong shape, the second to no record at all.
    dict.set("Transparent", PropertyList::array({PropertyList::string("B_bbox"), PropertyList::string("missing")}));
    // Without the key the scene ends up with no light, although a newly made scene has a default
    // one.
    dict.remove("light");
    const auto read = VQGLGraphic::createFromQXG3D(dict, *file);
    EXPECT_EQ(read->fieldOfView(), 120);  // not brought into range
    EXPECT_EQ(read->drawingObjects().size(), 1u);
    EXPECT_FALSE(read->light());
    EXPECT_FALSE(read->lightSources());
    EXPECT_FALSE(read->containsTransparency());  // a 6 x 1 array is no triangle list
    EXPECT_FALSE(VQGLGraphic::readFromDataFile(*file, "missing"));
}

// The stored dictionary is an ordinary binary property list.
TEST_F(VQGLGraphicStorageTest, StoredDictionaryReadsWithPlistlib) {
    VQGLGraphic scene;
    scene.setCameraPosition({0, -10, 5});
    scene.addTransparentObject(triangles({at(0, 0, 1)}));
    const auto file = stored(scene);
    const auto characters = file->readCharacterArray("B");
    const fs::path plist = dir / "scene.plist";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Python opens it.
    std::ofstream(plist, std::ios::binary)
        .write(characters->constCharPointer(), static_cast<std::streamsize>(characters->length()));
    const auto result = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb'));"
        " print(d['cameraPosition'], d['Transparent'], d['fov'], d['light']['Type'])\" " +
        plist.string());
    EXPECT_EQ(result.status, 0) << result.output;
    // No drawing object took a number here, so the first transparent list is "B_T0".
    EXPECT_EQ(result.output, "[0.0, -10.0, 5.0] ['B_T0'] 30.0 Default\n");
}

}  // namespace
