#pragma once
// A picture inside a styled text: the encoded image (PNG or JPEG as it came,
// other formats kept as PNG), its size in pixels and the size in points it
// is shown at. Made only from bytes that decode to an image within the
// limits below; anything else is refused with the reason in words a user
// reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class BitmapImage;

struct TextPicture {
    enum class Format { PNG, JPEG };
    // Larger encoded images, and images of more pixels, are refused.
    static constexpr size_t kLargestBytes = size_t(16) << 20;
    static constexpr int64_t kLargestPixels = 25'000'000;

    Format format = Format::PNG;
    std::vector<uint8_t> bytes;
    int pixelsWide = 0, pixelsHigh = 0;
    double width = 0, height = 0;  // points, in whole twentieths of a point

    using Ptr = std::shared_ptr<const TextPicture>;
    // The picture of image data (PNG, JPEG, TIFF, JPEG 2000) shown at the
    // size in points; a size that is not positive and finite is the image's
    // own. None when the data is too large or does not decode; *why then
    // says why.
    static Ptr fromImage(const void* data, size_t length, double width = 0, double height = 0,
                         std::string* why = nullptr);
    // The same picture at another shown size.
    Ptr resized(double width, double height) const;
    // The decoded image (none when the bytes no longer decode).
    std::shared_ptr<BitmapImage> image() const;
    const char* mimeType() const { return format == Format::JPEG ? "image/jpeg" : "image/png"; }

    bool operator==(const TextPicture&) const = default;
    // Both none, or pictures of the same bytes at the same size.
    static bool same(const Ptr& a, const Ptr& b) { return a == b || (a && b && *a == *b); }
};

// The character that stands for a picture in a text (U+FFFC), in UTF-8.
inline constexpr const char* kAttachmentCharacter = "\xEF\xBF\xBC";

}  // namespace platform
