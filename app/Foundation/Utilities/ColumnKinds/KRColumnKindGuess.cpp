/*
 * Sorts a column of text cells into numbers, dates or text by parsing each sampled cell and taking
 * a vote. fromCells draws a sample through sampleOf, puts each cell through dateFormOf and
 * isPlainNumber, tallies the answers and compares the tallies with the required share. readsAs
 * then applies the same two readers to single cells, so the vote and the later check agree on what
 * a number or a date is. The parsers below share one pattern: a cursor p moves over the text as
 * digits reads runs, and a form is accepted only if its whole text is used up.
 */
#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cctype>

namespace {

using DateForm = KRColumnKindGuess::DateForm;

// Answers a view into the caller's characters, so the result lives no longer than they do. Only
// these four ASCII characters count as blank.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Compares with ASCII digits only, so the bytes of a UTF-8 character, which can be negative as
// char, are simply not digits and need no cast.
bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `p`; the count read (0 for none).
size_t digits(std::string_view s, size_t& p) {
    const size_t start = p;
    while (p < s.size() && digit(s[p])) ++p;
    return p - start;
}

// The value of a run of digits; a run too long for a date's field reads as
// more than any field holds.
int valueOf(std::string_view s) {
    int v = 0;
    for (char c : s) {
        // Tested before the multiplication so that v cannot overflow: at 100,000,000 the next step
        // gives at most 1,000,000,009, which fits a 32-bit int. Callers pass digits only; an empty
        // run gives 0, which is no valid day or month.
        if (v > 100'000'000) return 1'000'000'000;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool validDay(int y, int m, int d) {
    // February has 29 here and the return below takes the day back in common years: 29 February
    // passes for 2000 but not for 1900. The month is tested before it is used as an index.
    static constexpr std::array<int, 12> days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > days[size_t(m - 1)]) return false;
    return !(m == 2 && d == 29 && !leapYear(y));
}

// "12:30", "12:30:05", "12:30:05.250", then "Z" or an offset ("+02", "+02:00", "-0530").
bool timeOfDay(std::string_view s) {
    size_t p = 0;
    // The tests depend on their order: digits moves p past the hour, and the colon is stepped over
    // only once p is known to be inside the text.
    if (digits(s, p) != 2 || valueOf(s.substr(0, 2)) > 24 || p >= s.size() || s[p++] != ':') return false;
    size_t at = p;
    if (digits(s, p) != 2 || valueOf(s.substr(at, 2)) > 59) return false;
    if (p < s.size() && s[p] == ':') {
        at = ++p;
        // Seconds go to 60, not 59, so a leap second passes.
        if (digits(s, p) != 2 || valueOf(s.substr(at, 2)) > 60) return false;
        if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
            ++p;
            if (digits(s, p) == 0) return false;
        }
    }
    if (p == s.size()) return true;
    if (s[p] == 'Z' && p + 1 == s.size()) return true;
    if (s[p] != '+' && s[p] != '-') return false;
    ++p;
    if (digits(s, p) != 2) return false;
    if (p < s.size() && s[p] == ':') ++p;
    if (p == s.size()) return true;
    return digits(s, p) == 2 && p == s.size();
}

// "1958-03-29", "1958-3-29", "1958-03", "1958-03-29T12:00:00Z", "1958-03-29 12:00".
DateForm isoForm(std::string_view s) {
    size_t p = 0;
    if (digits(s, p) != 4 || p >= s.size() || s[p] != '-') return DateForm::None;
    const int y = valueOf(s.substr(0, 4));
    size_t at = ++p;
    const size_t mn = digits(s, p);
    if (mn < 1 || mn > 2) return DateForm::None;
    const int m = valueOf(s.substr(at, mn));
    // A year and month alone need a two-digit month: "1958-03" is accepted, "1958-3" is not. The
    // month's range is tested here because validDay, which tests it for full dates, is not
    // reached.
    if (p == s.size()) return mn == 2 && m >= 1 && m <= 12 ? DateForm::ISOYearMonth : DateForm::None;
    if (s[p] != '-') return DateForm::None;
    at = ++p;
    const size_t dn = digits(s, p);
    if (dn < 1 || dn > 2 || !validDay(y, m, valueOf(s.substr(at, dn)))) return DateForm::None;
    if (p == s.size()) return DateForm::ISODate;
    // With nothing after the "T" the rest is an empty view, which timeOfDay rejects, so
    // "1958-03-29T" is no date.
    if ((s[p] == 'T' || s[p] == ' ') && timeOfDay(s.substr(p + 1))) return DateForm::ISODateTime;
    return DateForm::None;
}

// "1/1/85", "19.03.1958", "03-29-1958", "1958/03/29": one separator twice;
// day and month valid in one of the two orders.
DateForm numericForm(std::string_view s) {
    size_t p = 0;
    const size_t an = digits(s, p);
    if (an == 0 || p >= s.size()) return DateForm::None;
    const char sep = s[p];
    if (sep != '/' && sep != '.' && sep != '-') return DateForm::None;
    const int a = valueOf(s.substr(0, an));
    size_t at = ++p;
    const size_t bn = digits(s, p);
    if (bn < 1 || bn > 2 || p >= s.size() || s[p] != sep) return DateForm::None;
    const int b = valueOf(s.substr(at, bn));
    at = ++p;
    const size_t cn = digits(s, p);
    if (p != s.size()) return DateForm::None;
    const int c = valueOf(s.substr(at, cn));
    // A leading four-digit year is taken as year, month, day. With dashes that order belongs to
    // isoForm, so here it falls through to None. An empty last field has the value 0 and fails in
    // validDay.
    if (an == 4 && cn <= 2 && sep != '-') return validDay(a, b, c) ? DateForm::NumericDate : DateForm::None;
    if (an > 2 || (cn != 2 && cn != 4)) return DateForm::None;
    // The year serves only to validate the day. A two-digit year is checked as 2000, a leap year,
    // so "29/2/85" passes, while "29/2/1985" fails in both orders.
    const int year = cn == 4 ? c : 2000;
    // "13/1/85" is valid only with the day first and "1/13/85" only with the month first, yet both
    // give NumericDate: the form does not tell which order a column uses.
    return validDay(year, a, b) || validDay(year, b, a) ? DateForm::NumericDate : DateForm::None;
}

// Answers 1 to 12, or 0 for no month. A name must be complete or exactly its first three letters,
// in any case; "sept" is the one exception and "janu" is refused.
int monthNamed(std::string_view word) {
    static constexpr std::array<std::string_view, 12> names = {"january", "february", "march",     "april",
                                                               "may",     "june",     "july",      "august",
                                                               "september", "october", "november", "december"};
    if (word.size() < 3) return 0;
    std::string lower;
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char c : word) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "sept") lower = "sep";
    for (size_t i = 0; i < names.size(); ++i)
        if (lower.size() == 3 ? names[i].substr(0, 3) == lower : names[i] == lower) return int(i + 1);
    return 0;
}

// "19-Sep-03", "19 Sep 2003", "1-January-1990".
DateForm dayMonthNameForm(std::string_view s) {
    size_t p = 0;
    const size_t dn = digits(s, p);
    if (dn < 1 || dn > 2 || p >= s.size() || (s[p] != '-' && s[p] != ' ')) return DateForm::None;
    const char sep = s[p];
    const int d = valueOf(s.substr(0, dn));
    const size_t at = ++p;
    while (p < s.size() && std::isalpha(static_cast<unsigned char>(s[p]))) ++p;
    const int m = monthNamed(s.substr(at, p - at));
    // The second separator must repeat the first, so "19-Sep 03" is refused.
    if (m == 0 || p >= s.size() || s[p] != sep) return DateForm::None;
    const size_t yat = ++p;
    const size_t yn = digits(s, p);
    if (p != s.size() || (yn != 2 && yn != 4)) return DateForm::None;
    const int y = yn == 4 ? valueOf(s.substr(yat)) : 2000;
    return validDay(y, m, d) ? DateForm::DayMonthNameYear : DateForm::None;
}

bool compactDate(std::string_view s) {
    if (s.size() != 8 || !std::all_of(s.begin(), s.end(), digit)) return false;
    const int y = valueOf(s.substr(0, 4));
    // The year range and the calendar check keep most ordinary eight-digit numbers out: "12345678"
    // would need month 56.
    return y >= 1000 && y <= 2999 && validDay(y, valueOf(s.substr(4, 2)), valueOf(s.substr(6, 2)));
}

// An amount: a currency sign before the number ("$1,234.50", "-$5", "€ 12"),
// or an accounting negative in parentheses ("(5)"); the number columns read
// both. Answers the number's text, or the cell as it was.
std::string_view withoutAmountSigns(std::string_view s) {
    static constexpr std::string_view signs[] = {"$", "\xC2\xA3", "\xC2\xA5", "\xE2\x82\xAC", "\xE2\x82\xA1", "\xE2\x82\xA3"};
    // The parentheses go and no minus replaces them, so "(5)" becomes "5". The result is good for
    // testing the shape of a number, not for its value.
    if (s.size() > 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
    // A minus is stepped over only before a dollar sign; with the other signs the currency must
    // come first. The signs differ in byte length, so each is compared over its own size.
    const size_t at = s.substr(0, 2) == "-$" ? 1 : 0;
    for (std::string_view sign : signs)
        if (s.substr(at, sign.size()) == sign) {
            // "-$5" is read as -5: the number after the sign, whose minus is kept by the column.
            return trimmed(s.substr(at + sign.size()));
        }
    return s;
}

// Thousands groups of points before a decimal comma ("1.234,5",
// "12.345.678"), the other way of writing "1,234.5"; a single group without
// a comma ("1.234") is the decimal number.
bool pointGroupedNumber(std::string_view s) {
    size_t p = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    const size_t lead = digits(s, p);
    if (lead < 1 || lead > 3) return false;
    int groups = 0;
    // A group is a point and exactly three digits: the look at the fourth character refuses
    // "1.2345". For "1.234,5" one group is read, then the comma and its digit reach the end.
    while (p + 3 < s.size() && s[p] == '.' && digit(s[p + 1]) && digit(s[p + 2]) && digit(s[p + 3]) &&
           (p + 4 == s.size() || !digit(s[p + 4]))) {
        p += 4;
        ++groups;
    }
    if (groups == 0) return false;
    bool comma = false;
    if (p < s.size() && s[p] == ',') {
        ++p;
        comma = digits(s, p) > 0;
        if (!comma) return false;
    }
    return p == s.size() && (comma || groups > 1);
}

}  // namespace

bool KRColumnKindGuess::isMissingMarker(std::string_view cell) {
    static constexpr std::array<std::string_view, 8> markers = {"na", "nan", "n/a", "null", ".", "-", "#n/a", "--"};
    const std::string_view t = trimmed(cell);
    if (t.empty()) return true;
    // The longest markers have four characters, so longer cells are turned away before a
    // lower-case copy is built. A longer marker in the list would need a higher limit.
    if (t.size() > 4) return false;
    std::string lower;
    for (char c : t) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return std::find(markers.begin(), markers.end(), lower) != markers.end();
}

bool KRColumnKindGuess::isPlainNumber(std::string_view cell) {
    const std::string_view s = withoutAmountSigns(trimmed(cell));
    if (pointGroupedNumber(s)) return true;
    size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while a lone sign or
    // point is not.
    size_t mantissa = digits(s, p);
    // Thousands groups: one to three digits, then groups of exactly three.
    if (mantissa >= 1 && mantissa <= 3 && p < s.size() && s[p] == ',') {
        while (p + 4 <= s.size() && s[p] == ',' && digit(s[p + 1]) && digit(s[p + 2]) && digit(s[p + 3]) &&
               (p + 4 == s.size() || !digit(s[p + 4]))) {
            p += 4;
            mantissa += 3;
        }
        // A comma that starts no full group makes the cell no number: "1,5" and "1,23" end here.
        if (p < s.size() && s[p] == ',') return false;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        mantissa += digits(s, p);
    }
    if (mantissa == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        if (digits(s, p) == 0) return false;
    }
    return p == s.size();
}

KRColumnKindGuess::DateForm KRColumnKindGuess::dateFormOf(std::string_view cell) {
    const std::string_view s = trimmed(cell);
    if (s.empty()) return DateForm::None;
    // The four readers accept separate shapes, so no cell fits two of them and their order does
    // not change the answer. They expect trimmed text, which is why the trimming is done above.
    if (compactDate(s)) return DateForm::CompactYMD;
    if (const DateForm iso = isoForm(s); iso != DateForm::None) return iso;
    if (const DateForm numeric = numericForm(s); numeric != DateForm::None) return numeric;
    return dayMonthNameForm(s);
}

std::vector<std::string_view> KRColumnKindGuess::sampleOf(int64_t count,
                                                         const std::function<std::string_view(int64_t)>& cellAt) {
    const int64_t wanted = int64_t(kSampleCells);
    std::vector<std::string_view> sample;
    sample.reserve(kSampleCells);
    if (count > kCountedSampleRows) {
        // A long column is not read twice: each cell of the sample is the
        // first present one at or past its even step over the rows.
        int64_t next = 0;
        // For 200,000 rows the steps start at 0, 2,000, 4,000 and so on. If rows 0 to 4,999 are
        // missing, the first pick is row 5,000 and next becomes 5,001, which keeps later steps
        // from picking a row twice. The sample can be short when present cells run out.
        for (int64_t k = 0; k < wanted && next < count; ++k) {
            int64_t r = std::max(next, k * count / wanted);
            while (r < count && isMissingMarker(cellAt(r))) ++r;
            if (r >= count) break;
            sample.push_back(cellAt(r));
            next = r + 1;
        }
        return sample;
    }
    int64_t present = 0;
    for (int64_t i = 0; i < count; ++i)
        if (!isMissingMarker(cellAt(i))) ++present;
    // Counts present cells passed so far. With 250 present and 100 wanted, those at positions 0,
    // 3, 5 and 8 are the first taken; with 100 or fewer, each is taken.
    int64_t seen = 0;
    for (int64_t i = 0; i < count && int64_t(sample.size()) < wanted; ++i) {
        const std::string_view cell = cellAt(i);
        if (isMissingMarker(cell)) continue;
        // The k-th cell of the sample is the first present cell at or past k * present / wanted.
        if (seen++ * wanted >= int64_t(sample.size()) * present) sample.push_back(cell);
    }
    return sample;
}

std::vector<std::string_view> KRColumnKindGuess::sampleOf(const std::vector<std::string_view>& cells) {
    return sampleOf(int64_t(cells.size()), [&cells](int64_t i) { return cells[size_t(i)]; });
}

KRColumnKindGuess::Guess KRColumnKindGuess::fromCells(const std::vector<std::string_view>& cells) {
    Guess g;
    int64_t numbers = 0, compact = 0;
    // One tally for each DateForm, indexed by the enumerator's value with None at 0, so the size
    // must follow the enum.
    std::array<int64_t, 7> forms{};
    for (std::string_view cell : sampleOf(cells)) {
        ++g.looked;
        const DateForm form = dateFormOf(cell);
        if (form == DateForm::CompactYMD) ++compact;
        // An eight-digit date also reads as a number and is tallied there, not in forms. So 99
        // such dates and one "5" make a number column with nothing against it.
        if (isPlainNumber(cell)) ++numbers;
        else ++forms[size_t(form)];
    }
    // With no present cell the defaults stand: a number column with looked at 0, by which a caller
    // can tell it from a real vote.
    if (g.looked == 0) return g;
    if (numbers == g.looked && compact == g.looked) {
        g.kind = Kind::Date;
        g.dateForm = DateForm::CompactYMD;
        return g;
    }
    // Integer arithmetic without rounding: 18 of 20 holds, 17 does not, and below ten cells all
    // must agree.
    const auto holds = [&](int64_t count) { return count * 100 >= g.looked * kShareForAKind; };
    if (holds(numbers)) {
        g.against = g.looked - numbers;
        return g;
    }
    // Starts past None, so unreadable cells cannot win. Forms are not pooled: half ISO dates and
    // half numeric dates make a text column.
    const auto best = std::max_element(forms.begin() + 1, forms.end());
    if (holds(*best)) {
        g.kind = Kind::Date;
        g.dateForm = DateForm(best - forms.begin());
        g.against = g.looked - *best;
        return g;
    }
    g.kind = Kind::Text;
    return g;
}

KRColumnKindGuess::Guess KRColumnKindGuess::fromCells(const std::vector<std::string>& cells) {
    // The views borrow the strings for this call only; the Guess keeps none of them.
    return fromCells(std::vector<std::string_view>(cells.begin(), cells.end()));
}

bool KRColumnKindGuess::readsAs(const Guess& guess, std::string_view cell) {
    if (guess.kind == Kind::Text || isMissingMarker(cell)) return true;
    if (guess.kind == Kind::Number) return isPlainNumber(cell);
    // The form must be the very one guessed: "1958-03" does not read in a column of full ISO
    // dates.
    return dateFormOf(cell) == guess.dateForm;
}

const char* KRColumnKindGuess::nameOf(Kind kind) {
    switch (kind) {
        case Kind::Number: return "number";
        case Kind::Date: return "date";
        case Kind::Text: return "text";
    }
    // Reached only for a value outside the enumerators.
    return "text";
}
