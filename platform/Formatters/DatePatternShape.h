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
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DatePatternShape {
public:
    // `englishNames`: the formatter's locale writes its names in English.
    DatePatternShape(std::string_view pattern, bool englishNames);

    bool cannotRead(std::string_view text) const;

private:
    enum class Kind : uint8_t { Literal, Number, MonthName, Name, Other };
    struct Item {
        Kind kind = Kind::Other;
        std::string literal;      // Literal: its text, trimmed of spaces as ICU trims it
        int32_t least = 0, most = -1;  // Number, MonthName: the values the calendar takes (most < 0: any)
        bool abutsField = false;  // a field follows with no literal between
    };

    // What one item of the walk found: the reading fails, goes on at the
    // new place, or may do anything the walk does not follow.
    enum class Step : uint8_t { Fails, GoesOn, Unsure };

    Item fieldOf(char letter, size_t count) const;
    Step walk(std::string_view text) const;
    Step literalStep(const Item& item, std::string_view text, size_t& at) const;
    Step fieldStep(const Item& item, std::string_view text, size_t& at) const;
    bool separatorsCannotBeTaken(std::string_view text) const;

    std::vector<Item> items_;
    bool usable_ = true;           // false: a pattern this walk does not know; never answers
    bool englishNames_ = false;
    bool onlyNumbers_ = true;      // every field is a Number
    bool blankLiteral_ = false;    // a literal of spaces only (ICU then skips some punctuation)
    bool letterLiteralBeforeField_ = false;  // a literal holding a letter, with a field after it
    std::string literalCharacters_;
};

}  // namespace platform
