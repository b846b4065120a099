#pragma once
// The object form of a DoubleArray: a reference-counted value that owns one
// handle on the shared storage of a one- to three-dimensional array of
// doubles, mutable or const for its whole life. A container made from an
// array shares that array's storage; a deep copy is made only by
// mutableCopy (and copy of a mutable container) and by the operations that
// build new arrays.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQTypedArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"

class VQFloatArrayContainer;

class VQDoubleArrayContainer : public VQTypedArrayContainer<double, DoubleArray, MutableDoubleArray>,
                               public std::enable_shared_from_this<VQDoubleArrayContainer> {
public:
    using Ptr = std::shared_ptr<VQDoubleArrayContainer>;
    ~VQDoubleArrayContainer() override;

    // Creation. The sized creators make a mutable container of a new array
    // whose values are not initialised.
    static Ptr createArrayOfLength(uint64_t length);
    static Ptr createArrayOfSizeMN(uint64_t m, uint64_t n);
    static Ptr createArrayOfSizeMNO(uint64_t m, uint64_t n, uint64_t o);
    static Ptr createArrayWithConstObject(const DoubleArray& array);
    static Ptr createArrayWithMutableObject(const MutableDoubleArray& array);
    static Ptr createArrayByOvertakingPointer(std::unique_ptr<DoubleArray> array);
    static Ptr createArrayByOvertakingMutablePointer(std::unique_ptr<MutableDoubleArray> array);
    // The double values of a list of numbers; an empty container when an
    // element is not a number.
    static Ptr fromArray(const std::vector<VQValue>& list);
    // The dictionary form back; none for a none argument, an empty container
    // (and a report) for a dictionary that cannot be read.
    static Ptr convertFromRawFormat(const platform::PropertyList& dictionary);
    // Reports that it should not be used and answers an empty container.
    static Ptr newContainer();
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static Ptr unarchive(const std::vector<uint8_t>& archive);  // none when not an archive
    static bool supportsSecureCoding() { return true; }

    VQArrayElementType elementType() const override { return VQArrayElementType::Double; }

    // Access to the array.
    DoubleArray doubleArray() const { return arrayHandle(); }
    MutableDoubleArray mutableDoubleArray() const;
    const DoubleArray* doubleArrayPointer() const { return heldArray(); }
    const MutableDoubleArray* mutableDoubleArrayPointer() const { return heldMutableArray(); }
    const double* constDoublePointer() const { return constPointer(); }
    double* mutableDoublePointer() const;

    // Values.
    void setValueAtIndex(double value, uint64_t index);
    void setValueAtIJ(double value, long i, long j);
    void setAllValues(double value);
    void sortInPlace();
    void copyFromArrayIntoRange(const VQArrayContainer* source, uint64_t from, uint64_t to);
    double minValue() const;
    double maxValue() const;
    bool calculateMinAndMax(double& min, double& max) const;
    bool containsNonFiniteNumbers() const;
    uint64_t findValue(double value) const;  // all bits set when not found
    bool isEqualToDoubleArray(const VQDoubleArrayContainer* other) const;

    // Derived containers.
    Ptr copy();
    Ptr mutableCopy() const;
    Ptr asAVector();
    Ptr transpose() const;
    Ptr flipIJ(bool flipI, bool flipJ);
    Ptr cropLengthTo(uint64_t length) const;  // none when longer than the array
    Ptr increaseLengthBy(uint64_t count);
    Ptr extractColumns(long count) const;
    Ptr numbersFrom(uint64_t from, uint64_t to) const;
    Ptr valuesAtIndexes(const std::vector<uint64_t>& indexes) const;
    Ptr valuesAtIndexesUntil(const std::vector<uint64_t>& indexes, uint64_t limit) const;
    std::vector<VQNumber> NSArrayFormat() const;
    std::shared_ptr<VQFloatArrayContainer> convertToFloat() const;

    platform::PropertyList convertToRawFormat() const override;
    std::string description() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const;
    std::vector<uint8_t> archivedData() const;  // the archived form as a binary property list

    // Time-value lists (VQDoubleArrayContainer+TimeValues.cpp).
    static bool timeValuesAreConsideredTheSame(double a, double b);
    static Ptr onlyTheZeroTime();
    int32_t findIndexOfClosestValueBelow(double x) const;
    double findClosestValueBelow(double x) const;
    static Ptr combineTimeArrayAndTimeArray(const Ptr& a, const Ptr& b);

    // Use the class operations; public for make_shared only.
    VQDoubleArrayContainer() = default;

private:
    static Ptr makeWithSize(long m, long n, long o);
};
