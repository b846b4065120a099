#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::string KRNoNumbersExplanation(int64_t rows, const std::vector<const KRColumnLink*>& columns,
                                   const std::string& leftOutBy) {
    std::string names;
    size_t named = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const KRColumnLink* column = columns[i];
        if (!column || column->isRowNumberColumn()) continue;
        // A column chosen for two settings is named once.
        if (std::find(columns.begin(), columns.begin() + long(i), column) != columns.begin() + long(i)) continue;
        if (named++) names += " and ";
        names += "\"" + column->name() + "\"";
    }
    std::string text = "None of the " + VQNumberFormatter::convertToLocalizedCount(rows) + (rows == 1 ? " row" : " rows");
    if (named) text += " of " + names;
    text += named > 1 ? " has a finite number in each column" : " has a finite number";
    if (!leftOutBy.empty()) text += " " + leftOutBy;
    return text + ", so nothing was drawn";
}
