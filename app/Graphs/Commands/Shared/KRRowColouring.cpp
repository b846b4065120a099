/*
 * Has a colour scheme or a colour ramp colour a column for a list of rows. The rows are first
 * copied into an integer list, then the variable's actual type decides which class is asked.
 */
#include "app/Graphs/Commands/Shared/KRRowColouring.h"

#include <algorithm>

#include "app/Model/Schemes/KRColorByIndex.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

std::shared_ptr<const KRColorByIndex> KRColouringForRows(KRVariableLink* variable, KRColumnLink* column,
                                                         const std::vector<int64_t>& rows) {
    if (!variable || !column) return nullptr;
    auto list = VQIntArrayContainer::createArrayOfLength(rows.size());
    // The list is made as long as rows, so the copy fills it exactly; row numbers are narrowed and
    // must fit in 32 bits.
    std::transform(rows.begin(), rows.end(), list->mutableIntPointer(), [](int64_t r) { return int32_t(r); });
    if (auto* scheme = dynamic_cast<KRColorScheme*>(variable)) return scheme->coloringBasedOnWhichRows(column, list.get());
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(variable)) return ramp->coloringBasedOnWhichRows(column, list.get());
    return nullptr;
}
