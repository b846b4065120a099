// Formula text from outside (typed by users, read from documents and data
// files): parsed, simplified, substituted and evaluated against a few bound
// names. Properties that must hold whatever the text: no crash (a stack
// overflow included), no hang, no read outside a buffer, a parse that fails
// leaves a message in its error record, and no tree is deeper than the limit.
// Each formula is also differentiated (symbolically and with pairs), written
// as text and typeset, evaluated with subscript values and random numbers
// inserted, and stored and read back.
//
// Long and deep formulas come from small inputs: an input that starts with
// the byte 0x01 is a pattern,
//   0x01 R1 R2 head 0x01 open 0x01 core 0x01 close 0x01 tail
// which stands for head + open x R + core + close x R + tail, with
// R = 256 * R1 + R2 + 1 (cut so that the text stays within 6 KiB). So
// "(" "x" ")" with R = 30,000 is a formula nested 3,071 deep, past the
// depth limit of 2,000, and "" "x" "+x" a sum of 3,072 terms. (A 64 KiB
// formula took two seconds under the sanitizers, and the fuzzer spent most
// of its time on them; the unit tests run the readers on runs of tens of
// thousands.)
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"
#include "shared/VQExpression/Handlers/VQExpressionRandomNumber.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

namespace {

struct Twice : VQExpressionCallbackFunction {
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument&, const VQExprValue& input) override {
        return VQPerformOperation(VQOperation::MultiplyObject, input, VQExprValue(2.0));
    }
};

struct Callback : VQExpressionParseCallback {
    std::optional<VQFunctionDefinition> functionDefinitionForName(const std::string& name) override {
        if (name != "twice") return std::nullopt;
        VQFunctionDefinition d;
        d.type = "Callback";
        d.minCount = 1;
        d.maxCount = 2;
        return d;
    }
    bool allowPaths() override { return paths; }
    bool paths = false;
};

std::shared_ptr<const VQFunctionDefinitions> definitions() {
    static const auto defs = [] {
        auto d = std::make_shared<VQFunctionDefinitions>();
        VQFunctionDefinition f;
        f.order = std::vector<std::string>{"a", "b"};
        f.expression = VQExpression::createFromString("a*b+sin(a)");
        (*d)["f"] = f;
        VQFunctionDefinition g;
        g.count = 1;
        g.order = std::vector<std::string>{"t"};
        g.expression = VQExpression::createFromString("t^2");
        (*d)["g"] = g;
        VQFunctionDefinition v;
        v.type = "Sub";
        v.count = 1;
        (*d)["v"] = v;
        (*d)["rand"] = VQExpressionRandomNumberUniform::definition();
        (*d)["nrand"] = VQExpressionRandomNumberNormal::definition();
        (*d)["wrand"] = VQExpressionRandomNumberWeibull::definition();
        return std::shared_ptr<const VQFunctionDefinitions>(d);
    }();
    return defs;
}

const VQArgumentMap& arguments() {
    static const VQArgumentMap args = [] {
        const double d[6] = {-2, 0, 0.5, 3, NAN, 1e300};
        const float f[6] = {1, -1, 0, 2.5f, INFINITY, 7};
        VQArgumentMap m;
        m["x"] = VQExprValue(VQExprDoubleArray::createCopy(d, 6, 1, 1));
        m["y"] = VQExprValue(VQExprFloatArray::createCopy(f, 6, 1, 1));
        m["z"] = VQExprValue(VQExprDoubleArray::createCopy(d, 2, 3, 1));
        m["n"] = VQExprValue(2.5);
        m["l"] = VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0), VQExprValue(-3.0)}));
        return m;
    }();
    return args;
}

// The text an input stands for (see above).
std::string formulaOf(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (size < 3 || data[0] != 0x01) return input;
    std::string parts[5];
    size_t part = 0;
    for (size_t i = 3; i < size; ++i) {
        if (data[i] == 0x01 && part < 4) {
            ++part;
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    const auto& [head, open, core, close, tail] = parts;
    constexpr size_t kMaximum = 6 * 1024;  // a few times the depth limit in brackets
    size_t repeat = size_t(data[1]) * 256 + data[2] + 1;
    const size_t fixed = head.size() + core.size() + tail.size();
    const size_t each = open.size() + close.size();
    if (fixed > kMaximum) return input;
    if (each > 0) repeat = std::min(repeat, (kMaximum - fixed) / each);
    std::string text;
    text.reserve(fixed + repeat * each);
    text += head;
    for (size_t i = 0; i < repeat; ++i) text += open;
    text += core;
    for (size_t i = 0; i < repeat; ++i) text += close;
    text += tail;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;  // formulas are short; long ones come from patterns
    const std::string text = formulaOf(data, size);
    auto callback = std::make_shared<Callback>();
    callback->paths = size > 0 && (data[0] & 1);

    VQExpressionErrorHandler errors;
    auto e = VQExpression::createFromStringFunctionsCallbackErrorHandler(text, definitions(), callback, &errors);
    if (!e) {
        if (errors.errorMessage().empty()) std::abort();  // a failure without a message
        (void)errors.errorString();
        return 0;
    }
    if (!e->isEmpty() && e->theUnderlyingEntry()->depth() > VQExpressionManipulation::kMaximumDepth) std::abort();
    struct Delegate : VQExpressionArgumentDelegate {
        std::shared_ptr<VQExpressionCallbackFunction> callbackFunction(const std::string&) override {
            return std::make_shared<Twice>();
        }
    } delegate;
    VQExpressionArgument context(arguments(), definitions());
    context.setDelegate(&delegate);
    VQExpressionEvaluationErrorHandler evaluationErrors;
    VQExprValue v = e->evaluateExpressionErrorHandler(&context, &evaluationErrors);
    (void)v.description();
    (void)evaluationErrors.errorString();
    (void)e->description();
    (void)e->numberOfEntries();
    (void)e->memoryUsed();
    for (const auto& name : e->unknowns()) (void)e->tokensForConstant(name);

    auto tooDeep = [](const VQExpression::Ptr& x) {
        return x && !x->isEmpty() && x->theUnderlyingEntry()->depth() > VQExpressionManipulation::kMaximumDepth;
    };
    auto s = e->simplify();
    if (tooDeep(s)) std::abort();
    if (s) (void)s->evaluateWithArgumentsFunctions(arguments(), definitions());
    VQExpression::Replacement r;
    r.number = 1.5;
    VQExpression::Replacement inner;
    inner.expression = e;
    auto bound = e->insertValues({{"x", r}, {"n", r}, {"y", inner}});
    if (tooDeep(bound)) std::abort();
    if (bound) (void)bound->evaluate();
    (void)e->evaluateWithArgumentsMaximumArrayLength({{"x", arguments().at("x")}, {"n", VQExprValue(1.0)}}, 2);

    // The rest walks the tree several times more; the long patterns have
    // shown their scale above (and the unit tests run these walks on runs of
    // tens of thousands), so it runs on formulas of up to 4 KiB (every
    // input written out as it is), to keep the fuzzer fast.
    if (text.size() > 4 * 1024) return 0;

    // The values behind subscripts and random numbers, inserted as a caller does.
    VQFunctionDefinitions inserted;
    VQFunctionDefinition values;
    values.array = arguments().at("x");
    values.mask = std::make_shared<const std::vector<int8_t>>(std::vector<int8_t>{1, 0, 1, 1, 1, 0});
    inserted["v"] = values;
    auto generator = VQExpressionRandomGenerator::createWithSeed(static_cast<uint32_t>(size));
    VQFunctionDefinition u, nr, w;
    u.function = VQExpressionRandomNumberUniform::createWithGeneratorDefaultLength(generator, 3);
    nr.function = VQExpressionRandomNumberNormal::createWithGeneratorDefaultLength(generator, 3);
    w.function = VQExpressionRandomNumberWeibull::createWithGeneratorDefaultLength(generator, 3);
    inserted["rand"] = u;
    inserted["nrand"] = nr;
    inserted["wrand"] = w;
    if (auto withValues = e->insertFunctions(inserted)) {
        if (tooDeep(withValues)) std::abort();
        VQExpressionEvaluationErrorHandler subscriptErrors;
        (void)withValues->evaluateExpressionErrorHandler(&context, &subscriptErrors);
    }

    // Derivatives: symbolic, and forward with x (then n) as a pair.
    for (const char* variable : {"x", "n"}) {
        auto d = e->partial(variable);
        if (tooDeep(d)) std::abort();
        if (d) (void)d->evaluateWithArgumentsFunctions(arguments(), definitions());
        VQArgumentMap withPair = arguments();
        withPair[variable] = VQExpression_PartialDerivativeEvaluation::initWithValueDerivative(
            withPair[variable], VQExprValue(1.0));
        (void)e->evaluateWithArgumentsFunctions(withPair, definitions()).description();
    }

    // The text forms, and a stored expression that reads back to the same text.
    (void)e->typesetDescription();
    (void)e->fullDescription("f");
    // (A literal with a constant's value reads back as the constant, so the
    // text is compared from the first reading on.)
    VQMemoryStorage storage, again;
    if (e->saveIntoFileWithName(storage, "E")) {
        auto back = VQExpression::readFromFileWithName(storage, "E");
        if (!back || !back->saveIntoFileWithName(again, "E")) std::abort();
        auto twice = VQExpression::readFromFileWithName(again, "E");
        if (!twice || twice->description() != back->description()) std::abort();
    }
    return 0;
}
