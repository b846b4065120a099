#pragma once
// Unicode text services over ICU that the standard library lacks.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full Unicode case folding of UTF-8 text, for comparisons that ignore case.
// None when the text is not valid UTF-8.
std::optional<std::u32string> foldCaseToCodePoints(std::string_view utf8);

// UTF-8 to code points; each ill-formed byte sequence becomes U+FFFD, so
// nothing is dropped silently.
std::u32string codePointsFromUTF8(std::string_view utf8);
// Code points to UTF-8; a value that is no Unicode scalar becomes U+FFFD.
std::string utf8FromCodePoints(std::u32string_view codePoints);
void appendUTF8(std::string& out, char32_t codePoint);

// Whether the bytes form valid UTF-8.
bool isValidUTF8(std::string_view bytes);

// Control and format characters (general categories Cc and Cf).
bool isControlCharacter(char32_t codePoint);
// Blanks: the space separators (Zs) and the tab.
bool isBlankCharacter(char32_t codePoint);

}  // namespace platform
