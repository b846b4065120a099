// The text forms of a whole expression: the one-line description, the full
// listing with the definitions of the user functions it calls, and the
// typeset form.
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// The formatter is made on the first call and kept for the life of the program, so the reference
// stays valid.
const VQNumberFormatterBase& descriptionFormatter() {
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(4);
    return *formatter;
}

}  // namespace

void VQExpression::descriptionStringReturnListIndentBaseNameExtraInfo(std::string& out,
                                                                      std::vector<std::string>* definitions,
                                                                      const std::string& indent,
                                                                      const std::string& baseName,
                                                                      const VQNumberFormatterBase* formatter,
                                                                      bool typeset) const {
    // Without a root the text is left untouched; the callers differ in what they then answer.
    if (!theEntry_) return;
    VQExpressionTextState state;
    state.definitions = definitions;
    state.indent = indent;
    state.baseName = baseName;
    state.formatter = formatter;
    state.typeset = typeset;
    // A borrowed pointer: theEntry_ keeps the root alive while the text is built.
    state.root = theEntry_.get();
    theEntry_->descriptionString(out, state);
}

// An expression without a root reads "Empty" here, whereas typesetDescription() gives an empty
// string for it.
std::string VQExpression::description() const {
    if (!theEntry_) return "Empty";
    std::string text;
    descriptionStringReturnListIndentBaseNameExtraInfo(text, nullptr, "", "f", &descriptionFormatter(), false);
    return text;
}

// The first string is the expression itself and the definitions collected on the way follow it.
// Without a root the answer is still one string, an empty one.
std::vector<std::string> VQExpression::fullDescriptionIndent(const std::string& baseName,
                                                             const std::string& indent) const {
    std::string text;
    std::vector<std::string> definitions;
    descriptionStringReturnListIndentBaseNameExtraInfo(text, &definitions, indent + "    ", baseName, nullptr, false);
    // The text goes in front after the call, because the definitions are gathered while it is
    // being written.
    definitions.insert(definitions.begin(), std::move(text));
    return definitions;
}

std::string VQExpression::typesetDescription(const VQNumberFormatterBase* formatter) const {
    std::string text;
    descriptionStringReturnListIndentBaseNameExtraInfo(text, nullptr, "", "f", formatter, true);
    return text;
}
