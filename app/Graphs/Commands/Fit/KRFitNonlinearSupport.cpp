/*
 * Carries values between plain C++ types and the containers and expressions that the nonlinear
 * models use. Missing input is answered with none, null or a fixed text, so callers test the
 * answer.
 */
#include "app/Graphs/Commands/Fit/KRFitNonlinearSupport.h"

#include <algorithm>

#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"

namespace fit_nonlinear {

std::shared_ptr<VQDoubleArrayContainer> containerOf(const std::vector<double>& values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(values.size());
    std::copy(values.begin(), values.end(), c->mutableDoublePointer());
    return c;
}

std::optional<double> numberIn(const std::shared_ptr<VQDictionary>& d, const std::string& key) {
    // A null dictionary is treated like one without the key.
    const VQValue* v = d ? d->find(key) : nullptr;
    const VQNumber* n = v ? VQAsNumber(*v) : nullptr;
    if (!n) return std::nullopt;
    return n->doubleValue();
}

VQExpression::Ptr withValues(const VQExpression::Ptr& e, const std::map<std::string, double>& values,
                             bool simplify) {
    if (!e) return nullptr;
    VQExpression::ReplacementMap replacements;
    for (const auto& [name, value] : values) replacements[name].number = value;
    // With no values the same expression object is passed on, not a copy; simplification still
    // applies to it when asked for.
    VQExpression::Ptr out = values.empty() ? e : e->insertValues(replacements);
    return out && simplify ? out->simplify() : out;
}

std::string displayOf(const VQExpression::Ptr& expression) {
    std::string text;
    if (expression) {
        const auto formatter = VQNumberFormatter::createWithSignificantDigits(6);
        expression->descriptionStringReturnListIndentBaseNameExtraInfo(text, nullptr, "", "f", formatter.get(), false);
    }
    // An expression that writes no text gets the same message as a null one.
    return text.empty() ? "Could not find the closest function" : text;
}

}  // namespace fit_nonlinear
