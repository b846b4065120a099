/*
 * Puts together one sentence saying that no row had a number to draw, naming the columns concerned
 * and, when given, what left rows out.
 */
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::string KRNoNumbersExplanation(int64_t rows, const std::vector<const KRColumnLink*>& columns,
                                   const std::string& leftOutBy) {
    std::vector<std::string> quoted;
    for (size_t i = 0; i < columns.size(); ++i) {
        const KRColumnLink* column = columns[i];
        // Null entries and row-number columns are not named; if no name remains, the sentence
        // leaves out its "of" part.
        if (!column || column->isRowNumberColumn()) continue;
        // A column chosen for two settings is named once.
        if (std::find(columns.begin(), columns.begin() + long(i), column) != columns.begin() + long(i)) continue;
        quoted.push_back("\"" + column->name() + "\"");
    }
    const size_t named = quoted.size();
    std::string names;
    // Three names become "a", "b" and "c"; two are joined by "and" alone.
    for (size_t i = 0; i < named; ++i) names += (i == 0 ? "" : i + 1 == named ? " and " : ", ") + quoted[i];
    std::string text = "None of the " + VQNumberFormatter::convertToLocalizedCount(rows) + (rows == 1 ? " row" : " rows");
    if (named) text += " of " + names;
    text += named > 1 ? " has a finite number in each column" : " has a finite number";
    if (!leftOutBy.empty()) text += " " + leftOutBy;
    return text + ", so nothing was drawn";
}
