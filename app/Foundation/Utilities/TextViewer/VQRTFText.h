#pragma once
// The text of an RTF document. Its plain text: paragraphs and line breaks
// as line feeds, tabs as tabs, hexadecimal and Unicode escapes as their
// characters (UTF-8), and everything that is not body text (font and colour
// tables, style sheets, document information, pictures, objects, fields'
// results aside, ignorable destinations) left out. Its styled text: the
// same text with the character styles a note offers (bold, italic,
// underline, font size, font family and text colour) as runs, and its
// pictures (PNG and JPEG pictures, and an RTFD's attachments of any image
// kind the program reads) as attachment characters whose style holds the
// picture; and the RTF written for such a text (pictures as PNG or JPEG
// \pict groups), read back to the same text, runs and pictures.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UI/StyledText.h"

class VQRTFText {
public:
    struct Styled {
        std::string text;
        platform::StyledText::Runs runs;
        // The document held pictures or embedded objects that are not part of it here.
        bool leftOutPictures = false;
        // Why each picture left out was (too large, unreadable, of a kind not shown).
        std::vector<std::string> refusedPictures;
    };
    // The bytes of an RTFD's attachment file by the name its text gives; none when it is not there.
    using AttachmentFiles = std::function<std::optional<std::string>(const std::string& name)>;

    // None when the bytes do not start like an RTF document ("{\rtf"). The
    // plain text has no attachment characters.
    static std::optional<std::string> plainText(std::string_view rtf);
    static std::optional<Styled> styledText(std::string_view rtf, const AttachmentFiles* files = nullptr);
    // The RTF of a text (UTF-8, line feeds as paragraphs) with the runs of
    // its styles. A run's size or font that is not stated (the view's) is
    // written unstated and read back so; one stated is kept, even at the
    // view's size or RTF's own 12 points, or in the family of the font
    // table's first entry. Read, the document's default font (\deff) is the
    // view's.
    static std::string rtfOf(std::string_view text, const platform::StyledText::Runs& runs);
};
