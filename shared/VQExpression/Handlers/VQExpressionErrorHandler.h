#pragma once
// The parse error record: the last error's number, message and token, and a
// text that marks the token inside the source.
#include <cstdint>
#include <string>

#include "shared/VQExpression/VQToken.h"

class VQExpressionErrorHandler {
public:
    void setUnderlyingString(const std::string& text);
    void miscErrorForToken(const std::string& message, VQTokenPtr token);
    void miscErrorErrorNumberForToken(const std::string& message, int32_t number, VQTokenPtr token);

    // The empty text when nothing was recorded.
    const std::string& errorString() const { return errorString_; }
    int32_t errorNumber() const { return errorNumber_; }
    const VQTokenPtr& token() const { return token_; }
    const std::string& errorMessage() const { return errorMessage_; }
    bool hasError() const { return hasError_; }

private:
    int32_t errorNumber_ = 0;
    std::string errorString_;
    std::string underlyingString_;
    bool hasUnderlyingString_ = false;
    VQTokenPtr token_;
    std::string errorMessage_;
    bool hasError_ = false;
};
