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
class VQNumberFormatterBase;
using VQNodePtr = std::shared_ptr<const VQExpressionManipulation>;
using VQNodeMap = std::map<std::string, VQNodePtr>;
using VQNameSet = std::set<std::string>;

// What a tree's text is written with: the definition list that user
// functions add their lines to (none: no lines), the indent of those lines,
// the base of the numbered names of user functions and the counter that
// numbers them, the formatter of numbers (none: their plain text) and
// whether the text is typeset (formula markup).
struct VQExpressionTextState {
    std::vector<std::string>* definitions = nullptr;
    std::string indent;
    std::string baseName = "f";
    int32_t functionNumber = 1;
    const VQNumberFormatterBase* formatter = nullptr;
    bool typeset = false;
    // The root of the text: a user-function call that is the whole text and
    // has no listing is written as its body.
    const VQExpressionManipulation* root = nullptr;
};

// Every walk over a tree (evaluation, simplification, substitution, text,
// release) recurses once per level of nesting, so the depth of a tree is
// bounded: no operation makes a node deeper than kMaximumDepth (it answers
// none instead), and the parser refuses deeper formulas. A run of operators
// of one precedence level, however long, is one node and one level (see
// VQExpressionBinaryOperator); nesting comes from brackets, function calls,
// operators of different levels and signs.
class VQExpressionManipulation : public std::enable_shared_from_this<VQExpressionManipulation> {
public:
    enum Kind : int32_t { kFunction = 0, kConstant = 1, kValue = 2, kList = 3, kBinaryOperator = 4 };
    static constexpr int32_t kMaximumDepth = 2000;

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
    // Appends the node's text to out (one buffer for the whole tree, so a
    // long formula is written in time linear in its length): operators get
    // exactly the parentheses their precedence needs, so the text reads back
    // as the same tree (VQExpressionNodes+Text.cpp).
    virtual void descriptionString(std::string& out, VQExpressionTextState& state) const = 0;
    // The same with plain numbers, no typesetting and no definition lines.
    void appendDescription(std::string& out) const {
        VQExpressionTextState state;
        descriptionString(out, state);
    }
    virtual size_t memoryUsed() const = 0;
    // The tree of the partial derivative with respect to the variable (new
    // nodes sharing the source's), none when it cannot be formed.
    virtual VQNodePtr partial(const std::string& variable) const = 0;

    std::string description() const {
        std::string text;
        appendDescription(text);
        return text;
    }
    // Levels of nesting: 1 for a leaf, one more than the deepest child otherwise.
    int32_t depth() const { return depth_; }
    // Whether simplify() answers an equal tree, so that simplifying the node
    // again can answer the node itself. Only set where that is certain:
    // leaves, lists of such nodes, and nodes that simplify() itself made
    // from such operands without applying a rule at their top.
    bool isSimplified() const { return simplified_; }

    VQNodePtr self() const { return shared_from_this(); }

protected:
    void setDepth(int32_t depth) { depth_ = depth; }
    void setSimplified(bool simplified) { simplified_ = simplified; }
    static int32_t depthOf(const VQNodePtr& node) { return node ? node->depth_ : 0; }

private:
    int32_t depth_ = 1;
    bool simplified_ = false;
};

// Records an evaluation error when a record is given.
inline void VQEvaluationError(VQExpressionEvaluationErrorHandler* errors, const std::string& message) {
    if (errors) errors->miscError(message);
}
