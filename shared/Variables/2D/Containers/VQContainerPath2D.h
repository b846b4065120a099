#pragma once
// A plane path as a data container: what expressions, drawing commands,
// data files and the drawing tree pass around for a set of loops. Owns one
// path and never changes it: every operation that alters geometry returns
// a new container, or this one when nothing changes. Stored as the loop form
// (2 x L double array) under the name, and the cropping box as 4 values
// under name + "_crop"; also a dictionary (raw) form and a text form.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace platform {
class PropertyList;
}  // namespace platform
class VQContainerShiftScale2D;
class VQContainerRegion2D;
class VQContainerTransform2D;
class VQContainerMapping2D;
class VQContainerPointCollection2D;
class VQContainerPoint2D;
class VQContainerVector2D;
class VQDoubleArrayContainer;
class VQDataStorageSharedReadWrite;
class VQDrawingInfo;

class VQContainerPath2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPath2D>;

    // ---- creation ----
    // A null pointer is reported and gives a container of the empty path.
    static Ptr overtakePointer(std::unique_ptr<Path2D> path);
    static Ptr createPathFromObject(const Path2D& path);
    static Ptr createEmpty() { return createPathFromObject(Path2D()); }
    // None for none; a 2-row array in loop form, a 4-row one in segment form.
    static Ptr createPathFromArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    // One open loop from p to q; the empty path when they are equal.
    static Ptr createLineFromTo(_Point2D p, _Point2D q);
    // The empty path for a zero radius, none for a radius or centre that is not finite.
    static Ptr createEllipse(double rx, double ry, double cx, double cy, int segments, double startingAngle);
    static Ptr convertFromRawFormat(const platform::PropertyList& raw);
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readPath2D(VQDataStorage& storage, const std::string& name,
                                                   VQDataStorageSharedReadWrite* info = nullptr);
    // The readers of the plane containers (paths, regions, points, vectors,
    // point and vector collections, shift-scales, transforms) for the data
    // storages, by type name.
    static void registerReaders();

    explicit VQContainerPath2D(std::unique_ptr<Path2D> path);
    std::string className() const override { return "VQContainerPath2D"; }

    // ---- queries ----
    const Path2D& path2D() const { return *path_; }
    const Path2D* pathPointer() const { return path_.get(); }
    bool isEmpty() const override { return path_->NumberOfPoints() == 0; }
    bool closed() const { return path_->IsClosed() != 0; }
    long numberOfPoints() const { return path_->NumberOfPoints(); }
    long numberOfLoops() const { return path_->NumberOfLoops(); }
    const _Point2D* points() const { return path_->Points().Pointer(); }
    const int* connections() const { return path_->Connections().Pointer(); }
    long connectionsLength() const { return path_->ConnectionsLength(); }
    std::shared_ptr<VQDoubleArrayContainer> segments() const;
    std::shared_ptr<VQDoubleArrayContainer> loops() const;
    VQRect boundingRectangle() const;
    VQBoundingBox2D boundingBox2D() const;
    int64_t memoryUsed() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    std::string description() const;
    std::string variableDescription() const;
    // The points of the loops (a closed loop's closing point once).
    std::shared_ptr<VQContainerPointCollection2D> pointCollection2D() const;
    bool containsNaNorInf() const { return path_->HasNonFinite(); }

    // ---- derived paths ----
    Ptr standardizePath() const;
    // Cut loops closed along the cropping box (Close with the flag).
    Ptr closedPath(int clockWise) const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region, bool allowRemoval) const;
    Ptr simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region, bool allowRemoval, bool snapToCrop) const;
    Ptr simplifyAllowingError(double error) const;
    Ptr simplifyAllowingError(double error, double xScale, double yScale) const;
    Ptr setMaximumSegmentLength(double length) const;
    Ptr flip() const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    // The points mapped one for one by the mapping, the loops kept.
    Ptr map2D(const std::shared_ptr<VQContainerMapping2D>& mapping) const;
    Ptr removeIllegalNumbers();
    std::vector<Ptr> separateLoops() const;
    static Ptr combineFirstSecond(const Ptr& first, const Ptr& second);
    // None for none (an absent list is not distinguished here: see combineComponents).
    static Ptr combinePaths(const std::vector<Ptr>& paths);
    // The loops of every element, indices moved up past the points before;
    // none (after a message) when an element is not a path.
    static Ptr combineComponents(const std::vector<std::shared_ptr<VQContainer>>& components);
    // Reports that the path has too many segments to draw; an empty list.
    std::vector<Ptr> splitIntoSmallEnoughPieces() const;
    // The path in drawing coordinates of the information's shift and scale.
    Ptr pathInPixels(const VQDrawingInfo& information) const;

    // ---- fill outlines (+SeparateAndClose.cpp) ----
    // The curve cut at a level line, every piece closed along that line: the
    // outlines of fills from a curve to a value. The X form cuts at the
    // horizontal line y = level, the Y form at the vertical line x = level.
    //
    // whichType (X form / Y form):
    //   1 / 11  only the open loops are cut and closed, on both sides; the
    //           closed loops are appended unchanged;
    //   2 / 12  only the pieces above (right of) the line, from all loops;
    //   3 / 13  only the pieces below (left of) the line, from all loops;
    //   other   the pieces on both sides, from all loops.
    // Every new loop runs from the line along its piece and back to the
    // line, so it is closed and its closing edge lies on the line. The result
    // lists the upper (right) pieces, then the lower (left) ones, then the
    // kept closed loops. When there is nothing to cut, this path itself is
    // answered. Pieces of fewer than two distinct points enclose nothing and
    // are left out.
    Ptr separateAndCloseX(double level, int whichType) const;
    Ptr separateAndCloseY(double level, int whichType) const;

    // ---- measurements ----
    bool pointLiesInside(_Point2D p) const;
    bool pointCloserThan(_Point2D p, double distance) const;
    double area() const { return path_->Area(); }
    double pathLength() const { return path_->Length(); }
    double length() const { return path_->Length(); }
    _Point2D pointAtSnapToPoint(double s, bool snap) const { return path_->PointAtLength(s, snap ? 1 : 0); }
    std::shared_ptr<VQContainerVector2D> normalAt(double s) const;
    // None for none or a path without points.
    std::shared_ptr<VQContainerPoint2D> findPointClosestTo(const std::shared_ptr<VQContainerPoint2D>& point,
                                                           bool snap) const;
    std::optional<double> closestOffset(const std::shared_ptr<VQContainerPoint2D>& point, bool snap) const;

    // ---- saving ----
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    platform::PropertyList convertToRawFormat() const override;
    bool appendAsText(FILE* stream) const;

private:
    Ptr self() const { return std::const_pointer_cast<VQContainerPath2D>(
                           std::static_pointer_cast<const VQContainerPath2D>(shared_from_this())); }

    std::unique_ptr<Path2D> path_;
};
