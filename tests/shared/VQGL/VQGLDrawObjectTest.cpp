/*
 * Tests what the drawable classes share through their base: the cached bounding box and its text,
 * the material colours, the byte blocks passed to shaders, and the registry that turns a stored
 * type into an object. A subclass with a fixed box counts how often it is asked, which makes the
 * caching visible. The shader blocks are read back as floats at fixed offsets, so these cases also
 * fix their layout. No case here renders anything.
 */
#include "shared/VQGL/VQGLDrawObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

namespace {

class UnitBox : public VQGLDrawObject {
public:
    // The box never changes, so only the counter shows whether a call computed it anew or used the
    // stored one.
    VQBoundingBox3D computeBoundingBox() override {
        ++computed;
        return VQBoundingBox3DCreate(0, 1, 0, 2, 0, 3);
    }
    // Gives the tests a public way to drop the stored box, as a subclass would after changing its
    // geometry.
    void grow() { forgetBoundingBox(); }
    int computed = 0;
};

std::array<float, 4> floatsAt(const uint8_t* bytes) {
    std::array<float, 4> v{};
    // Copying the bytes avoids reading floats through a pointer that may not be aligned for them.
    // At least 16 bytes have to follow the address.
    std::memcpy(v.data(), bytes, sizeof v);
    return v;
}

TEST(VQGLDrawObject, BoundingBoxIsCachedUntilForgotten) {
    VQGLDrawObject base;
    const VQBoundingBox3D empty = base.boundingBox();
    // With nothing to draw the box is empty but still counts as found: no extent is a different
    // result from a failure to compute one.
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_TRUE(empty.couldBeFound);

    UnitBox box;
    // Asking for the text does not compute the box; there is none until boundingBox has been
    // called.
    EXPECT_FALSE(box.boundingBoxForWriting());
    box.boundingBox();
    box.boundingBox();
    // Two calls, one computation.
    EXPECT_EQ(box.computed, 1);
    EXPECT_EQ(box.boundingBoxForWriting(), "0,1,0,2,0,3");
    box.grow();
    // Dropping the box drops the text with it, so an outdated box cannot be written.
    EXPECT_FALSE(box.boundingBoxForWriting());
    box.boundingBox();
    EXPECT_EQ(box.computed, 2);
}

TEST(VQGLDrawObject, BoundingBoxTextUsesTwelveDigitsAndAPointInAnyLocale) {
    class Odd : public VQGLDrawObject {
        VQBoundingBox3D computeBoundingBox() override {
            return VQBoundingBox3DCreate(-0.1234567890123456, 1e-20, 2.5, 1234567890123456.0, -3, 4);
        }
    } odd;
    // This locale writes a decimal comma, which would be confused with the commas between the
    // numbers. Constructing it throws if the system does not have it installed.
    std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    // Fills the stored box, without which there would be no text to compare.
    odd.boundingBox();
    const auto text = odd.boundingBoxForWriting();
    // Restored before the comparison, so that a failing check cannot leave the changed locale to
    // later tests.
    std::locale::global(previous);
    EXPECT_EQ(text, "-0.123456789012,1e-20,2.5,1.23456789012e+15,-3,4");
}

TEST(VQGLDrawObject, MaterialDefaultsAndSetters) {
    VQGLDrawObject object;
    // The default colours are returned although nothing is set; the flag tells a default from a
    // colour somebody chose.
    EXPECT_FALSE(object.ambientSet());
    EXPECT_EQ(object.ambientColor(), (VQGLRGBA{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(object.diffuseColor(), (VQGLRGBA{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(object.specularColor(), (VQGLRGBA{1, 1, 1, 0}));
    EXPECT_EQ(object.emissionColor(), (VQGLRGBA{0, 0, 0, 1}));
    object.setSpecular(VQColor::cmyk(1, 0, 0, 0, 0.5));
    EXPECT_TRUE(object.specularSet());
    // Full cyan takes away all red and leaves green and blue: 1 - 1 = 0, 1 - 0 = 1. The alpha of
    // 0.5 passes through unchanged.
    EXPECT_EQ(object.specularColor(), (VQGLRGBA{0, 1, 1, 0.5f}));
    // Setting one colour marks that one alone.
    EXPECT_FALSE(object.emissionSet());
}

TEST(VQGLDrawObject, ConvertToRGB) {
    // No colour becomes opaque black, not transparent.
    EXPECT_EQ(XRConvertToRGB(std::nullopt), (VQGLRGBA{0, 0, 0, 1}));
    EXPECT_EQ(XRConvertToRGB(VQColor::grey(0.25, 0.5)), (VQGLRGBA{0.25f, 0.25f, 0.25f, 0.5f}));
    const auto block = VQGLColorBlock(VQColor::rgb(0.1, 0.2, 0.3, 0.4));
    EXPECT_EQ(floatsAt(block.data()), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(floatsAt(VQGLColorBlock(std::nullopt).data()), (std::array<float, 4>{0, 0, 0, 1}));
}

TEST(VQGLDrawObject, LightingBlockLayout) {
    // Camera at the origin looking down -z with y up: the view matrix is the
    // identity, so the light is the plain diagonal.
    const auto info = VQGLDrawingInformation::cameraAt({0, 0, 0}, {0, 0, -1}, 1, 10, 45, 100, 100);
    const auto block = VQGLLightingBlock(&info);
    // 1 / sqrt(3), each part of a diagonal of length 1.
    const float k = 0.57735027f;
    struct Case {
        size_t offset;
        std::array<float, 4> values;
    } cases[] = {{16, {0.2f, 0.2f, 0.2f, 1}}, {48, {0.8f, 0.8f, 0.8f, 1}}, {64, {1, 1, 1, 1}}};
    for (const auto& c : cases) EXPECT_EQ(floatsAt(block.data() + c.offset), c.values) << c.offset;
    const auto light = floatsAt(block.data() + 32);
    EXPECT_NEAR(light[0], k, 1e-6);
    EXPECT_NEAR(light[1], k, 1e-6);
    EXPECT_NEAR(light[2], k, 1e-6);
    EXPECT_EQ(light[3], 0);
    // Starts at -1, so that the 0 can only have come from the block.
    int32_t flag = -1;
    std::memcpy(&flag, block.data() + 80, 4);
    EXPECT_EQ(flag, 0);

    // Without a camera the position and light are zero, never NaN.
    const auto none = VQGLLightingBlock(nullptr);
    EXPECT_EQ(floatsAt(none.data()), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(floatsAt(none.data() + 32), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST(VQGLDrawObject, LightFollowsTheCamera) {
    // A camera on +x looking at the origin: its right is +y, up +z and
    // towards the viewer +x, so the camera-space diagonal is the world one.
    const auto info = VQGLDrawingInformation::cameraAt({5, 0, 0}, {0, 0, 0}, 1, 10, 45, 100, 100);
    const auto block = VQGLLightingBlock(&info);
    const auto position = floatsAt(block.data());
    EXPECT_EQ((std::array<float, 3>{position[0], position[1], position[2]}), (std::array<float, 3>{5, 0, 0}));
    const auto light = floatsAt(block.data() + 32);
    const float k = 0.57735027f;
    EXPECT_NEAR(light[0], k, 1e-6);
    EXPECT_NEAR(light[1], k, 1e-6);
    EXPECT_NEAR(light[2], k, 1e-6);
    // From -y the right is +x, so the diagonal turns to (1, -1, 1).
    const auto side = VQGLDrawingInformation::cameraAt({0, -5, 0}, {0, 0, 0}, 1, 10, 45, 100, 100);
    // Right (1, 0, 0), up (0, 0, 1) and towards the viewer (0, -1, 0) add up to (1, -1, 1). The
    // first camera gives the same numbers as a light fixed in the world; this one shows that it
    // turns with the view.
    const auto turned = floatsAt(VQGLLightingBlock(&side).data() + 32);
    EXPECT_NEAR(turned[0], k, 1e-6);
    EXPECT_NEAR(turned[1], -k, 1e-6);
    EXPECT_NEAR(turned[2], k, 1e-6);
}

TEST(VQGLDrawObject, RegistryMapsTypesToRegisteredClasses) {
    // A type is looked up in two steps, first to a class name and then to a registered creator.
    // The names may contain spaces and need not resemble the class.
    EXPECT_EQ(VQGLDrawObject::classNameForType("Sphere"), "VQGLDrawSphere");
    EXPECT_EQ(VQGLDrawObject::classNameForType("Triangle Strip"), "VQGLTriangleStrip");
    EXPECT_FALSE(VQGLDrawObject::classNameForType("Teapot"));

    // The creator returns the test's own class, so the cast below proves that this function was
    // reached through the type "Box".
    VQGLDrawObject::registerClass("VQGLDrawBox", [](const platform::PropertyList&, VQDataFile&) {
        return std::make_unique<UnitBox>();
    });
    VQDataFileBinary file("unused.adat", false);  // never opened: nothing reads or writes it
    using PL = platform::PropertyList;
    auto dict = [](const char* type) { return PL::dictionary({{"Type", PL::string(type)}}); };
    auto made = VQGLDrawObject::createFromDict(dict("Box"), file);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<UnitBox*>(made.get()), nullptr);
    // In the table but not built in, not in the table, no type, not a dictionary.
    for (const PL& d : {dict("Volumetric"), dict("Teapot"), PL::dictionary(), PL::string("Box")})
        EXPECT_FALSE(VQGLDrawObject::createFromDict(d, file));
}

TEST(VQGLDrawObject, BaseIsNotStored) {
    VQGLDrawObject object;
    VQDataFileBinary file("unused.adat", false);  // never opened: nothing reads or writes it
    // Starting from 3 shows both an advance and a reset to 0; an object that is not stored may use
    // up no number.
    int32_t counter = 3;
    EXPECT_FALSE(object.writeToDataFile(file, "B", counter));
    EXPECT_EQ(counter, 3);
}

}  // namespace
