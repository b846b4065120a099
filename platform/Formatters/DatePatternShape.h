#pragma once
// A quick answer, before ICU is asked, to "can this pattern read this text at
// all?" for the lenient reading of PlatformDateFormatter. Date-format searches
// try dozens of patterns on texts of one form, and nearly every pattern fails
// on nearly every text; building an ICU formatter and letting it fail costs
// far more than seeing the failure from the text's shape.
//
// The answer is one-sided: cannotRead() is true only when ICU's reading is
// sure to fail, false whenever in doubt. It follows the pattern item by item
// over texts of printable ASCII, as ICU reads them leniently:
// - a field skips spaces and fails at the end of the text;
// - a numeric field not abutting the next numeric field reads the whole run
//   of digits before it, and a value outside the calendar field's range (the
//   month 13, the hour 25) makes the reading fail;
// - a literal must match character by character, spaces in the text aside;
// - the pattern must use up the text, trailing spaces aside;
// - ':' and '/' can only be taken by a literal or by fields that read text;
// - in English, names (weekdays, AM/PM, quarters) start with letters, and a
//   month name read at a digit reads a month number.
// Anything else (signs, other scripts, abutting fields, fractions, zones,
// punctuation that ICU may skip) ends the walk without an answer.
//
// For a pattern of numbers alone (years, months, days, hours, minutes,
// seconds, with literals between them) plainDate() reads the texts written
// as the pattern shows them, as ICU would: each literal exactly as the
// pattern has it, a year of three or four digits, the other fields of one
// or two, every field in range, and only spaces after the last. Any other
// text is left to ICU, which reads it or says it cannot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DatePatternShape {
public:
    // `englishNames`: the formatter's locale writes its names in English.
    DatePatternShape(std::string_view pattern, bool englishNames);

    bool cannotRead(std::string_view text) const;
    // The date of a text in a zone `secondsFromGMT` east of it (seconds since
    // 1970-01-01 00:00 UTC) when it is plainly written; none otherwise.
    std::optional<double> plainDate(std::string_view text, int32_t secondsFromGMT) const;

private:
    enum class Kind : uint8_t { Literal, Number, MonthName, Name, Other };
    struct Item {
        Kind kind = Kind::Other;
        std::string literal;      // Literal: its text, trimmed of spaces as ICU trims it
        int32_t least = 0, most = -1;  // Number, MonthName: the values the calendar takes (most < 0: any)
        bool abutsField = false;  // a field follows with no literal between
        char letter = 0;          // a field's pattern letter
        std::string exact;        // Literal: its text as the pattern has it
    };

    // What one item of the walk found: the reading fails, goes on at the
    // new place, or may do anything the walk does not follow.
    enum class Step : uint8_t { Fails, GoesOn, Unsure };

    Item fieldOf(char letter, size_t count) const;
    Step walk(std::string_view text) const;
    Step literalStep(const Item& item, std::string_view text, size_t& at) const;
    Step fieldStep(const Item& item, std::string_view text, size_t& at) const;
    bool separatorsCannotBeTaken(std::string_view text) const;
    bool readsPlainly() const;

    std::vector<Item> items_;
    bool usable_ = true;           // false: a pattern this walk does not know; never answers
    bool englishNames_ = false;
    bool onlyNumbers_ = true;      // every field is a Number
    bool blankLiteral_ = false;    // a literal of spaces only (ICU then skips some punctuation)
    bool letterLiteralBeforeField_ = false;  // a literal holding a letter, with a field after it
    bool plain_ = false;           // plainDate() may read texts
    std::string literalCharacters_;
};

}  // namespace platform
