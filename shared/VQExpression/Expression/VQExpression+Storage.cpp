// Expressions in data files. Under the base name B: B_uC and B_u1.. (the
// unknown names, sorted), B_lC and B_l1.. (one integer array per list node:
// the columns of its items), B_fC and B_f1.. (the bodies of user functions,
// stored the same way), and last the node matrix B: 8 rows, one column per
// node of the binary tree, numbered in pre-order.
//
// Row 0 is the kind: 0 number (row 1), 1 list (row 2: its list), 2 name
// (row 3: its index), 8 built-in call (row 7: function code, row 5: the
// argument's column), 9 user-function call (row 4: its body, row 5), and the
// operators 3 to 7 and 10 to 17 (rows 5 and 6: the operands' columns).
//
// A run of operators of one level is one node here but a binary tree in the
// file; both directions walk such runs in a loop, so only real nesting
// recurses. A reader meets outside input: every column must come after the
// node that names it and may be named once, so a damaged matrix can neither
// loop nor multiply the work.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionConstant.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Expression/VQExpressionList.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

namespace {

using M = VQExpressionManipulation;
using Op = VQExpressionBinaryOperator;
using Link = Op::Link;
constexpr int kRows = 8;
constexpr int kMaximumBodyNesting = M::kMaximumDepth;

// Codes 1 to 62 as they have always been; the ten after them were added later.
const char* const kFunctionCodes[] = {
    "abs",      "sin",      "cos",      "asin",      "acos",      "tan",       "atan",    "sinh",     "cosh",
    "tanh",     "sqrt",     "gamma",    "loggamma",  "exp",       "log",       "log10",   "erfc",     "floor",
    "ceil",     "round",    "fact",     "min",       "max",       "norm",      "signswitch", "erf",    "angle",
    "j0",       "j1",       "jn",       "y0",        "y1",        "yn",        "mod",     "sinc",     "rect",
    "tri",      "H",        "sgn",      "log2",      "seconds",   "year",      "month",   "day",      "hour",
    "minute",   "isAM",     "isPM",     "log1p",     "rem",       "cbrt",      "if",      "isnan",    "isfinite",
    "atanh",    "ternaryX", "ternaryY", "median",    "mean",      "sd",        "sum",     "lambertw",
    "dayofweek", "dayofyear", "week",   "weekyear",  "second",    "HeavySide", "betainc", "tpdf",     "tcdf",
    "tinv"};
constexpr int32_t kFunctionCodeCount = sizeof(kFunctionCodes) / sizeof(kFunctionCodes[0]);

int32_t codeOfOperator(int32_t type) { return type <= Op::kPower ? type + 2 : type + 4; }
int32_t operatorOfCode(int32_t code) {
    if (code >= 3 && code <= 7) return code - 2;
    if (code >= 10 && code <= 17) return code - 4;
    return Op::kNone;
}

// The known constant of a value, by one of its names ("NaN" for NaN).
const char* constantNameOf(double v) {
    if (std::isnan(v)) return "NaN";
    static const std::pair<double, const char*> kNames[] = {
        {3.141592653589793, "pi"}, {2.718281828459045, "e"}, {HUGE_VAL, "Inf"}, {0.017453292519943295, "\u00B0"}};
    for (const auto& [value, name] : kNames)
        if (v == value) return name;
    return nullptr;
}

std::string entryName(const std::string& base, const char* kind, int64_t i) {
    return base + "_" + kind + std::to_string(i);
}
std::string countName(const std::string& base, const char* kind) { return base + "_" + kind + "C"; }

// ---- Writing ----------------------------------------------------------------

class Writer {
public:
    explicit Writer(const std::set<std::string>& unknowns) : unknowns_(unknowns.begin(), unknowns.end()) {}

    // The column of the node; -1 after a failure (reported).
    int64_t write(const VQNodePtr& node) {
        if (!node) return fail("An expression node is missing");
        switch (node->expType()) {
            case M::kValue: return writeValue(static_cast<const VQExpressionValue&>(*node));
            case M::kConstant: return writeName(static_cast<const VQExpressionConstant&>(*node));
            case M::kList: return writeList(static_cast<const VQExpressionList&>(*node));
            case M::kFunction: return writeCall(static_cast<const VQExpressionFunction&>(*node));
            case M::kBinaryOperator: return writeOperator(static_cast<const Op&>(*node));
            default: return fail("An expression node of an unknown kind");
        }
    }

    std::vector<std::array<double, kRows>> columns;
    std::vector<std::vector<int32_t>> lists;
    std::vector<VQExpression::Ptr> bodies;
    const std::vector<std::string> unknowns_;

private:
    int64_t column(double code) {
        columns.push_back({});
        columns.back()[0] = code;
        return static_cast<int64_t>(columns.size()) - 1;
    }
    int64_t next() const { return static_cast<int64_t>(columns.size()); }
    int64_t fail(const std::string& message) {
        VQMessageCenter::addMessage(message);
        return -1;
    }

    int64_t writeValue(const VQExpressionValue& leaf) {
        if (!leaf.value().isNumber()) return fail("Only numbers can be stored in an expression");
        const int64_t c = column(0);
        columns[c][1] = leaf.value().doubleValue();
        return c;
    }

    int64_t writeName(const VQExpressionConstant& leaf) {
        const std::string& name = leaf.constantName();
        auto it = std::lower_bound(unknowns_.begin(), unknowns_.end(), name);
        if (it != unknowns_.end() && *it == name) {
            const int64_t c = column(2);
            columns[c][3] = static_cast<double>(it - unknowns_.begin());
            return c;
        }
        const int64_t c = column(0);
        const auto& known = VQExpressionArgument::knownConstants();
        if (auto k = known.find(name); k != known.end()) {
            columns[c][1] = k->second;
        } else {
            VQMessageCenter::addMessage("Unknown constant - " + name);
            columns[c][1] = NAN;
        }
        return c;
    }

    int64_t writeList(const VQExpressionList& list) {
        const int64_t c = column(1);
        const size_t index = lists.size();
        columns[c][2] = static_cast<double>(index);
        lists.emplace_back(list.expressionList().size());
        for (size_t i = 0; i < list.expressionList().size(); ++i) {
            const int64_t item = write(list.expressionList()[i]);
            if (item < 0) return -1;
            lists[index][i] = static_cast<int32_t>(item);
        }
        return c;
    }

    int64_t writeCall(const VQExpressionFunction& call) {
        const auto& body = call.expression();
        const bool user = body && (call.functionType() == VQExpressionFunction::kUser ||
                                   call.functionType() == VQExpressionFunction::kAnonymous);
        int64_t c;
        if (user) {
            auto it = std::find(bodies.begin(), bodies.end(), body);
            if (it == bodies.end()) it = bodies.insert(bodies.end(), body);
            c = column(9);
            columns[c][4] = static_cast<double>(it - bodies.begin());
        } else {
            const int32_t code = call.functionType() == VQExpressionFunction::kBuiltIn
                                     ? VQExpression::storageCodeOfFunction(call.functionName())
                                     : 0;
            if (code == 0) return fail("The function \"" + call.functionName() + "\" can not be stored");
            c = column(8);
            columns[c][7] = code;
        }
        columns[c][5] = static_cast<double>(next());
        return write(call.argument()) < 0 ? -1 : c;
    }

    // ((a + b) - c): the links from the outermost in, then the operands in
    // order; a ^ (b ^ c): each link, its left operand, and so on.
    int64_t writeOperator(const Op& op) {
        const auto& operands = op.operands();
        const auto& links = op.links();
        if (!op.argumentsDefined()) return fail("The argument to an operator is nil");
        for (const Link& l : links)
            if (l.type == Op::kNone) return fail("An operator without a type can not be stored");
        const size_t n = operands.size();
        if (op.groupsFromRight()) {
            const int64_t first = next();
            for (size_t k = 0; k + 1 < n; ++k) {
                const int64_t c = column(codeOfOperator(links[k].type));
                columns[c][5] = static_cast<double>(next());
                if (write(operands[k]) < 0) return -1;
                columns[c][6] = static_cast<double>(next());
            }
            return write(operands.back()) < 0 ? -1 : first;
        }
        const int64_t first = next();
        for (size_t k = n - 1; k-- > 0;) column(codeOfOperator(links[k].type));
        auto linkColumn = [&](size_t k) { return first + static_cast<int64_t>(n - 2 - k); };
        const int64_t bottom = write(operands.front());
        if (bottom < 0) return -1;
        for (size_t k = 0; k + 1 < n; ++k) {
            columns[linkColumn(k)][5] = static_cast<double>(k == 0 ? bottom : linkColumn(k - 1));
            columns[linkColumn(k)][6] = static_cast<double>(next());
            if (write(operands[k + 1]) < 0) return -1;
        }
        return first;
    }
};

// ---- Reading ----------------------------------------------------------------

// A stored whole number, truncated; none when it is not finite or not in range.
std::optional<int64_t> wholeIn(double v, int64_t least, int64_t most) {
    if (!std::isfinite(v)) return std::nullopt;
    const double t = std::trunc(v);
    if (t < static_cast<double>(least) || t > static_cast<double>(most)) return std::nullopt;
    return static_cast<int64_t>(t);
}

class Reader {
public:
    Reader(const double* matrix, int64_t count) : matrix_(matrix), count_(count), used_(static_cast<size_t>(count)) {}

    std::vector<std::string> names;
    std::vector<std::vector<int32_t>> lists;
    std::vector<VQExpression::Ptr> bodies;

    VQNodePtr readRoot() {
        if (count_ <= 0) return nullptr;
        used_[0] = true;
        return readAt(0, 0);
    }

private:
    double cell(int64_t column, int row) const { return matrix_[column * kRows + row]; }

    // A column named by the node at parent: after it, in the matrix, unused.
    std::optional<int64_t> claim(double stored, int64_t parent) {
        auto c = wholeIn(stored, parent + 1, count_ - 1);
        if (!c || used_[static_cast<size_t>(*c)]) return std::nullopt;
        used_[static_cast<size_t>(*c)] = true;
        return c;
    }

    // The node at the column that the node at parent names.
    VQNodePtr read(double stored, int64_t parent, int32_t level) {
        if (level > M::kMaximumDepth) return nullptr;
        auto c = claim(stored, parent);
        return c ? readAt(*c, level) : nullptr;
    }

    VQNodePtr readAt(int64_t column, int32_t level) {
        const double kind = cell(column, 0);
        auto code = wholeIn(kind, 0, 17);
        if (!code) {
            char detail[64];
            std::snprintf(detail, sizeof detail, "Invalid leaf number (%lg)", kind);
            VQMessageCenter::addMessageLongVersion("Invalid leaf number when reading an expression from disk", detail);
            return nullptr;
        }
        switch (*code) {
            case 0: return number(cell(column, 1));
            case 1: return list(column, level);
            case 2: {
                auto i = wholeIn(cell(column, 3), 0, static_cast<int64_t>(names.size()) - 1);
                return i ? VQExpressionConstant::withConstant(names[static_cast<size_t>(*i)]) : nullptr;
            }
            case 8:
            case 9: return call(column, *code, level);
            default: return operatorRun(column, static_cast<int32_t>(*code), level);
        }
    }

    static VQNodePtr number(double v) {
        if (const char* name = constantNameOf(v)) return VQExpressionConstant::withConstant(name);
        return VQExpressionValue::createWithValue(VQExprValue(v));
    }

    VQNodePtr list(int64_t column, int32_t level) {
        auto i = wholeIn(cell(column, 2), 0, static_cast<int64_t>(lists.size()) - 1);
        if (!i) return nullptr;
        std::vector<VQNodePtr> items;
        for (int32_t itemColumn : lists[static_cast<size_t>(*i)]) {
            items.push_back(read(itemColumn, column, level + 1));
            if (!items.back() || items.back()->expType() == M::kList) return nullptr;
        }
        if (items.empty()) return nullptr;
        return VQExpressionList::createFromList(std::move(items));
    }

    VQNodePtr call(int64_t column, int64_t code, int32_t level) {
        std::shared_ptr<VQExpressionFunction> f;
        if (code == 9) {
            auto i = wholeIn(cell(column, 4), 0, static_cast<int64_t>(bodies.size()) - 1);
            if (!i) return nullptr;
            f = VQExpressionFunction::initWithExpression(bodies[static_cast<size_t>(*i)]);
        } else {
            auto i = wholeIn(cell(column, 7), 1, kFunctionCodeCount);
            if (!i) return nullptr;
            const std::string name = kFunctionCodes[*i - 1];
            f = VQExpressionFunction::functionWithSelectorName(VQExpressionEvaluationHandler::messageForFunctionName(name),
                                                               name);
        }
        if (!f) return nullptr;
        VQNodePtr argument = read(cell(column, 5), column, level + 1);
        if (!argument) return nullptr;
        // The parser's rule: an argument that is no operator must suit the function.
        if (code == 8 && argument->expType() != M::kBinaryOperator && !f->legalArgument(argument)) return nullptr;
        f->setArgument(std::move(argument));
        if (f->depth() > M::kMaximumDepth) return nullptr;
        return f;
    }

    // An operator and the operators of its level below it on the side its
    // level groups towards: one run node.
    VQNodePtr operatorRun(int64_t column, int32_t code, int32_t level) {
        const int32_t type = operatorOfCode(code);
        if (type == Op::kNone) return nullptr;
        const bool fromRight = Op::groupsFromRight(type);
        const int pass = Op::passOfType(type);
        // The spine: this node, then each operator of the level on its near side.
        std::vector<int64_t> spine{column};
        const int spineRow = fromRight ? 6 : 5;
        for (;;) {
            const int64_t last = spine.back();
            auto c = wholeIn(cell(last, spineRow), last + 1, count_ - 1);
            if (!c || used_[static_cast<size_t>(*c)]) break;
            auto innerCode = wholeIn(cell(*c, 0), 0, 17);
            const int32_t inner = innerCode ? operatorOfCode(static_cast<int32_t>(*innerCode)) : Op::kNone;
            if (inner == Op::kNone || Op::passOfType(inner) != pass) break;
            used_[static_cast<size_t>(*c)] = true;
            spine.push_back(*c);
        }
        std::vector<VQNodePtr> operands;
        std::vector<Link> links;
        operands.reserve(spine.size() + 1);
        links.reserve(spine.size());
        const int otherRow = fromRight ? 5 : 6;
        if (fromRight) {
            // a ^ (b ^ (c ^ d)): the spine's left operands, then the innermost right one.
            for (int64_t s : spine) {
                operands.push_back(read(cell(s, otherRow), s, level + 1));
                links.push_back(Link::ofType(operatorOfCode(static_cast<int32_t>(cell(s, 0)))));
                if (!operands.back()) return nullptr;
            }
            operands.push_back(read(cell(spine.back(), spineRow), spine.back(), level + 1));
        } else {
            // ((a + b) - c) + d: the innermost left operand, then the right ones inside out.
            operands.push_back(read(cell(spine.back(), spineRow), spine.back(), level + 1));
            for (size_t k = spine.size(); k-- > 0;) {
                if (!operands.back()) return nullptr;
                operands.push_back(read(cell(spine[k], otherRow), spine[k], level + 1));
                links.push_back(Link::ofType(operatorOfCode(static_cast<int32_t>(cell(spine[k], 0)))));
            }
        }
        if (!operands.back()) return nullptr;
        return Op::chain(std::move(operands), std::move(links));
    }

    const double* matrix_;
    int64_t count_;
    std::vector<bool> used_;
};

// A count entry: a stored number of at least 0 (and small enough to be real).
std::optional<int64_t> readCount(VQDataStorage& storage, const std::string& name) {
    auto n = storage.readNumber(name);
    if (!n) return std::nullopt;
    return wholeIn(n->doubleValue(), 0, 2147483647);
}

VQExpression::Ptr readNested(VQDataStorage& storage, const std::string& base, int nesting) {
    if (nesting > kMaximumBodyNesting) return nullptr;
    auto matrix = storage.readDoubleArray(base);
    if (!matrix || matrix->length() == 0 || matrix->m() != kRows || matrix->o() != 1) return nullptr;
    const double* data = matrix->constDoublePointer();
    if (!data) return nullptr;
    Reader reader(data, matrix->n());

    auto names = readCount(storage, countName(base, "u"));
    if (!names) return nullptr;
    for (int64_t i = 1; i <= *names; ++i) {
        auto text = storage.readRawString(entryName(base, "u", i));
        if (!text) return nullptr;
        reader.names.push_back(std::move(*text));
    }
    auto lists = readCount(storage, countName(base, "l"));
    if (!lists) return nullptr;
    for (int64_t i = 1; i <= *lists; ++i) {
        auto array = storage.readIntArray(entryName(base, "l", i));
        if (!array) return nullptr;
        const int32_t* p = array->constIntPointer();
        reader.lists.emplace_back(p, p + (p ? array->length() : 0));
    }
    auto bodies = readCount(storage, countName(base, "f"));
    if (!bodies) return nullptr;
    for (int64_t i = 1; i <= *bodies; ++i) {
        auto body = readNested(storage, entryName(base, "f", i), nesting + 1);
        if (!body) return nullptr;
        reader.bodies.push_back(std::move(body));
    }
    VQNodePtr root = reader.readRoot();
    if (!root) return nullptr;
    std::set<std::string> unknowns(reader.names.begin(), reader.names.end());
    return VQExpression::initWithObjectVariablesFunctions(std::move(root), std::move(unknowns), {});
}

}  // namespace

int32_t VQExpression::storageCodeOfFunction(const std::string& name) {
    for (int32_t i = 0; i < kFunctionCodeCount; ++i)
        if (name == kFunctionCodes[i]) return i + 1;
    return 0;
}

bool VQExpression::saveIntoFileWithName(VQDataStorage& storage, const std::string& name) const {
    if (!theEntry_) return false;
    Writer writer(unknowns());
    if (writer.write(theEntry_) < 0) return false;
    bool ok = storage.writeNumber(static_cast<double>(writer.unknowns_.size()), countName(name, "u"));
    for (size_t i = 0; ok && i < writer.unknowns_.size(); ++i)
        ok = storage.writeString(writer.unknowns_[i], entryName(name, "u", static_cast<int64_t>(i) + 1));
    ok = ok && storage.writeNumber(static_cast<double>(writer.lists.size()), countName(name, "l"));
    for (size_t i = 0; ok && i < writer.lists.size(); ++i) {
        const auto& items = writer.lists[i];
        auto array = VQIntArrayContainer::createArrayOfLength(items.size());
        if (!items.empty()) std::copy(items.begin(), items.end(), array->mutableIntPointer());
        ok = storage.writeIntArray(*array, entryName(name, "l", static_cast<int64_t>(i) + 1));
    }
    ok = ok && storage.writeNumber(static_cast<double>(writer.bodies.size()), countName(name, "f"));
    for (size_t i = 0; ok && i < writer.bodies.size(); ++i)
        ok = writer.bodies[i]->saveIntoFileWithName(storage, entryName(name, "f", static_cast<int64_t>(i) + 1));
    if (!ok) return false;
    const auto columns = static_cast<uint64_t>(writer.columns.size());
    auto matrix = VQDoubleArrayContainer::createArrayOfSizeMN(kRows, columns);
    double* out = matrix->mutableDoublePointer();
    for (uint64_t c = 0; c < columns; ++c)
        for (int r = 0; r < kRows; ++r) out[c * kRows + r] = writer.columns[c][static_cast<size_t>(r)];
    return storage.writeDoubleArray(*matrix, name);
}

VQExpression::Ptr VQExpression::readFromFileWithName(VQDataStorage& storage, const std::string& name) {
    Ptr e = readNested(storage, name, 0);
    // No matrix at all is no stored expression; one that cannot be read is damaged.
    if (!e && storage.contains(name))
        VQMessageCenter::addMessageLongVersion("The expression stored as " + name + " could not be read",
                                               "Its entries in the data file are missing or damaged.");
    return e;
}
