// The chain rule of every built-in function: the derivative of the argument
// times the function's own derivative, or a whole rule for the functions of
// several arguments, the steps and the functions without a derivative. A
// user function of one parameter differentiates its body into a new function.
#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBuilder.h"

using namespace vq_build;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<VQNodePtr>* entriesOf(const VQNodePtr& node) {
    if (!node || node->expType() != VQExpressionManipulation::kList) return nullptr;
    return &static_cast<const VQExpressionList*>(node.get())->expressionList();
}

bool isZero(const VQNodePtr& node) {
    VQNodePtr s = node ? node->simplify() : nullptr;
    if (!s || s->expType() != VQExpressionManipulation::kValue) return false;
    const VQExprValue& v = static_cast<const VQExpressionValue*>(s.get())->value();
    return v.isNumber() && v.doubleValue() == 0;
}

// The factor F of F × u' for the functions of one argument; none for those
// without such a rule.
VQNodePtr factorOf(F f, const VQNodePtr& u, const VQNodePtr& self) {
    auto oneMinusSquare = [&] { return sub(number(1), pow(u, number(2))); };
    switch (f) {
        case F::abs: return call(F::signswitch, list({u, number(-1), number(kNaN), number(1)}));
        case F::sin: return call(F::cos, u);
        case F::cos: return mul(number(-1), call(F::sin, u));
        case F::asin: return div(number(1), call(F::sqrt, oneMinusSquare()));
        case F::acos: return div(number(-1), call(F::sqrt, oneMinusSquare()));
        case F::tan: return div(number(1), pow(call(F::cos, u), number(2)));
        case F::atan: return div(number(1), add(number(1), pow(u, number(2))));
        case F::sinh: return call(F::cosh, u);
        case F::cosh: return call(F::sinh, u);
        case F::tanh: return div(number(1), pow(call(F::cosh, u), number(2)));
        case F::atanh: return div(number(1), oneMinusSquare());
        case F::sqrt: return div(number(0.5), self);
        case F::cbrt: return div(number(0.3333333333333333), mul(self, self));
        case F::exp: return self;
        case F::log: return div(number(1), u);
        case F::log10: return div(number(1), mul(number(2.302585092994046), u));
        case F::log1p: return div(number(1), add(number(1), u));
        case F::log2: return div(number(1), mul(number(0.6931471805599453), u));
        case F::erf: return mul(number(1.1283791670955126), call(F::exp, mul(number(-1), pow(u, number(2)))));
        case F::erfc: return mul(number(-1.1283791670955126), call(F::exp, mul(number(-1), pow(u, number(2)))));
        case F::j0: return mul(number(-1), call(F::j1, u));
        case F::j1: return mul(number(0.5), sub(call(F::j0, u), call(F::jn, list({number(2), u}))));
        case F::y0: return mul(number(-1), call(F::y1, u));
        case F::y1: return mul(number(0.5), sub(call(F::y0, u), call(F::yn, list({number(2), u}))));
        case F::sinc: return div(sub(call(F::cos, u), call(F::sinc, u)), u);
        case F::lambertw: return div(number(1), add(call(F::exp, self), u));
        // tri is 1 - |u| on [-1, 1) and 0 elsewhere: the slope -sgn(u) inside,
        // 0 outside (one half of it at the corners, as rect has there).
        case F::tri: return mul(mul(number(-1), call(F::sgn, u)), call(F::rect, mul(number(0.5), u)));
        default: return nullptr;
    }
}

// jn(n, x) and yn(n, x): only for an order that does not vary.
VQNodePtr besselRule(F f, const std::vector<VQNodePtr>& u, const std::vector<VQNodePtr>& du) {
    if (u.size() != 2 || !isZero(du[0])) return nullptr;
    const VQNodePtr &n = u[0], &x = u[1];
    return mul(mul(number(0.5), sub(call(f, list({sub(n, number(1)), x})), call(f, list({add(n, number(1)), x})))),
               du[1]);
}

// mod(a, b) = a - b·trunc(a/b) and rem(a, b) = a - b·round(a/b) have the
// slope a' - b'·(a - f(a, b))/b wherever they are smooth; a divisor that
// does not vary leaves a'.
VQNodePtr remainderRule(F f, const std::vector<VQNodePtr>& u, const std::vector<VQNodePtr>& du) {
    if (u.size() != 2) return nullptr;
    if (isZero(du[1])) return du[0];
    const VQNodePtr quotient = div(sub(u[0], call(f, list({u[0], u[1]}))), u[1]);
    return sub(du[0], mul(du[1], quotient));
}

}  // namespace

VQNodePtr VQExpressionFunction::partial(const std::string& variable) const {
    if (functionType_ == kCallback || !argument_) return nullptr;
    VQNodePtr du = argument_->partial(variable);
    if (!du) return nullptr;
    if (expression_ && (functionType_ == kUser || functionType_ == kAnonymous)) {
        if (argumentOrder_.size() != 1) {
            VQMessageCenter::addMessage("Can not take a partial derivative of an unknown function.");
            return nullptr;
        }
        const std::string& p = argumentOrder_.front();
        auto body = expression_->partial(p);
        if (!body) return nullptr;
        auto f = initWithExpressionArgumentOrderArgCountTokenFunctionNameArgument(
            body, argumentOrder_, 1, nullptr, std::nullopt, functionName_ + "_" + p, argument_);
        return mul(f, du);
    }
    auto selector = functionSelector_ ? functionSelector_ : VQExpressionEvaluationHandler::messageForFunctionName(functionName_);
    if (functionType_ == kSubscript || !selector) {
        VQMessageCenter::addMessage("Not finished for " + functionName_);
        return nullptr;
    }
    const F f = *selector;
    const std::vector<VQNodePtr>* u = entriesOf(argument_);
    const std::vector<VQNodePtr>* d = entriesOf(du);
    switch (f) {
        case F::jn:
        case F::yn: return u && d ? besselRule(f, *u, *d) : nullptr;
        case F::mod:
        case F::rem: return u && d ? remainderRule(f, *u, *d) : nullptr;
        case F::signswitch: {
            if (!u || !d || u->empty()) return nullptr;
            std::vector<VQNodePtr> entries(*d);
            entries.front() = u->front();
            return call(F::signswitch, list(std::move(entries)));
        }
        case F::iffcn:
            if (!u || !d || u->size() != 3) return nullptr;
            return call(F::iffcn, list({(*u)[0], (*d)[1], (*d)[2]}));
        case F::angle: {
            if (!u || !d || u->size() != 2) return nullptr;
            const VQNodePtr &x = (*u)[0], &y = (*u)[1], &dx = (*d)[0], &dy = (*d)[1];
            return div(sub(mul(dy, x), mul(dx, y)), add(pow(x, number(2)), pow(y, number(2))));
        }
        case F::floor: case F::ceil: case F::round: case F::fact: case F::isnan: case F::isfinite: case F::sgn:
        case F::H: case F::rect:
            return number(0);
        case F::min: case F::max: case F::gamma: case F::tpdf: case F::tinv: return nullptr;
        case F::loggamma:
            VQMessageCenter::addMessage("Can not take the derivative of the gamma function");
            return nullptr;
        case F::norm:
            VQMessageCenter::addMessage("Can not take the derivative of the norm function");
            return nullptr;
        default: break;
    }
    if (VQNodePtr factor = factorOf(f, argument_, self())) return mul(factor, du);
    VQMessageCenter::addMessage("Not finished for " + functionName_);
    return nullptr;
}
