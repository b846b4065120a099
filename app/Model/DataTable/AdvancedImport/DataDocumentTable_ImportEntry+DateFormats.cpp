// The date-format trial of a date entry's action menu.
#include <cstdio>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"

using platform::PropertyList;

// Empty texts are not tried against the formats, and when no others are left there are no choices.
std::vector<DataDocumentTable_ImportDate::FormatChoice> DataDocumentTable_ImportDate::formatsThatWorkFor(
    const std::vector<std::string>& parsedTexts) const {
    std::vector<std::string> nonEmpty;
    for (const auto& t : parsedTexts)
        if (!t.empty()) nonEmpty.push_back(t);
    std::vector<FormatChoice> choices;
    if (nonEmpty.empty()) return choices;
    for (auto& format : KRDataColumnDate::formatsThatWorkFor(nonEmpty, true)) {
        std::string title = format.description + "   : ";
        // With five texts, a format that worked 5 times reads "All work" and one that worked 3
        // times reads "3/5".
        if (format.info.worked == int64_t(parsedTexts.size()))
            title += "All work";
        else
            title += std::to_string(format.info.worked) + "/" + std::to_string(parsedTexts.size());
        // The format is moved away here, so its title has to be built first.
        choices.push_back({std::move(title), std::move(format)});
    }
    return choices;
}

void DataDocumentTable_ImportDate::selectFormatThatWasFound(const KRDataColumnDate::FormatEntry& format) {
    auto column = dateColumn();
    column->selectAFormat(format);
    // The column's own name entry is not part of the entry's settings.
    PropertyList state = column->propertyListDescription(nullptr);
    state.remove("Column");
    // Starting from the current settings keeps the entry's other keys. Setting them drops the
    // cached date column, so the next use builds one from the new "Settings"; the local pointer
    // keeps the old column alive until then.
    PropertyList all = settings();
    all.set("Settings", state);
    all.set("Type", PropertyList::string(type()));
    setFromPropertyList(all);
}
