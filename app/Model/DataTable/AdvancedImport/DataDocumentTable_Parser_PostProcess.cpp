/*
 * Applies one conversion to the text of a field and answers the result as a view. Number,
 * hexadecimal, name and map steps work on the characters alone, while unit, scale, degree and time
 * steps compute a double and print it through answerNumber. Most answers point into a string owned
 * by the step, but a scale of 1 hands back the caller's own text, which must then stay alive. The
 * create functions fix the settings beforehand, so applyTo changes only the working texts.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"

#include <cmath>
#include <cstdint>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Utilities/VQUTF8String.h"

namespace {

// Takes any char, also the negative ones from UTF-8 bytes where char is signed, for which
// std::isdigit would be undefined.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Steps over whole UTF-8 characters until a byte that `stop` accepts.
template <class Stop>
size_t stepUntil(std::string_view s, size_t p, Stop stop) {
    while (p < s.size() && !stop(s[p])) p = size_t(ImportText::stepCharacters(s, int64_t(p), 1));
    return p;
}

// Built on first use and then shared by the unit steps, so the unit table is read once. If a name
// occurred twice, emplace would keep its first value.
const VQArgumentMap& unitArguments() {
    static const VQArgumentMap map = [] {
        VQArgumentMap m;
        for (const auto& [name, value] : KRDataColumnSpecified::unitsTable()) m.emplace(name, VQExprValue(value));
        return m;
    }();
    return map;
}

// Number from an expression over the unit table; NaN when there is none.
double unitValue(std::string_view text) {
    VQExprValue v = VQExpression::evaluateNumberFromStringWithArguments(std::string(text), unitArguments());
    return v.isNumber() ? v.doubleValue() : std::nan("");
}

}  // namespace

std::shared_ptr<DataDocumentTable_PostProcess_Number> DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(
    bool flag) {
    auto step = std::make_shared<DataDocumentTable_PostProcess_Number>();
    step->decimalIsPeriod = flag;
    return step;
}

// Skips to the first sign, digit or decimal mark, then copies the number without its group marks.
// With a period as decimal mark "USD -1,234.50 net" gives "-1234.50". The decimal mark is copied
// as it stands, so with a comma "1.234,5" gives "1234,5".
std::string_view DataDocumentTable_PostProcess_Number::applyTo(std::string_view s) {
    const char mark = decimalIsPeriod ? '.' : ',';
    const char group = decimalIsPeriod ? ',' : '.';
    workString.clear();
    auto startsNumber = [&](char c) { return c == '+' || c == '-' || isDigit(c) || c == mark; };
    size_t p = stepUntil(s, 0, startsNumber);
    if (p >= s.size()) return workString;
    if (s[p] == '+' || s[p] == '-') {
        workString += s[p];
        // Text between the sign and the number is passed over, so "- 5" gives "-5". A sign with
        // nothing after it gives an empty answer.
        p = stepUntil(s, p + 1, startsNumber);
        if (p >= s.size()) return workString.clear(), workString;
    }
    bool seenMark = false;
    for (; p < s.size(); ++p) {
        char c = s[p];
        if (isDigit(c)) workString += c;
        else if (c == mark) {
            // A second decimal mark makes the text no number: "1.2.3" gives an empty answer and
            // not "1.2".
            if (seenMark) return workString.clear(), workString;
            seenMark = true;
            workString += c;
        } else if (c != group) break;
    }
    // The exponent is taken only when digits follow it. "5e3" stays whole, while "5eggs" gives
    // "5".
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        size_t digits = q;
        while (digits < s.size() && isDigit(s[digits])) ++digits;
        if (digits > q) workString.append(s.substr(p, digits - p));
    }
    return workString;
}

// The sign is kept apart from the value, so the digits can use all 64 bits. "-0x1F" gives "-31".
std::string_view DataDocumentTable_PostProcess_ConvertFromHex::applyTo(std::string_view s) {
    workString.clear();
    size_t p = size_t(ImportText::skipSpaces(s, 0));
    bool negative = p < s.size() && s[p] == '-';
    if (negative) ++p;
    if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) p += 2;
    uint64_t value = 0;
    size_t digits = 0;
    for (; p < s.size(); ++p, ++digits) {
        char c = s[p];
        int d = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) break;
        // More digits than 64 bits hold make no number rather than a wrapped one.
        if (value > (UINT64_MAX >> 4)) return workString;
        // The test above has made sure that the top four bits are free, so one more digit fits.
        // Leading zeros do not use up any of that room.
        value = value * 16 + uint64_t(d);
    }
    // At least one digit is needed and only spaces may follow, so "0x" and "12G" both give an
    // empty answer.
    if (digits == 0 || size_t(ImportText::skipSpaces(s, int64_t(p))) != s.size()) return workString;
    if (negative) workString += '-';
    workString += std::to_string(value);
    return workString;
}

std::shared_ptr<DataDocumentTable_PostProcess_Name> DataDocumentTable_PostProcess_Name::create() {
    return std::make_shared<DataDocumentTable_PostProcess_Name>();
}

std::string_view DataDocumentTable_PostProcess_Name::applyTo(std::string_view s) {
    // The buffer is made at the first call and filled anew in each later one.
    if (!unquoted) unquoted = VQUTF8String::createWithCapacity(100);
    unquoted->replaceContentWith(s.data(), int64_t(s.size()));
    unquoted->removeQuotes();
    workString.assign(unquoted->view());
    size_t comma = workString.find(',');
    if (comma == std::string::npos) return workString;
    // The parts are views into workString, so the turned name has to be built in a second string;
    // writing it into workString would overwrite its own source. Only the first comma divides: "A,
    // B, C" becomes "B, C A".
    std::string_view all = workString;
    additionalWork.assign(ImportText::trimSpaces(all.substr(comma + 1)));
    additionalWork += ' ';
    additionalWork.append(ImportText::trimSpaces(all.substr(0, comma)));
    return additionalWork;
}

std::shared_ptr<DataDocumentTable_PostProcess_Map> DataDocumentTable_PostProcess_Map::createWithMatchValuesFallBack(
    const std::vector<std::string>& match, const std::vector<std::string>& values, const std::string* fallBack) {
    auto step = std::make_shared<DataDocumentTable_PostProcess_Map>();
    for (size_t i = 0; i < std::min(match.size(), values.size()); ++i) {
        // An empty match text would be found in every field and hide the pairs after it. Skipping
        // the pair in both lists keeps their indexes in step. Entries beyond the shorter list are
        // dropped as well.
        if (match[i].empty()) continue;
        step->matchList.push_back(match[i]);
        step->valuesList.push_back(values[i]);
    }
    if (fallBack) step->fallBackString = *fallBack;
    return step;
}

// The order of the pairs decides, since the test is for a part of the text: with "1" listed before
// "10", a field "10" gets the value of "1". Without a match and without a fallback the answer is
// empty.
std::string_view DataDocumentTable_PostProcess_Map::applyTo(std::string_view s) {
    for (size_t i = 0; i < matchList.size(); ++i)
        if (s.find(matchList[i]) != std::string_view::npos) return valuesList[i];
    return fallBackString;
}

DataDocumentTable_PostProcess_Formatted::DataDocumentTable_PostProcess_Formatted()
    : formatter(VQNumberFormatter::createWithSignificantDigits(15)) {}

std::string_view DataDocumentTable_PostProcess_Formatted::answerNumber(double x) {
    // Kept in the member so that the answered view outlives this call.
    workString = formatter->convertNumber(x);
    return workString;
}

std::shared_ptr<DataDocumentTable_PostProcess_Unit> DataDocumentTable_PostProcess_Unit::createWithScale(
    const std::string& unit) {
    auto step = std::make_shared<DataDocumentTable_PostProcess_Unit>();
    double v = unitValue(unit);
    // Holds the inverse of the unit, so that applyTo only multiplies. If the table has km as 1000
    // and m as 1, the target "km" gives 0.001 and a field worth 2500 becomes 2.5. A text without a
    // value and a value of 0 both fail the test and leave the scale at 1.
    if (std::isfinite(1.0 / v)) step->scaleBy = 1.0 / v;
    return step;
}

std::string_view DataDocumentTable_PostProcess_Unit::applyTo(std::string_view s) {
    double v = unitValue(s);
    if (std::isnan(v)) return workString.clear(), workString;
    return answerNumber(v * scaleBy);
}

std::shared_ptr<DataDocumentTable_PostProcess_ScaleBy> DataDocumentTable_PostProcess_ScaleBy::createWithScale(
    double scale) {
    auto step = std::make_shared<DataDocumentTable_PostProcess_ScaleBy>();
    step->scaleBy = scale;
    return step;
}

std::string_view DataDocumentTable_PostProcess_ScaleBy::applyTo(std::string_view s) {
    // A scale of 1 passes the text through unread, even when it holds no number.
    if (scaleBy == 1) return s;
    int64_t used = 0;
    std::string_view rest = s.substr(size_t(ImportText::skipSpaces(s, 0)));
    double v = ImportText::leadingNumber(rest, &used);
    if (used == 0) return workString.clear(), workString;
    return answerNumber(v * scaleBy);
}

std::shared_ptr<DataDocumentTable_PostProcess_Degrees> DataDocumentTable_PostProcess_Degrees::create() {
    return std::make_shared<DataDocumentTable_PostProcess_Degrees>();
}

// Needs one of the capital letters E, N, S or W first. "S33 30" is 33 + 30 / 60 and gives -33.5.
// The sign is put on the sum, so the minutes lead away from zero too. A missing number counts as
// 0, and text after the minutes is ignored.
std::string_view DataDocumentTable_PostProcess_Degrees::applyTo(std::string_view s) {
    size_t p = size_t(ImportText::skipSpaces(s, 0));
    if (p >= s.size() || (s[p] != 'E' && s[p] != 'N' && s[p] != 'S' && s[p] != 'W')) return workString.clear(), workString;
    const bool negative = s[p] == 'S' || s[p] == 'W';
    int64_t used = 0;
    std::string_view rest = s.substr(p + 1);
    double degrees = ImportText::leadingNumber(rest, &used);
    if (used == 0) degrees = 0;
    rest = rest.substr(size_t(used));
    rest = rest.substr(size_t(ImportText::skipSpaces(rest, 0)));
    double minutes = ImportText::leadingNumber(rest, &used);
    if (used == 0) minutes = 0;
    double value = degrees + minutes / 60;
    return answerNumber(negative ? -value : value);
}

std::shared_ptr<DataDocumentTable_PostProcess_Time> DataDocumentTable_PostProcess_Time::create() {
    return std::make_shared<DataDocumentTable_PostProcess_Time>();
}

std::string_view DataDocumentTable_PostProcess_Time::applyTo(std::string_view s) {
    // Takes a number off the front of rest, which leaves rest at the character after it. With no
    // number there rest stays and the value is 0, so ":30" gives 30.
    auto readNumber = [](std::string_view& rest) {
        int64_t used = 0;
        double v = ImportText::leadingNumber(rest, &used);
        rest = rest.substr(size_t(used));
        return used == 0 ? 0.0 : v;
    };
    std::string_view rest = s.substr(size_t(ImportText::skipSpaces(s, 0)));
    double first = readNumber(rest);
    if (rest.empty() || rest[0] != ':') return workString.clear(), workString;
    rest.remove_prefix(1);
    double second = readNumber(rest);
    // Only a second colon shows that the first number was hours. "1:02:03" gives 3600 + 120 + 3 =
    // 3723, while "2:30" gives 2 * 60 + 30 = 150.
    if (!rest.empty() && rest[0] == ':') {
        rest.remove_prefix(1);
        return answerNumber(first * 3600 + second * 60 + readNumber(rest));
    }
    return answerNumber(first * 60 + second);
}
