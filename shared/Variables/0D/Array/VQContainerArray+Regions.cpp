// Regions, subsets, thinned grids, orientations, axis permutations and
// interpolated slices of an array container. The index arithmetic is the
// array library's; the permutations and slices are the container's own.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/ArrayRotations.h"
#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"
#include "shared/Arrays/IntArray/IntArrayFunctions.h"
#include "shared/Arrays/ShortArray/VQShortArrayFunctions.h"
#include "shared/Arrays/UCharArray/UCharArrayFunctions.h"
#include "shared/Arrays/UShortArray/VQUShortArrayFunctions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/Array/VQArrayElementDispatch.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace {

// Strips the const reference from decltype(t) and takes the shared_ptr's element_type, so the
// generic lambdas below can name the container class they were called with.
template <class T>
using ContainerOf = typename std::decay_t<T>::element_type;

// A read-only container of the same class holding the array.
template <class C, class A>
VQContainerArray::Ptr wrap(const A& array) {
    return VQContainerArray::createWithArray(C::createArrayWithConstObject(array));
}

// Gates transformWithType and sliceAt through if constexpr: for the int, short and character
// classes the branches that use the orientation functions or the interpolation are never
// instantiated.
template <class C>
constexpr bool isImageType = std::is_same_v<C, VQDoubleArrayContainer> || std::is_same_v<C, VQFloatArrayContainer> ||
                             std::is_same_v<C, VQUShortArrayContainer> || std::is_same_v<C, VQUCharArrayContainer>;

// A null list becomes a default IntArray. extractSubsetOfRowsColumnsSlices turns away lists of
// length 0 before it calls this, so a default array there can only come from a null list.
IntArray indexes(const std::shared_ptr<VQIntArrayContainer>& list) { return list ? list->intArray() : IntArray(); }

}  // namespace

VQContainerArray::Ptr VQContainerArray::regionIJ(QXRange i, QXRange j) const { return region(i, j, nullptr); }

VQContainerArray::Ptr VQContainerArray::regionIJK(QXRange i, QXRange j, QXRange k) const { return region(i, j, &k); }

// Serves both public forms: regionIJ passes a null k, regionIJK the address of its third range.
// The ranges go to the array library as they are, so how indices beyond the array are treated is
// decided there.
VQContainerArray::Ptr VQContainerArray::region(QXRange i, QXRange j, const QXRange* k) const {
    // The library calls take inclusive last indices, whereas a range holds a start and a length:
    // start 3 and length 4 give last index 6. A length of 0 puts the last index one below the
    // start.
    auto last = [](QXRange r) { return static_cast<long>(r.start + r.length - 1); };
    const long i0 = static_cast<long>(i.start), i1 = last(i), j0 = static_cast<long>(j.start), j1 = last(j);
    // Without a third range only the first slice (index 0).
    const long k0 = k ? static_cast<long>(k->start) : 0, k1 = k ? last(*k) : 0;
    // Used in two places: as the answer for a null array and for the three-range case of a short
    // array. Both report the same message and give an empty container.
    auto missing = [] {
        VQMessageCenter::seriousErrorMessage("Missing conversion for regionI:J:");
        return createEmpty();
    };
    // The lambda spells out its Ptr result because VQWithTypedArray has a deduced return type,
    // which needs the same type from f for each element class and from the fallback.
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            using C = ContainerOf<decltype(t)>;
            const auto a = t->arrayHandle();
            if constexpr (std::is_same_v<C, VQDoubleArrayContainer> || std::is_same_v<C, VQFloatArrayContainer> ||
                          std::is_same_v<C, VQIntArrayContainer>) {
                // One call covers both forms, since k0 and k1 are both 0 without a third range.
                // The 1 between each pair of indices is the stride.
                return wrap<C>(RegionOfIndices(a, i0, 1, i1, j0, 1, j1, k0, 1, k1));
            } else {
                // k is only known at run time, so the three-range call must compile for whichever
                // class reaches this branch. The inner if constexpr removes it for short arrays.
                if (!k) return wrap<C>(Region(a, i0, i1, j0, j1));
                // The array library has no three-range region of 16-bit signed arrays.
                if constexpr (std::is_same_v<C, VQShortArrayContainer>)
                    return missing();
                else
                    return wrap<C>(Region(a, i0, i1, j0, j1, k0, k1));
            }
        },
        missing);
}

// Common path of the row and column subsets. A null array gives a serious error and an empty
// container, a null list a message and this array unchanged, and a list of length 0 a quiet empty
// container. Only after these checks is extract called with the typed array, so the callers'
// lambdas may dereference their lists freely.
template <class Extract>
VQContainerArray::Ptr VQContainerArray::subset(const char* name, std::initializer_list<const VQIntArrayContainer*> lists,
                                               Extract extract) const {
    if (!array_) {
        const std::string text = name;
        // Ends the text with exactly one added colon where none is there: "extractSubsetOfRows"
        // gains one, "extractSubsetOfRows:columns:" stays. back() needs a character to look at, so
        // name must not be empty.
        VQMessageCenter::seriousErrorMessage(text.back() == ':' ? text : text + ":");
        return createEmpty();
    }
    // All lists are tested for null before any length is read, because the next loop dereferences
    // them. It also sets the precedence: empty rows together with null columns report the null and
    // return this array, not an empty one.
    for (const auto* list : lists)
        if (!list) {
            VQMessageCenter::addMessage(std::string(name) + " is nil");
            return self();
        }
    for (const auto* list : lists)
        if (list->length() == 0) return createEmpty();
    return VQWithTypedArray(
        array_, [&](const auto& t) -> Ptr { return wrap<ContainerOf<decltype(t)>>(extract(t->arrayHandle())); },
        [] { return createEmpty(); });
}

VQContainerArray::Ptr VQContainerArray::extractSubsetOfRows(const std::shared_ptr<VQIntArrayContainer>& rows) const {
    return subset("extractSubsetOfRows", {rows.get()}, [&](const auto& a) { return ExtractRows(a, rows->intArray()); });
}

VQContainerArray::Ptr VQContainerArray::extractSubsetOfColumns(const std::shared_ptr<VQIntArrayContainer>& columns) const {
    return subset("extractSubsetOfColumns", {columns.get()},
                  [&](const auto& a) { return ExtractColumns(a, columns->intArray()); });
}

VQContainerArray::Ptr VQContainerArray::extractSubsetOfRowsColumns(const std::shared_ptr<VQIntArrayContainer>& rows,
                                                                   const std::shared_ptr<VQIntArrayContainer>& columns) const {
    return subset("extractSubsetOfRows:columns:", {rows.get(), columns.get()},
                  [&](const auto& a) { return ExtractRowsAndColumns(a, rows->intArray(), columns->intArray()); });
}

// Does not go through subset because a null list is allowed here and passed on as a default
// IntArray. With all three null the array itself is returned, while a single list of length 0
// makes the whole result empty.
VQContainerArray::Ptr VQContainerArray::extractSubsetOfRowsColumnsSlices(
    const std::shared_ptr<VQIntArrayContainer>& rows, const std::shared_ptr<VQIntArrayContainer>& columns,
    const std::shared_ptr<VQIntArrayContainer>& slices) const {
    if (!array_) {
        VQMessageCenter::seriousErrorMessage("extractSubsetOfRows:columns:slices:");
        return createEmpty();
    }
    if (!rows && !columns && !slices) return self();
    for (const auto* list : {&rows, &columns, &slices})
        if (*list && (*list)->length() == 0) return createEmpty();
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            return wrap<ContainerOf<decltype(t)>>(
                ExtractRowsColumnsSlices(t->arrayHandle(), indexes(rows), indexes(columns), indexes(slices)));
        },
        [] { return createEmpty(); });
}

// Each axis is given as start, stride and inclusive last index. The shortcut for the whole array
// also asks for a single slice, so a 3D array goes through RegionOfIndices even when x and y cover
// it fully.
VQContainerArray::Ptr VQContainerArray::sparsify(int64_t x0, int64_t sx, int64_t x1, int64_t y0, int64_t sy,
                                                 int64_t y1) const {
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            const auto a = t->arrayHandle();
            // The whole array at stride 1 is the array itself (shared).
            if (x0 == 0 && y0 == 0 && sx == 1 && sy == 1 && x1 == a.m() - 1 && y1 == a.n() - 1 && a.o() == 1)
                return wrap<ContainerOf<decltype(t)>>(a);
            return wrap<ContainerOf<decltype(t)>>(RegionOfIndices(a, static_cast<long>(x0), static_cast<long>(sx),
                                                                 static_cast<long>(x1), static_cast<long>(y0),
                                                                 static_cast<long>(sy), static_cast<long>(y1)));
        },
        [] {
            VQMessageCenter::seriousErrorMessage("sparsifyStartX:strideX:endX:startY:strideY:endY:");
            return createEmpty();
        });
}

// Takes no end indices. A start outside the array or a stride below 1 gives a 0 x 0 x 0 array that
// keeps the element class, without a message; only a null array is reported.
VQContainerArray::Ptr VQContainerArray::sparsify(int64_t x0, int64_t sx, int64_t y0, int64_t sy) const {
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            using C = ContainerOf<decltype(t)>;
            const auto a = t->arrayHandle();
            // Quietly empty for what the thinning cannot start from.
            if (a.Length() == 0 || sx < 1 || sy < 1 || x0 < 0 || y0 < 0 || x0 >= a.m() || y0 >= a.n())
                return wrap<C>(typename C::ArrayType(0, 0, 0));
            return wrap<C>(Sparsify(a, static_cast<long>(x0), static_cast<long>(sx), static_cast<long>(y0),
                                    static_cast<long>(sy)));
        },
        [] {
            VQMessageCenter::seriousErrorMessage("sparsifyStartX:strideX:startY:strideY:");
            return createEmpty();
        });
}

// Done for double and float arrays only. Other arrays come back untransposed after an error
// message, and unsigned short ones post their own message before the general one.
VQContainerArray::Ptr VQContainerArray::transpose() const {
    if (isDouble()) return createWithArray(std::dynamic_pointer_cast<VQDoubleArrayContainer>(array_)->transpose());
    if (isFloat()) return createWithArray(std::dynamic_pointer_cast<VQFloatArrayContainer>(array_)->transpose());
    if (isUShort()) VQMessageCenter::seriousErrorMessage("Not finished with array transpose for unsigned short");
    VQMessageCenter::seriousErrorMessage("Not finished with array transpose");
    return self();
}

// Code 1 is answered before the type is looked at, so it works quietly for every element class.
// Other codes need an image type; the rest, and a null array, report and return this container. A
// code without a case, such as 5, wraps the array unchanged.
VQContainerArray::Ptr VQContainerArray::transformWithType(int32_t code) const {
    if (code == 1) return self();
    auto notFinished = [this] {
        VQMessageCenter::seriousErrorMessage("Not finished");
        return self();
    };
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            using C = ContainerOf<decltype(t)>;
            if constexpr (isImageType<C>) {
                const auto a = t->arrayHandle();
                switch (code) {
                    case 2: return wrap<C>(RotateCCW(a));
                    case 3: return wrap<C>(Rotate(a));
                    case 4: return wrap<C>(RotateCW(a));
                    case 6: return wrap<C>(FlipX(a));
                    case 7: return wrap<C>(FlipY(a));
                    // In the four combined codes the flip is applied first and the quarter turn
                    // second. The two do not commute, so swapping the nesting would give another
                    // orientation.
                    case 9: return wrap<C>(RotateCCW(FlipX(a)));
                    case 10: return wrap<C>(RotateCW(FlipX(a)));
                    case 12: return wrap<C>(RotateCCW(FlipY(a)));
                    case 13: return wrap<C>(RotateCW(FlipY(a)));
                    default: return wrap<C>(a);
                }
            } else {
                return notFinished();
            }
        },
        notFinished);
}

namespace {

// Calls work(j0, j1) over [0, n) of the second index, in chunks on the
// processors the process may use, each chunk at least about a million values.
void overSecondIndex(long m, long n, long o, const std::function<void(long, long)>& work) {
    // The lower bound of 1 prevents a division by zero when m or o is 0. With m = 512 and o = 64
    // there are 32768 values per index, so a chunk takes at least 32 indices; above a million
    // values per index the quotient is 0 and is raised to 1.
    const int64_t perJ = std::max<int64_t>(1, static_cast<int64_t>(m) * o);
    QXRunChunks(n, QXChunkCountFor(n, std::max<int64_t>(1, (int64_t(1) << 20) / perJ)),
                [&](int64_t begin, int64_t end, int) { work(static_cast<long>(begin), static_cast<long>(end)); });
}

}  // namespace

// Works on unsigned short arrays only; others are returned as they are, without a message. The
// source's second index becomes the result's third, so each chunk writes its own slices of the
// result and the chunks need no locking.
VQContainerArray::Ptr VQContainerArray::permuteReflectJKI() const {
    auto u = std::dynamic_pointer_cast<VQUShortArrayContainer>(array_);
    if (!u) return self();
    const long m = static_cast<long>(u->m()), n = static_cast<long>(u->n()), o = static_cast<long>(u->o());
    VQMutableUShortArray result(o, m, n);
    const unsigned short* from = u->constPointer();
    unsigned short* to = result.Pointer();
    if (m * n * o > 0 && from && to)
        overSecondIndex(m, n, o, [&](long j0, long j1) {
            // Result (x, y, z) = source (m - 1 - y, z, x): for each source row i
            // the o values along k go to one contiguous run of the result, and
            // the o source lines they come from serve the next i as well.
            for (long z = j0; z < j1; ++z)
                for (long i = 0; i < m; ++i) {
                    // With m = 2, n = 3, o = 4, the source value (1, 1, 2) at offset 1 + 2 + 12 =
                    // 15 goes to result (2, 0, 1) at offset 2 + 0 + 8 = 10.
                    const unsigned short* in = from + i + m * z;
                    unsigned short* out = to + o * (m - 1 - i) + o * m * z;
                    for (long x = 0; x < o; ++x) out[x] = in[m * n * x];
                }
        });
    return wrap<VQUShortArrayContainer>(result);
}

// Result (i, k, j) is source (i, j, k), again for unsigned short arrays only. The first index
// keeps its place, which is why whole runs of m can be copied. With m = 2, n = 3, o = 4, the run
// at j = 1, k = 2 moves from offset 14 to offset 12.
VQContainerArray::Ptr VQContainerArray::permuteIKJ() const {
    auto u = std::dynamic_pointer_cast<VQUShortArrayContainer>(array_);
    if (!u) return self();
    const long m = static_cast<long>(u->m()), n = static_cast<long>(u->n()), o = static_cast<long>(u->o());
    VQMutableUShortArray result(m, o, n);
    const unsigned short* from = u->constPointer();
    unsigned short* to = result.Pointer();
    if (m * n * o > 0 && from && to)
        overSecondIndex(m, n, o, [&](long j0, long j1) {
            // Runs of m values move as blocks.
            for (long j = j0; j < j1; ++j)
                for (long k = 0; k < o; ++k)
                    std::copy(from + m * j + m * n * k, from + m * j + m * n * k + m, to + m * k + m * o * j);
        });
    return wrap<VQUShortArrayContainer>(result);
}

VQContainerArray::Ptr VQContainerArray::sliceAtIGrid(double g) const { return sliceAt(0, g); }
VQContainerArray::Ptr VQContainerArray::sliceAtJGrid(double g) const { return sliceAt(1, g); }
VQContainerArray::Ptr VQContainerArray::sliceAtKGrid(double g) const {
    if (std::fabs(g - std::round(g)) < 1e-9) g = std::round(g);
    return sliceAt(2, g);
}

// Callers must tell two failures apart: an unsupported element type or a null array gives a null
// pointer, a position outside the grid an empty container.
VQContainerArray::Ptr VQContainerArray::sliceAt(int axis, double g) const {
    auto notImplemented = []() -> Ptr {
        VQMessageCenter::seriousErrorMessage("Not implemented for this type");
        return nullptr;
    };
    return VQWithTypedArray(
        array_,
        [&](const auto& t) -> Ptr {
            using C = ContainerOf<decltype(t)>;
            if constexpr (!isImageType<C>) {
                return notImplemented();
            } else {
                using T = typename C::ElementType;
                const long dims[3] = {static_cast<long>(t->m()), static_cast<long>(t->n()), static_cast<long>(t->o())};
                const long L = dims[axis];
                // Written as a negated range test so that NaN is refused too. An axis of length 0
                // lets nothing through, as g would have to be at least 0 and at most -1.
                if (!(g >= 0 && g <= static_cast<double>(L - 1))) {
                    // Floating-point arrays sliced along the first axis get their empty result
                    // without a message; the other combinations report it.
                    if (axis != 0 || !std::is_floating_point_v<T>) VQMessageCenter::seriousErrorMessage("Out of bounds");
                    return createEmpty();
                }
                // The two remaining axes in their order, and the strides of all three.
                const long strides[3] = {1, dims[0], dims[0] * dims[1]};
                // Axis 0 leaves axes 1 and 2, axis 1 leaves 0 and 2, and axis 2 leaves 0 and 1.
                const int a1 = axis == 0 ? 1 : 0, a2 = axis == 2 ? 1 : 2;
                typename C::MutableArrayType result(dims[a1], dims[a2], 1);
                const T* from = t->constPointer();
                T* to = result.Pointer();
                // g = 2.25 gives f = 2 and w = 0.25, so three quarters of plane 2 and one quarter
                // of plane 3.
                const long f = static_cast<long>(std::floor(g));
                const double w = g - static_cast<double>(f);
                for (long q = 0; q < dims[a2]; ++q)
                    for (long p = 0; p < dims[a1]; ++p) {
                        const T* at = from + p * strides[a1] + q * strides[a2] + f * strides[axis];
                        T& out = to[p + dims[a1] * q];
                        // More than a shortcut: at the last plane w is 0 and the neighbour read
                        // below would lie past the array. With w above 0, g is below L - 1 and
                        // plane f + 1 exists. An infinite neighbour also cannot turn an exact
                        // value into NaN.
                        if (w == 0) {
                            out = *at;
                            continue;
                        }
                        const double v = (1 - w) * static_cast<double>(at[0]) + w * static_cast<double>(at[strides[axis]]);
                        // Integer types are rounded, since the cast alone would cut off the
                        // fraction: 10 and 20 at w = 0.25 give 12.5, stored as 13. The value lies
                        // between its two neighbours, so it fits the type.
                        if constexpr (std::is_floating_point_v<T>)
                            out = static_cast<T>(v);
                        else
                            out = static_cast<T>(std::round(v));
                    }
                return wrap<C>(result);
            }
        },
        notImplemented);
}
