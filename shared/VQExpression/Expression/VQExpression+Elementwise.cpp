// Element-wise expressions and their evaluation over pieces of the array
// arguments, for callers that split long evaluations themselves (over
// processors, or into pieces that stay in the cache).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Support/QXParallelChunks.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionBlockProgram.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/VQExpression/Handlers/VQExprArray.h"

namespace {

// Operators work entry by entry (a number stands for every entry), and so do
// the built-in functions of one argument that an array answers; lists
// (functions of several arguments), user functions, subscripts and
// callbacks may combine entries and are not element-wise.
bool isElementwiseNode(const VQExpressionManipulation& node) {
    switch (node.expType()) {
        case VQExpressionManipulation::kConstant: return true;
        case VQExpressionManipulation::kValue: {
            const auto* value = dynamic_cast<const VQExpressionValue*>(&node);
            return value && value->value().isNumber();
        }
        case VQExpressionManipulation::kBinaryOperator: {
            const auto* op = dynamic_cast<const VQExpressionBinaryOperator*>(&node);
            if (!op) return false;
            for (const VQNodePtr& operand : op->operands())
                if (!operand || !isElementwiseNode(*operand)) return false;
            return true;
        }
        case VQExpressionManipulation::kFunction: {
            const auto* f = dynamic_cast<const VQExpressionFunction*>(&node);
            return f && f->functionType() == VQExpressionFunction::kBuiltIn && f->argument() &&
                   f->argument()->expType() != VQExpressionManipulation::kList && isElementwiseNode(*f->argument());
        }
        default: return false;
    }
}

template <class T>
VQExprValue viewOf(const VQExprArrayRef<T>& array, int64_t from, int64_t to) {
    if (!array || array->length() < to) return {};
    return VQExprValue(VQExprArray<T>::createWithConstData(array->constPointer() + from, to - from, 1, 1, nullptr));
}

// Long element-wise evaluations run in pieces of this many entries, whose
// temporaries stay in the processor's cache, a worker for at least
// kPiecesPerWorker of them; arrays shorter than kRowsForPieces are
// evaluated whole. The workers take runs of kPiecesPerRun pieces in turn
// rather than a fixed share each, so that a worker the rest of the machine
// slows down leaves more runs to the others; a run's results fill one huge
// page of the result (a large result starts on one), so that no two
// workers fault in the same page at once.
constexpr int64_t kPieceRows = 1 << 13;
constexpr int64_t kPiecesPerWorker = 16;
constexpr int64_t kRowsForPieces = 1 << 18;
constexpr int64_t kPiecesPerRun = (int64_t(2) << 20) / (kPieceRows * int64_t(sizeof(double)));

// The shape shared by the double arrays among the arguments; none when an
// argument is neither a number nor a double array, or two arrays differ in
// shape (an evaluation of mixed shapes is left whole).
struct PieceShape {
    int64_t m = 0, n = 0, o = 0;
    int64_t length() const { return m * n * o; }
};
std::optional<PieceShape> sharedShape(const VQArgumentMap& arguments) {
    std::optional<PieceShape> shape;
    for (const auto& [name, value] : arguments) {
        if (value.isNumber()) continue;
        if (!value.isDoubleArray() || !value.doubleArray()) return std::nullopt;
        const VQExprDoubleArray& a = *value.doubleArray();
        if (shape && !a.sameShape(shape->m, shape->n, shape->o)) return std::nullopt;
        shape = PieceShape{a.m(), a.n(), a.o()};
    }
    return shape;
}

// Copies a finished piece into the result with stores that go to memory
// without reading the result's lines into the cache first: the result is
// written once and not read back during the evaluation, so a plain copy
// would read every line of it from memory only to overwrite it. The
// caller's thread ends its stores with storesDone() before it reports.
void copyToResult(double* to, const double* from, int64_t count) {
#if defined(__SSE2__)
    if ((reinterpret_cast<uintptr_t>(to) & 15) == 0) {
        int64_t i = 0;
        for (; i + 2 <= count; i += 2) _mm_stream_pd(to + i, _mm_loadu_pd(from + i));
        if (i < count) to[i] = from[i];
        return;
    }
#endif
    std::memcpy(to, from, static_cast<size_t>(count) * sizeof(double));
}

void storesDone() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

bool VQExpression::evaluateInPieces(const VQArgumentMap& arguments, VQExprValue& result) const {
    // A name or a number alone is answered as it is, without a copy.
    if (!theEntry_ || theEntry_->expType() == VQExpressionManipulation::kConstant ||
        theEntry_->expType() == VQExpressionManipulation::kValue)
        return false;
    const std::optional<PieceShape> shape = sharedShape(arguments);
    if (!shape || shape->length() < kRowsForPieces || !isElementwise()) return false;
    const int64_t length = shape->length();
    VQExprDoubleArrayRef out = VQExprDoubleArray::createArrayOfSize(shape->m, shape->n, shape->o);
    if (!out || out->length() != length) return false;
    double* target = out->mutablePointer();
    // Each piece is evaluated on its own, over views of the arguments; a
    // piece that does not answer a double array of its length (a complex
    // value, a number, a failure) sends the whole evaluation back to the
    // evaluation in one go, which decides what that gives. Which worker
    // computes a piece does not change its values.
    const int64_t pieces = (length + kPieceRows - 1) / kPieceRows;
    const int64_t runs = (pieces + kPiecesPerRun - 1) / kPiecesPerRun;
    const int workers = QXChunkCountFor(pieces, kPiecesPerWorker);
    std::atomic<int64_t> nextRun{0};
    std::atomic<bool> failed{false};
    // A tree of the operations and functions the block steps take is
    // evaluated by them, each piece read and written once; the others node
    // by node over the piece.
    const std::unique_ptr<VQExpressionBlockProgram> program =
        VQExpressionBlockProgram::compile(*theEntry_, arguments, length);
    QXRunChunks(workers, workers, [&](int64_t, int64_t, int) {
        // Every piece makes temporaries of the same sizes.
        const VQExprBlockReuse reuse;
        struct Fence {
            ~Fence() { storesDone(); }
        } fence;
        std::vector<double> scratch(program ? static_cast<size_t>(program->scratchSize()) : 0);
        for (int64_t run = nextRun.fetch_add(1, std::memory_order_relaxed); run < runs;
             run = nextRun.fetch_add(1, std::memory_order_relaxed)) {
            const int64_t last = std::min(pieces, (run + 1) * kPiecesPerRun);
            if (program) {
                const int64_t from = run * kPiecesPerRun * kPieceRows, to = std::min(length, last * kPieceRows);
                program->run(from, to, target + from, scratch.data(), copyToResult);
                continue;
            }
            for (int64_t p = run * kPiecesPerRun; p < last; ++p) {
                if (failed.load(std::memory_order_relaxed)) return;
                const int64_t from = p * kPieceRows, to = std::min(length, from + kPieceRows);
                const VQExprValue piece = evaluateWithArgumentsFromTo(arguments, from, to);
                if (!piece.isDoubleArray() || !piece.doubleArray() || piece.doubleArray()->length() != to - from) {
                    failed.store(true, std::memory_order_relaxed);
                    return;
                }
                copyToResult(target + from, piece.doubleArray()->constPointer(), to - from);
            }
        }
    });
    if (failed.load()) return false;
    result = VQExprValue(std::move(out));
    return true;
}

bool VQExpression::isElementwise() const { return theEntry_ && isElementwiseNode(*theEntry_); }

VQExprValue VQExpression::evaluateWithArgumentsFromTo(const VQArgumentMap& arguments, int64_t from,
                                                      int64_t to) const {
    if (!theEntry_ || from < 0 || to <= from) return {};
    VQArgumentMap pieces;
    for (const auto& [name, value] : arguments) {
        VQExprValue piece;
        if (value.isNumber())
            piece = value;
        else if (value.isDoubleArray())
            piece = viewOf(value.doubleArray(), from, to);
        else if (value.isFloatArray())
            piece = viewOf(value.floatArray(), from, to);
        if (piece.isNone()) return {};
        pieces.emplace_hint(pieces.end(), name, std::move(piece));
    }
    // The views point into the arguments, which the caller holds until the
    // evaluation returns.
    const VQExpressionArgument context(std::move(pieces), nullptr);
    return theEntry_->evaluateExpression(context, nullptr);
}
