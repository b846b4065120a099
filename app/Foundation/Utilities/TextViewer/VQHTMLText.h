#pragma once
// Styled text as HTML, the form other programs most often copy it in. Read:
// the text of a fragment or document with the character styles a note
// keeps (bold, italic, underline, font size, font family, text colour) from
// b/strong, i/em, u, headings, font (face, size, color) and the style
// attribute of any element (font-weight, font-style, text-decoration,
// font-size, font-family, color, white-space); br a line break, blocks
// (p, div, li, headings, table rows …) on lines of their own, table cells
// apart by tabs; white space collapsed as a browser does outside pre;
// character references decoded. Scripts, style sheets, titles and comments
// give no text; pictures are left out (and said to be). Any bytes are read:
// UTF-8, or UTF-16 with a byte-order mark, else Latin-1; markup that is
// broken or cut off gives the text around it. Written: the text with its
// runs as spans, lines apart by br, white space kept, read back to the same
// text and runs.
#include <string>
#include <string_view>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

class VQHTMLText {
public:
    static VQRTFText::Styled styledText(std::string_view html);
    static std::string htmlOf(std::string_view text, const platform::StyledText::Runs& runs);
};
