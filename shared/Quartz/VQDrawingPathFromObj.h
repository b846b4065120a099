#pragma once
// The leaf that draws a plane path container: loops of points, each a
// polyline (closed when its last point equals its first), stroked or
// filled. The container is shared with copies and never changed.
//
// Paths beyond what can be drawn are not kept: a path of more than 150,000
// points with more than 40,000 points per loop becomes the empty path when
// the node is made, as does one of more than 50,000 points given through
// setPath; both are reported through the message centre. Non-finite points
// are dropped when the node is made.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Quartz/VQDrawingPath.h"

namespace platform {
struct GraphicsPoint;
}

class VQContainerPath2D;

class VQDrawingPathFromObj : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathFromObj>;
    using PathPtr = std::shared_ptr<VQContainerPath2D>;
    static constexpr long kMaxPoints = 150'000;
    static constexpr long kMaxPointsPerLoop = 40'000;
    static constexpr long kMaxPointsSet = 50'000;
    static constexpr long kMaxPointsDrawn = 2'000'000;
    static constexpr long kLoopTableCap = 1'500'000;

    // None (after a serious message) without a container.
    static Ptr createFromPath(const PathPtr& path);
    // The path mapped to (x·scaleX + shiftX, y·scaleY + shiftY).
    static Ptr createFromPath(const PathPtr& path, double shiftX, double shiftY, double scaleX, double scaleY);
    template <class Scaling>
    static Ptr createFromPathWithScaling(const PathPtr& path, const Scaling& s) {
        return createFromPath(path, s.shiftX(), s.shiftY(), s.scaleX(), s.scaleY());
    }
    explicit VQDrawingPathFromObj(const PathPtr& path);
    std::string className() const override { return "VQDrawingPathFromObj"; }

    const PathPtr& path() const { return path_; }
    // The points of the path; 0 without one.
    long numberOfPoints() const;
    // Whether the path has more points than are drawn (drawing leaves it out).
    bool tooLargeToDraw() const { return numberOfPoints() > kMaxPointsDrawn; }
    void setPath(const PathPtr& path);
    void shouldFillCurve() { fillCurve_ = true; }
    bool fillsCurve() const { return fillCurve_; }
    bool isEmpty() const override;
    int64_t memoryUsed() const override;
    std::string textDescription() const override;
    std::string description() const override;

    std::optional<platform::PropertyList> qxgDescription() const override;
    std::optional<platform::PropertyList> qxgDescriptionWithDataFile(VQDataStorage* file, const std::string& baseName,
                                                           int32_t* nextNumber) const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;

    VQRect computeBoundingRectangle() const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    // Filled path nodes one after the other in `nodes` from `first`, of one
    // style, filled at once on a crisp bitmap that allows it; how many were
    // drawn (none: draw them one by one).
    static size_t drawFilledRun(VQDrawingContext& context, const std::vector<VQDrawingBasic::Ptr>& nodes,
                                size_t first);
    void clipWithPath(VQDrawingContext& context) const override;
    bool pointLiesInside(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;

    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;

private:
    Ptr nodeFrom(const PathPtr& path, bool withStyle) const;
    bool gatherFilledLoops(std::vector<platform::GraphicsPoint>& points, std::vector<uint32_t>& ends) const;

    PathPtr path_;
    bool fillCurve_ = false;
    mutable std::atomic<bool> reportedTooLarge_{false};
};

// A leaf holding path nodes that it draws one after the other. It has no
// drawing-description entry, SVG element, hit test or derived forms.
class VQDrawingPathCollection : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathCollection>;
    std::string className() const override { return "VQDrawingPathCollection"; }
    void addObject(VQDrawingPath::Ptr path);
    const std::vector<VQDrawingPath::Ptr>& objects() const { return collection_; }
    bool isEmpty() const override { return collection_.empty(); }
    int64_t memoryUsed() const override;
    VQDrawingBasic::Ptr copy() const override;
    void clipWithPath(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double, double) const override { return self(); }

private:
    std::vector<VQDrawingPath::Ptr> collection_;
};
