#pragma once
// What the array containers of every element type share: one heap handle,
// either mutable or const for the container's whole life, on the shared
// storage of an array; the read access to it; the dictionary form; the
// archived form. Sizes and pointers are read from the storage each time, so
// they stay right whatever another handle on the same storage does.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/PropertyList/KeyedArchive.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQArrayContainer.h"

// How a dictionary form is written and read for one container class.
struct VQRawFormatRules {
    const char* typeName;          // "Double", "Float", ...
    bool writeNOnlyAboveOne;       // "n" and "o" only when above 1
    bool endian;                   // "Endian" written "Little"; "Big" read
    bool acceptOtherPrecision;     // doubles: 4-byte floats too; floats: 8-byte doubles too
    const char* sizeMismatchText;  // the report for a data block of the wrong length
    const char* noDataText;        // the writer's report when the block cannot be made
};

// Dimensions read from a dictionary form; ok false (and a report made) when unusable.
struct VQRawFormatShape {
    bool ok = false;
    int64_t m = 0, n = 1, o = 1;
    bool bigEndian = false;
    const std::vector<uint8_t>* data = nullptr;
};
// Reads and checks "Data", "m", "n", "o" and "Endian". A shape with a zero
// dimension is ok with count 0; a data block is not yet checked against the count.
VQRawFormatShape VQReadRawFormatShape(const platform::PropertyList& dictionary, const VQRawFormatRules& rules);
// Copies the data block of a checked shape into `out` (count elements),
// converting the other precision and the byte order where the rules allow.
// False (with the rules' size report) when the block's length fits neither.
bool VQFillFromRawData(double* out, int64_t count, const VQRawFormatShape& shape, const VQRawFormatRules& rules);
bool VQFillFromRawData(float* out, int64_t count, const VQRawFormatShape& shape, const VQRawFormatRules& rules);
// Integer types: the block must hold exactly count × width bytes, machine order.
bool VQFillFromRawDataExact(void* out, int64_t count, size_t width, const VQRawFormatShape& shape,
                            const VQRawFormatRules& rules);
// Whether the block holds exactly count elements of `width` bytes.
bool VQRawDataHolds(const std::vector<uint8_t>& data, int64_t count, size_t width);
// Whether an archived array whose byte block does not match its sizes may
// still be made at those sizes (its values then zero): only up to 1 MiB,
// since nothing in the archive backs it. Reports when refused.
bool VQArchivedSizeWithoutValuesUsable(int64_t m, int64_t n, int64_t o, size_t width);
// m·n·o when it is not negative and fits; -1 otherwise.
int64_t VQShapeCount(int64_t m, int64_t n, int64_t o);
// Reverses the bytes of each element of size `width` in place.
void VQSwapElementBytes(void* data, size_t count, size_t width);
// The dictionary form of `count` elements of `width` bytes (little-endian on
// this machine, or the machine's order for the integer types).
platform::PropertyList VQMakeRawFormat(const VQRawFormatRules& rules, const void* values, size_t width, int64_t m, int64_t n,
                             int64_t o);
// The size text "%d x %d x %d" with each dimension as a 32-bit integer.
std::string VQDimensionsText(int64_t m, int64_t n, int64_t o);
// Reports "Can not allocate an array (<type>) of the size m x n x o" as a serious error.
void VQReportFailedAllocation(const char* type, int64_t m, int64_t n, int64_t o);

template <class T, class Array, class MutableArray>
class VQTypedArrayContainer : public VQArrayContainer {
public:
    using ElementType = T;
    using ArrayType = Array;
    using MutableArrayType = MutableArray;

    size_t bytesPerElement() const override { return sizeof(T); }
    bool hasArray() const override { return heldArray() != nullptr; }
    const void* rawBytes() const override { return constPointer(); }

    int64_t m() const override { return heldArray() ? heldArray()->m() : 0; }
    int64_t n() const override { return heldArray() ? heldArray()->n() : 0; }
    int64_t o() const override { return heldArray() ? heldArray()->o() : 0; }
    int64_t length() const override { return heldArray() ? heldArray()->Length() : 0; }
    bool isMutable() const override { return mutableVersion_ != nullptr; }

    // The held handle (mutable or const), or null.
    const Array* heldArray() const {
        if (mutableVersion_) return mutableVersion_.get();
        return constVersion_.get();
    }
    const MutableArray* heldMutableArray() const { return mutableVersion_.get(); }
    const T* constPointer() const { return heldArray() ? heldArray()->Pointer() : nullptr; }
    // A handle on the held storage; a new empty array when there is none.
    Array arrayHandle() const { return heldArray() ? Array(*heldArray()) : Array(); }

    T valueAtIndex(uint64_t index) const { return heldArray() ? (*heldArray())(static_cast<long>(index)) : T(0); }
    T valueAtIJ(long i, long j) const { return heldArray() ? (*heldArray())(i, j) : T(0); }
    T valueAtIJK(long i, long j, long k) const { return heldArray() ? (*heldArray())(i, j, k) : T(0); }

    // The archived form: "m", "n", "o" and the values under the class's key.
    void encodeWithCoder(platform::KeyedArchiver& coder, const char* valuesKey) const {
        coder.encodeInteger("m", m());
        coder.encodeInteger("n", n());
        coder.encodeInteger("o", o());
        const T* p = constPointer();
        coder.encodeBytes(valuesKey, p, p ? static_cast<size_t>(length()) * sizeof(T) : 0);
    }

protected:
    VQTypedArrayContainer() = default;

    void overtake(std::unique_ptr<Array> a) { constVersion_ = std::move(a); }
    void overtakeMutable(std::unique_ptr<MutableArray> a) { mutableVersion_ = std::move(a); }
    // A new m × n × o array, its entries not set. One that cannot be had
    // leaves an empty array, reported (when a type is named) as "Can not
    // allocate an array (<type>) of the size m x n x o". When it was the
    // memory that ran out, not a size out of range, std::bad_alloc follows
    // the report, so that nothing is written through the empty array.
    bool makeMutable(long m, long n, long o, const char* allocationType) {
        bool outOfMemory = false;
        try {
            mutableVersion_ = std::make_unique<MutableArray>(m, n, o);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        const int64_t want = VQShapeCount(m, n, o);
        if (!outOfMemory && want >= 0 && mutableVersion_->Length() == want &&
            (want == 0 || mutableVersion_->Pointer() != nullptr))
            return true;
        mutableVersion_ = std::make_unique<MutableArray>(0, 0, 0);
        if (allocationType) VQReportFailedAllocation(allocationType, m, n, o);
        if (outOfMemory) throw std::bad_alloc();
        return false;
    }

    // Decodes the archived form into a const array; false when the values
    // were not taken from the archive (they are then zero). The block's
    // length is checked before anything of the stated size is made, so a
    // damaged archive cannot ask for an array its block does not back.
    bool decodeFromCoder(const platform::KeyedUnarchiver& coder, const char* valuesKey) {
        int64_t dm = coder.decodeInteger("m"), dn = coder.decodeInteger("n"), dout = coder.decodeInteger("o");
        int64_t count = VQShapeCount(dm, dn, dout);
        const std::vector<uint8_t>* bytes = coder.decodeBytes(valuesKey);
        const bool matches = count >= 0 && (bytes ? VQRawDataHolds(*bytes, count, sizeof(T)) : count == 0);
        if (!matches && !VQArchivedSizeWithoutValuesUsable(dm, dn, dout, sizeof(T))) {
            constVersion_ = std::make_unique<Array>(0, 0, 0);
            return false;
        }
        MutableArray fresh(dm, dn, dout);
        bool taken = false;
        if (fresh.Length() == count && count > 0 && fresh.Pointer()) {
            size_t want = static_cast<size_t>(count) * sizeof(T);
            if (matches) {
                std::memcpy(fresh.Pointer(), bytes->data(), want);
                taken = true;
            } else {
                std::memset(static_cast<void*>(fresh.Pointer()), 0, want);
            }
        } else if (fresh.Length() == count) {
            taken = count == 0 && matches;
        }
        constVersion_ = std::make_unique<Array>(fresh);
        return taken;
    }

    std::unique_ptr<MutableArray> mutableVersion_;
    std::unique_ptr<Array> constVersion_;
};
