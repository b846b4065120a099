#pragma once
// An image on a surface of the scene: a bitmap, turned once into a GPU
// texture, stored in a data file as the bitmap's size fields and its bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {
class BitmapImage;
class GpuDevice;
class GpuTexture;
}  // namespace platform
class VQDataFile;
class VQDataFileSavingCache;

class VQGLTextureImage {
public:
    // None for no bitmap.
    static std::shared_ptr<VQGLTextureImage> createWithBitmap(std::shared_ptr<platform::BitmapImage> bitmap);
    explicit VQGLTextureImage(std::shared_ptr<platform::BitmapImage> bitmap) : bitmap_(std::move(bitmap)) {}

    const std::shared_ptr<platform::BitmapImage>& bitmap() const { return bitmap_; }
    int width() const;
    int height() const;
    // How many pixels one stored row could hold.
    int64_t pixelsInWidth() const;

    // The pixels as rows of width x 4 bytes, blue, green, red, alpha, top row
    // first, read from rows bytesPerRow apart; none for a layout other than
    // 8-bit RGB, 8-bit RGB with alpha or 8-bit grey.
    std::optional<std::vector<uint8_t>> textureBytes() const;
    // The GPU texture, made on the first call that succeeds.
    std::shared_ptr<platform::GpuTexture> textureBuffer(platform::GpuDevice& device);

    // The size fields and "bitmapData", the name of the byte entry
    // "<base>_B<counter>" (the counter is not advanced).
    platform::PropertyList writeToDataFile(VQDataFile& file, const std::string& baseName, int32_t counter,
                                           VQDataFileSavingCache* cache) const;
    // None without the byte entry or with size fields no bitmap can have.
    static std::shared_ptr<VQGLTextureImage> createFromInfo(const platform::PropertyList& info, VQDataFile& file);

private:
    std::shared_ptr<platform::BitmapImage> bitmap_;
    std::shared_ptr<platform::GpuTexture> textureBuffer_;
};
