/*
 * Holds one fixed table that ties each clean-up's title to its switch through a member pointer, so
 * callers can build boxes and set switches in a loop.
 */
#include "app/Windows/DataSheets/KRCleanupBoxes.h"

const std::vector<KRCleanupBox>& cleanupBoxes() {
    using S = KRTextCleanups::Switches;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<KRCleanupBox> boxes{
        {"Remove quotes", &S::removeQuotes, false},
        {"Remove currency signs", &S::removeCurrency, false},
        {"(12) becomes -12", &S::removeParenthesis, true},
        {"1.234,5 becomes 1234.5", &S::changeFromEuropeNumbers, true},
        {"Remove thousands commas", &S::removeCommas, true},
        {"Remove extra spaces", &S::removeExtraSpaces, true},
        {"Remove all spaces", &S::removeAllSpaces, true},
        {"Keep the first number only", &S::removeNonNumbers, true},
    };
    return boxes;
}

std::vector<KRCleanupBox> pasteSpecialCleanupBoxes() {
    std::vector<KRCleanupBox> shown;
    // Copies keep the table's order; the first two entries drop out, leaving six.
    for (const KRCleanupBox& box : cleanupBoxes())
        if (box.inPasteSpecial) shown.push_back(box);
    return shown;
}
