#pragma once
// The "Column Look" templates of the column preview: which template shows a
// choice of columns, and the making of the template documents that ship
// with the program (in "Contents/Resources/Column Look" of its resource
// folder). A template's first column is the row-number column; the shown
// columns go into the columns after it, in order.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class KRColumnLook {
public:
    static constexpr const char* kFolder = "Column Look";
    // Line templates take 1 to this many number columns.
    static constexpr size_t kMostLines = 7;

    enum class Kind { RowNumber, Number, Text, Other };
    struct Choice {
        // "Column Look/<name>.ambrl"; none when no template fits.
        std::optional<std::string> templateName;
        // The positions (in the given list) of the columns the template takes, in order.
        std::vector<size_t> columns;
    };
    // By the number and kind of the columns:
    //   the row-number column first: "Line n" for its n number columns
    //     (1 to 7; other kinds are skipped), else none;
    //   1 column: "Text" for text, "Histogram" otherwise;
    //   2 to 4 columns: "Bars 1" to "Bars 3" when the first is text,
    //     else "Scatter", "Scatter 3", "Scatter 4";
    //   none for no columns or 5 and more.
    static Choice choose(const std::vector<Kind>& kinds);

    // Every template's file name, without the folder.
    static std::vector<std::string> templateFileNames();
    // Writes every template document into the folder (made when missing);
    // false, with the reason, when one cannot be written.
    static bool writeTemplates(const std::string& folder, std::string* error);
};
