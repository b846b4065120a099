// The volume renderings on the GPU: their named pipelines, and how they
// read their voxels (through texel views or as words of their buffers,
// along a run of one axis or step by step along an oblique ray). Every way
// must give the same picture, and a view along each axis the maximum over
// that axis.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQMetalMaxProjection.h"
#include "shared/VQGL/VQMetalMultiChannelProjection.h"
#include "shared/VQGL/VQMetalVolumeRendering.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_volume_gpu_test_file {

namespace {

namespace fs = std::filesystem;
using Channel = VQMetalMultiChannelProjection::Channel;

// Odd sizes, so that the runs along x start at both halves of a 32-bit word.
constexpr int m = 7, n = 5, o = 6;

std::shared_ptr<VQUShortArrayContainer> shorts(unsigned seed) {
    auto volume = VQUShortArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::mt19937 random(seed);
    // The index runs along x first, then y, then z. With m = 7 the row y = 1 starts at element 7,
    // the second half of 32-bit word 3, while row 0 starts on a word boundary. The seed makes the
    // values, 0 to 59999, the same on every run.
    for (int i = 0; i < m * n * o; ++i) volume->mutableUShortPointer()[i] = static_cast<unsigned short>(random() % 60000);
    return volume;
}

// The switch is static and so shared by every volume in the test program. The destructor turns it
// on again even when an ASSERT leaves the test early; otherwise later tests would run with texel
// views off.
struct Restore {
    ~Restore() { VQMetalVolume::setTexelViewsAllowed(true); }
};

// The scene's picture along z, y and x and through an oblique perspective
// camera, all four side by side as bytes.
std::vector<uint8_t> pictures(const std::shared_ptr<VQGLDrawObject>& object) {
    VQGLGraphic scene;
    scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
    scene.addDrawingObject(object);
    // An oblique view, parallel to no axis, so that rays cross the volume step by step instead of
    // along a run of voxels.
    scene.setCameraPosition({-9, -13, 17});
    scene.setDrawingCenter({3, 2, 2.5f});
    XRMetalDrawingOffscreenController controller;
    const VQBoundingBox3D box = object->boundingBox();
    std::vector<uint8_t> bytes;
    // Three pixels per voxel along each axis, for example 7 * 3 = 21 by 5 * 3 = 15 along z, so
    // several rays pass through the same voxel at different places.
    for (const auto& image : {controller.renderGraphicZWithBox(scene, box, {21, 15}),
                              controller.renderGraphicYWithBox(scene, box, {21, 18}),
                              controller.renderGraphicXWithBox(scene, box, {15, 18}),
                              controller.renderGraphic(scene, {40, 30})}) {
        // An ASSERT cannot be used in a function that returns a value, so a failed rendering is
        // recorded here and reported to the caller as an empty result.
        EXPECT_TRUE(image);
        if (!image) return {};
        for (int y = 0; y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x) {
                const auto p = vqgl_test::pixel(*image, x, y);
                bytes.insert(bytes.end(), p.begin(), p.end());
            }
    }
    return bytes;
}

TEST(VQMetalVolumeReading, TexelViewsAndWordsGiveTheSamePictures) {
    ASSERT_TRUE(VQGLDefaultDevice());
    // Must exist before the first switch of the setting below.
    Restore restore;
    const auto volume = shorts(5), second = shorts(6);
    auto bytes = VQUCharArrayContainer::createArrayOfSizeMNO(m, n, o);
    auto floats = VQFloatArrayContainer::createArrayOfSizeMNO(m, n, o);
    auto mask = VQCharacterArrayContainer::createArrayOfSizeMNO(m, n, o);
    for (int i = 0; i < m * n * o; ++i) {
        // The high byte of the 16 bit value: 59999 >> 8 is 234, so the bytes stay inside the range
        // 0 to 255 used below.
        bytes->mutableUCharPointer()[i] = static_cast<uint8_t>(volume->constUShortPointer()[i] >> 8);
        // Gives -0.25 up to just under 0.75. The projection's range starts at 0, so voxels under
        // 15000 fall below it and the lower clamp is exercised too.
        floats->mutableFloatPointer()[i] = static_cast<float>(volume->constUShortPointer()[i]) / 60000.0f - 0.25f;
        // Leaves out every third voxel. As a row has 7 voxels, the pattern shifts by one from row
        // to row and does not line up into planes.
        mask->mutableCharPointer()[i] = static_cast<char>(i % 3 != 0);
    }
    const VQColor red = VQColor::rgb(1, 0, 0), green = VQColor::rgb(0, 1, 0);
    const struct {
        const char* name;
        // A factory rather than a finished object: each case is built twice, once under either
        // setting.
        std::function<std::shared_ptr<VQGLDrawObject>()> make;
    } cases[] = {
        {"max 16", [&] { return VQMetalMaxProjection::create(volume, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 60000, red, false); }},
        {"min 8", [&] { return VQMetalMaxProjection::create(bytes, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 255, red, true); }},
        {"masked float", [&] { return VQMetalMaxProjection::create(floats, mask, {0, 0, 0}, {1, 1, 1}, 0, 0.75, red, false); }},
        {"two channels", [&] {
             // Each channel brings its own volume, range, colour and reverse flag. Here a maximum
             // and a minimum are combined, under one mask common to both.
             return VQMetalMaxProjectionTwo::create({volume, 0, 60000, red, false}, {second, 0, 60000, green, true}, mask,
                                                    {0, 0, 0}, {1, 1, 1});
         }},
        {"average", [&] { return VQMetalAverageProjection::create(volume, {0, 0, 0}, {1, 1, 1}, 0, 60000, red); }},
        {"volumetric", [&] { return VQMetalVolumetric::create(bytes, {0, 0, 0}, {1, 1, 1}, 0, 255, green); }},
    };
    for (const auto& c : cases) {
        // Set before make() is called, so that both the construction and the rendering of the
        // object fall under the same setting.
        VQMetalVolume::setTexelViewsAllowed(true);
        const auto texels = pictures(c.make());
        VQMetalVolume::setTexelViewsAllowed(false);
        const auto words = pictures(c.make());
        // Has to come before the comparison, as two failed renderings would be equal empty
        // vectors.
        ASSERT_FALSE(texels.empty()) << c.name;
        // The bytes must agree exactly, without a tolerance. Comparing inside EXPECT_TRUE keeps a
        // failure from printing thousands of bytes.
        EXPECT_TRUE(texels == words) << c.name;
        // Something of the volume shows in every case.
        EXPECT_TRUE(std::any_of(texels.begin(), texels.end(), [](uint8_t b) { return b != 0 && b != 255; })) << c.name;
    }
}

// Seen along x, y or z, one pixel a voxel, the picture is numpy's maximum
// over that axis, in one of the eight ways a grid can lie on the screen.
TEST(VQMetalVolumeReading, AlongEachAxisTheMaximumOverThatAxis) {
    ASSERT_TRUE(VQGLDefaultDevice());
    const auto volume = shorts(9);
    const auto dir = ambrel_test::freshDir("VQMetalVolumeReadingAxes");
    std::ofstream(dir / "volume.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(volume->constUShortPointer()), m * n * o * 2);
    // The range 0 to 60000 maps a voxel to value * 255 / 60000, so 12000 becomes grey level 51.
    // White makes the red channel read below the full grey level.
    auto projection =
        VQMetalMaxProjection::create(volume, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 60000, VQColor::rgb(1, 1, 1), false);
    VQGLGraphic scene;
    scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
    scene.addDrawingObject(projection);
    XRMetalDrawingOffscreenController controller;
    const VQBoundingBox3D box = projection->boundingBox();
    // numpy's axes of the (o, n, m) array: z is 0, y is 1, x is 2.
    const struct {
        // The image sizes follow from the axis that is dropped: z leaves 7 x 5 pixels, y leaves 7
        // x 6 and x leaves 5 x 6.
        int axis;
        std::shared_ptr<platform::BitmapImage> image;
    } views[] = {{0, controller.renderGraphicZWithBox(scene, box, {m, n})},
                 {1, controller.renderGraphicYWithBox(scene, box, {m, o})},
                 {2, controller.renderGraphicXWithBox(scene, box, {n, o})}};
    for (const auto& view : views) {
        ASSERT_TRUE(view.image) << view.axis;
        // The same file name is used for each view; opening it empties it of the previous picture.
        std::ofstream picture(dir / "picture.txt");
        for (int y = 0; y < view.image->pixelsHigh(); ++y) {
            for (int x = 0; x < view.image->pixelsWide(); ++x) picture << vqgl_test::pixel(*view.image, x, y)[0] << " ";
            // One text line per pixel row lets loadtxt recover height and width by itself, which
            // the shape test in the script needs.
            picture << "\n";
        }
        picture.close();
        // The script tries four rotations of the picture and of its mirror image, and prints the
        // smallest of their largest differences. As 7, 5 and 6 are all different, the quarter
        // turns have the wrong shape and drop out, leaving four candidates. If no shape fits,
        // min() of nothing raises an error and the status is not 0. The literal reshape(6,5,7)
        // repeats o, n and m and has to follow them.
        const auto compared = ambrel_test::run(
            std::string("/usr/bin/python3 -c \"import numpy as np, sys; d, a = sys.argv[1], int(sys.argv[2]);"
                        " v=np.fromfile(d+'/volume.raw', dtype='<u2').reshape(6,5,7).astype(float);"
                        " want=np.round(v.max(axis=a)*255.0/60000); got=np.atleast_2d(np.loadtxt(d+'/picture.txt'));"
                        " ways=[np.rot90(w, k) for w in (want, want[::-1]) for k in range(4)];"
                        " print(min(int(np.abs(w-got).max()) for w in ways if w.shape==got.shape))\" ") +
            dir.string() + " " + std::to_string(view.axis));
        ASSERT_EQ(compared.status, 0) << compared.output;
        // A difference of one grey level is allowed for rounding, as 30000 would be exactly 127.5.
        EXPECT_LE(std::stoi(compared.output), 1) << "axis " << view.axis << ": " << compared.output;
    }
    fs::remove_all(dir);
}

// Each named getter gives the pipeline of its functions and label, the same
// one on every call.
TEST(VQMetalVolumePipelines, NamedGettersGiveTheirFunctionsOnce) {
    const auto device = VQGLDefaultDevice();
    ASSERT_TRUE(device);
    using Getter = std::function<std::shared_ptr<platform::GpuPipeline>()>;
    // The getters take the device by reference, and the lambdas capture this name; both stay valid
    // since the cases are used only inside this test.
    auto& d = *device;
    const struct {
        // Wrapping each call gives one signature to getters that differ in their parameters, such
        // as the average projection's 16 bit one with its additional argument, and lets the loop
        // call the same getter twice.
        Getter get;
        // Average and volumetric pipelines carry the label "Max projection" too. The label
        // therefore does not identify a pipeline, and failures print the fragment function
        // instead.
        const char *vertex, *fragment, *label;
    } cases[] = {
        {[&] { return VQMetalMaxProjection::pipelineStateMask8(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjectionMask8", "Max projection"},
        {[&] { return VQMetalMaxProjection::pipelineStateMask16(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjectionMask16", "Max projection"},
        {[&] { return VQMetalMaxProjection::pipelineStateMask32(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjectionMask32", "Max projection"},
        {[&] {
             // The general form takes the function names and the label directly; it must give the
             // same kind of cached pipeline as the named getters.
             return VQMetalMaxProjection::renderPipeline(d, "vertexShaderMaxProjection", "fragmentShaderMinProjection16",
                                                         "Min 16 bit");
         },
         "vertexShaderMaxProjection", "fragmentShaderMinProjection16", "Min 16 bit"},
        {[&] { return VQMetalMaxProjectionTwo::pipelineState8(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjection8Two", "Max projection"},
        {[&] { return VQMetalMaxProjectionTwo::pipelineStateMask32(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjectionMask32Two", "Max projection"},
        {[&] { return VQMetalMaxProjectionThree::pipelineState16(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjection16Three", "Max projection"},
        {[&] { return VQMetalMaxProjectionThree::pipelineStateMask8(d); }, "vertexShaderMaxProjection",
         "fragmentShaderMaxProjectionMask8Three", "Max projection"},
        {[&] { return VQMetalVolumetric::pipelineState32(d); }, "vertexShaderVolumetric", "fragmentShaderVolumetric32",
         "Max projection"},
        {[&] { return VQMetalAverageProjection::pipelineState16(d, {1, 0, 0, 1}); }, "vertexShaderAverageProjection",
         "fragmentShaderAverageProjection16", "Max projection"},
        {[&] { return VQMetalAverageProjection::pipelineState8(d); }, "vertexShaderAverageProjection",
         "fragmentShaderAverageProjection8", "Max projection"},
    };
    for (const auto& c : cases) {
        const auto pipeline = c.get();
        // Stops before the descriptor is read through a null pointer.
        ASSERT_TRUE(pipeline) << c.fragment;
        EXPECT_EQ(pipeline->descriptor().vertexFunction, c.vertex);
        EXPECT_EQ(pipeline->descriptor().fragmentFunction, c.fragment);
        EXPECT_EQ(pipeline->descriptor().label, c.label);
        // Holds for every pipeline here, whatever its voxel type, mask or number of channels.
        EXPECT_EQ(pipeline->descriptor().blending, platform::GpuBlending::SourceAlpha);
        // Compares the pointers, not the contents: a second call has to return the very same
        // object, so a pipeline built anew with equal settings would fail.
        EXPECT_EQ(c.get(), pipeline) << c.fragment;
    }
}

}  // namespace

}  // namespace vq_metal_volume_gpu_test_file
