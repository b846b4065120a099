// Pasting whole columns into the table shown: the data table's column
// copies ("AmbrelData"), else tab-separated text (what the data table and
// other programs copy). Each column whose name and kind the object's
// structure has replaces that column's values from row 0, in one undo step.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

using platform::PropertyList;

namespace {

constexpr const char* kColumnDataType = "AmbrelData";
// Asked for before the plain string type, so a copy that offers both forms is read in its tabular
// one.
constexpr const char* kTabularTextType = "public.utf8-tab-separated-values-text";

// N separators give N + 1 pieces, and empty pieces are kept: "a", tab, tab, "b" gives "a", "" and
// "b". That way a field keeps its column number when the fields before it are empty. Empty text
// gives one empty piece, not an empty list.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == separator) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The lines of the text (any line end), without the empty lines at its end.
std::vector<std::vector<std::string>> tabSeparatedRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::string line : splitAt(text, '\n')) {
        // Splitting at the line feed leaves the carriage return of a CR LF line end on the line.
        // It would otherwise become part of the last cell and spoil a match with a column name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(splitAt(line, '\t'));
    }
    while (!rows.empty() && rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
    // Empty lines between filled ones stay as rows with one empty cell, so the rows below them
    // keep their row number. Text made of nothing but empty lines gives no rows at all.
    return rows;
}

// The cells as numbers (an empty cell is NaN); none, with the first cell
// that is no number, when one is not.
std::optional<std::vector<double>> cellNumbers(const std::vector<std::string>& cells, std::string& refused) {
    std::vector<double> out;
    for (const std::string& cell : cells) {
        // A cell of spaces counts as empty too. NaN is the mark for "no value" in number columns;
        // formatNumber shows it as an empty cell.
        if (cell.find_first_not_of(" ") == std::string::npos) {
            out.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        // The cell goes through the expression evaluator, as a parameter's text does, so the
        // evaluator decides what counts as a number.
        VQExprValue v = VQExpression::evaluateNumberFromString(cell);
        if (!v.isNumber()) {
            // One refused cell ends the whole column, and its text goes back to pasteText for the
            // message.
            refused = cell;
            return std::nullopt;
        }
        out.push_back(v.doubleValue());
    }
    while (!out.empty() && std::isnan(out.back())) out.pop_back();
    // NaN at the end has been cut, so the column is no longer than its last number: the cells "1",
    // "", "3", "" give 1, NaN, 3. A column of empty cells gives an empty list, which is still a
    // result and clears the column when pasted.
    return out;
}

// Joins the two arrays of a copied number column: the values, and a mask with one character per
// value where zero means that the row has no value. Numbers 1, 2, 3 with mask 1, 0, 1 come out as
// 1, NaN, 3.
std::optional<std::vector<double>> pastedNumbers(const PropertyList& item) {
    const PropertyList* n = item.get("Numbers");
    const PropertyList* m = item.get("Mask");
    auto numbers = n ? VQDoubleArrayContainer::convertFromRawFormat(*n) : nullptr;
    auto mask = m ? VQCharacterArrayContainer::convertFromRawFormat(*m) : nullptr;
    // The loop below reads the mask at the index of each number, so the lengths must agree. An
    // empty column is refused here as well, so a column copy cannot clear a column, while pasted
    // text can.
    if (!numbers || !mask || numbers->length() == 0 || numbers->length() != mask->length()) return std::nullopt;
    std::vector<double> out(numbers->constDoublePointer(), numbers->constDoublePointer() + numbers->length());
    for (size_t i = 0; i < out.size(); ++i)
        if (mask->constCharPointer()[i] == 0) out[i] = std::numeric_limits<double>::quiet_NaN();
    return out;
}

// The strings come either as a plain array or as data that holds an archived array; both end in
// the same list. A missing, undecodable or empty list gives none.
std::optional<std::vector<std::string>> pastedTexts(const PropertyList& item) {
    const PropertyList* s = item.get("Strings");
    std::optional<PropertyList> list;
    if (s && s->isArray()) list = *s;
    else if (s && s->isData()) list = platform::SequentialArchive::decode(s->asData());
    if (!list || !list->isArray() || list->asArray().empty()) return std::nullopt;
    std::vector<std::string> out;
    // An entry that is no string becomes an empty text instead of being dropped, so the entries
    // after it stay in their rows.
    for (const PropertyList& t : list->asArray()) out.push_back(t.isString() ? t.asString() : std::string());
    return out;
}

}  // namespace

int64_t KRDataObjectDocument::paste() { return pasteFrom(*platform::Pasteboard::generalPasteboard()); }

// Tries the column copies first and falls back to text when there are none, when they do not
// decode, or when none fits this table. The result counts the columns handed to setColumns.
int64_t KRDataObjectDocument::pasteFrom(const platform::Pasteboard& pasteboard) {
    pasteMessage_.clear();
    // Only the latest version takes a paste, and the structure is needed to tell number columns
    // from text columns. On this way out the message stays empty.
    if (!viewing_ || !viewingLast_ || !displayed_ || !structure_) return 0;
    const std::optional<platform::Pasteboard::Bytes> data = pasteboard.dataForType(kColumnDataType);
    const std::optional<PropertyList> items = data ? platform::PropertyListCodec::fromData(*data) : std::nullopt;
    // Column copies that give no column of this table may still come with their text.
    const auto text = [&]() -> int64_t {
        // The first type that yields a string decides the result, even if pasteText then finds
        // nothing to paste in it.
        for (const char* type : {kTabularTextType, platform::Pasteboard::kStringType})
            if (std::optional<std::string> t = pasteboard.stringForType(type)) return pasteText(*t);
        // A message already set is kept: when the column copies matched nothing and there is no
        // text either, the user reads why the columns failed. When there is text, pasteText clears
        // that message first.
        if (pasteMessage_.empty()) pasteMessage_ = "The clipboard holds no columns or text to paste.";
        return 0;
    };
    if (!items || !items->isArray()) return text();
    std::vector<std::pair<std::string, Values>> columns;
    std::set<std::string> pasted;
    for (const PropertyList& item : items->asArray()) {
        const PropertyList* properties = item.isDictionary() ? item.get("Properties") : nullptr;
        const PropertyList* name = properties && properties->isDictionary() ? properties->get("Name") : nullptr;
        if (!name || !name->isString() || pasted.count(name->asString())) continue;
        const PropertyList* type = properties->get("Type");
        const std::string kind = type && type->isString() ? type->asString() : "";
        // These kinds hold numbers. Any other kind, or a missing one, is taken as text, so its
        // name must then be a string column of the structure.
        const bool numbers = kind == "Binary" || kind == "Expression" || kind == "Data Object Binary";
        if (numbers ? !structure_->containsBinaryColumn(name->asString()) : !structure_->containsStringColumn(name->asString()))
            continue;
        if (numbers) {
            if (auto v = pastedNumbers(item)) columns.emplace_back(name->asString(), std::move(*v));
        } else if (auto t = pastedTexts(item)) {
            columns.emplace_back(name->asString(), std::move(*t));
        }
        // A name is noted only once its values were read. If the first item called "A" cannot be
        // decoded, a second one called "A" still gets its turn; after a success, later ones are
        // passed over.
        if (!columns.empty() && columns.back().first == name->asString()) pasted.insert(name->asString());
    }
    if (columns.empty()) {
        pasteMessage_ = "The copied columns match no column of this table by name and kind.";
        return text();
    }
    // All columns go in one call, which is what makes the paste a single undo step.
    setColumns(columns, whichSequence_, namesInElements_);
    return int64_t(columns.size());
}

int64_t KRDataObjectDocument::pasteText(const std::string& text) {
    pasteMessage_.clear();
    if (!viewing_ || !viewingLast_ || !displayed_ || !structure_) return 0;
    std::vector<std::vector<std::string>> rows = tabSeparatedRows(text);
    if (rows.empty()) {
        pasteMessage_ = "There is no text to paste.";
        return 0;
    }
    const auto named = [&](const std::string& name) {
        return std::find(namesInElements_.begin(), namesInElements_.end(), name) != namesInElements_.end();
    };
    // A header names columns of the table; without one the fields go to the columns in order.
    const bool header = std::any_of(rows[0].begin(), rows[0].end(), named);
    // The header row is copied here because the next line erases it from the rows, leaving only
    // data. One matching name makes a header: in a table with columns A and B, a first line of "A"
    // and "X" fills A, reports X and leaves B alone.
    std::vector<std::string> targets = header ? rows[0] : namesInElements_;
    if (header) rows.erase(rows.begin());
    std::vector<std::pair<std::string, Values>> columns;
    std::vector<std::string> skipped;
    std::set<std::string> pasted;
    size_t fields = 0;
    // Rows may differ in length, so the widest one counts. The header is already gone, so a header
    // with no lines below it gives 0 fields and nothing is pasted.
    for (const auto& row : rows) fields = std::max(fields, row.size());
    for (size_t i = 0; i < std::min(fields, targets.size()); ++i) {
        const std::string& name = targets[i];
        // The order of the tests matters: only names of the table enter the set. The first field
        // of a name is used and a repeated one is reported.
        if (!named(name) || !pasted.insert(name).second) {
            skipped.push_back("\u201C" + name + "\u201D is no column of this table or comes twice");
            continue;
        }
        std::vector<std::string> cells;
        // A row too short for this field adds an empty cell, so the cells stay aligned with the
        // row numbers.
        for (const auto& row : rows) cells.push_back(i < row.size() ? row[i] : std::string());
        // The structure decides the kind, not the look of the cells. A cell that is no number
        // leaves out this column only; the others are still pasted.
        if (structure_->containsBinaryColumn(name)) {
            std::string refused;
            if (auto numbers = cellNumbers(cells, refused)) columns.emplace_back(name, std::move(*numbers));
            else skipped.push_back("\u201C" + name + "\u201D takes numbers, and \u201C" + refused + "\u201D is none");
        } else if (structure_->containsStringColumn(name)) {
            while (!cells.empty() && cells.back().empty()) cells.pop_back();
            // Empty cells at the end have been cut, as for numbers, so a column with only empty
            // cells is emptied by the paste.
            columns.emplace_back(name, std::move(cells));
        }
    }
    // With two targets and three fields in the widest row, the loop stopped after two, and the
    // third is reported here.
    if (fields > targets.size()) skipped.push_back("the text has more columns than the table");
    // Joins the reasons into one sentence, such as "Not pasted: first; second", and the next line
    // adds the full stop. This is also set when other columns were pasted.
    for (size_t i = 0; i < skipped.size(); ++i) pasteMessage_ += (i ? "; " : "Not pasted: ") + skipped[i];
    if (!pasteMessage_.empty()) pasteMessage_ += ".";
    if (columns.empty()) {
        if (pasteMessage_.empty()) pasteMessage_ = "The text gives no column of this table.";
        return 0;
    }
    setColumns(columns, whichSequence_, namesInElements_);
    return int64_t(columns.size());
}

// Swaps in whole columns and registers a step that calls this same method with the earlier values.
// Undoing therefore registers its own reverse in turn.
void KRDataObjectDocument::setColumns(const std::vector<std::pair<std::string, Values>>& columns, int64_t n,
                                      const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, Values>> earlier;
    for (const auto& [name, values] : columns) {
        Values* copy = workingCopy(name, n);
        // A column whose working copy is of the other kind is passed over and not recorded, so a
        // paste never turns numbers into texts or the reverse.
        if (copy && copy->index() != values.index()) continue;
        // The earlier values are copied before the overwrite below. A column without any values
        // yet is recorded as an empty list of the new kind, so undo empties it.
        earlier.emplace_back(name, copy ? *copy : (values.index() == 0 ? Values(std::vector<double>())
                                                                        : Values(std::vector<std::string>())));
        if (copy) *copy = values;
        else mutableData_[size_t(n)][name] = values;
    }
    // When every column was passed over, there is no undo step and no rebuilding.
    if (earlier.empty()) return;
    // The position and the names are stored in the step because another table may be selected by
    // the time it runs.
    step([this, earlier, n, names] { setColumns(earlier, n, names); });
    // The row count describes the table shown, so a change at another position leaves it alone.
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}
