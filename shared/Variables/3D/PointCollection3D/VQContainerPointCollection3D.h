#pragma once
// A space point collection as a data container: cropped, scaled,
// transformed, thinned, described, stored (the points as a 3 x N float or
// double array under the name, their numbers as an int array under
// name + "_ptN"), archived ("SN", "FloatPoints" or "DoublePoints",
// "PointNumbers") and written as text. Owns one collection and never changes it.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/3D/PointCollection3D/PointCollection3D.h"

class VQContainerRegion3D;
class VQContainerShiftScale3D;
class VQContainerTransform3D;
class VQFloatArrayContainer;

class VQContainerPointCollection3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPointCollection3D>;

    static Ptr createEmpty() { return createWithObject(PointCollection3D()); }
    static Ptr createWithObject(const PointCollection3D& collection);
    // A null pointer is reported and gives a container of an empty collection.
    static Ptr overtakePointer(std::unique_ptr<PointCollection3D> collection);
    static Ptr createCollectionFromArray(const std::shared_ptr<VQFloatArrayContainer>& array);
    // The count, then that many points; none (after a message) when they cannot be read.
    static Ptr createFromTextFile(FILE* stream);
    static std::string descriptionFor(const std::string& name, VQDataStorage& storage);
    // Never none: a missing or empty entry gives an empty container.
    static Ptr readPointCollection3D(VQDataStorage& storage, const std::string& name);
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static void registerReader();

    explicit VQContainerPointCollection3D(std::unique_ptr<PointCollection3D> collection);
    std::string className() const override { return "VQContainerPointCollection3D"; }

    PointCollection3D pointCollection() const { return *points_; }
    const PointCollection3D* pointCollectionPointer() const { return points_.get(); }
    bool isEmpty() const override { return !points_->HasPointStorage(); }
    int numberOfPoints() const { return static_cast<int>(points_->NumberOfPoints()); }
    int length() const { return numberOfPoints(); }
    // The float points as x, y, z triples; null for a double collection.
    const float* pointPointer() const;
    std::shared_ptr<VQFloatArrayContainer> pointsAsAnArray() const;
    VQBoundingBox3D boundingBox3D() const;

    Ptr stripPointNumbers() const;
    Ptr scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const;
    Ptr transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const;
    Ptr cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const;
    // None for stride <= 0 or start >= N; a negative start counts as 0.
    Ptr sparsifyStartStride(int start, int stride) const;

    bool isEqualTo(const VQContainer& other) const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    int64_t memoryUsed() const override;
    int64_t sharedSize() const override { return memoryUsed(); }
    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool appendAsText(FILE* stream) const;

private:
    std::unique_ptr<PointCollection3D> points_;
};
