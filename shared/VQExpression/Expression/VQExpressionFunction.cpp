/*
 * Builds, checks, evaluates and rewrites the node of a function call. The kind set at creation
 * (built-in, user, anonymous, subscript or callback) decides which path evaluateExpression and
 * simplify take once the argument has been dealt with. Parsing may leave a call without its body,
 * array or callback object; insertFunctions attaches these later, and some calls are instead
 * resolved by name from the context during evaluation. The rewriting methods leave the node as it
 * is and answer a copy or a new node. Such copies pass through checked(), which answers none when
 * the nesting is too deep, so callers must expect a null result.
 */
#include "shared/VQExpression/Expression/VQExpressionFunction.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

void VQExpressionFunction::setArgument(VQNodePtr argument) {
    argument_ = std::move(argument);
    updateDepth();
}

// The body counts as well as the argument because evaluating the call recurses into both. An
// argument of depth 2 with a body of depth 5 gives 6.
void VQExpressionFunction::updateDepth() {
    int32_t deepest = depthOf(argument_);
    if (expression_ && expression_->theUnderlyingEntry())
        deepest = std::max(deepest, expression_->theUnderlyingEntry()->depth());
    setDepth(deepest + 1);
}

// Recomputes the depth before testing it, since the argument or body may have been set directly on
// the fields. A depth equal to kMaximumDepth still passes.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::checked(std::shared_ptr<VQExpressionFunction> f) {
    if (!f) return nullptr;
    f->updateDepth();
    return f->depth() > kMaximumDepth ? nullptr : f;
}

// Both bounds are inclusive. A name missing from the table gets {0, 0}, which makes legalArgument
// refuse a list with entries while still taking a single argument.
std::pair<int32_t, int32_t> VQExpressionFunction::builtInCounts(const std::string& name) {
    static const std::map<std::string, std::pair<int32_t, int32_t>> table = {
        {"max", {1, 1000000}},  {"min", {1, 1000000}},  {"median", {1, 1000000}}, {"mean", {1, 1000000}},
        {"sum", {1, 1000000}},  {"norm", {1, 1000000}}, {"sd", {2, 100000}},      {"round", {1, 2}},
        {"angle", {2, 2}},      {"mod", {2, 2}},        {"rem", {2, 2}},          {"jn", {2, 2}},
        {"yn", {2, 2}},         {"tpdf", {2, 2}},       {"tcdf", {2, 2}},         {"tinv", {2, 2}},
        {"if", {3, 3}},         {"betainc", {3, 3}},    {"ternaryX", {3, 3}},     {"ternaryY", {3, 3}},
        {"signswitch", {3, 4}}, {"seconds", {3, 6}}};
    auto it = table.find(name);
    return it == table.end() ? std::pair<int32_t, int32_t>{0, 0} : it->second;
}

const VQFunctionDefinition& VQExpressionFunction::subscriptDefinition(int32_t count) {
    static const VQFunctionDefinition one = [] {
        VQFunctionDefinition d;
        d.count = 1;
        d.type = "Sub";
        return d;
    }();
    // The common case returns before the mutex is touched; the static itself is initialised once,
    // even with several threads.
    if (count == 1) return one;
    // Other counts are rare; keep one definition per count for the process.
    static std::mutex lock;
    // The returned reference outlives the lock. That works because a std::map does not move its
    // elements on later insertions and nothing is erased here.
    static std::map<int32_t, VQFunctionDefinition> others;
    std::lock_guard<std::mutex> guard(lock);
    auto [it, made] = others.try_emplace(count);
    // Filled in while the lock is still held, so another thread asking for the same count can't
    // see a half-made definition.
    if (made) {
        it->second.count = count;
        it->second.type = "Sub";
    }
    return it->second;
}

// Built-in names are tried first, so a definition of the same name in the handler does not replace
// them. The node comes back without an argument, and for a subscript or callback without its array
// or callback object, which insertFunctions supplies.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::functionWithTokenHandler(
    VQTokenPtr token, VQExpressionEvaluationHandler& handler) {
    if (!token) return nullptr;
    const std::string& name = token->tokenName();
    auto f = std::make_shared<VQExpressionFunction>();
    f->token_ = token;
    f->functionName_ = name;
    if (auto sel = VQExpressionEvaluationHandler::messageForFunctionName(name)) {
        f->functionType_ = kBuiltIn;
        f->functionSelector_ = sel;
        std::tie(f->minArgumentCount_, f->maxArgumentCount_) = builtInCounts(name);
        return f;
    }
    auto definition = handler.functionDefinitionForName(name);
    if (!definition) return nullptr;
    // The subscript test comes first, so a definition that answers yes to both tests becomes a
    // subscript.
    f->functionType_ = definition->isSubscript() ? kSubscript : (definition->isCallback() ? kCallback : kUser);
    // Kept for returnIsAScalarForScalarsLists, which reads returnsScalar from it.
    if (f->functionType_ == kCallback) f->definitionForFunction_ = definition;
    f->expression_ = definition->expression;
    if (definition->order) f->argumentOrder_ = *definition->order;
    // An explicit count wins over the length of the order, and that over a range. With no count
    // and an order of x and y, both bounds become 2. A definition that gives none of the three
    // can't be called, so the name is refused.
    if (definition->count) {
        f->minArgumentCount_ = f->maxArgumentCount_ = *definition->count;
    } else if (definition->order) {
        f->minArgumentCount_ = f->maxArgumentCount_ = static_cast<int32_t>(definition->order->size());
    } else if (definition->minCount && definition->maxCount) {
        f->minArgumentCount_ = *definition->minCount;
        f->maxArgumentCount_ = *definition->maxCount;
    } else {
        return nullptr;
    }
    // The handler is told of the use by name and count, subscripts apart from functions. For a
    // range it is the lower bound that is passed.
    if (f->functionType_ == kSubscript)
        handler.addSubscriptToFunctionsArgumentCount(name, f->minArgumentCount_);
    else
        handler.addToFunctionsArgumentCount(name, f->minArgumentCount_);
    f->updateDepth();
    return f;
}

// The node has neither token nor argument yet. builtInOver adds the argument through setArgument
// so that the depth follows.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::functionWithSelectorName(
    std::optional<VQFunctionSelector> sel, const std::string& name) {
    if (!sel) return nullptr;
    auto f = std::make_shared<VQExpressionFunction>();
    f->functionName_ = name;
    f->functionType_ = kBuiltIn;
    f->functionSelector_ = sel;
    std::tie(f->minArgumentCount_, f->maxArgumentCount_) = builtInCounts(name);
    return f;
}

// The kind is kUser whatever the name, so evaluation goes through the expression and its order,
// not through the selector.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::initWithExpressionArgumentOrderArgCountTokenFunctionNameArgument(
    std::shared_ptr<const VQExpression> expression, std::vector<std::string> order, int32_t count, VQTokenPtr token,
    std::optional<VQFunctionSelector> sel, std::string name, VQNodePtr argument) {
    auto f = std::make_shared<VQExpressionFunction>();
    f->expression_ = std::move(expression);
    f->argumentOrder_ = std::move(order);
    f->minArgumentCount_ = f->maxArgumentCount_ = count;
    f->token_ = std::move(token);
    f->functionSelector_ = sel;
    f->functionName_ = std::move(name);
    f->functionType_ = kUser;
    f->argument_ = std::move(argument);
    // A built-in name takes its range from the table instead of count: "mod" gets 2 to 2, "max" 1
    // to 1000000.
    if (VQExpressionEvaluationHandler::messageForFunctionName(f->functionName_))
        std::tie(f->minArgumentCount_, f->maxArgumentCount_) = builtInCounts(f->functionName_);
    return checked(std::move(f));
}

// The argument counts stay 0, which legalArgument reads as no limit for this kind.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::initWithCallbackTokenArgument(
    std::shared_ptr<VQExpressionCallbackFunction> callback, VQTokenPtr token, std::string name, VQNodePtr argument) {
    auto f = std::make_shared<VQExpressionFunction>();
    f->functionCallback_ = std::move(callback);
    f->token_ = std::move(token);
    f->functionName_ = std::move(name);
    f->functionType_ = kCallback;
    f->argument_ = std::move(argument);
    return checked(std::move(f));
}

std::shared_ptr<VQExpressionFunction> VQExpressionFunction::initWithExpression(
    std::shared_ptr<const VQExpression> expression) {
    if (!expression) return nullptr;
    auto f = std::make_shared<VQExpressionFunction>();
    // The sorted names fix the positions of the arguments. For a body b - a the order is a, b, so
    // the arguments (5, 3) bind a = 5 and b = 3 and give -2.
    const auto names = expression->unknowns();  // sorted
    f->argumentOrder_.assign(names.begin(), names.end());
    f->minArgumentCount_ = f->maxArgumentCount_ = static_cast<int32_t>(f->argumentOrder_.size());
    f->expression_ = std::move(expression);
    f->functionType_ = kAnonymous;
    return checked(std::move(f));
}

std::shared_ptr<VQExpressionFunction> VQExpressionFunction::initWithSubscriptArrayMaskTokenNameArgument(
    VQExprValue array, std::shared_ptr<const std::vector<int8_t>> mask, VQTokenPtr token, std::string name,
    VQNodePtr argument) {
    auto f = std::make_shared<VQExpressionFunction>();
    f->subscriptArray_ = std::move(array);
    f->subscriptMask_ = std::move(mask);
    f->token_ = std::move(token);
    f->functionName_ = std::move(name);
    f->functionType_ = kSubscript;
    f->minArgumentCount_ = f->maxArgumentCount_ = 1;
    f->argument_ = std::move(argument);
    return checked(std::move(f));
}

// A null argument is never legal. For a built-in, the range applies to lists only: "sd" refuses a
// list of one entry but takes one argument that is not a list, whatever its minimum.
bool VQExpressionFunction::legalArgument(const VQNodePtr& argument) const {
    if (!argument) return false;
    const bool isList = argument->expType() == kList;
    const int32_t count = argument->numberOfEntries();
    if (functionType_ == kBuiltIn) return !isList || (count >= minArgumentCount_ && count <= maxArgumentCount_);
    // An upper bound of 0 or less means that no count is known for this kind, so there is nothing
    // to check.
    if (maxArgumentCount_ <= 0) return true;
    // Anything that is not a list counts as one argument.
    if (!isList) return minArgumentCount_ <= 1;
    return count >= minArgumentCount_ && count <= maxArgumentCount_;
}

// A built-in or subscript call follows its argument, so x(k) counts as a scalar when k does. User
// and anonymous calls answer false without looking at the body.
bool VQExpressionFunction::returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const {
    switch (functionType_) {
        case kBuiltIn:
        case kSubscript: return argument_ && argument_->returnIsAScalarForScalarsLists(scalars, lists);
        case kCallback: return definitionForFunction_ && definitionForFunction_->returnsScalar;
        default: return false;
    }
}

// An estimate rather than an exact size: it adds a flat 100 bytes for the node itself.
size_t VQExpressionFunction::memoryUsed() const {
    size_t total = (token_ ? token_->memoryUsed() : 0) + (expression_ ? expression_->memoryUsed() : 0);
    for (const auto& n : argumentOrder_) total += n.capacity();
    total += functionName_.size() + 100;
    if (subscriptArray_.isArray()) total += subscriptArray_.memoryUsed();
    if (subscriptMask_) total += 4 * subscriptMask_->size();
    return total;
}

std::shared_ptr<VQExpressionFunction> VQExpressionFunction::cloneWithArgument(VQNodePtr argument) const {
    auto f = std::make_shared<VQExpressionFunction>(*this);
    f->argument_ = std::move(argument);
    // The copy inherits the simplified mark, which spoke for the old argument. Left set, it would
    // make simplify() return the copy at once with the new argument untouched.
    f->setSimplified(false);
    return checked(std::move(f));
}

// A copy of the user-function kind. Callback and subscript nodes keep what
// they hold, so that simplifying or substituting never loses their object.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::copyWithExpressionArgument(
    std::shared_ptr<const VQExpression> expression, VQNodePtr argument) const {
    // The expression passed in is ignored for these two kinds. An anonymous node takes the other
    // path and comes back as kUser, which evaluates the same way through evaluateUserFunction.
    if (functionType_ == kCallback || functionType_ == kSubscript) return cloneWithArgument(std::move(argument));
    return initWithExpressionArgumentOrderArgCountTokenFunctionNameArgument(
        std::move(expression), argumentOrder_, minArgumentCount_, token_, functionSelector_, functionName_,
        std::move(argument));
}

// The argument is evaluated once, in full and before the kind is looked at. A call of "if"
// therefore evaluates its whole list first, and one entry without a value leaves the call without
// one.
VQExprValue VQExpressionFunction::evaluateExpression(const VQExpressionArgument& context,
                                                 VQExpressionEvaluationErrorHandler* errors) const {
    if (!argument_) {
        VQEvaluationError(errors, "The argument to a function is nil");
        return {};
    }
    VQExprValue v = argument_->evaluateExpression(context, errors);
    switch (functionType_) {
        case kBuiltIn: {
            if (v.isNone() || !functionSelector_) return {};
            // The kind is asked before v is moved. The move happens only on the branch that
            // returns, so v is still intact for the pair test below.
            if (VQValueAnswersFunction(v.kind(), *functionSelector_))
                return VQPerformFunction(*functionSelector_, std::move(v));
            // A pair is told to the message center and not to the error handler, unlike other
            // values that the function can't take.
            if (v.isPair()) {
                VQMessageCenter::addMessage(std::string("Missing partial implementation for ") +
                                            VQFunctionSelectorName(*functionSelector_));
                return {};
            }
            VQEvaluationError(errors, "Can't evaluate the function with this argument.");
            return {};
        }
        case kCallback: {
            // A callback attached to the node wins over one that the context knows by name.
            if (functionCallback_) {
                if (v.isNone()) return {};
                VQExprValue r = functionCallback_->evaluateWithArgumentAndInput(context, v);
                if (r.isNone()) VQMessageCenter::addMessage("Problem with " + description());
                return r;
            }
            auto callback = context.callbackFunction(functionName_);
            if (!callback || v.isNone()) return {};
            return callback->evaluateWithArgumentAndInput(context, v);
        }
        case kSubscript: return evaluateSubscript(v, errors);
        default: return evaluateUserFunction(v, context, errors);
    }
}

// Uses the node's own body if it has one with named arguments, else looks the name up in the
// context. Only the bindings reach the body, so it can't see the caller's variables. For an order
// x, y the call f(2,5) binds x = 2 and y = 5.
VQExprValue VQExpressionFunction::evaluateUserFunction(const VQExprValue& v, const VQExpressionArgument& context,
                                                   VQExpressionEvaluationErrorHandler* errors) const {
    std::shared_ptr<const VQExpression> body = expression_;
    const std::vector<std::string>* order = &argumentOrder_;
    if (!body || argumentOrder_.empty()) {
        body = nullptr;
        const auto& known = context.knownFunctions();
        if (known) {
            // The expression and the order are needed together, as values are bound by position.
            // Both order and the body come from this entry, and order points into it, so the table
            // must stay unchanged until the values are bound.
            if (auto it = known->find(functionName_); it != known->end() && it->second.expression && it->second.order) {
                body = it->second.expression;
                order = &*it->second.order;
            }
        }
    }
    // Tested before the argument's value, so an unknown function is reported even when its
    // argument gave nothing.
    if (!body) {
        VQEvaluationError(errors, "Can't find the function \"" + functionName_ + "\".");
        return {};
    }
    if (v.isNone()) return {};
    VQArgumentMap bindings;
    if (v.isList()) {
        const auto& values = v.list()->expressionOutput();
        if (values.size() != order->size()) {
            VQEvaluationError(errors, "Illegal argument count for \"" + functionName_ + "\".");
            return {};
        }
        for (size_t i = 0; i < values.size(); ++i) bindings[(*order)[i]] = values[i];
    } else {
        // A value that is not a list, an array included, is one argument and fits only a function
        // of one name.
        if (order->size() != 1) {
            VQEvaluationError(errors, "Illegal argument count for \"" + functionName_ + "\".");
            return {};
        }
        bindings[order->front()] = v;
    }
    return body->evaluateWithArguments(bindings);
}

// A built-in call over a simplified argument that folds no further (not a
// number value, nor a list of them): simplifying it again makes the same
// call, so it is marked simplified when its argument is.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::builtInOver(const VQNodePtr& q) const {
    auto f = functionWithSelectorName(functionSelector_, functionName_);
    if (!f) return nullptr;
    f->setArgument(q);
    f->setSimplified(q->isSimplified());
    return checked(std::move(f));
}

// A copy that simplify() answers for a call it cannot fold: simplifying the
// copy again takes the same path to an equal copy when its argument and its
// defining expression are marked simplified, so then it is marked too.
std::shared_ptr<VQExpressionFunction> VQExpressionFunction::simplifiedCopy(
    std::shared_ptr<const VQExpression> expression, const VQNodePtr& q) const {
    auto f = copyWithExpressionArgument(std::move(expression), q);
    if (!f) return nullptr;
    // Reads the body from the copy and not from the parameter, because callback and subscript
    // copies keep their own expression. A missing body doesn't prevent the mark.
    const VQNodePtr* body = f->expression_ ? &f->expression_->theUnderlyingEntry() : nullptr;
    f->setSimplified(q->isSimplified() && (!body || !*body || (*body)->isSimplified()));
    return f;
}

// Simplifies the argument first, then folds the call into a value node where it can. Built-ins
// fold over a value or a list of values; user and anonymous functions fold over a single value
// only. A null result means failure, for instance a built-in that has no answer for constant
// arguments, and it passes up through an enclosing list.
VQNodePtr VQExpressionFunction::simplify() const {
    if (isSimplified()) return self();
    VQNodePtr q = argument_ ? argument_->simplify() : nullptr;
    auto simplifiedExpression = [this]() -> std::shared_ptr<const VQExpression> {
        return expression_ ? expression_->simplify() : nullptr;
    };
    if (!q) return cloneWithArgument(nullptr);
    // Constants need no bindings, so an empty context is enough. The evaluations of the argument
    // below also pass no error handler, so a failed one reports nothing through it.
    const VQExpressionArgument empty;
    if (q->expType() == kValue) {
        VQExprValue w = q->evaluateExpression(empty, nullptr);
        if (functionType_ == kBuiltIn) {
            if (!functionSelector_ || !VQValueAnswersFunction(w.kind(), *functionSelector_)) return nullptr;
            VQExprValue r = VQPerformFunction(*functionSelector_, std::move(w));
            if (r.isNone()) return nullptr;
            return VQExpressionValue::createWithValue(std::move(r));
        }
        // For a body x * x, f(3) becomes the value 9.
        if ((functionType_ == kUser || functionType_ == kAnonymous) && expression_ && !w.isNone()) {
            VQExprValue r = expression_->evaluateAt(w);
            if (!r.isNone()) return VQExpressionValue::createWithValue(std::move(r));
            // The simplified body might evaluate where this one did not: not marked.
            return copyWithExpressionArgument(simplifiedExpression(), q);
        }
        // Callback and subscript calls end here even with a constant argument, so x(3) stays a
        // call, as does a user function whose body is not attached yet.
        return simplifiedCopy(simplifiedExpression(), q);
    }
    if (q->expType() == kList) {
        bool allValues = true;
        for (const auto& e : static_cast<const VQExpressionList*>(q.get())->expressionList())
            if (!e || e->expType() != kValue) allValues = false;
        // One entry that is not a value stops the folding: max(1, a) stays a call over the
        // simplified list.
        if (!allValues) {
            if (functionType_ == kBuiltIn) return builtInOver(q);
            return simplifiedCopy(simplifiedExpression(), q);
        }
        VQExprValue list = q->evaluateExpression(empty, nullptr);
        if (list.isNone()) return nullptr;
        if (functionType_ == kBuiltIn) {
            if (!functionSelector_ || !VQValueAnswersFunction(list.kind(), *functionSelector_)) return nullptr;
            VQExprValue r = VQPerformFunction(*functionSelector_, std::move(list));
            if (r.isNone()) return nullptr;
            return VQExpressionValue::createWithValue(std::move(r));
        }
        // A user function over several constants stays a call. Its body is passed on as it is, so
        // the copy is marked only if that body was already simplified.
        return simplifiedCopy(expression_, q);
    }
    if (functionType_ == kBuiltIn) return builtInOver(q);
    return simplifiedCopy(simplifiedExpression(), q);
}

// Values go into the argument only. The names in the body are bound by the call itself and must
// not be replaced from outside.
VQNodePtr VQExpressionFunction::insertValues(const VQNodeMap& values) const {
    VQNodePtr q;
    if (argument_) {
        q = argument_->insertValues(values);
        if (!q) return nullptr;
    }
    return cloneWithArgument(std::move(q));
}

// Rewrites the argument first, then attaches the definition of this name if the node has no body
// yet. An expression with an order is preferred, then a callback, then an array. A name without a
// definition leaves the call as it was, apart from its argument.
VQNodePtr VQExpressionFunction::insertFunctions(const VQFunctionDefinitions& definitions) const {
    VQNodePtr q;
    if (argument_) {
        q = argument_->insertFunctions(definitions);
        if (!q) return nullptr;
    }
    if (!expression_ && functionType_ != kBuiltIn) {
        if (auto it = definitions.find(functionName_); it != definitions.end()) {
            const VQFunctionDefinition& d = it->second;
            if (d.expression && d.order) {
                // A body that itself calls functions is refused.
                if (d.expression->hasFunctions()) return nullptr;
                // Every unknown of the body must be an argument, since evaluateUserFunction binds
                // nothing else. A body x + a with the order x is refused because a would have no
                // value.
                for (const auto& u : d.expression->unknowns())
                    if (std::find(d.order->begin(), d.order->end(), u) == d.order->end()) return nullptr;
                return initWithExpressionArgumentOrderArgCountTokenFunctionNameArgument(
                    d.expression, *d.order, static_cast<int32_t>(d.order->size()), token_, std::nullopt,
                    functionName_, q);
            }
            if (d.function) return initWithCallbackTokenArgument(d.function, token_, functionName_, q);
            if (!d.array.isNone()) return initWithSubscriptArrayMaskTokenNameArgument(d.array, d.mask, token_,
                                                                                     functionName_, q);
            // A definition was found but holds nothing to attach, so the insertion fails rather
            // than leaving the call unresolved.
            return nullptr;
        }
    }
    return cloneWithArgument(std::move(q));
}
