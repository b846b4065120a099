/*
 * Splits an ICU date pattern into literals and fields once, in the constructor, so that texts can
 * then be judged against it without running ICU. plainDate reads a text outright when the pattern
 * is simple enough, and cannotRead tells when a text is sure to fail; both leave the rest
 * undecided. cannotRead makes two quick tests and then lets walk pass the items to literalStep or
 * fieldStep, which share one position in the text. A pattern the constructor cannot follow clears
 * usable_, and then neither method gives a verdict.
 */
#include "platform/Formatters/DatePatternShape.h"

#include <cstring>

#include "platform/Formatters/CivilDays.h"

namespace platform {
namespace {

// The pattern letters ICU knows; any other letter makes ICU refuse the pattern.
constexpr std::string_view kShapePatternLetters = "GyYuUrQqMLwWdDFgEecahHkKmsSAzZOvVXxbB";

bool shapeIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool shapeIsDigit(char c) { return c >= '0' && c <= '9'; }
bool shapeIsPunctuation(char c) { return c > ' ' && c < 0x7f && !shapeIsLetter(c) && !shapeIsDigit(c); }

void shapeSkipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

std::string shapeTrimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Quoted and unquoted literal characters that touch become one item: "d 'de' MMM" gives a field, a
// literal and a field, the literal kept as "de" for the lenient walk and as " de " for plainDate's
// exact match.
DatePatternShape::DatePatternShape(std::string_view pattern, bool englishNames) : englishNames_(englishNames) {
    std::string literal;
    bool inLiteral = false;
    auto endLiteral = [&] {
        if (!inLiteral) return;
        Item item;
        item.kind = Kind::Literal;
        item.literal = shapeTrimmed(literal);
        item.exact = literal;
        // A blank literal lets ICU skip punctuation, so separatorsCannotBeTaken must not judge
        // such a pattern.
        blankLiteral_ = blankLiteral_ || item.literal.empty();
        literalCharacters_ += item.literal;
        items_.push_back(std::move(item));
        literal.clear();
        inLiteral = false;
    };
    for (size_t i = 0; i < pattern.size() && usable_;) {
        const char c = pattern[i];
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            usable_ = false;
        } else if (c == '\'') {
            inLiteral = true;
            // A doubled quote outside a quoted run is one apostrophe and opens no run.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal += '\'';
                i += 2;
                continue;
            }
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= pattern.size()) {
                    // The pattern ended inside a quoted run.
                    usable_ = false;
                    break;
                }
                if (pattern[j] != '\'') {
                    literal += pattern[j];
                } else if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                    // A doubled quote inside the run is an apostrophe and the run goes on:
                    // 'o''clock' yields o'clock.
                    literal += '\'';
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
        } else if (shapeIsLetter(c)) {
            endLiteral();
            size_t count = 1;
            while (i + count < pattern.size() && pattern[i + count] == c) ++count;
            i += count;
            if (kShapePatternLetters.find(c) == std::string_view::npos) {
                usable_ = false;
                break;
            }
            items_.push_back(fieldOf(c, count));
            items_.back().letter = c;
        } else {
            inLiteral = true;
            literal += c;
            ++i;
        }
    }
    // A literal at the end of the pattern has no field behind it to close it.
    endLiteral();
    bool letterLiteralSeen = false;
    for (size_t k = 0; k < items_.size(); ++k) {
        Item& item = items_[k];
        if (item.kind == Kind::Literal) {
            for (char l : item.literal) letterLiteralSeen = letterLiteralSeen || shapeIsLetter(l);
            continue;
        }
        letterLiteralBeforeField_ = letterLiteralBeforeField_ || letterLiteralSeen;
        onlyNumbers_ = onlyNumbers_ && item.kind == Kind::Number;
        // ICU reads a numeric field against the next numeric one by counts
        // (and takes digits back on failure); names do not abut.
        if (k + 1 < items_.size()) {
            const Kind next = items_[k + 1].kind;
            // In "yyyyMMdd" the year and the month are marked, the day is not.
            item.abutsField = next == Kind::Number || next == Kind::Other;
        }
    }
    // Must come last, as it relies on onlyNumbers_ and the abutsField marks set above.
    plain_ = readsPlainly();
}

// The fields plainDate() reads, each at most once, a year among them, with
// a literal between every two; literals without digits or exponent letters
// (a field's digits end where ICU's number reading ends them).
bool DatePatternShape::readsPlainly() const {
    if (!usable_ || !onlyNumbers_) return false;
    std::string seen;
    for (const Item& item : items_) {
        if (item.kind == Kind::Literal) {
            for (char c : item.exact)
                if (shapeIsDigit(c) || c == 'e' || c == 'E') return false;
            continue;
        }
        // Letters such as h, D and w are numbers too, but plainDate has no case for them; keeping
        // them out is what lets its default case mean seconds.
        if (item.abutsField || std::strchr("yMdHkms", item.letter) == nullptr || seen.find(item.letter) != std::string::npos)
            return false;
        seen += item.letter;
    }
    return seen.find('y') != std::string::npos;
}

// None does not tell a malformed text from one that is merely outside the plain form.
std::optional<double> DatePatternShape::plainDate(std::string_view text, int32_t secondsFromGMT) const {
    if (!plain_) return std::nullopt;
    int64_t year = 0;
    // Fields the pattern lacks keep these values: "yyyy" reads "2024" as 1 January 2024 at
    // midnight.
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t at = 0;
    for (const Item& item : items_) {
        if (item.kind == Kind::Literal) {
            // The position only moves past characters that matched, so it never exceeds the text's
            // size and substr cannot throw.
            if (text.substr(at, item.exact.size()) != item.exact) return std::nullopt;
            at += item.exact.size();
            continue;
        }
        const size_t from = at;
        // At most five digits are taken, so the value cannot overflow; a sixth makes the field
        // fail.
        int value = 0;
        while (at < text.size() && shapeIsDigit(text[at]) && at - from < 5) value = value * 10 + (text[at++] - '0');
        const size_t digits = at - from;
        // A year of three or four digits is read as it stands (two are a
        // year of the century ICU chooses); other fields have one or two.
        if (digits == 0 || (at < text.size() && shapeIsDigit(text[at]))) return std::nullopt;
        // "0050" is the year 50, while "50" and "0000" are not taken.
        if (item.letter == 'y' ? digits < 3 || digits > 4 || value == 0 : digits > 2) return std::nullopt;
        switch (item.letter) {
            case 'y': year = value; break;
            case 'M': month = value; break;
            case 'd': day = value; break;
            case 'H': hour = value; break;
            case 'k': hour = value == 24 ? 0 : value; break;  // 24 is midnight
            case 'm': minute = value; break;
            default: second = value; break;
        }
        // This also keeps the month within 1 to 12, which daysInMonth needs for its table index.
        if (value < item.least || (item.most >= 0 && value > item.most)) return std::nullopt;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() || day > daysInMonth(year, month)) return std::nullopt;
    // The fields are local time, so the offset is taken off: 1970-01-01 01:00 at 3600 seconds from
    // GMT gives 0.
    return double(daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) - secondsFromGMT;
}

// An upper bound of -1 means none. Letters that set no kind here keep the item's default one,
// which the walk does not judge.
DatePatternShape::Item DatePatternShape::fieldOf(char letter, size_t count) const {
    Item item;
    auto number = [&item](int32_t least, int32_t most) {
        item.kind = Kind::Number;
        item.least = least;
        item.most = most;
    };
    switch (letter) {
        case 'M':
        case 'L':
            if (count <= 2) {
                number(1, 12);
            } else if (englishNames_) {  // a month name, or leniently its number
                // The call sets the kind to Number, so MonthName has to be assigned after it; the
                // range stays for a month written in digits.
                number(1, 12);
                item.kind = Kind::MonthName;
            }
            break;
        case 'd': number(1, 31); break;
        case 'H': number(0, 23); break;
        case 'k': number(0, 24); break;  // 24 is midnight
        case 'h': number(0, 12); break;  // 12 is 0
        case 'K': number(0, 12); break;
        case 'm':
        case 's': number(0, 59); break;
        case 'y':
        case 'Y':
        case 'u':
        case 'D':
        case 'F':
        case 'w':
        case 'W':
        case 'g':
        case 'A': number(0, -1); break;
        case 'e':
        case 'c':
        case 'Q':
        case 'q':
            if (count <= 2) number(0, -1);
            else if (englishNames_) item.kind = Kind::Name;
            break;
        case 'E':
        case 'a':
            if (englishNames_) item.kind = Kind::Name;
            break;
        default: break;  // fractions, zones, eras: not followed
    }
    return item;
}

// True is a firm verdict and false only means that failure is not certain, so every doubtful case
// has to end in false.
bool DatePatternShape::cannotRead(std::string_view text) const {
    if (!usable_) return false;
    bool letters = false;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
        letters = letters || shapeIsLetter(c);
    }
    // A letter of a literal can only match a letter of the text; a text
    // without letters ends before it, and the field after it fails there.
    if (!letters && letterLiteralBeforeField_) return true;
    return separatorsCannotBeTaken(text) || walk(text) == Step::Fails;
}

// With "dd.MM.yyyy" the text "12/03/2024" is refused at once, since no literal holds a '/'.
// Patterns with other than numeric fields are passed over, because a zone, for one, may itself
// hold a ':'.
bool DatePatternShape::separatorsCannotBeTaken(std::string_view text) const {
    if (!onlyNumbers_ || blankLiteral_) return false;
    for (char c : {':', '/'})
        if (text.find(c) != std::string_view::npos && literalCharacters_.find(c) == std::string::npos) return true;
    return false;
}

// Stops at the first item that fails or cannot be judged: "45.01.2024" against "dd.MM.yyyy" fails
// at the day, as 45 is above 31.
DatePatternShape::Step DatePatternShape::walk(std::string_view text) const {
    size_t at = 0;
    for (const Item& item : items_) {
        const Step step = item.kind == Kind::Literal ? literalStep(item, text, at) : fieldStep(item, text, at);
        if (step != Step::GoesOn) return step;
    }
    shapeSkipSpaces(text, at);
    // Reaching the end is Unsure, not success, because the walk only ever proves failure.
    return at < text.size() ? Step::Fails : Step::Unsure;
}

DatePatternShape::Step DatePatternShape::literalStep(const Item& item, std::string_view text, size_t& at) const {
    shapeSkipSpaces(text, at);
    // A literal of spaces only lets ICU skip punctuation it ignores before the next field.
    if (item.literal.empty())
        return at < text.size() && std::strchr("-,./:", text[at]) ? Step::Unsure : Step::GoesOn;
    for (char wanted : item.literal) {
        if (wanted == ' ') {
            shapeSkipSpaces(text, at);
            continue;
        }
        // Spaces in the text before the wanted character are skipped. When the text ends here and
        // no field follows the literal, walk ends as Unsure.
        for (;;) {
            if (at >= text.size()) return Step::GoesOn;  // the next field fails at the end
            const char c = text[at];
            if (c == wanted) break;
            if (c == ' ') {
                ++at;
                continue;
            }
            // A stray dot or a different letter is left to ICU; any other mismatch is final, so
            // "12-03" fails against "dd/MM".
            if (c == '.' || (shapeIsLetter(c) && shapeIsLetter(wanted))) return Step::Unsure;
            return Step::Fails;
        }
        ++at;
    }
    return Step::GoesOn;
}

// Moves the position past the digits only when it returns GoesOn; the other results end the walk,
// so where they leave it does not matter.
DatePatternShape::Step DatePatternShape::fieldStep(const Item& item, std::string_view text, size_t& at) const {
    shapeSkipSpaces(text, at);
    if (at >= text.size()) return Step::Fails;
    const char c = text[at];
    switch (item.kind) {
        // Names are not compared: a first character that could begin one is enough to leave the
        // text to ICU.
        case Kind::Name: return shapeIsDigit(c) || shapeIsPunctuation(c) ? Step::Fails : Step::Unsure;
        case Kind::Number:
        case Kind::MonthName: {
            // A sign or a month's name lands here, as does a field whose digits ICU shares out
            // with the next one.
            if (item.abutsField || !shapeIsDigit(c)) return Step::Unsure;
            size_t end = at;
            int64_t value = 0;
            // Only the first ten digits count: a longer number is left to ICU below.
            for (; end < text.size() && shapeIsDigit(text[end]); ++end)
                if (end - at < 10) value = value * 10 + (text[end] - '0');
            if (end - at > 9 || (end < text.size() && (text[end] == 'e' || text[end] == 'E'))) return Step::Unsure;
            // For "MMM" with English names, "13" fails here while "12" goes on. Without an upper
            // bound the lower one is not tested either.
            if (item.most >= 0 && (value < item.least || value > item.most)) return Step::Fails;
            at = end;
            return Step::GoesOn;
        }
        default: return Step::Unsure;
    }
}

}  // namespace platform
