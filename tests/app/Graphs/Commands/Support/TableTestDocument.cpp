/*
 * Fills a table with real column objects built from lists of text, so that a test can address its
 * data by column position. The constructor puts the row numbers at position 0 and later columns
 * are appended, so the first one added gets position 1. Doubles are written as text first and then
 * take the same path as number texts.
 */
#include "tests/app/Graphs/Commands/Support/TableTestDocument.h"

#include <charconv>

#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"

namespace command_test {

TableTestDocument::TableTestDocument() : columns(log) {
    columns.columns.push_back(KRDataColumnNumber::createEmptyFor(this));
}

TableTestDocument::~TableTestDocument() {
    // The columns were made with a pointer to this document, which must be cleared before the
    // document goes.
    for (auto& c : columns.columns) c->setDocument(nullptr);
}

int64_t TableTestDocument::addNumbers(const std::vector<std::string>& texts) {
    columns.columns.push_back(KRDataColumnSpecified::createFromListForDocument(texts, this));
    return int64_t(columns.columns.size()) - 1;
}

int64_t TableTestDocument::addNumbers(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (double v : values) {
        char s[64];
        // With 17 significant digits a finite double reads back unchanged; 0.1 becomes
        // 0.10000000000000001.
        auto end = std::to_chars(s, s + sizeof s, v, std::chars_format::general, 17).ptr;
        texts.emplace_back(s, end);
    }
    return addNumbers(texts);
}

int64_t TableTestDocument::addTexts(const std::vector<std::string>& texts) {
    columns.columns.push_back(KRDataColumnString::createFromListForDocument(texts, this));
    return int64_t(columns.columns.size()) - 1;
}

int64_t TableTestDocument::addDates(const std::vector<std::string>& texts) {
    columns.columns.push_back(KRDataColumnDate::createFromListForDocument(texts, this));
    return int64_t(columns.columns.size()) - 1;
}

}  // namespace command_test
