/*
 * Converts arrays between element types by running one element function over the flat data into a
 * new array of the same shape. The public functions differ just in the function they pass: a plain
 * cast where the target can take the value, a clamp to 32 bits for integer results from floating
 * input, or a wrap to the low bits for narrow targets. Plain char is read as signed wherever it is
 * widened.
 */
#include "shared/Arrays/ArrayTypeConversions.h"

#include <type_traits>

#include "core/Support/QXCheckedConversion.h"

namespace {

// One pass over the flat elements; the shape is the source's.
template <class Mut, class Read, class F>
Mut convert(const Read& A, F f) {
    // The source is left untouched. With no elements the loop does not run, so neither pointer is
    // read.
    Mut r(A.m(), A.n(), A.o());
    auto* out = r.Pointer();
    const auto* in = A.Pointer();
    for (long i = 0, len = r.Length(); i < len; ++i) out[i] = f(in[i]);
    return r;
}

// For conversions that need no range handling. Precision can still be lost on the way to float:
// the integer 16777217 becomes 16777216.
template <class To>
struct Cast {
    template <class From>
    To operator()(From v) const {
        return static_cast<To>(v);
    }
};

// Floating value -> 32-bit integer -> its low bits.
template <class To>
struct Wrap {
    // For targets narrower than 32 bits. As unsigned char, 300.7 becomes 300 and then 44, and -1.0
    // becomes 255.
    template <class From>
    To operator()(From v) const {
        // Casting a floating value straight to an integer type that cannot hold it is undefined
        // behaviour, so it is first brought into the 32-bit range. Integers skip that step; a
        // negative one is sign-extended, which keeps its low bits.
        if constexpr (std::is_floating_point_v<From>)
            return static_cast<To>(static_cast<uint32_t>(QXClampToInt32(v)));
        else
            return static_cast<To>(static_cast<uint32_t>(v));
    }
};

}  // namespace

MutableFloatArray ConvertToFloatArray(const DoubleArray& A) { return convert<MutableFloatArray>(A, Cast<float>()); }
MutableFloatArray ConvertToFloatArray(const IntArray& A) { return convert<MutableFloatArray>(A, Cast<float>()); }
MutableFloatArray ConvertToFloatArray(const VQShortArray& A) { return convert<MutableFloatArray>(A, Cast<float>()); }
MutableFloatArray ConvertToFloatArray(const VQUShortArray& A) { return convert<MutableFloatArray>(A, Cast<float>()); }
MutableFloatArray ConvertToFloatArray(const CharacterArray& A) {
    // Whether plain char is signed depends on the platform. Going through signed char makes the
    // byte 0xC8 give -56 everywhere, not 200 on some machines.
    return convert<MutableFloatArray>(A, [](char v) { return static_cast<float>(static_cast<signed char>(v)); });
}
// Unsigned bytes need no such step: 0xC8 gives 200.
MutableFloatArray ConvertToFloatArray(const UCharArray& A) { return convert<MutableFloatArray>(A, Cast<float>()); }

DoubleArray ConvertToDoubleArray(const FloatArray& A) { return convert<MutableDoubleArray>(A, Cast<double>()); }
// A double holds every 32-bit integer exactly, unlike the float version above.
DoubleArray ConvertToDoubleArray(const IntArray& A) { return convert<MutableDoubleArray>(A, Cast<double>()); }
DoubleArray ConvertToDoubleArray(const VQShortArray& A) { return convert<MutableDoubleArray>(A, Cast<double>()); }
DoubleArray ConvertToDoubleArray(const VQUShortArray& A) { return convert<MutableDoubleArray>(A, Cast<double>()); }
DoubleArray ConvertToDoubleArray(const CharacterArray& A) {
    return convert<MutableDoubleArray>(A, [](char v) { return static_cast<double>(static_cast<signed char>(v)); });
}
DoubleArray ConvertToDoubleArray(const UCharArray& A) { return convert<MutableDoubleArray>(A, Cast<double>()); }

MutableIntArray ConvertToIntArray(const DoubleArray& A) {
    // Clamps without wrapping: 1e10 gives 2147483647, and -2.9 gives -2.
    return convert<MutableIntArray>(A, [](double v) { return QXClampToInt32(v); });
}
MutableIntArray ConvertToIntArray(const FloatArray& A) {
    return convert<MutableIntArray>(A, [](float v) { return QXClampToInt32(v); });
}
MutableIntArray ConvertToIntArray(const VQShortArray& A) { return convert<MutableIntArray>(A, Cast<int32_t>()); }
MutableIntArray ConvertToIntArray(const VQUShortArray& A) { return convert<MutableIntArray>(A, Cast<int32_t>()); }
MutableIntArray ConvertToIntArray(const CharacterArray& A) {
    return convert<MutableIntArray>(A, [](char v) { return static_cast<int32_t>(static_cast<signed char>(v)); });
}
MutableIntArray ConvertToIntArray(const UCharArray& A) { return convert<MutableIntArray>(A, Cast<int32_t>()); }

VQUShortArray ConvertToUShortArray(const DoubleArray& A) {
    // 70000.0 becomes 4464 (70000 - 65536), and -1.0 becomes 65535.
    return convert<VQMutableUShortArray>(A, Wrap<unsigned short>());
}
VQUShortArray ConvertToUShortArray(const FloatArray& A) {
    return convert<VQMutableUShortArray>(A, Wrap<unsigned short>());
}

UCharArray ConvertToUCharArray(const FloatArray& A) { return convert<MutableUCharArray>(A, Wrap<unsigned char>()); }

// 200.0 is stored as the byte 0xC8, which the widening conversions above read back as -56.
CharacterArray ConvertToCharacterArray(const DoubleArray& A) { return convert<MutableCharacterArray>(A, Wrap<char>()); }
CharacterArray ConvertToCharacterArray(const FloatArray& A) { return convert<MutableCharacterArray>(A, Wrap<char>()); }
CharacterArray ConvertToCharacterArray(const IntArray& A) { return convert<MutableCharacterArray>(A, Wrap<char>()); }
CharacterArray ConvertToCharacterArray(const VQShortArray& A) {
    return convert<MutableCharacterArray>(A, Wrap<char>());
}
CharacterArray ConvertToCharacterArray(const VQUShortArray& A) {
    return convert<MutableCharacterArray>(A, Wrap<char>());
}
