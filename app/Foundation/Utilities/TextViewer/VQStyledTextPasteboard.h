#pragma once
// Styled text on a pasteboard, as other programs and the program's notes
// exchange it: written as RTF and as HTML (the caller adds the plain text),
// with its pictures in both (a lone PNG picture as a picture too); read
// from the richest form there, RTF (in any of its type names) before HTML,
// an RTF the reader refuses passed over for the next form, then a picture
// alone (PNG, JPEG or TIFF), which also stands in for a styled form that
// held nothing but pictures it could not take (a web page's linked image).
#include <optional>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

namespace platform {
class Pasteboard;
}

class VQStyledTextPasteboard {
public:
    static void write(const platform::StyledString& styled, platform::Pasteboard& pasteboard);
    // None when the pasteboard holds no styled form that reads.
    static std::optional<VQRTFText::Styled> read(const platform::Pasteboard& pasteboard);
};
