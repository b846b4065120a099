// Element-wise arithmetic on double arrays. A temporary operand whose storage
// no other handle shares is not observable after the expression, so its
// storage receives the result: a*b+c allocates once and makes two passes.
// The operand handle gives its storage up (it is left empty, as a moved-from
// handle), so no handle ever sees an operand's values change.
#include <functional>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/Storage/VQArrayKernels.h"
#include "shared/Support/Errors/VQErrorEntry.h"

using namespace vqarray;

namespace {

// Stricter than the length test of the in-place operator+=: 2 x 6 and 3 x 4 do not match here. The
// result may end up in either operand's storage and keeps that shape, so the shapes must be equal.
bool sameShape(const DoubleArray& a, const DoubleArray& b) {
    return a.m() == b.m() && a.n() == b.n() && a.o() == b.o();
}

// The block of t may take the result only if no other handle can see it. Sole ownership alone does
// not settle that: in std::move(a) + a both parameters are the same handle, which is one owner,
// yet a is also the other operand.
bool canReuse(const DoubleArray& t, const DoubleArray& other) {
    return t.NotEmpty() && !t.SharesStorageWith(other) && t.IsSoleOwner();
}

// The result in the storage of the temporary t, which is left empty.
DoubleArray takeOver(DoubleArray& t) {
    // The order matters: result joins the record before t lets go of it, so the block survives and
    // result ends as its only owner. The next operator in a chain can then reuse it again.
    DoubleArray result = t;
    t = DoubleArray();
    return result;
}

// Tries a's block, then b's, then a new one. A non-null pointer marks an operand that came in as a
// temporary; named operands come with null and are not written. The shape test runs before any
// write, so a mismatch leaves both operands as they were.
template <class F>
DoubleArray combine(const DoubleArray& a, const DoubleArray& b, const char* text, F f, DoubleArray* aTemporary,
                    DoubleArray* bTemporary) {
    if (!sameShape(a, b)) {
        VQPutErrorMessage(text);
        return DoubleArray();
    }
    long len = a.Length();
    // Two empty arrays of equal shape give the empty array without a message.
    if (len == 0) return DoubleArray();
    if (aTemporary && canReuse(a, b)) {
        // a is const here, but aTemporary points to the same object, which the caller has given
        // up; that is what permits the writable access.
        InPlaceLeft(VQArrayInternals::Writable(a), b.Pointer(), len, f);
        return takeOver(*aTemporary);
    }
    if (bTemporary && canReuse(b, a)) {
        // The result goes into b's block while a stays the left operand, which matters for - and
        // /: 7 - 2 must leave 5, not -5.
        InPlaceRight(a.Pointer(), VQArrayInternals::Writable(b), len, f);
        return takeOver(*bTemporary);
    }
    MutableDoubleArray r(a.m(), a.n(), a.o());
    // len is above 0 here, so an empty r means the new array did not get its storage.
    if (r.IsEmpty()) return r;
    ElementWise(r.Pointer(), a.Pointer(), b.Pointer(), len, f);
    return r;
}

template <class F>
DoubleArray map(const DoubleArray& A, F f, DoubleArray* temporary) {
    long len = A.Length();
    if (len == 0) return DoubleArray();
    // With a single operand, sole ownership is enough, and the sharing test of canReuse is not
    // needed.
    if (temporary && A.IsSoleOwner()) {
        double* p = VQArrayInternals::Writable(A);
        Map(p, p, len, f);
        return takeOver(*temporary);
    }
    MutableDoubleArray r(A.m(), A.n(), A.o());
    if (r.IsEmpty()) return r;
    Map(r.Pointer(), A.Pointer(), len, f);
    return r;
}

const char* const kAdd = "DoubleArray+DoubleArray: Arrays have to have the same size.";
const char* const kSub = "DoubleArray-DoubleArray: Arrays have to have the same size.";
const char* const kMul = "DoubleArray*DoubleArray: Arrays have to have the same size.";
const char* const kDiv = "DoubleArray/DoubleArray: Arrays have to have the same size.";

}  // namespace

// Four overloads per operator, so that an address is passed on exactly for the operands bound as
// temporaries. Without the last one, a call with two temporaries would be ambiguous between the
// two middle ones.
#define VQ_ARRAY_ARRAY(OP, TEXT, FN)                                                                  \
    DoubleArray operator OP(const DoubleArray& a, const DoubleArray& b) {                             \
        return combine(a, b, TEXT, FN(), nullptr, nullptr);                                           \
    }                                                                                                 \
    DoubleArray operator OP(DoubleArray&& a, const DoubleArray& b) {                                  \
        return combine(a, b, TEXT, FN(), &a, nullptr);                                                \
    }                                                                                                 \
    DoubleArray operator OP(const DoubleArray& a, DoubleArray&& b) {                                  \
        return combine(a, b, TEXT, FN(), nullptr, &b);                                                \
    }                                                                                                 \
    DoubleArray operator OP(DoubleArray&& a, DoubleArray&& b) { return combine(a, b, TEXT, FN(), &a, &b); }

VQ_ARRAY_ARRAY(+, kAdd, std::plus<double>)
VQ_ARRAY_ARRAY(-, kSub, std::minus<double>)
VQ_ARRAY_ARRAY(*, kMul, std::multiplies<double>)
VQ_ARRAY_ARRAY(/, kDiv, std::divides<double>)
#undef VQ_ARRAY_ARRAY

DoubleArray operator+(double s, const DoubleArray& A) { return map(A, [s](double x) { return s + x; }, nullptr); }
DoubleArray operator-(double s, const DoubleArray& A) { return map(A, [s](double x) { return s - x; }, nullptr); }
DoubleArray operator*(double s, const DoubleArray& A) { return map(A, [s](double x) { return s * x; }, nullptr); }
DoubleArray operator/(double s, const DoubleArray& A) { return map(A, [s](double x) { return s / x; }, nullptr); }
DoubleArray operator+(const DoubleArray& A, double s) { return s + A; }
// Subtracting s equals adding -s: 5 - 2 is computed as -2 + 5. Inside this function A is a named
// const reference, so the call goes to the overload that makes a new array.
DoubleArray operator-(const DoubleArray& A, double s) { return (-s) + A; }
DoubleArray operator*(const DoubleArray& A, double s) { return s * A; }
DoubleArray operator/(const DoubleArray& A, double s) { return map(A, [s](double x) { return x / s; }, nullptr); }

// Within the body A is an lvalue again, so its address has to be passed explicitly to let map
// reuse the storage.
DoubleArray operator+(double s, DoubleArray&& A) { return map(A, [s](double x) { return s + x; }, &A); }
DoubleArray operator-(double s, DoubleArray&& A) { return map(A, [s](double x) { return s - x; }, &A); }
DoubleArray operator*(double s, DoubleArray&& A) { return map(A, [s](double x) { return s * x; }, &A); }
DoubleArray operator/(double s, DoubleArray&& A) { return map(A, [s](double x) { return s / x; }, &A); }
DoubleArray operator+(DoubleArray&& A, double s) { return map(A, [s](double x) { return s + x; }, &A); }
// Negates s once in the capture and adds it, the same arithmetic as the const version, so both
// give equal results.
DoubleArray operator-(DoubleArray&& A, double s) { return map(A, [t = -s](double x) { return t + x; }, &A); }
DoubleArray operator*(DoubleArray&& A, double s) { return map(A, [s](double x) { return s * x; }, &A); }
DoubleArray operator/(DoubleArray&& A, double s) { return map(A, [s](double x) { return x / s; }, &A); }
