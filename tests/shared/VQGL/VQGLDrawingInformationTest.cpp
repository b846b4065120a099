/*
 * Checks the camera mathematics: clip planes, the combined view and projection matrix, its
 * inverse, and the way from a view point back to a plane in the scene. Expected values come from
 * hand calculation, from numpy, or from projecting a result back again. Normalized coordinates run
 * from -1 to 1 in x and y, with depth from 0 at the near plane to 1 at the far plane. The rest
 * covers the plain settings: default colour, anchored graphics and 2D objects.
 */
#include "shared/VQGL/VQGLDrawingInformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Support/Misc/PythonReference.h"

namespace {

// Supplies what cameraAt asks of a scene, without building one: a fixed box and a reference size
// of 640 x 480 that counts only while specified is true.
class BoxScene : public VQGLSceneMeasures {
public:
    explicit BoxScene(VQBoundingBox3D box) : box_(box) {}
    VQBoundingBox3D boundingBox() override { return box_; }
    bool referenceSizeSpecified() const override { return specified; }
    _Point2D referenceSize() const override { return {640, 480}; }
    bool specified = false;

private:
    VQBoundingBox3D box_;
};

// Compares each coordinate separately. The expectations do not stop the test, and a failure is
// reported at these lines rather than at the caller's.
void expectPoint(_Point3D p, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

TEST(VQGLDrawingInformation, ClippingFollowsTheSceneBox) {
    BoxScene scene(VQBoundingBox3DCreate(-1, 1, -1, 1, -1, 1));
    struct Case {
        VQGLSceneMeasures* graphic;
        // Near is half the distance to the closest face, and far lies beyond the last face by a
        // quarter of the span from near to it. With the box, 9 / 2 = 4.5 and 11 + (11 - 4.5) / 4 =
        // 12.625. Without a scene both use the distance to the target: 10 / 2 = 5 and 10 + 5 / 4 =
        // 11.25.
        float nearZ, farZ;
    } cases[] = {{&scene, 4.5f, 12.625f}, {nullptr, 5, 11.25f}};
    for (const auto& c : cases) {
        const auto info = VQGLDrawingInformation::cameraAt({0, 0, 10}, {0, 0, 0}, 30, c.graphic, {200, 100});
        EXPECT_NEAR(info.nearClip(), c.nearZ, 1e-5);
        EXPECT_NEAR(info.farClip(), c.farZ, 1e-5);
        expectPoint({info.viewingDirection().x, info.viewingDirection().y, info.viewingDirection().z}, 0, 0, -1);
        EXPECT_NEAR(info.lengthScale(), std::cos(15 * std::numbers::pi / 180) * 10, 1e-4);
        // Aspect 2: a point at the edge of the horizontal view is twice as far out.
        const float halfHeight = std::tan(15 * std::numbers::pi / 180) * 10;
        expectPoint(info.transformPoint({2 * halfHeight, halfHeight, 0}), 1, 1,
                    info.transformPoint({0, 0, 0}).z);
        // The camera is at z = 10 looking down, so a plane at distance d is z = 10 - d: near 4.5
        // is z = 5.5.
        expectPoint(info.transformPoint({0, 0, 10 - c.nearZ}), 0, 0, 0);
        expectPoint(info.transformPoint({0, 0, 10 - c.farZ}), 0, 0, 1);
        EXPECT_EQ(info.referenceSize().x, 200);
        // Seen from straight above, x runs to the right and y up the screen.
        EXPECT_GT(info.transformPoint({1, 0, 0}).x, 0);
        // The line of sight is parallel to the usual z up axis here, so the screen axes cannot
        // come from their cross product.
        EXPECT_GT(info.transformPoint({0, 1, 0}).y, 0);
    }
    scene.specified = true;
    // Without a specified size the reference was the view itself, 200 wide; now the scene's 480
    // wins over the view's 100.
    EXPECT_EQ(VQGLDrawingInformation::cameraAt({0, 0, 10}, {0, 0, 0}, 30, &scene, {200, 100}).referenceSize().y, 480);
}

TEST(VQGLDrawingInformation, BoxBehindTheCameraStillGivesAValidProjection) {
    // With the camera at z = 10 looking towards 0, this box lies at depths -10 to -12. Half the
    // closest distance would be negative, and a perspective needs 0 < near < far.
    BoxScene behind(VQBoundingBox3DCreate(-1, 1, -1, 1, 20, 22));
    const auto info = VQGLDrawingInformation::cameraAt({0, 0, 10}, {0, 0, 0}, 30, &behind, {100, 100});
    EXPECT_GT(info.nearClip(), 0);
    EXPECT_GT(info.farClip(), info.nearClip());
    const _Point3D centre = info.transformPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(centre.z));
}

// The combined matrix against numpy, computed there from the camera's own
// definition (look-at with z up, right-handed perspective with depth 0..1).
TEST(VQGLDrawingInformation, TransformAgreesWithNumpy) {
    const auto info = VQGLDrawingInformation::cameraAt({4, -3, 2}, {0.5f, 1, -0.5f}, 0.25, 40, 35, 320, 200);
    // The script prints two lines: the 16 matrix entries, transposed so that they come column by
    // column, then one projected point after division by w.
    const auto output = ambrel_test::runPython(R"(import numpy as np
eye, target, up = np.array([4., -3, 2]), np.array([0.5, 1, -0.5]), np.array([0., 0, 1])
z = eye - target; z /= np.linalg.norm(z)
x = np.cross(up, z); x /= np.linalg.norm(x)
y = np.cross(z, x)
view = np.identity(4)
view[0, :3], view[1, :3], view[2, :3] = x, y, z
view[:3, 3] = [-x @ eye, -y @ eye, -z @ eye]
n, f, fov = 0.25, 40, np.radians(35)
ys = 1 / np.tan(fov / 2); xs = ys / (320 / 200); zs = f / (n - f)
proj = np.array([[xs, 0, 0, 0], [0, ys, 0, 0], [0, 0, zs, n * zs], [0, 0, -1, 0]])
m = proj @ view
print(' '.join(repr(float(v)) for v in m.T.flatten()))
p = m @ np.array([1.5, 0.25, 0.75, 1])
print(' '.join(repr(float(v)) for v in p[:3] / p[3]))
)");
    ASSERT_TRUE(output) << "/usr/bin/python3 is missing: run scripts/install-deps";
    std::istringstream in(*output);
    // Python prints a decimal point whatever the locale, so the stream must read one too.
    in.imbue(std::locale::classic());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double expected = NAN;
            ASSERT_TRUE(in >> expected) << *output;
            // Absolute tolerance for entries up to 1, relative above that, as single precision
            // allows.
            EXPECT_NEAR(info.transform().at(r, c), expected, 1e-5 * std::max(1.0, std::fabs(expected)));
        }
    double x = NAN, y = NAN, z = NAN;
    ASSERT_TRUE(in >> x >> y >> z) << *output;
    expectPoint(info.transformPoint({1.5f, 0.25f, 0.75f}), float(x), float(y), float(z), 1e-5f);
    // The way back is less exact. The point is about 4.2 in front of the camera, where depth is
    // already 0.947, and a depth error there grows about 70 times in space.
    const _Point3D back = info.inverseTransform({float(x), float(y), float(z)});
    expectPoint(back, 1.5f, 0.25f, 0.75f, 1e-3f);
}

TEST(VQGLDrawingInformation, PlaneIntersectionThroughTheViewCentreHitsTheCentre) {
    const auto info = VQGLDrawingInformation::cameraAt({3, 4, 5}, {1, -1, 2}, 1, 30, 45, 300, 200);
    // View point (150, 100) is the middle of 300 x 200, so the ray runs through the target (1, -1,
    // 2), and each of the three planes is chosen to contain it.
    expectPoint(info.findIntersectionWithZPlane(2, {150, 100}), 1, -1, 2, 2e-3f);
    expectPoint(info.findIntersectionWithXPlane(1, {150, 100}), 1, -1, 2, 2e-3f);
    expectPoint(info.findIntersectionWithYPlane(-1, {150, 100}), 1, -1, 2, 2e-3f);
    // Off-centre: the hit lies on the plane and projects back to the view point.
    const _Point3D hit = info.findIntersectionWithZPlane(0, {60, 170});
    EXPECT_NEAR(hit.z, 0, 1e-3);
    const _Point3D ndc = info.transformPoint(hit);
    // Maps -1..1 back to view units: x = 60 corresponds to -0.6 and y = 170 to 0.7, with y counted
    // upwards.
    EXPECT_NEAR((ndc.x + 1) / 2 * 300, 60, 0.05);
    EXPECT_NEAR((ndc.y + 1) / 2 * 200, 170, 0.05);
}

TEST(VQGLDrawingInformation, OrthographicViewsFillTheViewWithTheBox) {
    const VQBoundingBox3D box = VQBoundingBox3DCreate(0, 2, 0, 4, 0, 6);
    const auto z = VQGLDrawingInformation::orthographicPositiveZ(box, 100, 50);
    // The camera is centred on the box in x and y and stands half its depth above the top: 6 + 3 =
    // 9. That makes near 3 and far 3 + 6 = 9.
    expectPoint(z.cameraPosition(), 1, 2, 9);
    EXPECT_EQ(z.nearClip(), 3);
    EXPECT_EQ(z.farClip(), 9);
    EXPECT_TRUE(z.orthographicCamera());
    // Corners of the box land on the corners of the view, its face towards
    // the camera at depth 0 and the far face at depth 1.
    struct Case {
        // The 2 x 4 face fills the 100 x 50 view, so each axis is scaled on its own. In the Z and
        // X views the near face is the one with the largest coordinate, in the Y view it is y = 0.
        const VQGLDrawingInformation info;
        _Point3D point, ndc;
    } cases[] = {
        {z, {0, 0, 6}, {-1, -1, 0}},
        {z, {2, 4, 0}, {1, 1, 1}},
        {VQGLDrawingInformation::orthographicPositiveY(box, 1, 1), {2, 0, 6}, {1, 1, 0}},
        {VQGLDrawingInformation::orthographicPositiveY(box, 1, 1), {0, 4, 0}, {-1, -1, 1}},
        {VQGLDrawingInformation::orthographicPositiveX(box, 1, 1), {2, 4, 6}, {1, 1, 0}},
        {VQGLDrawingInformation::orthographicPositiveX(box, 1, 1), {0, 0, 0}, {-1, -1, 1}},
    };
    for (const auto& c : cases) expectPoint(c.info.transformPoint(c.point), c.ndc.x, c.ndc.y, c.ndc.z);
}

TEST(VQGLDrawingInformation, DefaultColorIsKeptCalibrated) {
    VQGLDrawingInformation info;
    info.setDefaultColor(VQColor::grey(0.5));
    ASSERT_TRUE(info.defaultColor());
    // The grey is converted when set, so readers can rely on RGB components.
    EXPECT_EQ(info.defaultColor()->space(), VQColor::Space::CalibratedRGB);
    EXPECT_DOUBLE_EQ(info.defaultColor()->components()[1], 0.5);
    info.setDefaultColor(std::nullopt);
    EXPECT_FALSE(info.defaultColor());
}

}  // namespace

// Anchored graphics are kept in order; a group of 2D objects only when it
// holds something; the scale, rotation and texture queries answer fixed values.
TEST(VQGLDrawingInformation, AnchoredGraphicsAndTwoDimensionalObjects) {
    VQGLDrawingInformation info;
    EXPECT_TRUE(info.anchoredGraphics().empty());
    auto first = VQDrawingPathRectangle::createWithRect({0, 0, 1, 1});
    auto second = VQDrawingPathRectangle::createWithRect({1, 1, 2, 2});
    info.addAnchoredGraphic(first);
    // A null graphic is skipped and takes no place in the list, so second ends up at index 1.
    info.addAnchoredGraphic(nullptr);
    info.addAnchoredGraphic(second);
    ASSERT_EQ(info.anchoredGraphics().size(), 2u);
    EXPECT_EQ(info.anchoredGraphics()[1], second);
    // An empty group counts as no objects, and passing null later removes the group that was set.
    info.set2DObjects(VQDrawingGroup::create());
    EXPECT_FALSE(info.twoDimensionalObjects());
    auto group = VQDrawingGroup::createWithDrawingObject(first);
    info.set2DObjects(group);
    EXPECT_EQ(info.twoDimensionalObjects(), group);
    info.set2DObjects(nullptr);
    EXPECT_FALSE(info.twoDimensionalObjects());
    EXPECT_EQ(info.scaleFactor(), 0);
    EXPECT_EQ(info.scaleAtPoint({1, 2, 3}), 0);
    EXPECT_FALSE(info.currentlyRotating());
    EXPECT_FALSE(info.textureSupport());
    EXPECT_EQ(info.getAvailableTextureNumber(), 1);
}
