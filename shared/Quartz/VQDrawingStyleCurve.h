#pragma once
// How a path is painted: one colour, fill or stroke, line cap and join
// (each only when set), a line width within 0..3000 and an optional dash
// pattern of up to 20 lengths (alternately drawn and skipped) with an
// offset. Path nodes and groups hold one; drawing a path first applies its
// style to the drawing context.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Quartz/VQDrawingStyle.h"
#include "shared/Support/Misc/Container/VQColor.h"

class VQDrawingStyleCurve : public VQDrawingStyle {
public:
    using Ptr = std::shared_ptr<VQDrawingStyleCurve>;
    static constexpr int kMaxPattern = 20;

    // Width 0, no cap, join or pattern.
    static Ptr color(const std::optional<VQColor>& color, bool fill);
    // A stroking style; none for width 0 (after an internal checkpoint);
    // a negative or non-finite width becomes 0.5.
    static Ptr createWithColor(const std::optional<VQColor>& color, double lineWidth);
    // A filling style; none without a colour.
    static Ptr fillWithColor(const std::optional<VQColor>& color);

    VQDrawingStyleCurve(const std::optional<VQColor>& color, bool fill);
    Ptr copy() const { return std::make_shared<VQDrawingStyleCurve>(*this); }

    // Setters, for a style being built.
    void setColor(const std::optional<VQColor>& color);
    void setFill(bool fill) { fillCurve_ = fill; }
    void setLineWidth(double width);
    void setLineCap(int cap);
    void setLineJoin(int join);
    void setDashPattern(const double* lengths, int count, double offset);
    void setSingleDashSolid(double dash, double space);

    const std::optional<VQColor>& color() const { return color_; }
    bool fillCurve() const { return fillCurve_; }
    bool isBlack() const { return isBlack_; }
    double lineWidth() const { return lineWidth_; }
    bool lineCapSet() const { return lineCapSet_; }
    int lineCap() const { return lineCap_; }
    bool lineJoinSet() const { return lineJoinSet_; }
    int lineJoin() const { return lineJoin_; }
    bool patternIsSet() const { return patternSet_; }
    int lengthOfPattern() const { return patternSet_ ? patSize_ : 0; }
    double patOffset() const { return patOffset_; }
    double patternEntry(int i) const;
    // The lengths, count and offset; count 0 (and a message) without a pattern.
    int getDashPattern(double* lengths, double& offset) const;
    std::vector<double> dashPattern() const;
    std::string description() const override;

    // Copies with a change.
    Ptr overwriteColor(const std::optional<VQColor>& color) const;
    Ptr overwriteFill(bool fill) const;
    Ptr changeLineWidth(double width) const;
    Ptr changeLineCap(int cap) const;
    Ptr changeLineJoin(int join) const;
    Ptr changePattern(const double* lengths, int count, double offset) const;
    Ptr solidLine() const;
    Ptr magnify(double factor) const;
    Ptr nonTransparentVersion() const;
    Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const;
    Ptr adjustPatternToCenterBasedOnLength(double length) const;
    Ptr adjustPatternForPixelAlignment() const;
    Ptr adjustPatternToMatchStart(double start, double firstMark, double secondMark) const;

    // Whether the other style paints as this one does (every setting the same).
    bool paintsAs(const VQDrawingStyleCurve& other) const;

    void applyStyle(VQDrawingContext& context) const override;
    bool containsTransparency() const override;

    // Drawing description and SVG.
    std::optional<platform::PropertyList> qxgDescription() const override;
    static Ptr createFromQXG(const platform::PropertyList* entry);
    std::string svgString() const;
    std::string svgColorString() const;

private:
    Ptr self() const {
        return std::const_pointer_cast<VQDrawingStyleCurve>(
            std::static_pointer_cast<const VQDrawingStyleCurve>(shared_from_this()));
    }
    double patternTotal() const;

    std::optional<VQColor> color_;
    bool isBlack_ = false;
    bool fillCurve_ = false;
    bool lineCapSet_ = false;
    int lineCap_ = 0;
    bool lineJoinSet_ = false;
    int lineJoin_ = 0;
    double lineWidth_ = 0;
    bool patternSet_ = false;
    std::array<double, kMaxPattern> pattern_{};
    int patSize_ = 0;
    double patOffset_ = 0;
};
