#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"

#include <algorithm>

#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"

namespace {

// Splits at "\n", "\r\n" and "\r"; a final line break ends the last line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

struct Record {
    std::optional<std::string> date, payee, amount;
    bool begun = false;
};

}  // namespace

std::optional<KRImportedColumns> KRConvertQIFBytes(std::string_view bytes) {
    const std::optional<std::string> text = KROtherDocumentFile::decodeText(bytes);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = linesOf(*text);
    KRImportedColumns result;
    if (lines.size() < 2) {
        result.columns = {KRImportedColumns::Texts{}, KRImportedColumns::Texts{}, KRImportedColumns::Texts{}};
        result.masks.resize(3);
        return result;
    }
    KRImportedColumns::Texts dates, payees, amounts;
    Record record;
    auto endRecord = [&] {
        dates.push_back(record.date.value_or(std::string()));
        payees.push_back(record.payee.value_or(std::string()));
        amounts.push_back(record.amount.value_or(std::string()));
        record = Record();
    };
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line == "^") {
            endRecord();
            continue;
        }
        if (line.empty()) continue;
        record.begun = true;
        // One value per code and record: a repeated code keeps the first, so
        // that the three columns stay in step.
        const std::string rest(line.substr(1));
        switch (line.front()) {
            case 'D':
                if (!record.date) record.date = rest;
                break;
            case 'P':
                if (!record.payee) record.payee = rest;
                break;
            case 'T':
                if (!record.amount) {
                    std::string amount = rest;
                    std::erase(amount, ',');
                    record.amount = std::move(amount);
                }
                break;
            default: break;
        }
    }
    // A last record without its "^" is read too; a file that ends with "^"
    // has no further, empty record.
    if (record.begun) endRecord();
    result.headers = {"Date", "Description", "Amount"};
    result.columns = {std::move(dates), std::move(payees), std::move(amounts)};
    result.masks.resize(3);
    // The three are texts as the file writes them, wherever they go: a
    // number or date column they fill (a template's) becomes a text column
    // rather than reading "01/15/2020" as a division or a payee as nothing.
    result.binary = true;
    return result;
}

std::optional<KRImportedColumns> KRConvertQIFDocument(const std::string& path) {
    const std::optional<std::string> bytes = KROtherDocumentFile::readWhole(path);
    if (!bytes) return std::nullopt;
    return KRConvertQIFBytes(*bytes);
}
