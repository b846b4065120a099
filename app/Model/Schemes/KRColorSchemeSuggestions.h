#pragma once
// Ways to fill a scheme from data instead of by hand: suggestions computed
// from the columns (or text lists) a scheme colours - logarithmic decades,
// negative/zero/positive, ranges of regular strides, each distinct value,
// each distinct text - and the number and date texts they use.
//
// A suggestion is a dictionary {"Title", "Entries", "Tool tip" (optional)};
// an entry is {"String": the text for the line's value, range or pattern,
// "Tag": the kind, "Title": the line's title}.
#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;

using KRSuggestionSource = std::variant<AmbrelColumn*, std::vector<std::string>>;

class KRColorSchemeSuggestions {
public:
    static std::vector<platform::PropertyList> suggestionsBasedOnColumns(const std::vector<KRSuggestionSource>& items);
    // The date pattern for a set of times (seconds since 1970): the fields
    // the times share decide what is shown. Time zone GMT.
    static std::string patternForTimes(const std::set<double>& times);
    static platform::DateFormatStyle MBformatterForNumbers(const std::set<double>& times);
    // "%g" whatever the locale.
    static std::string formatG(double value);
    // Significant digits, trailing zeros removed.
    static std::string significant(double value, int digits);
    // Sorted as users see lists: case and width ignored, digit runs by value, then literally.
    static void sortForUser(std::vector<std::string>& texts);
    // The distinct texts of a column in order of first appearance; none
    // when more than `limit` turn up.
    static std::optional<std::vector<std::string>> distinctTexts(AmbrelColumn& column, size_t limit);
    static platform::PropertyList entry(const std::string& text, int32_t tag, const std::string& title);
};
