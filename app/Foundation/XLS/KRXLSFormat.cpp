/*
 * Turns a cell's number or date into display text and resolves its font and colours through the
 * owning document. Both text methods choose by the number format id: up to 49 gives the program's
 * own text, and from 50 the workbook's custom format string, decoded to UTF-8, drives a platform
 * formatter. When that formatter yields nothing, the program's own text is used again.
 */
#include "app/Foundation/XLS/KRXLSFormat.h"


#include "app/Foundation/XLS/KRXLSDocument.h"
#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/Formatters/PlatformNumberPattern.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// A workbook's date format as a Unicode date pattern: month and minute
// letters swap case (the workbook writes "m" for both, months in upper
// case in the pattern), and the workbook's escapes and AM/PM marker become
// the pattern's.
std::string datePattern(const std::string& format) {
    std::string k = format;
    // The placeholder is needed because two direct passes would undo each other: once m had become
    // M, the next pass would turn every M into m. With it "dd.mm.yyyy" becomes "dd.MM.yyyy".
    for (char& ch : k) ch = ch == 'm' ? '{' : ch;
    for (char& ch : k) ch = ch == 'M' ? 'm' : ch;
    for (char& ch : k) ch = ch == '{' ? 'M' : ch;
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        for (size_t at = k.find(from); at != std::string::npos; at = k.find(from, at + to.size()))
            k.replace(at, from.size(), to);
    };
    // In a Unicode pattern D is the day of the year and S a fraction of a second, so both go to
    // lower case.
    for (char& ch : k) ch = ch == 'D' ? 'd' : ch == 'S' ? 's' : ch;
    replaceAll("\\ ", " ");
    replaceAll("\\.", ".");
    replaceAll("AM/PM", "a");
    return k;
}

}  // namespace

KRXLSFont* KRXLSFormat::font() const { return document_.fontFor(document_.bookHandle().font(format_.font)); }

VQColor KRXLSFormat::foregroundColor(bool defaultIsWhite) const {
    return KRXLSDocument::colorFromDefaultIsWhite(format_.patternForeground, defaultIsWhite);
}

VQColor KRXLSFormat::backgroundColor(bool defaultIsWhite) const {
    return KRXLSDocument::colorFromDefaultIsWhite(format_.patternBackground, defaultIsWhite);
}

std::string KRXLSFormat::formatDoubleNumber(double value) const {
    const std::string* custom = document_.bookHandle().customNumberFormat(format_.numFormat);
    if (format_.numFormat < 50 || !custom) return VQNumberFormatter::convert(value);
    const std::string k = KRXLSDecodeText(*custom).value_or("can't be converted");
    // "General" is a keyword and not a digit pattern, so it is caught before the pattern
    // formatter, in whatever case it is written.
    if (platform::asciiLowercase(k) == "general") return VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(value);
    platform::PlatformNumberPatternFormatter formatter(platform::NumberPatternStyle{k});
    return formatter.stringFromNumber(value).value_or(VQNumberFormatter::convert(value));
}

std::string KRXLSFormat::formatDate(double secondsSince1970) const {
    if (format_.numFormat <= 49) return VQNumberFormatter::convertFromDate(secondsSince1970);
    const std::string* custom = document_.bookHandle().customNumberFormat(format_.numFormat);
    if (!custom) return VQNumberFormatter::convert(secondsSince1970);
    const std::string pattern = datePattern(KRXLSDecodeText(*custom).value_or("can't be converted"));
    // The fixed locale keeps month and day names independent of the user's settings.
    platform::PlatformDateFormatter formatter(platform::DateFormatStyle{pattern, "en_US_POSIX", 0});
    return formatter.stringFromDate(secondsSince1970).value_or(VQNumberFormatter::convertFromDate(secondsSince1970));
}

std::string KRXLSFont::name() const {
    // An empty and an undecodable name both become "Calibri", for which fontWithNameSize has
    // substitutes.
    if (font_.name.empty()) return "Calibri";
    return KRXLSDecodeText(font_.name).value_or("Calibri");
}

VQColor KRXLSFont::color() const { return KRXLSDocument::colorFromDefaultIsWhite(font_.color, false); }
