#pragma once
// A point collection as a data container: mapped into drawing space,
// cropped, thinned, described, stored (the points as a 2 x N double array
// under the name, their numbers as an int array under name + "_ptN") and
// written as text. Owns one collection; a container made from a null
// collection has none and behaves as an empty one.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

class VQContainerShiftScale2D;
class VQContainerRegion2D;
class VQContainerTransform2D;
class VQContainerMapping2D;
class VQDoubleArrayContainer;
class VQDataStorageSharedReadWrite;

class VQContainerPointCollection2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPointCollection2D>;

    static Ptr createWithObject(const PointCollection2D& collection);
    // A null pointer is reported and gives a container without collection.
    static Ptr overtakePointer(std::unique_ptr<PointCollection2D> collection);
    static Ptr createEmpty() { return createWithObject(PointCollection2D()); }
    // None when a coordinate is infinite or NaN.
    static Ptr createWithOnePoint(_Point2D p);
    static Ptr createCollectionFromDoubleArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    // The count, then that many points; none (after a message) when they cannot be read.
    static Ptr createFromTextFile(FILE* stream);
    // "(Empty)", "No points", "1 point" or "%d points" for a stored entry.
    static std::string descriptionFor(const std::string& name, VQDataStorage& storage);
    // With shared reading information, its remembered value for the name.
    static std::shared_ptr<VQContainer> readPointCollection2D(VQDataStorage& storage, const std::string& name,
                                                              VQDataStorageSharedReadWrite* info = nullptr);

    VQContainerPointCollection2D() = default;
    explicit VQContainerPointCollection2D(std::unique_ptr<PointCollection2D> collection);
    std::string className() const override { return "VQContainerPointCollection2D"; }

    PointCollection2D pointCollection() const { return points_ ? *points_ : PointCollection2D(); }
    const PointCollection2D* pointCollectionPointer() const { return points_.get(); }
    Ptr pointCollection2D() { return self(); }
    int numberOfPoints() const { return points_ ? static_cast<int>(points_->Length()) : 0; }
    int length() const { return numberOfPoints(); }
    bool isEmpty() const override { return !points_ || !points_->HasPointStorage(); }
    VQBoundingBox2D boundingBox2D() const;
    VQRect boundingRectangle() const;

    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr map2D(const std::shared_ptr<VQContainerMapping2D>& mapping);
    // None for stride <= 0 or start >= N.
    Ptr sparsifyStartStride(int start, int stride) const;
    Ptr stripPointNumbers() const;
    bool isEqualTo(const VQContainer& other) const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    int64_t memoryUsed() const override;
    int64_t sharedSize() const override { return memoryUsed(); }
    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;
    std::string description() const;
    std::string variableDescription() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    Ptr self() { return std::static_pointer_cast<VQContainerPointCollection2D>(shared_from_this()); }

    std::unique_ptr<PointCollection2D> points_;
};
