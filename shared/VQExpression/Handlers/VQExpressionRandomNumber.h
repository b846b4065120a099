#pragma once
// Random numbers for formulas. The language has no random functions of its
// own; a caller offers these as callback functions ("rand", "nrand",
// "wrand"), all drawing from one seeded generator, so that one evaluation
// draws one sequence in the order its calls are evaluated and the same seed
// repeats it. A generator serves one evaluation at a time (no lock).
#include <cstdint>
#include <memory>

#include "core/Utilities/QXRandom.h"
#include "shared/VQExpression/Handlers/VQFunctionDefinition.h"

class VQExpressionRandomGenerator {
public:
    // The Mersenne Twister seeded as its 1998 reference code seeds it.
    explicit VQExpressionRandomGenerator(uint32_t seed) : engine_(QXRandom::FromSeed1998(seed)) {}
    static std::shared_ptr<VQExpressionRandomGenerator> createWithSeed(uint32_t seed) {
        return std::make_shared<VQExpressionRandomGenerator>(seed);
    }

    // A column of length values: uniform in [0, 1] (both ends possible), or
    // standard normal (Box-Muller, cosine then sine of each pair; an odd
    // length ends with the cosine of one more pair).
    VQExprValue randomListWithLengthUniform(int64_t length, bool uniform);
    // Uniform in [0, 1).
    VQExprValue randomListHalfWithLength(int64_t length);

private:
    QXRandom engine_;
};

// The base of the three random functions: the shared generator and the number
// of values made when every argument is a single number. The base answers none.
class VQExpressionRandomNumber : public VQExpressionCallbackFunction {
public:
    VQExpressionRandomNumber(std::shared_ptr<VQExpressionRandomGenerator> generator, int32_t defaultLength)
        : generator_(std::move(generator)), defaultLength_(defaultLength < 0 ? 0 : defaultLength) {}
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument&, const VQExprValue&) override { return {}; }

protected:
    VQExpressionRandomGenerator& generator() { return *generator_; }
    int32_t defaultLength() const { return defaultLength_; }

private:
    std::shared_ptr<VQExpressionRandomGenerator> generator_;
    int32_t defaultLength_;
};

// rand(a, b): uniform between a and b.
class VQExpressionRandomNumberUniform : public VQExpressionRandomNumber {
public:
    using VQExpressionRandomNumber::VQExpressionRandomNumber;
    static std::shared_ptr<VQExpressionRandomNumberUniform> createWithGeneratorDefaultLength(
        std::shared_ptr<VQExpressionRandomGenerator> generator, int32_t length) {
        return std::make_shared<VQExpressionRandomNumberUniform>(std::move(generator), length);
    }
    static VQFunctionDefinition definition();  // {"Count": 2, "Type": "Callback"}
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument& context, const VQExprValue& input) override;
    std::string description() const override { return "rand"; }
};

// nrand(sigma) or nrand(mu, sigma): normal.
class VQExpressionRandomNumberNormal : public VQExpressionRandomNumber {
public:
    using VQExpressionRandomNumber::VQExpressionRandomNumber;
    static std::shared_ptr<VQExpressionRandomNumberNormal> createWithGeneratorDefaultLength(
        std::shared_ptr<VQExpressionRandomGenerator> generator, int32_t length) {
        return std::make_shared<VQExpressionRandomNumberNormal>(std::move(generator), length);
    }
    static VQFunctionDefinition definition();  // {"MinCount": 1, "MaxCount": 2, "Type": "Callback"}
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument& context, const VQExprValue& input) override;
    std::string description() const override { return "nrand"; }
};

// wrand(k, lambda): Weibull of shape k and scale lambda.
class VQExpressionRandomNumberWeibull : public VQExpressionRandomNumber {
public:
    using VQExpressionRandomNumber::VQExpressionRandomNumber;
    static std::shared_ptr<VQExpressionRandomNumberWeibull> createWithGeneratorDefaultLength(
        std::shared_ptr<VQExpressionRandomGenerator> generator, int32_t length) {
        return std::make_shared<VQExpressionRandomNumberWeibull>(std::move(generator), length);
    }
    static VQFunctionDefinition definition();  // {"Count": 2, "Type": "Callback"}
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument& context, const VQExprValue& input) override;
    std::string description() const override { return "wrand"; }
};
