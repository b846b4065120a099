#pragma once
// Unicode text services over ICU that the standard library lacks.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full Unicode case folding of UTF-8 text, for comparisons that ignore case.
// None when the text is not valid UTF-8.
std::optional<std::u32string> foldCaseToCodePoints(std::string_view utf8);

// Whether the bytes form valid UTF-8.
bool isValidUTF8(std::string_view bytes);

}  // namespace platform
