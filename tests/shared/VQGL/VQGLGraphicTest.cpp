/*
 * Exercises the scene object in memory: how it repairs camera values, sorts added items into plain
 * and transparent lists, keeps its bounding box current and shares content with copies. Simple
 * objects with fixed boxes stand in for real geometry, so the expected bounds can be worked out by
 * hand. The scene tests start with an empty message center because some of them compare the
 * reported texts exactly. The dictionaries kept per context are reached through static calls
 * without a scene, and are also requested from several threads at once.
 */
#include "shared/VQGL/VQGLGraphic.h"

#include <gtest/gtest.h>

#include <thread>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/shared/VQGL/VQGLTestTriangles.h"

namespace {

using vqgl_test::at;
using vqgl_test::triangles;

// An object with a fixed box, optionally an overlay or a blending object.
class BoxObject : public VQGLDrawObject {
public:
    // The box is returned unchanged, so a scene's bounds depend only on the numbers a test passes
    // in.
    explicit BoxObject(VQBoundingBox3D box, bool overlay = false) : box_(box), overlay_(overlay) {}
    VQBoundingBox3D computeBoundingBox() override { return box_; }
    bool isOverlay() const override { return overlay_; }
    // The copy test looks for these two texts, in order of addition, in the scene's own
    // description.
    std::string debugDescription() const override { return overlay_ ? "overlay" : "box"; }

private:
    VQBoundingBox3D box_;
    bool overlay_;
};

// Drops a text only when it equals the one just before it, so a message reported twice in a row
// counts once. The same text after a different one would be listed again.
std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (texts.empty() || texts.back() != e.shortDescription()) texts.push_back(e.shortDescription());
    return texts;
}

class VQGLGraphicTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
};

TEST_F(VQGLGraphicTest, CameraValuesAreRepaired) {
    // Each row gives the values passed in, the values expected back and the reports. A far clip of
    // -5 with near 2 becomes 6, three times near; a near clip of 20 with far 10 becomes 5, half of
    // far.
    struct Case {
        float fov, nearClip, farClip;
        float wantFov, wantNear, wantFar;
        std::vector<std::string> reports;
    } cases[] = {
        {30, 2, -5, 30, 2, 6, {"VQGLGraphic: far Clip is <=0."}},
        {30, 0, 10, 30, 5, 10, {"VQGLGraphic: near Clip is <=0."}},
        {30, 20, 10, 30, 5, 10, {"VQGLGraphic: near clip>=far clip."}},
        {0.05f, 2, 500, 5, 2, 500, {"VQGLGraphic: fov<=0.1"}},
        {90, 2, 500, 85, 2, 500, {"VQGLGraphic: fov>85."}},
        {45, 1, 100, 45, 1, 100, {}},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole table, so the reports of the previous row have to be
        // cleared here.
        VQMessageCenter::resetForTesting();
        VQGLGraphic scene;
        scene.setCameraFOV(c.fov, c.nearClip, c.farClip);
        EXPECT_EQ(scene.fieldOfView(), c.wantFov) << c.fov;
        EXPECT_EQ(scene.nearClip(), c.wantNear) << c.nearClip;
        EXPECT_EQ(scene.farClip(), c.wantFar) << c.farClip;
        EXPECT_EQ(messages(), c.reports);
    }
}

TEST_F(VQGLGraphicTest, ItemsGoWhereTheyBelong) {
    VQGLGraphic scene;
    EXPECT_EQ(scene.fieldOfView(), 30);
    EXPECT_EQ(scene.nearClip(), 2);
    EXPECT_EQ(scene.farClip(), 500);
    ASSERT_TRUE(scene.light());
    auto object = std::make_shared<BoxObject>(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1));
    auto other = std::make_shared<BoxObject>(VQBoundingBox3DCreate(-1, 0, 0, 1, 0, 1));
    const auto single = triangles({at(0, 0, 5)});
    const auto first = triangles({at(0, 0, 6)}), second = triangles({at(0, 0, 7)});
    scene.addDrawingObject(object);
    // A combination is taken apart: its object joins the drawing list and its triangles go to the
    // transparent support.
    scene.addDrawingObject(std::make_shared<VQGLCombination>(other, single));
    scene.addDrawingObject(
        std::make_shared<VQGLCombination>(nullptr, std::vector<VQFloatArrayContainer::Ptr>{first, nullptr, second}));
    // An empty array, a null group and a null object add nothing and cause no message.
    scene.addDrawingObject(VQFloatArrayContainer::createArrayOfLength(0));
    scene.addDrawingObject(std::shared_ptr<VQDrawingGroup>());
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>());
    // The lists hold shared pointers, so equality means the very same objects in the order they
    // were added.
    EXPECT_EQ(scene.drawingObjects(), (VQGLGraphic::ObjectList{object, other}));
    EXPECT_EQ(scene.transparentSupport()->transparentObjects(),
              (std::vector<VQFloatArrayContainer::Ptr>{single, first, second}));
    EXPECT_TRUE(scene.containsTransparency());
    EXPECT_TRUE(messages().empty());
}

TEST_F(VQGLGraphicTest, BoundingBoxFollowsTheLists) {
    VQGLGraphic scene;
    // An empty scene still counts as having a box that could be found; isEmpty tells it apart from
    // a real one.
    const VQBoundingBox3D empty = scene.boundingBox();
    EXPECT_TRUE(empty.couldBeFound);
    EXPECT_TRUE(empty.isEmpty);
    scene.addDrawingObject(std::make_shared<BoxObject>(VQBoundingBox3DCreate(0, 1, 0, 2, 0, 3)));
    // This call has the scene work out its box once, so that the addition below has an earlier
    // result to replace.
    EXPECT_EQ(scene.boundingBox().xmax, 1);
    // A transparent triangle reaching z = 9 makes the next call recompute.
    scene.addTransparentObject(triangles({at(0, 0, 9)}));
    const VQBoundingBox3D box = scene.boundingBox();
    // The triangle reaches x = -1 and z = 9, while ymax = 2 still comes from the object. The
    // result thus joins both lists.
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.ymax, 2);
    EXPECT_EQ(box.zmax, 9);
}

TEST_F(VQGLGraphicTest, SortingModeFourTakesTheDominantAxis) {
    VQGLGraphic scene;
    scene.setHowToDrawTransparentObjects(4);
    // The sign is ignored: (0, -2, 1) gives 2 for y and (-3, 1, 2) gives 1 for x. A tie gives 3,
    // even for (1, 1, 0), where z is the smallest component.
    struct Case {
        _Vector3D direction;
        int32_t mode;
    } cases[] = {{{0, -2, 1}, 2}, {{1, 1, 0}, 3}, {{-3, 1, 2}, 1}, {{0, 0, -1}, 3}, {{1, 1, 1}, 3}};
    for (const auto& c : cases) EXPECT_EQ(scene.sortingModeFor(c.direction), c.mode) << c.direction.x;
    // Any axis choice is bypassed for mode 1: it comes back as it is, although z dominates the
    // direction.
    scene.setHowToDrawTransparentObjects(1);
    EXPECT_EQ(scene.sortingModeFor({0, 0, 1}), 1);
}

TEST_F(VQGLGraphicTest, CopiesShareObjectsAndStripOverlays) {
    VQGLGraphic scene;
    auto box = std::make_shared<BoxObject>(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1));
    auto overlay = std::make_shared<BoxObject>(VQBoundingBox3DCreateEmpty(), true);
    scene.addDrawingObject(box);
    scene.addDrawingObject(overlay);
    scene.addTransparentObject(triangles({at(0, 0, 0)}));
    scene.addLightSource(std::make_shared<VQGLLightSourceAmbient>(VQGLRGBA{0.1f, 0.2f, 0.3f, 1}));
    scene.setCameraPosition({1, 2, 3});
    scene.setLinearFog(VQColor::rgb(1, 0, 0), 1, 5);
    scene.setLinearFog(VQColor::rgb(0, 1, 0), NAN, 5);  // ignored
    scene.setHowToDrawTransparentObjects(2);
    EXPECT_TRUE(scene.hasOverlay());
    EXPECT_EQ(scene.debugDescription().substr(0, 10), "Graphic - ");
    EXPECT_NE(scene.debugDescription().find("\n  box\n  overlay\n"), std::string::npos);

    const auto copy = scene.graphicWithSameObjects();
    EXPECT_EQ(copy->drawingObjects(), scene.drawingObjects());
    EXPECT_EQ(copy->cameraPosition().z, 3);
    EXPECT_EQ(copy->fogType(), 1);
    // Start 1 comes from the first fog call; the later call with NAN changed nothing.
    EXPECT_EQ(copy->fogStart(), 1);
    EXPECT_EQ(copy->howToDrawTransparentObjects(), 2);
    ASSERT_TRUE(copy->lightSources());
    EXPECT_EQ(copy->lightSources()->size(), 1u);
    EXPECT_FALSE(copy->referenceSizeSpecified());
    // Same arrays, a support of its own; it may then adopt the original's.
    EXPECT_NE(copy->transparentSupport(), scene.transparentSupport());
    EXPECT_EQ(copy->transparentSupport()->transparentObjects(), scene.transparentSupport()->transparentObjects());
    // Adopting works here because both supports hold the same arrays.
    copy->transparentSupportFrom(scene);
    EXPECT_EQ(copy->transparentSupport(), scene.transparentSupport());

    VQGLGraphic unrelated;
    // This list has the same content as the scene's but is a different array. Equal values are not
    // enough, so the unrelated scene keeps its own support.
    unrelated.addTransparentObject(triangles({at(0, 0, 0)}));
    const auto before = unrelated.transparentSupport();
    unrelated.transparentSupportFrom(scene);
    EXPECT_EQ(unrelated.transparentSupport(), before);

    VQGLGraphic::ObjectList overlays;
    // Set only now, after the copy was checked for having no reference size, so that the stripped
    // scene can be seen to carry it over.
    scene.setReferenceSize({300, 200});
    const auto stripped = scene.stripOverlayAndPutInto(overlays);
    EXPECT_EQ(stripped->drawingObjects(), (VQGLGraphic::ObjectList{box}));
    // The overlay is handed to the caller's list and is missing from the returned scene.
    EXPECT_EQ(overlays, (VQGLGraphic::ObjectList{overlay}));
    EXPECT_FALSE(stripped->hasOverlay());
    EXPECT_EQ(stripped->referenceSize().x, 300);
}

}  // namespace

// Each context keeps one dictionary until it is removed; contexts asking
// from several threads at once each get their own.
TEST(VQGLGraphicContexts, OneDictionaryPerContextUntilItGoes) {
    // Only the addresses matter: they serve as the context keys, and the values are not looked at.
    int first = 0, second = 0;
    const auto a = VQGLGraphic::dictionaryForContext(&first);
    ASSERT_TRUE(a && a->isDictionary());
    a->set("Shader", platform::PropertyList::string("kept"));
    EXPECT_EQ(VQGLGraphic::dictionaryForContext(&first), a);
    EXPECT_NE(VQGLGraphic::dictionaryForContext(&second), a);
    EXPECT_FALSE(VQGLGraphic::dictionaryForContext(&second)->get("Shader"));
    VQGLGraphic::contextIsRemoved(&first);
    VQGLGraphic::contextIsRemoved(&first);  // a second removal does nothing
    const auto fresh = VQGLGraphic::dictionaryForContext(&first);
    // The old dictionary is still held by a, so the new one cannot land at the same address and
    // the pointer comparison is reliable.
    EXPECT_NE(fresh, a);
    EXPECT_FALSE(fresh->get("Shader"));
    EXPECT_EQ(a->get("Shader")->asString(), "kept");  // a holder keeps what it had

    // Both vectors get their full size before the threads start. The addresses used as keys stay
    // put, and each thread writes only its own element of seen.
    std::vector<int> contexts(16);
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<platform::PropertyList>> seen(contexts.size());
    for (size_t i = 0; i < contexts.size(); ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 200; ++k) seen[i] = VQGLGraphic::dictionaryForContext(&contexts[i]);
        });
    // The elements of seen may be read only after the threads that write them have finished.
    for (auto& thread : threads) thread.join();
    for (size_t i = 0; i < contexts.size(); ++i) {
        EXPECT_EQ(seen[i], VQGLGraphic::dictionaryForContext(&contexts[i]));
        for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]);
        VQGLGraphic::contextIsRemoved(&contexts[i]);
    }
    // The keys are addresses of local variables, which later code may reuse, so no entry should
    // outlive them.
    VQGLGraphic::contextIsRemoved(&first);
    VQGLGraphic::contextIsRemoved(&second);
}
