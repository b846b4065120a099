// The values the function command gives a computed column that asks for them.
#include <optional>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"

// The work runs inside derivedDataGuard_. When the guard yields no answer the caller gets null,
// just as for a missing x or function.
KRFunctionCommand::ArrayPtr KRFunctionCommand::computeValuesAt(const ArrayPtr& x) {
    if (!x) return nullptr;
    std::optional<ArrayPtr> answer = derivedDataGuard_.tryRun([&]() -> ArrayPtr {
        updateFunction();
        // Holding the expression here keeps evaluation and message on the same function, even if
        // cachedFunction_ is replaced meanwhile.
        const Expression function = cachedFunction_;
        if (!function) return nullptr;
        const VQExprValue result = function->evaluateAt(VQExprValueFromContainer(x));
        // A function without x gives a single number, which is repeated to the length of x: "3"
        // for four values becomes 3, 3, 3, 3.
        if (result.isNumber()) {
            ArrayPtr filled = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(x->length()));
            filled->setAllValues(result.doubleValue());
            return filled;
        }
        if (ArrayPtr values = VQExprValueDoubleContainer(result)) return values;
        VQMessageCenter::addMessage("Invalid function " + function->description());
        return nullptr;
    });
    return answer ? *answer : nullptr;
}
