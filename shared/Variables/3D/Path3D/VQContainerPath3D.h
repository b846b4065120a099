/*
 * Declares a container, held through shared pointers, around one Path3D that it alone owns. The
 * small accessors forward straight to the path, while the makers and operations hand their results
 * back in shared pointers. Because the path is never null and is not replaced after construction,
 * the accessors need no checks.
 */
#pragma once
// A space path as a data container: made from arrays, raw dictionaries and
// data-file entries (one 3-row loop-form double array under the name),
// offering every path operation as a new container. Owns its path and
// never changes it (apart from the path's length cache).
#include <atomic>
#include <memory>
#include <string>

#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/3D/Path3D/Path3D.h"

// The signatures below only name these classes inside shared pointers, so declaring them is enough
// and their headers are included in the implementation.
class VQContainerPath2D;
class VQContainerPointCollection3D;
class VQContainerRegion3D;
class VQContainerShiftScale3D;
class VQContainerTransform3D;
class VQFloatArrayContainer;
class VQIntArrayContainer;

// The unique_ptr member makes the class non-copyable. Share a container through Ptr, or call
// createPathFromObject with its path3D() to get a second one.
class VQContainerPath3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPath3D>;

    // Makes a new container at each call; there is no shared empty instance.
    static Ptr createEmpty() { return createPathFromObject(Path3D()); }
    static Ptr createPathFromObject(const Path3D& path);
    // A null pointer is reported and gives a container of the empty path.
    static Ptr overtakePointer(std::unique_ptr<Path3D> path);
    static Ptr createPathFromArray(const std::shared_ptr<VQFloatArrayContainer>& array);
    // Either argument none: the other one itself.
    static Ptr combineFirstSecond(const Ptr& first, const Ptr& second);
    static Ptr putPathIntoXYPlane(const std::shared_ptr<VQContainerPath2D>& path, double v);
    static Ptr putPathIntoXZPlane(const std::shared_ptr<VQContainerPath2D>& path, double v);
    static Ptr putPathIntoYZPlane(const std::shared_ptr<VQContainerPath2D>& path, double v);
    static std::shared_ptr<VQFloatArrayContainer> cropLineSegmentsWithRegion(
        const std::shared_ptr<VQFloatArrayContainer>& segments, const std::shared_ptr<VQContainerRegion3D>& region);
    // Null when no path can be read; a crop box of the wrong length still gives the path,
    // uncropped.
    static Ptr convertFromRawFormat(const platform::PropertyList& raw);
    // Returns the base type because this function is itself registered as the reader for "Path3D"
    // entries.
    static std::shared_ptr<VQContainer> readPath3D(VQDataStorage& storage, const std::string& name);
    static void registerReader();
    // A snapshot: other threads may make or release containers before the caller uses the number.
    static long howManyPathsExist() { return live_.load(); }

    // Takes ownership. A null pointer silently becomes an empty path; overtakePointer does the
    // same but reports it.
    explicit VQContainerPath3D(std::unique_ptr<Path3D> path);
    ~VQContainerPath3D() override;
    std::string className() const override { return "VQContainerPath3D"; }

    // The reference is into this container, so it is valid only while the container lives.
    const Path3D& path3D() const { return *path_; }
    bool isEmpty() const override { return path_->IsEmpty(); }
    // The path's count is narrowed to int, so it must stay within int range.
    int numberOfPoints() const { return static_cast<int>(path_->NumberOfPoints()); }
    int numberOfLoops() const { return path_->NumberOfLoops(); }
    int connectionsLength() const { return static_cast<int>(path_->ConnectionsLength()); }
    double pathLength() const { return path_->Length(); }
    // The path takes the snapping choice as a number, 1 for yes and 0 for no.
    _Point3D pointAtSnapToPoint(double d, bool snap) const { return path_->PointAtLength(d, snap ? 1 : 0); }
    VQBoundingBox3D boundingBox3D() const;

    // This and the next two give null when their argument is null.
    Ptr cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const;
    Ptr transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const;
    Ptr scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const;
    Ptr flip() const;
    Ptr simplifyAllowingError(double tolerance) const;
    Ptr removeNaNAndInfPoints() const;
    std::shared_ptr<VQContainerPath2D> projectByRemovingX() const;
    std::shared_ptr<VQContainerPath2D> projectByRemovingY() const;
    std::shared_ptr<VQContainerPath2D> projectByRemovingZ() const;
    std::shared_ptr<VQContainerPointCollection3D> pointCollection3D() const;
    std::shared_ptr<VQFloatArrayContainer> segments() const;
    std::shared_ptr<VQFloatArrayContainer> loops() const;
    std::shared_ptr<VQFloatArrayContainer> pointArray() const;
    std::shared_ptr<VQIntArrayContainer> connectionsArray() const;

    int64_t memoryUsed() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    std::string description() const;
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    platform::PropertyList convertToRawFormat() const override;

private:
    // Set once in the constructor and never null.
    std::unique_ptr<Path3D> path_;
    // Live containers, for information only.
    static std::atomic<long> live_;
};
