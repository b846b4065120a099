#pragma once
// The lexical tokens of typeset formula text and the items a level of the
// tree builder holds: tokens, groups of items (a braced part before it is
// built) and finished blocks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionToken {
public:
    enum class Kind { Character, CommandString, Command };
    virtual ~VQDrawingExpressionToken() = default;
    virtual Kind kind() const = 0;
    virtual std::string description() const = 0;
    // Tokens are never laid out: doing so posts "Should not call this.".
    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) const;
};

// One literal UTF-16 code unit.
class VQDrawingExpressionTokenCharacter : public VQDrawingExpressionToken {
public:
    static std::shared_ptr<VQDrawingExpressionTokenCharacter> createWithCharacter(char16_t c) {
        return std::make_shared<VQDrawingExpressionTokenCharacter>(c);
    }
    explicit VQDrawingExpressionTokenCharacter(char16_t c) : character_(c) {}
    Kind kind() const override { return Kind::Character; }
    char16_t character() const { return character_; }
    std::string description() const override;

private:
    char16_t character_;
};

// The name of a command: the letters after a backslash (may be empty).
class VQDrawingExpressionTokenCommandString : public VQDrawingExpressionToken {
public:
    static std::shared_ptr<VQDrawingExpressionTokenCommandString> createWithString(std::string name) {
        return std::make_shared<VQDrawingExpressionTokenCommandString>(std::move(name));
    }
    explicit VQDrawingExpressionTokenCommandString(std::string name) : commandString_(std::move(name)) {}
    Kind kind() const override { return Kind::CommandString; }
    const std::string& commandString() const { return commandString_; }
    std::string description() const override { return " Cmd Token = \"\\" + commandString_ + "\""; }

private:
    std::string commandString_;
};

// A markup character: 0 "{", 1 "}", 2 "^", 3 "_".
class VQDrawingExpressionTokenCommand : public VQDrawingExpressionToken {
public:
    enum { kOpen = 0, kClose = 1, kSuperscript = 2, kSubscript = 3 };
    static std::shared_ptr<VQDrawingExpressionTokenCommand> createWithType(int32_t type) {
        return std::make_shared<VQDrawingExpressionTokenCommand>(type);
    }
    explicit VQDrawingExpressionTokenCommand(int32_t type) : type_(type) {}
    Kind kind() const override { return Kind::Command; }
    int32_t type() const { return type_; }
    // "{", "}", "^", "_", or "*" for any other type.
    char16_t character() const;
    std::string description() const override;

private:
    int32_t type_;
};

// What one level of the tree builder holds: exactly one of the three.
struct VQDrawingExpressionItem {
    std::shared_ptr<const VQDrawingExpressionToken> token;
    std::shared_ptr<std::vector<VQDrawingExpressionItem>> group;
    VQDrawingExpressionBlock::Ptr block;

    static VQDrawingExpressionItem character(char16_t c);
    const VQDrawingExpressionTokenCharacter* asCharacter() const;
    const VQDrawingExpressionTokenCommandString* asCommandString() const;
    // The markup token of the type, or none.
    const VQDrawingExpressionTokenCommand* asCommand() const;
    bool isCharacter(char16_t c) const;
    bool isScriptMark() const;
};
using VQDrawingExpressionItems = std::vector<VQDrawingExpressionItem>;
