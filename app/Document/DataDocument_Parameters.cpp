// Colour-scheme overrides from the command line: name;key#N=value;...
#include <cctype>

#include "app/Document/AmbrelDocument.h"
#include "platform/Text/AsciiCase.h"

namespace {
// Returns text.size() when only white space is left, so callers check the bound before they read.
// The cast is needed because isspace is undefined for negative char values.
size_t skipSpace(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

}  // namespace

// Applies each override to the scheme it names and returns the messages, one line for each
// problem. A bad record is skipped alone; the records after it still count.
std::string AmbrelDocument::overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides) {
    std::string printed;
    auto print = [&](const std::string& line) { printed += line; };
    for (const std::string& text : overrides) {
        size_t at = skipSpace(text, 0);
        if (at >= text.size() || text[at] == ';') continue;
        size_t semi = text.find(';', at);
        // Only leading space is dropped; a space before the semicolon stays part of the name.
        const std::string name = text.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
        std::optional<ColorSchemeLines> scheme =
            colorSchemeFinder_ ? colorSchemeFinder_(name) : colorSchemeLinesWithName(name);
        if (!scheme) {
            print("ambrl: Could not find the color scheme \"" + name + "\"\n");
            continue;
        }
        // A name alone changes nothing, but it has been looked up, so an unknown one is still
        // reported.
        if (semi == std::string::npos) continue;
        at = semi + 1;
        while (at < text.size()) {
            size_t end = text.find(';', at);
            if (end == at) end = std::string::npos;  // ";;": the rest of the text
            const std::string record = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            // The first # ends the key, so a value may hold more of them: "color#2=#FF0000" gives
            // key "color", index 2 and value "#FF0000".
            size_t hash = record.find('#');
            const std::string key = record.substr(skipSpace(record, 0), hash == std::string::npos ? 0 : hash - skipSpace(record, 0));
            size_t p = hash == std::string::npos ? record.size() : skipSpace(record, hash + 1);
            size_t digits = p;
            // A sign is let through so that "color#-1=red" is reported as out of bounds and not as
            // malformed.
            if (digits < record.size() && (record[digits] == '-' || record[digits] == '+')) ++digits;
            while (digits < record.size() && std::isdigit(static_cast<unsigned char>(record[digits]))) ++digits;
            // The last character must be a digit, which rules out a sign standing alone, as in
            // "color#-=red".
            const bool hasInteger = hash != std::string::npos && digits > p && std::isdigit(static_cast<unsigned char>(record[digits - 1]));
            if (!hasInteger) {
                print("ambrl: Each color scheme record needs to start with key#N. Could not find this at the start of \"" + record + "\".\n");
                continue;
            }
            if (digits >= record.size()) {
                print("ambrl: Each color scheme record needs to start with key#N=value. Could not find the value in \"" + record + "\".\n");
                continue;
            }
            if (record[digits] != '=') {
                print("ambrl: Each color scheme record needs to start with key#N=value. Could not find the = sign in \"" + record + "\".\n");
                continue;
            }
            // An overlong number is clamped by strtoll to the limits of long long rather than
            // wrapping round, so the range check below catches it. Indices run from 1 to
            // lineCount.
            const long long n = std::strtoll(record.c_str() + p, nullptr, 10);
            const std::string value = record.substr(digits + 1);
            if (n < 1 || n > scheme->lineCount) {
                print("ambrl: Index " + std::to_string(n) + " in color scheme \"" + name + "\" is out of bounds.\n");
                continue;
            }
            const std::string k = platform::asciiLowercase(key);
            if (k != "range" && k != "value" && k != "title" && k != "match" && k != "color") {
                print("ambrl: For color scheme \"" + name + "\", \"" + k + "\" is not a valid key.  Use range, value,title,match or color\n");
                continue;
            }
            // The value is set in the condition itself, for all five keys; a refusal is reported
            // only for a colour.
            if (!scheme->set(k, n, value) && k == "color")
                print("ambrl: For color scheme \"" + name + "\", color \"" + value + "\" is invalid\n");
        }
    }
    return printed;
}
