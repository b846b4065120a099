#pragma once
// The plain text of an RTF document: paragraphs and line breaks as line
// feeds, tabs as tabs, hexadecimal and Unicode escapes as their characters
// (UTF-8), and everything that is not body text (font and colour tables,
// style sheets, document information, pictures, objects, fields' results
// aside, ignorable destinations) left out.
#include <optional>
#include <string>
#include <string_view>

class VQRTFText {
public:
    // None when the bytes do not start like an RTF document ("{\rtf").
    static std::optional<std::string> plainText(std::string_view rtf);
};
