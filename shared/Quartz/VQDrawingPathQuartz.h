#pragma once
// Leaves that hold element paths: a Bézier path (move, line, cubic curve,
// close, with its own winding rule, line width and cap) and a plain
// graphics path (also quadratic curves). They carry marker glyphs, arrows,
// brackets, pie slices and rounded rectangles.
#include <memory>
#include <optional>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Quartz/VQDrawingPath.h"

// A Bézier path as the windowing toolkit keeps one.
struct VQBezierPath {
    platform::GraphicsPath path;
    bool evenOdd = false;
    double lineWidth = 1.0;
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10;
    double flatness = 0.6;

    // A rectangle with equal corner radii in x and y.
    static VQBezierPath withRoundedRect(const VQRect& rect, double radius);
    // Its sequential-archive form, and reading one back (none for another class).
    platform::PropertyList archivedForm() const;
    static std::optional<VQBezierPath> fromArchivedForm(const platform::PropertyList& form);
};

// The hit tests both leaves share, with tolerance t.
bool VQSegmentHit(_Point2D a, _Point2D b, _Point2D p, double t, bool* byDistance = nullptr);
// A hit on a cubic curve; the parameter of the hit in u when given.
bool VQCubicHit(_Point2D p0, _Point2D p1, _Point2D p2, _Point2D p3, _Point2D p, double t, double* u = nullptr);

class VQDrawingPathBezier : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathBezier>;
    // None for an empty path.
    static Ptr withPath(const VQBezierPath& path);
    explicit VQDrawingPathBezier(std::shared_ptr<const VQBezierPath> path) : path_(std::move(path)) {}
    std::string className() const override { return "VQDrawingPathBezier"; }

    const VQBezierPath& bezierPath() const { return *path_; }
    bool isEmpty() const override { return path_->path.isEmpty(); }
    std::string textDescription() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void clipWithPath(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    bool pointLiesInside(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;

private:
    std::shared_ptr<const VQBezierPath> path_;
};

class VQDrawingPathFromCGPath : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathFromCGPath>;
    static Ptr createWithCGPath(const platform::GraphicsPath& path);
    explicit VQDrawingPathFromCGPath(std::shared_ptr<const platform::GraphicsPath> path) : path_(std::move(path)) {}
    std::string className() const override { return "VQDrawingPathFromCGPath"; }

    const platform::GraphicsPath& path() const { return *path_; }
    bool isEmpty() const override { return path_->isEmpty(); }
    std::string textDescription() const override { return "CGPath"; }
    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void drawPathToContext(VQDrawingContext& context) const;
    void clipWithPath(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    bool pointLiesInside(_Point2D p) const override;
    // The segment hit (counted over the whole path, moves not counted) or −1;
    // the subpath and the fraction along the segment when asked for.
    int findSegmentForPoint(_Point2D p, double scale, int* whichLoop, double* whichFraction) const;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;

private:
    std::shared_ptr<const platform::GraphicsPath> path_;
};
