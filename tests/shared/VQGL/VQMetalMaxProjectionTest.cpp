/*
 * Checks the projection of a voxel volume onto the screen: which shader is chosen, which proxy
 * geometry is drawn, what the pixels show and what survives storage. Picture tests fill a
 * container, put the projection into a scene and render it offscreen along z. One of them hands
 * the raw voxels and the picture to numpy through files in a fresh directory and compares the two;
 * another places an opaque box in front of the volume. The rendering tests need a GPU device,
 * while the other two work on the objects alone.
 */
#include "shared/VQGL/VQMetalMaxProjection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_max_projection_test_file {

namespace {

namespace fs = std::filesystem;

TEST(VQMetalMaxProjection, TypesFunctionsAndProxy) {
    // Without a volume create() returns nothing, so there is no empty projection to handle.
    EXPECT_FALSE(VQMetalMaxProjection::create(nullptr, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 1, {}, false));
    const auto bytes = VQUCharArrayContainer::createArrayOfSizeMNO(4, 4, 4);
    const auto eight = VQMetalMaxProjection::create(bytes, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 255, {}, true);
    EXPECT_STREQ(eight->functions().fragment, "fragmentShaderMinProjection8");
    EXPECT_STREQ(eight->functions().label, "Min 8 bit");
    const auto mask = VQCharacterArrayContainer::createArrayOfSizeMNO(4, 4, 4);
    const auto masked = VQMetalMaxProjection::create(bytes, mask, {0, 0, 0}, {1, 1, 1}, 0, 255, {}, true);
    // The mask takes precedence over the reverse flag: the last argument is true here, yet the
    // masked maximum shader is chosen.
    EXPECT_STREQ(masked->functions().fragment, "fragmentShaderMaxProjectionMask8");
    const auto doubles = VQDoubleArrayContainer::createArrayOfSizeMNO(2, 2, 2);
    // Double voxels are handled as 32 bit ones; there is no 64 bit variant.
    EXPECT_EQ(VQMetalMaxProjection::create(doubles, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 1, {}, false)->bits(), 32);

    // In view with the camera in front of the x = x0 face only: that face.
    const auto info = VQGLDrawingInformation::cameraAt({-20, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}, 1, 100, 30, 400, 400);
    const std::vector<float> face = eight->proxyVertices(info);
    // Each vertex takes four floats, the first three being its position: 2 triangles * 3 vertices
    // * 4 = 24.
    ASSERT_EQ(face.size(), 24u);  // two triangles
    for (size_t v = 0; v < 6; ++v) {
        const _Point3D p{face[4 * v], face[4 * v + 1], face[4 * v + 2]};
        // All six vertices must come out at the same transformed depth of 0.01, whichever corner
        // of the face they belong to.
        EXPECT_NEAR(info.transformPoint(p).z, 0.01, 1e-4);
    }
    // A box around the camera: the screen quad.
    const auto around = VQGLDrawingInformation::cameraAt({1.5f, 1.5f, 1.5f}, {0, 0, 0}, 1, 100, 30, 400, 400);
    // From inside the box no outer face is turned to the camera, yet geometry is still needed to
    // start the fragments; again it is two triangles.
    EXPECT_EQ(eight->proxyVertices(around).size(), 24u);
    const VQBoundingBox3D box = eight->boundingBox();
    // The box spans voxel centres, not voxel edges: 4 voxels at spacing 1 reach from 0 to 3.
    EXPECT_EQ(box.xmax, 3);
}

// Along z the picture is numpy's maximum (minimum, masked maximum) over
// that axis, scaled by the range.
TEST(VQMetalMaxProjection, MatchesNumpyAlongAnAxis) {
    ASSERT_TRUE(VQGLDefaultDevice());
    // These sizes are written out again as reshape(4,5,6) and reshape(5,6) in the Python text
    // below and must be changed together with it.
    const int m = 6, n = 5, o = 4;
    auto volume = VQUShortArrayContainer::createArrayOfSizeMNO(m, n, o);
    auto mask = VQCharacterArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::mt19937 random(7);
    for (int i = 0; i < m * n * o; ++i) {
        // Values run from 0 to 1020, the range given to the projection, so nothing is clipped and
        // a grey level is the value divided by 4: 400 becomes 100.
        volume->mutableUShortPointer()[i] = static_cast<unsigned short>(random() % 1021);
        // Every voxel but those of the lowest layer, so each column keeps some.
        mask->mutableCharPointer()[i] = static_cast<char>(i >= m * n && random() % 2 ? 1 : 0);
    }
    // Entries 30 to 59 are the second layer. Setting them all is what guarantees a voxel in each
    // column; random bits alone could leave one empty, where numpy would give -1.
    for (int i = 0; i < m * n; ++i) mask->mutableCharPointer()[m * n + i] = 1;
    const auto dir = ambrel_test::freshDir("VQMetalMaxProjectionNumpy");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python reads it. Two bytes per voxel make 240.
    std::ofstream(dir / "volume.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(volume->constUShortPointer()), m * n * o * 2);
    std::ofstream(dir / "mask.raw", std::ios::binary).write(mask->constCharPointer(), m * n * o);
    const struct {
        const char* mode;
        bool masked, reverse;
    } cases[] = {{"max", false, false}, {"min", false, true}, {"mask", true, false}};
    for (const auto& c : cases) {
        auto projection = VQMetalMaxProjection::create(volume, c.masked ? mask : nullptr, {0, 0, 0}, {1, 1, 1}, 0,
                                                       1020, VQColor::rgb(1, 1, 1), c.reverse);
        VQGLGraphic scene;
        scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
        scene.addDrawingObject(projection);
        XRMetalDrawingOffscreenController controller;
        const auto image = controller.renderGraphicZWithBox(scene, projection->boundingBox(), {double(m), double(n)});
        ASSERT_TRUE(image);
        std::ofstream picture(dir / "picture.txt");
        // The projection is white on black, so the red channel alone carries the grey level.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < m; ++x) picture << vqgl_test::pixel(*image, x, y)[0] << "\n";
        // The stream stays in scope while Python runs, so it has to be closed by hand for the
        // numbers to be on disk.
        picture.close();
        // Rows of the picture run from the top (largest y) down.
        const auto compared = ambrel_test::run(
            std::string("/usr/bin/python3 -c \"import numpy as np, sys; d, mode = sys.argv[1], sys.argv[2];"
                        " v=np.fromfile(d+'/volume.raw', dtype='<u2').reshape(4,5,6).astype(float);"
                        " k=np.fromfile(d+'/mask.raw', dtype='i1').reshape(4,5,6);"
                        " p=v.min(axis=0) if mode=='min' else np.where(k!=0, v, -1).max(axis=0) if mode=='mask'"
                        " else v.max(axis=0);"
                        " want=np.round(p[::-1,:]*255.0/1020); got=np.loadtxt(d+'/picture.txt').reshape(5,6);"
                        " print(int(np.abs(want-got).max()))\" ") +
            dir.string() + " " + c.mode);
        // Checked before std::stoi, which throws if Python printed something other than a number.
        ASSERT_EQ(compared.status, 0) << compared.output;
        // The script prints the largest difference of any pixel; one grey level is allowed for
        // rounding.
        EXPECT_LE(std::stoi(compared.output), 1) << c.mode << compared.output;
    }
    fs::remove_all(dir);
}

// An opaque object in front of the volume hides it; beside it the volume shows.
TEST(VQMetalMaxProjection, StopsAtWhatTheOpaquePassDrew) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto volume = VQUCharArrayContainer::createArrayOfSizeMNO(8, 4, 4);
    // 128 is 8 * 4 * 4, the whole volume, so its projection is plain white wherever it is not
    // hidden.
    std::fill(volume->mutableUCharPointer(), volume->mutableUCharPointer() + 128, 255);
    auto projection = VQMetalMaxProjection::create(volume, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 255,
                                                   VQColor::rgb(1, 1, 1), false);
    VQGLGraphic scene;
    scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
    scene.addDrawingObject(projection);
    // A blue plate over the left half, above the volume as the camera sees it.
    scene.addDrawingObject(VQGLDrawBox::createWithMinimum({-1, -1, 4}, {3.4f, 4, 4.5f}, VQColor::rgb(0, 0, 1)));
    XRMetalDrawingOffscreenController controller;
    // The view box reaches up to z = 6 to take in the plate at 4 to 4.5; the volume's own box ends
    // at z = 3.
    const auto image = controller.renderGraphicZWithBox(scene, VQBoundingBox3DCreate(0, 7, 0, 3, 0, 6), {16, 8});
    ASSERT_TRUE(image);
    // Sixteen pixels cover x from 0 to 7, so column 3 is near x = 1.5, under the plate ending at
    // 3.4, and column 12 is near 5.5, beside it.
    const auto hidden = vqgl_test::pixel(*image, 3, 4), shown = vqgl_test::pixel(*image, 12, 4);
    EXPECT_GT(hidden[2], 100);
    // Red tells the two apart, since the white volume and the blue plate both contain blue.
    EXPECT_LT(hidden[0], 60);
    EXPECT_GT(shown[0], 200);
    EXPECT_GT(shown[1], 200);
}

TEST(VQMetalMaxProjection, StoredForm) {
    const auto dir = ambrel_test::freshDir("VQMetalMaxProjectionStored");
    const std::string path = (dir / "p.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    const auto volume = VQUShortArrayContainer::createArrayOfSizeMNO(3, 2, 2);
    const auto projection = VQMetalMaxProjection::create(volume, VQCharacterArrayContainer::createArrayOfSizeMNO(3, 2, 2),
                                                         {1, 2, 3}, {0.5f, 1, 2}, 10, 20, VQColor::rgb(1, 0, 0), true);
    int32_t counter = 4;
    const auto dict = projection->writeToDataFile(*file, "obj", counter, nullptr);
    // The counter's old value goes into the name of the stored voxels, and the counter then moves
    // on by one, so the next object written gets another name.
    EXPECT_EQ(dict->get("points")->asString(), "obj_TC4");
    EXPECT_EQ(counter, 5);
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQMetalMaxProjection>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    // Read back unmasked and as a maximum projection.
    EXPECT_STREQ(read->functions().fragment, "fragmentShaderMaxProjection16");
    // Origin plus (count - 1) * spacing: 1 + 2 * 0.5 = 2 in x, and 3 + 1 * 2 = 5 in z.
    EXPECT_EQ(read->boundingBox().xmax, 2);
    EXPECT_EQ(read->boundingBox().zmax, 5);
    auto broken = *dict;
    // A grid with one number instead of one for each axis makes reading fail as a whole.
    broken.set("Grid", platform::PropertyList::array({platform::PropertyList::real(1)}));
    EXPECT_FALSE(VQGLDrawObject::createFromDict(broken, *file));
    fs::remove_all(dir);
}

}  // namespace

}  // namespace vq_metal_max_projection_test_file
