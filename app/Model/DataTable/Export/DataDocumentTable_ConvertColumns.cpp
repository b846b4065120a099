/*
 * Turns a block of column records into one text buffer, one line for each row. main checks the
 * records, reserves room, puts in the optional first line and calls appendRow row by row;
 * appendRow has appendField read each record by its form. Texts and formatted dates pass through
 * the virtual appendText, and the separator is virtual too, so the comma class changes the format
 * without touching the loops. The buffer becomes result_ only at the end of main, so takeResult
 * must come after it.
 */
#include "app/Model/DataTable/Export/DataDocumentTable_ConvertColumns.h"

#include <algorithm>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8String.h"

DataDocumentTable_ConvertColumns::DataDocumentTable_ConvertColumns(Records columns,
                                                                   std::optional<std::string> firstLine,
                                                                   std::shared_ptr<const Rows> indices,
                                                                   RowRange range)
    : columns_(std::move(columns)), firstLine_(std::move(firstLine)), indices_(std::move(indices)), range_(range) {}

void DataDocumentTable_ConvertColumns::appendText(VQUTF8String& out, const char* bytes, int64_t n) const {
    out.appendUTF8(bytes, n);
}

void DataDocumentTable_ConvertColumnsComma::appendText(VQUTF8String& out, const char* bytes, int64_t n) const {
    out.appendUTF8ForCSV(bytes, n);
}

// Plain numbers bypass appendText, so the comma form never quotes them. A missing value appends
// nothing, which appendRow recognises by the unchanged length.
void DataDocumentTable_ConvertColumns::appendField(VQUTF8String& out, const KRColumnConversionRecord& record,
                                                   int64_t row) const {
    if (record.form == KRColumnConversionRecord::Form::Numbers && record.dateFormatter) {
        // A date text may hold a comma: in CSV it is quoted as texts are.
        const std::string text = record.dateTextOfRow(row);
        if (!text.empty()) appendText(out, text.data(), int64_t(text.size()));
        return;
    }
    if (record.form == KRColumnConversionRecord::Form::Numbers) {
        double value = 0;
        if (record.valueOfRow(row, value)) out.appendDouble(value);
        return;
    }
    const std::string_view text = record.textOfRow(row);
    if (!text.empty()) appendText(out, text.data(), int64_t(text.size()));
}

void DataDocumentTable_ConvertColumns::appendRow(VQUTF8String& out, int64_t row) const {
    // The line ends after its last non-empty field: trailing separators are
    // dropped, but never bytes of a field itself.
    int64_t endOfContent = out.length();
    const char sep = separator();
    for (size_t c = 0; c < columns_->size(); ++c) {
        if (c > 0) out.appendCharacter(sep);
        const int64_t before = out.length();
        appendField(out, (*columns_)[c], row);
        if (out.length() > before) endOfContent = out.length();
    }
    // Fields "a", "", "b", "" have given a, tab, tab, b, tab by now; the cut drops the last tab.
    // With no field filled it goes back to where the row began, so earlier rows stay whole.
    out.truncate(endOfContent);
    out.appendCharacter('\n');
}

void DataDocumentTable_ConvertColumns::main() {
    if (cancelled_) return;
    for (const KRColumnConversionRecord& record : *columns_) {
        if (record.form == KRColumnConversionRecord::Form::Empty) {
            VQMessageCenter::seriousErrorMessage("unexpected - the record of a column of type \"" + record.type +
                                                 "\" holds no data of a known form");
            return;
        }
    }
    const int64_t rows = indices_ ? int64_t(indices_->size()) : std::max<int64_t>(range_.length, 0);
    // Room for a typical number field and its separator in every cell, so
    // that a block's text is seldom moved while it grows.
    constexpr uint64_t kBytesPerCell = 16;
    auto out = VQUTF8String::createWithCapacity(uint64_t(std::max<int64_t>(rows, 1)) *
                                                uint64_t(std::max<size_t>(columns_->size(), 1)) * kBytesPerCell);
    // No line end is added here, so firstLine_ has to bring its own.
    if (firstLine_) out->appendString(*firstLine_);
    if (indices_) {
        // Rows come in the order of the set, repeats included; a negative row is not skipped but
        // gives an empty line.
        for (int64_t row : *indices_) appendRow(*out, row);
    } else {
        for (int64_t row = range_.location; row < range_.location + range_.length; ++row) appendRow(*out, row);
    }
    result_ = std::move(out);
}
