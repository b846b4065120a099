/*
 * Checks that a collection acts on its members through every level of nesting: finding and
 * removing overlays, bounds, POV text, storage and colour. Its own colour takes the place of the
 * members' colours when drawn and fills in for missing ones in POV text. Stripping overlays builds
 * new collections and leaves the source as it was.
 */
#include "shared/VQGL/VQGLDrawingCollection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLCone.h"
#include "shared/VQGL/VQGLDrawCylinder.h"
#include "shared/VQGL/VQGLDrawSphere.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The smallest object that counts as an overlay; everything else comes from the base class.
struct Overlay : VQGLDrawObject {
    bool isOverlay() const override { return true; }
};

TEST(VQGLDrawingCollection, OverlaysNestedTwoDeep) {
    auto inner = VQGLDrawingCollection::collectionWithCapacity(2);
    auto overlay = std::make_shared<Overlay>();
    inner->addDrawingObject(overlay);
    inner->addDrawingObject(VQGLDrawSphere::create({0, 0, 0}, 1));
    auto middle = VQGLDrawingCollection::collectionWithCapacity(1);
    middle->addDrawingObject(inner);
    auto outer = VQGLDrawingCollection::collectionWithCapacity(1);
    outer->setColor(VQColor::rgb(0, 0, 1));
    outer->addDrawingObject(middle);
    EXPECT_TRUE(outer->hasOverlay());
    VQGLDrawingCollection::ObjectList overlays;
    // The overlay sits three collections down, so both the query and the removal have to recurse.
    // The overlay goes into the list as the same object, while the result keeps the outer, middle
    // and inner levels with only the sphere left at the bottom.
    const auto stripped = std::dynamic_pointer_cast<VQGLDrawingCollection>(outer->stripOverlayAndPutInto(overlays));
    ASSERT_TRUE(stripped);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0], overlay);
    EXPECT_FALSE(stripped->hasOverlay());
    EXPECT_TRUE(stripped->color());
    const auto* level1 = stripped->collection()->at(0)->collection();
    ASSERT_TRUE(level1);
    const auto* level2 = level1->at(0)->collection();
    ASSERT_TRUE(level2);
    ASSERT_EQ(level2->size(), 1u);
    EXPECT_FALSE(level2->at(0)->isOverlay());
    EXPECT_EQ(inner->collection()->size(), 2u);  // the source keeps its members
}

TEST(VQGLDrawingCollection, BoundsPOVAndStoredForm) {
    VQMessageCenter::resetForTesting();
    auto empty = VQGLDrawingCollection::collectionWithCapacity(0);
    const auto dir = ambrel_test::freshDir("VQGLDrawingCollectionStored");
    const std::string path = (dir / "c.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    int32_t counter = 0;
    // An empty collection has no stored form: the result is null, and the POV writer likewise
    // returns false without output.
    EXPECT_FALSE(empty->writeToDataFile(*file, "B", counter, nullptr));
    std::ostringstream nothing;
    EXPECT_FALSE(empty->writePOVRepresentation(nothing, {}));
    EXPECT_EQ(nothing.str(), "");

    auto collection = VQGLDrawingCollection::collectionWithCapacity(2);
    collection->setColor(VQColor::rgb(1, 0.5, 0));
    collection->setCulling(true);
    collection->setShininess(10);
    collection->addDrawingObject(VQGLDrawCylinder::create({0, 0, 0}, {0, 0, 1}, 0.5));
    // The box extends by the radius past the cylinder's end at z = 1, giving 1.5; the cone's gives
    // 5 + 0.5 = 5.5 below. Asking before the second member is added matters, because a box
    // remembered from this call would then be out of date.
    EXPECT_EQ(collection->boundingBox().zmax, 1.5);
    // A member added later widens the bounds.
    auto nested = VQGLDrawingCollection::collectionWithCapacity(1);
    nested->addDrawingObject(VQGLCone::create({0, 0, 4}, {0, 0, 5}, 0.5));
    collection->addDrawingObject(nested);
    EXPECT_EQ(collection->boundingBox().zmax, 5.5);

    std::ostringstream pov;
    // The information passed in holds no colour, so the cylinder and cone can only get theirs from
    // the collection. The empty message list below confirms that neither was reported as
    // uncoloured.
    EXPECT_TRUE(collection->writePOVRepresentation(pov, {}));
    EXPECT_NE(pov.str().find("cylinder {"), std::string::npos);
    EXPECT_NE(pov.str().find("pigment {color rgb <1,0.5,0>}"), std::string::npos);
    EXPECT_NE(pov.str().find("specular 2"), std::string::npos);
    EXPECT_NE(pov.str().find("cone {"), std::string::npos);  // the nested one keeps the colour
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());

    const auto dict = collection->writeToDataFile(*file, "B", counter, nullptr);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("Objects")->size(), 2u);
    EXPECT_TRUE(dict->get("Culling")->asBool());
    // Reading goes through a newly opened file, so nothing can depend on the state of the one that
    // wrote.
    file->closeFile();
    file = VQDataFile::openFileName(path);
    // Called on the base class, so the type has to come from the dictionary; the casts below check
    // it for the collection and for its first member.
    const auto read = std::dynamic_pointer_cast<VQGLDrawingCollection>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->culling());
    EXPECT_TRUE(read->color());
    ASSERT_EQ(read->collection()->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQGLDrawCylinder>(read->collection()->at(0)));
    EXPECT_TRUE(read->collection()->at(1)->collection());
    fs::remove_all(dir);
}

// A red sphere draws in a coloured collection's colour and in its own
// inside a collection without one.
TEST(VQGLDrawingCollection, LendsItsColour) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto sphere = [] {
        // Each collection gets its own sphere, so drawing one cannot affect the other.
        auto s = VQGLDrawSphere::create({0, 0, 0}, 1.5);
        s->setColor(VQColor::rgb(1, 0, 0));
        return s;
    };
    auto blue = VQGLDrawingCollection::collectionWithCapacity(1);
    blue->setColor(VQColor::rgb(0, 0, 1));
    blue->addDrawingObject(sphere());
    auto plain = VQGLDrawingCollection::collectionWithCapacity(1);
    plain->addDrawingObject(sphere());
    for (const auto& [collection, blueWins] : {std::pair{blue, true}, std::pair{plain, false}}) {
        VQGLGraphic scene;
        scene.addDrawingObject(collection);
        scene.setCameraPosition({0, -12, 0});
        const auto image = scene.renderBitmap(32, 32);
        ASSERT_TRUE(image);
        const auto centre = vqgl_test::pixel(*image, 16, 16);
        // Lighting changes the exact values, so only the stronger channel is compared: blue when
        // the collection has a colour, red from the sphere otherwise.
        EXPECT_EQ(centre[2] > centre[0], blueWins);
    }
}

}  // namespace
