// The text of a tree: operands get exactly the parentheses their operator's
// precedence needs (an operand that binds more loosely than its operator is
// always enclosed, so the text reads back as the same tree), numbers go
// through the formatter, user functions get numbered names and definition
// lines, and the typeset form writes a few names and operators as formula
// markup.
#include <cmath>

#include "shared/Inputs/VQNumberFormatterBase.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionConstant.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

using M = VQExpressionManipulation;
using Op = VQExpressionBinaryOperator;

void appendNumber(std::string& out, double v, const VQExpressionTextState& state) {
    if (state.formatter)
        out += state.formatter->convertNumber(v);
    else
        out += VQExprValue(v).description();
}

// The operator type at the top of a node, 0 for any other node.
int32_t operatorType(const VQNodePtr& node) {
    if (!node || node->expType() != M::kBinaryOperator) return 0;
    return static_cast<const Op*>(node.get())->functionType();
}

// Whether a leaf stands bare beside an operator: calls, names and lists do;
// a value does when it is a number >= 0 or (written in the text) NaN.
bool bareLeaf(const VQNodePtr& node) {
    switch (node->expType()) {
        case M::kFunction:
        case M::kConstant:
        case M::kList: return true;
        case M::kValue: {
            auto* leaf = static_cast<const VQExpressionValue*>(node.get());
            if (!leaf->value().isNumber()) return false;
            const double v = leaf->value().doubleValue();
            return v >= 0 || (std::isnan(v) && leaf->token());
        }
        default: return false;
    }
}

bool isAdditive(int32_t t) { return t == Op::kAdd || t == Op::kSubtract; }

// An operator node of type inner as the left operand of outer.
bool leftNeedsParentheses(int32_t inner, int32_t outer) {
    if (isAdditive(outer)) return Op::passOfType(inner) > Op::passOfType(Op::kAdd);
    if (outer == Op::kMultiply) return inner != Op::kMultiply && inner != Op::kPower;
    if (outer == Op::kDivide) return inner != Op::kPower;
    return true;
}

// An operator node of type inner as the right operand of outer.
bool rightNeedsParentheses(int32_t inner, int32_t outer) {
    switch (outer) {
        case Op::kAdd:
        case Op::kSubtract: return inner != Op::kMultiply && inner != Op::kDivide && inner != Op::kPower;
        case Op::kMultiply: return inner != Op::kMultiply && inner != Op::kPower;
        case Op::kDivide: return inner != Op::kPower;
        case Op::kPower: return true;
        case Op::kOr: return false;
        case Op::kAnd:
        case Op::kNotEqual:
        case Op::kEqual:
            return inner == Op::kOr || inner == Op::kAnd || inner == Op::kNotEqual || inner == Op::kEqual;
        default: return Op::passOfType(inner) > Op::passOfType(Op::kAdd);
    }
}

bool operandNeedsParentheses(const VQNodePtr& node, int32_t outer, bool left) {
    if (!node) return false;
    if (const int32_t inner = operatorType(node)) {
        return left ? leftNeedsParentheses(inner, outer) : rightNeedsParentheses(inner, outer);
    }
    return node->expType() != M::kBinaryOperator && !bareLeaf(node);
}

void appendOperand(std::string& out, const VQNodePtr& node, int32_t outer, bool left, VQExpressionTextState& state) {
    if (!node) return;
    const bool enclose = operandNeedsParentheses(node, outer, left);
    if (enclose) out += '(';
    node->descriptionString(out, state);
    if (enclose) out += ')';
}

void appendOperator(std::string& out, const Op::Link& link, const VQExpressionTextState& state) {
    if (isAdditive(link.type)) {
        out += ' ';
        out += link.name;
        out += ' ';
    } else if (!(state.typeset && link.type == Op::kMultiply)) {
        out += link.name;
    }
}

// The text of a user function's name at a call (f_1, f_1_2, ...), with its
// definition line added to the list.
std::string numberedName(VQExpressionTextState& state) {
    std::string name = state.baseName + "_" + std::to_string(state.functionNumber);
    ++state.functionNumber;
    return name;
}

}  // namespace

void VQExpressionValue::descriptionString(std::string& out, VQExpressionTextState& state) const {
    if (numberValue_.isNumber()) {
        const double v = numberValue_.doubleValue();
        if (std::isnan(v) && token_)
            out += "NaN";
        else
            appendNumber(out, v, state);
        return;
    }
    out += numberValue_.description();
}

void VQExpressionConstant::descriptionString(std::string& out, VQExpressionTextState& state) const {
    if (state.typeset) {
        if (constantName_ == "pi" || constantName_ == "\u03C0") {
            out += "\\pi ";
            return;
        }
        if (constantName_ == "Inf" || constantName_ == "inf" || constantName_ == "\u221E") {
            out += "\\infty ";
            return;
        }
    }
    out += constantName_;
}

void VQExpressionList::descriptionString(std::string& out, VQExpressionTextState& state) const {
    out += '(';
    for (size_t i = 0; i < expressionList_.size(); ++i) {
        if (i) out += ',';
        if (expressionList_[i]) expressionList_[i]->descriptionString(out, state);
    }
    out += ')';
}

void VQExpressionBinaryOperator::descriptionString(std::string& out, VQExpressionTextState& state) const {
    if (!argumentsDefined()) {
        if (operands_.size() == 2 && !operands_[0] && !operands_[1]) out += links_.front().name;
        return;
    }
    const size_t n = operands_.size();
    if (groupsFromRight()) {
        // a ^ (b ^ c): every power to the right is an operand that needs
        // parentheses (braces when typeset; a single character stands bare).
        size_t open = 0;
        for (size_t k = 0; k + 1 < n; ++k) {
            appendOperand(out, operands_[k], links_[k].type, true, state);
            appendOperator(out, links_[k], state);
            if (k + 2 < n) {
                out += state.typeset ? '{' : '(';
                ++open;
            }
        }
        const VQNodePtr& last = operands_.back();
        if (state.typeset && links_.back().type == kPower) {
            std::string text;
            last->descriptionString(text, state);
            const bool bare = text.size() == 1;
            if (!bare) out += '{';
            out += text;
            if (!bare) out += '}';
        } else {
            appendOperand(out, last, links_.back().type, false, state);
        }
        out.append(open, state.typeset ? '}' : ')');
        return;
    }
    // ((a + b) - c) + d: the run so far is the left operand of each link; it
    // needs parentheses only where the precedence of the next link asks.
    size_t open = 0;
    for (size_t k = 1; k < links_.size(); ++k)
        if (leftNeedsParentheses(links_[k - 1].type, links_[k].type)) ++open;
    out.append(open, '(');
    appendOperand(out, operands_.front(), links_.front().type, true, state);
    for (size_t k = 0; k < links_.size(); ++k) {
        if (k > 0 && leftNeedsParentheses(links_[k - 1].type, links_[k].type)) out += ')';
        appendOperator(out, links_[k], state);
        appendOperand(out, operands_[k + 1], links_[k].type, false, state);
    }
}

void VQExpressionFunction::descriptionString(std::string& out, VQExpressionTextState& state) const {
    const bool listArgument = argument_ && argument_->expType() == kList;
    auto appendArgument = [&](const char* open, const char* close) {
        if (!argument_) return;
        const bool own = listArgument && std::string(open) == "(";
        if (!own) out += open;
        argument_->descriptionString(out, state);
        if (!own) out += close;
    };
    if (expression_ && (functionType_ == kUser || functionType_ == kAnonymous)) {
        if (!state.definitions && state.root == this) {
            out += expression_->description();
            return;
        }
        const std::string name = numberedName(state);
        out += name;
        size_t line = 0;
        if (state.definitions) {
            line = state.definitions->size();
            state.definitions->emplace_back();  // reserved: the body's own calls follow it
        }
        appendArgument("(", ")");
        if (state.definitions) {
            std::string text = state.indent + name + "(";
            for (size_t i = 0; i < argumentOrder_.size(); ++i) {
                if (i) text += ',';
                text += argumentOrder_[i];
            }
            text += ") = ";
            VQExpressionTextState body = state;
            body.baseName = name;
            body.indent = state.indent + "    ";
            body.functionNumber = 1;
            if (const auto& root = expression_->theUnderlyingEntry()) root->descriptionString(text, body);
            (*state.definitions)[line] = std::move(text);
        }
        return;
    }
    if (state.typeset && functionType_ == kBuiltIn) {
        if (functionName_ == "norm") {
            out += "||";
            if (argument_) argument_->descriptionString(out, state);
            out += "||";
            return;
        }
        if (functionName_ == "sqrt") {
            out += "\\sqrt";
            appendArgument("{", "}");
            return;
        }
        if (functionName_ == "exp" || functionName_ == "sin" || functionName_ == "cos") out += '\\';
    }
    out += functionName_;
    appendArgument("(", ")");
}
