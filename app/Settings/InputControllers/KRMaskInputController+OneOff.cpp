// The one-off test of one column, without lines or caches.
#include <algorithm>

#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskOperation.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

// Rows start at 0 and only a passed test sets them, so an early return before the loops means that
// no row is used.
std::shared_ptr<VQCharacterArrayContainer> KRMaskInputController::computeMaskFromColumn(
    KRColumnLink* column, int64_t count, int32_t maskType, const VQBoundingRange& range,
    std::optional<double> maskNumber, const std::string& match) {
    const int64_t L = std::max<int64_t>(count, 0);
    auto out = VQCharacterArrayContainer::createArrayOfLength(L);
    char* r = out->mutableCharPointer();
    std::fill_n(r, L, 0);
    const bool text = maskType == 4 || maskType == 10;
    // Tags 11 to 15 need settings this test is not given: every row fails.
    const bool known = text || (maskType >= 1 && maskType <= 9);
    if (!column || !known || (!text && !column->isNumberColumn())) return VQCharacterArrayContainer::createArrayWithConstObject(out->characterArray());
    // Rows past the column's end stay 0: with a count of 100 and 60 entries, rows 60 to 99 fail.
    // The row-number column is not limited this way and covers the whole count.
    const int64_t n = column->isRowNumberColumn() ? L : std::min(L, column->howManyEntries());
    if (text) {
        column->makeSureThingsAreUpToDate();
        // For a string column the flags stay empty and the check in the loop is skipped; in other
        // columns a row without a flag, or with flag 0, fails.
        const KRColumnFlags included = column->isStringColumn() ? KRColumnFlags() : column->includedView(L);
        for (int64_t i = 0; i < n; ++i) {
            if (included && (i >= included.size() || included[i] == 0)) continue;
            const std::optional<std::string> s = column->stringVersionForRow(i);
            r[i] = s && KRMaskOperation::testText(match, maskType, s->c_str()) ? 1 : 0;
        }
        return VQCharacterArrayContainer::createArrayWithConstObject(out->characterArray());
    }
    const bool usesValue = maskType != 1 && maskType != 2;
    // Types 1 and 2 go on without a number; types 3 and 5 to 9 need one, and without it all rows
    // fail.
    if (usesValue && !maskNumber) return VQCharacterArrayContainer::createArrayWithConstObject(out->characterArray());
    const KRColumnNumbers numbers = column->numbersView(L);
    const KRColumnFlags included = column->includedView(L);
    // The loop stops at the shortest of the three, so it does not read past either view.
    const int64_t m = std::min({n, numbers.size(), included.size()});
    for (int64_t i = 0; i < m; ++i)
        r[i] = included[i] && KRMaskOperation::numberTest(maskType, numbers[i], range.minR, range.maxR, maskNumber.value_or(0)) ? 1 : 0;
    return VQCharacterArrayContainer::createArrayWithConstObject(out->characterArray());
}
