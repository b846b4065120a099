/*
 * Keeps the geometry of three path leaves as plain values set at construction, with no method
 * declared here that changes them afterwards. Transforming a shape goes through const methods that
 * answer a node pointer, so a caller has to use the result and not expect the shape itself to
 * change. The static createFromQXG functions are the way in from a stored description: the qxg
 * reader registry holds them under the types Circle, Ellipse and Rectangle. The className()
 * strings have to match the class names in the qxg type table letter for letter, since the lookup
 * from class to type name compares them.
 */
#pragma once
// The simple shape leaves: a circle, a rotated ellipse and an axis-aligned
// rectangle. Whether a shape is filled is its style's fill flag.
#include <memory>

#include "shared/Quartz/VQDrawingPath.h"

class VQDrawingPathCircle : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathCircle>;
    static Ptr createWithCenter(_Point2D center, double radius);
    // Stores its arguments as they are; a caller that needs a particular range of radius has to
    // check it first.
    VQDrawingPathCircle(_Point2D center, double radius) : center_(center), radius_(radius) {}
    std::string className() const override { return "VQDrawingPathCircle"; }

    _Point2D center() const { return center_; }
    double radius() const { return radius_; }

    std::string textDescription() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    VQRect computeBoundingRectangle() const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void clipWithPath(VQDrawingContext& context) const override;
    bool pointLiesInside(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    // The radius is not looked at, so a circle of radius 0 counts as non-empty too.
    bool isEmpty() const override { return false; }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    // Unequal factors turn a circle into something that is no circle, so the result has the base
    // pointer type and callers must not assume this class.
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    // Both arguments are ignored: center and radius already describe the whole curve, with no
    // points to thin out, so caller and original share one node.
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double, double) const override { return self(); }

private:
    _Point2D center_;
    double radius_;
};

class VQDrawingPathEllipse : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathEllipse>;
    // Semi-axes along the rotated x and y directions; angle in radians, counter-clockwise.
    static Ptr createWithCenter(_Point2D center, double firstAxis, double secondAxis, double angle);
    VQDrawingPathEllipse(_Point2D center, double a, double b, double angle)
        : center_(center), a_(a), b_(b), angle_(angle) {}
    std::string className() const override { return "VQDrawingPathEllipse"; }

    std::string textDescription() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    VQRect computeBoundingRectangle() const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void clipWithPath(VQDrawingContext& context) const override;
    bool pointLiesInside(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    bool isEmpty() const override { return false; }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    // Five numbers describe the curve at every scale, so the node itself is the answer here too.
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double, double) const override { return self(); }

private:
    // Half-width and half-height of the box of the (rotated) ellipse.
    void halfExtents(double a, double b, double& hx, double& hy) const;
    // The point in the ellipse's own frame.
    _Point2D local(_Point2D p) const;

    _Point2D center_;
    // The angle turns the axes, so a_ is the horizontal half-width at angle 0 but not in general.
    // With a_ 3, b_ 1 and angle π/2 the ellipse reaches 1 to each side of center_ and 3 up and
    // down.
    double a_, b_, angle_;
};

class VQDrawingPathRectangle : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathRectangle>;
    // None when the origin lies beyond ±1,000,000 or the far corner is not finite.
    static Ptr createWithRect(const VQRect& rect);
    // Takes the rectangle without any test; createWithRect is the entry that can refuse one.
    explicit VQDrawingPathRectangle(const VQRect& rect) : rect_(rect) {}
    std::string className() const override { return "VQDrawingPathRectangle"; }

    // Refers to the member, so the reference is good only while the node lives.
    const VQRect& rectangle() const { return rect_; }
    std::string textDescription() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    VQRect computeBoundingRectangle() const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void clipWithPath(VQDrawingContext& context) const override;
    bool pointLiesInside(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    // Compares with exactly 0: a rectangle of 0 by 50 is empty, one of width 0.001 or with a
    // negative side is not.
    bool isEmpty() const override { return rect_.width == 0 || rect_.height == 0; }
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    // Takes both arguments into a definition of its own, where the circle and the ellipse answer
    // themselves at once.
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;

private:
    VQRect rect_;
};
