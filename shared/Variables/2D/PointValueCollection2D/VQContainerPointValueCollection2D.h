#pragma once
// A point-value collection as a data container. Stored as the points
// (2 x P doubles) under the name, the values under name + "_V" and the point
// numbers under name + "_ptN"; written as text as the count and one
// "x y value" line per point. Its point set is shared with point-collection
// containers, so a cache counts it once.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/PointValueCollection2D/PointValueCollection2D.h"

class VQContainerMapping2D;
class VQContainerPointCollection2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerTransform2D;
class VQDataStorageSharedReadWrite;
class VQDoubleArrayContainer;

class VQContainerPointValueCollection2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPointValueCollection2D>;

    static Ptr createEmpty() { return createWithObject(PointValueCollection2D()); }
    static Ptr createWithObject(const PointValueCollection2D& collection);
    // None (a serious report) for none.
    static Ptr overtakePointer(std::unique_ptr<PointValueCollection2D> collection);
    // Three rows: x, y, value; none for none.
    static Ptr createCollectionFromArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    // None (reported) for a count that is negative or more than the data can
    // hold, or values that run out.
    static Ptr createFromTextFile(FILE* stream);
    static Ptr readPointValueCollection2D(VQDataStorage& storage, const std::string& name,
                                          VQDataStorageSharedReadWrite* info = nullptr);
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);
    static void registerReader();

    explicit VQContainerPointValueCollection2D(std::unique_ptr<PointValueCollection2D> collection);
    std::string className() const override { return "VQContainerPointValueCollection2D"; }

    PointValueCollection2D pointValueCollection() const { return *points_; }
    const PointValueCollection2D* pointValueCollectionPointer() const { return points_.get(); }
    int numberOfPoints() const { return static_cast<int>(points_->Length()); }
    bool isEmpty() const override { return points_->Length() == 0; }
    // A read-only container sharing the values.
    std::shared_ptr<VQDoubleArrayContainer> valuesArray() const;
    std::shared_ptr<VQContainerPointCollection2D> pointCollection2D() const;
    const VQBoundingRange& valueRange() const { return points_->ValueRange(); }
    VQBoundingBox2D boundingBox2D() const;
    // "Points": the number of points; others go to the extra parameters.
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // "No points", "1 point - (x,y) = v" or "%d points".
    std::string description() const;

    // None for none.
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr map2D(const std::shared_ptr<VQContainerMapping2D>& mapping) const;
    // None for stride < 1 or start >= the number of points.
    Ptr sparsifyStartStride(int start, int stride) const;
    Ptr removePointNumbers() const;

    // 16·P + 4·K + 8·V + 148 bytes; the point set alone is 16·P + 4·K + 74.
    int64_t memoryUsed() const override;
    int64_t sharedSize() const override;
    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    Ptr self() const {
        return std::static_pointer_cast<VQContainerPointValueCollection2D>(
            std::const_pointer_cast<VQContainer>(shared_from_this()));
    }
    std::unique_ptr<PointValueCollection2D> points_;
};
