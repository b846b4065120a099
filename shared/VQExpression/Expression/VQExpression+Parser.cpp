// Parsing: brackets first (innermost groups become nodes), then each group
// is cut at its commas, and each flat piece goes through the leading sign,
// the leaves, function calls, implied products and seven precedence passes.
// A pass makes one chain node of each run of its operators, however long;
// every step is linear in the number of tokens and none recurses, so a long
// formula costs time in proportion to its length and only nesting (brackets,
// calls, operators of different levels) is limited.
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

// An element carries either a token still to be read or a finished node, and the steps below tell
// them apart by whether node is set.
Element tokenElement(VQTokenPtr t) { return Element{std::move(t), nullptr, false}; }
Element nodeElement(VQNodePtr n) { return Element{nullptr, std::move(n), false}; }

// Without a text any operator matches. An element that already has a node never does.
bool isOperatorToken(const Element& e, const char* text = nullptr) {
    return !e.node && e.token && e.token->expType() == VQToken::kOperator && (!text || e.token->tokenName() == text);
}

// This leans on the order of the Kind enumeration: a kind placed before kList counts as an
// operand.
bool isOperandNode(const Element& e) { return e.node && e.node->expType() <= VQExpressionManipulation::kList; }

const char* const kTooDeep = "The expression is nested too deeply";
constexpr int32_t kMaximumDepth = VQExpressionManipulation::kMaximumDepth;

using Link = VQExpressionBinaryOperator::Link;

// -1 times m, the "*" standing at the location of the operator being read.
VQNodePtr minusOneTimes(VQNodePtr m, uint64_t location, VQExpressionEvaluationHandler& handler) {
    // The range has length 0 because no such character stands in the text; the location still
    // gives an error message a place to point at.
    auto star = std::make_shared<const VQToken>(VQToken::kOperator, "*", VQTokenRange{location, 0});
    VQNodePtr result = VQExpressionBinaryOperator::chain(
        {VQExpressionValue::createWithValue(VQExprValue(-1.0)), std::move(m)}, {Link::ofToken(star)});
    if (!result) handler.error(kTooDeep, star);
    return result;
}

// Step 1: a leading sign.
bool leadingSign(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    if (e.empty() || !isOperatorToken(e[0])) return true;
    // This refers into the token of e[0], so the branches that replace or erase that element
    // return without reading it again.
    const std::string& op = e[0].token->tokenName();
    const bool hasNext = e.size() > 1;
    const bool nextIsOperator = hasNext && isOperatorToken(e[1]);
    // The sign joins the number before any operator pass runs: in "-5+a" the tokens "-" and "5"
    // become the one number "-5".
    if (op == "-" && hasNext && !e[1].node && e[1].token->expType() == VQToken::kNumber) {
        const VQTokenRange r = e[1].token->range();
        // The range grows to the left to cover the sign: a number at location 1 with length 1
        // becomes location 0, length 2. The test keeps the unsigned location from wrapping below
        // 0.
        const uint64_t location = r.location > 0 ? r.location - 1 : 0;
        e[1] = tokenElement(std::make_shared<const VQToken>(VQToken::kNumber, "-" + e[1].token->tokenName(),
                                                            VQTokenRange{location, r.length + 1}));
        e.erase(e.begin());
        return true;
    }
    // Before a name or a bracket the sign becomes a product, so "-a^2" turns into -1*a^2 and the
    // passes then bind the power first. The new number is still a token, which leaves() turns into
    // a node afterwards.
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
    // In "-*a" the second operator is the one to blame; in "*a", or for a sign standing alone, it
    // is the first.
    const bool signThenOperator = (op == "-" || op == "+") && nextIsOperator;
    handler.error("Ilegal operator", signThenOperator ? e[1].token : e[0].token);
    return false;
}

// Step 2: numbers, names and function calls.
bool leaves(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    for (size_t i = 0; i < e.size(); ++i) {
        // Bracket groups arrive here as finished nodes and are passed over.
        if (e[i].node || !e[i].token) continue;
        // This refers into e[i], so nothing may read it once that element has been replaced.
        const VQTokenPtr& t = e[i].token;
        if (t->expType() == VQToken::kNumber) {
            if (t->tokenName() == ".") {
                handler.error("An invalid number", t);
                return false;
            }
            e[i] = nodeElement(VQExpressionValue::createFromToken(t));
        } else if (t->expType() == VQToken::kSymbol) {
            // The loop runs from left to right, so the element after this one has not been
            // converted yet. If it is a node it came from brackets, which is what tells the call
            // f(x) from a name followed by a number.
            if (i + 1 < e.size() && e[i + 1].node) {
                auto f = VQExpressionFunction::functionWithTokenHandler(t, handler);
                if (!f) {
                    if (handler.containsSubscriptFunction())
                        handler.error("Only a function or sub-script can have an argument", t, 21);
                    else
                        handler.error("Only a function can have an argument", t, 21);
                    return false;
                }
                // The call has no argument yet; the flag tells arguments() to supply it.
                e[i] = Element{nullptr, f, true};
            } else if (i + 1 == e.size() && handler.isAFunction(t->tokenName())) {
                handler.error("Needs an argument", t);
                return false;
            } else {
                // The handler gathers the names over the whole text, bracket groups included, and
                // the finished expression takes them from it at the end.
                handler.addToVariables(t->tokenName());
                e[i] = nodeElement(VQExpressionConstant::withToken(t));
            }
        }
    }
    return true;
}

// Step 3: a name followed directly by a number is a product.
bool nameBeforeNumber(const std::vector<Element>& e, size_t i) {
    // The test sees nodes, not tokens, so it has to run after leaves(). A number followed by a
    // name does not match.
    return i + 1 < e.size() && e[i].expType() == Kind::kConstant && e[i + 1].expType() == Kind::kValue;
}

void impliedProductsAfterNames(std::vector<Element>& e) {
    size_t first = 0;
    while (first < e.size() && !nameBeforeNumber(e, first)) ++first;
    if (first == e.size()) return;  // the common case: nothing to insert, nothing to copy
    std::vector<Element> out;
    out.reserve(e.size());
    for (size_t i = 0; i < e.size(); ++i) {
        // Asked before the move below, which would leave e[i] without the node that the test looks
        // at.
        const bool product = nameBeforeNumber(e, i);
        out.push_back(std::move(e[i]));
        if (product) {
            auto* c = static_cast<const VQExpressionConstant*>(out.back().node.get());
            // The inserted sign sits just behind the name: a name at location 4 with length 1 puts
            // it at 5.
            uint64_t location = 0;
            if (c->token()) location = c->token()->range().location + c->token()->range().length;
            out.push_back(tokenElement(std::make_shared<const VQToken>(VQToken::kOperator, "*",
                                                                       VQTokenRange{location, 0})));
        }
    }
    e = std::move(out);
}

// Step 4: each call made here takes the node after it as its argument. The
// elements are read from the last, so the node after a call is the last one
// kept.
bool arguments(std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    if (std::none_of(e.begin(), e.end(), [](const Element& x) { return x.pendingFunction; })) return true;
    std::vector<Element> kept;  // backwards
    kept.reserve(e.size());
    // For f, (x), +, 1 the list kept grows as 1, +, (x); when f is reached its argument is
    // therefore at the back.
    for (size_t k = e.size(); k-- > 0;) {
        if (!e[k].pendingFunction || kept.empty() || !kept.back().node) {
            kept.push_back(std::move(e[k]));
            continue;
        }
        // The call was made by leaves() and no parent node holds it yet, so its argument can still
        // be filled in despite the const pointer.
        auto f = std::const_pointer_cast<VQExpressionFunction>(
            std::static_pointer_cast<const VQExpressionFunction>(e[k].node));
        const VQNodePtr& argument = kept.back().node;
        // A binary operator, as in sin(a+b), is accepted without asking the function; other kinds
        // of argument have to pass legalArgument().
        if (argument->expType() != Kind::kBinaryOperator && !f->legalArgument(argument)) {
            handler.error("Illegal argument for this function", f->token());
            return false;
        }
        f->setArgument(argument);
        // Tested after the argument is set, since the nesting of the argument counts towards the
        // depth of the call.
        if (f->depth() > kMaximumDepth) {
            handler.error(kTooDeep, f->token());
            return false;
        }
        e[k].pendingFunction = false;
        // The call takes the place of its argument, so two elements become one and an operator
        // beside them sees a single operand.
        kept.back() = std::move(e[k]);
    }
    std::reverse(kept.begin(), kept.end());
    e = std::move(kept);
    return true;
}

// Step 5: two names side by side.
bool adjacentNames(const std::vector<Element>& e, VQExpressionEvaluationHandler& handler) {
    // The scan starts at the right, so of several pairs the last is reported: in "1+a b c" the
    // message points at b.
    for (size_t k = e.size(); k-- > 1;) {
        // A pair at the very start is let through. No operator stands between its names, so the
        // passes cannot reduce the piece to one element and it ends in the general parse error.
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

// Operators of one pass written one after another, a+b-c+d, become one
// chain node (see VQExpressionBinaryOperator) made when the pass ends. Pass
// 1 reads right to left, so its runs are collected backwards.
struct Run {
    // There is one operand more than there are links, and links[i] stands between operands[i] and
    // operands[i + 1].
    std::vector<VQNodePtr> operands;
    std::vector<Link> links;
    // The greatest depth among the operands; the chain node made from them lies one level above
    // it.
    int32_t deepest = 0;
};

// An element of a pass's output: an element as it was, or (run >= 0) the
// node that a run will become; its element then holds the run's first operand.
struct Slot {
    Element element;
    int run = -1;
    // A run counts as a node so that the next operator can extend it, but not as an operand or a
    // list, because its element still holds just the first operand and would misrepresent the
    // whole.
    bool isNode() const { return run >= 0 || element.node; }
    bool isOperand() const { return run < 0 && isOperandNode(element); }
    bool isList() const { return run < 0 && element.node && element.node->expType() == Kind::kList; }
};

// An object serves for one pass: the output and the runs are not cleared after use, so the next
// pass needs a new one.
class OperatorPass {
public:
    OperatorPass(int pass, VQExpressionEvaluationHandler& handler) : pass_(pass), handler_(handler) {}

    bool run(std::vector<Element>& e) {
        if (std::none_of(e.begin(), e.end(), [this](const Element& x) { return operatorOfPass(x, pass_); }))
            return true;  // most passes have nothing to do: copy nothing
        std::vector<Element> in = std::move(e);
        // Reading a^b^c backwards lets the same left-to-right loop collect the run from its right
        // end; finish() turns everything round again.
        if (pass_ == 1) std::reverse(in.begin(), in.end());
        out_.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            if (!operatorOfPass(in[i], pass_)) {
                out_.push_back(Slot{std::move(in[i])});
                continue;
            }
            in_ = &in;
            next_ = i;
            const size_t used = step(in, i);
            if (used == 0) return false;
            // The loop adds one itself. For "+b" the step reads 2 elements, so i moves on by 1
            // here.
            i += used - 1;
        }
        return finish(e);
    }

private:
    // The operator at in[i] with its neighbours ("before" the last output,
    // the left neighbour, or the right one in pass 1; "after" the next
    // unread element). The number of elements read, 0 after an error.
    size_t step(std::vector<Element>& in, size_t i) {
        const VQTokenPtr opToken = in[i].token;
        if (out_.empty()) return fail("No first argument for a binary operator", opToken);
        if (i + 1 >= in.size()) return fail("Couldn't get the second argument for a binary operator", opToken);
        Slot& before = out_.back();
        const Element& after = in[i + 1];
        const uint64_t location = opToken->range().location;
        // In a+b+c the second "+" finds the run begun by the first one at the back of the output,
        // and join() extends it instead of nesting a new node.
        if (before.isNode() && after.node) {
            // Two lists combine entry by entry, so {1,2}+{3,4,5} is refused, while a list with a
            // number passes.
            if (before.isList() && after.node->expType() == Kind::kList &&
                before.element.node->numberOfEntries() != after.node->numberOfEntries())
                return fail("Number of entries has to match.", opToken);
            return join(before, std::move(in[i + 1].node), opToken) ? 2 : 0;
        }
        // a. 2*-3, a--b: the right operand is -1 times the node after the "-".
        if (pass_ != 1 && before.isNode() && isOperatorToken(after, "-") && i + 2 < in.size() &&
            isOperandNode(in[i + 2])) {
            // For 2*-3 the step consumes "*", "-" and 3, hence the 3 returned. Powers were bound
            // in pass 1, so in 2*-a^2 the sign applies to the whole power.
            VQNodePtr negated = minusOneTimes(in[i + 2].node, location, handler_);
            if (!negated) return 0;
            return join(before, negated, opToken) ? 3 : 0;
        }
        // b. 2^-1: the "-" and its node were already copied to the output.
        if (pass_ == 1 && after.node && before.run < 0 && isOperatorToken(before.element, "-") && out_.size() >= 2 &&
            out_[out_.size() - 2].isOperand()) {
            // Backwards, 2^-1 reads 1, -, ^, 2. At the "^" the output ends in 1 and "-"; both are
            // replaced by the node -1*1, and 2 joins it as the next operand. After the pops the
            // reference to the old last slot is dead, so the join uses out_.back().
            VQNodePtr m = out_[out_.size() - 2].element.node;
            out_.pop_back();
            out_.pop_back();
            VQNodePtr negated = minusOneTimes(m, location, handler_);
            if (!negated) return 0;
            out_.push_back(Slot{nodeElement(std::move(negated))});
            return join(out_.back(), after.node, opToken) ? 2 : 0;
        }
        // c. a<-b: a "-" after an operator of a later pass is a sign.
        if (pass_ != 1 && opToken->tokenName() == "-" && before.run < 0 && isOperatorToken(before.element) &&
            after.node && VQExpressionBinaryOperator::passNumber(before.element.token->tokenName()) > pass_) {
            // In a<-b the "<" stays in the output as a token and the negated b is placed behind
            // it, ready for the later pass that handles "<".
            VQNodePtr negated = minusOneTimes(after.node, location, handler_);
            if (!negated) return 0;
            out_.push_back(Slot{nodeElement(std::move(negated))});
            return 2;
        }
        return fail("Illegal argument for binary operator", opToken);
    }

    // Joins an operand to the node before it by the operator: the run that
    // node belongs to grows, or one starts from it (with room for as many
    // operators of this pass as follow one another from here).
    bool join(Slot& before, VQNodePtr operand, const VQTokenPtr& opToken) {
        if (before.run < 0) {
            size_t expected = 1;
            // Operators of a plain run stand two elements apart: a+b-c+d gives 3 links and 4
            // operands. A sign in between breaks that spacing and ends the count early, which
            // costs a reallocation at most, as the number is just a reservation.
            for (size_t j = next_ + 2; j < in_->size() && operatorOfPass((*in_)[j], pass_); j += 2) ++expected;
            Run r;
            r.operands.reserve(expected + 1);
            r.links.reserve(expected);
            r.operands.push_back(before.element.node);
            r.deepest = before.element.node->depth();
            // The slot keeps an index, not a pointer, because runs_ may move its contents when it
            // grows.
            before.run = static_cast<int>(runs_.size());
            runs_.push_back(std::move(r));
        }
        Run& r = runs_[static_cast<size_t>(before.run)];
        r.deepest = std::max(r.deepest, operand->depth());
        r.operands.push_back(std::move(operand));
        r.links.push_back(Link::ofToken(opToken));
        // Checked while the operator is at hand, so the message can point at it; finish() has no
        // token left to report.
        if (r.deepest + 1 > kMaximumDepth) return fail(kTooDeep, opToken) != 0;
        return true;
    }

    bool finish(std::vector<Element>& e) {
        e.clear();
        e.reserve(out_.size());
        for (Slot& slot : out_) {
            if (slot.run < 0) {
                e.push_back(std::move(slot.element));
                continue;
            }
            Run& r = runs_[static_cast<size_t>(slot.run)];
            if (pass_ == 1) {
                // Operands and links are turned round together, so each operator stays between the
                // same two operands: c, b, a becomes a, b, c.
                std::reverse(r.operands.begin(), r.operands.end());
                std::reverse(r.links.begin(), r.links.end());
            }
            VQNodePtr node = VQExpressionBinaryOperator::chain(std::move(r.operands), std::move(r.links));
            if (!node) return fail(kTooDeep, nullptr) != 0;
            e.push_back(nodeElement(std::move(node)));
        }
        if (pass_ == 1) std::reverse(e.begin(), e.end());
        return true;
    }

    // Returns 0 so that step() can hand it straight on; the functions answering bool compare it
    // with 0 and get false.
    size_t fail(const char* message, const VQTokenPtr& token) {
        handler_.error(message, token);
        return 0;
    }

    const int pass_;
    VQExpressionEvaluationHandler& handler_;
    std::vector<Slot> out_;
    std::vector<Run> runs_;
    // This points at a local of run() and is valid just while that call lasts.
    const std::vector<Element>* in_ = nullptr;  // the elements being read, and the operator's place
    size_t next_ = 0;
};

// A node has no single token to point at, so the error then goes out without a place.
VQTokenPtr tokenOf(const Element& e) { return e.node ? nullptr : e.token; }

}  // namespace

VQNodePtr VQExpression::expressionFromTokensHandler(std::vector<VQParseElement> e,
                                                    VQExpressionEvaluationHandler& handler) {
    if (e.empty()) {
        handler.error("Could not parse this expression", nullptr);
        return nullptr;
    }
    // The order matters: the sign is looked for among tokens, the implied products and calls need
    // the nodes that leaves() makes, and names side by side are judged once the calls have taken
    // their arguments.
    if (!leadingSign(e, handler) || !leaves(e, handler)) return nullptr;
    impliedProductsAfterNames(e);
    if (!arguments(e, handler) || !adjacentNames(e, handler)) return nullptr;
    // Lower passes bind tighter, since their nodes are the operands of later ones: 1+2^3 is 1, +,
    // node after pass 1.
    for (int pass = 1; pass <= 7; ++pass)
        if (!OperatorPass(pass, handler).run(e)) return nullptr;
    // Whatever no operator has joined, such as two numbers side by side, is still more than one
    // element here.
    if (e.size() != 1 || !e[0].node) {
        handler.error("Could not parse this expression", nullptr);
        return nullptr;
    }
    return e[0].node;
}

VQNodePtr VQExpression::createFromTokensHandler(std::vector<VQParseElement> elements,
                                                VQExpressionEvaluationHandler& handler) {
    // A lone node comes back as it is, so extra brackets as in ((a)) add no depth.
    if (elements.size() == 1 && elements[0].node) return elements[0].node;
    if (elements.empty()) {
        handler.error("Could not parse this expression", nullptr);
        return nullptr;
    }
    auto isComma = [](const Element& x) { return !x.node && x.token->expType() == VQToken::kComma; };
    if (std::none_of(elements.begin(), elements.end(), isComma))
        return expressionFromTokensHandler(std::move(elements), handler);
    const VQTokenPtr lastToken = tokenOf(elements.back());  // the elements are moved into their pieces
    std::vector<VQNodePtr> entries;
    std::vector<VQParseElement> piece;
    for (auto& element : elements) {
        if (element.node || element.token->expType() != VQToken::kComma) {
            piece.push_back(std::move(element));
            continue;
        }
        // Catches a comma at the start as well as two in a row.
        if (piece.empty()) {
            handler.error("Nothing for entry", element.token);
            return nullptr;
        }
        VQNodePtr node = expressionFromTokensHandler(std::move(piece), handler);
        // The vector was moved from, so it is cleared to be surely empty before the next entry is
        // gathered.
        piece.clear();
        if (!node) return nullptr;
        // An entry can be a list when it was itself a bracket group with commas, as in ((1,2),3).
        if (node->expType() == Kind::kList) {
            handler.error("Can't have a list inside a list", element.token);
            return nullptr;
        }
        entries.push_back(std::move(node));
    }
    // No comma follows the last entry, so it is handled after the loop; nothing gathered here
    // means that the text stopped at a comma.
    if (piece.empty()) {
        handler.error("Ends in a comma", lastToken);
        return nullptr;
    }
    VQNodePtr last = expressionFromTokensHandler(std::move(piece), handler);
    if (!last) return nullptr;
    if (last->expType() == Kind::kList) {
        handler.error("Can't have a list inside a list", lastToken);
        return nullptr;
    }
    entries.push_back(std::move(last));
    VQNodePtr list = VQExpressionList::createFromList(std::move(entries));
    if (!list) handler.error(kTooDeep, nullptr);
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
    // An exception thrown while parsing does not reach the caller: it is posted as a message and
    // the answer is null.
    try {
        if (errorHandler) errorHandler->setUnderlyingString(text);
        VQExpressionEvaluationHandler handler(errorHandler, std::move(functions), std::move(callback));
        std::vector<VQTokenPtr> tokens = splitIntoTokensHandler(text, &handler);
        std::vector<Element> output;
        // This stack and openers grow and shrink together: a position is the size of the output
        // when its bracket opened, and so the index where the group's contents start.
        std::vector<size_t> positions;
        std::vector<VQTokenPtr> openers;
        output.reserve(tokens.size());
        for (VQTokenPtr& t : tokens) {
            const int32_t type = t->expType();
            if (type == VQToken::kStartParenthesis || type == VQToken::kStartCurlyBrace) {
                // Brackets are matched here without recursion, but what they
                // nest is walked recursively later on.
                if (openers.size() >= static_cast<size_t>(kMaximumDepth)) {
                    handler.error(kTooDeep, t);
                    return nullptr;
                }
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
                // In 2*(a+b) the bracket opens at position 2. On closing, a, + and b move into the
                // group and their one node goes back to index 2. An empty pair adds no element.
                if (output.size() > position) {
                    std::vector<Element> group(std::make_move_iterator(output.begin() + static_cast<long>(position)),
                                               std::make_move_iterator(output.end()));
                    VQNodePtr node = createFromTokensHandler(std::move(group), handler);
                    if (!node) return nullptr;
                    output.resize(position);
                    output.push_back(nodeElement(std::move(node)));
                }
                continue;
            }
            output.push_back(tokenElement(std::move(t)));
        }
        if (!openers.empty()) {
            // The bracket reported is the last one left open.
            handler.error("Unbalanced parenthesis", openers.back());
            return nullptr;
        }
        // Text without content is no error: it gives an expression with no root, distinct from the
        // null returned on failure.
        if (output.empty()) return initWithObjectVariablesFunctions(nullptr, std::nullopt, {});
        VQNodePtr root = createFromTokensHandler(std::move(output), handler);
        if (!root) return nullptr;
        return initWithObjectVariablesFunctions(std::move(root), handler.takeVariables(), handler.functionsUsed());
    } catch (const std::exception& exception) {
        VQMessageCenter::addMessageLongVersion("Problems parsing " + text,
                                               std::string("Full stack trace\n\nname = exception\nreason = ") +
                                                   exception.what() + "\n\n");
        return nullptr;
    }
}
