#pragma once
// The pasteboard form of a map table's rows (keys and values): the rows as
// tab-separated text for other programs, and as two columns in the table's
// column copy form ("AmbrelData": "String", a text column of the keys, and
// "Value", a number column of the values), so that key and value columns
// copied from the data table paste in as rows. What a paste reads is
// outside input and is checked before anything changes.
#include <optional>
#include <string>
#include <vector>

class KRMapTablePasteboard {
public:
    using Texts = std::vector<std::string>;
    struct Columns {
        Texts keys;
        Texts values;
    };

    // Puts the text and the chosen columns on the general pasteboard.
    static void write(const std::string& text, const Texts& keys, const Texts& values, bool withKeys,
                      bool withValues);
    // The key and value columns on the general pasteboard. None: without
    // column data (a beep), with data that is not a list of columns
    // (silently), or without both columns (the alert `missingColumnsAlert` and a beep).
    static std::optional<Columns> read(const std::string& missingColumnsAlert);
};
