/*
 * Turns image data into an immutable picture value that styled texts can share. fromImage() goes
 * from the cheap checks to the costly ones: byte count, the size in a PNG's header, then the
 * decode and the decoded size. What passes is stored encoded, and image() decodes it anew on each
 * call.
 */
#include "platform/UI/TextPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"

namespace platform {

namespace {

bool usable(double v) { return std::isfinite(v) && v > 0; }

// A shown size in whole twentieths of a point (RTF's twips), within reason,
// so that every stored form gives it back the same.
double shownSize(double points) { return std::clamp(std::round(points * 20), 1.0, 2'000'000.0) / 20; }

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A PNG's size from its header, so that a huge one is refused before it is decoded.
bool pngTooLarge(const uint8_t* bytes, size_t length) {
    // The header's name sits at byte 12, the width at 16 and the height at 20, so 24 bytes are
    // needed to read them. False for a shorter or different start only leaves the decision to the
    // decoder.
    if (length < 24 || std::string(reinterpret_cast<const char*>(bytes) + 12, 4) != "IHDR") return false;
    const int64_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    return w * h > TextPicture::kLargestPixels;
}

// Half a megabyte is added before the shift, so the number is rounded to the nearest: 1.5 MB reads
// "2 MB".
std::string megabytes(size_t bytes) { return std::to_string((bytes + (size_t(1) << 19)) >> 20) + " MB"; }

}  // namespace

TextPicture::Ptr TextPicture::fromImage(const void* data, size_t length, double width, double height,
                                        std::string* why) {
    const auto fail = [why](std::string reason) -> Ptr {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || length == 0) return fail("it holds no image data");
    if (length > kLargestBytes)
        return fail("it is " + megabytes(length) + ", more than the " + megabytes(kLargestBytes) + " a note takes");
    const bool png = ImageIO::looksLikePNG(bytes, length), jpeg = ImageIO::looksLikeJPEG(bytes, length);
    if (png && pngTooLarge(bytes, length))
        return fail("it has more than " + std::to_string(kLargestPixels / 1'000'000) + " million pixels");
    const std::shared_ptr<BitmapImage> image = ImageIO::decode(bytes, length);
    if (!image) return fail("it is not a PNG, JPEG, TIFF or JPEG 2000 image that can be read");
    // Checked again on the decoded image, since only a PNG had its header read. The product is
    // taken in 64 bits because two int sides can exceed an int.
    if (int64_t(image->pixelsWide()) * image->pixelsHigh() > kLargestPixels)
        return fail("it has more than " + std::to_string(kLargestPixels / 1'000'000) + " million pixels");
    auto picture = std::make_shared<TextPicture>();
    picture->pixelsWide = image->pixelsWide();
    picture->pixelsHigh = image->pixelsHigh();
    // The original bytes are kept, so a JPEG is not compressed a second time. The other formats
    // are encoded as PNG, which is the format a new picture starts with.
    if (png || jpeg) {
        picture->format = jpeg ? Format::JPEG : Format::PNG;
        picture->bytes.assign(bytes, bytes + length);
    } else {
        std::optional<std::vector<uint8_t>> encoded = ImageIO::encodePNG(*image);
        if (!encoded) return fail("it could not be kept as PNG");
        picture->bytes = std::move(*encoded);
    }
    // One unusable side drops both: 100 by 0 shows the image at its own size, in points when it
    // states them, else one point for each pixel.
    const bool own = !(usable(width) && usable(height));
    picture->width = shownSize(own ? (usable(image->pointWidth()) ? image->pointWidth() : image->pixelsWide()) : width);
    picture->height = shownSize(own ? (usable(image->pointHeight()) ? image->pointHeight() : image->pixelsHigh()) : height);
    return picture;
}

TextPicture::Ptr TextPicture::resized(double w, double h) const {
    // Works on a copy because a picture is shared as const. When either side is unusable the copy
    // keeps its present size.
    auto copy = std::make_shared<TextPicture>(*this);
    if (usable(w) && usable(h)) copy->width = shownSize(w), copy->height = shownSize(h);
    return copy;
}

std::shared_ptr<BitmapImage> TextPicture::image() const { return ImageIO::decode(bytes.data(), bytes.size()); }

}  // namespace platform
