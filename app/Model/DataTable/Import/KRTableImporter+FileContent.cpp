// A text file's lines as ready columns, each given the kind its cells
// suggest: a number column when most of its first cells read as plain
// numbers, a date column when a date format (other than times of day
// alone) reads them, else a text column.
#include <filesystem>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"

namespace {

using PL = platform::PropertyList;

// From this many lines on, the conversion shows its progress bar.
constexpr size_t kProgressFromLines = 3001;

// Whether the numbers outnumber the other cells among the first non-empty
// ones (at most 20, looked for among the first 500 cells).
bool mostlyNumbers(const std::vector<std::string>& cells) {
    int numbers = 0, others = 0;
    for (size_t i = 0; i < cells.size() && i < 500 && numbers + others < 20; ++i) {
        if (cells[i].empty()) continue;
        if (KRTextLinesToColumns::understandThisStringAsNumberWithoutExpression(cells[i])) ++numbers;
        else ++others;
    }
    return numbers > others;
}

// "$" and thousands commas go from the cells where the decimal point is ".".
bool cleanNumberTexts(std::vector<std::string>& cells) {
    if (KRDataColumnSpecified::decimalSeparator() != '.') return false;
    bool changed = false;
    for (std::string& cell : cells) {
        std::string text = cell;
        if (text.find('$') != std::string::npos) text = KRDataColumnSpecified::removeCurrencySymbol(text);
        if (text.find(',') != std::string::npos) text = KRDataColumnSpecified::removeThousandsCommaSeparators(text);
        if (text != cell) {
            cell = std::move(text);
            changed = true;
        }
    }
    return changed;
}

// The date column settings of a detected format; none for times of day alone.
std::optional<PL> dateSettings(const KRDataColumnDate::FormatEntry& format) {
    PL settings = PL::dictionary();
    if (format.type == "Full") {
        settings.set("Date Type", PL::integer(1));
        if (format.date) settings.set("Full Format Date", PL::integer(format.date));
        if (format.time) settings.set("Full Format Time", PL::integer(format.time));
    } else if (format.type == "ICU") {
        settings.set("Date Type", PL::integer(2));
        if (!format.icuString.empty()) settings.set("Full Format ICU", PL::string(format.icuString));
    } else if (format.type == "Fixed Year") {
        settings.set("Date Type", PL::integer(3));
        if (format.date) settings.set("Fixed Year Date", PL::integer(format.date));
        if (format.time) settings.set("Fixed Year Time", PL::integer(format.time));
    } else if (format.type == "MB") {
        settings.set("Date Type", PL::integer(7));
    } else {
        return std::nullopt;
    }
    return settings;
}

}  // namespace

std::vector<KRTableImporter::ColumnPtr> KRTableImporter::columnsOfTextFile(std::vector<std::string>& lines,
                                                                           const std::string& path,
                                                                           KRDocumentLink* document) {
    const std::string name = std::filesystem::path(path).filename().string();
    KRProgressBarScope bar(lines.size() >= kProgressFromLines ? "Converting " + name : "");
    auto converted = KRTextLinesToColumns::convertLinesToColumns(lines, bar.progress());
    std::vector<ColumnPtr> columns;
    if (!converted) return columns;
    const bool allowSlow = converted->size() < 100;
    for (KRTextLinesToColumns::Column& c : *converted) {
        PL copy = c.copyDictionary();
        PL* properties = copy.get("Properties");
        if (mostlyNumbers(c.strings)) {
            properties->set("Type", PL::string("Ascii"));
            if (cleanNumberTexts(c.strings)) {
                PL strings = PL::array();
                for (const auto& s : c.strings) strings.push(PL::string(s));
                copy.set("Strings", strings);
            }
        } else if (auto format = KRDataColumnDate::suggestedDateFormat(c.strings, allowSlow)) {
            if (auto settings = dateSettings(*format)) {
                properties->set("Type", PL::string("Date"));
                for (const auto& [key, value] : settings->entries()) properties->set(key, value);
            }
        }
        if (auto column = AmbrelColumn::createCopyColumnForDocument(copy, document)) columns.push_back(column);
    }
    return columns;
}
