#pragma once
// Formula texts arrive as UTF-8; token positions are counted in UTF-16 code
// units. These two conversions bridge the forms. Bytes that are not valid
// UTF-8 become U+FFFD each, so any input converts.
#include <string>
#include <string_view>

std::u16string VQExpressionUTF16(std::string_view utf8);
std::string VQExpressionUTF8(std::u16string_view utf16);
