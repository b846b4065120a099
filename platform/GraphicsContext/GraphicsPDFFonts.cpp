/*
 * Works out how many bytes a character code takes in each font that a PDF's resource dictionaries
 * name. read first gathers names and object numbers from all the objects, then follows each
 * unambiguous name to its font dictionary and keeps the width. codeBytes afterwards only looks
 * names up in that table.
 */
#include "platform/GraphicsContext/GraphicsPDFFonts.h"

#include <optional>
#include <set>

#include "platform/GraphicsContext/GraphicsPDFTokens.h"

namespace platform {

namespace {

using pdftokens::Kind;
using pdftokens::nameOf;
using pdftokens::referenceAt;
using pdftokens::Token;
using pdftokens::tokensOf;
using pdftokens::valueOf;
using View = std::string_view;

// A number not among the objects gives no tokens, so a dangling reference ends as width 0 rather
// than an error.
std::vector<Token> objectTokens(const std::map<uint64_t, View>& objects, uint64_t number) {
    const auto it = objects.find(number);
    return it == objects.end() ? std::vector<Token>{} : tokensOf(it->second);
}

// A simple font takes a byte a code; a composite one two when they are its
// glyphs' numbers (cairo's, over one descendant of glyph outlines).
int codeBytesOf(const std::map<uint64_t, View>& objects, uint64_t number) {
    const std::vector<Token> font = objectTokens(objects, number);
    if (nameOf(font, "Type") != View("Font")) return 0;
    const auto subtype = nameOf(font, "Subtype");
    if (subtype == View("TrueType") || subtype == View("Type1") || subtype == View("MMType1") ||
        subtype == View("Type3"))
        return 1;
    if (subtype != View("Type0") || nameOf(font, "Encoding") != View("Identity-H")) return 0;
    const auto descendants = valueOf(font, "DescendantFonts");
    // The descendants must be an array written in place; the token after its bracket starts the
    // first reference.
    if (!descendants || font[*descendants].kind != Kind::Open) return 0;
    const auto descendant = referenceAt(font, *descendants + 1);
    if (!descendant) return 0;
    const auto cid = nameOf(objectTokens(objects, *descendant), "Subtype");
    return cid == View("CIDFontType2") || cid == View("CIDFontType0") ? 2 : 0;
}

}  // namespace

GraphicsPDFFonts GraphicsPDFFonts::read(const std::map<uint64_t, View>& objects) {
    std::map<std::string, uint64_t, std::less<>> named;
    std::set<std::string, std::less<>> twice;
    for (const auto& [number, text] : objects) {
        if (text.find("/Font") == View::npos) continue;
        const std::vector<Token> tokens = tokensOf(text);
        for (size_t k = 0; k + 1 < tokens.size(); ++k) {
            if (tokens[k].kind != Kind::Name || tokens[k].text != "Font" || tokens[k + 1].kind != Kind::DictOpen)
                continue;
            // An entry takes four tokens, as in "/F1 5 0 R", hence the step of 4. Anything but a
            // reference ends the reading of this dictionary.
            for (k += 2; k + 3 < tokens.size() && tokens[k].kind == Kind::Name; k += 4) {
                const auto font = referenceAt(tokens, k + 1);
                if (!font) break;
                // The same name for the same object is no conflict, so dictionaries may repeat a
                // font.
                const auto [it, added] = named.emplace(std::string(tokens[k].text), *font);
                if (!added && it->second != *font) twice.emplace(tokens[k].text);
            }
        }
    }
    GraphicsPDFFonts fonts;
    // Widths wait until every object is scanned, since a later one may still make a name
    // ambiguous.
    for (const auto& [name, number] : named)
        if (!twice.count(name)) fonts.codeBytes_.emplace(name, codeBytesOf(objects, number));
    return fonts;
}

// 0 also stands for a font that was found but whose kind or encoding codeBytesOf does not accept.
int GraphicsPDFFonts::codeBytes(View name) const {
    const auto it = codeBytes_.find(name);
    return it == codeBytes_.end() ? 0 : it->second;
}

}  // namespace platform
