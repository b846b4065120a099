/*
 * Builds a two-column rows view over a source's count and cell callbacks, and turns its selection
 * into tab-separated text that the view's copier puts on the general pasteboard.
 */
#include "app/Model/CommandBase/KRParameterTableView.h"

#include <set>
#include <utility>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/Pasteboard/Pasteboard.h"

std::shared_ptr<KRTextRowsView> KRMakeParameterTableView(KRParameterTableSource source, double valueColumn) {
    auto table = std::make_shared<KRTextRowsView>();
    table->setAllowsMultipleSelection(true);
    table->setDetailColumn(valueColumn);
    table->setAccessibilityLabel("Parameters");
    // The copier is stored in the table itself, so a shared pointer captured there would keep the
    // table alive for good.
    std::weak_ptr<KRTextRowsView> self = table;
    table->setRows([source] {
        std::vector<KRTextRowsView::Row> rows;
        const int64_t n = source.count();
        for (int64_t r = 0; r < n; ++r) rows.push_back({0, {}, source.cell("Key", r), source.cell("Value", r)});
        return rows;
    });
    table->setCopier([self, source] {
        if (auto shown = self.lock()) KRCopyParameterTable(shown.get(), source);
    });
    return table;
}

std::string KRParameterTableText(const KRTextRowsView* view, const KRParameterTableSource& source) {
    const int64_t n = source.count();
    std::set<int64_t> rows;
    if (view) rows = view->selectedRows();
    if (rows.empty())
        for (int64_t r = 0; r < n; ++r) rows.insert(r);
    std::string text;
    // The set yields rows in ascending order, whatever order they were chosen in. A chosen row
    // past the current count is skipped: with 3 rows left, a choice of 1 and 4 gives row 1 alone.
    for (int64_t r : rows)
        if (r < n) text += source.cell("Key", r) + "\t" + source.cell("Value", r) + "\n";
    return text;
}

void KRCopyParameterTable(const KRTextRowsView* view, const KRParameterTableSource& source) {
    auto board = platform::Pasteboard::generalPasteboard();
    // A source without rows still gets here, and sets an empty string.
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType(KRParameterTableText(view, source), platform::Pasteboard::kStringType);
}
