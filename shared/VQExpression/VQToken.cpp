/*
 * Builds formula tokens through factories that pair a kind code with the token's text and its
 * place in the source. The text is UTF-8 while ranges count UTF-16 units, so no length is derived
 * from the text: one-character tokens get length 1, the others bring their range or length along.
 */
#include "shared/VQExpression/VQToken.h"

VQToken::VQToken(int32_t type, std::string content, VQTokenRange range)
    : type_(type), tokenName_(std::move(content)), tokenRange_(range) {}

std::shared_ptr<VQToken> VQToken::startParenthesisAt(uint64_t at) {
    return std::make_shared<VQToken>(kStartParenthesis, "(", VQTokenRange{at, 1});
}
std::shared_ptr<VQToken> VQToken::endParenthesisAt(uint64_t at) {
    return std::make_shared<VQToken>(kEndParenthesis, ")", VQTokenRange{at, 1});
}
std::shared_ptr<VQToken> VQToken::startCurlyBraceAt(uint64_t at) {
    return std::make_shared<VQToken>(kStartCurlyBrace, "{", VQTokenRange{at, 1});
}
std::shared_ptr<VQToken> VQToken::endCurlyBraceAt(uint64_t at) {
    return std::make_shared<VQToken>(kEndCurlyBrace, "}", VQTokenRange{at, 1});
}
std::shared_ptr<VQToken> VQToken::numberRange(std::string text, VQTokenRange range) {
    return std::make_shared<VQToken>(kNumber, std::move(text), range);
}
// Covers one source unit whatever the text; an operator written with two units, such as "<=",
// needs elementaryOperatorAtLength.
std::shared_ptr<VQToken> VQToken::elementaryOperatorAt(std::string op, uint64_t at) {
    return std::make_shared<VQToken>(kOperator, std::move(op), VQTokenRange{at, 1});
}
std::shared_ptr<VQToken> VQToken::elementaryOperatorAtLength(std::string op, uint64_t at, uint64_t length) {
    return std::make_shared<VQToken>(kOperator, std::move(op), VQTokenRange{at, length});
}
std::shared_ptr<VQToken> VQToken::symbolRange(std::string name, VQTokenRange range) {
    return std::make_shared<VQToken>(kSymbol, std::move(name), range);
}
std::shared_ptr<VQToken> VQToken::commaAt(uint64_t at) {
    return std::make_shared<VQToken>(kComma, ",", VQTokenRange{at, 1});
}

std::string VQToken::description() const {
    // The printed end is inclusive: location 4 with length 3 gives [4,6]. Signed arithmetic lets
    // an empty range at 0 print [0,-1] instead of wrapping round.
    long long first = static_cast<long long>(tokenRange_.location);
    long long last = first + static_cast<long long>(tokenRange_.length) - 1;
    return std::to_string(type_) + ": [" + std::to_string(first) + "," + std::to_string(last) + "]: " + tokenName_;
}
