#pragma once
// The description a new column of an import starts from: its kind as the
// one kind rule (KRColumnKindGuess) decides it from the column's first
// cells, and for a date column the date settings that read those cells.
// A date guess that no date format of the column reads stays a text column.
#include <string>
#include <vector>

#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"
#include "app/Model/DataTable/KRColumnDescription.h"

class KRNewColumnKind {
public:
    struct Decided {
        KRColumnDescription description;  // "Type" and, for dates, "Settings"; no content
        KRColumnKindGuess::Guess guess;   // Text when a date guess found no format
    };

    static Decided forCells(const std::vector<std::string>& cells);
    static Decided forGuess(const KRColumnKindGuess::Guess& guess, const std::vector<std::string>& cells);
};
