// Formula text from outside (typed by users, read from documents and data
// files): parsed, simplified, substituted and evaluated against a few bound
// names. Properties that must hold whatever the text: no crash, no hang, no
// read outside a buffer, and a parse that fails leaves a message in its
// error record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;  // formulas are short; very deep nesting is another matter
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto callback = std::make_shared<Callback>();
    callback->paths = size > 0 && (data[0] & 1);

    VQExpressionErrorHandler errors;
    auto e = VQExpression::createFromStringFunctionsCallbackErrorHandler(text, definitions(), callback, &errors);
    if (!e) {
        if (errors.errorMessage().empty()) std::abort();  // a failure without a message
        (void)errors.errorString();
        return 0;
    }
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

    if (auto s = e->simplify()) (void)s->evaluateWithArgumentsFunctions(arguments(), definitions());
    VQExpression::Replacement r;
    r.number = 1.5;
    if (auto bound = e->insertValues({{"x", r}, {"n", r}})) (void)bound->evaluate();
    (void)e->evaluateWithArgumentsMaximumArrayLength({{"x", arguments().at("x")}, {"n", VQExprValue(1.0)}}, 2);
    return 0;
}
