// The two- and three-channel projections, the volumetric rendering and the
// average projection: their fragment blocks, stored forms and pictures
// against numpy.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQMetalMultiChannelProjection.h"
#include "shared/VQGL/VQMetalVolumeRendering.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_metal_volume_renderings_test_file {

namespace {

namespace fs = std::filesystem;
using Channel = VQMetalMultiChannelProjection::Channel;

// The three sizes differ so that swapped axes show up as a wrong picture or length. x runs fastest
// in memory, so numpy sees the 120 voxels as shape (4, 5, 6), that is o, n, m. The Python text in
// numpyDifference spells these numbers out, so change both together.
constexpr int m = 6, n = 5, o = 4;

// A fixed seed gives the same volume on each run. The remainder by 1021 keeps values within 0 to
// 1020, the range the picture tests draw with, so nothing is clipped and four units make one grey
// step (1020 / 4 = 255).
std::shared_ptr<VQUShortArrayContainer> randomVolume(unsigned seed) {
    auto volume = VQUShortArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::mt19937 random(seed);
    for (int i = 0; i < m * n * o; ++i) volume->mutableUShortPointer()[i] = static_cast<unsigned short>(random() % 1021);
    return volume;
}

// Copies the two floats byte by byte, since the block is a plain byte vector with no promise of
// float alignment. The offset is not checked here: offset + 8 must lie within the block.
std::array<float, 2> rangeAt(const std::vector<uint8_t>& block, size_t offset) {
    std::array<float, 2> r;
    std::memcpy(r.data(), block.data() + offset, 8);
    return r;
}

// The picture of the scene seen along z, one pixel a voxel, as rows of
// red, green and blue from the top.
void writePicture(VQGLGraphic& scene, const VQBoundingBox3D& box, const fs::path& file) {
    // ASSERT_TRUE needs a void function, and on failure it leaves only this helper, with the
    // failure recorded. The stream closes when the function returns, so the text is complete on
    // disk before numpyDifference starts Python.
    XRMetalDrawingOffscreenController controller;
    const auto image = controller.renderGraphicZWithBox(scene, box, {double(m), double(n)});
    ASSERT_TRUE(image);
    std::ofstream picture(file);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < m; ++x) {
            // y = 0 is the top row. The 30 lines of three numbers come out row by row, the order
            // that reshape(5,6,3) in numpyDifference expects.
            const auto p = vqgl_test::pixel(*image, x, y);
            picture << p[0] << " " << p[1] << " " << p[2] << "\n";
        }
}

// The largest difference between the picture and what numpy computes from
// the volumes a.raw, b.raw (4 x 5 x 6 16-bit) into `want` (5 x 6 x 3, rows
// from the bottom).
int numpyDifference(const fs::path& dir, const std::string& want) {
    // `want` is Python pasted into the script: it must assign the variable want and may use np, d,
    // a, b and z. The whole script stands in double quotes for the shell, so the pasted text may
    // use only single quotes. want[::-1] turns the bottom-up rows over to match the picture, and
    // rounding brings them to whole grey steps.
    const auto compared = ambrel_test::run(
        "/usr/bin/python3 -c \"import numpy as np, sys; d=sys.argv[1];"
        " a=np.fromfile(d+'/a.raw', dtype='<u2').reshape(4,5,6).astype(float);"
        " b=np.fromfile(d+'/b.raw', dtype='<u2').reshape(4,5,6).astype(float);"
        " z=np.zeros((5,6)); " + want +
        "; got=np.loadtxt(d+'/picture.txt').reshape(5,6,3);"
        " print(int(np.abs(np.round(want[::-1])-got).max()))\" " + dir.string());
    // 999 is above the 255 that two 8-bit values can differ by, so a script that fails also fails
    // the caller's limit instead of passing as a small difference.
    EXPECT_EQ(compared.status, 0) << compared.output;
    return compared.status == 0 ? std::stoi(compared.output) : 999;
}

void writeRaw(const fs::path& file, const VQUShortArrayContainer& volume) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python reads it. It holds 120 * 2 = 240 bytes in the machine's byte order, which
    // the script reads as little-endian.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(volume.constUShortPointer()), m * n * o * 2);
}

}  // namespace

TEST(VQMetalMaxProjectionTwo, BlocksFunctionsAndRefusedChannels) {
    const auto a = randomVolume(1), b = randomVolume(2);
    // The second channel is the reversed one, so the test can tell a swapped range (40, 30) from
    // one passed through as given (10, 20).
    const Channel first{a, 10, 20, VQColor::rgb(1, 0, 0), false}, second{b, 30, 40, VQColor::rgb(0, 1, 0), true};
    auto two = VQMetalMaxProjectionTwo::create(first, second, nullptr, {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(two);
    const auto info = VQGLDrawingInformation::cameraAt({3, -20, 2}, {3, 2, 2}, 1, 100, 30, 100, 100);
    const auto block = two->uniformBlock(info, true);
    // An assertion that stops the test, because the reads below copy from fixed offsets and would
    // run past the end of a shorter block.
    ASSERT_EQ(block.size(), 192u);
    EXPECT_EQ(rangeAt(block, 64), (std::array<float, 2>{10, 20}));
    EXPECT_EQ(rangeAt(block, 96), (std::array<float, 2>{40, 30}));  // reversed: high end first
    float green[4];
    // A channel takes 32 bytes from offset 64 on: its range first, its colour 16 bytes later. For
    // the second channel that is 64 + 32 = 96 and 96 + 16 = 112; element 1 of the colour is green.
    std::memcpy(green, block.data() + 112, 16);
    EXPECT_EQ(green[1], 1);

    const auto mask = VQCharacterArrayContainer::createArrayOfSizeMNO(m, n, o);
    const Channel third{VQDoubleArrayContainer::createArrayOfSizeMNO(m, n, o), 0, 1, VQColor::rgb(0, 0, 1), true};
    auto three = VQMetalMaxProjectionThree::create(first, second, third, mask, {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(three);
    // The third channel adds its 32 bytes: 192 + 32 = 224. Its range therefore starts at 64 + 2 *
    // 32 = 128, and being reversed it reads 1, 0.
    EXPECT_EQ(three->uniformBlock(info, false).size(), 224u);
    EXPECT_EQ(rangeAt(three->uniformBlock(info, false), 128), (std::array<float, 2>{1, 0}));
    // A channel of doubles is drawn as float, and with it the 16-bit
    // channels: one set of functions reads them all.
    EXPECT_STREQ(three->functions().fragment, "fragmentShaderMaxProjectionMask32Three");
    EXPECT_EQ(three->channelArrays()[0]->elementType(), VQArrayElementType::Float);
    EXPECT_EQ(three->channelArrays()[2]->elementType(), VQArrayElementType::Float);
    // The same two 16-bit channels without the doubles and without a mask: the function name
    // changes in both respects.
    auto sixteen = VQMetalMaxProjectionTwo::create(first, second, nullptr, {0, 0, 0}, {1, 1, 1});
    EXPECT_STREQ(sixteen->functions().fragment, "fragmentShaderMaxProjection16Two");
    // A mask of other sizes is dropped.
    auto otherMask = VQMetalMaxProjectionTwo::create(first, second, VQCharacterArrayContainer::createArrayOfSizeMNO(2, 2, 2),
                                                     {0, 0, 0}, {1, 1, 1});
    // The mask has 8 voxels against the volume's 120. The projection is still made, only unmasked.
    EXPECT_FALSE(otherMask->masked());
    // Channels the GPU would read past the end of are refused; channels of
    // mixed types are all drawn as float, values kept.
    EXPECT_FALSE(VQMetalMaxProjectionTwo::create(
        first, {VQUShortArrayContainer::createArrayOfSizeMNO(m, n, 3), 0, 1, VQColor::rgb(0, 1, 0), false}, nullptr,
        {0, 0, 0}, {1, 1, 1}));
    auto bytes = VQUCharArrayContainer::createArrayOfSizeMNO(m, n, o);
    bytes->mutableUCharPointer()[7] = 200;
    auto mixed = VQMetalMaxProjectionTwo::create(first, {bytes, 0, 255, VQColor::rgb(0, 1, 0), false}, nullptr,
                                                 {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->bits(), 32);
    const auto drawn = mixed->channelArrays();
    EXPECT_EQ(drawn[1]->elementType(), VQArrayElementType::Float);
    // The byte 200 must arrive as 200.0, not scaled to 200 / 255, because the channel's range is
    // given in the units of the original values.
    EXPECT_EQ(static_cast<const float*>(drawn[1]->rawBytes())[7], 200);
    EXPECT_EQ(static_cast<const float*>(drawn[0]->rawBytes())[5], a->constUShortPointer()[5]);
    // No colour or no array in any channel: no projection.
    EXPECT_FALSE(VQMetalMaxProjectionTwo::create(first, {b, 0, 1, std::nullopt, false}, nullptr, {0, 0, 0}, {1, 1, 1}));
    EXPECT_FALSE(VQMetalMaxProjectionTwo::create(first, {nullptr, 0, 1, VQColor::rgb(1, 1, 1), false}, nullptr,
                                                 {0, 0, 0}, {1, 1, 1}));
    // One empty channel is enough to refuse the projection, even in the last place and with two
    // good channels before it.
    EXPECT_FALSE(VQMetalMaxProjectionThree::create(first, second,
                                                   {VQUCharArrayContainer::createArrayOfSizeMNO(0, 0, 0), 0, 1,
                                                    VQColor::rgb(1, 1, 1), false},
                                                   nullptr, {0, 0, 0}, {1, 1, 1}));
}

TEST(VQMetalMaxProjectionTwo, StoredForms) {
    const auto dir = ambrel_test::freshDir("VQMetalMultiChannelStored");
    const std::string path = (dir / "p.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    const auto a = randomVolume(3), b = randomVolume(4);
    const Channel first{a, 10, 20, VQColor::rgb(1, 0, 0), true}, second{b, 30, 40, VQColor::rgb(0, 1, 0), true};
    auto two = VQMetalMaxProjectionTwo::create(first, second, nullptr, {1, 2, 3}, {0.5f, 1, 2});
    // The counter numbers the stored arrays and is passed by reference, so names stay unique
    // across objects. Starting at 2, the two channels take 2 and 3 and leave 4; the three-channel
    // object then takes 4, 5 and 6, although two of its channels share one array.
    int32_t counter = 2;
    const auto dict = two->writeToDataFile(*file, "obj", counter, nullptr);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("Type")->asString(), "Max Projection Two");
    EXPECT_EQ(dict->get("array1")->asString(), "obj_TC2");
    EXPECT_EQ(dict->get("array2")->asString(), "obj_TC3");
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(dict->get("Range2")->at(0)->asReal(), 30);  // stored as given, not turned over
    auto three = VQMetalMaxProjectionThree::create(first, second, second, nullptr, {0, 0, 0}, {1, 1, 1});
    const auto dict3 = three->writeToDataFile(*file, "obj", counter, nullptr);
    EXPECT_EQ(dict3->get("array3")->asString(), "obj_TC6");
    // Closing and reopening makes the arrays come from the file on disk, not from the objects
    // still in memory.
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQMetalMaxProjectionTwo>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    const auto info = VQGLDrawingInformation::cameraAt({3, -20, 2}, {3, 2, 2}, 1, 100, 30, 100, 100);
    // Read back, both channels are maximum projections again.
    EXPECT_EQ(rangeAt(read->uniformBlock(info, false), 64), (std::array<float, 2>{10, 20}));
    EXPECT_EQ(rangeAt(read->uniformBlock(info, false), 96), (std::array<float, 2>{30, 40}));
    // Six voxels span five steps: from origin 1 with a step of 0.5 the box ends at 1 + 5 * 0.5 =
    // 3.5.
    EXPECT_EQ(read->boundingBox().xmax, 1 + 5 * 0.5);
    EXPECT_EQ(read->channelArrays()[1]->length(), m * n * o);
    ASSERT_TRUE(std::dynamic_pointer_cast<VQMetalMaxProjectionThree>(VQGLDrawObject::createFromDict(*dict3, *file)));
    for (const char* key : {"Origin", "Color2", "Range1", "array2"}) {
        // A fresh copy each time, so exactly one key is missing and a refusal can be put down to
        // that key.
        auto broken = *dict;
        broken.remove(key);
        EXPECT_FALSE(VQGLDrawObject::createFromDict(broken, *file)) << key;
    }
    auto unknownArray = *dict;
    // The key is present but names an array the file does not hold; this too must give no object.
    unknownArray.set("array1", platform::PropertyList::string("nothing"));
    EXPECT_FALSE(VQGLDrawObject::createFromDict(unknownArray, *file));
    fs::remove_all(dir);
}

// Red from channel 1, green from channel 2: each is numpy's maximum (a
// reversed channel its minimum) over z scaled by its range; a mask keeps
// only the voxels it marks, in both channels.
TEST(VQMetalMaxProjectionTwo, MatchesNumpyChannelByChannel) {
    ASSERT_TRUE(VQGLDefaultDevice());
    const auto a = randomVolume(11), b = randomVolume(12);
    auto mask = VQCharacterArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::mt19937 random(5);
    // The first m * n = 30 voxels are the whole layer z = 0 and are always marked, so each column
    // along z keeps at least one voxel. The later layers are marked at random.
    for (int i = 0; i < m * n * o; ++i) mask->mutableCharPointer()[i] = static_cast<char>(i < m * n || random() % 2);
    const auto dir = ambrel_test::freshDir("VQMetalMultiChannelNumpy");
    writeRaw(dir / "a.raw", *a);
    writeRaw(dir / "b.raw", *b);
    std::ofstream(dir / "mask.raw", std::ios::binary).write(mask->constCharPointer(), m * n * o);
    // Values scale by 255 / 1020, so 512 becomes 128. Reversed, the smallest value is the
    // brightest, hence the minimum: 100 gives (1020 - 100) / 4 = 230. Under the mask, unmarked
    // voxels count as 0 and cannot win the maximum.
    const struct {
        bool reverse2, masked;
        const char* want;
    } cases[] = {
        {false, false, "want=np.dstack([a.max(0)*255/1020, b.max(0)*255/1020, z])"},
        {true, false, "want=np.dstack([a.max(0)*255/1020, (1020-b.min(0))*255/1020, z])"},
        {false, true,
         "k=np.fromfile(d+'/mask.raw', dtype='i1').reshape(4,5,6)!=0;"
         " want=np.dstack([np.where(k,a,0).max(0)*255/1020, np.where(k,b,0).max(0)*255/1020, z])"},
    };
    for (const auto& c : cases) {
        auto two = VQMetalMaxProjectionTwo::create({a, 0, 1020, VQColor::rgb(1, 0, 0), false},
                                                   {b, 0, 1020, VQColor::rgb(0, 1, 0), c.reverse2},
                                                   c.masked ? mask : nullptr, {0, 0, 0}, {1, 1, 1});
        VQGLGraphic scene;
        // Black adds nothing to the colours, so the pixels can be compared with the projected
        // values directly.
        scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
        scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(two));
        writePicture(scene, two->boundingBox(), dir / "picture.txt");
        // One grey step is allowed for rounding differences between the GPU and numpy.
        EXPECT_LE(numpyDifference(dir, c.want), 1) << c.want;
    }
    fs::remove_all(dir);
}

// The average projection is numpy's mean over z; the volumetric rendering
// of a uniform volume is as opaque as its voxels add up to.
TEST(VQMetalVolumeRendering, AverageAndVolumetricPictures) {
    ASSERT_TRUE(VQGLDefaultDevice());
    const auto a = randomVolume(21);
    const auto dir = ambrel_test::freshDir("VQMetalVolumeRenderingNumpy");
    writeRaw(dir / "a.raw", *a);
    // The script loads b.raw in any case, so the file must exist although this formula uses only
    // a.
    writeRaw(dir / "b.raw", *a);
    auto average = VQMetalAverageProjection::create(a, {0, 0, 0}, {1, 1, 1}, 0, 1020, VQColor::rgb(1, 0, 0));
    VQGLGraphic scene;
    scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
    scene.addDrawingObject(std::shared_ptr<VQGLDrawObject>(average));
    writePicture(scene, average->boundingBox(), dir / "picture.txt");
    EXPECT_LE(numpyDifference(dir, "want=np.dstack([a.mean(0)*255/1020, z, z])"), 1);

    // A 32-bit integer volume is drawn through the float functions.
    auto ints = VQIntArrayContainer::createArrayOfSizeMNO(m, n, o);
    // Each voxel sits at the top of the range 0 to 1000, so all four along a ray contribute
    // equally and the result can be worked out by hand.
    std::fill(ints->mutableIntPointer(), ints->mutableIntPointer() + m * n * o, 1000);
    auto volumetric = VQMetalVolumetric::create(ints, {0, 0, 0}, {1, 1, 1}, 0, 1000, std::nullopt);
    EXPECT_STREQ(volumetric->functions().fragment, "fragmentShaderVolumetric32");
    VQGLGraphic cloud;
    cloud.setBackgroundColor(VQColor::rgb(0, 0, 0));
    cloud.addDrawingObject(std::shared_ptr<VQGLDrawObject>(volumetric));
    XRMetalDrawingOffscreenController controller;
    const auto image = controller.renderGraphicZWithBox(cloud, volumetric->boundingBox(), {double(m), double(n)});
    ASSERT_TRUE(image);
    // Four voxels of opacity 1/8 each, white (no colour given).
    const double opacity = 1 - std::pow(1 - 0.125, 4);
    // Each voxel lets 7/8 of the light through, so the opacity is 1 - (7/8)^4, about 0.414, or
    // 105.5 of 255. White over black puts that same value in red, green and blue.
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(vqgl_test::pixel(*image, 2, 2)[channel], 255 * opacity, 1.5);
    fs::remove_all(dir);
}

TEST(VQMetalVolumeRendering, FacesOnlyAndStoredForms) {
    const auto a = randomVolume(31);
    auto volumetric = VQMetalVolumetric::create(a, {0, 0, 0}, {1, 1, 1}, 0, 1020, VQColor::rgb(0, 1, 0));
    // A camera inside the box passes no face test: nothing is drawn.
    const auto inside = VQGLDrawingInformation::cameraAt({2.5f, 2, 1.5f}, {0, 0, 0}, 0.1, 100, 30, 100, 100);
    EXPECT_TRUE(volumetric->proxyVertices(inside).empty());
    // A box reaching past the view keeps its faces (a screen quad would be
    // two triangles at once from every side).
    const auto close = VQGLDrawingInformation::cameraAt({2.5f, 2, 8}, {2.5f, 2, 0}, 0.1, 100, 30, 100, 100);
    const auto faces = volumetric->proxyVertices(close);
    // 24 floats are six vertices of four floats each, two triangles. The test stops here on
    // another size because the loop indexes by that layout.
    ASSERT_EQ(faces.size(), 24u);
    for (size_t v = 0; v < 6; ++v)
        EXPECT_NEAR(close.transformPoint({faces[4 * v], faces[4 * v + 1], faces[4 * v + 2]}).z, 0.01, 1e-3);
    EXPECT_FALSE(VQMetalAverageProjection::create(nullptr, {0, 0, 0}, {1, 1, 1}, 0, 1, std::nullopt));
    EXPECT_FALSE(VQMetalVolumetric::create(VQUCharArrayContainer::createArrayOfSizeMNO(0, 0, 0), {0, 0, 0},
                                           {1, 1, 1}, 0, 1, std::nullopt));

    const auto dir = ambrel_test::freshDir("VQMetalVolumeRenderingStored");
    const std::string path = (dir / "v.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    auto average = VQMetalAverageProjection::create(a, {1, 2, 3}, {0.5f, 1, 2}, 5, 50, VQColor::rgb(1, 0, 0, 0.5));
    // One counter serves both objects: the volumetric takes number 0, so the average projection's
    // array is stored as obj_TC1.
    int32_t counter = 0;
    const auto v = volumetric->writeToDataFile(*file, "obj", counter, nullptr);
    const auto p = average->writeToDataFile(*file, "obj", counter, nullptr);
    EXPECT_EQ(v->get("Type")->asString(), "Volumetric");
    EXPECT_EQ(p->get("Type")->asString(), "Average Projection");
    EXPECT_EQ(p->get("points")->asString(), "obj_TC1");
    file->closeFile();
    file = VQDataFile::openFileName(path);
    ASSERT_TRUE(std::dynamic_pointer_cast<VQMetalVolumetric>(VQGLDrawObject::createFromDict(*v, *file)));
    const auto back = std::dynamic_pointer_cast<VQMetalAverageProjection>(VQGLDrawObject::createFromDict(*p, *file));
    ASSERT_TRUE(back);
    // Origin, step, range and colour differ from those of the volumetric in the same file, so
    // values mixed up between the two would show. Steps such as 0.5 are exact in binary, which
    // allows comparing for equality.
    EXPECT_EQ(back->origin().z, 3);
    EXPECT_EQ(back->gridSize().x, 0.5f);
    EXPECT_EQ(back->minR(), 5);
    EXPECT_EQ(back->maxR(), 50);
    EXPECT_NEAR(XRConvertToRGB(back->color())[3], 0.5, 1e-6);
    auto broken = *p;
    // Without its range the object is refused rather than given a default one.
    broken.remove("Range");
    EXPECT_FALSE(VQGLDrawObject::createFromDict(broken, *file));
    fs::remove_all(dir);
}

// Renders on two threads that ask for a pipeline first at the same time get one state.
TEST(VQMetalVolumeRendering, PipelinesAreMadeOnce) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto average = VQMetalAverageProjection::create(randomVolume(41), {0, 0, 0}, {1, 1, 1}, 0, 1, std::nullopt);
    const auto f = average->functions();
    std::shared_ptr<platform::GpuPipeline> first, second;
    // Each thread writes to its own pointer, so the pipeline lookup is what the two contend for.
    // std::ref is needed because std::thread copies its arguments otherwise.
    auto ask = [&](std::shared_ptr<platform::GpuPipeline>& into) {
        into = VQGLPipeline(*VQGLDefaultDevice(), f.label, f.vertex, f.fragment, platform::GpuBlending::SourceAlpha);
    };
    std::thread a(ask, std::ref(first)), b(ask, std::ref(second));
    // Both joins must come before the pointers are read; they make the threads' writes visible
    // here.
    a.join();
    b.join();
    // Checked first, since two null pointers would also compare equal. The comparison below is by
    // address: the same object, not just an equivalent one.
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
}

}  // namespace vq_metal_volume_renderings_test_file
