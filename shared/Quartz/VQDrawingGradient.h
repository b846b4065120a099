#pragma once
// A leaf that fills its frame with a linear colour gradient: colour stops
// in grey, RGB or CMYK along the line from a start to an end point, the
// colour constant across it and nothing painted beyond either end.
//
// The colour list has one column per stop: the position (0 at the start, 1
// at the end), the components of the colour space and the alpha. Its row
// count follows from the space: 3 for "NSDeviceWhiteColorSpace", 5 for
// "NSDeviceRGBColorSpace" and "NSCalibratedRGBColorSpace", 6 for
// "NSDeviceCMYKColorSpace". A usable list has at least two stops and ends
// at position 1.
#include <memory>
#include <string>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingBitmap;

class VQDrawingGradient : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingGradient>;

    // None (after an internal checkpoint) for a list that does not fit the space or is not usable.
    static Ptr createWithColors(const DoubleArray& colors, const std::string& colorSpaceName, _Point2D start,
                                _Point2D end, const VQRect& frame);
    // None for a description of another shape or with non-finite geometry.
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    VQDrawingGradient(_Point2D start, _Point2D end, const VQRect& frame) : start_(start), end_(end), frame_(frame) {}
    std::string className() const override { return "VQDrawingGradient"; }

    // False, leaving the node as it was (but for the name), for a list that does not fit.
    bool setColors(const DoubleArray& colors, const std::string& colorSpaceName);
    const DoubleArray& colorList() const { return colors_; }
    const std::string& colorSpaceName() const { return spaceName_; }
    _Point2D startPoint() const { return start_; }
    _Point2D endPoint() const { return end_; }
    const VQRect& frame() const { return frame_; }
    long numberOfStops() const { return colors_.IsEmpty() ? 0 : colors_.n(); }
    // The colour components and then the alpha at t (clamped to 0..1).
    std::vector<double> evaluate(double t) const;
    // The colour at t in RGB with alpha (grey and CMYK converted).
    std::vector<double> rgbaAt(double t) const;
    // Stop k's colour in RGB with alpha.
    std::vector<double> stopRGBA(long k) const;

    // A bitmap of the gradient alone, covering the frame.
    std::shared_ptr<VQDrawingBitmap> bitmapVersion() const;

    VQDrawingBasic::Ptr copy() const override;
    VQRect computeBoundingRectangle() const override { return frame_; }
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    std::string textDescription() const override;
    bool containsTransparency() const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;

private:
    Ptr moved(_Point2D start, _Point2D end, const VQRect& frame) const;

    DoubleArray colors_;
    std::string spaceName_;
    _Point2D start_, end_;
    VQRect frame_;
};
