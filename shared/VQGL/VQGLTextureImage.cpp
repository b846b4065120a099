/*
 * Carries a bitmap two ways: to the GPU for drawing, and into a data file and back. For drawing,
 * textureBuffer has textureBytes repack the rows into tight four-byte pixels, uploads them and
 * keeps the texture for later calls. For storage, writeToDataFile puts the size fields in a
 * dictionary and the raw rows, padding included, in a separate entry whose name the dictionary
 * holds under "bitmapData". createFromInfo follows that name back, builds a bitmap from the size
 * fields and copies the stored bytes into it.
 */
#include "shared/VQGL/VQGLTextureImage.h"

#include <cstring>

#include "platform/Gpu/GpuDevice.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

using platform::BitmapImage;
using platform::PropertyList;

std::shared_ptr<VQGLTextureImage> VQGLTextureImage::createWithBitmap(std::shared_ptr<BitmapImage> bitmap) {
    // The other methods read bitmap_ without a check, so a missing bitmap has to be turned away
    // here, before an object exists.
    if (!bitmap) return nullptr;
    return std::make_shared<VQGLTextureImage>(std::move(bitmap));
}

int VQGLTextureImage::width() const { return bitmap_->pixelsWide(); }
int VQGLTextureImage::height() const { return bitmap_->pixelsHigh(); }

// Padding counts as pixels here, so the result can exceed width(): a row of 16 bytes at 24 bits a
// pixel gives 16 / 3 = 5. Less than 8 bits a pixel gives 0 instead of a division by zero.
int64_t VQGLTextureImage::pixelsInWidth() const {
    const int bytesPerPixel = bitmap_->bitsPerPixel() / 8;
    return bytesPerPixel > 0 ? bitmap_->bytesPerRow() / bytesPerPixel : 0;
}

std::optional<std::vector<uint8_t>> VQGLTextureImage::textureBytes() const {
    const BitmapImage& b = *bitmap_;
    // Rounds down to whole bytes, since the loop below steps through the source by whole bytes.
    const int bits = b.bitsPerPixel() / 8 * 8;
    const bool rgb = !b.hasAlpha() && bits == 24, rgba = b.hasAlpha() && bits == 32, grey = !b.hasAlpha() && bits == 8;
    if (b.bitsPerSample() != 8 || !(rgb || rgba || grey)) return std::nullopt;
    const int w = b.pixelsWide(), h = b.pixelsHigh();
    // The cast comes first so that the product is computed in size_t and a large image does not
    // overflow int.
    std::vector<uint8_t> out(static_cast<size_t>(w) * 4 * h);
    for (int y = 0; y < h; ++y) {
        // Rows lie bytesPerRow apart, which may be more than the pixels need.
        const uint8_t* from = b.row(y);
        uint8_t* to = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, to += 4) {
            if (grey) {
                to[0] = to[1] = to[2] = from[x];
                to[3] = 255;
                continue;
            }
            const uint8_t* p = from + x * (rgba ? 4 : 3);
            // Swaps the first and third source bytes, since the bitmap holds red first and the
            // texture wants blue first: source 10, 20, 30 without alpha becomes 30, 20, 10, 255.
            to[0] = p[2], to[1] = p[1], to[2] = p[0], to[3] = rgba ? p[3] : 255;
        }
    }
    return out;
}

std::shared_ptr<platform::GpuTexture> VQGLTextureImage::textureBuffer(platform::GpuDevice& device) {
    // A failed attempt leaves textureBuffer_ null, so a later call tries again. Once it is set,
    // the device passed in no longer matters.
    if (textureBuffer_) return textureBuffer_;
    const auto bytes = textureBytes();
    if (!bytes) return nullptr;
    // The row length is width x 4, not the bitmap's bytesPerRow, because textureBytes has already
    // dropped the padding.
    textureBuffer_ = device.newTexture(width(), height(), bytes->data(), int64_t(width()) * 4,
                                       platform::GpuDevice::PixelOrder::BGRA);
    return textureBuffer_;
}

PropertyList VQGLTextureImage::writeToDataFile(VQDataFile& file, const std::string& baseName, int32_t counter,
                                               VQDataFileSavingCache* cache) const {
    const BitmapImage& b = *bitmap_;
    PropertyList info = PropertyList::dictionary({
        {"pixelsHigh", PropertyList::integer(b.pixelsHigh())},
        {"pixelsWide", PropertyList::integer(b.pixelsWide())},
        {"samplesPerPixel", PropertyList::integer(b.samplesPerPixel())},
        {"bitsPerSample", PropertyList::integer(b.bitsPerSample())},
        {"bytesPerRow", PropertyList::integer(b.bytesPerRow())},
        {"bitsPerPixel", PropertyList::integer(b.bitsPerPixel())},
        {"numberOfPlanes", PropertyList::integer(b.numberOfPlanes())},
        {"bytesPerPlane", PropertyList::integer(b.bytesPerPlane())},
        {"colorSpaceName", PropertyList::string(b.colorSpaceName())},
        {"hasAlpha", PropertyList::boolean(b.hasAlpha())},
    });
    // Sized by bytesPerRow rather than by the pixels, so that each row is stored with its padding
    // and the "bytesPerRow" field still describes the entry.
    auto bytes = VQCharacterArrayContainer::createArrayOfSizeMN(b.bytesPerRow(), b.pixelsHigh());
    std::memcpy(bytes->mutableCharPointer(), b.bitmapData(), static_cast<size_t>(b.bytesPerPlane()));
    // With base "a_Tx" and counter 3 the entry is "a_Tx_B3". The caller must pass a counter that
    // keeps the names apart.
    const std::string name = baseName + "_B" + std::to_string(counter);
    if (cache)
        cache->writeArrayIntoFileWithName(*bytes, file, name);
    else
        file.writeArray(*bytes, name);
    info.set("bitmapData", PropertyList::string(name));
    return info;
}

std::shared_ptr<VQGLTextureImage> VQGLTextureImage::createFromInfo(const PropertyList& info, VQDataFile& file) {
    const PropertyList* name = info.get("bitmapData");
    if (!name || !name->isString()) return nullptr;
    const auto bytes = file.readCharacterArray(file.resolveNameAllowingRedirection(name->asString()));
    if (!bytes || !bytes->constCharPointer()) return nullptr;
    // An absent field reads as 0, so a missing width or height is refused by the range check
    // below.
    auto number = [&](const char* key) {
        const PropertyList* value = info.get(key);
        return value ? value->asInteger() : 0;
    };
    const bool hasAlpha = info.get("hasAlpha") && info.get("hasAlpha")->asBool();
    const std::string space = info.get("colorSpaceName") ? info.get("colorSpaceName")->asString() : "";
    // Calibrated RGB also stands in for an absent or unrecognised colour space name.
    BitmapImage::ColorSpace colorSpace = BitmapImage::ColorSpace::CalibratedRGB;
    if (space == "NSDeviceRGBColorSpace") colorSpace = BitmapImage::ColorSpace::DeviceRGB;
    else if (space == "NSCalibratedWhiteColorSpace") colorSpace = BitmapImage::ColorSpace::CalibratedWhite;
    else if (space == "NSDeviceWhiteColorSpace") colorSpace = BitmapImage::ColorSpace::DeviceWhite;
    const int64_t wide = number("pixelsWide"), high = number("pixelsHigh");
    // The test is made on the 64-bit values, before they are narrowed to int for create.
    if (wide < 1 || high < 1 || wide > BitmapImage::kMaxPixels || high > BitmapImage::kMaxPixels) return nullptr;
    // The stored rows keep their stored length, so that padded rows still
    // line up; a length too short for the pixels is left to create to refuse.
    auto bitmap = BitmapImage::create(static_cast<int>(wide), static_cast<int>(high),
                                      static_cast<int>(number("bitsPerSample")),
                                      static_cast<int>(number("samplesPerPixel")), hasAlpha, colorSpace,
                                      number("bytesPerRow"));
    if (!bitmap) return nullptr;
    // The entry's length and the size fields are read separately and may disagree. Copying the
    // smaller count keeps the copy inside both blocks: 900 stored bytes for a plane of 1200 fill
    // only the first 900.
    const size_t count = std::min<size_t>(static_cast<size_t>(bytes->length()),
                                          static_cast<size_t>(bitmap->bytesPerPlane()));
    std::memcpy(bitmap->mutableBitmapData(), bytes->constCharPointer(), count);
    return createWithBitmap(std::move(bitmap));
}
