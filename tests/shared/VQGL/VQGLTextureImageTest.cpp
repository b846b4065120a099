/*
 * Checks how a bitmap becomes texture bytes, how it is stored, and how the texture registry and
 * the texture rectangle behave. Conversion gives four bytes per pixel in the order blue, green,
 * red, alpha and has to respect the row length of the bitmap, which may be longer than its pixels
 * need. Storage writes the raw rows to a data file and the layout to a dictionary, and both are
 * needed to read the image back.
 */
#include "shared/VQGL/VQGLTextureImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLGraphic_Texture.h"
#include "shared/VQGL/VQGLTextureRectangle.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqgl_texture_image_test_file {

namespace {

using platform::BitmapImage;

// Fewer than three samples make a grey bitmap, otherwise RGB. The copy is limited to the size of
// the plane, and an empty list leaves the pixels as they were created. Gives null when the bitmap
// cannot be created, which the callers have to check.
std::shared_ptr<BitmapImage> bitmap(int samples, bool alpha, int64_t bytesPerRow, std::vector<uint8_t> rows,
                                    int width = 1, int height = 2, int bits = 8) {
    auto b = BitmapImage::create(width, height, bits, samples, alpha,
                                 samples < 3 ? BitmapImage::ColorSpace::DeviceWhite
                                             : BitmapImage::ColorSpace::DeviceRGB,
                                 bytesPerRow);
    if (b && !rows.empty())
        std::memcpy(b->mutableBitmapData(), rows.data(), std::min<size_t>(rows.size(), b->bytesPerPlane()));
    return b;
}

TEST(VQGLTextureImage, ConvertsToBGRAFollowingTheRowLength) {
    struct Case {
        std::shared_ptr<BitmapImage> image;
        // No value means the format is not converted at all, which is different from an empty list
        // of bytes.
        std::optional<std::vector<uint8_t>> bytes;
    } cases[] = {
        // RGB rows padded to 8 bytes: the padding is skipped.
        {bitmap(3, false, 8, {10, 20, 30, 99, 99, 99, 99, 99, 1, 2, 3, 99, 99, 99, 99, 99}),
         std::vector<uint8_t>{30, 20, 10, 255, 3, 2, 1, 255}},
        {bitmap(4, true, 4, {10, 20, 30, 40, 1, 2, 3, 4}), std::vector<uint8_t>{30, 20, 10, 40, 3, 2, 1, 4}},
        {bitmap(1, false, 4, {7, 0, 0, 0, 9, 0, 0, 0}), std::vector<uint8_t>{7, 7, 7, 255, 9, 9, 9, 255}},
        // Grey with alpha and 16-bit samples are not handled.
        {bitmap(2, true, 2, {1, 2, 3, 4}), std::nullopt},
        {bitmap(3, false, 0, {}, 1, 2, 16), std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.image);
        // The first case has one pixel per row: 10, 20, 30 becomes 30, 20, 10 with an alpha of
        // 255, and the next pixel is taken from byte 8, not byte 3.
        EXPECT_EQ(VQGLTextureImage(c.image).textureBytes(), c.bytes) << c.image->bytesPerRow();
    }
    const auto wide = BitmapImage::create(240, 1, 8, 4, true, BitmapImage::ColorSpace::DeviceRGB, 1000);
    ASSERT_TRUE(wide);
    // The width follows from the row length and not from the image: 1000 bytes at 4 bytes per
    // pixel are 250 pixels, of which 240 belong to the picture.
    EXPECT_EQ(VQGLTextureImage(wide).pixelsInWidth(), 250);
    EXPECT_FALSE(VQGLTextureImage::createWithBitmap(nullptr));
}

TEST(VQGLTextureImage, StoredAndReadBackWithItsRows) {
    const auto dir = ambrel_test::freshDir("VQGLTextureImageStorage");
    const std::string path = (dir / "texture.qxbin").string();
    // Rows of 8 bytes for 2 RGB pixels (6 bytes): longer than the shortest row.
    const auto original = bitmap(3, false, 8, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}, 2, 2);
    platform::PropertyList info;
    {
        auto file = VQDataFile::openNewFileWithName(path);
        info = VQGLTextureImage(original).writeToDataFile(*file, "S_Tx", 3, nullptr);
        std::dynamic_pointer_cast<VQDataFileBinary>(file)->addIndexBlock();
        file->closeFile();
    }
    // The name of the array is built from the prefix, "_B" and the number passed in.
    EXPECT_EQ(info.get("bitmapData")->asString(), "S_Tx_B3");
    // The row length has to be stored. A reader that assumed 2 * 3 = 6 bytes would start the
    // second row in the padding and read 0, 0, 7 instead of 7, 8, 9.
    EXPECT_EQ(info.get("bytesPerRow")->asInteger(), 8);
    EXPECT_EQ(info.get("colorSpaceName")->asString(), "NSDeviceRGBColorSpace");
    auto file = VQDataFile::openFileName(path);
    const auto read = VQGLTextureImage::createFromInfo(info, *file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 2);
    EXPECT_EQ(read->bitmap()->bytesPerRow(), 8);
    // The second row still starts with its own first pixel.
    EXPECT_EQ(read->textureBytes(), VQGLTextureImage(original).textureBytes());
    platform::PropertyList missing = info;
    // The layout is still complete, but the name leads to no array in the file, so no image is
    // made.
    missing.set("bitmapData", platform::PropertyList::string("nothing"));
    EXPECT_FALSE(VQGLTextureImage::createFromInfo(missing, *file));
    std::filesystem::remove_all(dir);
}

}  // namespace

// The texture registry knows no numbers until someone fills it; the texture
// rectangle keeps its corners and bitmap and otherwise behaves as the base.
TEST(VQGLGraphic_Texture, UnknownSerialNumbersAndTheTextureRectangle) {
    VQMessageCenter::resetForTesting();
    VQGLGraphic_Texture registry;
    // An unknown number gives 0, which OpenGL never hands out as a texture name, and reports an
    // error.
    EXPECT_EQ(registry.openGLNumberForSerialNumber(12), 0);
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().shortDescription(), "Internal error, could not find texture");
    VQGLGraphic scene;
    // A scene without objects adds no entries.
    registry.updateWith(scene);
    EXPECT_TRUE(registry.serialNumberToOpenGLNumber().empty());

    auto bitmap = platform::BitmapImage::createRGBA(2, 2);
    auto rectangle = VQGLTextureRectangle::createWithCorners({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, bitmap);
    EXPECT_EQ(rectangle->corners()[2], (VQGLTextureRectangle::Corner{1, 1, 0}));
    // Compares pointers: the rectangle holds the very bitmap it was given, not a copy.
    EXPECT_EQ(rectangle->bitmap(), bitmap);
    // The box is empty although the corners are set, and writing below gives no dictionary: the
    // rectangle has neither bounds nor a stored form.
    EXPECT_TRUE(rectangle->boundingBox().isEmpty);
    const auto dir = ambrel_test::freshDir("VQGLTextureRectangle");
    auto file = VQDataFile::openNewFileWithName((dir / "t.qxbin").string());
    int32_t counter = 0;
    EXPECT_FALSE(rectangle->writeToDataFile(*file, "T", counter, nullptr));
    std::filesystem::remove_all(dir);
}

}  // namespace vqgl_texture_image_test_file
