/*
 * Checks the text and dictionary forms of light sources. The first tests cover the helpers that
 * format and parse numbers and build the camera frame; the later ones write lights as POV-Ray
 * statements and compare whole strings, so spacing and line breaks are part of what is checked.
 * Storage is checked by turning a light into a property list, building a light from it and
 * comparing dictionaries, texts or colours. Tests that read the shared message center reset it
 * first, because it keeps messages between tests.
 */
#include "shared/VQGL/VQGLLightSource.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::PropertyList;

// Collects the statement in a string. Tests whose light is placed in world coordinates leave info
// out; camera-relative ones must pass a position and a target.
std::string pov(const VQGLLightSource& light, VQGLPOVInformation info = {}) {
    std::ostringstream out;
    light.writePOVRepresentation(out, info);
    return out.str();
}

TEST(VQGLPOVText, NumbersAreLocaleFreeAndDropNegativeZero) {
    // German writes a decimal comma, so 0.5 would come out as "0,5" if the formatter followed the
    // global locale. The constructor throws when this locale is not installed on the machine.
    std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    struct Case {
        double value;
        const char* text;
    } cases[] = {{-0.0, "0"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {1234567, "1.23457e+06"}, {1e-7, "1e-07"}};
    // EXPECT rather than ASSERT matters here: a failing case still reaches the line that restores
    // the global locale for the tests that follow.
    for (const auto& c : cases) EXPECT_EQ(VQGLPOVNumber(c.value), c.text) << c.value;
    std::locale::global(previous);
    // The result has four slots whatever count is asked for; with three numbers the last one stays
    // 0.
    EXPECT_EQ(VQGLPOVParseList("1,-2.5,3e2", 3), (std::array<double, 4>{1, -2.5, 300, 0}));
    // In turn: too few numbers, too many, an empty field, text that is no number, and a value that
    // is not finite.
    for (const char* bad : {"1,2", "1,2,3,4", "1,,3", "a,b,c", "1,2,inf"})
        EXPECT_FALSE(VQGLPOVParseList(bad, 3)) << bad;
}

TEST(VQGLPOVText, CameraFrameIsRightHanded) {
    struct Case {
        _Point3D position;
        _Vector3D right, up;
    } cases[] = {
        {{0, -10, 0}, {1, 0, 0}, {0, 0, 1}},
        {{10, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Straight above and below: x (or -x) to the right, never NaN.
        {{0, 0, 10}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -10}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        // The second point is the target. With the camera at (0,-10,0) back is (0,-1,0), from the
        // target towards the camera, which is also what right (1,0,0) x up (0,0,1) gives.
        const VQGLCameraFrame f = VQGLCameraFrameOf({c.position, {0, 0, 0}});
        EXPECT_NEAR(f.right.x, c.right.x, 1e-6);
        EXPECT_NEAR(f.right.y, c.right.y, 1e-6);
        EXPECT_NEAR(f.right.z, c.right.z, 1e-6);
        EXPECT_NEAR(f.up.x, c.up.x, 1e-6);
        EXPECT_NEAR(f.up.y, c.up.y, 1e-6);
        EXPECT_NEAR(f.up.z, c.up.z, 1e-6);
        // right x up = back
        EXPECT_NEAR(f.right.y * f.up.z - f.right.z * f.up.y, f.back.x, 1e-6);
        EXPECT_NEAR(f.right.z * f.up.x - f.right.x * f.up.z, f.back.y, 1e-6);
        EXPECT_NEAR(f.right.x * f.up.y - f.right.y * f.up.x, f.back.z, 1e-6);
    }
}

TEST(VQGLLightSource, DirectionalPositionFollowsTheCamera) {
    // In this frame back is -y. A relative direction (0,0,1) therefore lands at y = -100000, while
    // the same direction taken as absolute stays on z. The factor 100000 stands in for a light at
    // infinity.
    const VQGLPOVInformation info{{0, -10, 0}, {0, 0, 0}};
    struct Case {
        _Vector3D direction;
        bool relative;
        const char* text;
    } cases[] = {
        {{0, 0, 1}, true, "light_source { <0,-100000,0> color rgb <1,0.5,0> parallel}\n\n"},
        {{1, 0, 0}, true, "light_source { <100000,0,0> color rgb <1,0.5,0> parallel}\n\n"},
        {{0, 0, 1}, false, "light_source { <0,0,100000> color rgb <1,0.5,0> parallel}\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pov(VQGLLightSourceDirectional(VQColor::rgb(1, 0.5, 0), c.direction, c.relative), info), c.text);
}

TEST(VQGLLightSource, PointSourceFadeDistance) {
    // The third attenuation value is the quadratic term; 0.25 gives the distance 1 / 0.25 = 4.
    const VQGLLightSourcePointSource faded(VQColor::grey(1), {1, -2, 0}, {1, 0, 0.25f}, false);
    EXPECT_EQ(pov(faded), "light_source {\n  <1,-2,0>\n  color rgb <1,1,1>\n  fade_power 2\n  fade_distance 4\n}\n\n");
    // No quadratic term: no fade distance at all rather than an unparsable "inf".
    const VQGLLightSourcePointSource steady(VQColor::grey(1), {1, -2, 0}, {1, 0, 0}, false);
    EXPECT_EQ(pov(steady), "light_source {\n  <1,-2,0>\n  color rgb <1,1,1>\n  fade_power 2\n}\n\n");
}

TEST(VQGLLightSource, AmbientAndDefaultTexts) {
    EXPECT_EQ(pov(VQGLLightSourceAmbient(VQColor::rgb(0.25, 0.5, 1))),
              "global_settings { ambient_light rgb<0.25, 0.5, 1> }\n");
    // Even a black ambient light reports itself as relative to the camera.
    EXPECT_TRUE(VQGLLightSourceAmbient(VQColor::rgb(0, 0, 0)).relativeToCamera());
    // The count of exactly one message below holds only if nothing is left over from earlier
    // tests.
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(pov(*VQGLLightSource::defaultLight()), "");
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].shortDescription(), "Haven't implemented writePOVRepresentation for a light source.");
}

TEST(VQGLLightSource, DictionariesReadBack) {
    const auto defaultInfo = VQGLLightSource::defaultLight()->informationForDataFile();
    ASSERT_TRUE(defaultInfo);
    EXPECT_EQ(*defaultInfo, PropertyList::dictionary({{"Type", PropertyList::string("Default")}}));
    EXPECT_TRUE(dynamic_cast<VQGLLightSourceDefault*>(VQGLLightSource::createFromDict(*defaultInfo).get()));

    // The alpha of 0.75 is stored as a fourth number, though the POV-Ray text of an ambient light
    // has only three.
    const VQGLLightSourceAmbient ambient(VQColor::rgb(0.25, 0.5, 1, 0.75));
    EXPECT_EQ(*ambient.informationForDataFile(),
              PropertyList::dictionary({{"Type", PropertyList::string("Ambient")},
                                        {"Ambient", PropertyList::string("0.25,0.5,1,0.75")}}));
    auto readAmbient = VQGLLightSource::createFromDict(*ambient.informationForDataFile());
    ASSERT_TRUE(dynamic_cast<VQGLLightSourceAmbient*>(readAmbient.get()));
    EXPECT_EQ(static_cast<VQGLLightSourceAmbient&>(*readAmbient).ambient(), ambient.ambient());

    const VQGLLightSourceDirectional directional(VQColor::rgb(1, 0, 0), {0, -1, 0.5f}, true);
    EXPECT_EQ(directional.informationForDataFile()->get("Direction")->asString(), "0,-1,0.5");
    auto readDirectional = VQGLLightSource::createFromDict(*directional.informationForDataFile());
    ASSERT_TRUE(dynamic_cast<VQGLLightSourceDirectional*>(readDirectional.get()));
    // Comparing texts under a camera on -y also covers the relative flag: without it the z part of
    // the direction would stay on world z instead of turning towards the camera.
    EXPECT_EQ(pov(*readDirectional, {{0, -10, 0}, {0, 0, 0}}), pov(directional, {{0, -10, 0}, {0, 0, 0}}));

    const VQGLLightSourcePointSource point(VQColor::rgb(0, 1, 0), {3, 4, 5}, {1, 0.5f, 0.25f}, false);
    auto readPoint = VQGLLightSource::createFromDict(*point.informationForDataFile());
    ASSERT_TRUE(readPoint);
    EXPECT_EQ(*readPoint->informationForDataFile(), *point.informationForDataFile());

    // Unknown types and damaged values give no light.
    PropertyList damaged = PropertyList::dictionary(
        {{"Type", PropertyList::string("Ambient")}, {"Ambient", PropertyList::string("0.25,0.5")}});
    // An unknown type, a colour with two numbers instead of three or four, a dictionary without a
    // type, and a value that is no dictionary at all.
    for (const PropertyList& d : {PropertyList::dictionary({{"Type", PropertyList::string("Spot")}}), damaged,
                                  PropertyList::dictionary(), PropertyList::string("Default")})
        EXPECT_FALSE(VQGLLightSource::createFromDict(d));
}

}  // namespace

namespace {

TEST(VQGLPointLightSource, PositionIsInTheCameraFrameWhateverItsFlag) {
    // Camera on -y: right is +x, up +z, towards the viewer -y. The location's
    // x runs along the viewing direction, y to the right, z up, all negated.
    const VQGLPOVInformation info{{0, -10, 0}, {0, 0, 0}};
    for (bool relative : {true, false}) {
        // Without a diffuse colour the statement falls back to grey 0.7. Location (1,2,3) gives y
        // to world x as -200000, x to world y as 100000 and z to world z as -300000, for both
        // values of the flag.
        const VQGLPointLightSource light({1, 2, 3}, std::nullopt, relative);
        EXPECT_EQ(pov(light, info), "light_source { <-200000,100000,-300000> color rgb <0.7,0.7,0.7> }\n\n");
    }
}

TEST(VQGLPointLightSource, DictionaryReadsBack) {
    VQGLPointLightSource light({1, -2, 0.5f}, VQColor::rgb(1, 0.5, 0), true);
    const auto dict = light.informationForDataFile();
    ASSERT_TRUE(dict);
    // The comparison is exact, so these five keys are the whole stored form: the relative flag is
    // not among them. Ambient 0.1 and specular 0.3 are the light's own values, since the
    // constructor was given neither.
    EXPECT_EQ(*dict, PropertyList::dictionary({{"Type", PropertyList::string("Point Source 2")},
                                               {"Ambient", PropertyList::string("W (0.1)")},
                                               {"Diffuse", PropertyList::string("RGB (1,0.5,0)")},
                                               {"Specular", PropertyList::string("W (0.3)")},
                                               {"Location", PropertyList::string("1,-2,0.5")}}));
    auto read = VQGLLightSource::createFromDict(*dict);
    ASSERT_TRUE(dynamic_cast<VQGLPointLightSource*>(read.get()));
    EXPECT_EQ(*read->informationForDataFile(), *dict);
}

}  // namespace
