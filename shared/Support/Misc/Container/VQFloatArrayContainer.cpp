/*
 * Creates, reads, changes and converts containers of float arrays. Creation from sizes or arrays
 * ends in makeMutable, overtake or overtakeMutable, which give the new container its one handle.
 * From then on heldMutableArray decides whether a write goes through, while reads use heldArray or
 * constPointer and work on const containers too. Failures are answered with an empty container, a
 * null pointer, false, 0 or -1, with or without a report, so callers must check the result.
 * Operations that change the length leave this container as it is and answer another one, or this
 * one when the length stays the same.
 */
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

#include <cmath>
#include <cstring>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {

// Used by convertFromRawFormat and convertToRawFormat alike, so a change here alters both what is
// written and what can be read back.
const VQRawFormatRules kRules{"Float", true, true, true, "Failed at converting an array (sizes did not match).",
                              "When converting a floating array to a dictionary, data==nil."};

using Ptr = VQFloatArrayContainer::Ptr;

// The result is mutable and does hold an array, of size 0 by 0 by 0, unlike a container made from
// a null pointer, so its destructor reports nothing.
Ptr emptyContainer() { return VQFloatArrayContainer::createArrayWithMutableObject(MutableFloatArray(0, 0, 0)); }

// The float containers' own sequence of serial numbers, starting at 1.
VQSerialNumber& serialCounter() {
    // Built on first use, so a container made while other static objects are still being
    // initialised finds the counter ready.
    static VQSerialNumber counter;
    return counter;
}

}  // namespace

// Empty and short-lived containers take a number too, so the numbers in use can have gaps.
VQFloatArrayContainer::VQFloatArrayContainer() : serialNumber_(serialCounter().uniqueNumber()) {}

// A container made from a null pointer is reported twice: once at creation and again here.
VQFloatArrayContainer::~VQFloatArrayContainer() {
    if (!hasArray()) VQMessageCenter::addMessage("No array stored in VQFloatArrayContainer, check if deleted twice.");
}

// Callers that copy values into the result first compare its length() with the size they asked
// for, because a copy into a shorter array would run past its end.
Ptr VQFloatArrayContainer::makeWithSize(long m, long n, long o) {
    auto c = std::make_shared<VQFloatArrayContainer>();
    c->makeMutable(m, n, o, "float");
    return c;
}

Ptr VQFloatArrayContainer::createArrayOfLength(int64_t length) { return makeWithSize(length, 1, 1); }
Ptr VQFloatArrayContainer::createArrayOfSizeMN(int64_t m, int64_t n) { return makeWithSize(m, n, 1); }
Ptr VQFloatArrayContainer::createArrayOfSizeMNO(int64_t m, int64_t n, int64_t o) { return makeWithSize(m, n, o); }

// Copies the handle and not the values, so a write through a mutable handle on the same storage
// shows up in this container.
Ptr VQFloatArrayContainer::createArrayWithConstObject(const FloatArray& array) {
    return createArrayByOvertakingPointer(std::make_unique<FloatArray>(array));
}
Ptr VQFloatArrayContainer::createArrayWithMutableObject(const MutableFloatArray& array) {
    return createArrayByOvertakingMutablePointer(std::make_unique<MutableFloatArray>(array));
}

// A null argument still gives a container, one without an array, so callers test hasArray() and
// not the returned pointer.
Ptr VQFloatArrayContainer::createArrayByOvertakingPointer(std::unique_ptr<FloatArray> array) {
    auto c = std::make_shared<VQFloatArrayContainer>();
    if (!array)
        VQMessageCenter::addMessage("VQFloatArrayContainer: Creating an array with a NULL pointer.");
    else
        c->overtake(std::move(array));
    return c;
}

Ptr VQFloatArrayContainer::createArrayByOvertakingMutablePointer(std::unique_ptr<MutableFloatArray> array) {
    auto c = std::make_shared<VQFloatArrayContainer>();
    if (!array)
        VQMessageCenter::addMessage("VQFloatArrayContainer: Creating an array with a NULL pointer.");
    else
        c->overtakeMutable(std::move(array));
    return c;
}

Ptr VQFloatArrayContainer::convertFromRawFormat(const platform::PropertyList& dictionary) {
    if (dictionary.isNone()) return nullptr;
    VQRawFormatShape shape = VQReadRawFormatShape(dictionary, kRules);
    if (!shape.ok) return emptyContainer();
    int64_t count = VQShapeCount(shape.m, shape.n, shape.o);
    if (count == 0) return emptyContainer();
    // The data may hold 4 or 8 bytes per value: a count of 6 is accepted with data for six 4-byte
    // or six 8-byte values. The test comes before makeWithSize, so mismatched data costs no
    // allocation.
    if (!VQRawDataHolds(*shape.data, count, 4) && !VQRawDataHolds(*shape.data, count, 8)) {
        VQMessageCenter::addMessage(kRules.sizeMismatchText);
        return emptyContainer();
    }
    auto c = makeWithSize(shape.m, shape.n, shape.o);
    if (c->length() != count) return emptyContainer();
    if (!VQFillFromRawData(c->mutableFloatPointer(), count, shape, kRules)) return emptyContainer();
    return c;
}

Ptr VQFloatArrayContainer::newContainer() {
    VQMessageCenter::addMessage("should not use [VQFloatArrayContainer new].");
    return emptyContainer();
}

Ptr VQFloatArrayContainer::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto c = std::make_shared<VQFloatArrayContainer>();
    c->decodeFromCoder(coder, "Float");
    return c;
}

Ptr VQFloatArrayContainer::unarchive(const std::vector<uint8_t>& archive) {
    auto coder = platform::KeyedUnarchiver::fromData(archive);
    return coder ? initWithCoder(*coder) : nullptr;
}

void VQFloatArrayContainer::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQTypedArrayContainer::encodeWithCoder(coder, "Float");
}

std::vector<uint8_t> VQFloatArrayContainer::archivedData() const {
    platform::KeyedArchiver coder;
    encodeWithCoder(coder);
    return coder.archivedData();
}

MutableFloatArray VQFloatArrayContainer::mutableFloatArray() const {
    if (heldMutableArray()) return *heldMutableArray();
    VQMessageCenter::addMessage("mutableFloatArray: Can't return a mutable array.");
    return MutableFloatArray(0, 0, 0);
}

// Null has two causes: a const array, which is reported, and no array at all, which is silent.
float* VQFloatArrayContainer::mutableFloatPointer() const {
    if (heldMutableArray()) return heldMutableArray()->Pointer();
    if (hasArray())
        VQMessageCenter::addMessage("Asking for a mutable pointer from an array that only contains a const array.");
    return nullptr;
}

DoubleArray VQFloatArrayContainer::doubleArray() const {
    VQMessageCenter::seriousErrorMessage("Internal error: doubleArray called for float array.");
    return DoubleArray(0, 0, 0);
}
MutableDoubleArray VQFloatArrayContainer::mutableDoubleArray() const {
    VQMessageCenter::seriousErrorMessage("Internal error: mutableDoubleArray called for float array.");
    return MutableDoubleArray(0, 0, 0);
}
const double* VQFloatArrayContainer::constDoublePointer() const {
    VQMessageCenter::addMessage("Severe problem: Calling constDoublePointer for a float array.");
    return nullptr;
}
double* VQFloatArrayContainer::mutableDoublePointer() const {
    VQMessageCenter::addMessage("Severe problem: Calling mutableDoublePointer for a float array.");
    return nullptr;
}

void VQFloatArrayContainer::setValueAtIndex(float value, uint64_t index) {
    if (const MutableFloatArray* a = heldMutableArray()) (*a)(static_cast<long>(index)) = value;
}
void VQFloatArrayContainer::setValueAtIJ(float value, long i, long j) {
    if (const MutableFloatArray* a = heldMutableArray()) (*a)(i, j) = value;
}
void VQFloatArrayContainer::setAllValues(float value) {
    if (const MutableFloatArray* a = heldMutableArray()) a->Fill(value);
}

void VQFloatArrayContainer::sortInPlace() {
    if (const MutableFloatArray* a = heldMutableArray())
        a->SortEntries();
    else if (hasArray())
        VQMessageCenter::addMessage("VQFloatArrayContainer - sortInPlace: Requires a mutable array.");
}

// The range includes from and excludes to, and must be as long as the whole source: a source of 3
// values fits from 2 to 5 and fills indexes 2, 3 and 4. Nothing is written unless all the tests
// pass.
void VQFloatArrayContainer::copyFromArrayIntoRange(const VQArrayContainer* source, int64_t from, int64_t to) {
    auto* src = dynamic_cast<const VQFloatArrayContainer*>(source);
    if (!src) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: incorrect array type.");
        return;
    }
    // A range that runs past the end of this array is refused like a wrong length.
    if (src->length() != to - from || to > length()) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: incorrect length.");
        return;
    }
    const MutableFloatArray* a = heldMutableArray();
    if (!a) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: requires a mutable array.");
        return;
    }
    // A negative from can pass the length test, as with from -1, to 2 and a source of 3 values;
    // stopping here keeps the copy from starting before the array.
    if (from < 0 || src->length() == 0) return;
    // memmove and not memcpy, since two containers can share one storage and the ranges may then
    // overlap.
    std::memmove(a->Pointer() + from, src->constPointer(), static_cast<size_t>(to - from) * sizeof(float));
}

float VQFloatArrayContainer::maxValue() const { return heldArray() ? heldArray()->maxValue() : 0.0f; }

// Without an array the answer is false and min and max keep the values the caller gave them.
bool VQFloatArrayContainer::calculateMinAndMax(float& min, float& max) const {
    return heldArray() ? heldArray()->calculateMinMax(min, max) : false;
}

bool VQFloatArrayContainer::containsNonFiniteNumbers() const {
    return heldArray() ? heldArray()->ContainsNonFiniteNumbers() : false;
}

// Compares exactly and answers the first match among duplicates; a NaN is never found, as it
// equals nothing.
int64_t VQFloatArrayContainer::findValue(float value) const {
    const float* p = constPointer();
    for (int64_t i = 0; p && i < length(); ++i)
        if (p[i] == value) return i;
    return -1;
}

// Expects values in ascending order. Answers -1 for no array, an empty array or an x below the
// first value, and the last index for an x at or above the last value; nilText is reported only
// when there is no array.
int64_t VQFloatArrayContainer::closestBelow(float x, const char* nilText) const {
    if (!hasArray()) {
        VQMessageCenter::addMessage(nilText);
        return -1;
    }
    const float* a = constPointer();
    int64_t n = length();
    if (n == 0 || x < a[0]) return -1;
    if (x >= a[n - 1]) return n - 1;
    int64_t lo = vqarray::BisectBelow(a, n, x);
    if (lo < n - 1 && (!(a[lo] <= x) || !(a[lo + 1] > x)))
        VQMessageCenter::addMessage("FloatArrayContainer-findClosestValueBelow: Error.");
    // An x just under the next value counts as having reached it, within a millionth of the last
    // value. With 0, 10 and 1000 the tolerance is 0.001, so x = 9.9995 answers index 1 although 10
    // is above x, while x = 9.9 answers index 0. A last value of zero or less switches this off.
    if (static_cast<double>(a[n - 1]) * 1e-6 > std::fabs(static_cast<double>(x) - static_cast<double>(a[lo + 1])))
        return lo + 1;
    return lo;
}

int64_t VQFloatArrayContainer::findIndexOfClosestValueBelow(float x) const {
    return closestBelow(x, "FloatArray - findIndexOfClosestValueBelow, the array is nil.");
}

// Because of the tolerance in closestBelow the answer can be slightly greater than x. The -1
// covers a missing array, an empty one and an x below the first value.
float VQFloatArrayContainer::findClosestValueBelow(float x) const {
    int64_t i = closestBelow(x, "FloatArray - findClosestValueBelow, the array is nil.");
    return i < 0 ? -1.0f : constPointer()[i];
}

bool VQFloatArrayContainer::isEqualToFloatArray(const VQFloatArrayContainer* other) const {
    if (!other) return false;
    return floatArray() == other->floatArray();
}

// The const test comes first, so a const container gets none even when len is its present length.
Ptr VQFloatArrayContainer::cropLengthTo(int64_t len) {
    if (!isMutable()) {
        VQMessageCenter::addMessage("The float array being cropped can not be changed (const).");
        return nullptr;
    }
    if (len > length() || len < 0) {
        VQMessageCenter::seriousErrorMessage("Illegal new length for array.");
        return nullptr;
    }
    // The same container comes back here, so later writes to the result change this one; a shorter
    // length gives separate storage, flattened to len by 1 by 1.
    if (len == length()) return shared_from_this();
    auto c = makeWithSize(len, 1, 1);
    if (c->length() != len) return emptyContainer();
    if (len > 0) std::memcpy(c->mutableFloatPointer(), constPointer(), static_cast<size_t>(len) * sizeof(float));
    return c;
}

// A count of 0 answers this container, const or not; any other count gives a new mutable
// container, even from a const one.
Ptr VQFloatArrayContainer::increaseLengthBy(int64_t count) {
    if (count == 0) return shared_from_this();
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(
        vqarray::IncreaseSizeTemplate<MutableFloatArray, MutableFloatArray, FloatArray>(*heldArray(), count));
}

Ptr VQFloatArrayContainer::extractColumns(long count) const {
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(vqarray::ExtractColumnsCountTemplate<MutableFloatArray, MutableFloatArray, FloatArray>(
        *heldArray(), count, "ExtractColumns: Can only extract columns from a 2D array. (float)",
        "ExtractColumns: Asking for too many columns.  Returning empty. (float)"));
}

Ptr VQFloatArrayContainer::transpose() const {
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(
        vqarray::TransposeTemplate<MutableFloatArray, MutableFloatArray, FloatArray>(*heldArray()));
}

// Copies from up to but not including to, so 2 to 5 gives the three values at 2, 3 and 4. The
// order of the tests matters for a negative from: -1 to -1 is an empty container, while -1 to 2 in
// an array of 3 is none.
Ptr VQFloatArrayContainer::numbersFrom(int64_t from, int64_t to) const {
    if (from >= to || to > length()) return emptyContainer();
    if (from < 0) return nullptr;
    auto c = makeWithSize(to - from, 1, 1);
    if (c->length() != to - from) return emptyContainer();
    std::memcpy(c->mutableFloatPointer(), constPointer() + from, static_cast<size_t>(to - from) * sizeof(float));
    return c;
}

std::vector<VQNumber> VQFloatArrayContainer::NSArrayFormat() const {
    std::vector<VQNumber> list;
    const float* p = constPointer();
    for (int64_t i = 0; p && i < length(); ++i) list.push_back(VQNumber::real(p[i]));
    return list;
}

// Keeps all three dimensions and copies the values into new storage, so the result is mutable and
// independent of this container.
std::shared_ptr<VQDoubleArrayContainer> VQFloatArrayContainer::convertToDouble() const {
    MutableDoubleArray result(m(), n(), o());
    const float* in = constPointer();
    double* out = result.Pointer();
    for (int64_t i = 0; in && out && i < result.Length(); ++i) out[i] = in[i];
    return VQDoubleArrayContainer::createArrayWithMutableObject(result);
}

// Always writes 4-byte values, though reading accepts 8-byte ones as well.
platform::PropertyList VQFloatArrayContainer::convertToRawFormat() const {
    return VQMakeRawFormat(kRules, constPointer(), sizeof(float), m(), n(), o());
}

std::string VQFloatArrayContainer::description() const {
    if (!hasArray()) return "nil float array";
    std::string dims = VQDimensionsText(m(), n(), o());
    return isMutable() ? "Float array with dimensions " + dims + "." : "Const float array with dimensions " + dims + ".";
}
