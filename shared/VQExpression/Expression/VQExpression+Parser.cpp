// Parsing: brackets first (innermost groups become nodes), then each group
// is cut at its commas, and each flat piece goes through the leading sign,
// the leaves, function calls, implied products and seven precedence passes.
#include <algorithm>
#include <exception>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionConstant.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

using Element = VQParseElement;
using Kind = VQExpressionManipulation::Kind;

Element tokenElement(VQTokenPtr t) { return Element{std::move(t), nullptr, false}; }
Element nodeElement(VQNodePtr n) { return Element{nullptr, std::move(n), false}; }

bool isOperatorToken(const Element& e, const char* text = nullptr) {
    return !e.node && e.token && e.token->expType() == VQToken::kOperator && (!text || e.token->tokenName() == text);
}

bool isOperandNode(const Element& e) { return e.node && e.node->expType() <= VQExpressionManipulation::kList; }

const char* const kTooDeep = "The expression is nested too deeply";

// Records the depth of a node made from the given operands; false (after
// the error) when it exceeds the limit.
bool recordDepth(const VQNodePtr& node, std::initializer_list<const VQNodePtr*> operands,
                 VQExpressionEvaluationHandler& handler, const VQTokenPtr& token) {
    int32_t deepest = 0;
    for (const VQNodePtr* o : operands)
        if (*o) deepest = std::max(deepest, handler.nodeDepth(o->get()));
    handler.setNodeDepth(node.get(), deepest + 1);
    if (deepest + 1 <= VQExpressionEvaluationHandler::kMaximumDepth) return true;
    handler.error(kTooDeep, token);
    return false;
}

VQNodePtr minusOneTimes(VQNodePtr m, uint64_t location, VQExpressionEvaluationHandler& handler) {
    auto star = std::make_shared<const VQToken>(VQToken::kOperator, "*", VQTokenRange{location, 0});
    auto node = VQExpressionBinaryOperator::operatorWithToken(star);
    node->setFirstSecond(VQExpressionValue::createWithValue(VQExprValue(-1.0)), std::move(m));
    VQNodePtr result = node;
    if (!recordDepth(result, {&node->secondArgument()}, handler, star)) return nullptr;
    return result;
}

// Step 1: a leading sign.
bool leadingSign(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    if (e.empty() || !isOperatorToken(e[0])) return true;
    const std::string& op = e[0].token->tokenName();
    const bool hasNext = e.size() > 1;
    const bool nextIsOperator = hasNext && isOperatorToken(e[1]);
    if (op == "-" && hasNext && !e[1].node && e[1].token->expType() == VQToken::kNumber) {
        const VQTokenRange r = e[1].token->range();
        const uint64_t location = r.location > 0 ? r.location - 1 : 0;
        e[1] = tokenElement(std::make_shared<const VQToken>(VQToken::kNumber, "-" + e[1].token->tokenName(),
                                                            VQTokenRange{location, r.length + 1}));
        e.erase(e.begin());
        return true;
    }
    if (op == "-" && hasNext && !nextIsOperator) {
        const VQTokenRange r = e[0].token->range();
        e[0] = tokenElement(std::make_shared<const VQToken>(VQToken::kNumber, "-1", r));
        e.insert(e.begin() + 1, tokenElement(std::make_shared<const VQToken>(VQToken::kOperator, "*",
                                                                             VQTokenRange{r.location, 0})));
        return true;
    }
    if (op == "+" && hasNext && !nextIsOperator) {
        e.erase(e.begin());
        return true;
    }
    const bool signThenOperator = (op == "-" || op == "+") && nextIsOperator;
    handler.error("Ilegal operator", signThenOperator ? e[1].token : e[0].token);
    return false;
}

// Step 2: numbers, names and function calls.
bool leaves(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i].node || !e[i].token) continue;
        const VQTokenPtr& t = e[i].token;
        if (t->expType() == VQToken::kNumber) {
            if (t->tokenName() == ".") {
                handler.error("An invalid number", t);
                return false;
            }
            e[i] = nodeElement(VQExpressionValue::createFromToken(t));
        } else if (t->expType() == VQToken::kSymbol) {
            if (i + 1 < e.size() && e[i + 1].node) {
                auto f = VQExpressionFunction::functionWithTokenHandler(t, handler);
                if (!f) {
                    if (handler.containsSubscriptFunction())
                        handler.error("Only a function or sub-script can have an argument", t, 21);
                    else
                        handler.error("Only a function can have an argument", t, 21);
                    return false;
                }
                e[i] = Element{nullptr, f, true};
            } else if (i + 1 == e.size() && handler.isAFunction(t->tokenName())) {
                handler.error("Needs an argument", t);
                return false;
            } else {
                handler.addToVariables(t->tokenName());
                e[i] = nodeElement(VQExpressionConstant::withToken(t));
            }
        }
    }
    return true;
}

// Step 3: a name followed directly by a number is a product.
void impliedProductsAfterNames(std::vector<Element>& e) {
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i].expType() == Kind::kConstant && e[i + 1].expType() == Kind::kValue) {
            auto* c = static_cast<const VQExpressionConstant*>(e[i].node.get());
            uint64_t location = 0;
            if (c->token()) location = c->token()->range().location + c->token()->range().length;
            e.insert(e.begin() + static_cast<long>(i) + 1,
                     tokenElement(std::make_shared<const VQToken>(VQToken::kOperator, "*",
                                                                  VQTokenRange{location, 0})));
            ++i;
        }
    }
}

// Step 4: each call made here takes the node after it as its argument.
bool arguments(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    for (size_t k = e.size(); k-- > 0;) {
        if (!e[k].pendingFunction) continue;
        if (k + 1 >= e.size() || !e[k + 1].node) continue;
        auto f = std::const_pointer_cast<VQExpressionFunction>(
            std::static_pointer_cast<const VQExpressionFunction>(e[k].node));
        const VQNodePtr& argument = e[k + 1].node;
        if (argument->expType() != Kind::kBinaryOperator && !f->legalArgument(argument)) {
            handler.error("Illegal argument for this function", f->token());
            return false;
        }
        f->setArgument(argument);
        if (!recordDepth(e[k].node, {&argument}, handler, f->token())) return false;
        e[k].pendingFunction = false;
        e.erase(e.begin() + static_cast<long>(k) + 1);
    }
    return true;
}

// Step 5: two names side by side.
bool adjacentNames(const std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    for (size_t k = e.size(); k-- > 1;) {
        if (e[k].expType() == Kind::kConstant && e[k - 1].expType() == Kind::kConstant && k - 1 != 0) {
            handler.error("Unknown function", static_cast<const VQExpressionConstant*>(e[k - 1].node.get())->token());
            return false;
        }
    }
    return true;
}

bool operatorOfPass(const Element& e, int pass) {
    return isOperatorToken(e) && VQExpressionBinaryOperator::passNumber(e.token->tokenName()) == pass;
}

// Step 6, one pass. Pass 1 scans right to left, the others left to right.
bool operatorPass(std::vector<Element>& e, int pass, VQExpressionEvaluationHandler& handler) {
    std::vector<Element> in = e;
    if (pass == 1) std::reverse(in.begin(), in.end());
    std::vector<Element> out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const Element& current = in[i];
        if (!operatorOfPass(current, pass)) {
            out.push_back(current);
            continue;
        }
        const VQTokenPtr& opToken = current.token;
        if (out.empty()) {
            handler.error("No first argument for a binary operator", opToken);
            return false;
        }
        if (i + 1 >= in.size()) {
            handler.error("Couldn't get the second argument for a binary operator", opToken);
            return false;
        }
        const Element before = out.back();
        const Element& after = in[i + 1];
        auto node = VQExpressionBinaryOperator::operatorWithToken(opToken);
        const uint64_t location = opToken->range().location;
        if (before.node && after.node) {
            if (before.node->expType() == Kind::kList && after.node->expType() == Kind::kList &&
                before.node->numberOfEntries() != after.node->numberOfEntries()) {
                handler.error("Number of entries has to match.", opToken);
                return false;
            }
            if (pass == 1)
                node->setFirstSecond(after.node, before.node);
            else
                node->setFirstSecond(before.node, after.node);
            if (!recordDepth(node, {&node->firstArgument(), &node->secondArgument()}, handler, opToken)) return false;
            out.back() = nodeElement(node);
            ++i;
            continue;
        }
        // a. 2*-3, a--b: the right operand is -1 times the node after the "-".
        if (pass != 1 && before.node && isOperatorToken(after, "-") && i + 2 < in.size() && isOperandNode(in[i + 2])) {
            VQNodePtr negated = minusOneTimes(in[i + 2].node, location, handler);
            if (!negated) return false;
            node->setFirstSecond(before.node, negated);
            if (!recordDepth(node, {&node->firstArgument(), &node->secondArgument()}, handler, opToken)) return false;
            out.back() = nodeElement(node);
            i += 2;
            continue;
        }
        // b. 2^-1: the "-" and its node were already copied to the output.
        if (pass == 1 && after.node && isOperatorToken(before, "-") && out.size() >= 2 &&
            isOperandNode(out[out.size() - 2])) {
            VQNodePtr m = out[out.size() - 2].node;
            out.pop_back();
            out.pop_back();
            VQNodePtr negated = minusOneTimes(m, location, handler);
            if (!negated) return false;
            node->setFirstSecond(after.node, negated);
            if (!recordDepth(node, {&node->firstArgument(), &node->secondArgument()}, handler, opToken)) return false;
            out.push_back(nodeElement(node));
            ++i;
            continue;
        }
        // c. a<-b: a "-" after an operator of a later pass is a sign.
        if (pass != 1 && opToken->tokenName() == "-" && isOperatorToken(before) && after.node &&
            VQExpressionBinaryOperator::passNumber(before.token->tokenName()) > pass) {
            VQNodePtr negated = minusOneTimes(after.node, location, handler);
            if (!negated) return false;
            out.push_back(nodeElement(negated));
            ++i;
            continue;
        }
        handler.error("Illegal argument for binary operator", opToken);
        return false;
    }
    if (pass == 1) std::reverse(out.begin(), out.end());
    e = std::move(out);
    return true;
}

VQTokenPtr tokenOf(const Element& e) { return e.node ? nullptr : e.token; }

}  // namespace

VQNodePtr VQExpression::expressionFromTokensHandler(std::vector<VQParseElement> e,
                                                    VQExpressionEvaluationHandler& handler) {
    if (e.empty()) {
        handler.error("Could not parse this expression", nullptr);
        return nullptr;
    }
    if (!leadingSign(e, handler) || !leaves(e, handler)) return nullptr;
    impliedProductsAfterNames(e);
    if (!arguments(e, handler) || !adjacentNames(e, handler)) return nullptr;
    for (int pass = 1; pass <= 7; ++pass)
        if (!operatorPass(e, pass, handler)) return nullptr;
    if (e.size() != 1 || !e[0].node) {
        handler.error("Could not parse this expression", nullptr);
        return nullptr;
    }
    return e[0].node;
}

VQNodePtr VQExpression::createFromTokensHandler(std::vector<VQParseElement> elements,
                                                VQExpressionEvaluationHandler& handler) {
    if (elements.size() == 1 && elements[0].node) return elements[0].node;
    std::vector<VQNodePtr> entries;
    std::vector<VQParseElement> piece;
    bool sawComma = false;
    for (const auto& element : elements) {
        if (element.node || element.token->expType() != VQToken::kComma) {
            piece.push_back(element);
            continue;
        }
        sawComma = true;
        if (piece.empty()) {
            handler.error("Nothing for entry", element.token);
            return nullptr;
        }
        VQNodePtr node = expressionFromTokensHandler(std::move(piece), handler);
        piece.clear();
        if (!node) return nullptr;
        if (node->expType() == Kind::kList) {
            handler.error("Can't have a list inside a list", element.token);
            return nullptr;
        }
        entries.push_back(std::move(node));
    }
    if (!sawComma) return expressionFromTokensHandler(std::move(piece), handler);
    if (piece.empty()) {
        handler.error("Ends in a comma", tokenOf(elements.back()));
        return nullptr;
    }
    VQNodePtr last = expressionFromTokensHandler(std::move(piece), handler);
    if (!last) return nullptr;
    if (last->expType() == Kind::kList) {
        handler.error("Can't have a list inside a list", tokenOf(elements.back()));
        return nullptr;
    }
    entries.push_back(std::move(last));
    VQNodePtr list = VQExpressionList::createFromList(std::move(entries));
    int32_t deepest = 0;
    for (const auto& entry : static_cast<const VQExpressionList*>(list.get())->expressionList())
        deepest = std::max(deepest, handler.nodeDepth(entry.get()));
    handler.setNodeDepth(list.get(), deepest + 1);
    if (deepest + 1 > VQExpressionEvaluationHandler::kMaximumDepth) {
        handler.error(kTooDeep, nullptr);
        return nullptr;
    }
    return list;
}

VQExpression::Ptr VQExpression::createFromString(const std::string& text) {
    return createFromStringFunctionsCallbackErrorHandler(text, nullptr, nullptr, nullptr);
}

VQExpression::Ptr VQExpression::createFromStringErrorHandler(const std::string& text,
                                                             VQExpressionErrorHandler* errorHandler) {
    return createFromStringFunctionsCallbackErrorHandler(text, nullptr, nullptr, errorHandler);
}

VQExpression::Ptr VQExpression::createFromStringFunctionsErrorHandler(
    const std::string& text, std::shared_ptr<const VQFunctionDefinitions> functions,
    VQExpressionErrorHandler* errorHandler) {
    return createFromStringFunctionsCallbackErrorHandler(text, std::move(functions), nullptr, errorHandler);
}

VQExpression::Ptr VQExpression::createFromStringFunctionsCallbackErrorHandler(
    const std::string& text, std::shared_ptr<const VQFunctionDefinitions> functions,
    std::shared_ptr<VQExpressionParseCallback> callback, VQExpressionErrorHandler* errorHandler) {
    try {
        if (errorHandler) errorHandler->setUnderlyingString(text);
        VQExpressionEvaluationHandler handler(errorHandler, std::move(functions), std::move(callback));
        const std::vector<VQTokenPtr> tokens = splitIntoTokensHandler(text, &handler);
        std::vector<Element> output;
        std::vector<size_t> positions;
        std::vector<VQTokenPtr> openers;
        for (const VQTokenPtr& t : tokens) {
            const int32_t type = t->expType();
            if (type == VQToken::kStartParenthesis || type == VQToken::kStartCurlyBrace) {
                positions.push_back(output.size());
                openers.push_back(t);
                continue;
            }
            if (type == VQToken::kEndParenthesis || type == VQToken::kEndCurlyBrace) {
                if (openers.empty()) {
                    handler.error("Unbalanced parenthesis", t);
                    return nullptr;
                }
                const int32_t opening = openers.back()->expType();
                if (type == VQToken::kEndParenthesis && opening == VQToken::kStartCurlyBrace) {
                    handler.error("Need to balance { with } and not )", t);
                    return nullptr;
                }
                if (type == VQToken::kEndCurlyBrace && opening == VQToken::kStartParenthesis) {
                    handler.error("Need to balance ( with ) and not }", t);
                    return nullptr;
                }
                const size_t position = positions.back();
                positions.pop_back();
                openers.pop_back();
                if (output.size() > position) {
                    std::vector<Element> group(output.begin() + static_cast<long>(position), output.end());
                    VQNodePtr node = createFromTokensHandler(std::move(group), handler);
                    if (!node) return nullptr;
                    output.resize(position);
                    output.push_back(nodeElement(std::move(node)));
                }
                continue;
            }
            output.push_back(tokenElement(t));
        }
        if (!openers.empty()) {
            handler.error("Unbalanced parenthesis", openers.back());
            return nullptr;
        }
        if (output.empty()) return initWithObjectVariablesFunctions(nullptr, std::nullopt, {});
        VQNodePtr root = createFromTokensHandler(std::move(output), handler);
        if (!root) return nullptr;
        return initWithObjectVariablesFunctions(std::move(root), handler.variables(), handler.functionsUsed());
    } catch (const std::exception& exception) {
        VQMessageCenter::addMessageLongVersion("Problems parsing " + text,
                                               std::string("Full stack trace\n\nname = exception\nreason = ") +
                                                   exception.what() + "\n\n");
        return nullptr;
    }
}
