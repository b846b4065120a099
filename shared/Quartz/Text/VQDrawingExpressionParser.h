#pragma once
// Formula markup to a tree of layout blocks.
//
// Every character stands for itself except backslash, "^", "_", "{" and
// "}". Braces group and nest; "^" and "_" attach the next single item (a
// character, a group or a construct) as superscript or subscript to what
// precedes them; a backslash before one of the five is that character; a
// backslash before ASCII letters is a command (one blank after the name is
// swallowed): a symbol name (replaced by its character), "frac", "sqrt",
// "Isotope", a decoration or colour with one argument, or a command without
// one. Parsing never fails: whatever cannot be read as markup is shown as
// literal text.
//
// Groups nest at most kMaximumGroupDepth deep; braces deeper than that are
// shown as characters, so that no input can make the tree (and the walks
// over it) deeper than the stack allows.
#include <optional>
#include <string>

#include "shared/Quartz/Text/VQDrawingExpressionToken.h"

class VQDrawingExpressionParser {
public:
    static constexpr int kMaximumGroupDepth = 100;

    // The whole way: none when the text yields no token.
    static VQDrawingExpressionBlock::Ptr createFromString(const std::u16string& text);
    // None for an empty text or one that yields no token (a lone backslash).
    static std::optional<VQDrawingExpressionItems> splitIntoTokens(const std::u16string& text);
    // Braced runs become groups; unmatched braces and a trailing script mark become characters.
    static VQDrawingExpressionItems groupIntoSubBlocks(const VQDrawingExpressionItems& tokens);
    // Symbol names of the level become their characters (in place).
    static void substituteUnicodeCharacters(VQDrawingExpressionItems& items);
    // The block of a grouped level; never none.
    static VQDrawingExpressionBlock::Ptr createFromBlockedTokens(VQDrawingExpressionItems items);

    // The character text of a symbol name (without backslash); none for other names.
    static const std::u16string* symbolForName(const std::string& name);
    static bool isOneArgumentCommand(const std::string& name);
    static bool isNoArgumentCommand(const std::string& name);
};
