#pragma once
// The contract every node of an expression tree fulfils. Nodes are immutable
// once parsed and shared between trees; every transformation answers a new
// node (or the node itself) and every evaluation a new value.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/VQExpression/Handlers/VQExpressionArgument.h"
#include "shared/VQExpression/Handlers/VQExpressionEvaluationErrorHandler.h"
#include "shared/VQExpression/Handlers/VQFunctionDefinition.h"
#include "shared/VQExpression/Handlers/VQExprValue.h"
#include "shared/VQExpression/VQToken.h"

class VQExpressionManipulation;
using VQNodePtr = std::shared_ptr<const VQExpressionManipulation>;
using VQNodeMap = std::map<std::string, VQNodePtr>;
using VQNameSet = std::set<std::string>;

class VQExpressionManipulation : public std::enable_shared_from_this<VQExpressionManipulation> {
public:
    enum Kind : int32_t { kFunction = 0, kConstant = 1, kValue = 2, kList = 3, kBinaryOperator = 4 };

    virtual ~VQExpressionManipulation() = default;
    virtual int32_t numberOfEntries() const = 0;
    virtual int32_t expType() const = 0;
    virtual VQNodePtr simplify() const = 0;
    virtual VQNodePtr insertValues(const VQNodeMap& values) const = 0;
    virtual VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const = 0;
    virtual VQExprValue evaluateExpression(const VQExpressionArgument& context,
                                       VQExpressionEvaluationErrorHandler* errors) const = 0;
    virtual bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const = 0;
    virtual void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const = 0;
    virtual std::string description() const = 0;
    virtual size_t memoryUsed() const = 0;

    VQNodePtr self() const { return shared_from_this(); }
};

// Records an evaluation error when a record is given.
inline void VQEvaluationError(VQExpressionEvaluationErrorHandler* errors, const std::string& message) {
    if (errors) errors->miscError(message);
}
