#pragma once
// A leaf that fills a rectangle with a grainy texture mixed from two
// colours: Perlin noise in three to six octaves, rendered once into a
// cached bitmap (at double resolution for retina screens) and drawn as an
// image. The mix value t runs from the foreground (0) towards the
// background, as far as the weight lets it; the grain is the size of one
// noise cell and the offset moves the texture without moving the rectangle.
#include <memory>
#include <mutex>
#include <optional>

#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class BitmapImage;
}  // namespace platform

class VQDrawingTwoColorNoise : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingTwoColorNoise>;
    using Image = std::shared_ptr<const platform::BitmapImage>;
    // Bitmaps above this many pixels are rendered coarser.
    static constexpr double kMaxPixels = 4000000;

    // The weight is clamped to 0..1 (not finite: 1), the grain raised to at least 1 (not finite: 2).
    static Ptr createInsideRectangle(const VQRect& rect, const VQColor& foreground, const VQColor& background,
                                     double weight, double grainSize, double pixelSize, _Point2D offset);
    // None for a description of another shape, with non-finite or empty geometry.
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    VQDrawingTwoColorNoise(const VQRect& rect, const VQColor& foreground, const VQColor& background, double weight,
                           double grainSize, double pixelSize, _Point2D offset);
    std::string className() const override { return "VQDrawingTwoColorNoise"; }

    const VQRect& drawInside() const { return inside_; }
    const VQColor& foreground() const { return foreground_; }
    const VQColor& background() const { return background_; }
    double weight() const { return weight_; }
    double grainSize() const { return grain_; }
    double pixelSize() const { return pixel_; }
    _Point2D offset() const { return offset_; }

    // For a node still being set up. Each drops the texture made so far,
    // so the next drawing shows the new value. The weight is clamped to
    // 0..1 (not finite: 0.5), the grain raised to at least 1; a colour of
    // none is ignored.
    void setWeight(double weight);
    void setGrainSize(double grainSize);
    void setPixelSize(double pixelSize);
    void setForeground(const std::optional<VQColor>& color);
    void setBackground(const std::optional<VQColor>& color);

    // The texture (made on first use and kept per retina flag); none for a
    // size that rounds to no pixels.
    Image createBitmap(bool retina) const;

    VQDrawingBasic::Ptr copy() const override;
    VQRect computeBoundingRectangle() const override { return inside_; }
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    std::string textDescription() const override { return labelled("Perlin Noise"); }
    bool containsTransparency() const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    void clearCachedEntries() override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    int64_t memoryUsed() const override { return 40; }
    std::optional<platform::PropertyList> qxgDescription() const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    Ptr onRect(const VQRect& rect, double grain, double pixel, _Point2D offset) const;
    void dropTexture();

    VQRect inside_;
    VQColor foreground_, background_;
    double weight_, grain_, pixel_;
    _Point2D offset_;
    mutable std::mutex cacheLock_;
    mutable Image bitmap_;
    mutable bool createdForRetina_ = false;
};
