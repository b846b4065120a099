/*
 * Tells whether reading should stop at a line because of its text, by one of three tests. Each
 * factory makes a check with one flag and the text to look for, and stopForHeader applies the
 * flags to a line.
 */
#include "app/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"

#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineContains(
    std::string_view text) {
    auto check = std::make_shared<DataDocumentTable_SubHeaderCheck>();
    check->subHeaderCheckIfLineContains = true;
    check->subHeaderCheckInLine = text;
    return check;
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineStarts(
    std::string_view text) {
    auto check = std::make_shared<DataDocumentTable_SubHeaderCheck>();
    check->subHeaderCheckIfLineStarts = true;
    check->subHeaderCheckInLine = text;
    return check;
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineDoesNotStartWith(
    std::string_view text) {
    auto check = std::make_shared<DataDocumentTable_SubHeaderCheck>();
    check->subHeaderLineDoesNotStartWith = true;
    check->subHeaderCheckInLine = text;
    return check;
}

// The flags are tried in a fixed order, so "contains" wins over "starts". The negated test is the
// fallback and its flag is not read here: a check with neither of the first two flags set stops at
// lines that do not start with the text.
bool DataDocumentTable_SubHeaderCheck::stopForHeader(std::string_view line) const {
    if (subHeaderCheckIfLineContains) return ImportText::contains(line, subHeaderCheckInLine);
    if (subHeaderCheckIfLineStarts) return line.starts_with(subHeaderCheckInLine);
    return !line.starts_with(subHeaderCheckInLine);
}
