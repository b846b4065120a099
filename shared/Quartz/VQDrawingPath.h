#pragma once
// The base of the shape leaves: a curve style (shared by reference; none
// draws with whatever state the context holds) and, for nodes drawn from
// data, the mapping from data values to drawing coordinates (metadata
// only: drawing and measuring never read it). On a linear axis
// drawing = (data + shift)·scale, on a logarithmic one drawing =
// ln(data)·scale + shift.
#include <memory>
#include <optional>
#include <string>

#include "shared/Quartz/VQDrawingBasic.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class VQDrawingPath : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingPath>;
    std::string className() const override { return "VQDrawingPath"; }

    // ---- data mapping ----
    void setMapping(bool xLinear, double xShift, double xScale, bool yLinear, double yShift, double yScale);
    bool mappingDefined() const { return mappingDefined_; }
    bool xLinear() const { return xLinear_; }
    bool yLinear() const { return yLinear_; }
    double xshift() const { return xshift_; }
    double xscale() const { return xscale_; }
    double yshift() const { return yshift_; }
    double yscale() const { return yscale_; }
    void copyMappingFrom(const VQDrawingPath& other);
    // Records on the target what this node's mapping becomes under
    // x -> (x − p)·s + q; nothing when no mapping is recorded.
    void applyScaleTo(VQDrawingPath& target, double s, _Point2D p, _Point2D q) const;

    // ---- style ----
    // Replaces the style and drops the cached rectangle (the width enters it).
    void setStyle(VQDrawingStyleCurve::Ptr style);
    // Replaces the style, cache untouched (for nodes just made).
    void setCurveStyle(VQDrawingStyleCurve::Ptr style) { style_ = std::move(style); }
    void setLineStyle(VQDrawingStyleCurve::Ptr style) { setStyle(std::move(style)); }
    void setFillStyle(VQDrawingStyleCurve::Ptr style) { setStyle(std::move(style)); }
    const VQDrawingStyleCurve::Ptr& curveStyle() const { return style_; }

    // ---- shape hooks ----
    // Applies the style; shapes then add and paint their outline.
    void drawToCurrentContext(VQDrawingContext& context) const override;
    // Adds the outline and intersects the clip with it (base: nothing).
    virtual void clipWithPath(VQDrawingContext& context) const {}
    virtual bool pointLiesInside(_Point2D p) const;
    virtual bool isEmpty() const;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    // The element without style attributes, for clipping paths.
    void addPathToSVGStream(std::string& stream, const std::string& indent, double shiftYBy) const;
    virtual void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                            const std::optional<std::string>& styleString) const {}

    bool containsTransparency() const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override { return nullptr; }

    // One straight line a -> b as a plane-path leaf; none for equal points.
    static Ptr singleLineFrom(_Point2D a, _Point2D b);
    // A rectangle leaf for radius 0, else a path leaf of the rounded rectangle.
    static Ptr roundedRectangle(const VQRect& rect, double radius);

    // The mapping entries of a drawing description, and reading them back.
    void addCommonQXG(platform::PropertyList& entry) const;
    void readCommonQXG(const platform::PropertyList& entry);

protected:
    // Max(1, line width): the margin shapes add for their outline.
    double outlineWidth() const;
    // The rectangle widened by the outline width (origin −w/2, size +w).
    VQRect widened(const VQRect& r) const;
    // Saves the state when there is a style, applies it; paint and restore.
    void beginStyled(VQDrawingContext& context) const;
    void paintAndEnd(VQDrawingContext& context, bool fill) const;
    bool styleFills() const { return style_ && style_->fillCurve(); }

private:
    VQDrawingStyleCurve::Ptr style_;
    bool mappingDefined_ = false;
    bool xLinear_ = true, yLinear_ = true;
    double xshift_ = 0, xscale_ = 1, yshift_ = 0, yscale_ = 1;
};
