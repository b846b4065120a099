/*
 * Copies whole element blocks between the two array families and reverses element bytes in place.
 * The public overloads only choose the element type; toQX and toVQ build a target with the
 * source's m, n and o and fill it with one memcpy.
 */
#include "shared/Arrays/ConvertToQX.h"

#include <cstring>

#include "core/DataFile/QXSwapBytes.h"

namespace {

template <class T, class VQ>
QXArray<T> toQX(const VQ& A) {
    QXMutableArray<T> Q(A.m(), A.n(), A.o());
    // A target that did not get the source's length is returned without copying, so memcpy never
    // runs past its block.
    if (Q.Length() == A.Length() && Q.NotEmpty()) std::memcpy(Q.MutableData(), A.Pointer(), sizeof(T) * Q.Length());
    return Q;
}

template <class T, class VQMutable>
VQMutable toVQ(const QXArray<T>& Q) {
    if (Q.IsEmpty()) return VQMutable();
    VQMutable A(Q.m(), Q.n(), Q.o());
    if (A.Length() == Q.Length()) std::memcpy(A.Pointer(), Q.Data(), sizeof(T) * Q.Length());
    return A;
}

}  // namespace

QXDoubleArray ConvertToQX(const DoubleArray& A) {
    return toQX<double>(A);
}
DoubleArray ConvertToVQ(const QXDoubleArray& Q) {
    return toVQ<double, MutableDoubleArray>(Q);
}
QXIntArray ConvertToQX(const IntArray& A) {
    return toQX<int32_t>(A);
}
IntArray ConvertToVQ(const QXIntArray& Q) {
    return toVQ<int32_t, MutableIntArray>(Q);
}
QXFloatArray ConvertToQX(const FloatArray& A) {
    return toQX<float>(A);
}
FloatArray ConvertToVQ(const QXFloatArray& Q) {
    return toVQ<float, MutableFloatArray>(Q);
}
QXCharArray ConvertToQX(const CharacterArray& A) {
    return toQX<char>(A);
}
CharacterArray ConvertToVQ(const QXCharArray& Q) {
    return toVQ<char, MutableCharacterArray>(Q);
}

void SwapEndian(MutableDoubleArray& A) {
    // Widened before multiplying, so the byte count cannot overflow a 32-bit long; 3 doubles give
    // 24.
    QXSwap8Bytes(A.Pointer(), int64_t(A.Length()) * 8);
}
void SwapEndian(MutableIntArray& A) {
    QXSwap4Bytes(A.Pointer(), int64_t(A.Length()) * 4);
}
void SwapEndian(MutableFloatArray& A) {
    QXSwap4Bytes(A.Pointer(), int64_t(A.Length()) * 4);
}
