#pragma once
// A raster image stretched into a rectangle of the drawing. A node made
// from a pixel bitmap keeps it (for saving and SVG); a node made from an
// image handle keeps only the image it draws. Here both are the same
// shared, read-only BitmapImage; the node remembers which it was given.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shared/Quartz/VQDrawingBasic.h"

namespace platform {
class BitmapImage;
}  // namespace platform

class VQDrawingBitmap : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingBitmap>;
    using Image = std::shared_ptr<const platform::BitmapImage>;

    // From a pixel bitmap; none (after "Handing in a nil bitmap") without one.
    // An 8-bit grey bitmap without alpha is kept as RGB with equal samples.
    static Ptr createBitmap(const Image& bitmap, const VQRect& rect);
    // From an image handle: the alpha flag from the image, or off (overtake).
    static Ptr createCG(const Image& image, const VQRect& rect);
    static Ptr overtakeCGBitmap(const Image& image, const VQRect& rect);
    // From PNG or TIFF data or a file, at (0, 0) with the image's size in points.
    static Ptr createFromData(const std::vector<uint8_t>& data);
    static Ptr createFromFile(const std::string& path);
    static Ptr createFromImage(const Image& image, _Point2D at);

    VQDrawingBitmap(Image image, bool pixelBitmap, const VQRect& rect, bool containsAlpha);
    std::string className() const override { return "VQDrawingBitmap"; }

    int pixelWidth() const;
    int pixelHeight() const;
    const VQRect& drawInside() const { return drawInside_; }
    void setDrawInside(const VQRect& rect);
    // The pixel bitmap (none for a node made from an image handle).
    Image bitmap() const { return pixelBitmap_ ? image_ : nullptr; }
    const Image& cgBitmap() const { return image_; }
    // 0 default, 1 none, 2 low, 3 high, 4 medium.
    void setInterpolation(int quality) { interpolation_ = quality; }
    int interpolation() const { return interpolation_; }

    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override { return drawInside_; }
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    std::string textDescription() const override { return "Bitmap"; }
    std::string description() const override;
    bool containsTransparency() const override { return containsAlpha_; }
    int64_t memoryUsed() const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;

    std::optional<platform::PropertyList> qxgDescription() const override;
    std::optional<platform::PropertyList> qxgDescriptionWithDataFile(VQDataStorage* file, const std::string& baseName,
                                                           int32_t* nextNumber) const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

    // The MD5 of the pixel bytes as 32 lowercase hex digits, computed once.
    std::string bitmapChecksum() const;
    int checksumComputations() const;

private:
    Ptr sameImage(const VQRect& rect) const;

    Image image_;
    bool pixelBitmap_;
    VQRect drawInside_;
    bool containsAlpha_;
    int interpolation_ = 1;
    int64_t memoryUsed_ = 0;
    mutable std::mutex lockForChecksum_;
    mutable std::optional<std::string> checksum_;
    mutable int checksumComputations_ = 0;
};
