// A text file's lines as ready columns, each given the kind its first
// cells decide (KRNewColumnKind): number, date or text.
#include <filesystem>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "app/Model/DataTable/Import/KRNewColumnKind.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"

namespace {

using PL = platform::PropertyList;

// From this many lines on, the conversion shows its progress bar.
constexpr size_t kProgressFromLines = 3001;

// "$" and thousands commas go from the cells where the decimal point is ".".
bool cleanNumberTexts(std::vector<std::string>& cells) {
    // With a decimal comma, removing commas would turn 1,5 into 15, so such cells are left
    // untouched.
    if (KRDataColumnSpecified::decimalSeparator() != '.') return false;
    bool changed = false;
    for (std::string& cell : cells) {
        std::string text = cell;
        if (text.find('$') != std::string::npos) text = KRDataColumnSpecified::removeCurrencySymbol(text);
        if (text.find(',') != std::string::npos) text = KRDataColumnSpecified::removeThousandsCommaSeparators(text);
        // Comparing with the original lets the caller rebuild its string list only when some cell
        // really changed.
        if (text != cell) {
            cell = std::move(text);
            changed = true;
        }
    }
    return changed;
}

}  // namespace

std::vector<KRTableImporter::ColumnPtr> KRTableImporter::columnsOfTextFile(std::vector<std::string>& lines,
                                                                           const std::string& path,
                                                                           KRDocumentLink* document) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The bar stays up until the function returns, so it also covers the making of the columns
    // below. With 3000 lines or fewer the title is empty and progress() gives null.
    KRProgressBarScope bar(lines.size() >= kProgressFromLines ? "Converting " + name : "");
    auto converted = KRTextLinesToColumns::convertLinesToColumns(lines, bar.progress());
    std::vector<ColumnPtr> columns;
    if (!converted) return columns;
    for (KRTextLinesToColumns::Column& c : *converted) {
        PL copy = c.copyDictionary();
        // Points into copy, so what is set through it reaches the column created at the end of the
        // loop.
        PL* properties = copy.get("Properties");
        const auto decided = KRNewColumnKind::forCells(c.strings);
        if (decided.guess.kind == KRColumnKindGuess::Kind::Number) {
            properties->set("Type", PL::string("Ascii"));
            // The copy was made before the cleaning and still holds the old texts, so changed
            // cells have to be put into it again.
            if (cleanNumberTexts(c.strings)) {
                PL strings = PL::array();
                for (const auto& s : c.strings) strings.push(PL::string(s));
                copy.set("Strings", strings);
            }
        } else if (decided.description.type == "Date") {
            properties->set("Type", PL::string("Date"));
            // The settings can be read without a test because KRNewColumnKind fills them whenever
            // it sets the type "Date". They are written straight into the properties, beside the
            // type. A text column passes through both branches untouched and keeps the type its
            // copy came with.
            for (const auto& [key, value] : decided.description.settings->entries()) properties->set(key, value);
        }
        // A column that cannot be created is left out, so the result may hold fewer columns than
        // were converted.
        if (auto column = AmbrelColumn::createCopyColumnForDocument(copy, document)) columns.push_back(column);
    }
    return columns;
}
