// Compiling a date pattern into a converter. Parsing every cell through the
// system formatter is slow, so every pattern that a field parser can read
// gets one; the system formatter reads what remains.
#include <optional>
#include <string>
#include <string_view>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The date-pattern letters and the apostrophe: a skip text written without
// quotes may hold none of them.
constexpr std::string_view kBannedCharactersInParser = "GyYuUrQqMLwWdDFgEecahHkKmsSAzZOvVXx'";

// Endings of the trimmed pattern and their time tags, tried in this order.
struct TimeSuffix {
    std::string_view ending;
    int64_t tag;
};
constexpr TimeSuffix kTimeSuffixes[] = {
    {"k:m:s", 7},        {"H:m:s", 4},         {"HH:mm:ss", 4},      {"h:m:s a", 5},
    {"h:m a", 2},        {"H:m", 3},           {"HH:mm", 3},         {"H:m:s.S", 6},
    {"k:m:s.S", 6},      {"HH:mm:ss.SSS", 6},  {"kk:mm:ss.SSS", 6},  {"kk:mm:ssZ", 8},
    {"k:m:s.SZ", 8},     {"HHmmss", 9},        {"HH mm", 10},        {"H mm", 10},
    {"HH m", 10},        {"H m", 10},
};

std::string_view trimSpaces(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The number of `letter` at the start of s, at most limit + 1.
size_t countRun(std::string_view s, char letter, size_t limit) {
    size_t n = 0;
    while (n < s.size() && s[n] == letter && n <= limit) ++n;
    return n;
}

// What the rest of the date part behind its last field gives: no skip text
// (nullopt inside), a skip text, or no fast converter at all (nullopt outside).
using SkipText = std::optional<std::optional<std::string>>;

SkipText skipTextOf(std::string_view rest, bool hasTime) {
    std::optional<std::string> none;
    if (rest.empty()) return none;
    if (rest[0] == '\'') {
        size_t close = rest.find('\'', 1);
        if (close == std::string_view::npos) return std::nullopt;
        // Only spaces may stand between a quoted skip text and the time;
        // without a time nothing may follow it.
        std::string_view after = rest.substr(close + 1);
        if (hasTime ? !trimSpaces(after).empty() : !after.empty()) return std::nullopt;
        return std::optional<std::string>(std::string(rest.substr(1, close - 1)));
    }
    if (rest[0] == ' ') {
        if (!trimSpaces(rest).empty()) return std::nullopt;
        return none;
    }
    if (rest.find_first_of(kBannedCharactersInParser) != std::string_view::npos) return std::nullopt;
    return std::optional<std::string>(std::string(trimSpaces(rest)));
}

bool isSeparator(char c, bool allowUnderscore) {
    return c == ' ' || c == '-' || c == '/' || c == ':' || (allowUnderscore && c == '_');
}

KRDateStringToNumber::Ptr yearFirst(std::string_view d, std::string_view trimmed, int64_t tag, bool hasTime,
                                    double shift) {
    size_t ys = countRun(d, 'y', 4);
    if (ys > 4) return nullptr;
    size_t i = ys;
    char first = 0, second = 0;
    if (i >= d.size() || !(isSeparator(d[i], true) || d[i] == 'M')) return nullptr;
    if (d[i] != 'M') first = d[i++];
    size_t ms = countRun(d.substr(i), 'M', 2);
    if (ms == 0 || ms > 2) return nullptr;
    i += ms;
    if (i >= d.size() || !(isSeparator(d[i], true) || d[i] == 'd')) return nullptr;
    if (d[i] != 'd') second = d[i++];
    size_t ds = countRun(d.substr(i), 'd', 2);
    if (ds == 0) return nullptr;
    ds = ds > 2 ? 2 : ds;
    i += ds;
    SkipText skip = skipTextOf(d.substr(i), hasTime);
    if (!skip) return nullptr;
    if (first && second)
        return std::make_shared<KRDateStringToNumberYMD>(first, second, *skip, tag, shift);
    if (first || second) return nullptr;
    if (ys == 2 || ys == 4)
        return std::make_shared<KRDateStringToNumberYYYYYMMDDNoSep>(
            *skip, static_cast<int32_t>(ys), static_cast<int32_t>(ms), static_cast<int32_t>(ds),
            static_cast<int32_t>(tag), shift);
    VQMessageCenter::addMessage("Didn't parse " + std::string(d) + ", started with " + std::string(trimmed));
    return nullptr;
}

KRDateStringToNumber::Ptr dayFirst(std::string_view d, int64_t tag, bool hasTime, double shift) {
    if (d.substr(0, 8) == "ddMMyyyy" && trimSpaces(d.substr(8)).empty())
        return std::make_shared<KRDateStringToNumberDDMMYYYYYNoSep>(tag, shift);
    size_t ds = countRun(d, 'd', 2);
    if (ds > 2) return nullptr;
    size_t i = ds;
    if (i >= d.size() || !isSeparator(d[i], false)) return nullptr;
    char first = d[i++];
    size_t ms = countRun(d.substr(i), 'M', 2);
    if (ms == 0 || ms > 2) return nullptr;
    i += ms;
    if (i >= d.size() || !isSeparator(d[i], false)) return nullptr;
    char second = d[i++];
    if (i >= d.size()) return nullptr;
    size_t ys = countRun(d.substr(i), 'y', 4);
    if (ys > 4) return nullptr;
    i += ys;
    SkipText skip = skipTextOf(d.substr(i), hasTime);
    if (!skip) return nullptr;
    return std::make_shared<KRDateStringToNumberDMY>(first, second, *skip, tag, shift);
}

// The fast converter of a trimmed pattern, or none.
KRDateStringToNumber::Ptr fastConverter(std::string_view trimmed, double shift) {
    int64_t tag = 1;
    std::string_view d = trimmed;
    for (const TimeSuffix& s : kTimeSuffixes) {
        if (trimmed.size() >= s.ending.size() && trimmed.substr(trimmed.size() - s.ending.size()) == s.ending) {
            tag = s.tag;
            d = trimmed.substr(0, trimmed.size() - s.ending.size());
            break;
        }
    }
    bool hasTime = tag != 1;
    if (d.empty()) return nullptr;
    if (d[0] == 'y') return yearFirst(d, trimmed, tag, hasTime, shift);
    if (d[0] == 'd') return dayFirst(d, tag, hasTime, shift);
    return nullptr;
}

// Whole patterns that name a converter of their own (English only).
KRDateStringToNumber::Ptr wholePatternConverter(const std::string& pattern, double shift) {
    if (pattern == "d/MMM/yyyy:k:m:s z") return KRDateStringToNumberLog::createWithShift(shift);
    if (pattern == "yyyy:MMM:d") return std::make_shared<KRDateStringToNumberYMMMD>(':', true, ':', true, 1);
    if (pattern == "y" || pattern == "yy") return std::make_shared<KRDateStringToNumberYY>();
    if (pattern == "yyy" || pattern == "yyyy") return std::make_shared<KRDateStringToNumberYYYY>();
    if (pattern == "yyDDD") return std::make_shared<KRDateStringToNumberYYDDD>();
    return nullptr;
}

}  // namespace

KRDateStringToNumber::Ptr KRDateStringToNumber::createWithFormatStringLocalizationShift(const std::string& pattern,
                                                                                        int64_t localization,
                                                                                        double shift) {
    std::string formatterPattern = pattern;
    if (localization == 1) {
        if (Ptr whole = wholePatternConverter(pattern, shift)) return whole;
        std::string_view trimmed = trimSpaces(pattern);
        if (Ptr fast = fastConverter(trimmed, shift)) return fast;
        formatterPattern = std::string(trimmed);
    }
    if (formatterPattern.empty()) return std::make_shared<KRDateStringToNumberNaN>();
    return KRDateStringToNumberFallback::createForFormatterAppendShift(
        KRMakeDateFormatter(formatterPattern, localization), std::nullopt, shift);
}
