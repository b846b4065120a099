#pragma once
// One token of a formula: its kind, its text and where it stands in the
// source. Tokens and tree nodes share one numbering of kinds, so a parser
// working on a mixed list tells them apart by the code alone (below 5: node).
#include <cstdint>
#include <memory>
#include <string>

struct VQTokenRange {
    uint64_t location = 0;  // UTF-16 code units from the start of the source
    uint64_t length = 0;
    bool operator==(const VQTokenRange&) const = default;
};

class VQToken {
public:
    enum Kind : int32_t {
        kStartParenthesis = 5,
        kEndParenthesis = 6,
        kStartCurlyBrace = 7,
        kEndCurlyBrace = 8,
        kNumber = 9,
        kOperator = 10,
        kSymbol = 11,
        kComma = 12,
    };

    VQToken(int32_t type, std::string content, VQTokenRange range);

    static std::shared_ptr<VQToken> startParenthesisAt(uint64_t at);
    static std::shared_ptr<VQToken> endParenthesisAt(uint64_t at);
    static std::shared_ptr<VQToken> startCurlyBraceAt(uint64_t at);
    static std::shared_ptr<VQToken> endCurlyBraceAt(uint64_t at);
    static std::shared_ptr<VQToken> numberRange(std::string text, VQTokenRange range);
    static std::shared_ptr<VQToken> elementaryOperatorAt(std::string op, uint64_t at);
    static std::shared_ptr<VQToken> elementaryOperatorAtLength(std::string op, uint64_t at, uint64_t length);
    static std::shared_ptr<VQToken> symbolRange(std::string name, VQTokenRange range);
    static std::shared_ptr<VQToken> commaAt(uint64_t at);

    int32_t expType() const { return type_; }
    const std::string& tokenName() const { return tokenName_; }
    VQTokenRange range() const { return tokenRange_; }

    // "code: [first,last]: text"
    std::string description() const;
    size_t memoryUsed() const { return tokenName_.capacity() + 36; }

private:
    int32_t type_;
    std::string tokenName_;  // UTF-8
    VQTokenRange tokenRange_;
};

using VQTokenPtr = std::shared_ptr<const VQToken>;
