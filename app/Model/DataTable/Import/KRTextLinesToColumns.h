#pragma once
// Turns text lines (a paste, a text file, a block of streamed commands) into
// text columns: comment lines ("#...") are dropped, the separator is found
// (tab, "|", ";", "," or blanks), a first line without numbers gives the
// titles, and every line is split into values, where a double-quoted value
// may hold separators, doubled quotes and line breaks. Keeps no state; runs
// on any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class VQProgress;

class KRTextLinesToColumns {
public:
    enum class Mode { Tab, Bar, Semicolon, Comma, Blanks };

    struct Column {
        std::optional<std::string> name;
        std::vector<std::string> strings;  // one per row up to its last value
        // The column's copy form: "Strings" and "Properties" of a text column.
        platform::PropertyList copyDictionary() const;
    };

    // An empty list when there is no data line at all; none (after the alert
    // beep) when the text holds titles and no data. With more than 1,000
    // lines, converted lines are emptied in `lines` as the columns grow.
    static std::optional<std::vector<Column>> convertLinesToColumns(std::vector<std::string>& lines,
                                                                    VQProgress* progress = nullptr);
    // The separator the whole text is split at.
    static Mode separatorMode(const std::vector<std::string>& lines, size_t first, size_t last);

    // A number or a constant formula ("2*pi"), or a number in a common
    // written form: "$1,234.50", "€ 12", "+1,000", "12,".
    static bool understandThisStringAsNumber(std::string_view text);
    // A plain number ("1e5", "1,234.5"), without formulas or currency signs.
    static bool understandThisStringAsNumberWithoutExpression(std::string_view text);
};
