/*
 * Differentiates an expression tree by one variable, tidies the new tree and wraps it as an
 * expression; a null result carries a message from here only for unspecified functions.
 */
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

VQExpression::Ptr VQExpression::partial(const std::string& variable) const {
    if (hasFunctions()) {
        VQMessageCenter::addMessage("Can't take a partial derivative of a function that has an unspecified function");
        return nullptr;
    }
    if (!theEntry_) return nullptr;
    VQNodePtr derivative = theEntry_->partial(variable);
    if (!derivative) return nullptr;
    VQNodePtr simplified = derivative->simplify();
    if (!simplified) return nullptr;
    // All unknowns are passed on, even ones the derivative has lost; the function set is empty
    // because hasFunctions() already returned above.
    Ptr result = initWithObjectVariablesFunctions(std::move(simplified), unknownVariables_, {});
    return result->simplify();
}
