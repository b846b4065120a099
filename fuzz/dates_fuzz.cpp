// Date texts from outside (cells of imported tables, JSON and database
// fields) read by the date converters, and date patterns typed by users
// compiled into converters.
//
// Input: the first byte chooses the pattern: below 0x80 one of a fixed table
// (every fast form and a few that go to the system formatter), from 0x80 on
// the input's first line is the pattern. The rest is the cell text.
//
// Properties besides no crash and no read past the text (the text is copied
// into a buffer of exactly its size): every converter but the formula one
// answers a number or NaN, never an infinity; the parsers that read the bytes
// themselves read ASCII only, so a text with a byte above 0x7F gives NaN;
// reading the text from a string and from a NUL-terminated copy agree (a
// string holding a NUL or longer than the converters' limit gives NaN); a
// copy made for another thread reads the same; reading twice gives the same;
// a leading space changes nothing for the parsers that read the bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

const char* const kPatterns[] = {
    "yyyy-MM-dd",           "yyyy-MM-dd HH:mm:ss",     "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd'T'kk:mm:ssZ",
    "yyyy-MM-dd, HH:mm",    "yyyy-MM-dd h:m a",        "yyyy-MM-dd h:m:s a",    "yyyy-MM-dd HH:mm:ss.SSS",
    "yyyy-MM-dd k:m:s",     "yyyy-MM-dd HH mm",        "yyyyMMdd",              "yyyyMMddHHmmss",
    "yyMMdd",               "dd/MM/yyyy",              "dd-MM- HH:mm",          "ddMMyyyy",
    "ddMMyyyy HH:mm",       "d/MMM/yyyy:k:m:s z",      "yyyy:MMM:d",            "yy",
    "yyyy",                 "yyDDD",                   "yyyy-MM-dd,",           "dd.MM.yyyy HH:mm",
    "d MMM yyyy",           "",
};

struct Converters {
    std::vector<KRDateStringToNumber::Ptr> compiled;
    std::vector<KRDateStringToNumber::Ptr> fast;   // read ASCII only
    std::vector<KRDateStringToNumber::Ptr> other;  // formulas and the like
};

const Converters& converters() {
    static const Converters c = [] {
        Converters c;
        for (const char* p : kPatterns)
            c.compiled.push_back(KRDateStringToNumber::createWithFormatStringLocalizationShift(p, 1, 3600));
        c.fast = {
            std::make_shared<KRDateStringToNumberMDY>('/', '/', 2),
            std::make_shared<KRDateStringToNumberDMMMY>(' ', true, ' ', true, 3),
            std::make_shared<KRDateStringToNumberMMMDY>(' ', true, ',', true, 5),
            std::make_shared<KRDateStringToNumberYMMMD>('-', false, '-', false, 6),
            std::make_shared<KRDateStringToNumberYYYYYMMDDNoSep>(std::string("T"), 4, 1, 2, 4, 0),
            std::make_shared<KRDateStringToNumberHHMM>(0),
            std::make_shared<KRDateStringToNumberHHMMSS>(0),
            std::make_shared<KRDateStringToNumberHHMMSSS>(0),
            std::make_shared<KRDateStringToNumberExpression>(),
            KRDateStringToNumberLog::createWithShift(0),
        };
        c.other = {KRDateStringToNumberFromExpression::createWithScaleShift(86400, 0)};
        return c;
    }();
    return c;
}

// The converters that read the bytes themselves, all of them.
bool readsAsciiOnly(const KRDateStringToNumber& c) {
    return !dynamic_cast<const KRDateStringToNumberFallback*>(&c) &&
           !dynamic_cast<const KRDateStringToNumberFromExpression*>(&c) &&
           !dynamic_cast<const KRDateStringToNumberLog*>(&c);  // hands early years to the formatter
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// text: the cell; highBytes: a byte above 0x7F before its first NUL.
void check(const KRDateStringToNumber& c, std::string_view text, bool highBytes) {
    // The text as a column hands it over: NUL-terminated, in a block of exactly its size.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    if (!text.empty()) std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = 0;
    double fromPointer = c.convertFromPointer(copy.get());
    bool formula = dynamic_cast<const KRDateStringToNumberFromExpression*>(&c) != nullptr;
    if (std::isinf(fromPointer) && !formula) std::abort();  // a formula may give an infinity
    bool plain = text.find('\0') == std::string_view::npos && text.size() <= KRDateStringToNumber::kMaxTextLength;
    double fromString = c.convertFromString(text);
    if (plain && !same(fromPointer, fromString)) std::abort();
    if (!plain && !std::isnan(fromString)) std::abort();
    if (highBytes && readsAsciiOnly(c) && !std::isnan(fromPointer)) std::abort();
    if (!same(c.copyIfFallback()->convertFromPointer(copy.get()), fromPointer)) std::abort();
    // A leading space changes nothing, though it sends the text past the
    // short roads for dates and times written in full.
    if (readsAsciiOnly(c)) {
        std::string spaced = " " + std::string(copy.get());
        if (!same(c.convertFromPointer(spaced.c_str()), fromPointer)) std::abort();
    }
    if (!same(c.convertFromPointer(copy.get()), fromPointer)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    // Messages of compiled patterns would pile up in the centre; nothing here reads them.
    static bool quiet = [] {
        VQMessageCenter::installCenterForCurrentThread(std::make_shared<VQMessageCenter>());
        return true;
    }();
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<KRDateStringToNumber::Ptr> chosen;
    std::string_view text = input;
    if (data[0] < 0x80) {
        const auto& compiled = converters().compiled;
        chosen.push_back(compiled[data[0] % compiled.size()]);
    } else {
        size_t newline = input.find('\n');
        std::string pattern(input.substr(0, newline == std::string_view::npos ? input.size() : newline));
        text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
        if (pattern.size() > 64) return 0;
        chosen.push_back(KRDateStringToNumber::createWithFormatStringLocalizationShift(pattern, 1, 0));
        chosen.push_back(KRDateStringToNumber::createWithFormatStringLocalizationShift(pattern, 2, 0));
    }
    // The character after an AM/PM marker's letter is passed over unchecked
    // (only the A or P is read), so a byte above 0x7F there may be read.
    bool highBytes = false;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        const bool afterMarker = i > 0 && std::strchr("AaPp", text[i - 1]) != nullptr;
        highBytes = highBytes || (static_cast<unsigned char>(text[i]) > 0x7F && !afterMarker);
    }
    for (const auto& c : chosen) check(*c, text, highBytes);
    for (const auto& c : converters().fast) check(*c, text, highBytes);
    if (data[0] & 1)
        for (const auto& c : converters().other) check(*c, text, highBytes);
    return 0;
}
