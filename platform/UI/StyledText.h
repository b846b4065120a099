#pragma once
// The styles of a text, as runs: each run a count of characters (Unicode
// code points) sharing one style, the runs one after another covering the
// whole text. A style's missing parts (no size, no family, no colour) are
// those of the view that shows the text. A picture in the text is one
// attachment character (U+FFFC) whose style holds the picture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/TextPicture.h"

namespace platform {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 0;      // points; 0: the view's font size
    std::string family{};  // empty: the view's font family
    int32_t color = -1;   // 0xRRGGBB; -1: the view's ink
    // The picture an attachment character shows; none for text.
    std::shared_ptr<const TextPicture> picture{};
    bool operator==(const TextStyle& other) const {
        return bold == other.bold && italic == other.italic && underline == other.underline && size == other.size &&
               family == other.family && color == other.color && TextPicture::same(picture, other.picture);
    }
};

struct TextRun {
    size_t length = 0;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// A text with the runs of its styles.
struct StyledString {
    std::string text;
    std::vector<TextRun> runs;
};

enum class TextTrait { Bold, Italic, Underline };

namespace StyledText {
using Runs = std::vector<TextRun>;

bool hasTrait(const TextStyle& style, TextTrait trait);
void setTrait(TextStyle& style, TextTrait trait, bool on);

// The runs covering exactly `length` characters: empty runs left out,
// neighbours of one style joined, a short end filled with the last style
// (the plain style for no runs), a long one cut.
Runs fitted(Runs runs, size_t length);
size_t lengthOf(const Runs& runs);
// The style of the character at the position (the last one's beyond the end;
// the plain style for no text).
TextStyle styleAt(const Runs& runs, size_t position);
// The runs once the characters [from, from + removed) are replaced by
// `inserted` characters of the style.
Runs replaced(const Runs& runs, size_t from, size_t removed, size_t inserted, const TextStyle& style);
// The runs of the characters [from, from + count), and the runs once the
// characters [from, from + removed) are replaced by a text of `inserted` runs.
Runs slice(const Runs& runs, size_t from, size_t count);
Runs spliced(const Runs& runs, size_t from, size_t removed, const Runs& inserted);
// Whether every character of [from, from + count) has the trait (false for none).
bool allHave(const Runs& runs, size_t from, size_t count, TextTrait trait);
// The runs with the trait set or cleared on [from, from + count).
Runs withTrait(const Runs& runs, size_t from, size_t count, TextTrait trait, bool on);
// Whether every character of [from, from + count) has a style that passes (false for none).
bool allMatch(const Runs& runs, size_t from, size_t count, const std::function<bool(const TextStyle&)>& test);
// The runs with the styles of [from, from + count) changed.
Runs withChange(const Runs& runs, size_t from, size_t count, const std::function<void(TextStyle&)>& change);
// Whether any run has a style other than the plain one.
bool isStyled(const Runs& runs);
// The style without its picture: what text typed next to a picture takes.
TextStyle withoutPicture(TextStyle style);
// Whether any run holds a picture.
bool hasPictures(const Runs& runs);
}  // namespace StyledText

}  // namespace platform
