/*
 * Reads RTF in one pass into UTF-8 text with style runs, and writes such text back as RTF that the
 * same reader understands. On the way in, run() walks the bytes and hands braces to open() and
 * close() and backslashes to control(); these change the state of the innermost group, and put()
 * sends text where that group's destination says. Bytes of the code page and a high surrogate wait
 * in the parser, so they have to be flushed before the style or destination they belong to
 * changes. On the way out, rtfOf() first collects the fonts and colours the runs use, then writes
 * what differs from one run to the next. Run lengths count code points while positions in the text
 * are byte offsets, and byteAfter() goes from one to the other.
 */
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Compression/TextEncoding.h"
#include "platform/UI/TextPicture.h"

namespace {

// Destinations whose text is not part of the body.
bool skippedDestination(std::string_view word) {
    // Words such as pict, NeXTGraphic, fonttbl and colortbl are not listed because controlWord()
    // tests for them before it asks here. Groups inside a skipped one inherit the destination from
    // open(), so their text is dropped too.
    static const char* const skipped[] = {"stylesheet", "info", "object", "nonshppict",
                                          "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                          "footnote", "listtable", "listoverridetable", "themedata",
                                          "colorschememapping", "datastore", "latentstyles", "fldinst",
                                          "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl"};
    for (const char* s : skipped)
        if (word == s) return true;
    return false;
}

// Appends one code point as UTF-8: 0x20AC falls in the three-byte branch and gives E2 82 AC. A
// lone surrogate has no UTF-8 form, so that branch writes U+FFFD for it.
void appendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        if (c > 0x10FFFF) c = 0xFFFD;
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Counts the bytes that are not continuation bytes, so "é" (C3 A9) counts as one. This is the unit
// of every run length here; counting bytes instead would shift the styles after the first
// character that is not ASCII.
size_t codePoints(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Where a group's text goes.
enum class Destination { Body, FontTable, ColorTable, Skipped, Picture, Attachment };

// What a picture group (\pict) says of its picture.
struct PictureGroup {
    // Unstated is not refused: finishPicture() still offers the data to TextPicture::fromImage().
    // Other is refused before that, with the word kept in otherName.
    enum class Kind { Unstated, Kept, Other } kind = Kind::Unstated;
    std::string otherName;  // the word of a kind not kept ("wmetafile", ...)
    std::string data;       // the image bytes (hexadecimal pairs decoded, \bin bytes)
    // The first hex digit of a pair, or -1 when none waits. It has to outlive a call because body
    // characters reach pictureText() one at a time.
    int pendingNibble = -1;
    bool tooLarge = false;
    long goalWidth = 0, goalHeight = 0;  // twips
    long scaleX = 100, scaleY = 100;     // per cent
};

// An attachment of an RTFD (\NeXTGraphic): its file's name and shown size.
struct AttachmentGroup {
    std::string name;
    long width = 0, height = 0;  // twips
};

// A size or font the document does not state: the view's.
constexpr long kUnstated = -1;

// The state that braces scope. open() pushes a copy and close() drops it, so a style set inside a
// group ends with the group without being undone by hand.
struct Group {
    Destination destination = Destination::Body;
    int unicodeSkip = 1;  // characters that stand in for each \u escape
    bool bold = false, italic = false, underline = false;
    long halfPoints = kUnstated;
    long font = kUnstated;
    // An index into Parser::colors, not a colour value. It may point past the table, and style()
    // checks for that.
    long color = 0;   // 0: the automatic colour
};

// Groups nested deeper than this share the deepest one's state.
constexpr size_t kDeepestGroup = 4096;

// The state of one parse. A parser is used for a single run(); nothing resets the text, tables or
// groups for a second one.
struct Parser {
    std::string_view in;
    // The next byte to read. control() moves it past the whole control word or symbol itself,
    // while run() steps over braces and plain characters.
    size_t i = 0;
    std::string out;
    platform::StyledText::Runs runs;
    // Set when a picture or an object was left out of the text, even if the list of reasons below
    // is already full.
    bool pictures = false;
    std::vector<std::string> refused;
    const VQRTFText::AttachmentFiles* files = nullptr;
    PictureGroup picture;
    AttachmentGroup attachment;
    bool starred = false;                  // "\*" just opened the group
    Destination beforeStar = Destination::Body;
    bool dropPlaceholder = false;          // the character after an attachment stands for it
    // Anything that adds text, changes the style or changes the destination has to call
    // flushBytes() first, or these bytes come out late or in the wrong style.
    std::string pendingBytes;  // \'hh bytes of the document's code page, converted in one go
    // Starts with one group that close() never pops, so group() has something to return even when
    // the input has more closing braces than opening ones.
    std::vector<Group> groups{Group{}};
    size_t deeper = 0;         // groups opened past kDeepestGroup, not yet closed
    int toSkip = 0;            // fallback characters still to drop after a \u escape
    bool atGroupStart = false;
    uint32_t highSurrogate = 0;
    std::map<long, std::string> fonts;
    long fontEntry = 0;  // the font table's entry being read
    std::string fontName;
    std::vector<int32_t> colors;  // -1: the automatic colour
    int red = -1, green = -1, blue = -1;
    long defaultFont = 0;  // \deff: stated, it stands for the view's font
    bool fontZeroBeforeText = false;  // "\f0" stated before any text

    Group& group() { return groups.back(); }

    // Works out the style from the innermost group at the moment text is put. A font number
    // missing from the table leaves the family unstated.
    platform::TextStyle style() {
        const Group& g = group();
        platform::TextStyle s;
        s.bold = g.bold;
        s.italic = g.italic;
        s.underline = g.underline;
        // A size stated is kept, even one like the view's; the document's
        // default font is the view's.
        if (g.halfPoints != kUnstated) s.size = double(g.halfPoints) / 2;
        // The default font is recognised by its number, not its name, so a document can name the
        // same family under another number and have it kept as stated.
        if (g.font != kUnstated && g.font != defaultFont)
            if (auto f = fonts.find(g.font); f != fonts.end()) s.family = f->second;
        // Index 0 is the automatic colour and is passed over. An index past the table leaves the
        // colour as a new TextStyle has it.
        if (g.color > 0 && size_t(g.color) < colors.size()) s.color = colors[size_t(g.color)];
        return s;
    }

    // A name is gathered over many calls and stored at its semicolon. For {\f1 Arial;} the word
    // \f1 sets fontEntry to 1, the letters collect in fontName, and ';' stores fonts[1] = "Arial".
    // Names are cut at 256 bytes.
    void fontTableText(const std::string& text) {
        for (char c : text) {
            if (c != ';') {
                if (fontName.size() < 256) fontName += c;
                continue;
            }
            const auto first = fontName.find_first_not_of(' ');
            fonts[fontEntry] = first == std::string::npos ? std::string() : fontName.substr(first);
            fontName.clear();
        }
    }
    // Each semicolon ends an entry. In {\colortbl;\red255\green0\blue0;} the first one finds no
    // component stated and pushes -1 as entry 0; the second pushes 0xFF0000 as entry 1, which \cf1
    // then picks. A component left out of a partly stated entry counts as 0.
    void colorTableText(const std::string& text) {
        for (char c : text) {
            if (c != ';' || colors.size() >= 4096) continue;
            colors.push_back(red < 0 && green < 0 && blue < 0
                                 ? -1
                                 : (std::max(red, 0) << 16) | (std::max(green, 0) << 8) | std::max(blue, 0));
            // Back to unstated, or an empty entry after this one would repeat its colour instead
            // of meaning automatic.
            red = green = blue = -1;
        }
    }
    // Decodes hex digits in pairs: '4' waits as 4, then 'F' gives (4 << 4) | 15 = 0x4F. Other
    // characters are passed over without breaking a pair.
    void pictureText(const std::string& text) {
        for (char c : text) {
            const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
            if (v < 0) continue;
            if (picture.pendingNibble < 0) {
                picture.pendingNibble = v;
                continue;
            }
            keepPictureByte(char((picture.pendingNibble << 4) | v));
            picture.pendingNibble = -1;
        }
    }
    // Takes bytes from both hex text and \bin data. Past the limit they are dropped and tooLarge
    // is set, so memory stays bounded and finishPicture() can tell that the data is incomplete.
    void keepPictureByte(char byte) {
        if (picture.data.size() >= platform::TextPicture::kLargestBytes) picture.tooLarge = true;
        else picture.data.push_back(byte);
    }
    // Text of the group: to the body (with its style) or to the table being read.
    void put(const std::string& given) {
        switch (group().destination) {
            case Destination::Skipped: return;
            case Destination::FontTable: return fontTableText(given);
            case Destination::ColorTable: return colorTableText(given);
            case Destination::Picture: return pictureText(given);
            case Destination::Attachment:
                if (attachment.name.size() < 1024) attachment.name += given;
                return;
            case Destination::Body: break;
        }
        std::string text = given;
        // The placeholder may be longer than one byte: \'ac arrives converted as C2 AC and both
        // bytes have to go, which is what the loop over continuation bytes does.
        if (dropPlaceholder && !text.empty()) {
            // The one character an RTFD writes after an attachment's group.
            size_t n = 1;
            while (n < text.size() && (text[n] & 0xC0) == 0x80) ++n;
            text.erase(0, n);
            dropPlaceholder = false;
        }
        if (text.empty()) return;
        out += text;
        const platform::TextStyle s = style();
        // Text in an unchanged style lengthens the last run. Either way as many characters are
        // added to the runs as to out, and the two have to stay in step for run lengths to point
        // at the right text.
        if (!runs.empty() && runs.back().style == s) runs.back().length += codePoints(text);
        else runs.push_back({codePoints(text), s});
    }

    // Converts the waiting bytes as Windows-1252 and puts them under the group's present style and
    // destination. Bytes that cannot be converted give no text.
    void flushBytes() {
        if (pendingBytes.empty()) return;
        auto text = platform::TextEncoding::convertToUTF8(pendingBytes, "WINDOWS-1252");
        pendingBytes.clear();
        put(text ? *text : std::string());
    }
    void emit(const std::string& text) {
        flushBytes();
        danglingSurrogate();
        put(text);
    }
    // A high surrogate with no low one after it.
    void danglingSurrogate() {
        // The field is cleared before the put, and U+FFFD takes the place of the missing
        // character.
        if (!highSurrogate) return;
        highSurrogate = 0;
        put("\xEF\xBF\xBD");
    }
    void character(char c) {
        if (toSkip > 0) {
            --toSkip;
            return;
        }
        emit(std::string(1, c));
    }
    void unicode(long parameter) {
        flushBytes();
        // RTF writes these values as signed 16-bit numbers, so -10179 becomes 55357, which is
        // 0xD83D.
        const uint32_t c = uint32_t(parameter < 0 ? parameter + 65536 : parameter) & 0xFFFF;
        // Set before the surrogate check, because each half of a pair carries its own fallback
        // characters.
        toSkip = group().unicodeSkip;
        std::string text;
        if (c >= 0xD800 && c <= 0xDBFF) {
            danglingSurrogate();
            highSurrogate = c;  // its low half comes next
            return;
        }
        // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low
        // half with nothing waiting goes to appendCodePoint() alone and becomes U+FFFD.
        if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate)
            appendCodePoint(text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (c - 0xDC00));
        else
            danglingSurrogate(), appendCodePoint(text, c);
        highSurrogate = 0;
        put(text);
    }

    // Earlier builds (and many writers) opened every document's text with
    // "\f0\fs24": 12 points there is the size of no choice, shown as the
    // view's. A size stated without the font before it is the text's own.
    bool earlierBuildsPreamble(long parameter) const {
        return parameter == 24 && out.empty() && fontZeroBeforeText;
    }

    bool characterStyle(const std::string& word, bool hasParameter, long parameter) {
        // Changes the innermost group's copy alone. The caller flushes waiting bytes before this.
        // A stated size is held to 2 to 3276 half-points, the same range rtfOf() writes, and \fs
        // without a number goes back to unstated.
        Group& g = group();
        // \b and \b1 switch a style on and \b0 switches it off, so a missing number must not be
        // read as zero.
        const bool on = !hasParameter || parameter != 0;
        if (word == "b") g.bold = on;
        else if (word == "i") g.italic = on;
        else if (word == "ul") g.underline = on;
        else if (word == "ulnone") g.underline = false;
        else if (word == "fs")
            g.halfPoints = hasParameter && !earlierBuildsPreamble(parameter) ? std::clamp(parameter, 2L, 3276L) : kUnstated;
        else if (word == "f" && hasParameter) {
            g.font = parameter;
            if (parameter == 0 && out.empty()) fontZeroBeforeText = true;
        }
        else if (word == "cf" && hasParameter) g.color = std::max(parameter, 0L);
        else if (word == "plain") {
            g.bold = g.italic = g.underline = false;
            g.halfPoints = kUnstated;
            g.font = kUnstated;
            g.color = 0;
        } else return false;
        return true;
    }

    // Handles the words inside the font and colour tables. They set up the entry being read, and
    // the semicolon that follows in the table's text stores it.
    void tableWord(const std::string& word, bool hasParameter, long parameter) {
        const int value = int(std::clamp(parameter, 0L, 255L));
        if (group().destination == Destination::FontTable && word == "f" && hasParameter) {
            fontEntry = parameter;
            // A name left without its semicolon is dropped here, so it does not run into the next
            // entry's name.
            fontName.clear();
        } else if (group().destination == Destination::ColorTable && hasParameter) {
            if (word == "red") red = value;
            else if (word == "green") green = value;
            else if (word == "blue") blue = value;
        }
    }

    // Notes what the group says of its picture; nothing is decoded until the group closes, since
    // sizes and data may come in either order.
    void pictureWord(const std::string& word, bool hasParameter, long parameter) {
        using Kind = PictureGroup::Kind;
        if (word == "pngblip" || word == "jpegblip") picture.kind = Kind::Kept;
        else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "pmmetafile" ||
                 word == "dibitmap" || word == "wbitmap") {
            // A kept kind wins whichever order the words come in, so a metafile word after
            // \pngblip does not get the picture refused.
            if (picture.kind != Kind::Kept) picture.kind = Kind::Other, picture.otherName = word;
        } else if (!hasParameter) return;
        else if (word == "picwgoal") picture.goalWidth = parameter;
        else if (word == "pichgoal") picture.goalHeight = parameter;
        else if (word == "picscalex") picture.scaleX = parameter;
        else if (word == "picscaley") picture.scaleY = parameter;
    }
    void attachmentWord(const std::string& word, bool hasParameter, long parameter) {
        if (!hasParameter) return;
        if (word == "width") attachment.width = parameter;
        else if (word == "height") attachment.height = parameter;
    }

    // A picture read whole: put in the text as an attachment character, or refused and said why.
    void putPicture(const platform::TextPicture::Ptr& shown) {
        // Called after the picture's own group is popped, so group() and style() are those of the
        // text around the picture.
        flushBytes();
        danglingSurrogate();
        if (group().destination != Destination::Body) return;
        // Added straight to out and not through put(), so the picture's own character does not use
        // up a waiting dropPlaceholder.
        out += platform::kAttachmentCharacter;
        platform::TextStyle s = style();
        s.picture = shown;
        // Adjacent pictures whose styles compare equal share one run, which is why rtfOf() writes
        // a picture group for each character of such a run.
        if (!runs.empty() && runs.back().style == s) ++runs.back().length;
        else runs.push_back({1, s});
    }
    // At most 64 reasons are kept, so a document full of unreadable pictures cannot grow the list
    // without end.
    void refuse(std::string why) {
        pictures = true;
        if (refused.size() < 64) refused.push_back(std::move(why));
    }
    // Twenty twips make a point: 2880 twips at 50 per cent give 144 * 0.5 = 72 points.
    static double points(long twips, long scale) { return double(twips) / 20 * double(scale) / 100; }
    void finishPicture() {
        using Kind = PictureGroup::Kind;
        if (picture.kind == Kind::Other)
            return refuse("it is a picture of a kind a note does not show (" + picture.otherName + ")");
        // Has to come before the data is read as an image, because keepPictureByte() has cut it
        // short.
        if (picture.tooLarge)
            return refuse("it is larger than the " + std::to_string(platform::TextPicture::kLargestBytes >> 20) +
                          " MB a note takes");
        std::string why;
        platform::TextPicture::Ptr made = platform::TextPicture::fromImage(
            picture.data.data(), picture.data.size(), points(picture.goalWidth, picture.scaleX),
            points(picture.goalHeight, picture.scaleY), &why);
        if (!made) return refuse(why);
        putPicture(made);
    }
    // The file name was gathered as the group's text, so the blanks that separate it from the
    // control words around it are trimmed off first.
    void finishAttachment() {
        const auto first = attachment.name.find_first_not_of(" \t\r\n");
        const auto last = attachment.name.find_last_not_of(" \t\r\n");
        const std::string name = first == std::string::npos ? std::string() : attachment.name.substr(first, last - first + 1);
        // Set before anything can be refused: the placeholder follows the group whether or not its
        // picture could be read, and would otherwise show up in the text.
        dropPlaceholder = true;
        std::optional<std::string> bytes = files && *files && !name.empty() ? (*files)(name) : std::nullopt;
        // Also reached when the caller gave no way to read files or the group held no name.
        if (!bytes) return refuse("its picture file \"" + name + "\" is not there to read");
        std::string why;
        platform::TextPicture::Ptr made = platform::TextPicture::fromImage(
            bytes->data(), bytes->size(), points(attachment.width, 100), points(attachment.height, 100), &why);
        if (!made) return refuse(why);
        putPicture(made);
    }

    void controlWord(const std::string& word, bool hasParameter, long parameter) {
        // Just the first word of a group can name its destination. The flag is taken and cleared
        // here so that later words are read as ordinary ones.
        const bool destinationStart = atGroupStart;
        atGroupStart = false;
        if (group().destination == Destination::Picture) return pictureWord(word, hasParameter, parameter);
        if (group().destination == Destination::Attachment) return attachmentWord(word, hasParameter, parameter);
        if (group().destination != Destination::Body && group().destination != Destination::Skipped) {
            if (word != "u" && word != "uc") return tableWord(word, hasParameter, parameter);
        }
        const bool wasStarred = starred;
        starred = false;
        if (destinationStart && word == "object") pictures = true;
        // Word's pictures: "{\*\shppict{\pict ...}}" (with "{\nonshppict ...}" beside for older readers).
        if (destinationStart && wasStarred && word == "shppict" && beforeStar == Destination::Body) {
            // Undoes the Skipped that "\*" set, so the \pict group inside inherits Body and is
            // read. The \nonshppict copy is on the skipped list, so the picture is not put in
            // twice. Requiring beforeStar to be Body keeps a group within a skipped one closed.
            group().destination = Destination::Body;
            return;
        }
        if (destinationStart && group().destination == Destination::Body && (word == "pict" || word == "NeXTGraphic")) {
            flushBytes();
            // Has to come before the destination changes, or the U+FFFD would go into the
            // picture's data or the attachment's name and not into the text.
            danglingSurrogate();
            if (word == "pict") {
                group().destination = Destination::Picture;
                // Starts from a fresh record, so the kind, sizes and bytes of an earlier picture
                // do not carry over.
                picture = PictureGroup{};
            } else {
                group().destination = Destination::Attachment;
                attachment = AttachmentGroup{};
            }
            return;
        }
        if (destinationStart && group().destination == Destination::Body) {
            Destination to = Destination::Body;
            if (word == "fonttbl") to = Destination::FontTable;
            else if (word == "colortbl") to = Destination::ColorTable;
            else if (skippedDestination(word)) to = Destination::Skipped;
            if (to != Destination::Body) {
                flushBytes();
                group().destination = to;
                return;
            }
        }
        // Just the number is noted, and style() compares against it when text is put. rtfOf()
        // writes \deff0 and leaves the view's font at entry 0, so it reads back as unstated.
        if (word == "deff" && hasParameter) defaultFont = parameter;
        else if (word == "par" || word == "line" || word == "sect" || word == "row") emit("\n");
        else if (word == "tab" || word == "cell") emit("\t");
        else if (word == "uc" && hasParameter) group().unicodeSkip = int(std::max(0L, std::min(parameter, 16L)));
        else if (word == "u" && hasParameter) unicode(parameter);
        else if (word == "emdash") emit("\xE2\x80\x94");
        else if (word == "endash") emit("\xE2\x80\x93");
        else if (word == "bullet") emit("\xE2\x80\xA2");
        else if (word == "lquote") emit("\xE2\x80\x98");
        else if (word == "rquote") emit("\xE2\x80\x99");
        else if (word == "ldblquote") emit("\xE2\x80\x9C");
        else if (word == "rdblquote") emit("\xE2\x80\x9D");
        else {
            flushBytes();  // the bytes before a change of style keep the style they were given in
            // A word characterStyle() does not know changes nothing, which is how unknown control
            // words are passed over while their group's text is kept.
            characterStyle(word, hasParameter, parameter);
        }
    }

    // Reads one control word or symbol with i on its backslash and leaves i after it. A backslash
    // that ends the input is dropped.
    void control() {
        ++i;  // the backslash
        if (i >= in.size()) return;
        const char c = in[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string word;
            while (i < in.size() && std::isalpha(static_cast<unsigned char>(in[i])) && word.size() < 32) word += in[i++];
            bool negative = false, hasParameter = false;
            long parameter = 0;
            if (i < in.size() && in[i] == '-') negative = true, ++i;
            while (i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) {
                hasParameter = true;
                // Digits past this bound are consumed but not added, so the value stays at or
                // below 99999999 and cannot overflow.
                if (parameter < 10000000) parameter = parameter * 10 + (in[i] - '0');
                ++i;
            }
            if (negative) parameter = -parameter;
            if (i < in.size() && in[i] == ' ') ++i;  // the delimiter belongs to the word
            controlWord(word, hasParameter, parameter);
            // The bytes after \bin may hold braces and backslashes, so they are stepped over as a
            // block and not parsed. The count is held to what is left of the input.
            if (word == "bin" && hasParameter) {
                // Raw bytes: a picture's, or nothing of the text.
                const size_t n = std::min(size_t(std::max(parameter, 0L)), in.size() - i);
                if (group().destination == Destination::Picture)
                    for (size_t k = 0; k < n; ++k) keepPictureByte(in[i + k]);
                i += n;
            }
            return;
        }
        ++i;
        const bool destinationStart = atGroupStart;
        atGroupStart = false;
        switch (c) {
            case '\'': {
                // Without two hex digits after it just the \' is dropped, and what follows is read
                // as ordinary text.
                if (i + 2 <= in.size() && std::isxdigit(static_cast<unsigned char>(in[i])) &&
                    std::isxdigit(static_cast<unsigned char>(in[i + 1]))) {
                    const char byte = char(std::stoi(std::string(in.substr(i, 2)), nullptr, 16));
                    i += 2;
                    if (toSkip > 0) --toSkip;
                    else if (group().destination != Destination::Skipped) pendingBytes.push_back(byte);
                }
                break;
            }
            case '*':
                if (destinationStart) {
                    flushBytes();
                    // The word after it names the destination: one that is read stays open.
                    beforeStar = group().destination;
                    // Skipped until the next word proves otherwise, so the text of an unknown
                    // starred destination stays out of the body.
                    group().destination = Destination::Skipped;
                    starred = true;
                    // The word after "\*" still counts as the group's first; without this
                    // controlWord() would not take it as a destination.
                    atGroupStart = true;
                }
                break;
            case '\\': case '{': case '}': character(c); break;
            case '~': emit("\xC2\xA0"); break;
            case '_': emit("-"); break;
            // An escaped line end is a paragraph break, while run() drops a bare one. After a
            // backslash, CR LF therefore gives one break: CR makes it and LF is dropped.
            case '\n': case '\r': emit("\n"); break;
            default: break;  // \- and other control symbols: nothing of the text
        }
    }

    void open() {
        flushBytes();
        // The copy is what lets a nested group start with its parent's style and destination. Past
        // the limit the opening is just counted, so that its closing brace can be matched.
        if (groups.size() < kDeepestGroup) groups.push_back(group());
        else ++deeper;
        atGroupStart = true;
    }
    void close() {
        flushBytes();
        starred = false;
        // Groups past the limit close first. Popping a real group here instead would end an outer
        // group's style too early.
        if (deeper > 0) {
            --deeper;
        } else if (groups.size() > 1) {
            const Destination ending = group().destination;
            // True when this group itself began the destination. Braces nested inside a \pict
            // inherit Picture, and closing them must not finish a picture that is still being
            // read.
            const bool whole = groups[groups.size() - 2].destination != ending;
            const bool placeholderWaits = dropPlaceholder;
            // Popped before the picture is finished, so that the picture takes the style of the
            // group around it.
            groups.pop_back();
            // A placeholder not in the group the attachment closed into is no placeholder.
            if (placeholderWaits) dropPlaceholder = false;
            if (whole && ending == Destination::Picture) finishPicture();
            if (whole && ending == Destination::Attachment) finishAttachment();
        }
        atGroupStart = false;
        toSkip = 0;
    }

    // Goes through the input once. Input cut off inside a group keeps the text read so far, but a
    // picture is put in when its group closes, so an unclosed one gives none.
    void run() {
        while (i < in.size()) {
            const char c = in[i];
            if (c == '{') {
                open();
                ++i;
            } else if (c == '}') {
                close();
                ++i;
            } else if (c == '\\') {
                control();
            } else {
                atGroupStart = false;
                if (c != '\r' && c != '\n') character(c);
                ++i;
            }
        }
        // Bytes or a high surrogate at the very end have nothing after them to flush them.
        flushBytes();
        danglingSurrogate();
    }
};

// ---- writing ----

// The byte offset `count` characters after the byte offset `from`.
size_t byteAfter(std::string_view text, size_t from, size_t count) {
    // The start has to be a character boundary. In "aéb", two characters from 0 end at byte 3; a
    // count past the end stops at the end of the text.
    size_t k = from;
    while (k < text.size() && count > 0) {
        ++k;
        while (k < text.size() && (text[k] & 0xC0) == 0x80) ++k;
        --count;
    }
    return k;
}

void word(std::string& rtf, const char* name, long parameter) {
    rtf += '\\';
    rtf += name;
    rtf += std::to_string(parameter);
    rtf += ' ';
}

// A character of the text from the byte offset on, and the offset after it.
// A character starts at any byte that is not a continuation byte, as the
// text's length counts them; one that is not sound UTF-8 is U+FFFD.
uint32_t nextCharacter(std::string_view text, size_t& k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    // How many bytes the lead byte announces. Lead bytes from F8 up announce none, so the length
    // test below fails for them.
    const size_t expected = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    uint32_t cp = expected == 4 ? c & 0x07 : expected == 3 ? c & 0x0F : expected == 2 ? c & 0x1F : c;
    size_t n = 1;
    // Takes all continuation bytes that follow, even more than announced, so a broken sequence
    // becomes a single U+FFFD and the count still agrees with codePoints().
    for (; k + n < text.size() && (static_cast<unsigned char>(text[k + n]) & 0xC0) == 0x80; ++n)
        cp = (cp << 6) | (static_cast<unsigned char>(text[k + n]) & 0x3F);
    k += n;
    if (n != expected || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void escaped(std::string& rtf, std::string_view text, bool inTable) {
    for (size_t k = 0; k < text.size();) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) {
            // Continuation bytes with nothing before them: no character.
            while (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) ++k;
            continue;
        }
        const uint32_t cp = nextCharacter(text, k);
        if (cp == '\\' || cp == '{' || cp == '}') rtf += '\\', rtf += char(cp);
        else if (cp == '\n' && !inTable) rtf += "\\par\n";
        else if (cp == '\t' && !inTable) rtf += "\\tab ";
        else if (cp == ';' && inTable) continue;
        else if (cp < 0x80) rtf += char(cp);
        else if (cp < 0x10000) word(rtf, "u", long(int16_t(uint16_t(cp)))), rtf.back() = '?';
        else {
            const uint32_t v = cp - 0x10000;
            word(rtf, "u", long(int16_t(uint16_t(0xD800 + (v >> 10))))), rtf.back() = '?';
            word(rtf, "u", long(int16_t(uint16_t(0xDC00 + (v & 0x3FF))))), rtf.back() = '?';
        }
    }
}

// A picture as RTF readers take it: its PNG or JPEG bytes in hexadecimal,
// its size in pixels and the size it is shown at in twips.
void pictureGroup(std::string& rtf, const platform::TextPicture& picture) {
    rtf += picture.format == platform::TextPicture::Format::JPEG ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    word(rtf, "picw", picture.pixelsWide);
    word(rtf, "pich", picture.pixelsHigh);
    // Shown size in twips: 72 points are written as 1440, and points() turns that back into 72 at
    // the default scale of 100.
    word(rtf, "picwgoal", std::lround(picture.width * 20));
    word(rtf, "pichgoal", std::lround(picture.height * 20));
    rtf += '\n';
    static const char digits[] = "0123456789abcdef";
    size_t column = 0;
    for (const uint8_t byte : picture.bytes) {
        rtf += digits[byte >> 4];
        rtf += digits[byte & 0xF];
        // A line break after every 64 bytes, or 128 digits. The reader drops these breaks.
        if (++column == 64) rtf += '\n', column = 0;
    }
    rtf += '}';
}

}  // namespace

std::optional<VQRTFText::Styled> VQRTFText::styledText(std::string_view rtf, const AttachmentFiles* files) {
    // The marker has to be the very first bytes; anything else, even a leading space, counts as
    // not RTF.
    if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
    Parser p;
    p.in = rtf;
    p.files = files;
    p.run();
    // Counted before the text is moved out below, since the runs are fitted to this length.
    const size_t length = codePoints(p.out);
    return Styled{std::move(p.out), platform::StyledText::fitted(std::move(p.runs), length), p.pictures,
                  std::move(p.refused)};
}

std::optional<std::string> VQRTFText::plainText(std::string_view rtf) {
    auto styled = styledText(rtf);
    if (!styled) return std::nullopt;
    // Without pictures the text is already plain and can be handed over as it is.
    if (!platform::StyledText::hasPictures(styled->runs)) return std::move(styled->text);
    // Each picture's attachment character out, and nothing else.
    std::string plain;
    size_t at = 0;
    for (const platform::TextRun& run : styled->runs) {
        // Run lengths are in characters, so each run's end is found by walking on from the end of
        // the last.
        const size_t end = byteAfter(styled->text, at, run.length);
        if (!run.style.picture) plain.append(styled->text, at, end - at);
        at = end;
    }
    return plain;
}

std::string VQRTFText::rtfOf(std::string_view text, const platform::StyledText::Runs& given) {
    // Fitted to the text first, because the loop below takes each run's share of the text from its
    // length alone.
    const platform::StyledText::Runs runs = platform::StyledText::fitted(given, codePoints(std::string(text)));
    // Entry 0 stands for the font no run states. Searches start at entry 1, so a run that does
    // state Helvetica gets an entry of its own and keeps it when read back.
    std::vector<std::string> families{"Helvetica"};
    std::vector<int32_t> colors;
    for (const platform::TextRun& run : runs) {
        const platform::TextStyle& s = run.style;
        if (!s.family.empty() && std::find(families.begin() + 1, families.end(), s.family) == families.end())
            families.push_back(s.family);
        // A negative colour means none is stated and takes no entry. Each colour is listed once,
        // in the order of first use.
        if (s.color >= 0 && std::find(colors.begin(), colors.end(), s.color) == colors.end()) colors.push_back(s.color);
    }
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t f = 0; f < families.size(); ++f) {
        rtf += "{\\f" + std::to_string(f) + " ";
        escaped(rtf, families[f], true);
        rtf += ";}";
    }
    rtf += "}";
    if (!colors.empty()) {
        // The leading semicolon makes entry 0 the automatic colour, so the first colour of the
        // list is \cf1.
        rtf += "{\\colortbl;";
        for (int32_t c : colors) {
            rtf += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                   "\\blue" + std::to_string(c & 0xFF) + ";";
        }
        rtf += "}";
    }
    // Nothing stated before the text: what no run states is the view's.
    platform::TextStyle now;
    size_t at = 0;  // a byte offset
    for (const platform::TextRun& run : runs) {
        const platform::TextStyle& s = run.style;
        // A size or font no longer stated: RTF has no word for that but \plain, after which the rest is stated again.
        if ((now.size > 0 && s.size <= 0) || (!now.family.empty() && s.family.empty())) {
            rtf += "\\plain ";
            // \plain cleared everything in the reader, so the style last written is cleared too
            // and the comparisons below state again whatever the run still has.
            now = platform::TextStyle{};
        }
        if (s.bold != now.bold) rtf += s.bold ? "\\b " : "\\b0 ";
        if (s.italic != now.italic) rtf += s.italic ? "\\i " : "\\i0 ";
        if (s.underline != now.underline) rtf += s.underline ? "\\ul " : "\\ulnone ";
        if (s.family != now.family) {
            // The family is not empty here, since going back to none took the \plain path above.
            // So \f0 is never written, and a 12-point size at the very start is not mistaken for
            // the old "\f0\fs24" opening.
            const auto f = std::find(families.begin() + 1, families.end(), s.family);
            word(rtf, "f", long(f - families.begin()));
        }
        // RTF counts sizes in half-points: 13.5 is written as 27, and finer fractions are rounded.
        if (s.size != now.size) word(rtf, "fs", std::clamp(std::lround(s.size * 2), 2L, 3276L));
        if (s.color != now.color) {
            const auto c = std::find(colors.begin(), colors.end(), s.color);
            // One more than the place in the list, because of the automatic entry before it; no
            // colour is written as \cf0.
            word(rtf, "cf", s.color < 0 ? 0L : long(c - colors.begin()) + 1);
        }
        now = s;
        const size_t end = byteAfter(text, at, run.length);
        // The attachment characters themselves are not written; the reader puts one back for each
        // picture group it can read.
        if (s.picture)
            for (size_t k = 0; k < run.length; ++k) pictureGroup(rtf, *s.picture);
        else
            escaped(rtf, text.substr(at, end - at), false);
        at = end;
    }
    return rtf + "}";
}
