#pragma once
// A set of arrows as a data container: mapped into drawing space, cropped,
// thinned, kept to the arrows that reach a region, stored (the base points
// as a point collection under the name, the directions as a 2 x N double
// array under name + "_dir") and written as text. Owns one collection; a
// container without one behaves as an empty one.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/VectorCollection2D/VectorCollection2D.h"

class VQContainerShiftScale2D;
class VQContainerRegion2D;
class VQContainerTransform2D;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;
class VQDataStorageSharedReadWrite;

class VQContainerVectorCollection2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerVectorCollection2D>;

    static Ptr createFromObject(const VectorCollection2D& collection);
    // A null pointer is reported and gives a container without collection.
    static Ptr overtakePointer(std::unique_ptr<VectorCollection2D> collection);
    static Ptr createEmpty() { return createFromObject(VectorCollection2D()); }
    // From a 4 x N array; none for none.
    static Ptr createCollectionFromArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readVectorCollection2D(VQDataStorage& storage, const std::string& name,
                                                               VQDataStorageSharedReadWrite* info = nullptr);

    VQContainerVectorCollection2D() = default;
    explicit VQContainerVectorCollection2D(std::unique_ptr<VectorCollection2D> collection);
    std::string className() const override { return "VQContainerVectorCollection2D"; }

    VectorCollection2D vectorCollection() const { return arrows_ ? *arrows_ : VectorCollection2D(); }
    const VectorCollection2D* vectorCollectionPointer() const { return arrows_.get(); }
    const _Point2D* pointPointer() const;
    const _Vector2D* vectorPointer() const;
    std::shared_ptr<VQContainerPointCollection2D> pointCollection2D() const;
    int numberOfPoints() const { return arrows_ ? static_cast<int>(arrows_->Length()) : 0; }
    bool isEmpty() const override { return !arrows_ || !arrows_->PointCollection().HasPointStorage(); }
    // The box of the base points.
    VQBoundingBox2D boundingBox2D() const;
    VQRect boundingRectangle() const;
    // None without arrows.
    std::optional<double> maximumLength() const;

    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    // The arrows that reach the region when drawn `scale` times their length
    // (also those that cross it); this container when all of them do.
    Ptr onlyVectorsThatAffectGivenScale(const std::shared_ptr<VQContainerRegion2D>& region, double scale);
    Ptr sparsifyStartStride(int start, int stride) const;
    Ptr stripPointNumbers() const;
    std::string description() const;
    int64_t memoryUsed() const override;
    std::shared_ptr<VQContainer> sharedPortion() const override;
    int64_t sharedSize() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    Ptr self() { return std::static_pointer_cast<VQContainerVectorCollection2D>(shared_from_this()); }

    std::unique_ptr<VectorCollection2D> arrows_;
};
