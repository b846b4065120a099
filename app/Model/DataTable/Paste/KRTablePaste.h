#pragma once
// The table's paste: the pasteboard's types looked for in the order column
// copies ("AmbrelData"), column arrays ("QXDataColumns", read only), tabular
// text, plain text (a JSON array of records, a nested list in braces, or text
// lines), and what they become: new columns, the selected columns
// overwritten, or the selected rows overwritten. Also the overwrite of the
// selection with ready column descriptions (Paste Special and the other
// sheets end there) and the streamed language's text import.
//
// What a pasteboard holds is outside input: a payload that cannot be read
// leaves the table whole, with a beep or a message where the user should
// know. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/KRColumnDescription.h"
#include "app/Model/DataTable/KRPastedColumns.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class DataDocumentTable;
namespace platform {
class Pasteboard;
}

class KRTablePaste {
public:
    using IndexSet = std::vector<int64_t>;
    static constexpr const char* kColumnArraysType = KRPastedColumns::kPasteboardType;
    // A single pasted line longer than this is read as one comma-separated record.
    static constexpr size_t kLongestSingleLine = 4000;

    explicit KRTablePaste(DataDocumentTable& table) : table_(table) {}

    // The general pasteboard; nothing for a read-only document. True when
    // the table changed.
    bool paste();
    bool pasteFrom(platform::Pasteboard& board);
    // Opens the table's Paste Special sheet; refused for a read-only
    // document and (with "A column is locked") for a locked target.
    bool pasteSpecial();
    // Text lines of the streamed command language over the selected rows,
    // or as new or overwritten columns (one undo stream, no action name).
    void importString(const std::string& text);

    // Ready descriptions over the selected rows, else over the selected (or,
    // with no rows shown, the shown and editable) columns, else as new columns.
    void overwriteSelectionWithStringContent(const std::vector<KRColumnDescription>& list, bool overwriteNames,
                                             bool overwriteTypes);

    // {"Name", "Type", "Strings"} records as copy dictionaries: "Properties"
    // {"Name", "Type": "Ascii" for "Number", else "String"} and "Strings".
    static std::vector<platform::PropertyList> convertColumnsAndHeadersToColumnForm(
        const std::vector<platform::PropertyList>& columns);

    // What plain pasted text is read as.
    struct PlainText {
        std::optional<platform::PropertyList> json;  // {"Column List": ...} of a JSON table
        std::vector<std::string> lines;              // otherwise the lines
        bool refused = false;                        // a long line that is no record: beep, nothing pasted
        bool inPlace = false;                        // several lines, left in the text to be read from there
    };
    // Tabular text is only split into lines; other text is tried as a JSON
    // table and as a nested list first, and a single line longer than
    // kLongestSingleLine is split at its commas (refused without a comma
    // or with fewer than 10 values). With `mayReadInPlace`, text of several
    // lines is not split but marked to be read where it is (large text is
    // then read on every processor).
    static PlainText readPlainText(const std::string& text, bool tabular, bool mayReadInPlace = false);

    // The display row the last paste over rows selected and asked the grid
    // to scroll to (the empty row after the data), none otherwise.
    const std::optional<int64_t>& rowScrolledTo() const { return rowScrolledTo_; }

private:
    bool pasteColumnCopies(const std::vector<uint8_t>& data);
    bool pasteColumnArrays(const std::vector<uint8_t>& data);
    bool pasteText(const std::string& text, bool tabular);
    // New columns, or over the selected columns (one undo step "Paste").
    bool insertDescriptions(const KRColumnDescriptionList& info);
    // Copy dictionaries (as the table's row overwrite takes them) over the
    // selected rows; false when one of them is computed.
    bool overwriteRowsWithCopies(const IndexSet& rows, const std::vector<platform::PropertyList>& copies);
    bool overwriteRowsWithLines(std::vector<std::string>& lines, bool moveSelection);
    bool insertLines(std::vector<std::string>& lines, bool knownToBeTab);
    // The lines of the text read where they are, as insertLines reads a list of them.
    bool insertTextLines(const std::string& text, bool knownToBeTab);
    bool rowsAreSelected();
    // Calls the work in one undo stream named `action` (none: no name);
    // an exception is reported under `failure`.
    bool undoStep(const std::optional<std::string>& action, const std::string& failure,
                  const std::function<bool()>& work);
    void overwriteColumnStrings(const std::vector<KRColumnDescription>& list, const std::optional<IndexSet>& positions,
                                bool selectColumns, bool overwriteNames, bool overwriteTypes);

    DataDocumentTable& table_;
    std::optional<int64_t> rowScrolledTo_;
};
