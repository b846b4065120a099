#pragma once
// The text that Import Special's parsers read: one interface over the
// forward-only file stream (conversion) and the lines held in memory
// (preview), so each parser kind states its rules once. A line's text
// excludes its line end; the cursor is a line number and a byte position.
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/Utilities/VQUTF8String.h"

class VQBigTextFileStream;

class DataDocumentTable_ImportLines {
public:
    virtual ~DataDocumentTable_ImportLines() = default;
    // The text of line n, valid until the next call; none past the end (or,
    // for a stream, behind it).
    virtual std::optional<std::string_view> line(int64_t n) = 0;
    // The preview reports more (empty fields at the end of a line, ranges).
    virtual bool isPreview() const = 0;
    // Lines held (preview); -1 when unknown (stream).
    virtual int64_t numberOfLines() const = 0;
    // The first line from `from` on that contains the text (or starts with
    // it); its number, or past the end when there is none. For a stream
    // `*lost` is set when the stream cannot be searched at all.
    virtual int64_t findLine(int64_t from, std::string_view text, bool atBeginning, bool* lost) = 0;
    // Moves the line number on by one and answers that line; none at the
    // end (and at the cursor's largest line number).
    std::optional<std::string_view> nextLine(int32_t& n) {
        if (n == INT32_MAX) return std::nullopt;
        return line(++n);
    }
    // Whether all the text was read (always so for lines in memory).
    virtual bool reachedEnd() const = 0;
};

class DataDocumentTable_StreamLines final : public DataDocumentTable_ImportLines {
public:
    explicit DataDocumentTable_StreamLines(VQBigTextFileStream& stream) : stream_(stream) {}
    std::optional<std::string_view> line(int64_t n) override;
    bool isPreview() const override { return false; }
    int64_t numberOfLines() const override { return -1; }
    int64_t findLine(int64_t from, std::string_view text, bool atBeginning, bool* lost) override;
    bool reachedEnd() const override;

private:
    VQBigTextFileStream& stream_;
};

class DataDocumentTable_ArrayLines final : public DataDocumentTable_ImportLines {
public:
    explicit DataDocumentTable_ArrayLines(const std::vector<std::shared_ptr<VQUTF8String>>& lines) : lines_(lines) {}
    std::optional<std::string_view> line(int64_t n) override;
    bool isPreview() const override { return true; }
    int64_t numberOfLines() const override { return int64_t(lines_.size()); }
    int64_t findLine(int64_t from, std::string_view text, bool atBeginning, bool* lost) override;
    bool reachedEnd() const override { return true; }

private:
    const std::vector<std::shared_ptr<VQUTF8String>>& lines_;
};

// Byte helpers shared by the parsers, the header actions and the steps.
namespace ImportText {
// The position after stepping over n UTF-8 characters from `from`, never
// past the end; a byte that starts no character counts as one.
int64_t stepCharacters(std::string_view text, int64_t from, int64_t n);
// The characters in the first `bytes` bytes of the text (a byte that
// starts no character counts as one; a character cut at `bytes` counts).
int64_t characterCount(std::string_view text, int64_t bytes);
// The text without leading and trailing spaces (0x20). Inline: every field
// of a conversion passes here.
inline std::string_view trimSpaces(std::string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ') ++a;
    while (b > a && text[b - 1] == ' ') --b;
    return {text.data() + a, b - a};
}
inline int64_t skipSpaces(std::string_view text, int64_t from) {
    while (from < int64_t(text.size()) && text[size_t(from)] == ' ') ++from;
    return from;
}
bool contains(std::string_view text, std::string_view part);
// A line number or position for the 32-bit cursor (never past INT32_MAX).
inline int32_t clampToCursor(int64_t n) { return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : int32_t(n); }
// strtod in the C locale on a text without a NUL: the value and the bytes used.
double leadingNumber(std::string_view text, int64_t* used);
}  // namespace ImportText
