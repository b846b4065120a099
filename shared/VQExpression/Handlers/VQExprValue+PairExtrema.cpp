// Element-wise minimum, maximum and if for value-derivative pairs: at each
// entry the value and the derivative of the item that the comparison or the
// condition selects. A tie or a NaN goes to the argument.
#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQExprPairSteps.h"

using Pair = VQExpression_PartialDerivativeEvaluation;

namespace {

// One part of an item: a number for every entry, or a double array read
// entry by entry through the bounds-tested access.
struct Part {
    VQExprDoubleArrayRef array;
    double number = 0;
    // Tells an unusable part from the constant 0, since both have no array and a number of 0.
    bool valid = false;
    // Without an array the index is ignored, so a scalar acts as a column of equal entries.
    double at(int64_t i) const { return array ? array->valueAtIndex(i) : number; }

    static Part of(double v) { return Part{{}, v, true}; }
    static Part of(VQExprDoubleArrayRef a) {
        Part p;
        // Must be read before the move on the next line, which may leave a empty. An empty
        // reference thus gives an invalid part.
        p.valid = bool(a);
        p.array = std::move(a);
        return p;
    }
};

VQExprValue column(const VQExprDoubleArrayRef& v, const VQExprDoubleArrayRef& d) {
    return Pair::initWithValueDerivative(VQExprValue(v), VQExprValue(d));
}

}  // namespace

// Compares this pair's value array with q entry by entry and copies value and derivative from the
// same winner. Minimum of the values {1, 5} with derivatives {10, 20} against the number 3: 3 > 1
// keeps (1, 10), 3 > 5 fails and takes (3, 0), giving {1, 3} and {10, 0}.
VQExprValue Pair::extremumWith(const VQExprValue& q, bool maximum) const {
    if (!value_.isDoubleArray()) return {};
    // The selection of own below takes whatever is not a number for a double array, so other kinds
    // have to leave here.
    if (!derivative_.isNumber() && !derivative_.isDoubleArray()) return {};
    const VQExprDoubleArrayRef& a = value_.doubleArray();
    const int64_t n = a->length();
    const Part own = derivative_.isNumber() ? Part::of(derivative_.doubleValue()) : Part::of(derivative_.doubleArray());
    Part b, e;
    if (q.isPair()) {
        const VQExprValue &qv = q.pair()->value(), &qd = q.pair()->derivative();
        const bool valueOk = qv.isDoubleArray() || qv.isNumber();
        const bool derivativeOk = qd.isDoubleArray() || qd.isNumber();
        if (!valueOk || !derivativeOk) {
            if (derivative_.isNumber())
                VQMessageCenter::addMessage("Invalid input for minimumWith (1)");
            else
                VQMessageCenter::seriousErrorMessage("Not handled");
            return {};
        }
        b = qv.isNumber() ? Part::of(qv.doubleValue()) : Part::of(qv.doubleArray());
        e = qd.isNumber() ? Part::of(qd.doubleValue()) : Part::of(qd.doubleArray());
        const bool compared = qv.isDoubleArray() && (derivative_.isNumber() || qd.isDoubleArray());
        if (compared && qv.doubleArray()->length() != n) return {};
    } else if (q.isDoubleArray()) {
        b = Part::of(q.doubleArray());
        // A plain array or number is a constant, so the entries it wins have derivative 0.
        e = Part::of(0.0);
    } else if (q.isNumber()) {
        b = Part::of(q.doubleValue());
        e = Part::of(0.0);
    } else {
        VQMessageCenter::addMessage("Invalid input for minimumWith");
        return {};
    }
    auto values = VQExprDoubleArray::createArrayOfLength(n);
    auto derivatives = VQExprDoubleArray::createArrayOfLength(n);
    // The loop writes n entries through raw pointers, so arrays of another length must not reach
    // it.
    if (values->length() != n || derivatives->length() != n) return {};
    double* v = values->mutablePointer();
    double* d = derivatives->mutablePointer();
    const double* in = a->constPointer();
    for (int64_t i = 0; i < n; ++i) {
        const double bi = b.at(i);
        // Strict comparisons send ties and NaN to the argument: own 3 against NaN gives NaN, and
        // own NaN against 3 gives 3.
        const bool keepOwn = maximum ? bi < in[i] : bi > in[i];
        v[i] = keepOwn ? in[i] : bi;
        d[i] = keepOwn ? own.at(i) : e.at(i);
    }
    return column(values, derivatives);
}

namespace {

// The value and derivative parts of a then or else item; invalid parts for
// a kind that cannot be used.
std::pair<Part, Part> partsOfItem(const VQExprValue& item) {
    if (item.isNumber()) return {Part::of(item.doubleValue()), Part::of(0.0)};
    // Float arrays are widened to double first; if that conversion yields nothing, the part comes
    // out invalid and handleIF returns none.
    if (item.isDoubleArray() || item.isFloatArray()) return {Part::of(VQExprValueAsDoubleArray(item)), Part::of(0.0)};
    if (!item.isPair()) return {};
    const VQExprValue &v = item.pair()->value(), &d = item.pair()->derivative();
    if (v.isNumber()) {
        // A scalar value is accepted only with a scalar derivative.
        if (!d.isNumber()) return {};
        return {Part::of(v.doubleValue()), Part::of(d.doubleValue())};
    }
    if (!v.isDoubleArray() && !v.isFloatArray()) return {};
    // Stays invalid when the derivative is of any other kind, which handleIF then rejects.
    Part derivative;
    if (d.isNumber())
        derivative = Part::of(d.doubleValue());
    else if (d.isDoubleArray() || d.isFloatArray())
        derivative = Part::of(VQExprValueAsDoubleArray(d));
    return {Part::of(VQExprValueAsDoubleArray(v)), derivative};
}

}  // namespace

VQExprValue Pair::handleIF(const std::vector<VQExprValue>& items) {
    // The order is fixed: condition, then item, else item.
    if (items.size() != 3) return {};
    const VQExprValue& condition = items[0];
    // Only the value of a pair decides the condition; its derivative plays no part. A scalar
    // condition does not convert to an array, so it ends in none.
    VQExprDoubleArrayRef c = VQExprValueAsDoubleArray(condition.isPair() ? condition.pair()->value() : condition);
    if (!c) return {};
    const auto [thenValue, thenDerivative] = partsOfItem(items[1]);
    const auto [elseValue, elseDerivative] = partsOfItem(items[2]);
    if (!thenValue.valid || !thenDerivative.valid || !elseValue.valid || !elseDerivative.valid) return {};
    // The result takes all three dimensions of the condition, whereas extremumWith creates its
    // arrays from a length alone.
    auto values = VQExprDoubleArray::createArrayOfSize(c->m(), c->n(), c->o());
    auto derivatives = VQExprDoubleArray::createArrayOfSize(c->m(), c->n(), c->o());
    const int64_t n = c->length();
    if (values->length() != n || derivatives->length() != n) return {};
    double* v = values->mutablePointer();
    double* d = derivatives->mutablePointer();
    const double* in = c->constPointer();
    for (int64_t i = 0; i < n; ++i) {
        const bool chooseThen = in[i] != 0;  // NaN counts as not 0
        // One choice serves both arrays, so value and derivative stay matched. Condition {0, 2},
        // then 7, else the pair (1, 4) gives values {1, 7} and derivatives {4, 0}.
        v[i] = chooseThen ? thenValue.at(i) : elseValue.at(i);
        d[i] = chooseThen ? thenDerivative.at(i) : elseDerivative.at(i);
    }
    return column(values, derivatives);
}
