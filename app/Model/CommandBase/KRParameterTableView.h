#pragma once
// A fit's parameter table on its panel, as both fits show it: a row per
// fitted name with its value beside it (an error is a row of its own), the
// rows chosen together; a copy puts the chosen rows (every row when none is
// chosen) on the general pasteboard as lines "name<TAB>value".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KRTextRowsView;

struct KRParameterTableSource {
    std::function<int64_t()> count;
    // A row's name for the column "Key", its value for any other.
    std::function<std::string(const std::string& column, int64_t row)> cell;
};

// The table's view, read out as "Parameters", its values from `valueColumn` on.
std::shared_ptr<KRTextRowsView> KRMakeParameterTableView(KRParameterTableSource source, double valueColumn);
// The chosen rows' lines (every row's when none is chosen or there is no view).
std::string KRParameterTableText(const KRTextRowsView* view, const KRParameterTableSource& source);
void KRCopyParameterTable(const KRTextRowsView* view, const KRParameterTableSource& source);
