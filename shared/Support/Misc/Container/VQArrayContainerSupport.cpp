// The parts of the array containers that do not depend on the element type:
// memory use, checksums and the dictionary form's shape and byte handling.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <limits>

#include "core/Support/QXCheckedConversion.h"
#include "platform/Digest/Digest.h"
#include "shared/Support/Misc/Container/VQTypedArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// A 2 x 3 x 1 container of doubles answers 2 * 3 * 1 * 8 + 24 = 72.
int64_t VQArrayContainer::memoryUsed() const {
    if (!hasArray()) return 0;
    return m() * n() * o() * static_cast<int64_t>(bytesPerElement()) + 24;
}

std::string VQArrayContainer::checksum() const {
    const void* p = rawBytes();
    // The byte count is taken as a 32-bit unsigned number.
    uint32_t bytes = static_cast<uint32_t>(static_cast<uint64_t>(length()) * bytesPerElement());
    // Without values the digest is that of zero bytes, whatever length() says; the empty literal
    // below gives md5Hex a pointer that is not null.
    if (!p) bytes = 0;
    return platform::Digest::md5Hex(p ? p : "", bytes);
}

std::vector<uint64_t> VQArrayContainer::distinctIndexesBelow(const std::vector<uint64_t>& indexes,
                                                             uint64_t limit) const {
    // The length caps the limit, so a caller can pass the largest uint64_t when it has no limit of
    // its own.
    uint64_t bound = std::min<uint64_t>(limit, static_cast<uint64_t>(length()));
    std::vector<uint64_t> picked;
    for (uint64_t i : indexes)
        if (i < bound) picked.push_back(i);
    // std::unique drops equal neighbours only, so the sort has to come first. With a length of 6
    // the indexes 5, 2, 5, 9 become 2, 5.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return picked;
}

// Dividing the byte count by the width, rather than multiplying count by it, cannot overflow. The
// remainder test refuses a partial last element: 17 bytes are not two doubles. The width must not
// be 0.
bool VQRawDataHolds(const std::vector<uint8_t>& data, int64_t count, size_t width) {
    return count >= 0 && data.size() % width == 0 && data.size() / width == static_cast<uint64_t>(count);
}

// Answers -1 for a negative dimension or a product beyond int64_t, so callers test for a negative
// count before they allocate or copy. A dimension of 0 gives 0, unless m * n has overflowed
// already.
int64_t VQShapeCount(int64_t m, int64_t n, int64_t o) {
    if (m < 0 || n < 0 || o < 0) return -1;
    int64_t mn = 0, mno = 0;
    if (__builtin_mul_overflow(m, n, &mn) || __builtin_mul_overflow(mn, o, &mno)) return -1;
    return mno;
}

bool VQArchivedSizeWithoutValuesUsable(int64_t m, int64_t n, int64_t o, size_t width) {
    // 1 MiB of zeros at most: the values are lost either way, and a document
    // of many damaged archives must not fill memory with zeros.
    constexpr int64_t kLimit = int64_t(1) << 20;
    // The limit is divided by the width instead of multiplying the count, which keeps the
    // comparison free of overflow. For doubles it allows 1048576 / 8 = 131072 elements.
    int64_t count = VQShapeCount(m, n, o);
    if (count >= 0 && count <= kLimit / static_cast<int64_t>(width)) return true;
    VQMessageCenter::addMessage("The archived array (" + std::to_string(m) + " x " + std::to_string(n) + " x " +
                                std::to_string(o) + ") holds no values of that size; an empty array is used instead.");
    return false;
}

// Reverses the bytes of each element in place, so a second call restores them. A width of 1
// changes nothing, as a and b start out equal; a width of 0 is not allowed, because width - 1
// would wrap around.
void VQSwapElementBytes(void* data, size_t count, size_t width) {
    auto* p = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < count; ++i, p += width)
        for (size_t a = 0, b = width - 1; a < b; ++a, --b) std::swap(p[a], p[b]);
}

// Each dimension is shown as its low 32 bits read as a signed number, so 4294967301 (2^32 + 5)
// prints as 5.
std::string VQDimensionsText(int64_t m, int64_t n, int64_t o) {
    auto i32 = [](int64_t v) { return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v))); };
    return i32(m) + " x " + i32(n) + " x " + i32(o);
}

void VQReportFailedAllocation(const char* type, int64_t m, int64_t n, int64_t o) {
    VQMessageCenter::seriousErrorMessage(std::string("Can not allocate an array (") + type + ") of the size " +
                                         VQDimensionsText(m, n, o));
}

namespace {

// A dimension read from a number as a 32-bit integer; none when it is not a
// number; `fits` false when it lies outside the 32-bit range.
std::optional<int64_t> dimension(const platform::PropertyList* v, bool& fits) {
    // A missing value counts as fitting, and one out of range comes back as 0 with `fits` false.
    // The caller can thus tell "no size" from "size too large" and report each with its own text.
    fits = true;
    if (!v || !v->isNumber()) return std::nullopt;
    if (v->isInteger()) {
        if (v->isUnsignedInteger()) {
            // Compared as an unsigned number, before it is converted to a signed type.
            fits = v->asUnsigned() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            return fits ? static_cast<int64_t>(v->asUnsigned()) : 0;
        }
        int64_t x = v->asInteger();
        fits = x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
        return fits ? x : 0;
    }
    const double d = v->asReal();
    // The range is checked before the cast, since converting a double that int32_t cannot hold is
    // undefined. Fractions are cut off: 2.7 becomes 2.
    fits = QXFitsInt32(d);
    return fits ? static_cast<int32_t>(d) : 0;
}

}  // namespace

// Each early return adds one message and leaves before `ok` is set, so callers must look at `ok`
// before using the rest. The shape points to the dictionary's bytes instead of copying them, so
// `dict` has to outlive it. Whether the byte count suits the dimensions is left to the fill
// functions, which know the element width.
VQRawFormatShape VQReadRawFormatShape(const platform::PropertyList& dict, const VQRawFormatRules& rules) {
    VQRawFormatShape shape;
    const platform::PropertyList* data = dict.get("Data");
    if (!data || !data->isData()) {
        VQMessageCenter::addMessage("Failed at converting an array (no data).");
        return shape;
    }
    bool fitsM = true, fitsN = true, fitsO = true;
    auto m = dimension(dict.get("m"), fitsM);
    // Only m is required. An m out of range passes this test as 0 and is reported with the other
    // sizes below.
    if (!m) {
        VQMessageCenter::addMessage("Failed at converting an array (no size).");
        return shape;
    }
    auto n = dimension(dict.get("n"), fitsN);
    auto o = dimension(dict.get("o"), fitsO);
    if (!fitsM || !fitsN || !fitsO) {
        VQMessageCenter::addMessage(rules.sizeMismatchText);
        return shape;
    }
    shape.m = *m;
    // A dictionary with m = 5 alone describes a 5 x 1 x 1 array, the counterpart of
    // writeNOnlyAboveOne in VQMakeRawFormat.
    shape.n = n.value_or(1);
    shape.o = o.value_or(1);
    if (shape.m < 0 || shape.n < 0 || shape.o < 0) {
        VQMessageCenter::addMessage("Failed at converting an array (negative sizes).");
        return shape;
    }
    if (rules.endian) {
        const platform::PropertyList* endian = dict.get("Endian");
        // Only the exact string "Big" selects big-endian; a missing entry or another text means
        // little-endian.
        shape.bigEndian = endian && endian->isString() && endian->asString() == "Big";
    }
    shape.data = &data->asData();
    shape.ok = true;
    return shape;
}

namespace {

bool holdsExactly(const std::vector<uint8_t>& data, int64_t count, size_t width) { return VQRawDataHolds(data, count, width); }

// Stored order -> machine order: stored little- or big-endian as `big` says.
bool needsSwap(bool big) { return big != (std::endian::native == std::endian::big); }

// The caller must have checked that `data` holds exactly `count` values of type In. They are
// copied out with memcpy because the bytes need not be aligned for In, and swapped before the
// cast, while they still have their stored width.
template <class Out, class In>
void convertBlock(Out* out, int64_t count, const std::vector<uint8_t>& data, bool big) {
    for (int64_t i = 0; i < count; ++i) {
        In v;
        std::memcpy(&v, data.data() + static_cast<size_t>(i) * sizeof(In), sizeof(In));
        if (needsSwap(big)) VQSwapElementBytes(&v, 1, sizeof(In));
        out[i] = static_cast<Out>(v);
    }
}

// Tries the container's own precision first, then the other one if the rules accept it. For four
// values wanted as double, 32 bytes are copied, 16 bytes are read as floats and widened, and 20
// bytes are refused with a message. `out` must have room for `count` values and is left untouched
// on refusal.
template <class Same, class Other>
bool fillFloating(Same* out, int64_t count, const VQRawFormatShape& shape, const VQRawFormatRules& rules) {
    const auto& data = *shape.data;
    if (holdsExactly(data, count, sizeof(Same))) {
        std::memcpy(out, data.data(), data.size());
        if (needsSwap(shape.bigEndian)) VQSwapElementBytes(out, static_cast<size_t>(count), sizeof(Same));
        return true;
    }
    if (rules.acceptOtherPrecision && holdsExactly(data, count, sizeof(Other))) {
        convertBlock<Same, Other>(out, count, data, shape.bigEndian);
        return true;
    }
    VQMessageCenter::addMessage(rules.sizeMismatchText);
    return false;
}

}  // namespace

bool VQFillFromRawData(double* out, int64_t count, const VQRawFormatShape& shape, const VQRawFormatRules& rules) {
    return fillFloating<double, float>(out, count, shape, rules);
}

bool VQFillFromRawData(float* out, int64_t count, const VQRawFormatShape& shape, const VQRawFormatRules& rules) {
    return fillFloating<float, double>(out, count, shape, rules);
}

// Takes one width only and copies the bytes as they stand, without looking at the shape's byte
// order.
bool VQFillFromRawDataExact(void* out, int64_t count, size_t width, const VQRawFormatShape& shape,
                            const VQRawFormatRules& rules) {
    if (!holdsExactly(*shape.data, count, width)) {
        VQMessageCenter::addMessage(rules.sizeMismatchText);
        return false;
    }
    if (!shape.data->empty()) std::memcpy(out, shape.data->data(), shape.data->size());
    return true;
}

platform::PropertyList VQMakeRawFormat(const VQRawFormatRules& rules, const void* values, size_t width, int64_t m, int64_t n,
                             int64_t o) {
    int64_t count = VQShapeCount(m, n, o);
    if (count < 0) {
        VQMessageCenter::addMessage(rules.noDataText);
        return platform::PropertyList();
    }
    platform::PropertyList::Bytes bytes;
    if (count > 0 && values) {
        bytes.resize(static_cast<size_t>(count) * width);
        std::memcpy(bytes.data(), values, bytes.size());
        // The swap is done on the copy, so the caller's values keep their machine order. It makes
        // the bytes agree with the "Little" written below; without the endian rule they stay in
        // machine order and no "Endian" entry is written.
        if (rules.endian && std::endian::native == std::endian::big)
            VQSwapElementBytes(bytes.data(), static_cast<size_t>(count), width);
    }
    platform::PropertyList dict = platform::PropertyList::dictionary();
    dict.set("Data", platform::PropertyList::data(std::move(bytes)));
    dict.set("m", platform::PropertyList::integer(m));
    // Under this rule a 7 x 1 x 1 array writes m alone, and VQReadRawFormatShape puts the 1s back.
    if (!rules.writeNOnlyAboveOne || n > 1) dict.set("n", platform::PropertyList::integer(n));
    if (!rules.writeNOnlyAboveOne || o > 1) dict.set("o", platform::PropertyList::integer(o));
    dict.set("VQType", platform::PropertyList::string(rules.typeName));
    if (rules.endian) dict.set("Endian", platform::PropertyList::string("Little"));
    return dict;
}
