/*
 * Answers, line by line, whether a record parser has reached a sub-header. Each factory goes
 * through withRule, which raises one of the three flags through a member pointer and stores the
 * text, so a check carries a single rule that stopForHeader then evaluates.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::withRule(
    bool DataDocumentTable_SubHeaderCheck::*flag, std::string_view text) {
    auto check = std::make_shared<DataDocumentTable_SubHeaderCheck>();
    (*check).*flag = true;
    check->subHeaderCheckInLine = text;
    return check;
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineContains(
    std::string_view text) {
    return withRule(&DataDocumentTable_SubHeaderCheck::subHeaderCheckIfLineContains, text);
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineStarts(
    std::string_view text) {
    return withRule(&DataDocumentTable_SubHeaderCheck::subHeaderCheckIfLineStarts, text);
}

std::shared_ptr<DataDocumentTable_SubHeaderCheck> DataDocumentTable_SubHeaderCheck::checkIfLineDoesNotStartWith(
    std::string_view text) {
    return withRule(&DataDocumentTable_SubHeaderCheck::subHeaderLineDoesNotStartWith, text);
}

bool DataDocumentTable_SubHeaderCheck::stopForHeader(std::string_view line) const {
    if (subHeaderCheckIfLineContains) return ImportText::contains(line, subHeaderCheckInLine);
    if (subHeaderCheckIfLineStarts) return line.starts_with(subHeaderCheckInLine);
    // Reached when neither flag above is set, so a further kind of rule needs its own test before
    // this line. With the text "--", the line "12 a" stops the parser and "-- x" does not.
    return !line.starts_with(subHeaderCheckInLine);
}
