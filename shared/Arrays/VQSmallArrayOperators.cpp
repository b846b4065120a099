// Element-wise operators of the byte and 16-bit arrays; products and
// differences wrap around in the element type.
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/UCharArray/UCharArray.h"
#include "shared/Arrays/UShortArray/VQUShortArray.h"
#include "shared/Arrays/Storage/VQArrayKernels.h"
#include "shared/Support/Errors/VQErrorEntry.h"

using namespace vqarray;

namespace {

// Compares the dimensions, not the lengths: 2 x 3 and 3 x 2 arrays both hold 6 elements but do not
// match.
template <class Read>
bool sameShape(const Read& a, const Read& b) {
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o();
}

// Applies f to each pair of elements and puts the results in a new array, leaving both operands as
// they were. Mut comes first because it appears in no parameter and must be named by the caller;
// Read and F are deduced. Differing shapes are reported with text and give the empty array.
template <class Mut, class Read, class F>
Read combine(const Read& a, const Read& b, const char* text, F f) {
    if (!sameShape(a, b)) {
        VQPutErrorMessage(text);
        return Read();
    }
    Mut r(a.m(), a.n(), a.o());
    // Two empty arrays of equal shape pass the check above; the kernel is then skipped and no
    // error is reported.
    if (r.NotEmpty()) ElementWise(r.Pointer(), a.Pointer(), b.Pointer(), r.Length(), f);
    return r;
}

}  // namespace

// The product is formed in int and then cut to a char: 100 * 3 = 300 becomes 44.
CharacterArray operator*(const CharacterArray& a, const CharacterArray& b) {
    return combine<MutableCharacterArray>(a, b, "CharacterArray*CharacterArray: Arrays have to have the same size.",
                                          [](char x, char y) { return static_cast<char>(x * y); });
}

void operator*=(MutableCharacterArray& A, const CharacterArray& B) {
    // The type is spelled out because A and B have different handle types, from which Read could
    // not be deduced.
    if (!sameShape<CharacterArray>(A, B)) {
        VQPutErrorMessage("MutableCharacterArray*=CharacterArray: Arrays have to have the same size.");
        return;
    }
    char* p = A.Pointer();
    const char* q = B.Pointer();
    // Step i touches element i alone, so A *= A squares each element correctly.
    for (long i = 0, len = A.Length(); i < len; ++i) p[i] = static_cast<char>(p[i] * q[i]);
}

// 3 - 5 gives 254.
UCharArray operator-(const UCharArray& a, const UCharArray& b) {
    return combine<MutableUCharArray>(a, b, "UCharArray-UCharArray: Arrays have to have the same size.",
                                      [](unsigned char x, unsigned char y) { return static_cast<unsigned char>(x - y); });
}

VQUShortArray operator-(const VQUShortArray& a, const VQUShortArray& b) {
    return combine<VQMutableUShortArray>(
        a, b, "UShortArray-UShortArray: Arrays have to have the same size.",
        [](unsigned short x, unsigned short y) { return static_cast<unsigned short>(x - y); });
}
