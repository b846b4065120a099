/*
 * Connects the computed kinds with the rest of the program in two ways. At start-up it hands the
 * registry a pair of factories for each type string, one ordinary and one non-graphical, so that a
 * column can be made from its type alone. Later the columns find what they read through the two
 * look-ups, which go from the asking column to its document and that document's table, and give
 * null where a step is missing.
 */
#include "app/Model/Columns/Computed/KRComputedColumns.h"

#include <mutex>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRDataColumnCategoryInterpolation.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"
#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"

namespace {
// T must offer a static createEmptyFor. The lambda's stated return type turns the pointer to T
// into one to the base class, so that every kind fits the same Factory type.
template <class T>
KRColumnRegistry::Factory factory() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
template <class T>
KRColumnRegistry::Factory nonGraphical() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createNonGraphicalEmptyFor(d); };
}
}  // namespace

// A second thread that calls this during the first run waits until the kinds are registered.
void KRComputedColumns::registerKinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        KRColumnRegistry& r = KRColumnRegistry::shared();
        r.registerKind("Expression", factory<KRDataColumnExpression>(), nonGraphical<KRDataColumnExpression>());
        r.registerKind("String Expression", factory<KRDataColumnStringExpression>(),
                       nonGraphical<KRDataColumnStringExpression>());
        r.registerKind("Number from String", factory<KRDataColumnNumberFromString>(),
                       nonGraphical<KRDataColumnNumberFromString>());
        r.registerKind("From Command", factory<KRDataColumnFromCommand>(), nonGraphical<KRDataColumnFromCommand>());
        r.registerKind("Plot Action", factory<KRDataColumnPlotAction>(), nonGraphical<KRDataColumnPlotAction>());
        r.registerKind("Category Interpolation", factory<KRDataColumnCategoryInterpolation>(),
                       nonGraphical<KRDataColumnCategoryInterpolation>());
        r.registerKind("Map Text", factory<KRDataColumnMapStrings>(), nonGraphical<KRDataColumnMapStrings>());
        // The older type strings of the number and text forms read as the one kind.
        for (const char* type : {"Masked Column", "Masked Number Column", "Masked Text Column"})
            r.registerKind(type, factory<KRDataColumnMaskedColumn>(), factory<KRDataColumnMaskedColumn>());
        // These kinds, like the masked ones, pass the ordinary factory for both forms, so T needs
        // no createNonGraphicalEmptyFor.
        for (const char* type : {"Redirected Column", "Redirected Number Column", "Redirected Text Column"})
            r.registerKind(type, factory<KRDataColumnRedirect>(), factory<KRDataColumnRedirect>());
    });
}

// Null is an ordinary result: the asker may be outside a document, or the source cleared or gone.
AmbrelColumn* KRComputedColumns::columnWithSerialNumber(AmbrelColumn& asker, std::optional<int64_t> serial) {
    KRDocumentLink* doc = asker.document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table || !serial) return nullptr;
    auto* c = dynamic_cast<AmbrelColumn*>(table->columnWithSerialNumber(*serial));
    // The condition covers the whole "or": the asker itself and a column with a collapser type
    // other than 0 both give null. A failed cast falls through and returns c, which is null
    // already.
    return c == &asker || (c && c->collapserType() != 0) ? nullptr : c;
}

// The table decides which columns the asker can see, so the same name may lead two askers to
// different columns. If the name leads to the asker itself the result is null, and no further
// column of that name is tried. Unlike the look-up by number, this one does not test the collapser
// type.
AmbrelColumn* KRComputedColumns::columnWithName(AmbrelColumn& asker, const std::string& name, bool allowStrings) {
    KRDocumentLink* doc = asker.document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table || name.empty()) return nullptr;
    auto* column = dynamic_cast<AmbrelColumn*>(table->columnVisibleFromWithName(&asker, name, allowStrings));
    return column == &asker ? nullptr : column;
}
