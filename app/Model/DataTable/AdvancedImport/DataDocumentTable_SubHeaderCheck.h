#pragma once
// Recognises the sub-header lines of a file while records are read, so the
// record parsers stop there (byte-exact comparison). An empty text is never
// contained, but every line begins with it.
#include <memory>
#include <string>
#include <string_view>

class DataDocumentTable_SubHeaderCheck {
public:
    static std::shared_ptr<DataDocumentTable_SubHeaderCheck> checkIfLineContains(std::string_view text);
    static std::shared_ptr<DataDocumentTable_SubHeaderCheck> checkIfLineStarts(std::string_view text);
    static std::shared_ptr<DataDocumentTable_SubHeaderCheck> checkIfLineDoesNotStartWith(std::string_view text);

    bool stopForHeader(std::string_view line) const;

private:
    static std::shared_ptr<DataDocumentTable_SubHeaderCheck> withRule(bool DataDocumentTable_SubHeaderCheck::*flag,
                                                                      std::string_view text);
    bool subHeaderCheckIfLineContains = false;
    bool subHeaderCheckIfLineStarts = false;
    bool subHeaderLineDoesNotStartWith = false;
    std::string subHeaderCheckInLine;
};
