/*
 * Supplies readable descriptions for the tokens of formula text and lets holders of an item ask
 * which token it has. The as... methods of VQDrawingExpressionItem compare the token's kind() and
 * then cast, and isCharacter and isScriptMark build on them. An item that holds a group or a block
 * has no token, so these questions get null or false instead of a fault.
 */
#include "shared/Quartz/Text/VQDrawingExpressionToken.h"

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/VQExpressionText.h"

void VQDrawingExpressionToken::prepareForFontStyle(const VQDrawingStyleFont::Ptr&) const {
    VQMessageCenter::seriousErrorMessage("Should not call this.");
}

std::string VQDrawingExpressionTokenCharacter::description() const {
    return "Char Token = '" + VQExpressionUTF8(std::u16string(1, character_)) + "'";
}

char16_t VQDrawingExpressionTokenCommand::character() const {
    switch (type_) {
    case kOpen: return u'{';
    case kClose: return u'}';
    case kSuperscript: return u'^';
    case kSubscript: return u'_';
    // createWithType accepts any number unchecked, so an unknown type must still give
    // description() something printable.
    default: return u'*';
    }
}

std::string VQDrawingExpressionTokenCommand::description() const {
    return " Cmd Token = '" + VQExpressionUTF8(std::u16string(1, character())) + "'";
}

VQDrawingExpressionItem VQDrawingExpressionItem::character(char16_t c) {
    return VQDrawingExpressionItem{VQDrawingExpressionTokenCharacter::createWithCharacter(c), nullptr, nullptr};
}

// The static_cast checks nothing itself, so a token class must return its own Kind. The pointer is
// borrowed from the item's shared token and must not outlive it.
const VQDrawingExpressionTokenCharacter* VQDrawingExpressionItem::asCharacter() const {
    return token && token->kind() == VQDrawingExpressionToken::Kind::Character
               ? static_cast<const VQDrawingExpressionTokenCharacter*>(token.get())
               : nullptr;
}

const VQDrawingExpressionTokenCommandString* VQDrawingExpressionItem::asCommandString() const {
    return token && token->kind() == VQDrawingExpressionToken::Kind::CommandString
               ? static_cast<const VQDrawingExpressionTokenCommandString*>(token.get())
               : nullptr;
}

const VQDrawingExpressionTokenCommand* VQDrawingExpressionItem::asCommand() const {
    return token && token->kind() == VQDrawingExpressionToken::Kind::Command
               ? static_cast<const VQDrawingExpressionTokenCommand*>(token.get())
               : nullptr;
}

bool VQDrawingExpressionItem::isCharacter(char16_t c) const {
    const auto* t = asCharacter();
    return t && t->character() == c;
}

// Braces are Command tokens too, so the type is tested as well as the kind.
bool VQDrawingExpressionItem::isScriptMark() const {
    const auto* t = asCommand();
    return t && (t->type() == VQDrawingExpressionTokenCommand::kSuperscript ||
                 t->type() == VQDrawingExpressionTokenCommand::kSubscript);
}
