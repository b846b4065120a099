/*
 * Implements a shared container around one array of doubles with up to three dimensions, held
 * either as const or as mutable. The factories wrap or allocate an array, and the operations that
 * reshape, select or convert build new containers through those factories. Writing goes through
 * the held mutable array; on a const container the setters report a message and change nothing.
 * Many failures yield an empty container and not null, so callers should look at the length as
 * well as the pointer. Some operations return the container itself when there is nothing to do, so
 * a result can be the same object as its source.
 */
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Support/QXError.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Used for both reading and writing the raw dictionary format, so a change here affects both
// directions together.
const VQRawFormatRules kRules{"Double", true, true, true, "Failed at converting an array (sizes did not match).",
                              "When converting a double array to a dictionary, data==nil."};

using Ptr = VQDoubleArrayContainer::Ptr;

// The usual failure result: a container that does hold an array, of size 0 x 0 x 0, as opposed to
// one without any array.
Ptr emptyContainer() { return VQDoubleArrayContainer::createArrayWithMutableObject(MutableDoubleArray(0, 0, 0)); }

}  // namespace

// A container that never received an array, such as one created from a NULL pointer, also triggers
// this message when it goes away.
VQDoubleArrayContainer::~VQDoubleArrayContainer() {
    if (!hasArray()) VQMessageCenter::addMessage("No array stored in VQDoubleArrayContainer, check if deleted twice.");
}

// The container is returned whatever size makeMutable achieved. Code that then copies raw memory
// into it compares length() with the requested count first.
Ptr VQDoubleArrayContainer::makeWithSize(long m, long n, long o) {
    auto c = std::make_shared<VQDoubleArrayContainer>();
    c->makeMutable(m, n, o, "double");
    return c;
}

Ptr VQDoubleArrayContainer::createArrayOfLength(uint64_t length) { return makeWithSize(static_cast<long>(length), 1, 1); }
Ptr VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t m, uint64_t n) {
    return makeWithSize(static_cast<long>(m), static_cast<long>(n), 1);
}
Ptr VQDoubleArrayContainer::createArrayOfSizeMNO(uint64_t m, uint64_t n, uint64_t o) {
    return makeWithSize(static_cast<long>(m), static_cast<long>(n), static_cast<long>(o));
}

Ptr VQDoubleArrayContainer::createArrayWithConstObject(const DoubleArray& array) {
    return createArrayByOvertakingPointer(std::make_unique<DoubleArray>(array));
}

Ptr VQDoubleArrayContainer::createArrayWithMutableObject(const MutableDoubleArray& array) {
    return createArrayByOvertakingMutablePointer(std::make_unique<MutableDoubleArray>(array));
}

// Takes ownership of the array. A null pointer is reported, yet the result is still a non-null
// container, only without an array.
Ptr VQDoubleArrayContainer::createArrayByOvertakingPointer(std::unique_ptr<DoubleArray> array) {
    auto c = std::make_shared<VQDoubleArrayContainer>();
    if (!array)
        VQMessageCenter::addMessage("VQDoubleArrayContainer: Creating an array with a NULL pointer.");
    else
        c->overtake(std::move(array));
    return c;
}

Ptr VQDoubleArrayContainer::createArrayByOvertakingMutablePointer(std::unique_ptr<MutableDoubleArray> array) {
    auto c = std::make_shared<VQDoubleArrayContainer>();
    if (!array)
        VQMessageCenter::addMessage("VQDoubleArrayContainer: Creating an array with a NULL pointer.");
    else
        c->overtakeMutable(std::move(array));
    return c;
}

// All or nothing: a single element that is not a number makes the whole result empty, so 1, 2, "x"
// does not give a list of two. An empty input list skips the loop and gives a container of length
// 0.
Ptr VQDoubleArrayContainer::fromArray(const std::vector<VQValue>& list) {
    auto c = createArrayOfLength(list.size());
    double* p = c->mutableDoublePointer();
    for (size_t i = 0; i < list.size(); ++i) {
        const VQNumber* number = VQAsNumber(list[i]);
        if (!number || !p) return emptyContainer();
        p[i] = number->doubleValue();
    }
    return c;
}

// Null is returned only when there is no dictionary at all; a malformed one gives an empty
// container. The shape has to be tested for ok before its data pointer is used.
Ptr VQDoubleArrayContainer::convertFromRawFormat(const platform::PropertyList& dictionary) {
    if (dictionary.isNone()) return nullptr;
    VQRawFormatShape shape = VQReadRawFormatShape(dictionary, kRules);
    if (!shape.ok) return emptyContainer();
    int64_t count = VQShapeCount(shape.m, shape.n, shape.o);
    if (count == 0) return emptyContainer();
    // The block's length is checked before anything of the stated size is made.
    if (!VQRawDataHolds(*shape.data, count, 8) && !VQRawDataHolds(*shape.data, count, 4)) {
        VQMessageCenter::addMessage(kRules.sizeMismatchText);
        return emptyContainer();
    }
    auto c = makeWithSize(shape.m, shape.n, shape.o);
    if (c->length() != count) return emptyContainer();
    if (!VQFillFromRawData(c->mutableDoublePointer(), count, shape, kRules)) return emptyContainer();
    return c;
}

Ptr VQDoubleArrayContainer::newContainer() {
    VQMessageCenter::addMessage("should not use [VQDoubleArrayContainer new].");
    return emptyContainer();
}

// A decoding failure is reported, but the container is returned all the same, so a non-null result
// does not prove that decoding worked.
Ptr VQDoubleArrayContainer::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto c = std::make_shared<VQDoubleArrayContainer>();
    if (!c->decodeFromCoder(coder, "Double")) VQMessageCenter::seriousErrorMessage("Size mismatch (double)");
    return c;
}

// Null means that the archive could not be opened; a failure while decoding its contents is
// handled in initWithCoder.
Ptr VQDoubleArrayContainer::unarchive(const std::vector<uint8_t>& archive) {
    auto coder = platform::KeyedUnarchiver::fromData(archive);
    if (!coder) return nullptr;
    return initWithCoder(*coder);
}

void VQDoubleArrayContainer::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQTypedArrayContainer::encodeWithCoder(coder, "Double");
}

std::vector<uint8_t> VQDoubleArrayContainer::archivedData() const {
    platform::KeyedArchiver coder;
    encodeWithCoder(coder);
    return coder.archivedData();
}

MutableDoubleArray VQDoubleArrayContainer::mutableDoubleArray() const {
    if (heldMutableArray()) return *heldMutableArray();
    VQMessageCenter::addMessage("Internal error: VQDoubleArrayContainer->mutableDoubleArray called for const array.");
    return MutableDoubleArray(0, 0, 0);
}

// A const method may hand out a writable pointer because constness here protects the container,
// not the values. Null from an array of length 0 is not reported, since there is nothing to write.
double* VQDoubleArrayContainer::mutableDoublePointer() const {
    if (heldMutableArray()) return heldMutableArray()->Pointer();
    if (length() > 0)
        VQMessageCenter::addMessage("Asking for a mutable pointer from an array that only contains a const array.");
    return nullptr;
}

void VQDoubleArrayContainer::setValueAtIndex(double value, uint64_t index) {
    const MutableDoubleArray* a = heldMutableArray();
    if (a && a->Pointer() && a->Length() > 0) {
        // The index is unsigned, so a negative value passed by a caller turns into a huge number
        // and is refused here too.
        if (index < static_cast<uint64_t>(a->Length()))
            a->Pointer()[index] = value;
        else
            VQMessageCenter::addMessage("DoubleArray-setValue: Out of bounds.");
    } else if (a) {
        (*a)(static_cast<long>(index)) = value;
    } else {
        VQMessageCenter::addMessage("DoubleArray-setValue: Called for a const array.");
    }
}

void VQDoubleArrayContainer::setValueAtIJ(double value, long i, long j) {
    if (const MutableDoubleArray* a = heldMutableArray())
        (*a)(i, j) = value;
    else
        VQMessageCenter::addMessage("DoubleArray-setValue: Called for a const array.");
}

void VQDoubleArrayContainer::setAllValues(double value) {
    if (const MutableDoubleArray* a = heldMutableArray())
        a->Fill(value);
    else
        VQMessageCenter::addMessage("DoubleArray-setAllValues: Called for a const array.");
}

// A const array is reported, while a container without any array is passed over silently.
void VQDoubleArrayContainer::sortInPlace() {
    if (const MutableDoubleArray* a = heldMutableArray())
        a->SortEntries();
    else if (hasArray())
        VQMessageCenter::addMessage("VQDoubleArrayContainer - sortInPlace: Requires a mutable array.");
}

// Overwrites the half-open range from..to, so from = 2 and to = 5 need a source of exactly 3
// values and at least 5 values here. The source's dimensions do not matter, only its length.
void VQDoubleArrayContainer::copyFromArrayIntoRange(const VQArrayContainer* source, uint64_t from, uint64_t to) {
    auto* src = dynamic_cast<const VQDoubleArrayContainer*>(source);
    if (!src) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: incorrect array type.");
        return;
    }
    // A range that runs past the end of this array is refused like a wrong length.
    if (to == 0 || to < from || static_cast<uint64_t>(src->length()) != to - from ||
        to > static_cast<uint64_t>(length())) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: incorrect length.");
        return;
    }
    const MutableDoubleArray* a = heldMutableArray();
    if (!a) {
        VQMessageCenter::addMessage("copyFromArray:intoRangeFrom:to: requires a mutable array.");
        return;
    }
    // memmove and not memcpy, because the source may be this same container and the memory may
    // overlap.
    if (to > from) std::memmove(a->Pointer() + from, src->constPointer(), (to - from) * sizeof(double));
}

// Without an array both extremes are 0.0, which looks like a real value; calculateMinAndMax
// returns false in that case and leaves its arguments untouched.
double VQDoubleArrayContainer::minValue() const { return heldArray() ? heldArray()->Minimum() : 0.0; }
double VQDoubleArrayContainer::maxValue() const { return heldArray() ? heldArray()->Maximum() : 0.0; }

bool VQDoubleArrayContainer::calculateMinAndMax(double& min, double& max) const {
    return heldArray() ? heldArray()->calculateMinMax(min, max) : false;
}

bool VQDoubleArrayContainer::containsNonFiniteNumbers() const {
    return heldArray() ? heldArray()->ContainsNonFiniteNumbers() : false;
}

// Compares exactly, without a tolerance, and returns the first match. NaN is never found because
// it differs from itself. The largest uint64_t stands for not found, so test for it before using
// the result as an index.
uint64_t VQDoubleArrayContainer::findValue(double value) const {
    const double* p = constPointer();
    int64_t len = length();
    for (int64_t i = 0; p && i < len; ++i)
        if (p[i] == value) return static_cast<uint64_t>(i);
    return std::numeric_limits<uint64_t>::max();
}

// Two containers that both lack an array count as different, not as equal.
bool VQDoubleArrayContainer::isEqualToDoubleArray(const VQDoubleArrayContainer* other) const {
    if (!other || !heldArray() || !other->heldArray()) return false;
    return *heldArray() == *other->heldArray();
}

// A const container can be shared, so it returns itself; a mutable one is duplicated so that later
// writes do not show in the copy. shared_from_this requires that the container is already owned by
// a shared_ptr, as those made by the factories are.
Ptr VQDoubleArrayContainer::copy() {
    if (!isMutable() && hasArray()) return shared_from_this();
    return mutableCopy();
}

Ptr VQDoubleArrayContainer::mutableCopy() const {
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(heldArray()->Copy());
}

// Lays the values out as one column in their memory order, so 2 x 3 becomes 6 x 1 x 1. An array
// that is already a vector, or has m = 0, is returned itself, and writing to that result changes
// the original.
Ptr VQDoubleArrayContainer::asAVector() {
    if (m() == 0 || (n() == 1 && o() == 1)) return shared_from_this();
    int64_t len = length();
    auto c = makeWithSize(len, 1, 1);
    if (c->length() != len) return emptyContainer();
    std::memcpy(c->mutableDoublePointer(), constPointer(), static_cast<size_t>(len) * sizeof(double));
    return c;
}

Ptr VQDoubleArrayContainer::flipIJ(bool flipI, bool flipJ) {
    if (isEmpty() || (!flipI && !flipJ)) return shared_from_this();
    if (o() >= 2) VQMessageCenter::seriousErrorMessage("Only works for 2D arrays.");
    long mm = m(), nn = n();
    MutableDoubleArray result(mm, nn, 1);
    if (result.Length() != mm * nn) return emptyContainer();
    const double* a = constPointer();
    double* r = result.Pointer();
    for (long j = 0; j < nn; ++j) {
        long jj = flipJ ? nn - 1 - j : j;
        for (long i = 0; i < mm; ++i) r[i + j * mm] = a[(flipI ? mm - 1 - i : i) + jj * mm];
    }
    return createArrayWithConstObject(result);
}

// The result is a plain vector: a 2 x 3 array cropped to 4 becomes 4 x 1 x 1. Too large a length
// gives null, unlike numbersFrom, which gives an empty container. Even the full length produces a
// new container.
Ptr VQDoubleArrayContainer::cropLengthTo(uint64_t len) const {
    if (len > static_cast<uint64_t>(length())) {
        VQMessageCenter::seriousErrorMessage("Illegal new length for array.");
        return nullptr;
    }
    if (len == 0) return emptyContainer();
    return numbersFrom(0, len);
}

// The range is half-open: from 1 to 3 yields the elements at 1 and 2. Rejecting from >= to first
// keeps the unsigned difference from wrapping.
Ptr VQDoubleArrayContainer::numbersFrom(uint64_t from, uint64_t to) const {
    if (from >= to || to > static_cast<uint64_t>(length())) return emptyContainer();
    auto c = makeWithSize(static_cast<long>(to - from), 1, 1);
    if (static_cast<uint64_t>(c->length()) != to - from) return emptyContainer();
    std::memcpy(c->mutableDoublePointer(), constPointer() + from, (to - from) * sizeof(double));
    return c;
}

// The largest uint64_t as the limit means that the caller sets no bound of its own.
Ptr VQDoubleArrayContainer::valuesAtIndexes(const std::vector<uint64_t>& indexes) const {
    return valuesAtIndexesUntil(indexes, std::numeric_limits<uint64_t>::max());
}

Ptr VQDoubleArrayContainer::valuesAtIndexesUntil(const std::vector<uint64_t>& indexes, uint64_t limit) const {
    std::vector<uint64_t> picked = distinctIndexesBelow(indexes, limit);
    auto c = makeWithSize(static_cast<long>(picked.size()), 1, 1);
    if (static_cast<size_t>(c->length()) != picked.size()) return emptyContainer();
    double* out = c->mutableDoublePointer();
    const double* in = constPointer();
    // The loop does not check indexes itself, so the picks from distinctIndexesBelow must lie
    // inside the array. The result is as long as that list, which can be shorter than the one
    // passed in.
    for (size_t k = 0; k < picked.size(); ++k) out[k] = in[picked[k]];
    return c;
}

// The dimensions are lost: the values come out as one flat list in memory order, and a null
// pointer gives an empty list.
std::vector<VQNumber> VQDoubleArrayContainer::NSArrayFormat() const {
    std::vector<VQNumber> list;
    const double* p = constPointer();
    for (int64_t i = 0; p && i < length(); ++i) list.push_back(VQNumber::real(p[i]));
    return list;
}

// The three dimensions are passed along with the values, so convertFromRawFormat can restore the
// shape and not just the numbers.
platform::PropertyList VQDoubleArrayContainer::convertToRawFormat() const {
    return VQMakeRawFormat(kRules, constPointer(), sizeof(double), m(), n(), o());
}

std::string VQDoubleArrayContainer::description() const {
    if (!hasArray()) return "nil double array";
    std::string text;
    const double* p = constPointer();
    int64_t len = length();
    if (!isMutable()) {
        text = "Const double array (" + VQDimensionsText(m(), n(), o()) + ").";
        // Only const arrays of three or more values are scanned for NaN and Inf. The scan visits
        // every element, so describing a large const array takes time in proportion to its length.
        if (len >= 3) {
            int64_t nans = 0, infs = 0;
            for (int64_t i = 0; i < len; ++i) {
                if (std::isnan(p[i])) ++nans;
                if (std::isinf(p[i])) ++infs;
            }
            if (nans) text += " " + std::to_string(static_cast<int32_t>(nans)) + " NaN's";
            if (infs) text += " " + std::to_string(static_cast<int32_t>(infs)) + " Inf's";
        }
    } else {
        text = "Double array (" + VQDimensionsText(m(), n(), o()) + ").";
    }
    if (len >= 1) text += " " + QXFloat2StringShort(p[0]);
    if (len < 2) return text + ".";
    text += ", " + QXFloat2StringShort(p[1]);
    // At most two values are printed; the dots show that more follow, while an array of exactly
    // two ends with a full stop.
    return text + (len >= 3 ? "..." : ".");
}

// The result is a new mutable container, even when this one is const.
Ptr VQDoubleArrayContainer::transpose() const {
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(
        vqarray::TransposeTemplate<MutableDoubleArray, MutableDoubleArray, DoubleArray>(*heldArray()));
}

// A count of 0 returns this very container, otherwise a new one is made and this one keeps its
// length. Callers have to use the returned pointer in both cases.
Ptr VQDoubleArrayContainer::increaseLengthBy(uint64_t count) {
    if (count == 0) return shared_from_this();
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(vqarray::IncreaseSizeTemplate<MutableDoubleArray, MutableDoubleArray, DoubleArray>(
        *heldArray(), static_cast<long>(count)));
}

// The two texts are what the template reports when the array is not 2D or has fewer columns than
// requested.
Ptr VQDoubleArrayContainer::extractColumns(long count) const {
    if (!heldArray()) return emptyContainer();
    return createArrayWithMutableObject(
        vqarray::ExtractColumnsCountTemplate<MutableDoubleArray, MutableDoubleArray, DoubleArray>(
            *heldArray(), count, "ExtractColumns: Can only extract columns from a 2D array.",
            "ExtractColumns: Asking for too many columns.  Returning empty. (Double)"));
}

// Keeps the shape but rounds each value to float precision: 16777217 becomes 16777216, as a float
// has 24 significant bits.
std::shared_ptr<VQFloatArrayContainer> VQDoubleArrayContainer::convertToFloat() const {
    if (!heldArray()) return VQFloatArrayContainer::createArrayOfLength(0);
    MutableFloatArray result(m(), n(), o());
    const double* in = constPointer();
    float* out = result.Pointer();
    // The bound is the length of the new array and out is tested for null, so nothing is written
    // if the float array has no storage.
    for (int64_t i = 0; out && i < result.Length(); ++i) out[i] = static_cast<float>(in[i]);
    return VQFloatArrayContainer::createArrayWithMutableObject(result);
}
