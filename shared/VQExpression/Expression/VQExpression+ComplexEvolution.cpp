// Evaluating over very long arrays piece by piece, so that intermediate
// results stay one chunk long: scalar arguments are substituted and folded
// once, array arguments are cut into chunks, and the pieces of the result
// are copied into one result array.
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

namespace {

// The value must hold an array: whatever is not a double array is read as a float array, so
// callers settle that first.
int64_t arrayLength(const VQExprValue& v) {
    return v.isDoubleArray() ? v.doubleArray()->length() : v.floatArray()->length();
}

// The range is half open: with a chunk size of 3 the calls ask for 0 to 3, then 3 to 6, so
// neighbouring chunks share a bound but no entry.
VQExprValue chunkOf(const VQExprValue& v, int64_t from, int64_t to) {
    if (v.isDoubleArray()) return VQExprValue(v.doubleArray()->numbersFromTo(from, to));
    return VQExprValue(v.floatArray()->numbersFromTo(from, to));
}

struct Shape {
    int64_t m = 0, n = 1, o = 1;
};

// A result array of the piece's class and the arguments' shape.
VQExprValue newResultLike(const VQExprValue& piece, const Shape& shape) {
    VQExprValue r;
    if (piece.isDoubleArray())
        r = VQExprValue(VQExprDoubleArray::createArrayOfSize(shape.m, shape.n, shape.o));
    else
        r = VQExprValue(VQExprFloatArray::createArrayOfSize(shape.m, shape.n, shape.o));
    // A failed or empty allocation becomes no value, which makes the caller give up before it
    // copies anything.
    if (r.isNone() || arrayLength(r) == 0) return {};
    return r;
}

// The result is const here, yet the array it refers to is written in place. A piece of another
// class than the result gives false, and the evaluation then ends without a value, so the class
// found in the first chunk has to hold for the later ones.
bool copyPiece(const VQExprValue& result, const VQExprValue& piece, int64_t from, int64_t to) {
    if (result.isDoubleArray() && piece.isDoubleArray())
        return result.doubleArray()->copyFromArrayIntoRangeFromTo(*piece.doubleArray(), from, to);
    if (result.isFloatArray() && piece.isFloatArray())
        return result.floatArray()->copyFromArrayIntoRangeFromTo(*piece.floatArray(), from, to);
    return false;
}

}  // namespace

VQExprValue VQExpression::evaluateWithArgumentsMaximumArrayLengthProgress(const VQArgumentMap& arguments,
                                                                      int32_t maximum,
                                                                      const VQProgressCPP& progress) const {
    if (!theEntry_) return {};
    if (arguments.empty()) return evaluateWithArguments(arguments);
    // The length is divided by this below, so zero or a negative number has to go.
    if (maximum < 1) maximum = 1;

    VQArgumentMap arrays;
    ReplacementMap scalars;
    int64_t length = -1;
    Shape shape;
    for (const auto& [name, value] : arguments) {
        if (value.isArray()) {
            const int64_t l = arrayLength(value);
            // One set of chunk bounds serves every array, so their total lengths must agree.
            if (length >= 0 && l != length) return {};
            length = l;
            if (value.isDoubleArray())
                shape = {value.doubleArray()->m(), value.doubleArray()->n(), value.doubleArray()->o()};
            else
                shape = {value.floatArray()->m(), value.floatArray()->n(), value.floatArray()->o()};
            arrays.emplace(name, value);
        } else if (value.isNumber()) {
            Replacement r;
            r.number = value.doubleValue();
            scalars.emplace(name, r);
        }
    }
    // After this the scalar names are gone from the tree, which is why the chunks below are
    // evaluated with the arrays alone.
    Ptr folded = scalars.empty() ? self() : insertValues(scalars);
    if (folded) folded = folded->simplify();
    if (!folded) return {};

    const int64_t L = length < 0 ? 0 : length;
    // The division rounds down, so a chunk may be longer than maximum, though less than twice as
    // long. Length 11 with maximum 3 gives k = 3, size = 3 and a fourth chunk for the last 2
    // entries; length 7 with maximum 4 gives k = 1 and size = 7, which is evaluated whole.
    int64_t k = L / maximum;
    if (k == 0) k = 1;
    const int64_t size = L / k;
    if (arrays.empty() || size >= L) return folded->evaluateWithArguments(arguments);

    const int64_t chunks = k + (k * size < L ? 1 : 0);
    VQExprValue result;
    for (int64_t i = 0; i < chunks; ++i) {
        // An abort is noticed between chunks, and the partly filled result is dropped.
        if (progress.UserHasAborted()) return {};
        progress.UpdatePercentage(static_cast<float>(i) / static_cast<float>(chunks));
        const int64_t from = i * size;
        const int64_t to = std::min((i + 1) * size, L);
        VQArgumentMap pieces;
        for (const auto& [name, value] : arrays) pieces.emplace(name, chunkOf(value, from, to));
        VQExprValue piece = folded->evaluateWithArguments(pieces);
        if (piece.isNone()) return {};
        if (piece.isNumber()) return piece;
        if (piece.isArray()) {
            // The class of the result is known once the first piece exists, so allocation waits
            // until then.
            if (i == 0) result = newResultLike(piece, shape);
            if (result.isNone() || !copyPiece(result, piece, from, to)) return {};
            continue;
        }
        if (!piece.isList()) return {};
        const auto& entries = piece.list()->expressionOutput();
        if (i == 0) {
            std::vector<VQExprValue> made;
            for (const VQExprValue& e : entries) {
                if (e.isNumber()) {
                    made.push_back(e);
                    continue;
                }
                if (!e.isArray()) return {};
                VQExprValue r = newResultLike(e, shape);
                if (r.isNone()) return {};
                made.push_back(std::move(r));
            }
            result = VQExprValue(VQExpressionListOutput::createFromList(std::move(made)));
        }
        if (!result.isList()) return {};
        const auto& targets = result.list()->expressionOutput();
        if (targets.size() != entries.size()) return {};
        for (size_t j = 0; j < entries.size(); ++j) {
            // Number entries were taken over from the first piece and have no range to fill.
            if (entries[j].isNumber() || targets[j].isNumber()) continue;
            if (!copyPiece(targets[j], entries[j], from, to)) return {};
        }
    }
    return result;
}
