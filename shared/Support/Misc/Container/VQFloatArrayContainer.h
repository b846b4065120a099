#pragma once
// The object form of a FloatArray: owns one handle, mutable or const for the
// container's whole life, on the shared storage of an array of floats. Each
// container gets a serial number from a class-wide counter when it is made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Support/Misc/Container/VQTypedArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"

class DoubleArray;
class MutableDoubleArray;
class VQDoubleArrayContainer;

class VQFloatArrayContainer : public VQTypedArrayContainer<float, FloatArray, MutableFloatArray>,
                              public std::enable_shared_from_this<VQFloatArrayContainer> {
public:
    using Ptr = std::shared_ptr<VQFloatArrayContainer>;
    ~VQFloatArrayContainer() override;

    static Ptr createArrayOfLength(int64_t length);
    static Ptr createArrayOfSizeMN(int64_t m, int64_t n);
    static Ptr createArrayOfSizeMNO(int64_t m, int64_t n, int64_t o);
    static Ptr createArrayWithConstObject(const FloatArray& array);
    static Ptr createArrayWithMutableObject(const MutableFloatArray& array);
    static Ptr createArrayByOvertakingPointer(std::unique_ptr<FloatArray> array);
    static Ptr createArrayByOvertakingMutablePointer(std::unique_ptr<MutableFloatArray> array);
    static Ptr convertFromRawFormat(const platform::PropertyList& dictionary);
    static Ptr newContainer();
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static Ptr unarchive(const std::vector<uint8_t>& archive);
    static bool supportsSecureCoding() { return true; }

    VQArrayElementType elementType() const override { return VQArrayElementType::Float; }
    int64_t serialNumber() const { return serialNumber_; }

    FloatArray floatArray() const { return arrayHandle(); }
    MutableFloatArray mutableFloatArray() const;
    const FloatArray* floatArrayPointer() const { return heldArray(); }
    const MutableFloatArray* mutableFloatArrayPointer() const { return heldMutableArray(); }
    const float* constFloatPointer() const { return constPointer(); }
    float* mutableFloatPointer() const;
    // A float container is no double array: these report and answer empty.
    DoubleArray doubleArray() const;
    MutableDoubleArray mutableDoubleArray() const;
    const double* constDoublePointer() const;
    double* mutableDoublePointer() const;

    // Writes reach a mutable container only; a const one ignores them silently.
    void setValueAtIndex(float value, uint64_t index);
    void setValueAtIJ(float value, long i, long j);
    void setAllValues(float value);
    void sortInPlace();
    void copyFromArrayIntoRange(const VQArrayContainer* source, int64_t from, int64_t to);
    float maxValue() const;
    bool calculateMinAndMax(float& min, float& max) const;
    bool containsNonFiniteNumbers() const;
    int64_t findValue(float value) const;  // -1 when not found
    int64_t findIndexOfClosestValueBelow(float x) const;
    float findClosestValueBelow(float x) const;
    bool isEqualToFloatArray(const VQFloatArrayContainer* other) const;

    Ptr cropLengthTo(int64_t length);  // none for a const container or a longer length
    Ptr increaseLengthBy(int64_t count);
    Ptr extractColumns(long count) const;
    Ptr transpose() const;
    Ptr numbersFrom(int64_t from, int64_t to) const;  // none for a negative from
    std::vector<VQNumber> NSArrayFormat() const;
    std::shared_ptr<VQDoubleArrayContainer> convertToDouble() const;

    platform::PropertyList convertToRawFormat() const override;
    std::string description() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const;
    std::vector<uint8_t> archivedData() const;

    VQFloatArrayContainer();  // takes the next serial number; use the class operations

private:
    static Ptr makeWithSize(long m, long n, long o);
    int64_t closestBelow(float x, const char* nilText) const;
    int64_t serialNumber_;
};
