/*
 * Compiles an expression tree into a flat list of array steps, then replays that list over blocks
 * of rows. The compiler recurses through the tree and hands back an operand for each node it
 * takes: a folded number, a pointer into an argument array, or the slot a step writes. A node it
 * cannot express yields nothing, which passes up through its callers until compile returns null. A
 * run performs the steps in the order they were emitted; the slots hold just the current block, so
 * the program is only read while the caller's scratch changes.
 */
#include "shared/VQExpression/Expression/VQExpressionBlockProgram.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionConstant.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/VQExpression/Handlers/VQExprArrayTemplates.h"
#include "shared/VQExpression/Handlers/VQExprKernels.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

namespace {
using BlockProgram = VQExpressionBlockProgram;
using BlockOperand = VQExpressionBlockProgram::Operand;
using BlockStep = VQExpressionBlockProgram::Step;
}  // namespace

// Walks the tree once, in the order its evaluation takes, giving each node
// that makes an array a step and a temporary; a temporary is taken again
// once the step that reads it is written down.
struct VQExpressionBlockCompiler {
    BlockProgram& program;
    const VQExpressionArgument context;
    int64_t length;
    // Slots whose value has already been read. Each operand is consumed by one step, so a slot
    // number is never in here twice.
    std::vector<int> free;

    static BlockOperand number(double v) { return BlockOperand{BlockOperand::kNumber, v, nullptr, -1}; }

    int takeSlot() {
        // slots_ grows only when nothing is free, so it ends as the largest number of temporaries
        // alive at once. (x + y) * (x - y) puts the sum in slot 0 and the difference in slot 1;
        // the product reuses slot 1, and scratchSize() is 2 * 256 = 512.
        if (free.empty()) return program.slots_++;
        const int slot = free.back();
        free.pop_back();
        return slot;
    }
    void release(const BlockOperand& o) {
        if (o.kind == BlockOperand::kSlot) free.push_back(o.slot);
    }
    BlockOperand emit(BlockStep step) {
        // Releasing the operands before taking the output lets a step write over its own input:
        // for arrays, a + b - c + d stays in slot 0 throughout. Every kernel used by a step must
        // therefore accept an output equal to an input.
        release(step.a);
        release(step.b);
        step.out = takeSlot();
        program.steps_.push_back(step);
        return BlockOperand{BlockOperand::kSlot, 0, nullptr, step.out};
    }

    std::optional<BlockOperand> node(const VQExpressionManipulation& n) {
        switch (n.expType()) {
            case VQExpressionManipulation::kValue: {
                const VQExprValue& v = static_cast<const VQExpressionValue&>(n).value();
                if (!v.isNumber()) return std::nullopt;
                return number(v.doubleValue());
            }
            case VQExpressionManipulation::kConstant: {
                const VQExprValue v = context.argumentByName(static_cast<const VQExpressionConstant&>(n).constantName());
                // A number argument is baked into the steps, so a program holds only for the
                // arguments it was compiled with.
                if (v.isNumber()) return number(v.doubleValue());
                if (!v.isDoubleArray() || !v.doubleArray() || v.doubleArray()->length() < length) return std::nullopt;
                // The operand keeps a bare pointer and no hold on the array, which must stay alive
                // and in place until the last run.
                return BlockOperand{BlockOperand::kArgument, 0, v.doubleArray()->constPointer(), -1};
            }
            case VQExpressionManipulation::kFunction: return function(static_cast<const VQExpressionFunction&>(n));
            case VQExpressionManipulation::kBinaryOperator:
                return operators(static_cast<const VQExpressionBinaryOperator&>(n));
            default: return std::nullopt;
        }
    }

    std::optional<BlockOperand> function(const VQExpressionFunction& f) {
        if (f.functionType() != VQExpressionFunction::kBuiltIn || !f.functionSelector() || !f.argument())
            return std::nullopt;
        const VQFunctionSelector selector = *f.functionSelector();
        BlockStep step{};
        using F = VQFunctionSelector;
        switch (selector) {
            case F::sin: step = BlockStep{BlockStep::kMath, {}, {}, kVQKernelSin}; break;
            case F::cos: step = BlockStep{BlockStep::kMath, {}, {}, kVQKernelCos}; break;
            case F::exp: step = BlockStep{BlockStep::kMath, {}, {}, kVQKernelExp}; break;
            case F::log: step = BlockStep{BlockStep::kMath, {}, {}, kVQKernelLog}; break;
            case F::sqrt: step.kind = BlockStep::kSqrt; break;
            case F::abs: step.kind = BlockStep::kAbs; break;
            // Refused before the argument is walked; the tree then evaluates the whole expression,
            // not just this call.
            default: return std::nullopt;
        }
        const std::optional<BlockOperand> a = node(*f.argument());
        if (!a) return std::nullopt;
        // A constant argument is folded here through the tree's own function call and needs no
        // step: sqrt(4) becomes the number 2. A result that is not a number cannot be an operand,
        // so it ends the compilation.
        if (a->kind == BlockOperand::kNumber) {
            const VQExprValue v = VQPerformFunction(selector, VQExprValue(a->number));
            if (!v.isNumber()) return std::nullopt;
            return number(v.doubleValue());
        }
        step.a = *a;
        return emit(step);
    }

    // a op b, as VQPerformOperation takes it for a double array and a number
    // on either side.
    std::optional<BlockOperand> binary(int32_t type, VQOperation selector, const BlockOperand& a, const BlockOperand& b) {
        using T = VQExpressionBinaryOperator;
        const bool aNumber = a.kind == BlockOperand::kNumber, bNumber = b.kind == BlockOperand::kNumber;
        // Once two numbers are folded, at most one side below is a number, so aNumber alone
        // implies that b is an array.
        if (aNumber && bNumber) {
            const VQExprValue v = VQPerformOperation(selector, VQExprValue(a.number), VQExprValue(b.number));
            if (!v.isNumber()) return std::nullopt;
            return number(v.doubleValue());
        }
        switch (type) {
            case T::kAdd:
            case T::kMultiply: {
                const BlockStep::Kind kind = type == T::kAdd ? BlockStep::kAdd : BlockStep::kMultiply;
                // a number before the array is handed to the array, after it
                return aNumber ? emit(BlockStep{kind, b, a}) : emit(BlockStep{kind, a, b});
            }
            case T::kSubtract: return aNumber ? emit(BlockStep{BlockStep::kNumberMinus, a, b}) : emit(BlockStep{BlockStep::kSubtract, a, b});
            case T::kDivide: return aNumber ? emit(BlockStep{BlockStep::kNumberOver, a, b}) : emit(BlockStep{BlockStep::kDivide, a, b});
            case T::kPower:
                if (aNumber) return emit(BlockStep{BlockStep::kNumberToPower, a, b});
                return emit(BlockStep{bNumber ? BlockStep::kPowerOfNumber : BlockStep::kPowerOfArray, a, b});
            default: return std::nullopt;
        }
    }

    std::optional<BlockOperand> operators(const VQExpressionBinaryOperator& op) {
        const auto& operands = op.operands();
        const auto& links = op.links();
        // This also guarantees at least one link, which groupsFromRight() reads without checking.
        // An operator without operands passes, having two null ones, and is caught by the null
        // tests below.
        if (operands.size() < 2 || links.size() + 1 != operands.size()) return std::nullopt;
        for (const auto& link : links) {
            using T = VQExpressionBinaryOperator;
            // Only arithmetic types, kAdd to kPower, become steps; one comparison or logical link
            // anywhere in the chain refuses all of it.
            if (!link.selector || link.type < T::kAdd || link.type > T::kPower) return std::nullopt;
        }
        if (op.groupsFromRight()) {
            // a ^ b alone; longer towers are left to the tree
            if (operands.size() != 2 || !operands[0] || !operands[1]) return std::nullopt;
            const std::optional<BlockOperand> a = node(*operands[0]);
            if (!a) return std::nullopt;
            const std::optional<BlockOperand> b = node(*operands[1]);
            if (!b) return std::nullopt;
            return binary(links[0].type, *links[0].selector, *a, *b);
        }
        // (((a + b) - c) + d)
        if (!operands[0]) return std::nullopt;
        std::optional<BlockOperand> left = node(*operands[0]);
        // A failed binary() empties left, which ends the loop and is returned as the failure.
        // Leading numbers fold as they would on the tree: 2 * 3 * x becomes 6 * x, while x * 2 * 3
        // keeps two steps.
        for (size_t k = 1; left && k < operands.size(); ++k) {
            if (!operands[k]) return std::nullopt;
            const std::optional<BlockOperand> right = node(*operands[k]);
            if (!right) return std::nullopt;
            left = binary(links[k - 1].type, *links[k - 1].selector, *left, *right);
        }
        return left;
    }
};

std::unique_ptr<VQExpressionBlockProgram> VQExpressionBlockProgram::compile(const VQExpressionManipulation& root, const VQArgumentMap& arguments,
                                          int64_t length) {
    auto program = std::make_unique<BlockProgram>();
    VQExpressionBlockCompiler compiler{*program, VQExpressionArgument(arguments, nullptr), length, {}};
    const std::optional<BlockOperand> result = compiler.node(root);
    // A tree that folds to a number, or is a bare argument, has no slot for run to deliver from,
    // so it gives no program.
    if (!result || result->kind != BlockOperand::kSlot) return nullptr;
    // The root's step is the last one emitted, so nothing later in a block overwrites this slot.
    program->result_ = result->slot;
    return program;
}

namespace {

template <class F>
void eachBlockRow(double* o, const double* a, int64_t m, F f) {
    // o and a may be the same slot; each entry is read before it is written.
    for (int64_t i = 0; i < m; ++i) o[i] = f(a[i]);
}

double mathOfRow(int which, double x) {
    switch (which) {
        case kVQKernelSin: return std::sin(x);
        case kVQKernelCos: return std::cos(x);
        case kVQKernelExp: return std::exp(x);
        // Stands for the logarithm because function() emits just four codes; a further kMath
        // function needs its own case here.
        default: return std::log(x);
    }
}

// One step over rows [row, row + m), the temporaries at scratch.
void performStep(const BlockStep& s, int64_t row, int64_t m, double* scratch) {
    // Arguments are indexed by absolute row, slots from the start of the block: at row 512, slot 1
    // still begins at scratch + 256.
    auto rows = [&](const BlockOperand& o) -> const double* {
        return o.kind == BlockOperand::kArgument ? o.argument + row : scratch + o.slot * BlockProgram::kBlockRows;
    };
    double* o = scratch + s.out * BlockProgram::kBlockRows;
    const bool bNumber = s.b.kind == BlockOperand::kNumber;
    switch (s.kind) {
        case BlockStep::kAdd:
            return bNumber ? VQKernelAddDS(o, rows(s.a), s.b.number, m) : VQKernelAddDD(o, rows(s.a), rows(s.b), m);
        case BlockStep::kSubtract:
            // x - 3 runs as x + (-3), which rounds to the same value.
            return bNumber ? VQKernelAddDS(o, rows(s.a), -s.b.number, m)
                           : VQKernelSubtractDD(o, rows(s.a), rows(s.b), m);
        case BlockStep::kMultiply:
            return bNumber ? VQKernelMultiplyDS(o, rows(s.a), s.b.number, m)
                           : VQKernelMultiplyDD(o, rows(s.a), rows(s.b), m);
        case BlockStep::kDivide:
            return bNumber ? VQKernelDivideDS(o, rows(s.a), s.b.number, m)
                           : VQKernelDivideDD(o, rows(s.a), rows(s.b), m);
        case BlockStep::kNumberMinus: {
            const double a = s.a.number;
            return eachBlockRow(o, rows(s.b), m, [a](double x) { return a - x; });
        }
        case BlockStep::kNumberOver: {
            const double a = s.a.number;
            return eachBlockRow(o, rows(s.b), m, [a](double x) { return a / x; });
        }
        case BlockStep::kPowerOfNumber: return vq_array_ops::powerOfNumber(o, rows(s.a), s.b.number, s.b.number, m);
        case BlockStep::kPowerOfArray: {
            const double *a = rows(s.a), *b = rows(s.b);
            for (int64_t i = 0; i < m; ++i) o[i] = std::pow(a[i], b[i]);
            return;
        }
        case BlockStep::kNumberToPower: {
            const double a = s.a.number;
            return eachBlockRow(o, rows(s.b), m, [a](double x) { return std::pow(a, x); });
        }
        case BlockStep::kMath:
            // On false the rows are computed one by one from the same input. As o may be that
            // input, a kernel that declines must leave it unchanged.
            if (!VQKernelMathD(s.which, o, rows(s.a), m)) {
                const int which = s.which;
                eachBlockRow(o, rows(s.a), m, [which](double x) { return mathOfRow(which, x); });
            }
            return;
        case BlockStep::kSqrt: return VQKernelSqrtD(o, rows(s.a), m);
        case BlockStep::kAbs: return eachBlockRow(o, rows(s.a), m, [](double x) { return std::fabs(x); });
    }
}

}  // namespace

// The range must lie within the length given to compile, since no step checks bounds. An empty
// range delivers nothing.
void VQExpressionBlockProgram::run(int64_t from, int64_t to, double* out, double* scratch, Deliver deliver) const {
    for (int64_t row = from; row < to; row += kBlockRows) {
        // The last block may be short: rows 100 to 700 run as 256, 256 and 88 rows.
        const int64_t m = std::min(kBlockRows, to - row);
        for (const BlockStep& s : steps_) performStep(s, row, m, scratch);
        // out stands for row `from`, not row 0, so those three blocks go to offsets 0, 256 and
        // 512.
        deliver(out + (row - from), scratch + result_ * kBlockRows, m);
    }
}
