#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "tests/shared/VQGL/VQGLTestTriangles.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using vqgl_test::Tri;
using vqgl_test::triangles;

class VQGLGraphicPOVTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string written(const VQGLGraphic& scene, const std::string& name = "scene.pov") {
        const fs::path path = dir / name;
        EXPECT_TRUE(scene.writePOVRepresentation(path.string()));
        std::ifstream in(path.extension() == ".povw" ? path / "main.pov" : path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
};

const char* const kHeader = "// POV file, created by Morvaine.\n// Not everything is supported yet. \n\n";

TEST_F(VQGLGraphicPOVTest, EmptySceneFrame) {
    VQGLGraphic scene;
    scene.setCameraPosition({0, -10, 5});
    EXPECT_EQ(written(scene), std::string(kHeader) +
                                  "// Camera\ncamera {\n"
                                  "  location <0, -10, 5>\n"
                                  "  direction <0, 1.66902, -0.834512>\n"
                                  "  right <1, 0, 0>*image_width/image_height\n"
                                  "  up <0, 0.447214, 0.894427>\n"
                                  "}\n\n"
                                  "// Global Settings\nglobal_settings {assumed_gamma 1.0}\n"
                                  "background {color rgb <1,1,1>}\n\n"
                                  "// Drawing objects\n");
}

TEST_F(VQGLGraphicPOVTest, DirectionBackgroundAndLights) {
    VQGLGraphic scene;
    scene.setCameraPosition({0, -10, -5});
    scene.setBackgroundColor(VQColor::rgb(1, 0, 0, 0.5));
    scene.addLightSource(std::make_shared<VQGLLightSourceAmbient>(VQGLRGBA{0.25f, 0.5f, 0.75f, 1}));
    scene.addTransparentObject(triangles({Tri{{0, 0, 0, 1, 0, 0, 0, 1, 0}}}));
    fs::create_directories(dir / "wrapped.povw");
    const std::string text = written(scene, "wrapped.povw");
    EXPECT_NE(text.find("  direction <0, 1.66902, 0.834512>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("background {color rgb <1,0.5,0.5>}\n\n"), std::string::npos) << text;
    const size_t light = text.find("global_settings { ambient_light rgb<0.25, 0.5, 0.75> }\n"), objects = text.find("// Drawing objects\n");
    const size_t triangle = text.find("smooth_triangle {\n");
    EXPECT_NE(light, std::string::npos) << text;
    EXPECT_LT(light, objects);
    EXPECT_LT(objects, triangle);
}

TEST_F(VQGLGraphicPOVTest, Refusals) {
    VQGLGraphic scene;  // camera on the centre
    const fs::path path = dir / "centre.pov";
    EXPECT_FALSE(scene.writePOVRepresentation(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kHeader);
    ASSERT_FALSE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
    EXPECT_EQ(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()[0].shortDescription(), "No graphic.");
    scene.setCameraPosition({0, -10, 0});
    // A wrapper folder that does not exist is not made.
    EXPECT_FALSE(scene.writePOVRepresentation((dir / "missing.povw").string()));
    EXPECT_FALSE(fs::exists(dir / "missing.povw"));
}

// POV-Ray itself renders the file: a triangle right of and above the centre
// lands in the upper right of the picture, where the scene's own vertical
// field of view puts it, whether the camera looks down, up or level.
TEST_F(VQGLGraphicPOVTest, PovrayFramesTheSceneAsTheViewDoes) {
    for (const float height : {5.0f, -5.0f, 0.0f}) {
        SCOPED_TRACE(height);
        VQGLGraphic scene;
        scene.setCameraPosition({0, -10, height});
        const float distance = std::sqrt(100 + height * height);
        // The camera's screen axes: right is +x, up is perpendicular to the line of sight.
        const float forward[3] = {0, 10 / distance, -height / distance};
        const float up[3] = {0, height / distance, 10 / distance};
        // Half way to the right edge and half way to the top of a 4:3 picture
        // with a vertical angle of 30 degrees.
        const float half = distance * std::tan(15 * float(M_PI) / 180);
        const float x = 0.5f * half * 4 / 3, y = 0.5f * half, s = 0.3f;
        auto corner = [&](float right, float upward) {
            return std::array<float, 3>{x + right, (y + upward) * up[1], (y + upward) * up[2]};
        };
        const auto a = corner(-s, -s), b = corner(s, -s), c = corner(0, s);
        const auto triangle = triangles({Tri{{a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]}, {1, 1, 1}, 0.3f}});
        // Facing the camera: a normal in the triangle's plane leaves it unlit and unseen.
        for (int k = 0; k < 3; ++k) {
            float* normal = triangle->mutableFloatPointer() + k * 10 + 3;
            normal[0] = -forward[0], normal[1] = -forward[1], normal[2] = -forward[2];
        }
        scene.addTransparentObject(triangle);
        const fs::path pov = dir / "frame.pov";
        ASSERT_TRUE(scene.writePOVRepresentation(pov.string()));
        const fs::path png = dir / "frame.png";
        const auto render = ambrel_test::run("povray -D -GA +W160 +H120 +FN +I" + pov.string() + " +O" + png.string());
        ASSERT_EQ(render.status, 0) << render.output;
        // Column and row of the centre of the pixels that are not background.
        const auto centre = ambrel_test::run(
            "/usr/bin/python3 -c \"from PIL import Image; import sys; im=Image.open(sys.argv[1]).convert('RGB');"
            " p=[(x,y) for x in range(im.width) for y in range(im.height) if im.getpixel((x,y))!=(255,255,255)];"
            " print(round(sum(a for a,b in p)/len(p)), round(sum(b for a,b in p)/len(p)))\" " +
            png.string());
        ASSERT_EQ(centre.status, 0) << centre.output;
        int column = 0, row = 0;
        ASSERT_EQ(std::sscanf(centre.output.c_str(), "%d %d", &column, &row), 2) << centre.output;
        EXPECT_NEAR(column, 120, 3);
        EXPECT_NEAR(row, 30, 3);
    }
}

}  // namespace
