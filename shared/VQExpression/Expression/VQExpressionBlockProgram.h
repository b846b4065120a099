#pragma once
// An element-wise tree over double arrays turned into steps over small
// blocks of rows: each block's temporaries stay in the processor's first
// cache, so a long evaluation reads its arguments and writes its result once
// instead of passing over a piece once for every node. Each step is the
// kernel the tree's own evaluation takes for its node (the same operation on
// the same entries, operands in the same order), so every value keeps the
// bits the tree gives it.
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "shared/VQExpression/Handlers/VQExpressionArgument.h"

class VQExpressionBlockProgram {
public:
    static constexpr int64_t kBlockRows = 256;

    // The program of `root` over `arguments` (numbers and double arrays of
    // `length` entries or more); none when the tree has a node the steps do
    // not take (the tree evaluates those itself) or gives no array.
    static std::unique_ptr<VQExpressionBlockProgram> compile(const VQExpressionManipulation& root,
                                                             const VQArgumentMap& arguments, int64_t length);

    // Rows [from, to) of the result, block by block: each block is handed to
    // deliver(out + its offset, its values, its row count). `scratch` holds
    // scratchSize() doubles (one per thread).
    using Deliver = void (*)(double* to, const double* from, int64_t count);
    void run(int64_t from, int64_t to, double* out, double* scratch, Deliver deliver) const;
    int64_t scratchSize() const { return int64_t(slots_) * kBlockRows; }

    struct Operand {
        enum Kind { kNumber, kArgument, kSlot } kind = kNumber;
        double number = 0;
        const double* argument = nullptr;  // its row 0
        int slot = -1;
    };
    struct Step {
        enum Kind {
            kAdd, kSubtract, kMultiply, kDivide,  // array with array or with a number after it
            kNumberMinus, kNumberOver,            // a number before an array
            kPowerOfNumber, kPowerOfArray, kNumberToPower,
            kMath, kSqrt, kAbs
        } kind;
        Operand a, b;
        int which = 0;  // kMath's function (VQKernelMath)
        int out = -1;
    };

    VQExpressionBlockProgram() = default;

private:
    friend struct VQExpressionBlockCompiler;
    std::vector<Step> steps_;
    int slots_ = 0;
    int result_ = -1;
};
