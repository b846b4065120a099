#pragma once
// A parsed formula: the root of its tree, the names it uses as values (known
// constants excluded) and the non-built-in functions it calls. Immutable;
// every transformation answers a new expression sharing unchanged nodes, and
// every evaluation makes its own context, so one expression may be evaluated
// from several threads at once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/VQExpression/Handlers/VQExpressionEvaluationHandler.h"

class VQDataStorage;

// One element of the parser's working list: a token or an already parsed node.
struct VQParseElement {
    VQTokenPtr token;
    VQNodePtr node;
    bool pendingFunction = false;  // a call made in this group, still without its argument
    int32_t expType() const { return node ? node->expType() : (token ? token->expType() : -1); }
    bool isNode() const { return node != nullptr; }
};

class VQExpression : public std::enable_shared_from_this<VQExpression> {
public:
    using Ptr = std::shared_ptr<const VQExpression>;

    VQExpression(VQNodePtr root, std::optional<std::set<std::string>> variables, VQFunctionUsageMap functions);
    static Ptr initWithObjectVariablesFunctions(VQNodePtr root, std::optional<std::set<std::string>> variables,
                                                VQFunctionUsageMap functions) {
        return std::make_shared<const VQExpression>(std::move(root), std::move(variables), std::move(functions));
    }

    // Tokens.
    static std::vector<VQTokenPtr> splitIntoTokensHandler(const std::string& text,
                                                          const VQExpressionEvaluationHandler* handler);
    static uint64_t findEndOfDateLengthStartingAt(const std::u16string& text, uint64_t length, uint64_t b);

    // Parsing. None on any error (the error record says why); an expression
    // without root for a text without tokens.
    static Ptr createFromString(const std::string& text);
    static Ptr createFromStringErrorHandler(const std::string& text, VQExpressionErrorHandler* errorHandler);
    static Ptr createFromStringFunctionsErrorHandler(const std::string& text,
                                                     std::shared_ptr<const VQFunctionDefinitions> functions,
                                                     VQExpressionErrorHandler* errorHandler);
    static Ptr createFromStringFunctionsCallbackErrorHandler(const std::string& text,
                                                             std::shared_ptr<const VQFunctionDefinitions> functions,
                                                             std::shared_ptr<VQExpressionParseCallback> callback,
                                                             VQExpressionErrorHandler* errorHandler);
    static VQNodePtr createFromTokensHandler(std::vector<VQParseElement> elements,
                                             VQExpressionEvaluationHandler& handler);
    static VQNodePtr expressionFromTokensHandler(std::vector<VQParseElement> elements,
                                                 VQExpressionEvaluationHandler& handler);

    // The built-in function names offered to users (71).
    static const std::vector<std::string>& knownFunctions();

    // Evaluation.
    VQExprValue evaluate() const;
    VQExprValue evaluateNumber() const;
    VQExprValue evaluateWithArguments(const VQArgumentMap& arguments) const;
    VQExprValue evaluateWithArgumentsFunctions(const VQArgumentMap& arguments,
                                           std::shared_ptr<const VQFunctionDefinitions> functions) const;
    VQExprValue evaluateNumberWithArguments(const VQArgumentMap& arguments) const;
    VQExprValue evaluateAt(const VQExprValue& value) const;
    VQExprValue evaluateNumberAt(const VQExprValue& value) const;
    // A number gives a one-element list; a list of numbers the list; an array itself.
    VQExprValue evaluateArrayOfNumbersWithArguments(const VQArgumentMap* arguments) const;
    VQExprValue evaluateArrayOfNumbers() const { return evaluateArrayOfNumbersWithArguments(nullptr); }
    VQExprValue evaluateExpressionErrorHandler(const VQExpressionArgument* context,
                                           VQExpressionEvaluationErrorHandler* errors) const;

    static VQExprValue evaluateNumberFromString(const std::string& text);
    static VQExprValue evaluateNumberFromStringErrorDescription(const std::string& text, std::string* error);
    static VQExprValue evaluateNumberFromStringWithArguments(const std::string& text, const VQArgumentMap& arguments);
    static VQExprValue evaluateArrayOfNumbersFromStringWithArguments(const std::string& text,
                                                                 const VQArgumentMap* arguments);
    static VQExprValue evaluateArrayOfNumbersFromString(const std::string& text) {
        return evaluateArrayOfNumbersFromStringWithArguments(text, nullptr);
    }
    static VQExprValue evaluateString(const std::string& text);

    // Chunked evaluation over long arrays; the progress handle is told the
    // fraction done before each chunk and may stop the work.
    VQExprValue evaluateWithArgumentsMaximumArrayLengthProgress(const VQArgumentMap& arguments, int32_t maximum,
                                                                const VQProgressCPP& progress) const;
    VQExprValue evaluateWithArgumentsMaximumArrayLength(const VQArgumentMap& arguments, int32_t maximum) const {
        return evaluateWithArgumentsMaximumArrayLengthProgress(arguments, maximum, VQProgressCPP());
    }
    // Whether the value at each entry of the array arguments depends on that
    // entry alone (numbers, named values, the operators and the built-in
    // functions of one argument), so that evaluating over pieces of those
    // arrays gives the same values as over the whole.
    bool isElementwise() const;
    // The value over the entries [from, to) of the array arguments, each of
    // them replaced by a view of those entries (nothing is copied); numbers
    // are kept. None for an argument of another kind or shorter than to.
    // Meant for an element-wise expression whose arrays have one length.
    VQExprValue evaluateWithArgumentsFromTo(const VQArgumentMap& arguments, int64_t from, int64_t to) const;

    // Queries.
    bool isEmpty() const { return !theEntry_; }
    const VQNodePtr& theUnderlyingEntry() const { return theEntry_; }
    int32_t numberOfEntries() const { return theEntry_ ? theEntry_->numberOfEntries() : 0; }
    std::set<std::string> unknowns() const { return unknownVariables_ ? *unknownVariables_ : std::set<std::string>(); }
    bool hasUnknowns() const { return unknownVariables_ && !unknownVariables_->empty(); }
    bool dependsOn(const std::string& name) const { return unknownVariables_ && unknownVariables_->count(name) > 0; }
    int32_t numberOfUnknowns() const;
    const VQFunctionUsageMap& functions() const { return unknownFunctions_; }
    bool hasFunctions() const { return !unknownFunctions_.empty(); }
    std::set<std::string> subscripts() const;
    bool containsSubscript() const { return !subscripts().empty(); }
    std::set<std::string> subscriptsOrUnknowns() const;
    bool singleScalar() const { return theEntry_ && theEntry_->expType() == VQExpressionManipulation::kValue; }
    bool singleConstant() const;
    bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const {
        return theEntry_ && theEntry_->returnIsAScalarForScalarsLists(scalars, lists);
    }
    std::vector<VQTokenPtr> tokensForConstant(const std::string& name) const;
    size_t memoryUsed() const;
    // Text (VQExpression+IO.cpp). The one-line form: numbers to 4
    // significant digits, "Empty" without a root.
    std::string description() const;
    // Appends the root's text (with a fresh function counter) to out; user
    // functions add their definition lines to definitions when given.
    void descriptionStringReturnListIndentBaseNameExtraInfo(std::string& out, std::vector<std::string>* definitions,
                                                            const std::string& indent, const std::string& baseName,
                                                            const VQNumberFormatterBase* formatter,
                                                            bool typeset) const;
    // The full listing: element 0 the expression's text, then one line per
    // user-function call (its numbered name, parameters and body), indented
    // by indent plus four spaces; plain numbers.
    std::vector<std::string> fullDescriptionIndent(const std::string& baseName, const std::string& indent) const;
    std::vector<std::string> fullDescription(const std::string& baseName) const {
        return fullDescriptionIndent(baseName, "");
    }
    // The typeset form (formula markup), numbers through the formatter when given.
    std::string typesetDescription(const VQNumberFormatterBase* formatter = nullptr) const;

    // Storage in a data file under a base name, without the source text
    // (VQExpression+Storage.cpp): the tree as an 8 x N matrix of doubles, one
    // column per node, with the names, lists and user-function bodies it
    // needs as further entries. Writing refuses (writes nothing, with a
    // message) a tree that holds a function the format cannot name;
    // reading answers none for anything missing, malformed or out of range.
    bool saveIntoFileWithName(VQDataStorage& storage, const std::string& name) const;
    static Ptr readFromFileWithName(VQDataStorage& storage, const std::string& name);
    // The storage code of a built-in function name (1 to 72), 0 for none.
    static int32_t storageCodeOfFunction(const std::string& name);

    // Transformations: a new expression, the receiver itself, or none.
    struct Replacement {  // a number, a name, or an expression
        std::optional<double> number;
        std::optional<std::string> name;
        Ptr expression;
    };
    using ReplacementMap = std::map<std::string, Replacement>;
    Ptr insertValues(const ReplacementMap& replacements) const;
    Ptr insertValueForVariable(const Replacement& value, const std::string& name) const;
    Ptr insertFunctions(const VQFunctionDefinitions& definitions) const;
    Ptr simplify() const;
    Ptr addExpression(const Ptr& other) const;
    // The partial derivative with respect to a variable, simplified, with the
    // same variable names and no functions; none (after a message) for an
    // expression that calls functions other than the built-in ones, and none
    // when a rule cannot form it (VQExpression+PartialDerivative.cpp).
    Ptr partial(const std::string& variable) const;
    Ptr subtract(const Ptr& other) const;

    // Reading a table cell: a number (handed back in number) or a formula
    // (handed back in expression and cached by its text).
    using ExpressionCache = std::map<std::string, Ptr, std::less<>>;
    static bool extractNumberFromPointerAsNumberAsExpressionCache(const std::string* text, const char* pointer,
                                                                  double* number, Ptr* expression,
                                                                  ExpressionCache& cache);

private:
    Ptr self() const { return shared_from_this(); }
    // An element-wise evaluation over long double arrays of one shape, in
    // pieces on the processors this process may use, into one result of
    // that shape; false (result untouched) where the evaluation is to be
    // made in one go.
    bool evaluateInPieces(const VQArgumentMap& arguments, VQExprValue& result) const;
    VQNodePtr theEntry_;
    std::optional<std::set<std::string>> unknownVariables_;
    VQFunctionUsageMap unknownFunctions_;
};
