/*
 * Keeps the latest parse error and composes its readable text. The source text must be set before
 * an error arrives, because the message is composed at once and not redone later. Each new error
 * overwrites the one before.
 */
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"

#include "shared/VQExpression/VQExpressionText.h"

void VQExpressionErrorHandler::setUnderlyingString(const std::string& text) {
    underlyingString_ = text;
    hasUnderlyingString_ = true;
}

void VQExpressionErrorHandler::miscErrorForToken(const std::string& message, VQTokenPtr token) {
    miscErrorErrorNumberForToken(message, -1, std::move(token));
}

void VQExpressionErrorHandler::miscErrorErrorNumberForToken(const std::string& message, int32_t number,
                                                           VQTokenPtr token) {
    errorNumber_ = number;
    token_ = std::move(token);
    errorMessage_ = message;
    hasError_ = true;
    if (!hasUnderlyingString_) {
        errorString_ = message;
        return;
    }
    if (!token_) {
        errorString_ = underlyingString_ + " : " + message;
        return;
    }
    // Token ranges count UTF-16 units, so the source is converted before it is cut; byte offsets
    // would go wrong after any non-ASCII character.
    const std::u16string source = VQExpressionUTF16(underlyingString_);
    const uint64_t size = source.size();
    // Location and length are each limited to the size before they are added, so the sum cannot
    // overflow and substr cannot throw. With size 5, location 4 and length 3, end becomes 5.
    const uint64_t location = std::min<uint64_t>(token_->range().location, size);
    const uint64_t end = std::min<uint64_t>(location + std::min<uint64_t>(token_->range().length, size), size);
    errorString_ = VQExpressionUTF8(std::u16string_view(source).substr(0, location)) + " >>" +
                   token_->tokenName() + "<< " + VQExpressionUTF8(std::u16string_view(source).substr(end)) + ": " +
                   message;
}
