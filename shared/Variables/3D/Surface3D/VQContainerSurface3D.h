#pragma once
// A triangulated surface as a data container. Stored as the 3 x T corner
// indices under the name, the points under name + "_P" (a point
// collection) and the normals under name + "_N"; also read from the 9-row
// corner form and the "_points"/"_normals" forms. Archived under "SN",
// "Points", "Offsets" and "Normals"; written as text (a header "N T K",
// the points, the 1-based corners, the normals). Owns one surface and
// never changes it: every operation gives a new container.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

class VQContainerPath2D;
class VQContainerPath3D;
class VQContainerPointCollection3D;
class VQContainerRegion3D;
class VQContainerShiftScale3D;
class VQContainerTransform3D;
class VQDataStorageSharedReadWrite;
class VQFloatArrayContainer;
class VQIntArrayContainer;

class VQContainerSurface3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerSurface3D>;

    static Ptr createEmpty() { return createWithObject(VQSurface3D()); }
    static Ptr createWithObject(const VQSurface3D& surface);
    // A null pointer is reported and gives a container of an empty surface.
    static Ptr overtakePointer(std::unique_ptr<VQSurface3D> surface);
    // 9 x T corners; none gives an empty surface.
    static Ptr createSurfaceFromArray(const std::shared_ptr<VQFloatArrayContainer>& corners);
    // 0-based corners 3 x T, points 3 x N, normals 3 x N or none (computed).
    static Ptr createSurfaceFromConnections(const std::shared_ptr<VQIntArrayContainer>& connections,
                                            const std::shared_ptr<VQFloatArrayContainer>& points,
                                            const std::shared_ptr<VQFloatArrayContainer>& normals);
    static Ptr createFromTextFile(FILE* stream);
    static std::string descriptionFor(const std::string& name, VQDataStorage& storage);
    // With shared reading information, the surface it last read under the name.
    static std::shared_ptr<VQContainer> readSurface3D(VQDataStorage& storage, const std::string& name,
                                                      VQDataStorageSharedReadWrite* info = nullptr);
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    // The readers of the space paths, point collections and surfaces.
    static void registerReaders();

    // Construction (each none for the refused inputs named at its definition).
    static Ptr createBox(const Box3D& box) { return createBoxDivisions(box, 1); }
    static Ptr createBoxDivisions(const Box3D& box, int divisions);
    static Ptr createSphereWithCenter(_Point3D centre, double radius, int divisions);
    static Ptr createArrow(_Point3D from, _Point3D to, double radius, int divideCircle, double headRatio);
    static Ptr combineFirstSecond(const Ptr& first, const Ptr& second);

    explicit VQContainerSurface3D(std::unique_ptr<VQSurface3D> surface);
    std::string className() const override { return "VQContainerSurface3D"; }

    VQSurface3D surface3D() const { return *surface_; }
    const VQSurface3D* surfacePointer() const { return surface_.get(); }
    bool isEmpty() const override { return surface_->IsEmpty(); }
    int numberOfPoints() const { return static_cast<int>(surface_->NumberOfPoints()); }
    int numberOfTriangles() const { return static_cast<int>(surface_->NumberOfTriangles()); }
    const int* triangleOffsets() const { return surface_->Triangles().Pointer(); }
    std::shared_ptr<VQIntArrayContainer> connectionsArray() const;
    std::shared_ptr<VQFloatArrayContainer> pointArray() const;
    std::shared_ptr<VQFloatArrayContainer> normalsArray() const;
    std::shared_ptr<VQContainerPointCollection3D> pointCollection3D() const;
    double area() const;
    VQBoundingBox3D boundingBox3D() const;
    std::shared_ptr<VQContainerPath3D> wireframe() const;
    std::shared_ptr<VQContainerPath3D> edge() const;

    Ptr invert();
    Ptr transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const;
    Ptr scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const;
    Ptr cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const;
    std::shared_ptr<VQContainerPath3D> intersectionWithPlaneThroughWithNormal(_Point3D point, _Vector3D normal) const;
    std::shared_ptr<VQContainerPath2D> intersectionWithCoordinatePlaneAt(int axis, double value) const;

    bool isEqualTo(const VQContainer& other) const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    int64_t memoryUsed() const override { return surface_->MemoryUsed(); }
    int64_t sharedSize() const override { return memoryUsed(); }
    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool appendAsText(FILE* stream) const;

private:
    std::unique_ptr<VQSurface3D> surface_;
};
