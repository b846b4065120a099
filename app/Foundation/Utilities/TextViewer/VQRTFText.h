#pragma once
// The text of an RTF document. Its plain text: paragraphs and line breaks
// as line feeds, tabs as tabs, hexadecimal and Unicode escapes as their
// characters (UTF-8), and everything that is not body text (font and colour
// tables, style sheets, document information, pictures, objects, fields'
// results aside, ignorable destinations) left out. Its styled text: the
// same text with the character styles a note offers (bold, italic,
// underline, font size, font family and text colour) as runs; and the RTF
// written for such a text, read back to the same text and runs.
#include <optional>
#include <string>
#include <string_view>

#include "platform/UI/StyledText.h"

class VQRTFText {
public:
    struct Styled {
        std::string text;
        platform::StyledText::Runs runs;
        // The document held pictures or embedded objects, which are not part of it here.
        bool leftOutPictures = false;
    };

    // None when the bytes do not start like an RTF document ("{\rtf").
    static std::optional<std::string> plainText(std::string_view rtf);
    static std::optional<Styled> styledText(std::string_view rtf);
    // The RTF of a text (UTF-8, line feeds as paragraphs) with the runs of
    // its styles. A run's size or font that is not stated (the view's) is
    // written unstated and read back so; one stated is kept, even at the
    // view's size or RTF's own 12 points, or in the family of the font
    // table's first entry. Read, the document's default font (\deff) is the
    // view's.
    static std::string rtfOf(std::string_view text, const platform::StyledText::Runs& runs);
};
