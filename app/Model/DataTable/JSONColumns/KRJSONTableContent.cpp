/*
 * Turns a downloaded or local document into named lists of texts, one per column, and stores them
 * in a content file or reads them back. JSON, CSV and the columns of an import converter each have
 * their own way in, and all end in the same column list. A text's position in its list is its row
 * number, so gaps are filled with empty texts while values missing at the end just make the list
 * shorter. The file is keyed by column name, which is why each way in keeps names unique.
 */
#include "app/Model/DataTable/JSONColumns/KRJSONTableContent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Utilities/VQUTF8StringList.h"

using platform::PropertyList;

namespace {

// The rows of a document: see the rules in fromJSON.
const PropertyList* rowsOf(const PropertyList& document) {
    // Two elements, one an object and the other an array, are taken as extra information beside
    // the rows, in either order. So [{"page":1},[{"a":1},{"a":2}]] gives two rows, while
    // [{"a":1},{"a":2}] falls through and is itself the row list.
    if (document.isArray()) {
        const auto& top = document.asArray();
        if (top.size() == 2) {
            if (top[0].isDictionary() && top[1].isArray()) return &top[1];
            if (top[1].isDictionary() && top[0].isArray()) return &top[0];
        }
        // One element: an object is the only row, an array holds the rows.
        if (top.size() == 1) {
            if (top[0].isArray()) return &top[0];
            if (!top[0].isDictionary()) return nullptr;
        }
        return &document;
    }
    // The first array among the object's values holds the rows, whatever its key is. An object
    // without one has no rows.
    if (document.isDictionary())
        for (const auto& [key, value] : document.entries())
            if (value.isArray()) return &value;
    return nullptr;
}

// Null, arrays and objects are not scalars, so as cell values they leave a gap.
bool isScalar(const PropertyList& value) {
    return value.isString() || value.isNumber() || value.isBoolean();
}

// Moves the clock's count from its own epoch to the property list reference date.
double secondsSinceReferenceDate() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - PropertyList::kReferenceDateOffset;
}

std::string scalarText(const PropertyList& value) {
    return value.isString() ? value.asString() : KRJSONTableContent::numberText(value);
}

}  // namespace

// Booleans are tested first and become 1 or 0, so they can feed a number column. Whole reals lose
// their decimal part, so 3.0 gives "3". The limit of 1e15 keeps the cast to int64_t in range and
// leaves larger values, fractions and non-finite values to the formatter with its 15 digits.
std::string KRJSONTableContent::numberText(const PropertyList& number) {
    if (number.isBoolean()) return number.asBool() ? "1" : "0";
    if (number.isUnsignedInteger()) return std::to_string(number.asUnsigned());
    if (number.isInteger()) return std::to_string(number.asInteger());
    const double value = number.asReal();
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<int64_t>(value));
    }
    return VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(value);
}

std::optional<KRJSONTableContent> KRJSONTableContent::fromText(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\n' || text[start] == '\r')) ++start;
    // Empty text also goes to the CSV reader. Text that starts with a brace or bracket is never
    // tried as CSV, so broken JSON gives no content at all.
    if (start == text.size() || (text[start] != '{' && text[start] != '[')) return fromCSV(text);
    auto document = platform::PropertyListJSON::fromJSON(text);
    if (!document) return std::nullopt;
    return fromJSON(*document);
}

std::optional<KRJSONTableContent> KRJSONTableContent::fromJSON(const PropertyList& document) {
    const PropertyList* rows = rowsOf(document);
    if (!rows) return std::nullopt;
    std::map<std::string, std::vector<std::string>> lists;
    auto feed = [&](const std::string& name, size_t row, const PropertyList& value) {
        auto& list = lists[name];
        // Pads the rows that had no value for this name. A name first seen in row 3 gets three
        // empty texts, and its value then lands at index 3.
        if (list.size() < row) list.resize(row);
        list.push_back(scalarText(value));
    };
    size_t row = 0;
    for (const auto& entry : rows->asArray()) {
        // Reading stops at the first entry that is not an object, and the rows before it are kept.
        if (!entry.isDictionary()) break;
        for (const auto& [key, value] : entry.entries()) {
            if (isScalar(value)) {
                feed(key, row, value);
            } else if (value.isDictionary()) {
                // Objects are opened one level deep: {"pos":{"x":1}} feeds "pos.x", while an
                // object inside "pos" is skipped.
                for (const auto& [inner, innerValue] : value.entries())
                    if (isScalar(innerValue)) feed(key + "." + inner, row, innerValue);
            }
        }
        // Counted even when the row gave no value, so the later rows keep their numbers.
        ++row;
    }
    KRJSONTableContent content;
    content.contentType_ = "JSON";
    for (auto& [name, texts] : lists) content.columns_.push_back({name, std::move(texts), {}, {}});
    // The map delivers the names in byte order, and the stable sort keeps that order for names
    // that compare as equal.
    std::stable_sort(content.columns_.begin(), content.columns_.end(), [](const Column& a, const Column& b) {
        return MBSortStringColumnSupport::compareNatural(a.name, b.name) < 0;
    });
    return content;
}

KRJSONTableContent KRJSONTableContent::fromCSV(std::string_view text) {
    KRJSONTableContent content;
    content.contentType_ = "CSV";
    // The content file holds UTF-8 texts: bytes that are not (and zero
    // bytes, which would end a text early) become U+FFFD instead of being
    // lost when the file is read back.
    auto lines = VQBigTextFile::splitStringIntoLines(platform::PropertyListCodec::storableText(text));
    auto columns = KRTextLinesToColumns::convertLinesToColumns(lines);
    // Text that gives no columns is still valid CSV content with an empty list, not a failure.
    if (!columns) return content;
    for (auto& column : *columns) {
        if (!column.name) continue;
        // The first column of a name wins and later ones are dropped.
        if (content.column(*column.name)) continue;
        // Like a JSON column, a CSV column ends at its last value.
        while (!column.strings.empty() && column.strings.back().empty()) column.strings.pop_back();
        content.columns_.push_back({*column.name, std::move(column.strings), {}, {}});
    }
    return content;
}

const KRJSONTableContent::Column* KRJSONTableContent::column(std::string_view name) const {
    for (const auto& c : columns_)
        if (c.name == name) return &c;
    return nullptr;
}

// The content type stays empty, because the data is neither JSON nor CSV read here.
KRJSONTableContent KRJSONTableContent::fromConverterColumns(const std::vector<KRColumnDescription>& columns) {
    KRJSONTableContent content;
    std::set<std::string> used;
    for (const KRColumnDescription& d : columns) {
        auto texts = d.rowTexts();
        // The name is claimed last, so a column without texts does not block a later usable one of
        // the same name.
        if (!d.name || d.name->empty() || !texts || !used.insert(*d.name).second) continue;
        Column column{*d.name, std::move(*texts), d.type, ""};
        if (d.settings) column.settings = platform::PropertyListCodec::toXML(*d.settings);
        content.columns_.push_back(std::move(column));
    }
    return content;
}

// After the first failed write, ok stays false and the remaining writes are skipped.
bool KRJSONTableContent::writeContentFile(const std::string& path) const {
    auto file = VQDataFileBinary::initNewFileWithName(path);
    if (!file) return false;
    std::vector<std::string> names;
    bool ok = true;
    for (const auto& c : columns_) {
        // The "C_" prefix keeps a column named "Columns" or "Created" apart from the file's own
        // entries.
        ok = ok && file->writeCharacterArray(*VQUTF8StringList::utf8BytesFromStringList(c.texts), "C_" + c.name) &&
             file->writeString("List of Strings", "Seq_C_" + c.name);
        if (!c.type.empty()) ok = ok && file->writeString(c.type, "C_" + c.name + "_Type");
        if (!c.settings.empty()) ok = ok && file->writeString(c.settings, "C_" + c.name + "_Settings");
        names.push_back(c.name);
    }
    ok = ok && file->writeNumber(secondsSinceReferenceDate(), "Created") &&
         file->writeCharacterArray(*VQUTF8StringList::utf8BytesFromStringList(names), "Columns") &&
         file->writeString("List of Strings", "Seq_Columns") &&
         (contentType_.empty() || file->writeString(contentType_, "Content Type"));
    ok = ok && file->flush();
    if (!ok) return false;  // the file goes away unfinished; nothing is put in place
    file->closeFile();
    return std::filesystem::exists(path);
}

// The types and settings of the columns are not read back here, so those fields come out empty.
std::optional<KRJSONTableContent> KRJSONTableContent::readContentFile(const std::string& path) {
    auto file = std::filesystem::exists(path) ? VQDataFile::openFileName(path) : nullptr;
    if (!file) return std::nullopt;
    auto names = VQUTF8StringList::readUTF8StringList(*file, "Columns");
    if (!names) return std::nullopt;
    KRJSONTableContent content;
    content.contentType_ = file->readRawString("Content Type").value_or("");
    for (const auto& name : names->listOfStrings()) {
        auto texts = VQUTF8StringList::readUTF8StringList(*file, "C_" + name);
        // A listed column whose texts can't be read stays in place with no rows, so the column
        // list remains complete.
        content.columns_.push_back({name, texts ? texts->listOfStrings() : std::vector<std::string>{}, {}, {}});
    }
    return content;
}
