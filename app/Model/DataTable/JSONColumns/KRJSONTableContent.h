#pragma once
// The content of a JSON table group: one list of texts per source column,
// read from a JSON document (rows are objects; members of a member object
// become columns named key.inner) or from CSV text, and written as a
// temporary binary data file that the group's columns read from.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRColumnDescription;

class KRJSONTableContent {
public:
    struct Column {
        std::string name;
        std::vector<std::string> texts;  // up to the column's last value
        // What an Import Special converter says of the column: its kind
        // ("Ascii", "Date" or "String") and its settings as property-list
        // text; empty for the built-in readings.
        std::string type;
        std::string settings;
    };

    // JSON when the text, after leading blanks and line breaks (not tabs),
    // starts with "{" or "["; else CSV. none for JSON that does not read or
    // holds no rows; CSV always gives content (possibly without columns).
    static std::optional<KRJSONTableContent> fromText(std::string_view text);
    static std::optional<KRJSONTableContent> fromJSON(const platform::PropertyList& document);
    static KRJSONTableContent fromCSV(std::string_view text);
    // The columns an Import Special converter made of a file, in order;
    // columns without a name, a name used before or content are left out.
    // No content type.
    static KRJSONTableContent fromConverterColumns(const std::vector<KRColumnDescription>& columns);
    // The text of a JSON number: whole values as integers, others with 15
    // significant digits; booleans as 1 and 0.
    static std::string numberText(const platform::PropertyList& number);

    // In the order the content file lists them: natural order for JSON, the
    // source's order for CSV.
    const std::vector<Column>& columns() const { return columns_; }
    const Column* column(std::string_view name) const;
    // "JSON" or "CSV".
    const std::string& contentType() const { return contentType_; }

    // Writes the content file (entries "C_<name>", "Seq_C_<name>", with a
    // converter's "C_<name>_Type" and "C_<name>_Settings", "Created",
    // "Columns", "Seq_Columns", "Content Type" when known); false when that fails.
    bool writeContentFile(const std::string& path) const;
    // Reads what writeContentFile wrote; none when the file cannot be read.
    static std::optional<KRJSONTableContent> readContentFile(const std::string& path);

private:
    std::vector<Column> columns_;
    std::string contentType_;
};
