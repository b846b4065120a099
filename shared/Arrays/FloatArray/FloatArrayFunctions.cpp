/*
 * Builds new float arrays from old ones, finds the range of values, and writes and reads arrays as
 * text. Block, stride and resize functions hand over to shared templates, adding the array types
 * and the error texts; the weighted sums and differences check sizes here and then run over the
 * flat storage. For text, the two print functions share printValues, and the two readers share
 * readArray, which takes the stream word by word. Reading therefore depends on the order header
 * first, then values, and not on line breaks.
 */
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <string>

#include "shared/Arrays/IntArray/VQNonFiniteIndexTemplates.h"
#include "shared/Arrays/Storage/VQArrayFunctionTemplates.h"

using namespace vqarray;

namespace {
// Also passed by the region functions as the text for a bad stride or range, so one message covers
// the 2D, 3D and strided forms.
const char* const kOffsets = "Region of float array, incorrect offsets.";
using R = FloatArray;
using M = MutableFloatArray;
}  // namespace

MutableFloatArray Region(const FloatArray& A, long i0, long i1, long j0, long j1) {
    return RegionTemplate<M, M>(A, i0, i1, j0, j1, kOffsets);
}
MutableFloatArray Region(const FloatArray& A, long i0, long i1, long j0, long j1, long k0, long k1) {
    return Region3DTemplate<M, M>(A, i0, i1, j0, j1, k0, k1, kOffsets);
}
// The result is the read-only type because it may share A's storage; a mutable handle would let
// the caller change A through it.
FloatArray RegionOfIndices(const FloatArray& A, long first, long step, long last) {
    return RegionOfIndicesFlatTemplate<R, M>(A, first, step, last, kOffsets);
}
FloatArray RegionOfIndices(const FloatArray& A, long i0, long si, long i1, long j0, long sj, long j1) {
    return RegionOfIndices2DTemplate<R, M>(A, i0, si, i1, j0, sj, j1, kOffsets, kOffsets);
}
FloatArray RegionOfIndices(const FloatArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk,
                           long k1) {
    return RegionOfIndices3DTemplate<R, M>(A, i0, si, i1, j0, sj, j1, k0, sk, k1, kOffsets, kOffsets);
}
// Takes a start and a step but no end, in contrast to RegionOfIndices.
FloatArray Sparsify(const FloatArray& A, long first, long step) { return SparsifyFlatTemplate<R, M>(A, first, step); }
FloatArray Sparsify(const FloatArray& A, long i0, long si, long j0, long sj) {
    return Sparsify2DTemplate<R, M>(A, i0, si, j0, sj);
}
FloatArray Sparsify(const FloatArray& A, long i0, long si, long j0, long sj, long k0, long sk) {
    return Sparsify3DTemplate<R, M>(A, i0, si, j0, sj, k0, sk);
}

IntArray NonNanAndInf(const FloatArray& A) { return NonNanAndInfTemplate(A); }
IntArray NaNAndInfNumbers(const FloatArray& A) { return NaNAndInfNumbersTemplate(A); }

MutableFloatArray ScaleAndShift(const FloatArray& A, float scale, float shift) {
    return ScaleAndShiftTemplate<M, M>(A, scale, shift);
}
MutableFloatArray ExtractColumns(const FloatArray& A, long count) {
    return ExtractColumnsCountTemplate<M, M>(A, count, "ExtractColumns: Can only extract columns from a 2D array. (float)",
                                             "ExtractColumns: Asking for too many columns.  Returning empty. (float)");
}
MutableFloatArray CropLength(const FloatArray& A, long length) {
    return CropLengthTemplate<M, M>(A, length, "CropLength(FloatArray,len): len>length of array.",
                                    "CropLength(FloatArray,len): len<0.");
}
MutableFloatArray Transpose(const FloatArray& A) { return TransposeTemplate<M, M>(A); }
MutableFloatArray Reshape(const FloatArray& A, long m, long n, long o) {
    return ReshapeTemplate<M, M>(A, m, n, o, "Reshape(Array) : Invalid size");
}
MutableFloatArray IncreaseSize(const FloatArray& A, long length) { return IncreaseSizeTemplate<M, M>(A, length); }
MutableFloatArray TruncateSize(const FloatArray& A, long length) {
    return TruncateSizeTemplate<M, M>(A, length, TruncateTexts::FloatFew);
}

// The limits start inverted so that the first finite value replaces both. For {2, NaN, -1,
// +infinity} the result is min -1, max 2 and infiniteSeen true.
void ComputeValueRange(const FloatArray& A, float& min, float& max, bool& infiniteSeen) {
    min = std::numeric_limits<float>::infinity();
    max = -std::numeric_limits<float>::infinity();
    infiniteSeen = false;
    const float* p = A.Pointer();
    for (long i = 0, len = A.Length(); i < len; ++i) {
        float v = p[i];
        if (std::isnan(v)) continue;
        // Infinities must leave the loop before the comparisons, or one of them would become a
        // limit and hide the finite range.
        if (std::isinf(v)) {
            infiniteSeen = true;
            continue;
        }
        // Two separate tests, not an else: the first finite value has to set both min and max, as
        // {5} must give 5 and 5.
        if (v < min) min = v;
        if (v > max) max = v;
    }
}

namespace {
// Only the first dimensions are compared; a later array that agrees there
// but is shorter is incompatible too, so that it is never read past its end.
bool compatible(const FloatArray& A, std::initializer_list<const FloatArray*> others) {
    // With A of 2 x 3, a B of 2 x 4 passes and its first 6 values are used, while a B of 3 x 2 is
    // refused for its first dimension although the lengths agree.
    for (const FloatArray* B : others)
        if (B->m() != A.m() || B->Length() < A.Length()) return false;
    return true;
}
}  // namespace

// Pairs the values by flat index and gives the result A's shape, whatever the second and third
// dimensions of B are.
MutableFloatArray CombineTwoArrays(const FloatArray& A, double a, const FloatArray& B, double b) {
    if (!compatible(A, {&B})) {
        VQPutErrorMessage("CombineTwoArrays(FloatArrays): Incompatible array sizes");
        return MutableFloatArray();
    }
    MutableFloatArray r(A.m(), A.n(), A.o());
    float* out = r.Pointer();
    const float *pa = A.Pointer(), *pb = B.Pointer();
    // The factors are double, so products and sum are formed in double and rounded to float once,
    // at the end.
    for (long i = 0, len = r.Length(); i < len; ++i) out[i] = static_cast<float>(pa[i] * a + pb[i] * b);
    return r;
}

MutableFloatArray CombineFourArrays(const FloatArray& A, double a, const FloatArray& B, double b, const FloatArray& C,
                                    double c, const FloatArray& D, double d) {
    if (!compatible(A, {&B, &C, &D})) {
        VQPutErrorMessage("CombineFourArrays(FloatArrays): Incompatible array sizes");
        return MutableFloatArray();
    }
    MutableFloatArray r(A.m(), A.n(), A.o());
    float* out = r.Pointer();
    const float *pa = A.Pointer(), *pb = B.Pointer(), *pc = C.Pointer(), *pd = D.Pointer();
    // Terms are added from left to right. Another grouping could change the last digits of a
    // result.
    for (long i = 0, len = r.Length(); i < len; ++i)
        out[i] = static_cast<float>(((pa[i] * a + pb[i] * b) + pc[i] * c) + pd[i] * d);
    return r;
}

MutableFloatArray operator-(const FloatArray& A, float s) {
    MutableFloatArray r(A.m(), A.n(), A.o());
    Map(r.Pointer(), A.Pointer(), r.Length(), [s](float x) { return x - s; });
    return r;
}

MutableFloatArray operator-(float s, const FloatArray& A) {
    MutableFloatArray r(A.m(), A.n(), A.o());
    Map(r.Pointer(), A.Pointer(), r.Length(), [s](float x) { return s - x; });
    return r;
}

// Stricter than the Combine functions: all three dimensions must agree, so no value is paired with
// one at another position. Two empty arrays of the same shape give an empty result without a
// report.
MutableFloatArray operator-(const FloatArray& A, const FloatArray& B) {
    if (A.m() != B.m() || A.n() != B.n() || A.o() != B.o()) {
        VQPutErrorMessage("FloatArray-FloatArray: Arrays have to have the same size.");
        return MutableFloatArray();
    }
    MutableFloatArray r(A.m(), A.n(), A.o());
    if (r.NotEmpty()) ElementWise(r.Pointer(), A.Pointer(), B.Pointer(), r.Length(), std::minus<float>());
    return r;
}

// ---- Text form ------------------------------------------------------------------

namespace {

// Nine significant digits are enough to get the same float back on reading; 0.1f is written as
// 0.100000001.
void printValues(const float* p, long count, FILE* file) {
    char text[64];
    for (long i = 0; i < count; ++i) {
        // The limit keeps one byte back for the line break added below. to_chars writes no
        // terminating zero, so the length comes from res.ptr. Nine digits with sign and exponent
        // stay far below 64 characters, so it cannot run out of room.
        auto res = std::to_chars(text, text + sizeof text - 1, p[i], std::chars_format::general, 9);
        *res.ptr++ = '\n';
        std::fwrite(text, 1, static_cast<size_t>(res.ptr - text), file);
    }
}

// The next white-space separated word of the stream, or "" at its end.
std::string nextWord(FILE* file) {
    std::string word;
    // An int, since fgetc has to return EOF as a value distinct from every character.
    int c;
    while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
    }
    // Starts with the character that ended the skipping loop, already the first of the word. The
    // white space after the word is consumed too, so the next call begins behind it.
    while (c != EOF && !std::isspace(c)) {
        word.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return word;
}

// A word that does not start with a number, or one too large for long, gives 0, which readArray
// refuses as a size. Text after the digits is ignored: "12x" reads as 12.
long readInteger(FILE* file) {
    std::string w = nextWord(file);
    long v = 0;
    auto res = std::from_chars(w.data(), w.data() + w.size(), v);
    return res.ec == std::errc() ? v : 0;
}

float readFloat(FILE* file) {
    std::string w = nextWord(file);
    const char* begin = w.data();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
    if (!w.empty() && w[0] == '+') ++begin;
    // Stays 0 when the word is empty, is not a number or lies outside the float range, because
    // from_chars then leaves v untouched.
    float v = 0;
    std::from_chars(begin, w.data() + w.size(), v);
    return v;
}

// out is assigned only after the values have been read, so a refused header leaves the caller's
// array as it was. The stream has moved on in either case.
bool readArray(FILE* file, MutableFloatArray& out, bool threeD) {
    if (!file) return false;
    // The declarations run from left to right, so the sizes are taken in header order m, n, o. In
    // the 2D form no third word is read, as it would be the first value.
    long m = readInteger(file), n = readInteger(file), o = threeD ? readInteger(file) : 1;
    // Sizes must lie between 1 and 2147483647. A header containing a 0 is refused, so the text of
    // an empty array cannot be read back.
    if (m <= 0 || n <= 0 || o <= 0 || m > INT32_MAX || n > INT32_MAX || o > INT32_MAX) {
        VQPutErrorMessage("Internal error when reading a 3D mesh from a text file.");
        return false;
    }
    MutableFloatArray r(m, n, o);
    for (long i = 0; i < r.Length(); ++i) r.Pointer()[i] = readFloat(file);
    out = r;
    return true;
}

}  // namespace

void Print2DArrayIntoFile(const FloatArray& A, FILE* file) {
    if (!file) return;
    std::fprintf(file, "%ld %ld\n", A.m(), A.n());
    // Counts m * n and not Length(), so for a 3D array just the first slice is written, in
    // agreement with the two sizes in the header.
    printValues(A.Pointer(), A.m() * A.n(), file);
}

void Print3DArrayIntoFile(const FloatArray& A, FILE* file) {
    if (!file) return;
    std::fprintf(file, "%ld %ld %ld\n", A.m(), A.n(), A.o());
    printValues(A.Pointer(), A.Length(), file);
}

bool Read2DArrayFromFile(FILE* file, MutableFloatArray& out) { return readArray(file, out, false); }
bool Read3DArrayFromFile(FILE* file, MutableFloatArray& out) { return readArray(file, out, true); }
