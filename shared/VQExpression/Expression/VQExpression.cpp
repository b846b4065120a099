/*
 * Evaluates, queries and transforms a parsed formula, kept as a root node beside the names and
 * functions it uses. Evaluation wraps the arguments in a context of its own and hands that to the
 * root; the variants put checks around this call and answer an empty value when one fails.
 * Transformations ask the nodes for a new root and work out the names and functions to go with it,
 * because the queries read those records and not the tree. The string entry points parse before
 * they evaluate, and the table cell reader puts a quick text test and a cache in front of the
 * parser.
 */
#include "shared/VQExpression/Expression/VQExpression.h"

#include <cstring>

#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionConstant.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

// A null root is the empty expression, and absent variables count as no names. Build instances
// through initWithObjectVariablesFunctions: self() needs a shared_ptr owner, so a transformation
// that answers the receiver would throw on an object created on the stack.
VQExpression::VQExpression(VQNodePtr root, std::optional<std::set<std::string>> variables,
                           VQFunctionUsageMap functions)
    : theEntry_(std::move(root)), unknownVariables_(std::move(variables)), unknownFunctions_(std::move(functions)) {}

const std::vector<std::string>& VQExpression::knownFunctions() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {
        "sin",   "cos",      "tan",     "asin",      "acos",     "atan",   "sinh",     "cosh",   "tanh",
        "atanh", "sqrt",     "cbrt",    "gamma",     "loggamma", "exp",    "log",      "log1p",  "log10",
        "log2",  "erfc",     "erf",     "abs",       "floor",    "ceil",   "round",    "fact",   "min",
        "max",   "norm",     "median",  "mean",      "sum",      "sd",     "signswitch", "if",   "isnan",
        "isfinite", "angle", "mod",     "rem",       "j0",       "j1",     "jn",       "y0",     "y1",
        "yn",    "lambertw", "sinc",    "rect",      "tri",      "H",      "sgn",      "ternaryX", "ternaryY",
        "seconds", "year",   "month",   "day",       "dayofweek", "dayofyear", "week", "weekyear", "hour",
        "minute", "second",  "isAM",    "isPM",      "betainc",  "tpdf",   "tcdf",     "tinv"};
    return names;
}

// ---- Evaluation -------------------------------------------------------------

VQExprValue VQExpression::evaluateExpressionErrorHandler(const VQExpressionArgument* context,
                                                     VQExpressionEvaluationErrorHandler* errors) const {
    if (!theEntry_) return {};
    // The root takes its context by reference, so a null one is replaced by an empty one.
    const VQExpressionArgument empty;
    VQExprValue v = theEntry_->evaluateExpression(context ? *context : empty, errors);
    return v;  // a list value stays a list value: its entries are the "array of values"
}

VQExprValue VQExpression::evaluate() const {
    // Refuses rather than evaluating with gaps: a name that is not a known constant, or a function
    // that is not built in, gives no value.
    if (!theEntry_ || numberOfUnknowns() > 0 || hasFunctions()) return {};
    return evaluateExpressionErrorHandler(nullptr, nullptr);
}

VQExprValue VQExpression::evaluateNumber() const {
    VQExprValue v = evaluate();
    // A list is a valid result of evaluate() but not of this method, which turns it into none.
    return v.isNumber() ? v : VQExprValue();
}

VQExprValue VQExpression::evaluateWithArguments(const VQArgumentMap& arguments) const {
    if (!theEntry_) return {};
    // Long arrays may be worked through in pieces. A false answer leaves pieced untouched, and the
    // evaluation is then made in one go below.
    if (VQExprValue pieced; evaluateInPieces(arguments, pieced)) return pieced;
    const VQExpressionArgument context(arguments, nullptr);
    return theEntry_->evaluateExpression(context, nullptr);
}

VQExprValue VQExpression::evaluateWithArgumentsFunctions(const VQArgumentMap& arguments,
                                                     std::shared_ptr<const VQFunctionDefinitions> functions) const {
    if (!theEntry_) return {};
    // The context takes over the function definitions, which the root can then look up. This route
    // does not try the evaluation in pieces.
    const VQExpressionArgument context(arguments, std::move(functions));
    return theEntry_->evaluateExpression(context, nullptr);
}

VQExprValue VQExpression::evaluateNumberWithArguments(const VQArgumentMap& arguments) const {
    VQExprValue v = evaluateWithArguments(arguments);
    return v.isNumber() ? v : VQExprValue();
}

// Finds the variable by itself, so the caller need not know its name: "2*x+1" and "2*t+1" both
// give 7 at 3. Two or more free names leave the choice open and give none; with no free name the
// value is ignored.
VQExprValue VQExpression::evaluateAt(const VQExprValue& value) const {
    if (!theEntry_ || hasFunctions()) return {};
    std::vector<std::string> names;
    for (const auto& n : unknowns())
        if (!VQExpressionArgument::isKnownConstant(n)) names.push_back(n);
    if (names.size() > 1) return {};
    VQArgumentMap arguments;
    if (names.size() == 1) {
        if (value.isNone()) return {};
        arguments.emplace(names.front(), value);
    }
    return evaluateWithArguments(arguments);
}

VQExprValue VQExpression::evaluateNumberAt(const VQExprValue& value) const {
    VQExprValue v = evaluateAt(value);
    return v.isNumber() ? v : VQExprValue();
}

VQExprValue VQExpression::evaluateArrayOfNumbersWithArguments(const VQArgumentMap* arguments) const {
    // Without arguments this goes through evaluate(), so a formula with free names gives none.
    VQExprValue v = arguments ? evaluateWithArguments(*arguments) : evaluate();
    if (v.isNumber()) return VQExprValue(VQExpressionListOutput::createFromList({v}));
    if (v.isList()) {
        // One entry that is not a number rejects the whole list. An empty list passes.
        for (const auto& e : v.list()->expressionOutput())
            if (!e.isNumber()) return {};
    }
    return v;
}

VQExprValue VQExpression::evaluateNumberFromString(const std::string& text) {
    // With no error record, a text that cannot be parsed and one that gives no number look the
    // same to the caller.
    Ptr e = createFromStringErrorHandler(text, nullptr);
    return e ? e->evaluateNumber() : VQExprValue();
}

VQExprValue VQExpression::evaluateNumberFromStringErrorDescription(const std::string& text, std::string* error) {
    VQExpressionErrorHandler record;
    Ptr e = createFromStringErrorHandler(text, &record);
    if (!e) {
        if (error) *error = record.errorString();
        return {};
    }
    // The error tells of parsing only. A text such as "x+1" parses, so the error is cleared, yet
    // the answer is none because x has no value.
    if (error) error->clear();
    return e->evaluateNumber();
}

VQExprValue VQExpression::evaluateNumberFromStringWithArguments(const std::string& text, const VQArgumentMap& arguments) {
    Ptr e = createFromStringErrorHandler(text, nullptr);
    return e ? e->evaluateNumberWithArguments(arguments) : VQExprValue();
}

VQExprValue VQExpression::evaluateArrayOfNumbersFromStringWithArguments(const std::string& text,
                                                                    const VQArgumentMap* arguments) {
    Ptr e = createFromStringErrorHandler(text, nullptr);
    if (!e) return {};
    // A text without tokens is an empty list, whereas one that fails to parse is none. Without
    // this test the missing root would give none for both.
    if (e->isEmpty()) return VQExprValue(VQExpressionListOutput::createFromList({}));
    return e->evaluateArrayOfNumbersWithArguments(arguments);
}

VQExprValue VQExpression::evaluateString(const std::string& text) {
    Ptr e = createFromStringErrorHandler(text, nullptr);
    return e ? e->evaluate() : VQExprValue();
}

// ---- Queries ----------------------------------------------------------------

int32_t VQExpression::numberOfUnknowns() const {
    // Counts only names that need a value from the caller, so the result can be smaller than the
    // size of unknowns().
    if (!theEntry_ || !unknownVariables_) return 0;
    int32_t count = 0;
    for (const auto& n : *unknownVariables_)
        if (!VQExpressionArgument::isKnownConstant(n)) ++count;
    return count;
}

std::set<std::string> VQExpression::subscripts() const {
    std::set<std::string> names;
    // A subscript is recorded as a function with a flag in its usage, so hasFunctions() is true
    // for it as well.
    for (const auto& [name, usage] : unknownFunctions_)
        if (usage.subscript) names.insert(name);
    return names;
}

std::set<std::string> VQExpression::subscriptsOrUnknowns() const {
    std::set<std::string> names = subscripts();
    if (unknownVariables_) names.insert(unknownVariables_->begin(), unknownVariables_->end());
    return names;
}

bool VQExpression::singleConstant() const {
    // The root being a name is not enough: that name must also be recorded as the one variable.
    return theEntry_ && theEntry_->expType() == VQExpressionManipulation::kConstant && unknownVariables_ &&
           unknownVariables_->size() == 1;
}

std::vector<VQTokenPtr> VQExpression::tokensForConstant(const std::string& name) const {
    std::vector<VQTokenPtr> tokens;
    // The recorded names spare a walk through the tree when the name does not occur.
    if (!theEntry_ || !dependsOn(name)) return tokens;
    theEntry_->addTokensForConstantToArray(name, tokens);
    return tokens;
}

size_t VQExpression::memoryUsed() const {
    size_t total = theEntry_ ? theEntry_->memoryUsed() : 0;
    // Counts capacity and not length, since reserved characters take memory too.
    for (const auto& [name, usage] : unknownFunctions_) total += name.capacity() + sizeof(usage);
    if (unknownVariables_)
        for (const auto& n : *unknownVariables_) total += n.capacity() + 8;
    return total;
}

// ---- Transformations --------------------------------------------------------

VQExpression::Ptr VQExpression::insertValues(const ReplacementMap& replacements) const {
    if (!theEntry_ || replacements.empty()) return self();
    // Three records are filled in one pass: the nodes to put in, the names that inserted
    // expressions bring along, and the old and new names of renamed variables.
    VQNodeMap nodes;
    std::set<std::string> added;
    std::map<std::string, std::string> renamed;
    for (const auto& [name, r] : replacements) {
        // When several members of a replacement are set, the expression wins over the number and
        // the number over the name.
        if (r.expression) {
            if (!r.expression->theEntry_) continue;
            nodes[name] = r.expression->theEntry_;
            const auto u = r.expression->unknowns();
            added.insert(u.begin(), u.end());
        } else if (r.number) {
            nodes[name] = VQExpressionValue::createWithValue(VQExprValue(*r.number));
        } else if (r.name) {
            nodes[name] = VQExpressionConstant::withConstant(*r.name);
            // The new name is noted separately because the name set below cannot read it from the
            // node map.
            renamed[name] = *r.name;
        }
    }
    if (nodes.empty()) return self();
    VQNodePtr root = theEntry_->insertValues(nodes);
    if (!root) return nullptr;
    // Rebuilds the name set to match the new tree. A renamed variable gives its new name, one
    // without a replacement stays, and names from inserted expressions join at the end: putting
    // y+z for x in x*w gives w, y and z. Swapping x and y in one call keeps both.
    std::set<std::string> variables;
    for (const auto& n : unknowns()) {
        if (auto it = renamed.find(n); it != renamed.end()) {
            variables.insert(it->second);
        } else if (!replacements.count(n)) {
            variables.insert(n);
        }
    }
    variables.insert(added.begin(), added.end());
    return initWithObjectVariablesFunctions(std::move(root), std::move(variables), unknownFunctions_);
}

VQExpression::Ptr VQExpression::insertValueForVariable(const Replacement& value, const std::string& name) const {
    if (!theEntry_) return self();
    // Stricter than insertValues(), which passes over a replacement with nothing set; here that is
    // a failure and gives null.
    if (name.empty() || (!value.number && !value.name && !value.expression)) return nullptr;
    return insertValues({{name, value}});
}

VQExpression::Ptr VQExpression::insertFunctions(const VQFunctionDefinitions& definitions) const {
    if (!theEntry_) return self();
    VQNodePtr root = theEntry_->insertFunctions(definitions);
    if (!root) return nullptr;
    // The result carries an empty function record, so evaluate() and evaluateAt() no longer turn
    // it away on account of functions.
    return initWithObjectVariablesFunctions(std::move(root), unknownVariables_, {});
}

VQExpression::Ptr VQExpression::simplify() const {
    if (!theEntry_) return self();
    VQNodePtr root = theEntry_->simplify();
    if (!root) return nullptr;
    // Names and functions are carried over as they are, not collected again from the simplified
    // tree.
    return initWithObjectVariablesFunctions(std::move(root), unknownVariables_, unknownFunctions_);
}

VQExpression::Ptr VQExpression::addExpression(const Ptr& other) const {
    // An empty side adds nothing, so the other side is answered as it is and no node is built.
    // This also keeps null roots out of the sum.
    if (!other || other->isEmpty()) return self();
    if (isEmpty()) return other;
    std::set<std::string> variables = unknowns();
    const auto u = other->unknowns();
    variables.insert(u.begin(), u.end());
    VQFunctionUsageMap functions = other->unknownFunctions_;
    // The map starts from the other expression, and try_emplace keeps what is there, so for a
    // function used on both sides the usage from other stays.
    for (const auto& [name, usage] : unknownFunctions_) functions.try_emplace(name, usage);
    VQNodePtr sum = VQExpressionBinaryOperator::make(VQExpressionBinaryOperator::kAdd, theEntry_, other->theEntry_);
    if (!sum) return nullptr;  // nested too deeply
    return initWithObjectVariablesFunctions(std::move(sum), std::move(variables), std::move(functions));
}

VQExpression::Ptr VQExpression::subtract(const Ptr& other) const {
    if (!other) return self();
    Ptr difference = createFromString("A-B");
    if (!difference) return nullptr;
    Replacement a, b;
    a.expression = self();
    b.expression = other;
    // Both go in with one call. Inserting A first and B afterwards would also replace a variable
    // named "B" inside the first formula.
    Ptr r = difference->insertValues({{"A", a}, {"B", b}});
    if (!r) return nullptr;
    return initWithObjectVariablesFunctions(r->theEntry_, r->unknownVariables_, {});
}

// ---- Table cells ------------------------------------------------------------

namespace {

// Characters that can join two words across a space, on either side of it.
bool isSeamCharacter(char c) { return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/'; }

// Whether a cell text may be a number or a formula: two bare words side by
// side are neither.
bool mayBeFormula(const char* p) {
    while (*p == ' ') ++p;
    // Refuses blank text and text starting with a sign that needs something before it.
    if (!*p || *p == '*' || *p == ',') return false;
    // A sign with nothing after it is no number.
    if ((*p == '+' || *p == '-') && !p[1]) return false;
    char lastOfWord = 0;
    bool inWord = false;
    bool sawSpace = false;
    for (; *p; ++p) {
        if (*p == ' ') {
            if (inWord) sawSpace = true;
            inWord = false;
            continue;
        }
        // Runs only on the first character of a word after a space. "New York" fails because
        // neither "w" nor "Y" can join, while "2 + x" passes: the "+" joins on both sides.
        if (!inWord && sawSpace) {
            if (!isSeamCharacter(lastOfWord) && !isSeamCharacter(*p)) return false;
        }
        if (!inWord) inWord = true;
        lastOfWord = *p;
    }
    return true;
}

}  // namespace

bool VQExpression::extractNumberFromPointerAsNumberAsExpressionCache(const std::string* text, const char* pointer,
                                                                     double* number, Ptr* expression,
                                                                     ExpressionCache& cache) {
    // Cleared first, so a true answer with no expression tells the caller that a number was found.
    if (expression) expression->reset();
    if (!text && !pointer) return false;
    const std::string key = text ? *text : std::string(pointer);
    // A cell with a quote skips this branch, because a quoted name may hold bare words side by
    // side that mayBeFormula() would refuse.
    if (pointer && !std::strchr(pointer, '"')) {
        if (!mayBeFormula(pointer)) return false;
        // A hit hands back the formula and leaves number untouched.
        if (auto it = cache.find(key); it != cache.end()) {
            if (expression) *expression = it->second;
            return true;
        }
        Ptr e = createFromString(key);
        if (!e) return false;
        VQExprValue v = e->evaluateNumber();
        // A text with a fixed value, such as "3*4", is handed back as 12 and returns before the
        // cache is written. This keeps columns of plain numbers from filling the cache.
        if (v.isNumber()) {
            if (number) *number = v.doubleValue();
            return true;
        }
        cache[key] = e;
        if (expression) *expression = e;
        return true;
    }
    // Reached for quoted text or when only text is given. There is no number test on this route,
    // so even "5" comes back as an expression and is cached as one.
    if (auto it = cache.find(key); it != cache.end()) {
        if (expression) *expression = it->second;
        return true;
    }
    Ptr e = createFromString(key);
    // Failures are not cached, so the same bad text is parsed again next time.
    if (!e) return false;
    cache[key] = e;
    if (expression) *expression = e;
    return true;
}
