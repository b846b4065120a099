/*
 * Settles how many rows a fill can use, then takes number and flag views of that length from each
 * column. The count has to come first because the views are requested by length. The result keeps
 * a plain pointer into the mask, so the mask must outlive it.
 */
#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

const KRColumnLink* KRRowNumberColumnOf(const KRColumnLink* column) {
    const auto* node = dynamic_cast<const KRDependencyBase*>(column);
    KRDocumentLink* doc = node ? node->document() : nullptr;
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    return table ? table->columnNumber(0) : nullptr;
}

namespace {

// The swap to row numbers happens after the count was taken, so a text column still limits the
// rows by its own length.
KRFillColumn read(const KRColumnLink* c, int64_t n) {
    if (!c->isNumberColumn() && c->isStringColumn())
        if (const KRColumnLink* rows = KRRowNumberColumnOf(c)) c = rows;
    return KRFillColumn{c->numbersView(n), c->includedView(n)};
}

}  // namespace

KRFillRows KRReadFillRows(const KRColumnLink* t, const KRColumnLink* f, const KRColumnLink* g,
                          const VQCharacterArrayContainer* mask) {
    KRFillRows rows;
    if (!t || !f) return rows;
    int64_t n;
    if (t->isRowNumberColumn() && f->isRowNumberColumn()) {
        n = g && !g->isRowNumberColumn() ? g->howManyEntries() : 0;
    } else {
        // With 10 entries in t, 8 in f, 9 in g and a mask of 7, n goes from 8 to 8 to 7.
        n = t->isRowNumberColumn()   ? f->howManyEntries()
            : f->isRowNumberColumn() ? t->howManyEntries()
                                     : std::min(t->howManyEntries(), f->howManyEntries());
        if (g && !g->isRowNumberColumn()) n = std::min(n, g->howManyEntries());
    }
    if (mask) n = std::min<int64_t>(n, mask->length());
    if (n <= 0) return rows;
    rows.count = n;
    rows.t = read(t, n);
    rows.f = read(f, n);
    if (g) {
        rows.g = read(g, n);
        rows.hasG = true;
    }
    if (mask) rows.mask = mask->constCharPointer();
    return rows;
}
