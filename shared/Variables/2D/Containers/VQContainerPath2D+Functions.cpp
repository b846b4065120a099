// The path algorithms offered as operations of the path container.
#include <cmath>

#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/Path2D/Path2DClose.h"
#include "shared/Variables/2D/Path2D/Path2DCombine.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"

using Ptr = VQContainerPath2D::Ptr;

// Like the operations below that go through createPathFromObject, this wraps the result in a new
// container and leaves the receiver's own path in place.
Ptr VQContainerPath2D::standardizePath() const { return createPathFromObject(path_->Standardize()); }

Ptr VQContainerPath2D::closedPath(int clockWise) const { return createPathFromObject(Close(*path_, clockWise != 0)); }

Ptr VQContainerPath2D::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    // Without a region the answer is no path, not the uncropped one, so callers must expect null.
    if (!region) return nullptr;
    return createPathFromObject(Crop(*path_, region->box()));
}

Ptr VQContainerPath2D::simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    return createPathFromObject(SimplifyOutside(*path_, region->box()));
}

// The three overloads differ in how many choices they hand on; those a caller does not give are
// left to SimplifyOutside.
Ptr VQContainerPath2D::simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region, bool allowRemoval) const {
    if (!region) return nullptr;
    return createPathFromObject(SimplifyOutside(*path_, region->box(), allowRemoval));
}

Ptr VQContainerPath2D::simplifyOutside(const std::shared_ptr<VQContainerRegion2D>& region, bool allowRemoval,
                                       bool snapToCrop) const {
    if (!region) return nullptr;
    return createPathFromObject(SimplifyOutside(*path_, region->box(), allowRemoval, snapToCrop));
}

Ptr VQContainerPath2D::simplifyAllowingError(double error) const {
    return createPathFromObject(SimplifyPathAllowingMovement(*path_, error));
}

Ptr VQContainerPath2D::simplifyAllowingError(double error, double xScale, double yScale) const {
    // With equal scales the error is turned into path units once: an error of 0.5 at a scale of 10
    // allows a movement of 0.05. Unequal scales cannot be folded into one number, so both go to
    // the longer form.
    if (xScale == yScale) return simplifyAllowingError(error / xScale);
    return createPathFromObject(SimplifyPathAllowingMovement(*path_, error, xScale, yScale));
}

Ptr VQContainerPath2D::setMaximumSegmentLength(double length) const {
    return createPathFromObject(WithMaximumLength(*path_, length));
}

Ptr VQContainerPath2D::flip() const { return createPathFromObject(Flip(*path_)); }

Ptr VQContainerPath2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    return createPathFromObject(ScaleAndShift(*path_, map->point2d(), map->scaleX(), map->scaleY()));
}

Ptr VQContainerPath2D::transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const {
    if (!transform) return nullptr;
    return createPathFromObject(Transform(*path_, transform->transform2D()));
}

// Maps the points alone and puts the old connections back on top of them. The connections refer to
// points by index, so the mapping has to return the points in the same number and order.
Ptr VQContainerPath2D::map2D(const std::shared_ptr<VQContainerMapping2D>& mapping) const {
    if (!mapping) return nullptr;
    auto mapped = mapping->mapPoints(VQContainerPointCollection2D::createWithObject(PointCollection2D(path_->Points())));
    if (!mapped) return nullptr;
    const ArrayOf<_Point2D> points = mapped->pointCollection().Points();
    // One point for each point given; anything else cannot carry the loops.
    if (points.Length() != path_->NumberOfPoints()) return nullptr;
    return createPathFromObject(Path2D(points, path_->Connections(), 0));
}

Ptr VQContainerPath2D::removeIllegalNumbers() {
    // A path with finite coordinates is returned as the same object, without a copy, so the result
    // may be the receiver itself.
    if (!path_->HasNonFinite()) return self();
    return createPathFromObject(RemoveNaNAndInfPoints(*path_));
}

// Gives one new container for each loop, in loop order; a path without loops gives an empty list.
std::vector<Ptr> VQContainerPath2D::separateLoops() const {
    std::vector<Ptr> loops;
    const long n = numberOfLoops();
    for (long i = 0; i < n; ++i) loops.push_back(createPathFromObject(ExtractSingleLoop(*path_, static_cast<int>(i))));
    return loops;
}

Ptr VQContainerPath2D::combineFirstSecond(const Ptr& first, const Ptr& second) {
    // A missing path leaves the other one as the result, the same object and not a copy; when both
    // are missing the result is null.
    if (!first) return second;
    if (!second) return first;
    return createPathFromObject(Combine(first->path2D(), second->path2D()));
}

Ptr VQContainerPath2D::combinePaths(const std::vector<Ptr>& paths) {
    if (paths.empty()) return createEmpty();
    // A single entry is passed through as it is, even when null. In a longer list a null entry
    // stands for an empty path instead, so it does not spoil the rest.
    if (paths.size() == 1) return paths.front();
    ArrayOf<Path2D> list(static_cast<long>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) list.Pointer()[i] = paths[i] ? paths[i]->path2D() : Path2D();
    return createPathFromObject(CombinePaths(list));
}

// Joins the paths by laying their points and connection tables end to end. The first pass checks
// the types and adds up the sizes, the second copies. One component that is not a path, or is
// null, fails the whole list.
Ptr VQContainerPath2D::combineComponents(const std::vector<std::shared_ptr<VQContainer>>& components) {
    if (components.empty()) return createEmpty();
    std::vector<Ptr> paths;
    long points = 0, entries = 0;
    for (const auto& c : components) {
        auto p = std::dynamic_pointer_cast<VQContainerPath2D>(c);
        if (!p) {
            VQMessageCenter::seriousErrorMessage("Invalid list");
            return nullptr;
        }
        points += p->numberOfPoints();
        entries += p->connectionsLength();
        paths.push_back(p);
    }
    if (paths.size() == 1) return paths.front();
    // Both arrays get their final size here from the totals of the first pass, and the second pass
    // writes through np and nt without checking bounds. The two passes must therefore count alike.
    ArrayOf<_Point2D> allPoints(points);
    ArrayOf<int> table(entries);
    long np = 0, nt = 0;
    for (const Ptr& p : paths) {
        // Taken before this path's points are added, so it is the number of points already placed.
        // After a first path of 4 points, the entries 3 0 1 2 of the next become 3 4 5 6.
        const long offset = np;
        for (long i = 0; i < p->numberOfPoints(); ++i) allPoints.Pointer()[np++] = p->points()[i];
        const int* c = p->connections();
        const long len = p->connectionsLength();
        // The table is a run of loops, each a count followed by that many point indices, so the
        // next count lies c[h] + 1 further on. The count is copied unchanged; the indices are
        // shifted.
        for (long h = 0; h < len; h += c[h] + 1) {
            table.Pointer()[nt++] = c[h];
            for (long i = h + 1; i <= h + c[h]; ++i) table.Pointer()[nt++] = static_cast<int>(c[i] + offset);
        }
    }
    return createPathFromObject(Path2D(allPoints, table, 1));
}

std::vector<Ptr> VQContainerPath2D::splitIntoSmallEnoughPieces() const {
    VQMessageCenter::addMessage("Path has too many line segments to be drawn.");
    return {};
}

// Packs the drawing's shift and its two scales into a shift-and-scale container, so that
// scaleWith2D does the conversion and pixels follow the same rule as any other scaling.
Ptr VQContainerPath2D::pathInPixels(const VQDrawingInfo& information) const {
    return scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY(
        _Point2D{information.shiftX(), information.shiftY()}, information.scaleX(), information.scaleY()));
}

bool VQContainerPath2D::pointLiesInside(_Point2D p) const { return PointLiesInsidePath(*path_, p) != 0; }

bool VQContainerPath2D::pointCloserThan(_Point2D p, double distance) const {
    return PointLiesCloserThan(*path_, p, distance);
}

std::shared_ptr<VQContainerVector2D> VQContainerPath2D::normalAt(double s) const {
    // PointAndNormal fills both variables by reference; the point becomes the origin of the
    // returned vector.
    _Point2D point;
    _Vector2D normal;
    path_->PointAndNormal(s, point, normal);
    return VQContainerVector2D::createWithPointAndVector(point, normal);
}

std::shared_ptr<VQContainerPoint2D> VQContainerPath2D::findPointClosestTo(const std::shared_ptr<VQContainerPoint2D>& point,
                                                                         bool snap) const {
    // A path without points has no closest point, so it gives null just as a missing argument
    // does.
    if (!point || numberOfPoints() == 0) return nullptr;
    return VQContainerPoint2D::createWithPoint(path_->ClosestPoint(point->point2d(), snap ? 1 : 0));
}

std::optional<double> VQContainerPath2D::closestOffset(const std::shared_ptr<VQContainerPoint2D>& point,
                                                       bool snap) const {
    // Returns no value instead of a number, because a number would read as a real offset along the
    // path.
    if (!point || isEmpty()) return std::nullopt;
    return ClosestOffset(*path_, point->point2d(), snap ? 1 : 0);
}
